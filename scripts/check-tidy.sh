#!/bin/sh
# Runs clang-tidy, with the checks of .clang-tidy, on every C++ source of
# Valdrix's own that build/ (or $VALDRIX_BUILD_DIR) compiles: the code Qt
# generates there (moc, uic, rcc) is left out. Prints each finding and exits
# non-zero when there is one. Needs a configured build (scripts/build.sh);
# the firmware is C for the AVR and is not in that build.
set -eu
cd "$(dirname "$0")/.."
BUILD_DIR="${VALDRIX_BUILD_DIR:-build}"
if [ ! -f "$BUILD_DIR/compile_commands.json" ]; then
    echo "check-tidy: no $BUILD_DIR/compile_commands.json (run scripts/build.sh)" >&2
    exit 2
fi

# The project's sources: the tracked .cpp files that the build compiles.
# (A file the build does not compile must not end the loop with a failure.)
sources=$(git ls-files '*.cpp' | while read -r f; do
    if grep -qF "\"file\": \"$(pwd)/$f\"" "$BUILD_DIR/compile_commands.json"; then
        echo "$f"
    fi
done)

log=$(mktemp)
trap 'rm -f "$log"' EXIT
# shellcheck disable=SC2086
run-clang-tidy -quiet -p "$BUILD_DIR" -j "$(nproc)" $sources 2>&1 |
    sed 's/\x1b\[[0-9;]*m//g' >"$log" || true

# A header's finding is told once for each source that includes it.
findings=$(grep -E '^[^ ]+:[0-9]+:[0-9]+: (warning|error):' "$log" | sort -u || true)
if [ -n "$findings" ]; then
    # The finding with its source line and fix-it hint.
    grep -v -E '^(clang-tidy|[0-9]+ warnings? generated|Suppressed|Use -header-filter)' "$log"
    echo
    echo "check-tidy: $(echo "$findings" | wc -l) finding(s)" >&2
    exit 1
fi
echo "check-tidy: no findings"
