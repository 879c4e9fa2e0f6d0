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


def help_options(program):
    env = dict(os.environ, QT_QPA_PLATFORM="offscreen")
    out = subprocess.run([program, "--help"], env=env, capture_output=True, text=True,
                         check=True).stdout
    return sorted(set(HELP_OPTION.findall(out)))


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
    else:
        print(__doc__)
        return 2
    for problem in problems:
        print(problem)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
