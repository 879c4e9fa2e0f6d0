#!/bin/sh
# Installs what is missing, builds, and prints every speed and memory figure
# beside its target (under two minutes). Arguments go to valdrix-bench, for
# example --runs 5, or --only full; see valdrix-bench --help.
set -eu
cd "$(dirname "$0")/.."
scripts/install-deps.sh
scripts/build.sh
BUILD_DIR="${VALDRIX_BUILD_DIR:-build}"
"$BUILD_DIR/bench/valdrix-bench" "$@"
