#!/bin/sh
# Installs what is missing, builds, and runs every test. Exits non-zero when
# a test fails. With arguments, they go to one ctest run as they are
# (-R NAME, -L e2e...); without, the quick tests run first, then the slow
# ones (labels sim, e2e, board, soak: they talk to a simulator in its real
# time), and the wall time of each part is printed beside its target.
set -eu
cd "$(dirname "$0")/.."
scripts/install-deps.sh
scripts/build.sh
BUILD_DIR="${VALDRIX_BUILD_DIR:-build}"
# The simulated boards of the e2e tests run side by side, one for every two
# processors this run may use (nproc counts those taskset leaves it), at
# least one: cmake/BoardResources.cmake says why.
processors=$(nproc)
boards_file="$(cd "$BUILD_DIR" && pwd)/boards-for-$processors-processors.json"
cmake -DCORES="$processors" -DFILE="$boards_file" -P cmake/BoardResources.cmake
run_ctest() {
    ctest --test-dir "$BUILD_DIR" --output-on-failure -j "$processors" \
        --resource-spec-file "$boards_file" "$@"
}
if [ $# -gt 0 ]; then
    run_ctest "$@"
    exit
fi

slow='^(sim|e2e|board|soak)$'
now() { date +%s.%N; }
failed=0
start=$(now)
run_ctest -LE "$slow" || failed=1
middle=$(now)
run_ctest -L "$slow" || failed=1
end=$(now)
# The targets, for a 15-processor machine: the quick tests within a
# minute, the whole suite within half of the 440 s it took there when the
# e2e cases ran one board at a time. Figures to read, never a failure.
awk -v s="$start" -v m="$middle" -v e="$end" -v p="$processors" 'BEGIN {
    printf "Wall time: quick tests %.1f s, slow tests (sim, e2e, board, soak) %.1f s, whole suite %.1f s\n", m - s, e - m, e - s
    printf "Targets on 15 processors (this run had %d): quick tests %.1f s of at most 60 s, whole suite %.1f s of at most 220 s (half of 440 s)\n", p, m - s, e - s
}'
exit "$failed"
