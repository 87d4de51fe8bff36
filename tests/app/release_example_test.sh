#!/bin/bash
# docs/makers.md's example, examples/brackenfold/release.cmake, built as a
# maker builds it: tools/release.sh with the settings file, beside stand-in
# payload files, artwork drawn by make_artwork.py and a throwaway signing
# key. The release verifies, a -D setting overrides the file's, the release
# folder holds the current installer only, and that installer puts the
# maker's files in place byte for byte, and the maker's languages come from
# the settings file's folder. A misspelt setting, unfit certificates and a
# text the build cannot carry are refused with one line each, leaving no
# installer. Two releases into one folder at once each report their own
# installer; an interrupted two-width release leaves none; both widths are
# named to lie side by side; a time-stamp server that does not answer is
# one line naming the signing tool's log.
# usage: release_example_test.sh SOURCE_DIR WORK_DIR PYTHON CHECK_EXE WINE_RUN...
set -e -o pipefail
source_dir=$1 work=$2 python=$3 check=$4
shift 4
wine_run=("$@")
fail() { echo "FAILED: $*" >&2; exit 1; }

rm -rf "$work"
maker=$work/maker
mkdir -p "$maker/files" "$maker/keys"
cp "$source_dir/examples/brackenfold/release.cmake" "$maker/"
head -c 300000 /dev/urandom >"$maker/files/embertrace.8bf"
head -c 200000 /dev/urandom >"$maker/files/silkfold.8bf"
head -c 100000 /dev/urandom >"$maker/files/silkfold_textures.8tx"
"$python" "$source_dir/tools/make_artwork.py" --maker Brackenfold --product "Embertrace, Silkfold" --size 560x320 \
    "$maker/artwork" >/dev/null

# A throwaway authority, and signers it issues: one fit for signing code,
# one that expired, one made for web servers.
cd "$maker/keys"
openssl req -x509 -newkey rsa:2048 -nodes -days 30 -subj "/CN=Trial Authority" \
    -addext "basicConstraints=critical,CA:TRUE" -addext "keyUsage=critical,keyCertSign" \
    -keyout ca.key -out ca.pem 2>/dev/null
openssl req -newkey rsa:2048 -nodes -subj "/CN=Brackenfold Labs" -keyout signer.key -out signer.csr 2>/dev/null
mkdir ca && touch ca/index.txt && echo 01 >ca/serial
cat >ca.cnf <<'EOF'
[ca]
default_ca = trial
[trial]
database = ca/index.txt
new_certs_dir = ca
serial = ca/serial
unique_subject = no
default_md = sha256
policy = any
[any]
commonName = supplied
[code]
keyUsage = critical,digitalSignature
extendedKeyUsage = codeSigning
[web]
keyUsage = critical,digitalSignature
extendedKeyUsage = serverAuth
EOF
certificate() {  # NAME EXTENSIONS START END
    openssl ca -batch -config ca.cnf -cert ca.pem -keyfile ca.key -in signer.csr -out "$1.pem" -extensions "$2" \
        -startdate "$3" -enddate "$4" 2>/dev/null
    openssl pkcs12 -export -inkey signer.key -in "$1.pem" -passout file:password.txt -out "$1.p12"
}
head -c 12 /dev/urandom | base64 >password.txt
now=$(date -u +%Y%m%d%H%M%SZ)
later=$(date -u -d '+60 days' +%Y%m%d%H%M%SZ)
certificate brackenfold code "$now" "$later"
certificate expired code 20240101000000Z 20240201000000Z
certificate web web "$now" "$later"
cd "$work"

release() { bash "$source_dir/tools/release.sh" --ca "$maker/keys/ca.pem" --out "$work/release" "$@"; }
installers() { (cd "$work/release/win32" && ls -- *.exe 2>/dev/null) | tr '\n' ' '; }

# The example as it is.
out=$(release "$maker/release.cmake" 2>&1) || { echo "$out"; fail "the example did not build"; }
grep -q "BrackenfoldSetup.exe: signed, the signature verifies" <<<"$out" || { echo "$out"; fail "not signed and verified"; }
[ "$(installers)" = "BrackenfoldSetup.exe " ] || fail "the release folder holds $(installers)"

# Deployable: the uninstaller the installer carries is signed as it is, and
# the winget manifest names the signed installer's SHA-256.
out=$(release "$maker/release.cmake" -DTARNWICK_COMMAND_LINE=ON \
    -DTARNWICK_DOWNLOAD_URL=https://dl.brackenfold.example/BrackenfoldSetup.exe 2>&1) ||
    { echo "$out"; fail "the deployable release did not build"; }
uninstaller=$work/release/win32/uninstallers/TarnwickSetup-uninstall.exe
osslsigncode verify -in "$uninstaller" -CAfile "$maker/keys/ca.pem" >/dev/null 2>&1 || fail "the uninstaller is not signed"
# It is carried packed, as the build packs it.
python3 -c 'import sys; sys.path.insert(0, sys.argv[1]); from pack_resources import pack, PAYLOAD_DICTIONARY
packed = pack(open(sys.argv[2], "rb").read(), PAYLOAD_DICTIONARY)
sys.exit(packed not in open(sys.argv[3], "rb").read())' "$source_dir/tools" \
    "$uninstaller" "$work/release/win32/BrackenfoldSetup.exe" || fail "the installer does not carry the signed uninstaller"
manifest=$(grep -rl InstallerSha256 "$work/release/winget") || { echo "$out"; fail "no winget manifest"; }
sha=$(sha256sum "$work/release/win32/BrackenfoldSetup.exe" | cut -d' ' -f1)
grep -qiE "InstallerSha256: \"?$sha\"?$" "$manifest" || fail "the manifest does not name the signed installer's SHA-256"

# A setting on the command line overrides the file's; the earlier installer
# goes with its name.
out=$(release "$maker/release.cmake" -DTARNWICK_OUTPUT_NAME=BrackenfoldFilters \
    "-DTARNWICK_TITLE=Brackenfold Labs Setup" 2>&1) || { echo "$out"; fail "the overridden release did not build"; }
[ "$(installers)" = "BrackenfoldFilters.exe " ] || fail "the release folder holds $(installers)"

# The customer's install.
RELEASED_EXE=$work/release/win32/BrackenfoldFilters.exe RELEASED_TITLE="Brackenfold Labs Setup" \
RELEASED_FILES="Embertrace.8bf=$maker/files/embertrace.8bf;Silkfold.8bf=$maker/files/silkfold.8bf;SilkfoldTextures.8tx=$maker/files/silkfold_textures.8tx" \
    "${wine_run[@]}" "$check"

# Languages from the settings file's folder, the maker's French first, its
# ';' carried as written.
mkdir -p "$maker/languages"
printf 'prompt = Choisissez le dossier ; Brackenfold y installe ses filtres :\n' >"$maker/languages/fr.txt"
{ cat "$maker/release.cmake"; echo 'set(TARNWICK_LANGUAGES_DIR languages)'; echo 'set(TARNWICK_LANGUAGES "fr;en")'; } \
    >"$maker/languages.cmake"
out=$(release "$maker/languages.cmake" 2>&1) || { echo "$out"; fail "the release with the maker's languages did not build"; }
languages=$work/release/win32/TarnwickSetup-languages
grep -qx "// In order: fr en" "$work/release/win32/TarnwickSetup_languages.rc" ||
    fail "French is not the released installer's first language"
grep -qxF 'prompt = Choisissez le dossier ; Brackenfold y installe ses filtres :' "$languages/fr.texts" ||
    fail "the maker's French prompt is not carried as written"

# Mistakes: one line each, and no installer left to ship.
sed 's/TARNWICK_WEBSITE_TEXT/TARNWICK_WEBSITE_TXT/' "$maker/release.cmake" >"$maker/misspelt.cmake"
refusals=(
    "$maker/misspelt.cmake|-DTARNWICK_COMPANY=Brackenfold Labs|TARNWICK_WEBSITE_TXT is no setting"
    "$maker/release.cmake|-DTARNWICK_SIGN_PKCS12=$maker/keys/expired.p12|certificate 'CN=Brackenfold Labs' expired on 2024-02-01"
    "$maker/release.cmake|-DTARNWICK_SIGN_PKCS12=$maker/keys/web.p12|is not for signing code: its extended key usage is TLS Web Server Authentication"
    "$maker/release.cmake|-DTARNWICK_PROMPT=Dossier ; cible :|TARNWICK_PROMPT: 'Dossier ; cible :' holds ';'"
)
for refusal in "${refusals[@]}"; do
    IFS='|' read -r file setting expected <<<"$refusal"
    if err=$(release "$file" "$setting" 2>&1 >/dev/null); then
        fail "accepted: $file $setting"
    fi
    [ "$(wc -l <<<"$err")" = 1 ] || { echo "$err"; fail "more than one line for: $expected"; }
    grep -qF -- "$expected" <<<"$err" || { echo "$err"; fail "refused without: $expected"; }
    [ -z "$(installers)" ] || fail "a refused release left $(installers)"
done

# Two releases of different versions into one folder at once: the second
# waits for the first, and each reports its own installer, whose SHA-256 is
# that of the same release made alone (an unsigned build is the same bytes
# each time). The folder is held here first, so that both wait.
unsigned=(--out "$work/release" "$maker/release.cmake" -DTARNWICK_SIGN_PKCS12=)
declare -A alone
for version in 1.0.1 1.0.2; do
    out=$(bash "$source_dir/tools/release.sh" "${unsigned[@]}" -DTARNWICK_VERSION=$version 2>&1) ||
        { echo "$out"; fail "version $version did not build"; }
    alone[$version]=$(sha256sum "$work/release/win32/BrackenfoldSetup.exe" | cut -d' ' -f1)
done
[ "${alone[1.0.1]}" != "${alone[1.0.2]}" ] || fail "two versions made one installer"
lock=$work/release/release.lock
exec 8>>"$lock"
flock 8
pids=()
for version in 1.0.1 1.0.2; do
    bash "$source_dir/tools/release.sh" "${unsigned[@]}" -DTARNWICK_VERSION=$version >"$work/$version.out" 2>&1 8>&- &
    pids+=($!)
done
for version in 1.0.1 1.0.2; do
    until grep -q "waiting for it to end" "$work/$version.out"; do
        kill -0 "${pids[@]}" 2>/dev/null || { cat "$work"/1.0.?.out; fail "a release ended while the folder was held"; }
        sleep 0.1
    done
done
# Meanwhile one that does not wait is refused, and touches nothing.
err=$(bash "$source_dir/tools/release.sh" --no-wait "${unsigned[@]}" 2>&1 8>&-) && fail "--no-wait did not refuse"
[ "$(wc -l <<<"$err")" = 1 ] && grep -q "another release is running in $work/release" <<<"$err" ||
    { echo "$err"; fail "--no-wait refused without its one line"; }
flock -u 8
exec 8>&-
for i in 0 1; do
    wait "${pids[$i]}" || { cat "$work"/1.0.?.out; fail "a release that waited did not build"; }
done
for version in 1.0.1 1.0.2; do
    reported=$(grep -E '^[0-9a-f]{64}  ' "$work/$version.out") || { cat "$work/$version.out"; fail "$version reported no SHA-256"; }
    [ "$reported" = "${alone[$version]}  $work/release/win32/BrackenfoldSetup.exe" ] ||
        { cat "$work/$version.out"; fail "version $version reported another installer"; }
    [ "$(grep -c '\.exe' "$work/$version.out")" = 2 ] || { cat "$work/$version.out"; fail "$version reported more than its installer"; }
done
last=$(sha256sum "$work/release/win32/BrackenfoldSetup.exe" | cut -d' ' -f1)
[ "$last" = "${alone[1.0.1]}" ] || [ "$last" = "${alone[1.0.2]}" ] || fail "the folder holds neither release's installer"
[ "$(installers)" = "BrackenfoldSetup.exe " ] || fail "the release folder holds $(installers)"

# Interrupted while the second width builds, the first one signed and
# verified: one line, and neither width's installer nor a temporary left.
# By Ctrl-C (the terminal signals the release's process group: a job of its
# own here) and by a TERM to the script alone.
released_looking() { find "$work/release/win32" "$work/release/win64" -maxdepth 1 -type f -name '*.exe*' 2>/dev/null; }
for interruption in INT TERM; do
    set -m
    bash "$source_dir/tools/release.sh" --64 --ca "$maker/keys/ca.pem" --out "$work/release" "$maker/release.cmake" \
        >"$work/interrupted.out" 2>&1 &
    pid=$!
    set +m
    until find "$work/release/win32" -maxdepth 1 -name '.BrackenfoldSetup-x86.exe.*' | grep -q .; do
        kill -0 $pid 2>/dev/null || { cat "$work/interrupted.out"; fail "the two-width release ended before its first width was ready"; }
        sleep 0.1
    done
    if [ $interruption = INT ]; then kill -INT -- -$pid; else kill -TERM $pid; fi
    status=0
    wait $pid || status=$?
    out=$(cat "$work/interrupted.out")
    [ $status -gt 128 ] || { echo "$out"; fail "the $interruption-interrupted release ended with $status"; }
    [ "$(wc -l <<<"$out")" = 1 ] && grep -q "interrupted" <<<"$out" ||
        { echo "$out"; fail "the $interruption-interrupted release did not end in one line"; }
    [ -z "$(released_looking)" ] || fail "the $interruption-interrupted release left $(released_looking)"
    pgrep -af -- "$work/release/" && fail "the $interruption-interrupted release left its tools running"
done

# Both widths released, deployable: names that lie side by side, each
# reported with the SHA-256 of its file, the manifest's addresses from {arch}.
out=$(release --64 "$maker/release.cmake" -DTARNWICK_COMMAND_LINE=ON \
    "-DTARNWICK_DOWNLOAD_URL=https://dl.brackenfold.example/BrackenfoldSetup-{arch}.exe" 2>&1) ||
    { echo "$out"; fail "the two-width release did not build"; }
manifest=$(grep -rl InstallerSha256 "$work/release/winget") || { echo "$out"; fail "no winget manifest of two widths"; }
for pair in x86=win32 x64=win64; do
    arch=${pair%=*}
    exe=$work/release/${pair#*=}/BrackenfoldSetup-$arch.exe
    [ "$(find "${exe%/*}" -maxdepth 1 -name '*.exe')" = "$exe" ] || { echo "$out"; fail "the $arch installer is not $exe alone"; }
    sha=$(sha256sum "$exe" | cut -d' ' -f1)
    grep -qxF "$sha  $exe" <<<"$out" || { echo "$out"; fail "the $arch installer is reported without its SHA-256"; }
    grep -qF "$exe: signed, the signature verifies" <<<"$out" || { echo "$out"; fail "the $arch installer is not verified"; }
    grep -A1 "InstallerUrl: \"https://dl.brackenfold.example/BrackenfoldSetup-$arch.exe\"" "$manifest" |
        grep -qi "InstallerSha256: \"$sha\"" || fail "the manifest does not list the $arch installer at its address"
done

# A time-stamp server that does not answer: one line that names the log of
# the signing tool's own words; no installer. The interrupted releases
# left the folder free.
err=$(release --no-wait "$maker/release.cmake" -DTARNWICK_SIGN_TIMESTAMP_URL=http://127.0.0.1:9/ 2>&1 >/dev/null) &&
    fail "signed without its time-stamp server"
[ "$(wc -l <<<"$err")" = 1 ] || { echo "$err"; fail "more than one line for a time-stamp server that does not answer"; }
grep -q "the time-stamp server http://127.0.0.1:9/ gave no time stamp" <<<"$err" ||
    { echo "$err"; fail "the line does not say the time-stamp server failed"; }
log=$(sed -n "s/.*osslsigncode's words are in //p" <<<"$err")
grep -qi "timestamping failed" "$log" || { echo "$err"; fail "the named log '$log' holds no words of osslsigncode's"; }
[ -z "$(installers)" ] || fail "a failed signing left $(installers)"
echo "release example: built, signed, overridden, installed byte for byte; mistakes refused in one line;" \
    "two releases into one folder each report their own; interrupted, none left; a silent time-stamp server, one line"
