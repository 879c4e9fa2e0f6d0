#!/bin/sh
# Builds the HEX loader's fuzz target with clang, AddressSanitizer and
# UndefinedBehaviorSanitizer in build-fuzz/ (or $VALDRIX_FUZZ_BUILD_DIR) and
# runs it for SECONDS (60 by default), from fuzz/seeds, the loader's test
# fixtures and the samples, with the record fragments of fuzz/hex.dict.
# Fails on a crash, a memory error, undefined behaviour, a leak, an input
# that takes more than 1 s, more than 2 GiB of memory in all or 64 MiB in one
# allocation, or a property of the target that does not hold; the input that
# did it is left in build-fuzz/fuzz/findings/.
#   scripts/fuzz.sh        # the short run of CI
#   scripts/fuzz.sh 600    # ten minutes
set -eu
cd "$(dirname "$0")/.."
seconds="${1:-60}"
scripts/install-deps.sh clang libclang-rt-dev
BUILD_DIR="${VALDRIX_FUZZ_BUILD_DIR:-build-fuzz}"
# A folder configured otherwise (another compiler, no sanitizers) is
# configured afresh: CMake would drop the options given here.
if [ -f "$BUILD_DIR/CMakeCache.txt" ] && { ! grep -q '^CMAKE_CXX_COMPILER:[A-Z]*=.*clang' "$BUILD_DIR/CMakeCache.txt" ||
        ! grep -q '^VALDRIX_SANITIZERS:BOOL=ON$' "$BUILD_DIR/CMakeCache.txt" ||
        ! grep -q '^VALDRIX_FUZZ:BOOL=ON$' "$BUILD_DIR/CMakeCache.txt"; }; then
    rm -rf "$BUILD_DIR"
fi
cmake -S . -B "$BUILD_DIR" -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DVALDRIX_SANITIZERS=ON -DVALDRIX_FUZZ=ON -DVALDRIX_BUILD_TESTS=OFF >/dev/null
cmake --build "$BUILD_DIR" -j "$(nproc)" --target fuzz_hexloader

work="$BUILD_DIR/fuzz"
seeds="$work/seeds"
corpus="$work/corpus"     # grows from run to run
findings="$work/findings"
rm -rf "$seeds"
mkdir -p "$seeds" "$corpus" "$findings"
cp fuzz/seeds/* "$seeds/"
for file in tests/fixtures/*.hex samples/*.hex samples/*/*.hex; do
    [ -f "$file" ] && cp "$file" "$seeds/$(echo "$file" | tr / _)"
done

UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1" \
"$work/fuzz_hexloader" -max_total_time="$seconds" -timeout=1 \
    -rss_limit_mb=2048 -malloc_limit_mb=64 -max_len=32768 -len_control=100 -detect_leaks=1 \
    -dict=fuzz/hex.dict -print_final_stats=1 -artifact_prefix="$findings/" \
    "$corpus" "$seeds" 2>"$work/fuzz.log" || {
    tail -n 60 "$work/fuzz.log"
    echo "fuzz_hexloader failed: see $work/fuzz.log and $findings/" >&2
    exit 1
}
grep -E '^#[0-9]+[[:space:]]+DONE' "$work/fuzz.log" | tail -n 1
grep -E '^stat::(number_of_executed_units|average_exec_per_sec|peak_rss_mb)' "$work/fuzz.log"
echo "corpus folder: $(ls "$corpus" | wc -l) inputs"
