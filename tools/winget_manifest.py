#!/usr/bin/env python3
"""Writes a release's winget manifests (schema 1.28.0): the version, the
en-US default locale and the installer manifest, from the build's facts
file (<build dir>/TarnwickSetup_deployment.txt) and the released installers.

usage: winget_manifest.py FACTS_FILE ARCH[=INSTALLER]... [--out DIR]

  ARCH       x86 (the 32-bit installer) or x64 (the 64-bit twin); one
             installer manifest lists every installer given
  INSTALLER  the final (signed) installer file, whose SHA-256 the manifest
             carries
  --out DIR  the manifests go into DIR/manifests/<letter>/<id parts>/<version>/,
             the layout of winget's package repository; the folder is printed.
             Without it the facts are only checked and nothing is written.

The installer's address is TARNWICK_DOWNLOAD_URL. For two installers it
holds {arch}, which becomes x86 for the 32-bit installer and x64 for the
twin (as the release names them: <name>-x86.exe, <name>-x64.exe), or
{width}, which becomes win32 and win64 (the release's folder names); for
one it may.

A value a manifest cannot carry, by the schema's rules, is refused with one
line naming its setting, and nothing is written.

Standard library only: the YAML is written by hand, every text double-quoted.
"""
import hashlib
import os
import re
import sys

MANIFEST_VERSION = "1.28.0"
LOCALE = "en-US"
WIDTHS = {"x86": "win32", "x64": "win64"}
PLACES = ("{arch}", "{width}")

# The facts' keys, and the maker's settings they come from.
SETTINGS = {
    "id": "TARNWICK_PRODUCT_ID",
    "maker": "TARNWICK_MAKER",
    "product": "TARNWICK_PRODUCT",
    "publisher": "TARNWICK_COMPANY",
    "version": "TARNWICK_VERSION",
    "site": "TARNWICK_INSTALL_PAGE",
    "description": "TARNWICK_DESCRIPTION",
    "license": "TARNWICK_LICENSE",
    "download": "TARNWICK_DOWNLOAD_URL",
}

# The schema's patterns (Python's re reads them as jsonschema does); \ufeff
# counts as a space, as in the ECMAScript patterns winget's own validator uses.
ID_PART = r'[^\.\s\ufeff\\/:\*\?"<>\|\x01-\x1f]{1,32}'
ID_PATTERN = re.compile(r"^%s(\.%s){1,7}$" % (ID_PART, ID_PART))
VERSION_PATTERN = re.compile(r'^[^\\/:\*\?"<>\|\x01-\x1f]+$')
URL_PATTERN = re.compile(r"^([Hh][Tt][Tt][Pp][Ss]?)://.+$")

# The installer's exit codes that winget has a response for. 0 is success;
# 5 (access to the folder denied) and 1603 (an item could not be installed)
# have no fitting response and are reported by winget with their number.
RETURN_CODES = [
    (1602, "cancelledByUser"),
    (1618, "installInProgress"),
    (112, "diskFull"),
    (87, "invalidParameter"),
]
SWITCHES = [
    ("Silent", "/VERYSILENT /SUPPRESSMSGBOXES"),
    ("SilentWithProgress", "/SILENT /SUPPRESSMSGBOXES"),
    ("InstallLocation", '/DIR="<INSTALLPATH>"'),
    ("Log", '/LOG="<LOGPATH>"'),
]


class Refusal(Exception):
    pass


def shown(value):
    """The value as a refusal quotes it: whole, or its start when long."""
    return "'%s'" % value if len(value) <= 60 else "'%s...'" % value[:57]


def check_length(key, value, field, low, high, given=None):
    if not low <= len(value) <= high:
        what = "is" if given is None or given == value else "makes an address"
        raise Refusal("%s: %s %s %d character%s long; a winget manifest's %s holds %d to %d"
                      % (SETTINGS[key], shown(value if given is None else given), what, len(value),
                         "" if len(value) == 1 else "s", field, low, high))


def check_url(key, value, field, given=None):
    """given: the setting's value, when value is made from it."""
    if not URL_PATTERN.search(value):
        raise Refusal("%s: %s is no http:// or https:// address, which a winget manifest's %s must be"
                      % (SETTINGS[key], shown(value if given is None else given), field))
    check_length(key, value, field, 1, 2048, given)


def read_facts(path):
    try:
        with open(path, "rb") as f:
            data = f.read()
    except OSError as e:
        raise Refusal("winget_manifest.py: cannot read the facts file %s: %s" % (path, e.strerror))
    try:
        text = data.decode("utf-8")
    except UnicodeDecodeError:
        raise Refusal("winget_manifest.py: the facts file %s is not UTF-8" % path)
    facts = {}
    for line in text.split("\n"):
        if line:
            key, _, value = line.partition("=")
            facts[key] = value
    missing = [key for key in SETTINGS if key not in facts]
    if missing:
        raise Refusal("winget_manifest.py: the facts file %s has no %s" % (path, ", ".join(missing)))
    return facts


def installer_urls(download, arches):
    """Each architecture's address: {arch} becomes x86 or x64, {width}
    win32 or win64."""
    if not any(place in download for place in PLACES) and len(arches) > 1:
        folder, _, name = download.rpartition("/")
        stem, dot, extension = name.rpartition(".")
        example = (folder + "/" + (stem + "-{arch}." + extension if dot else name + "-{arch}")
                   if URL_PATTERN.search(folder) and name
                   else "https://downloads.example.com/2.1/QuillmossSetup-{arch}.exe")
        raise Refusal("TARNWICK_DOWNLOAD_URL: %s gives both installers one address; put {arch} where their "
                      "addresses differ (x86, x64, as the installers' names end), for example %s"
                      % (shown(download), example))
    urls = {}
    for arch in arches:
        urls[arch] = download.replace("{arch}", arch).replace("{width}", WIDTHS[arch])
        check_url("download", urls[arch], "InstallerUrl", download)
    return urls


def check_facts(facts, arches):
    """Refuses what the schemas refuse; returns the installers' addresses."""
    if facts["download"] == "":
        raise Refusal("TARNWICK_DOWNLOAD_URL is empty: no address to download the installer from, "
                      "so no winget manifest")
    product_id = facts["id"]
    if len(product_id) > 128 or not ID_PATTERN.search(product_id):
        raise Refusal("TARNWICK_PRODUCT_ID: %s is no winget PackageIdentifier: two to eight parts separated "
                      "by dots, each 1 to 32 characters, without spaces or \\ / : * ? \" < > |" % shown(product_id))
    check_length("id", product_id, "ProductCode", 1, 255)
    version = facts["version"]
    if not VERSION_PATTERN.search(version) or version in (".", ".."):
        raise Refusal("TARNWICK_VERSION: %s cannot be a winget PackageVersion, which is neither . nor .. and "
                      "holds no control character and none of \\ / : * ? \" < > |" % shown(version))
    check_length("version", version, "PackageVersion", 1, 128)
    check_length("publisher", facts["publisher"], "Publisher", 2, 256)
    check_length("product", facts["product"], "PackageName", 2, 256)
    check_length("license", facts["license"], "License", 3, 512)
    check_length("description", facts["description"], "ShortDescription", 3, 256)
    if facts["site"] not in ("", "none"):
        check_url("site", facts["site"], "PackageUrl")
    return installer_urls(facts["download"], arches)


def quoted(text):
    """A YAML double-quoted scalar: always a string, any character escaped
    that YAML reads otherwise or not at all."""
    out = ['"']
    for ch in text:
        code = ord(ch)
        if ch in '"\\':
            out.append("\\" + ch)
        elif code < 0x20 or 0x7F <= code <= 0x9F or code in (0x2028, 0x2029, 0xFEFF, 0xFFFE, 0xFFFF) \
                or 0xD800 <= code <= 0xDFFF:
            out.append("\\u%04x" % code)
        else:
            out.append(ch)
    out.append('"')
    return "".join(out)


def header(kind):
    return ("# Written by tools/winget_manifest.py from the release's settings.\n"
            "# yaml-language-server: $schema=https://aka.ms/winget-manifest.%s.%s.schema.json\n\n"
            % (kind, MANIFEST_VERSION))


def lines(pairs, indent=""):
    return "".join("%s%s: %s\n" % (indent, key, value) for key, value in pairs)


def version_manifest(facts):
    return header("version") + lines([
        ("PackageIdentifier", quoted(facts["id"])),
        ("PackageVersion", quoted(facts["version"])),
        ("DefaultLocale", quoted(LOCALE)),
        ("ManifestType", quoted("version")),
        ("ManifestVersion", quoted(MANIFEST_VERSION)),
    ])


def locale_manifest(facts):
    pairs = [
        ("PackageIdentifier", quoted(facts["id"])),
        ("PackageVersion", quoted(facts["version"])),
        ("PackageLocale", quoted(LOCALE)),
        ("Publisher", quoted(facts["publisher"])),
        ("PackageName", quoted(facts["product"])),
    ]
    if facts["site"] not in ("", "none"):
        pairs.append(("PackageUrl", quoted(facts["site"])))
    pairs += [
        ("License", quoted(facts["license"])),
        ("ShortDescription", quoted(facts["description"])),
        ("ManifestType", quoted("defaultLocale")),
        ("ManifestVersion", quoted(MANIFEST_VERSION)),
    ]
    return header("defaultLocale") + lines(pairs)


def installer_manifest(facts, installers):
    text = header("installer") + lines([
        ("PackageIdentifier", quoted(facts["id"])),
        ("PackageVersion", quoted(facts["version"])),
        ("InstallerType", quoted("exe")),
        ("Scope", quoted("machine")),
    ])
    text += "InstallModes:\n" + "".join("  - %s\n" % quoted(mode)
                                        for mode in ("interactive", "silent", "silentWithProgress"))
    text += "InstallerSwitches:\n" + lines([(key, quoted(value)) for key, value in SWITCHES], "  ")
    text += "ExpectedReturnCodes:\n" + "".join(
        "  - InstallerReturnCode: %d\n    ReturnResponse: %s\n" % (code, quoted(response))
        for code, response in RETURN_CODES)
    text += lines([
        ("ElevationRequirement", quoted("elevationRequired")),
        ("ProductCode", quoted(facts["id"])),
    ])
    text += "AppsAndFeaturesEntries:\n" + "  - " + lines([
        ("DisplayName", quoted(facts["product"])),
        ("Publisher", quoted(facts["publisher"])),
        ("DisplayVersion", quoted(facts["version"])),
        ("ProductCode", quoted(facts["id"])),
    ], "    ")[4:]
    text += "Installers:\n"
    for arch, url, sha256 in installers:
        text += "  - " + lines([
            ("Architecture", quoted(arch)),
            ("InstallerUrl", quoted(url)),
            ("InstallerSha256", quoted(sha256)),
        ], "    ")[4:]
    text += lines([
        ("ManifestType", quoted("installer")),
        ("ManifestVersion", quoted(MANIFEST_VERSION)),
    ])
    return text


def sha256_of(path):
    digest = hashlib.sha256()
    try:
        with open(path, "rb") as f:
            for block in iter(lambda: f.read(1 << 20), b""):
                digest.update(block)
    except OSError as e:
        raise Refusal("winget_manifest.py: cannot read the installer %s: %s" % (path, e.strerror))
    return digest.hexdigest().upper()


def parse(argv):
    usage = "usage: winget_manifest.py FACTS_FILE ARCH[=INSTALLER]... [--out DIR]"
    out = None
    rest = []
    i = 0
    while i < len(argv):
        if argv[i] == "--out" and i + 1 < len(argv):
            out = argv[i + 1]
            i += 2
        elif argv[i].startswith("-"):
            raise Refusal(usage)
        else:
            rest.append(argv[i])
            i += 1
    if len(rest) < 2:
        raise Refusal(usage)
    installers = []
    for given in rest[1:]:
        arch, _, path = given.partition("=")
        if arch not in WIDTHS or any(arch == a for a, _ in installers):
            raise Refusal("winget_manifest.py: '%s': each architecture once, x86 or x64" % given)
        if out is not None and path == "":
            raise Refusal("winget_manifest.py: '%s' names no installer file: %s" % (given, usage))
        installers.append((arch, path))
    return rest[0], installers, out


def write(folder, files):
    """All files or none: each is written beside its place, then renamed."""
    os.makedirs(folder, exist_ok=True)
    temporary = []
    try:
        for name, text in files:
            path = os.path.join(folder, name + ".new")
            with open(path, "w", encoding="utf-8", newline="\n") as f:
                f.write(text)
            temporary.append((path, os.path.join(folder, name)))
        for path, final in temporary:
            os.replace(path, final)
    finally:
        for path, _ in temporary:
            if os.path.exists(path):
                os.remove(path)


def main(argv):
    try:
        facts_file, installers, out = parse(argv)
        facts = read_facts(facts_file)
        urls = check_facts(facts, [arch for arch, _ in installers])
        if out is None:
            return 0
        listed = [(arch, urls[arch], sha256_of(path)) for arch, path in installers]
    except Refusal as refusal:
        print(refusal, file=sys.stderr)
        return 1
    product_id, version = facts["id"], facts["version"]
    folder = os.path.join(out, "manifests", product_id[0].lower(), *product_id.split("."), version)
    write(folder, [
        (product_id + ".yaml", version_manifest(facts)),
        ("%s.locale.%s.yaml" % (product_id, LOCALE), locale_manifest(facts)),
        (product_id + ".installer.yaml", installer_manifest(facts, listed)),
    ])
    print(folder)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
