#!/usr/bin/env python3
"""Fails when a text the user sees has no translation, or when a translation
changes what the program or its callers rely on in the text.

    check-translations.py --lupdate LUPDATE --sources LIST [-I DIR]
                          --ts FILE.ts [--ts ...] [--complete CODE ...]
                          [-- LUPDATE_OPTIONS...]

Each .ts is copied to a temporary folder and brought up to date there with
lupdate over the sources (LIST: one file a line), as `update_translations`
would do it; the copy is then read. It fails on:
  - in a complete language (--complete CODE, for valdrix_CODE.ts), a text
    with no translation (new in the sources, or left unfinished); the other
    languages are translations in progress, whose unfinished texts the
    program shows in English;
  - in every language, a finished translation (lrelease leaves the
    unfinished ones out, drafts included) whose placeholders (%1, %n), four-digit hexadecimal
    fields (addresses and words: 2007, 3FFF), command-line options
    (--force) or number of lines differ from its source's;
  - a context outside the program's namespace: tr() in a class that lupdate
    could not place (a return type it did not follow, a missing include)
    puts its texts under "MainWindow" or "session::ChipSession", where the
    program, which asks for "valdrix::app::MainWindow", never finds them.
The .ts in the repository is not changed; one that lupdate would change
otherwise (a text gone from the sources) is reported without failing.
"""
import argparse
import collections
import os
import shutil
import subprocess
import sys
import tempfile
import xml.etree.ElementTree as ET

import re

# What a translation must carry over from its source, unchanged in number.
KEPT = [
    ('placeholders', re.compile(r'%L?(?:\d+|n)')),
    ('hexadecimal fields', re.compile(r'(?<![0-9A-Za-z])[0-9A-F]{4}(?![0-9A-Za-z])')),
    ('command-line options', re.compile(r'(?<![\w-])--[a-z][a-z-]*')),
]


# Every context the program translates in: its namespaces and their classes.
PROGRAM_CONTEXT = 'valdrix::'


def kept_parts(text):
    parts = {name: sorted(pattern.findall(text)) for name, pattern in KEPT}
    parts['lines'] = text.count('\n')
    return parts


def translation_forms(message):
    translation = message.find('translation')
    if translation is None:
        return None, []
    forms = [f.text or '' for f in translation.findall('numerusform')]
    if message.get('numerus') != 'yes':
        forms = [translation.text or '']
    return translation.get('type'), forms


def problems_in(ts_path, complete):
    problems = []
    root = ET.parse(ts_path).getroot()
    for context in root.iter('context'):
        name = context.findtext('name')
        if not name.startswith(PROGRAM_CONTEXT):
            problems.append(f'context outside {PROGRAM_CONTEXT}*: [{name}], '
                            'which the program never looks up')
        for message in context.iter('message'):
            source = message.findtext('source') or ''
            kind, forms = translation_forms(message)
            where = f'[{name}] "{source}"'
            if kind in ('vanished', 'obsolete'):
                continue
            if kind == 'unfinished' or not forms or not all(forms):
                if complete:
                    problems.append(f'no translation: {where}')
                continue
            expected = kept_parts(source)
            for form in forms:
                found = kept_parts(form)
                for part in expected:
                    if found[part] != expected[part]:
                        problems.append(f'{part} differ: {where} -> "{form}" '
                                        f'({expected[part]} != {found[part]})')
    return problems


def language_of(ts_path):
    """"de" of valdrix_de.ts, "pt_BR" of valdrix_pt_BR.ts."""
    name = os.path.splitext(os.path.basename(ts_path))[0]
    return name.split('_', 1)[1] if '_' in name else name


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument('--lupdate', required=True)
    parser.add_argument('--sources', required=True)
    parser.add_argument('-I', dest='includes', action='append', default=[])
    parser.add_argument('--ts', action='append', required=True)
    parser.add_argument('--complete', action='append', default=[])
    parser.add_argument('options', nargs=argparse.REMAINDER)
    args = parser.parse_args()
    options = [o for o in args.options if o != '--']

    failed = False
    with tempfile.TemporaryDirectory() as folder:
        for ts in args.ts:
            copy = os.path.join(folder, os.path.basename(ts))
            shutil.copyfile(ts, copy)
            command = [args.lupdate]
            for include in args.includes:
                command += ['-I', include]
            command += ['@' + args.sources, '-ts', copy] + options
            run = subprocess.run(command, capture_output=True, text=True)
            if run.returncode != 0:
                print(run.stdout + run.stderr, file=sys.stderr)
                print(f'{ts}: lupdate failed', file=sys.stderr)
                failed = True
                continue
            problems = problems_in(copy, language_of(ts) in args.complete)
            for problem in problems:
                print(f'{ts}: {problem}', file=sys.stderr)
            failed = failed or bool(problems)
            with open(ts, encoding='utf-8') as a, open(copy, encoding='utf-8') as b:
                if a.read() != b.read() and not problems:
                    print(f'{ts}: not up to date (texts gone from the sources): '
                          f'cmake --build build --target update_translations')
            messages = list(ET.parse(copy).getroot().iter('message'))
            done = sum(1 for m in messages if translation_forms(m)[0] is None
                       and all(translation_forms(m)[1]) and translation_forms(m)[1])
            state = 'complete' if language_of(ts) in args.complete else 'in progress'
            print(f'{ts} ({state}): {done} of {len(messages)} texts translated, '
                  f'{len(problems)} problems')
    return 1 if failed else 0


if __name__ == '__main__':
    sys.exit(main())
