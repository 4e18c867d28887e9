#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
# Checks the string tables in resources/strings against each other and against docs/strings.md.
"""Usage: tools/check_strings.py [repository root]

Every table must be a <Strings Language="n"> knot of <S Id="n" Text="..."/> entries with unique
ids and non-empty texts; a translated table may only hold ids of the English table, with the
same parameters (%1, %2, ...), the same bracketed link phrase count, the same number of
accelerators, of line breaks, no-break spaces where the English text has them, and a closing full
stop exactly where the English text has one (information boxes add it otherwise), written as the
full stop of the table's script: "。" in Chinese and Japanese, "." in the others. A full
language (its table holds the application title, 4400) must hold every id of the English table,
and the accelerators of its main menu captions must differ. The list of ids in docs/strings.md
must match the English table text for text. Exits with 1 and a line per problem when anything is
wrong.
"""
import html
import pathlib
import re
import sys

ENGLISH = 'enu.knot'
ROOT_RE = re.compile(r'^\s*<Strings\s+Language="(\d+)"\s*>\s*$')
ENTRY_RE = re.compile(r'^\s*<S\s+Id="(\d+)"\s+Text="([^"]*)"\s*/>\s*$')
END_RE = re.compile(r'^\s*</Strings>\s*$')
PARAM_RE = re.compile(r'%(\d+)')
MARKER = 4400
MAIN_MENU = (2031, 2043, 2051, 2053, 2056)
FULL_STOPS = ('.', '\u3002')
# Languages written in the Chinese script close sentences with the ideographic full stop (by the
# primary language number, the low ten bits of the language id: 4 Chinese, 17 Japanese).
IDEOGRAPHIC_PRIMARY = (4, 17)
DOC_ROW_RE = re.compile(r'^\| (\d+) \| `(.*)` \| .* \|$')


def decode(value):
    # The tables use the entity form only: &#n; &quot; &lt; &gt; &amp;.
    return html.unescape(value)


def read_table(path, problems):
    lines = path.read_text(encoding='utf-8').splitlines()
    lines = [line for line in lines if line.strip()]
    if not lines or not ROOT_RE.match(lines[0]) or not END_RE.match(lines[-1]):
        problems.append(f'{path.name}: not a <Strings Language="n"> table')
        return None, {}
    language = int(ROOT_RE.match(lines[0]).group(1))
    strings = {}
    for number, line in enumerate(lines[1:-1], start=2):
        match = ENTRY_RE.match(line)
        if not match:
            problems.append(f'{path.name}:{number}: not an <S Id="n" Text="..."/> entry')
            continue
        ident, text = int(match.group(1)), decode(match.group(2))
        if ident in strings:
            problems.append(f'{path.name}: id {ident} appears twice')
        if not text:
            problems.append(f'{path.name}: id {ident} has an empty text')
        strings[ident] = text
    return language, strings


def accelerators(text):
    return len(re.findall(r'&(?!&)', text.replace('&&', '')))


def accelerator_key(text):
    match = re.search(r'&(?!&)(.)', text.replace('&&', ''))
    return match.group(1).casefold() if match else None


def ends_with_full_stop(text):
    # "..." closes menu captions that open a dialog; it is no full stop.
    return text.endswith(FULL_STOPS) and not text.endswith(('...', '\u2026'))


def script_full_stop(language):
    return '\u3002' if (language & 0x3FF) in IDEOGRAPHIC_PRIMARY else '.'


def check_translation(name, language, strings, english, problems):
    stop = script_full_stop(language)
    for ident, text in strings.items():
        if ident not in english:
            problems.append(f'{name}: id {ident} is not in the English table')
            continue
        source = english[ident]
        if sorted(PARAM_RE.findall(text)) != sorted(PARAM_RE.findall(source)):
            problems.append(f'{name}: id {ident} has other parameters than the English text')
        if (text.count('['), text.count(']')) != (source.count('['), source.count(']')):
            problems.append(f'{name}: id {ident} has other brackets than the English text')
        if accelerators(text) != accelerators(source):
            problems.append(f'{name}: id {ident} has another number of accelerators')
        if text.count('\r\n') != source.count('\r\n'):
            problems.append(f'{name}: id {ident} has another number of line breaks')
        # Scripts written without spaces between words (Chinese, Japanese) need none.
        if '\u00a0' in source and '\u00a0' not in text and ' ' in text:
            problems.append(f'{name}: id {ident} lacks the no-break space of the English text')
        if ends_with_full_stop(text) != ends_with_full_stop(source):
            problems.append(f'{name}: id {ident} differs from the English text in its closing full stop')
        elif ends_with_full_stop(text) and not text.endswith(stop):
            problems.append(f'{name}: id {ident} closes with another full stop than "{stop}" of its script')
    if MARKER in strings:
        for ident in sorted(set(english) - set(strings)):
            problems.append(f'{name}: id {ident} is missing from a full language')
        keys = [accelerator_key(strings[i]) for i in MAIN_MENU if i in strings]
        keys = [key for key in keys if key]
        if len(keys) != len(set(keys)):
            problems.append(f'{name}: two main menu captions share an accelerator')


def check_docs(path, english, problems):
    listed = {}
    for line in path.read_text(encoding='utf-8').splitlines():
        match = DOC_ROW_RE.match(line)
        if match:
            text = match.group(2).replace('\u237d', '\u00a0').replace('\\r\\n', '\r\n')
            listed[int(match.group(1))] = text
    for ident in sorted(set(english) | set(listed)):
        if ident not in listed:
            problems.append(f'{path.name}: id {ident} of the English table is not listed')
        elif ident not in english:
            problems.append(f'{path.name}: id {ident} is listed but not in the English table')
        elif listed[ident] != english[ident]:
            problems.append(f'{path.name}: id {ident} differs from the English table')


def main():
    root = pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else pathlib.Path(__file__).parent.parent)
    folder = root / 'resources' / 'strings'
    problems = []
    tables = {}
    languages = {}
    language_of = {}
    for path in sorted(folder.glob('*.knot')):
        language, strings = read_table(path, problems)
        if language is None:
            continue
        if language in languages:
            problems.append(f'{path.name}: language {language} also in {languages[language]}')
        languages[language] = path.name
        tables[path.name] = strings
        language_of[path.name] = language
    english = tables.get(ENGLISH)
    if english is None:
        problems.append(f'{ENGLISH}: the English table is missing')
    else:
        for name, strings in tables.items():
            if name != ENGLISH:
                check_translation(name, language_of[name], strings, english, problems)
        check_docs(root / 'docs' / 'strings.md', english, problems)
    for problem in problems:
        print(problem)
    if problems:
        return 1
    print(f'{len(tables)} tables, {len(english)} English strings: ok')
    return 0


if __name__ == '__main__':
    sys.exit(main())
