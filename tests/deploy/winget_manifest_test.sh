#!/bin/bash
# tools/winget_manifest.py on facts unlike the defaults (a maker and a
# product in other scripts, long names, quotes and backslashes), with
# stand-in installers: for the 32-bit installer alone and for both widths,
# the three manifests are valid against winget's 1.28.0 schemas (PyYAML and
# jsonschema), in winget's repository layout, and carry the facts as
# written, each installer's SHA-256 (as sha256sum gives it), its address,
# the switches, the return codes and the Apps & features entry. A value the
# schemas refuse is refused with one line naming its setting, and nothing
# is written; the test checks that the schema itself refuses each of them.
# A facts file the build wrote, given, gives valid manifests too.
# usage: winget_manifest_test.sh SOURCE_DIR WORK_DIR SCHEMA_DIR PYTHON [BUILT_FACTS]
#   SCHEMA_DIR   the folder of manifest.{version,defaultLocale,installer}.1.28.0.json
#   PYTHON       a Python 3 with yaml and jsonschema (python3-yaml, python3-jsonschema)
#   BUILT_FACTS  a <target>_deployment.txt of the build
set -e -o pipefail
source_dir=$1 work=$2 schemas=$3 python=$4 built_facts=$5
fail() { echo "FAILED: $*" >&2; exit 1; }
script=$source_dir/tools/winget_manifest.py
for kind in version defaultLocale installer; do
    [ -f "$schemas/manifest.$kind.1.28.0.json" ] || fail "no $schemas/manifest.$kind.1.28.0.json"
done
"$python" -c 'import yaml, jsonschema' || fail "$python cannot import yaml and jsonschema"

rm -rf "$work"
mkdir -p "$work"
cd "$work"
export LC_ALL=C.UTF-8

# Facts as the build writes them: key=value, UTF-8.
product="Фото Фильтры — Профессиональный набор художественных фильтров для редакторов изображений"
publisher="Programme Fotografie Gesellschaft für künstlerische Bildbearbeitung mbH"
description='Фильтры «Фото» для "Photoshop", Affinity и C:\Plug-ins\ — 📷'$'\u2028''(YAML breaks a line there)'
facts() {  # KEY=VALUE... over the good facts
    local -A f=([id]="ProgrammeFotografie.ФотоФильтры" [maker]="Programme Fotografie" [product]="$product"
        [publisher]="$publisher" [version]="2.1.0.7" [site]="https://www.programme-fotografie.example/hilfe/installation.htm"
        [description]="$description" [license]="Proprietäre Lizenz" [download]="https://dl.programme-fotografie.example/2.1/{width}/ФотоФильтрыSetup.exe")
    local pair
    for pair in "$@"; do f[${pair%%=*}]=${pair#*=}; done
    for key in id maker product publisher version site description license download; do
        printf '%s=%s\n' "$key" "${f[$key]}"
    done
}
head -c 150000 /dev/urandom >Setup32.exe
head -c 170000 /dev/urandom >Setup64.exe
sha32=$(sha256sum Setup32.exe | cut -d' ' -f1)
sha64=$(sha256sum Setup64.exe | cut -d' ' -f1)

# Validates the manifests of FOLDER against the schemas and checks their
# values: the facts of FACTS_FILE and the installers ARCH=URL=SHA256.
validate() {  # FACTS_FILE FOLDER ARCH=URL=SHA256...
    "$python" -c '
import json, os, sys, unicodedata, yaml, jsonschema
schemas, facts_file, folder = sys.argv[1:4]
facts = dict(line.split("=", 1) for line in open(facts_file, encoding="utf-8").read().split("\n") if line)
expected = [tuple(arg.split("=", 2)) for arg in sys.argv[4:]]
problems = []
def check(what, got, want):
    if got != want:
        problems.append("%s: %r, not %r" % (what, got, want))
pid = facts["id"]
names = {"version": pid + ".yaml", "defaultLocale": pid + ".locale.en-US.yaml", "installer": pid + ".installer.yaml"}
check("files", sorted(os.listdir(folder)), sorted(names.values()))
m = {}
for kind, name in names.items():
    raw = open(os.path.join(folder, name), "rb").read()
    if raw.startswith(b"\xef\xbb\xbf"):
        problems.append(name + " begins with a byte order mark")
    # What YAML parsers read differently (control characters, line and
    # paragraph separators) is written escaped.
    for ch in set(raw.decode("utf-8")) - {"\n"}:
        if unicodedata.category(ch) in ("Cc", "Zl", "Zp", "Cs") or ch == "\ufeff":
            problems.append("%s holds U+%04X unescaped" % (name, ord(ch)))
    m[kind] = yaml.safe_load(raw.decode("utf-8"))
    schema = json.load(open(os.path.join(schemas, "manifest.%s.1.28.0.json" % kind), encoding="utf-8"))
    for error in jsonschema.Draft7Validator(schema).iter_errors(m[kind]):
        problems.append("%s: %s at %s" % (name, error.message, "/".join(map(str, error.path))))
    check(name + " ManifestVersion", m[kind]["ManifestVersion"], "1.28.0")
    check(name + " PackageIdentifier", m[kind]["PackageIdentifier"], pid)
    check(name + " PackageVersion", m[kind]["PackageVersion"], facts["version"])
check("DefaultLocale", m["version"]["DefaultLocale"], "en-US")
loc = m["defaultLocale"]
for field, key in (("Publisher", "publisher"), ("PackageName", "product"), ("License", "license"),
                   ("ShortDescription", "description")):
    check(field, loc.get(field), facts[key])
check("PackageUrl", loc.get("PackageUrl"), None if facts["site"] in ("", "none") else facts["site"])
ins = m["installer"]
for field, want in (("InstallerType", "exe"), ("Scope", "machine"), ("ElevationRequirement", "elevationRequired"),
                    ("ProductCode", pid)):
    check(field, ins.get(field), want)
check("InstallerSwitches", ins.get("InstallerSwitches"), {
    "Silent": "/VERYSILENT /SUPPRESSMSGBOXES", "SilentWithProgress": "/SILENT /SUPPRESSMSGBOXES",
    "InstallLocation": "/DIR=\"<INSTALLPATH>\"", "Log": "/LOG=\"<LOGPATH>\""})
check("ExpectedReturnCodes", {c["InstallerReturnCode"]: c["ReturnResponse"] for c in ins.get("ExpectedReturnCodes", [])},
      {1602: "cancelledByUser", 1618: "installInProgress", 112: "diskFull", 87: "invalidParameter"})
check("AppsAndFeaturesEntries", ins.get("AppsAndFeaturesEntries"), [{
    "DisplayName": facts["product"], "Publisher": facts["publisher"], "DisplayVersion": facts["version"],
    "ProductCode": pid}])
check("Installers", [(i["Architecture"], i["InstallerUrl"], i["InstallerSha256"].lower()) for i in ins["Installers"]],
      expected)
if problems:
    print("\n".join(problems))
    sys.exit(1)
' "$schemas" "$@"
}
# The schema of KIND refuses VALUE in FIELD of the good manifest FILE
# (FIELD: a key, or Installers.N.key).
schema_refuses() {  # FILE KIND FIELD VALUE
    "$python" -c '
import json, sys, yaml, jsonschema
path, kind, field, value = sys.argv[1:5]
manifest = yaml.safe_load(open(path, encoding="utf-8"))
keys = field.split(".")
node = manifest
for key in keys[:-1]:
    node = node[int(key)] if key.isdigit() else node[key]
node[keys[-1]] = value
schema = json.load(open("%s/manifest.%s.1.28.0.json" % (sys.argv[5], kind), encoding="utf-8"))
sys.exit(0 if list(jsonschema.Draft7Validator(schema).iter_errors(manifest)) else 1)
' "$@" "$schemas"
}
folder_of() { echo "$1/manifests/p/ProgrammeFotografie/ФотоФильтры/${2:-2.1.0.7}"; }

# The 32-bit installer alone, at an address without {width}; a version
# that YAML would read as a number unless quoted.
facts "download=https://dl.programme-fotografie.example/2.10/ФотоФильтрыSetup.exe" version=2.10 >one.txt
printed=$("$python" "$script" one.txt x86=Setup32.exe --out one)
[ "$printed" = "$(folder_of one 2.10)" ] || fail "one installer: printed '$printed', not the manifests' folder"
problems=$(validate one.txt "$(folder_of one 2.10)" "x86=https://dl.programme-fotografie.example/2.10/ФотоФильтрыSetup.exe=$sha32") ||
    { echo "$problems"; fail "the manifests of one installer"; }

# Both widths: one installer manifest lists both, {width} giving each its address...
facts >two.txt
"$python" "$script" two.txt x86=Setup32.exe x64=Setup64.exe --out two >/dev/null
problems=$(validate two.txt "$(folder_of two)" \
    "x86=https://dl.programme-fotografie.example/2.1/win32/ФотоФильтрыSetup.exe=$sha32" \
    "x64=https://dl.programme-fotografie.example/2.1/win64/ФотоФильтрыSetup.exe=$sha64") ||
    { echo "$problems"; fail "the manifests of two installers"; }
# ... or {arch}, as the release names the two installers.
facts "download=https://dl.programme-fotografie.example/2.1/ФотоФильтрыSetup-{arch}.exe" >arch.txt
"$python" "$script" arch.txt x86=Setup32.exe x64=Setup64.exe --out arch >/dev/null
problems=$(validate arch.txt "$(folder_of arch)" \
    "x86=https://dl.programme-fotografie.example/2.1/ФотоФильтрыSetup-x86.exe=$sha32" \
    "x64=https://dl.programme-fotografie.example/2.1/ФотоФильтрыSetup-x64.exe=$sha64") ||
    { echo "$problems"; fail "the manifests of two installers at {arch} addresses"; }

# Without an installer page the locale has no PackageUrl; the longest
# description the schema takes is taken.
long256=$(printf 'Ж%.0s' $(seq 256))
facts site=none "description=$long256" >bounds.txt
"$python" "$script" bounds.txt x86=Setup32.exe --out bounds >/dev/null
grep -q '^PackageUrl:' "$(folder_of bounds)/ProgrammeFotografie.ФотоФильтры.locale.en-US.yaml" &&
    fail "a PackageUrl without an installer page"
problems=$(validate bounds.txt "$(folder_of bounds)" "x86=https://dl.programme-fotografie.example/2.1/win32/ФотоФильтрыSetup.exe=$sha32") ||
    { echo "$problems"; fail "the manifests of a 256-character description"; }

# The facts the build wrote, with an address.
if [ -n "$built_facts" ]; then
    sed 's|^download=.*|download=https://dl.example.com/{width}/Setup.exe|' "$built_facts" >built.txt
    folder=$("$python" "$script" built.txt x86=Setup32.exe x64=Setup64.exe --out built)
    problems=$(validate built.txt "$folder" "x86=https://dl.example.com/win32/Setup.exe=$sha32" \
        "x64=https://dl.example.com/win64/Setup.exe=$sha64") || { echo "$problems"; fail "the manifests of $built_facts"; }
fi

# The check alone (no --out) takes good facts and writes nothing.
out=$("$python" "$script" two.txt x86 x64 2>&1) || fail "the check refused good facts: $out"
[ -z "$out" ] || fail "the check printed: $out"

# Refusals: one line naming the setting, nothing written; each value is one
# the schema itself refuses (FILE KIND FIELD: where it would go).
installer=$(folder_of two)/ProgrammeFotografie.ФотоФильтры.installer.yaml
locale=$(folder_of two)/ProgrammeFotografie.ФотоФильтры.locale.en-US.yaml
long257=$(printf 'Ж%.0s' $(seq 257))
long_url=https://dl.programme-fotografie.example/$(printf 'a%.0s' $(seq 2020))/{width}/S.exe
refusals=(
    "download=ftp://dl.programme-fotografie.example/{width}/S.exe|TARNWICK_DOWNLOAD_URL|$installer installer Installers.0.InstallerUrl"
    "download=dl.programme-fotografie.example/{width}/S.exe|TARNWICK_DOWNLOAD_URL|$installer installer Installers.0.InstallerUrl"
    "download=$long_url|TARNWICK_DOWNLOAD_URL|$installer installer Installers.1.InstallerUrl"
    "version=2.1:beta|TARNWICK_VERSION|$installer installer PackageVersion"
    "version=2.1/7|TARNWICK_VERSION|$locale defaultLocale PackageVersion"
    "description=$long257|TARNWICK_DESCRIPTION|$locale defaultLocale ShortDescription"
    "description=Ф!|TARNWICK_DESCRIPTION|$locale defaultLocale ShortDescription"
    "license=MI|TARNWICK_LICENSE|$locale defaultLocale License"
    "publisher=P|TARNWICK_COMPANY|$locale defaultLocale Publisher"
    "product=Ф|TARNWICK_PRODUCT|$locale defaultLocale PackageName"
    "id=ФотоФильтры|TARNWICK_PRODUCT_ID|$installer installer PackageIdentifier"
    "id=Programme Fotografie.Filters|TARNWICK_PRODUCT_ID|$installer installer PackageIdentifier"
    "id=ProgrammeFotografie.$(printf 'Ф%.0s' $(seq 33))|TARNWICK_PRODUCT_ID|$installer installer PackageIdentifier"
    "site=www.programme-fotografie.example|TARNWICK_INSTALL_PAGE|$locale defaultLocale PackageUrl"
)
for refusal in "${refusals[@]}"; do
    IFS='|' read -r pair setting where <<<"$refusal"
    read -r file kind field <<<"$where"
    value=${pair#*=}
    [ "$field" = Installers.0.InstallerUrl ] && value=${value//\{width\}/win32}
    [ "$field" = Installers.1.InstallerUrl ] && value=${value//\{width\}/win64}
    schema_refuses "$file" "$kind" "$field" "$value" || fail "the $kind schema takes $field '$value'"
    facts "$pair" >bad.txt
    rm -rf bad
    if err=$("$python" "$script" bad.txt x86=Setup32.exe x64=Setup64.exe --out bad 2>&1); then
        fail "accepted: $pair"
    fi
    [ "$(wc -l <<<"$err")" = 1 ] || { echo "$err"; fail "more than one line for: $pair"; }
    [[ "$err" == "$setting"[:\ ]* ]] || { echo "$err"; fail "the refusal of $pair does not begin with $setting"; }
    [ ! -e bad ] || fail "a refused $pair wrote $(find bad)"
    err=$("$python" "$script" bad.txt x86 x64 2>&1) && fail "the check accepted: $pair"
    [[ "$err" == "$setting"[:\ ]* ]] || { echo "$err"; fail "the check's refusal of $pair does not begin with $setting"; }
done

# Two installers need two addresses; no address, no manifest.
for pair in "download=https://dl.programme-fotografie.example/2.1/S.exe" "download="; do
    facts "$pair" >bad.txt
    err=$("$python" "$script" bad.txt x86=Setup32.exe x64=Setup64.exe --out bad 2>&1) && fail "accepted: $pair"
    [ "$(wc -l <<<"$err")" = 1 ] && [[ "$err" == TARNWICK_DOWNLOAD_URL[:\ ]* ]] || { echo "$err"; fail "the refusal of $pair"; }
    [ ! -e bad ] || fail "a refused $pair wrote $(find bad)"
done
echo "winget manifests: valid against the 1.28.0 schemas for one and two installers; $((${#refusals[@]} + 2)) unfit values refused in one line"
