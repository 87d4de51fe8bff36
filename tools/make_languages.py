#!/usr/bin/env python3
"""The installer's languages, merged and checked at configure time.

usage: make_languages.py --kit DIR [--maker DIR] [--carry TAG;TAG...]
                         [--maker-name NAME] [--title TEXT] [--setting KEY=TEXT]...
                         [--component CAPTION|NAME|STATUS]... [--no-link]
                         --out DIR --rc FILE [--measure FILE]

Each language is a file <tag>.txt of "key = text" lines (UTF-8, '#'
comments). The kit's files (resources/languages) give the installer's own
texts; a maker's folder adds languages and overrides keys of the kit's
ones key by key. --carry chooses the languages carried, the first being
the fallback (empty: every language found, English first). --title is the
maker's own title (TARNWICK_TITLE other than the maker's default): every
language's title where no file of the maker's gives one for that language,
in place of the kit's translated template. --setting gives
the maker's single-text settings, which are the first language's texts
where they differ from the kit's English and no maker's file gives that key.
--component gives the build's components in order (TARNWICK_COMPONENTS):
a language may word the N-th its own way with the keys component.N.caption
and component.N.status; where it does not, the component's own texts stand.
--no-link: the installer shows no link, nor its status line, which is then
not measured.

Writes OUT/<tag>.texts ("language = XXXX", then every key) and an RC file
that carries them all in that order, each after a NUL but the first, as
one LZMA stream (OUT/languages.texts.lzma, as tools/pack_resources.py packs
pictures), the resource LANGTEXTS 1: packed together, the languages share
their keys and words. The RC file's second line names their tags in order.
--measure writes each carried language's screen texts for the build to
measure, a line each (UTF-8, tab-separated, the text before
where it came from, which may hold any character):
    LANGID  KIND  TEXT  TAG  KEY  FILE
Refuses with one line naming the file, the key and the language; exits 1.
"""
import argparse
import os
import re
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from pack_resources import pack, write_if_changed  # noqa: E402

# Tags and the LANGIDs Windows gives their languages.
LANGUAGES = {
    'en': 0x0409, 'en-GB': 0x0809, 'de': 0x0407, 'de-AT': 0x0C07, 'de-CH': 0x0807, 'fr': 0x040C,
    'fr-CA': 0x0C0C, 'es': 0x0C0A, 'es-MX': 0x080A, 'it': 0x0410, 'pt-BR': 0x0416, 'pt': 0x0816,
    'pt-PT': 0x0816, 'nl': 0x0413, 'pl': 0x0415, 'ru': 0x0419, 'uk': 0x0422, 'be': 0x0423, 'bg': 0x0402,
    'cs': 0x0405, 'sk': 0x041B, 'sl': 0x0424, 'hr': 0x041A, 'sr': 0x081A, 'hu': 0x040E, 'ro': 0x0418,
    'el': 0x0408, 'tr': 0x041F, 'da': 0x0406, 'sv': 0x041D, 'nb': 0x0414, 'no': 0x0414, 'nn': 0x0814, 'fi': 0x040B,
    'et': 0x0425, 'lv': 0x0426, 'lt': 0x0427, 'ca': 0x0403, 'eu': 0x042D, 'gl': 0x0456, 'is': 0x040F,
    'ja': 0x0411, 'zh-Hans': 0x0804, 'zh-CN': 0x0804, 'zh-SG': 0x1004, 'zh-Hant': 0x0404, 'zh-TW': 0x0404,
    'zh-HK': 0x0C04, 'zh-MO': 0x1404, 'ko': 0x0412,
    'th': 0x041E, 'vi': 0x042A, 'id': 0x0421, 'ms': 0x043E, 'hi': 0x0439, 'ar': 0x0401, 'he': 0x040D,
    'fa': 0x0429, 'ur': 0x0420,
}
KIT_ORDER = ['en', 'de', 'fr', 'es', 'it', 'pt-BR', 'pt-PT', 'nl', 'pl', 'ru', 'ja', 'zh-Hans', 'zh-Hant', 'ko',
             'tr', 'cs', 'sv', 'da', 'nb', 'fi', 'hu', 'uk', 'el']
# Texts with fields of their own: the title (as TARNWICK_TITLE), the
# browse entry and its name; a host's words, which the chooser puts beside
# the host's name in a field of 48 bytes (UTF-8, {host} aside).
KEY_LONGEST = {'title': 79, 'chooser.browse': 59, 'chooser.browse.name': 79}
HOST_WORDS_KEY, HOST_WORDS_BYTES = 'host.all.versions', 47

# A count's forms (app/language_texts.h): each counted text is a key of its
# own for every form, and a language gives the forms its plural rule gives
# whole numbers from 1 (CLDR's rules for integers), and only those.
FORMS = ['zero', 'one', 'two', 'few', 'many', 'other']
COUNTED = ['more.same', 'more']
FORM_KEYS = {f'{base}.{form}': (base, form) for base in COUNTED for form in FORMS}


def _million(n):
    return n % 1000000 == 0


# The rules by a tag's primary language, for whole numbers.
PLURAL_RULES = {
    'fr': lambda n: 'one' if n in (0, 1) else 'many' if _million(n) else 'other',
    'es': lambda n: 'one' if n == 1 else 'many' if _million(n) else 'other',
    'it': lambda n: 'one' if n == 1 else 'many' if _million(n) else 'other',
    'ca': lambda n: 'one' if n == 1 else 'many' if _million(n) else 'other',
    'pt': lambda n: 'one' if n in (0, 1) else 'many' if _million(n) else 'other',
    'pl': lambda n: 'one' if n == 1 else 'few' if n % 10 in (2, 3, 4) and n % 100 not in (12, 13, 14) else 'many',
    'cs': lambda n: 'one' if n == 1 else 'few' if n in (2, 3, 4) else 'other',
    'sk': lambda n: 'one' if n == 1 else 'few' if n in (2, 3, 4) else 'other',
    'sl': lambda n: 'one' if n % 100 == 1 else 'two' if n % 100 == 2 else 'few' if n % 100 in (3, 4) else 'other',
    'ro': lambda n: 'one' if n == 1 else 'few' if n == 0 or 1 <= n % 100 <= 19 else 'other',
    'lv': lambda n: 'zero' if n % 10 == 0 or 11 <= n % 100 <= 19 else 'one' if n % 10 == 1 and n % 100 != 11 else 'other',
    'lt': lambda n: ('other' if 11 <= n % 100 <= 19 else 'one' if n % 10 == 1 else 'few' if n % 10 >= 2 else 'other'),
    'ar': lambda n: ('zero' if n == 0 else 'one' if n == 1 else 'two' if n == 2 else 'few' if 3 <= n % 100 <= 10
                     else 'many' if 11 <= n % 100 <= 99 else 'other'),
    'he': lambda n: 'one' if n == 1 else 'two' if n == 2 else 'other',  # CLDR 42 on: no many
    'is': lambda n: 'one' if n % 10 == 1 and n % 100 != 11 else 'other',
    'hi': lambda n: 'one' if n in (0, 1) else 'other',
    'fa': lambda n: 'one' if n in (0, 1) else 'other',
}
for _tag in ('ru', 'uk', 'be'):
    PLURAL_RULES[_tag] = lambda n: ('one' if n % 10 == 1 and n % 100 != 11 else 'few' if n % 10 in (2, 3, 4) and
                                    n % 100 not in (12, 13, 14) else 'many')
for _tag in ('hr', 'sr'):
    PLURAL_RULES[_tag] = lambda n: ('one' if n % 10 == 1 and n % 100 != 11 else 'few' if n % 10 in (2, 3, 4) and
                                    n % 100 not in (12, 13, 14) else 'other')
# The right-to-left languages the kit carries, after the others.
KIT_ORDER += ['ar', 'he']
for _tag in ('ja', 'zh', 'ko', 'th', 'vi', 'id', 'ms'):
    PLURAL_RULES[_tag] = lambda n: 'other'
# Every other language the kit knows: one for 1, other for the rest.
ONE_OTHER = lambda n: 'one' if n == 1 else 'other'  # noqa: E731
# Counts that show every form a rule gives whole numbers from 1.
COUNTS_SHOWN = list(range(1, 2001)) + [1000000, 2000000, 10000000]


def plural_forms(tag):
    rule = PLURAL_RULES.get(tag.split('-')[0], ONE_OTHER)
    return [form for form in FORMS if any(rule(n) == form for n in COUNTS_SHOWN)]
# A language's words for the build's components: the N-th's caption and
# status, in fields of a check box's caption and a status line.
COMPONENT_KEY = re.compile(r'component\.([1-9][0-9]*)\.(caption|status)$')
COMPONENT_LONGEST = {'caption': 39, 'status': 79}
LONGEST = 639  # UTF-16 units: the installer's field for one text (LanguageTexts::textSize)
# The texts the screen draws, and where: what the build measures.
SCREEN_KEYS = [('prompt', 'prompt'), ('finished.1', 'finished'), ('finished.2', 'finished'),
               ('finished.3', 'finished'), ('link.status', 'status'), ('status.install', 'status'),
               ('status.exit', 'status'), ('status.finish', 'status'), ('status.progress', 'status'),
               ('button.exit', 'exit'), ('button.install', 'install'), ('button.finish', 'finish'),
               ('screen.subtitle', 'subtitle')]
# A placeholder of a screen text, as wide as it is drawn at the most.
MEASURED_AS = {'{percent}': '99'}
CONTROL = re.compile('[\x00-\x1f\x7f-\x9f]')


class Refusal(Exception):
    pass


def read_language(path, known_keys, tag, origin):
    """The file's keys and texts; refuses what the installer could not show."""
    try:
        raw = open(path, 'rb').read()
    except OSError as e:
        raise Refusal(f"{origin}{path}: cannot be read ({e.strerror}) (language {tag})")
    if raw.startswith(b'\xef\xbb\xbf'):
        raw = raw[3:]
    texts = {}
    for number, line in enumerate(raw.split(b'\n'), 1):
        line = line.rstrip(b'\r')
        try:
            line = line.decode('utf-8')
        except UnicodeDecodeError:
            raise Refusal(f"{origin}{path}: line {number} is not UTF-8 text (language {tag})")
        if not line.strip() or line.lstrip().startswith('#'):
            continue
        if '=' not in line:
            raise Refusal(f"{origin}{path}: line {number} is not a 'key = text' line (language {tag})")
        key, text = line.split('=', 1)
        key = key.strip()
        if text.startswith(' '):
            text = text[1:]
        if key not in known_keys and not COMPONENT_KEY.match(key):
            raise Refusal(f"{origin}{path}: line {number}: unknown key '{key}' (language {tag})")
        if key in texts:
            raise Refusal(f"{origin}{path}: line {number}: key '{key}' is given twice (language {tag})")
        if CONTROL.search(text):
            raise Refusal(f"{origin}{path}: key '{key}' holds a control character (language {tag})")
        if not text.strip():
            raise Refusal(f"{origin}{path}: key '{key}' is empty (language {tag})")
        texts[key] = (text, path)
    return texts


def units(text):
    shown = text.replace('\\n', '\r\n')
    return len(shown.encode('utf-16-le')) // 2


def placeholders(text):
    return set(re.findall(r'\{([a-z]+)\}', text))


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument('--kit', required=True)
    parser.add_argument('--maker', default='')
    parser.add_argument('--carry', default='')
    parser.add_argument('--maker-name', default='')
    parser.add_argument('--title', default='')
    parser.add_argument('--setting', action='append', default=[])
    parser.add_argument('--component', action='append', default=[])
    parser.add_argument('--no-link', action='store_true')
    parser.add_argument('--out', required=True)
    parser.add_argument('--rc', required=True)
    parser.add_argument('--measure', default='')
    # A maker's artwork: the screen draws no subtitle on it.
    parser.add_argument('--no-subtitle', action='store_true')
    args = parser.parse_args()

    english_path = os.path.join(args.kit, 'en.txt')
    english = read_language(english_path, None or _AnyKey(), 'en', '')
    known = set(english) | set(FORM_KEYS)
    allowed = {key: placeholders(text) | {'maker'} for key, (text, _) in english.items()}
    for key in FORM_KEYS:
        allowed[key] = {'count', 'maker'}

    def files_of(folder):
        found = {}
        if folder:
            if not os.path.isdir(folder):
                raise Refusal(f"TARNWICK_LANGUAGES_DIR: '{folder}' is not a folder")
            for name in sorted(os.listdir(folder)):
                if name.endswith('.txt'):
                    tag = name[:-4]
                    if tag not in LANGUAGES:
                        raise Refusal(f"TARNWICK_LANGUAGES_DIR: {os.path.join(folder, name)}: '{tag}' is not a "
                                      f"language tag the kit knows (such as de, pt-BR, zh-Hans)")
                    found[tag] = os.path.join(folder, name)
        return found

    kit_files = files_of(args.kit)
    # A tag of the same Windows language as a kit file's (no and nb, pt and
    # pt-PT, zh-CN and zh-Hans) names the kit's language: a maker's file of
    # it words the kit's, and carrying it carries the kit's.
    kit_tags = {LANGUAGES[tag]: tag for tag in kit_files}

    def kit_tag(tag):
        return tag if tag in kit_files else kit_tags.get(LANGUAGES.get(tag), tag)

    maker_files = {}
    for tag, path in files_of(args.maker).items():
        if kit_tag(tag) in maker_files:
            raise Refusal(f"TARNWICK_LANGUAGES_DIR: {path} and {maker_files[kit_tag(tag)]} are the same language "
                          f"({LANGUAGES[tag]:04X}): keep one of them")
        maker_files[kit_tag(tag)] = path
    carried = [kit_tag(t) for t in args.carry.split(';') if t] if args.carry else \
        [t for t in KIT_ORDER if t in kit_files] + sorted(t for t in maker_files if t not in KIT_ORDER)
    seen = set()
    for tag in carried:
        if tag not in LANGUAGES:
            raise Refusal(f"TARNWICK_LANGUAGES: '{tag}' is not a language tag the kit knows (such as de, pt-BR, zh-Hans)")
        if tag not in kit_files and tag not in maker_files:
            raise Refusal(f"TARNWICK_LANGUAGES: language '{tag}' has no file {tag}.txt, neither the kit's nor in TARNWICK_LANGUAGES_DIR")
        if LANGUAGES[tag] in seen:
            raise Refusal(f"TARNWICK_LANGUAGES: language '{tag}' is carried twice")
        seen.add(LANGUAGES[tag])

    settings = {}
    for pair in args.setting:
        key, text = pair.split('=', 1)
        settings[key] = text
    components = [entry.split('|') for entry in args.component]  # caption, name, status

    os.makedirs(args.out, exist_ok=True)
    measured = []
    rc_lines = ['// The installer\'s languages, made by tools/make_languages.py: the first is the fallback.']
    blocks = []
    for index, tag in enumerate(carried, 1):
        merged = {}
        if tag in kit_files:
            merged.update(read_language(kit_files[tag], known, tag, ''))
        maker_texts = read_language(maker_files[tag], known, tag, '') if tag in maker_files else {}
        merged.update(maker_texts)
        # The maker's own title is every language's that words none of its own.
        if args.title and 'title' not in maker_texts:
            merged['title'] = (args.title, 'TARNWICK_TITLE')
        if index == 1:
            # The maker's settings, where they say other than the kit's English.
            for key, text in settings.items():
                kit_text = english.get(key, ('', ''))[0].replace('{maker}', args.maker_name)
                if key not in maker_texts and text != kit_text and text:
                    merged[key] = (text, 'the setting of ' + key)
        where = maker_files.get(tag, kit_files.get(tag))
        for key in sorted(english):
            if key not in merged and key not in FORM_KEYS:
                raise Refusal(f"{where}: key '{key}' has no text in language {tag} (the kit's and the maker's files "
                              f"together must give every key)")
        # Each counted text in every form the language's rule gives a count, and in no other.
        forms = plural_forms(tag)
        for base in COUNTED:
            for form in forms:
                if f'{base}.{form}' not in merged:
                    raise Refusal(f"{where}: key '{base}.{form}' has no text in language {tag}, whose counts take the "
                                  f"forms {', '.join(forms)}: give each of them")
        for key, (text, path) in merged.items():
            if key in FORM_KEYS and FORM_KEYS[key][1] not in forms:
                raise Refusal(f"{path}: key '{key}' is a form that counts in language {tag} never take (its forms: "
                              f"{', '.join(forms)})")
        for key, (text, path) in merged.items():
            # A component's words fill no placeholder, in a field of their own.
            component = COMPONENT_KEY.match(key)
            if component and int(component.group(1)) > len(components):
                raise Refusal(f"{path}: key '{key}' words component {component.group(1)}, but the installer has "
                              f"{len(components)} (TARNWICK_COMPONENTS) (language {tag})")
            longest = COMPONENT_LONGEST[component.group(2)] if component else KEY_LONGEST.get(key, LONGEST)
            unknown = placeholders(text) - (set() if component else allowed[key])
            if unknown:
                raise Refusal(f"{path}: key '{key}' has the placeholder {{{sorted(unknown)[0]}}}, which that "
                              f"text cannot fill (language {tag})")
            if units(text.replace('{maker}', args.maker_name)) > longest:
                raise Refusal(f"{path}: key '{key}' has {units(text)} characters, more than the {longest} that "
                              f"fit (language {tag})")
            if key == HOST_WORDS_KEY and ('{host}' not in text or
                                          len(text.replace('{host}', '').encode('utf-8')) > HOST_WORDS_BYTES):
                raise Refusal(f"{path}: key '{key}' must hold {{host}} and at most {HOST_WORDS_BYTES} bytes of UTF-8 "
                              f"besides (language {tag})")
        measured.append((tag, merged))
        blob = os.path.join(args.out, tag + '.texts')
        body = f"language = {LANGUAGES[tag]:04X}\n" + ''.join(f"{k} = {merged[k][0]}\n" for k in sorted(merged))
        data = body.encode('utf-8')
        if not os.path.exists(blob) or open(blob, 'rb').read() != data:
            with open(blob, 'wb') as f:
                f.write(data)
        blocks.append(data)
    # Packed as the pictures are, all in one stream; a text holds no NUL.
    packed = os.path.join(args.out, 'languages.texts.lzma')
    joined = b'\0'.join(blocks)
    write_if_changed(packed, pack(joined, len(joined)))
    rc_lines.append('// In order: ' + ' '.join(carried))
    rc_lines.append(f'1 LANGTEXTS "{packed}"')
    rc = '\n'.join(rc_lines) + '\n'
    if not os.path.exists(args.rc) or open(args.rc).read() != rc:
        with open(args.rc, 'w') as f:
            f.write(rc)
    # For the build's measurement: each carried language's screen texts,
    # with where each came from. A text holds no tab (no control character
    # at all), so the tabs alone separate the fields.
    if args.measure:
        lines = []
        for tag, merged in measured:
            drawn = [(key, kind) + merged[key] for key, kind in SCREEN_KEYS
                     if not (args.no_link and key == 'link.status')
                     and not (args.no_subtitle and key == 'screen.subtitle')]
            # Each component in the language's words, or its own.
            for number, (caption, _, status) in enumerate(components, 1):
                for part, kind, own in (('caption', 'caption', caption), ('status', 'status', status)):
                    key = f"component.{number}.{part}"
                    text, path = merged.get(key, (own, 'TARNWICK_COMPONENTS'))
                    if text:
                        drawn.append((key, kind, text, path))
            for key, kind, text, path in drawn:
                shown = text
                if not COMPONENT_KEY.match(key):
                    shown = shown.replace('{maker}', args.maker_name)
                    for placeholder, widest in MEASURED_AS.items():
                        shown = shown.replace(placeholder, widest)
                lines.append(f"{LANGUAGES[tag]:04X}\t{kind}\t{shown}\t{tag}\t{key}\t{path}\n")
        write_if_changed(args.measure, ''.join(lines).encode('utf-8'))

class _AnyKey:
    def __contains__(self, key):
        return True


if __name__ == '__main__':
    try:
        main()
    except Refusal as refusal:
        print(refusal)
        sys.exit(1)
