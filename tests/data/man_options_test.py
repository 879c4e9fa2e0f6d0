#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Every option a program's --help lists is in its manual pages, the English
one and its French translation.

The pages are written by hand beside the option tables of the code: an
option added to the program and forgotten in one language's page, or
renamed on one side only, fails here.

usage: man_options_test.py PROGRAM PAGE...
"""

import os
import re
import subprocess
import sys

# "  -h, --help   ..." or "  --link PATH   ...": the option lines of --help.
HELP_OPTION = re.compile(r"^\s+(?:-\w, )?(--[a-z][a-z-]*)", re.MULTILINE)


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


def main(program, pages):
    options = help_options(program)
    if not options:
        print(f"{program} --help lists no option")
        return 1
    missing = []
    for page in pages:
        with open(page, encoding="utf-8") as f:
            text = f.read()
        missing += [f"{page}: {option}" for option in options if not mentions(text, option)]
    for line in missing:
        print("not in the manual page:", line)
    return 1 if missing else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1], sys.argv[2:]))
