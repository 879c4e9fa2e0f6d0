#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""The layers drawn in docs/architecture.md are the ones the sources have.

  layers_test.py SOURCE_DIR

The block of lines "folder -> other, other" under "## Layers" names, for
each folder of the program, the folders its files include ("nothing..." for
none). Each folder's own `#include "<folder>/..."` lines are read and
compared with it both ways: an include that the page does not draw, or an
arrow that no include has any more, fails. The program's layers are drawn
top to bottom, and none may include one drawn above it; the simulators
drawn below them may include the layers, never the other way round.
"""

import os
import re
import sys

LAYERS = ["app", "cli", "session", "ops", "link", "image", "chip", "common"]
SIMULATORS = ["sim", "board"]
FOLDERS = LAYERS + SIMULATORS
ARROW = re.compile(r"^([a-z]+)\s+->\s+(.*?)\s*(?:\(.*\))?\s*$")
INCLUDE = re.compile(r'^\s*#\s*include\s+"([a-z]+)/', re.MULTILINE)
SOURCE_SUFFIXES = (".h", ".cpp", ".c")


def drawn_layers(page_text):
    """The arrows of the page's first code block after '## Layers', in order."""
    section = page_text.split("## Layers", 1)[1]
    block = section.split("```", 2)[1]
    layers = []
    for line in block.splitlines():
        match = ARROW.match(line.strip())
        if not match or match.group(1) not in FOLDERS:
            continue
        targets = match.group(2)
        names = set() if targets.startswith("nothing") else {
            name.strip() for name in targets.split(",") if name.strip() in FOLDERS}
        layers.append((match.group(1), names))
    return layers


def included_folders(source_dir, folder):
    found = set()
    for root, _, files in os.walk(os.path.join(source_dir, folder)):
        for name in files:
            if name.endswith(SOURCE_SUFFIXES):
                with open(os.path.join(root, name), encoding="utf-8") as source:
                    found.update(INCLUDE.findall(source.read()))
    found.discard(folder)
    return found & set(FOLDERS)


def main(source_dir):
    with open(os.path.join(source_dir, "docs", "architecture.md"), encoding="utf-8") as page:
        layers = drawn_layers(page.read())
    failures = []
    drawn = [folder for folder, _ in layers]
    for folder in FOLDERS:
        if folder not in drawn:
            failures.append(f"{folder}: not drawn")
    for position, (folder, arrows) in enumerate(layers):
        includes = included_folders(source_dir, folder)
        for missing in sorted(includes - arrows):
            failures.append(f"{folder} includes {missing}: no arrow drawn")
        for stale in sorted(arrows - includes):
            failures.append(f"{folder} -> {stale}: no include has it")
        if folder in LAYERS:
            above = set(drawn[:position]) | set(SIMULATORS)
        else:
            above = set(SIMULATORS[SIMULATORS.index(folder):])
        for upward in sorted(includes & above):
            failures.append(f"{folder} includes {upward}, drawn above it")
    for failure in failures:
        print(failure)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1]))
