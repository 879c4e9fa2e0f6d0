#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""The manual pages, the English one and its French translation, kept by hand
beside the code, still say the same things.

  man_pages_test.py options PROGRAM PAGE...
      every option PROGRAM --help lists is in each PAGE: an option added to
      the program and forgotten in one language's page, or renamed on one
      side only, fails.
  man_pages_test.py structure PAGE TRANSLATION
      both pages have the same sections, in the same order, each with the
      same paragraphs and tagged entries: an entry (an option, a message)
      added to one language's page and not to the other fails.
  man_pages_test.py exitcodes PROGRAM LANGUAGE PAGE
      the exit statuses of PAGE say word for word what
      PROGRAM --lang LANGUAGE --help says of each (skipped, status 77,
      by a program without --lang).
"""

import os
import re
import subprocess
import sys

# "  -h, --help   ..." or "  --link PATH   ...": the option lines of --help.
HELP_OPTION = re.compile(r"^\s+(?:-\w, )?(--[a-z][a-z-]*)", re.MULTILINE)
# The requests that make a page's shape; the words around them are the
# language's own.
LAYOUT_REQUEST = re.compile(r"^\.(SH|SS|TP|IP|PP|nf|RS)\b")


def read(page):
    with open(page, encoding="utf-8") as f:
        return f.read()


def run_help(program, *options):
    env = dict(os.environ, QT_QPA_PLATFORM="offscreen")
    return subprocess.run([program, *options, "--help"], env=env, capture_output=True,
                          text=True)


def help_options(program):
    help_run = run_help(program)
    help_run.check_returncode()
    return sorted(set(HELP_OPTION.findall(help_run.stdout)))


def one_line(text):
    text = text.replace("\\-", "-").replace("\\~", " ")
    return " ".join(text.split())


def help_exit_codes(help_text):
    """{code: meaning} from the "  0  meaning" lines at the end of --help,
    each meaning joined with the indented lines that carry it on."""
    codes, current = {}, None
    for line in help_text.splitlines():
        start = re.match(r"^  (\d)  (\S.*)$", line)
        if start:
            current = int(start.group(1))
            codes[current] = start.group(2)
        elif current is not None and line.startswith("     "):
            codes[current] += " " + line.strip()
        else:
            current = None
    return {code: one_line(meaning) for code, meaning in codes.items()}


def page_exit_codes(page):
    """{code: meaning} from the ".TP / .B code / meaning" entries of the
    page's exit status section, the first section whose entries are digits."""
    for _, body in re.findall(r"^\.SH ([^\n]*)\n(.*?)(?=^\.SH |\Z)", read(page),
                              re.MULTILINE | re.DOTALL):
        entries = re.findall(r"^\.TP\n\.B (\d)\n(.*?)(?=^\.(?:TP|PP|SH)\b|\Z)", body,
                             re.MULTILINE | re.DOTALL)
        if entries:
            return {int(code): one_line(meaning) for code, meaning in entries}
    return {}


def check_exit_codes(program, language, page):
    help_run = run_help(program, "--lang", language)
    if help_run.returncode != 0:
        print(f"{program} has no --lang {language}: not checked")
        sys.exit(77)
    in_help, in_page = help_exit_codes(help_run.stdout), page_exit_codes(page)
    if not in_help:
        return [f"{program} --lang {language} --help lists no exit code"]
    return [f"exit code {code}: --help says \"{in_help.get(code)}\", {page} says "
            f"\"{in_page.get(code)}\"" for code in sorted(set(in_help) | set(in_page))
            if in_help.get(code) != in_page.get(code)]


def mentions(page_text, option):
    # In roff every dash is "\-"; "--verify" must not be found inside
    # "--verify-before-protect".
    roff = re.escape(option.replace("-", "\\-"))
    return re.search(roff + r"(?![a-z]|\\-)", page_text) is not None


def check_options(program, pages):
    options = help_options(program)
    if not options:
        return [f"{program} --help lists no option"]
    return [f"{page}: {option} is not in the page" for page in pages
            for option in options if not mentions(read(page), option)]


def sections(page):
    """[(heading, [request, ...]), ...] for each .SH of the page."""
    found = []
    for line in read(page).splitlines():
        request = LAYOUT_REQUEST.match(line)
        if not request:
            continue
        if request.group(1) == "SH":
            found.append((line[4:].strip('" '), []))
        elif found:
            found[-1][1].append(request.group(1))
    return found


def check_structure(page, translation):
    ours, theirs = sections(page), sections(translation)
    problems = []
    if len(ours) != len(theirs):
        problems.append(f"{len(ours)} sections in {page}, {len(theirs)} in {translation}: "
                        f"{[h for h, _ in ours]} / {[h for h, _ in theirs]}")
    for (heading, layout), (their_heading, their_layout) in zip(ours, theirs):
        if layout != their_layout:
            problems.append(f"{heading} / {their_heading}: {layout.count('TP')} and "
                            f"{their_layout.count('TP')} entries, {len(layout)} and "
                            f"{len(their_layout)} layout requests")
    return problems


def main(argv):
    if len(argv) >= 3 and argv[0] == "options":
        problems = check_options(argv[1], argv[2:])
    elif len(argv) == 3 and argv[0] == "structure":
        problems = check_structure(argv[1], argv[2])
    elif len(argv) == 4 and argv[0] == "exitcodes":
        problems = check_exit_codes(argv[1], argv[2], argv[3])
    else:
        print(__doc__)
        return 2
    for problem in problems:
        print(problem)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
