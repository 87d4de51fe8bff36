#!/bin/bash
# A maker's release beside makensis, in one run, on the same payload: the
# realistic one of tools/bench_size.sh (the toolchain's i686
# libgfortran-5.dll, stripped, as the plug-in, and two DejaVu fonts as
# textures), a maker's artwork, texts and version, signed with a throwaway
# key. NSIS gets the equivalent script (solid LZMA, the icon, the version
# texts, a components and a directory page) and the same signature. Prints
# the times side by side (medians) and the signed sizes; no pass or fail.
#   bash tools/bench_release.sh        # RUNS=9 for more runs
#   bash tools/bench_release.sh --write-docs   # the report into docs/benchmarks.md too
set -e -o pipefail
cd "$(dirname "$0")/.."
# --write-docs: the report also goes into docs/benchmarks.md, between the
# markers of bench_release, in place of the last run's (the whole report).
if [ "${1:-}" = --write-docs ]; then
    shift
    report=$(mktemp)
    trap 'rm -f "$report"' EXIT
    bash "tools/$(basename "$0")" "$@" | tee "$report"
    python3 tools/docs_block.py docs/benchmarks.md bench_release <"$report"
    exit
fi
root=$PWD
runs=${RUNS:-5}
work=$root/build/bench-release
bash tools/install-deps.sh >&2

rm -rf "$work"
maker=$work/maker
mkdir -p "$maker/files" "$maker/keys" "$work/nsis"
dll=$(i686-w64-mingw32-g++-posix -print-file-name=libgfortran-5.dll)
i686-w64-mingw32-strip -o "$maker/files/fernblur.8bf" "$dll"
cp /usr/share/fonts/truetype/dejavu/DejaVuSans.ttf "$maker/files/textures05.8tx"
cp /usr/share/fonts/truetype/dejavu/DejaVuSerif.ttf "$maker/files/textures06.8tx"
/usr/bin/python3 tools/make_artwork.py --maker Ferncastle --product "Fern blur" "$maker/artwork" >/dev/null
(
    cd "$maker/keys"
    openssl req -x509 -newkey rsa:2048 -nodes -days 60 -subj "/CN=Bench Authority" \
        -addext "basicConstraints=critical,CA:TRUE" -addext "keyUsage=critical,keyCertSign" \
        -keyout ca.key -out ca.pem 2>/dev/null
    openssl req -newkey rsa:2048 -nodes -subj "/CN=Ferncastle Labs" -keyout signer.key -out signer.csr 2>/dev/null
    printf 'keyUsage=critical,digitalSignature\nextendedKeyUsage=codeSigning\n' >signer.ext
    openssl x509 -req -in signer.csr -CA ca.pem -CAkey ca.key -CAcreateserial -days 60 -extfile signer.ext \
        -out signer.pem 2>/dev/null
    printf 'bench-password' >password.txt
    openssl pkcs12 -export -inkey signer.key -in signer.pem -passout file:password.txt -out signer.p12
)
cat >"$maker/release.cmake" <<'EOF'
set(TARNWICK_MAKER "Ferncastle")
set(TARNWICK_TITLE "Ferncastle Labs : Installation")
set(TARNWICK_WEBSITE_TEXT "www.ferncastle.example")
set(TARNWICK_INSTALL_PAGE "https://www.ferncastle.example/install.htm")
set(TARNWICK_PAYLOAD "FERNBLUR.8BF=files/fernblur.8bf" "TEXTURES05.8TX=files/textures05.8tx"
    "TEXTURES06.8TX=files/textures06.8tx")
set(TARNWICK_COMPONENTS "Fern blur and textures|Fernblur|Select to install Fern blur")
set(TARNWICK_ARTWORK artwork)
set(TARNWICK_VERSION 1.4.2)
set(TARNWICK_COMPANY "Ferncastle Labs")
set(TARNWICK_PRODUCT "Fern blur")
set(TARNWICK_DESCRIPTION "Fern blur installer")
set(TARNWICK_COPYRIGHT "Copyright 2026 Ferncastle Labs")
set(TARNWICK_SIGN_PKCS12 keys/signer.p12)
set(TARNWICK_SIGN_PASSWORD_FILE keys/password.txt)
EOF
nsi=$work/nsis/ferncastle.nsi
cat >"$nsi" <<EOF
SetCompressor /SOLID lzma
Name "Ferncastle Labs"
Caption "Ferncastle Labs : Installation"
OutFile "$work/nsis/FerncastleSetup.exe"
InstallDir "\$PROGRAMFILES\\Ferncastle"
RequestExecutionLevel admin
Icon "$maker/artwork/main_icon.ico"
VIProductVersion 1.4.2.0
VIAddVersionKey ProductName "Fern blur"
VIAddVersionKey CompanyName "Ferncastle Labs"
VIAddVersionKey FileDescription "Fern blur installer"
VIAddVersionKey LegalCopyright "Copyright 2026 Ferncastle Labs"
VIAddVersionKey FileVersion 1.4.2
Page components
Page directory
Page instfiles
Section "Fern blur and textures"
  SetOutPath "\$INSTDIR"
  File "/oname=Fernblur.8bf" "$maker/files/fernblur.8bf"
  File "/oname=Textures05.8tx" "$maker/files/textures05.8tx"
  File "/oname=Textures06.8tx" "$maker/files/textures06.8tx"
SectionEnd
EOF

out=$work/release
seconds() { awk "BEGIN { printf \"%.2f\", $(date +%s.%N) - $1 }"; }
release() {  # SETTINGS... : prints the seconds a release took
    local began
    began=$(date +%s.%N)
    bash tools/release.sh --ca "$maker/keys/ca.pem" --out "$out" "$maker/release.cmake" "$@" >"$work/release.log" 2>&1 ||
        { cat "$work/release.log" >&2; exit 1; }
    seconds "$began"
}
makensis_release() {  # prints the seconds makensis and its signature took
    local began exe=$work/nsis/FerncastleSetup.exe
    began=$(date +%s.%N)
    rm -f "$exe" "$exe.signed"
    makensis -V1 "$nsi" >&2
    osslsigncode sign -pkcs12 "$maker/keys/signer.p12" -readpass "$maker/keys/password.txt" -h sha256 \
        -n "Fern blur" -in "$exe" -out "$exe.signed" >/dev/null
    mv "$exe.signed" "$exe"
    seconds "$began"
}
median() { tr ' ' '\n' | grep . | sort -g | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
row() { printf '  %-44s %10s %10s %7s\n' "$1" "$2" "$3" "$(awk "BEGIN { printf \"%.2f\", $2 / $3 }")"; }

echo "Building ... (a first release, kit and Wine prefix included, and $runs runs of each)" >&2
first=$(release)
nsis=() empty=() changed=() unchanged=()
for i in $(seq 1 "$runs"); do
    nsis+=("$(makensis_release)")
    rm -rf "$out/win32"
    empty+=("$(release)")
    # One text changed: the prompt, which the settings check measures too.
    changed+=("$(release "-DTARNWICK_PROMPT=Select the folder for Fern blur ($i):")")
    unchanged+=("$(release "-DTARNWICK_PROMPT=Select the folder for Fern blur ($i):")")
done
nsisMedian=$(echo "${nsis[*]}" | median)

echo "Tarnwick release benchmark, commit $(git rev-parse --short HEAD), $(date -u '+%Y-%m-%d %H:%M') UTC"
echo "$(makensis -VERSION) from Debian (SetCompressor /SOLID lzma); $(nproc) cores, load average $(cut -d' ' -f1-3 /proc/loadavg)"
payloadBytes=$(cat "$maker/files/"* | wc -c)
echo "Payload: 3 files, $payloadBytes bytes (an x86 DLL, two fonts); signed with osslsigncode, SHA-256"
echo
echo "Seconds (medians of $runs runs; makensis builds everything each time)"
printf '  %-44s %10s %10s %7s\n' "" "release.sh" "makensis" "ratio"
row "first release (kit built, Wine prefix made)" "$first" "$nsisMedian"
row "release into an empty release folder" "$(echo "${empty[*]}" | median)" "$nsisMedian"
row "rebuild after one text changed" "$(echo "${changed[*]}" | median)" "$nsisMedian"
row "rebuild with nothing changed" "$(echo "${unchanged[*]}" | median)" "$nsisMedian"
echo
echo "Signed sizes (bytes)"
printf '  %-44s %10s\n' "release.sh: $(ls "$out/win32/"*.exe | xargs -n1 basename)" "$(stat -c %s "$out/win32/"*.exe)"
printf '  %-44s %10s\n' "makensis: FerncastleSetup.exe" "$(stat -c %s "$work/nsis/FerncastleSetup.exe")"
echo
echo "Each run of release.sh, in order: empty folder ${empty[*]}; changed ${changed[*]}; unchanged ${unchanged[*]}"
echo "Each run of makensis: ${nsis[*]}"
