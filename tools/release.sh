#!/bin/bash
# A maker's one command: builds the installer to release, and nothing else
# (no tests), from the maker's settings file and the settings on its command
# line, which override the file's; when a signing key is set, the build signs
# the installer and this script verifies the signature.
#
# usage: bash tools/release.sh [--64] [--no-wait] [--ca ISSUER.pem] [--out DIR] [SETTINGS.cmake] [-DTARNWICK_...=value ...]
#   SETTINGS.cmake  the maker's settings, set() lines (examples/brackenfold/release.cmake);
#                   relative paths in it are taken from its folder
#   --64       build the 64-bit twin as well (DIR/win64)
#   --no-wait  refuse, rather than wait, when another release runs in DIR
#   --ca       the authority that issued the signing certificate, to verify
#              against (without it: the system's authorities)
#   --out      the release folders' parent (default build/release)
#
# The installer is DIR/win32/<TARNWICK_OUTPUT_NAME>.exe, the only installer
# there; with --64 the two are DIR/win32/<name>-x86.exe and
# DIR/win64/<name>-x64.exe, names that can lie side by side in one download
# folder. With TARNWICK_DOWNLOAD_URL, and an installer that takes the command
# line, DIR/winget/manifests/... holds its winget manifests (one set for
# both widths). Only the settings given count: each run starts from the defaults.
# The folders keep CMake's cache and the objects between runs, so a run
# redoes only what its settings change; DIR/kit holds the installer's code,
# built once for every release of this source.
#
# One release at a time runs in DIR (a lock on DIR/release.lock): the lines
# a release prints are about the installers it built. An installer is built
# in DIR/<width>/built/, copied beside its place under a temporary name,
# verified there, and all of a release's installers are renamed into place
# together at its end; an interrupted or failed release leaves none.
set -e -o pipefail
here=$PWD
cd "$(dirname "$0")/.."
widths=(i686)
ca=
out=build/release
wait_for_lock=yes
settings_file=
settings=()
absolute() { case $1 in /*) echo "$1" ;; *) echo "$here/$1" ;; esac; }
while [ $# -gt 0 ]; do
    case $1 in
    --64) widths=(i686 x86_64) ;;
    --no-wait) wait_for_lock=no ;;
    --ca) ca=$(absolute "$2"); shift ;;
    --out) out=$(absolute "$2"); shift ;;
    -D*) settings+=("$1") ;;
    -*) echo "release.sh: unknown option '$1'" >&2; exit 2 ;;
    *)
        [ -z "$settings_file" ] || { echo "release.sh: one settings file, not '$settings_file' and '$1'" >&2; exit 2; }
        settings_file=$(absolute "$1")
        ;;
    esac
    shift
done
bash tools/install-deps.sh
began=$(date +%s.%N)
mkdir -p "$out"

# What this run made: temporaries beside the installers' places, and what
# it has put in place; both go unless the release ends well.
temporaries=()
placed=()
released=no
child=
finish() {
    [ $released = yes ] || rm -rf -- "${temporaries[@]}" "${placed[@]}"
}
trap finish EXIT
# Ctrl-C (or a TERM): the running tool and all it started end, and one line.
interrupted() {  # STATUS
    trap '' INT TERM
    if [ -n "$child" ]; then
        kill -TERM -- "-$child" 2>/dev/null || true
        wait "$child" 2>/dev/null || true
        # The rest of its group ends too (ninja removes what it half wrote)
        # before the folder is free again.
        for _ in $(seq 100); do
            kill -0 -- "-$child" 2>/dev/null || break
            sleep 0.1
        done
        kill -KILL -- "-$child" 2>/dev/null || true
    fi
    echo "release.sh: interrupted; no installer of this release is left in $out" >&2
    exit "$1"
}
trap 'interrupted 130' INT
trap 'interrupted 143' TERM
# Runs a tool in a process group of its own, its words in LOG, so that an
# interruption ends it with all it started. The lock's descriptor is not
# passed on: a Wine server that outlives its run would hold the folder.
run() {  # LOG COMMAND...
    local log=$1
    shift
    setsid -w "$@" </dev/null >"$log" 2>&1 9>&- &
    child=$!
    local status=0
    wait "$child" || status=$?
    child=
    return $status
}

# One release at a time in a release folder.
lock=$out/release.lock
exec 9>>"$lock"
if ! flock -n 9; then
    if [ $wait_for_lock = no ]; then
        echo "release.sh: another release is running in $out (it holds $lock); not waiting for it (--no-wait)" >&2
        exit 1
    fi
    echo "release.sh: another release is running in $out; waiting for it to end" >&2
    setsid -w flock 9 </dev/null &
    child=$!
    wait "$child" || { echo "release.sh: the lock $lock could not be taken" >&2; exit 1; }
    child=
fi

# The last release goes first: a failed run leaves none to ship.
for width in win32 win64; do
    [ -d "$out/$width" ] && find "$out/$width" -maxdepth 1 \( -name '*.exe' -o -name '.*.tmp' \) -delete
done
rm -rf "$out/winget" "$out"/.winget.*.tmp
# The first CMake error of a log, on one line.
first_error() {
    awk '/^CMake Error/ { on = 1; next } on && /^(Call Stack|-- Configuring incomplete|CMake (Error|Warning))/ { exit } on' |
        tr -s ' \n' '  ' | sed 's/^ *//; s/ *$//'
    echo
}
# A configure that failed: CMake's refusal, or where its words are.
configure_failed() {  # LOG WHAT
    local refusal
    refusal=$(first_error <"$1")
    if [ -n "$refusal" ]; then
        echo "$refusal" >&2
    else
        echo "release.sh: configuring $2 failed; CMake's words are in $1" >&2
    fi
    exit 1
}
# A build that failed, in one line naming the log of the tool's own words:
# the signing tool's (its time-stamp server's answer among them), or the
# compiler's, linker's or resource compiler's.
build_failed() {  # LOG WHAT
    local log=$1 what=$2 signing signed failed reason
    signing=$(find "$(dirname "$log")" -maxdepth 2 -name '*.sign.log' 2>/dev/null | head -n1)
    if [ -n "$signing" ]; then
        signed=$(basename "${signing%.sign.log}")
        [[ "$signed" == *-uninstall.exe ]] && signed="the uninstaller $signed"
        reason=$(grep -m1 -v '^\s*$' "$signing" || true)
        if grep -qi 'timestamping failed' "$signing"; then
            echo "release.sh: signing $signed failed: the time-stamp server $timestamp_url gave no time stamp" \
                "($reason); osslsigncode's words are in $signing" >&2
        else
            echo "release.sh: signing $signed failed: $reason; osslsigncode's words are in $signing" >&2
        fi
    else
        failed=$(sed -n 's/^FAILED: *//p' "$log" | head -n1 | sed 's/ *$//')
        # The failing tool's words follow its command line: their first
        # error, or their first line.
        reason=$(awk '/^FAILED:/ { on = 1; getline; next } /^ninja: / { on = 0 } on && NF' "$log" |
            awk '!first { first = $0 } /error:/ && !/^collect2:/ { print; found = 1; exit }
                 END { if (!found) print first }')
        echo "release.sh: building $what failed${failed:+ at $failed}${reason:+: $reason};" \
            "the tool's words are in $log" >&2
    fi
    exit 1
}
# Each CMake warning of a log, on a line of its own.
warnings() {
    awk '/^CMake Warning/ { on = 1; text = "warning:"; next }
         on && /^(Call Stack|CMake |-- )/ { print text; on = 0 }
         on { $1 = $1; if ($0 != "") text = text " " $0 }
         END { if (on) print text }'
}
# The installers' architectures, as winget names them; the installers
# built, ARCH=FILE; whether all of them take the command line.
arches=(x86)
[ ${#widths[@]} = 2 ] && arches=(x86 x64)
installers=()
deployable=1
# The installers to rename into place at the end, each temporary with its
# final name, and the lines that report them.
ready=()
finals=()
report=()
# The settings file as CMake's initial cache, its paths made whole.
initial=()
if [ -n "$settings_file" ]; then
    log=$(cmake -DSETTINGS="$settings_file" -DOUTPUT="$out/settings.cmake" -P cmake/read_settings.cmake 2>&1) ||
        { first_error <<<"$log" >&2; exit 1; }
    initial=(-C "$out/settings.cmake")
fi
for arch in "${widths[@]}"; do
    width=win32 machine=x86 bits=32
    [ "$arch" = x86_64 ] && width=win64 machine=x64 bits=64
    dir=$out/$width
    # The kit: the installer's code of this source, built once and again
    # only when the source changes, and the settings check with its warm
    # Wine prefix. A release folder links that code with the maker's
    # texts and resources.
    kit=$out/kit/$width
    mkdir -p "$kit"
    if [ ! -f "$kit/build.ninja" ]; then
        run "$out/kit/configure-$width.log" cmake -S . -B "$kit" -G Ninja \
            -DCMAKE_TOOLCHAIN_FILE=cmake/toolchain-$arch.cmake -DTARNWICK_TESTS=OFF ||
            configure_failed "$out/kit/configure-$width.log" "the $bits-bit kit"
    fi
    run "$out/kit/build-$width.log" cmake --build "$kit" --target tarnwick_installer_core ||
        build_failed "$out/kit/build-$width.log" "the $bits-bit kit"
    mkdir -p "$dir"
    # The last run's settings go (-U); its compiler checks and objects stay.
    # The build's installer stays in built/: only a verified copy of it is
    # released.
    run "$dir/configure.log" cmake -S . -B "$dir" -G Ninja --no-warn-unused-cli \
        -DCMAKE_TOOLCHAIN_FILE=cmake/toolchain-$arch.cmake -U 'TARNWICK_*' \
        "${initial[@]}" -DTARNWICK_TESTS=OFF -DTARNWICK_PREBUILT_CORE="$kit/installer_core.o" \
        -DTARNWICK_CHECK_DIR="$out/kit/settings-check" -DCMAKE_RUNTIME_OUTPUT_DIRECTORY="$dir/built" \
        "${settings[@]}" || configure_failed "$dir/configure.log" "the $bits-bit installer"
    warnings <"$dir/configure.log" >&2
    # The manifests' facts are checked before anything is built.
    facts=$dir/TarnwickSetup_deployment.txt
    if [ "$arch" = "${widths[0]}" ] && grep -q '^download=.' "$facts"; then
        python3 tools/winget_manifest.py "$facts" "${arches[@]}"
    fi
    signing=no
    grep -q '^TARNWICK_SIGN_PKCS12:[A-Z]*=.' "$dir/CMakeCache.txt" && signing=yes
    timestamp_url=$(sed -n 's/^TARNWICK_SIGN_TIMESTAMP_URL:[A-Z]*=//p' "$dir/CMakeCache.txt")
    built_name=$(cat "$dir/installer-name.txt")
    built=$dir/built/$built_name
    # Side by side: with two widths each name says its own.
    name=$built_name
    [ ${#widths[@]} = 2 ] && name=${built_name%.exe}-$machine.exe
    exe=$dir/$name
    temporary=$dir/.$name.$$.tmp
    find "$dir" -maxdepth 2 -name '*.sign.log' -delete
    run "$dir/build.log" cmake --build "$dir" --target TarnwickSetup ||
        { rm -f "$built"; build_failed "$dir/build.log" "the $bits-bit installer"; }
    temporaries+=("$temporary")
    cp "$built" "$temporary"
    if [ $signing = yes ]; then
        verified=$(osslsigncode verify -in "$temporary" ${ca:+-CAfile "$ca"} 2>&1) || {
            rm -f "$built"
            printf '%s\n' "$verified" >"$dir/verify.log"
            reason=$(grep -m1 -iE "error|fail|unable|invalid|expired" <<<"$verified" || head -n1 <<<"$verified")
            echo "release.sh: the signature of $exe does not verify, and the installer is removed: $reason" \
                "(osslsigncode's words are in $dir/verify.log)" >&2
            exit 1
        }
        signer=$(grep -m1 "Subject:" <<<"$verified" | sed 's/^\s*/signer: /' || true)
        [ -z "$signer" ] || report+=("$signer")
        report+=("$exe: signed, the signature verifies")
    else
        report+=("$exe: not signed (no TARNWICK_SIGN_PKCS12)")
    fi
    # The SHA-256 of the file that is renamed into place.
    report+=("$(sha256sum "$temporary" | cut -d' ' -f1)  $exe")
    ready+=("$temporary")
    finals+=("$exe")
    installers+=("$machine=$temporary")
    grep -qx 1 "$dir/TarnwickSetup_deployable.txt" || deployable=0
done
# The winget manifests, of the installers as released: signed and verified.
winget=
if ! grep -q '^download=.' "$out/win32/TarnwickSetup_deployment.txt"; then
    report+=("winget: no manifest, TARNWICK_DOWNLOAD_URL (the address the installer is downloaded from) is empty")
elif [ $deployable = 0 ]; then
    report+=("winget: no manifest, the installer takes no command line (its payload holds no plug-in image; TARNWICK_COMMAND_LINE=ON makes it take one)")
else
    winget=$out/.winget.$$.tmp
    temporaries+=("$winget")
    manifests=$(python3 tools/winget_manifest.py "$out/win32/TarnwickSetup_deployment.txt" "${installers[@]}" \
        --out "$winget")
    report+=("winget: $out/winget${manifests#"$winget"}")
fi
# Into place together.
for i in "${!ready[@]}"; do
    placed+=("${finals[$i]}")
    mv -f "${ready[$i]}" "${finals[$i]}"
done
if [ -n "$winget" ]; then
    placed+=("$out/winget")
    mv "$winget" "$out/winget"
fi
printf '%s\n' "${report[@]}"
echo "Took $(awk "BEGIN { printf \"%.1f\", $(date +%s.%N) - $began }") s."
released=yes
