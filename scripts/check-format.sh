#!/bin/sh
# Checks that every tracked C and C++ file (the firmware's included) is laid
# out as .clang-format says. Prints what differs and exits non-zero when a
# file differs; `clang-format -i FILE` mends it.
set -eu
cd "$(dirname "$0")/.."
git ls-files -z '*.c' '*.h' '*.cpp' | xargs -0 clang-format --dry-run --Werror
echo "check-format: every file follows .clang-format"
