#!/usr/bin/env python3
"""The interface texts of the program and what each language file still lacks.

Lists every English text the sources pass to tr(), QT_TR_NOOP(), QT_TRANSLATE_NOOP(),
QCoreApplication::translate() or uiText(), and compares them with section [Texts] of the
language files.

    scripts/lng-texts.py            counts per language file; exit 1 when a text is missing
    scripts/lng-texts.py --missing russian   the missing texts of Lang/russian.lng as "key=" lines
    scripts/lng-texts.py --unused russian    keys of [Texts] no source uses any more
"""
import pathlib
import re
import sys

ROOT = pathlib.Path(__file__).resolve().parent.parent
LITERAL = r'"((?:[^"\\]|\\.)*)"'
CALLS = [
    re.compile(r'\btr\(\s*((?:' + LITERAL + r'\s*)+)'),
    re.compile(r'\bQT_TR_NOOP\(\s*((?:' + LITERAL + r'\s*)+)'),
    re.compile(r'\buiText\(\s*((?:' + LITERAL + r'\s*)+)'),
    re.compile(r'\bQT_TRANSLATE_NOOP\(\s*' + LITERAL + r'\s*,\s*((?:' + LITERAL + r'\s*)+)'),
    re.compile(r'\btranslate\(\s*' + LITERAL + r'\s*,\s*((?:' + LITERAL + r'\s*)+)'),
]
# Texts Qt itself asks for (buttons of boxes and dialogs, the editors' menus).
QT_TEXTS = ["OK", "&OK", "Cancel", "&Cancel", "&Yes", "&No", "Close", "&Close", "Apply", "&Save",
            "Save", "&Open", "Open", "Reset", "Help", "Yes to &All", "N&o to All", "Abort", "Retry",
            "Ignore", "&Undo", "&Redo", "Cu&t", "&Copy", "&Paste", "Delete", "Select All",
            "Copy &Link Location", "Show Details...", "Hide Details..."]


def unescape(body):
    simple = {'n': '\n', 't': '\t', '"': '"', "'": "'", '\\': '\\'}
    body = re.sub(r'\\u([0-9a-fA-F]{4})', lambda m: chr(int(m.group(1), 16)), body)
    return re.sub(r'\\(.)', lambda m: simple.get(m.group(1), m.group(0)), body)


def sources():
    found = set(QT_TEXTS)
    for path in sorted((ROOT / 'src').rglob('*.cpp')) + sorted((ROOT / 'src').rglob('*.h')):
        text = path.read_text(encoding='utf-8')
        for call in CALLS:
            for match in call.finditer(text):
                group = match.group(2) if 'ranslate' in call.pattern or 'TRANSLATE' in call.pattern else match.group(1)
                parts = re.findall(LITERAL, group)
                value = ''.join(unescape(p) for p in parts)
                if value and re.search('[A-Za-z]', value):
                    found.add(value)
    # The names of the state and type rows: an interface in a language the task file has no
    # names for shows the English ones through its table.
    for name in ('en_state.tsv', 'en_type.tsv'):
        for line in (ROOT / 'data' / 'reference' / name).read_text(encoding='utf-8').splitlines():
            fields = line.split('\t')
            if not line.startswith('#') and len(fields) >= 2 and re.search('[A-Za-z]', fields[1]):
                found.add(fields[1])
    return found


def encode(text):
    written = text.replace('\\', '\\\\').replace('\n', '\\n')
    return '\\' + written if written.startswith('[') else written


def section(path, name='Texts'):
    keys = {}
    current = None
    for raw in path.read_text(encoding='utf-8').splitlines():
        line = raw.strip()
        if line.startswith('[') and line.endswith(']'):
            current = line[1:-1]
            continue
        if current == name and '=' in line and not line.startswith(';'):
            key, value = line.split('=', 1)
            keys[key.strip()] = value.strip()
    return keys


def main(argv):
    texts = sources()
    languages = ['russian', 'macedonian']
    if len(argv) == 3 and argv[1] in ('--missing', '--unused'):
        table = section(ROOT / 'data' / 'Lang' / (argv[2] + '.lng'))
        written = {encode(t) for t in texts}
        if argv[1] == '--missing':
            for key in sorted(written - set(table)):
                print(key + '=')
        else:
            for key in sorted(set(table) - written):
                print(key)
        return 0
    missing_any = False
    for language in languages:
        table = section(ROOT / 'data' / 'Lang' / (language + '.lng'))
        missing = [t for t in texts if encode(t) not in table or not table[encode(t)]]
        missing_any |= bool(missing)
        print(f'{language}: {len(texts) - len(missing)} of {len(texts)} texts translated')
    return 1 if missing_any else 0


if __name__ == '__main__':
    sys.exit(main(sys.argv))
