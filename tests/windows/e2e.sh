#!/bin/sh
# The Windows program under wine against valdrix-sim behind wine's COM1:
#   e2e.sh CASE VALDRIX_EXE WINE_RUN LINUX_SIM LINUX_VALDRIX SAMPLES_DIR
# CASE: program, verify, verify-differs, read, cut, no-port. What the simulated
# chip holds is checked by the Linux program on the same simulator, so that
# a fault of the Windows build cannot hide itself.
set -eu
case_name=$1 exe=$2 wine_run=$3 sim=$4 linux_valdrix=$5 samples=$6
: "${VALDRIX_WINEPREFIX:?the private wine prefix}"
work=$(mktemp -d)
sim_pid=""
cleanup() {
    [ -n "$sim_pid" ] && kill "$sim_pid" 2>/dev/null && wait "$sim_pid" 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT

fail() {
    echo "FAILED: $*" >&2
    exit 1
}

# A fresh simulator; COM1 leads to its pseudo-terminal.
start_sim() {
    rm -f "$VALDRIX_WINEPREFIX/com1"
    "$sim" --link "$VALDRIX_WINEPREFIX/com1" "$@" >"$work/sim.out" 2>&1 &
    sim_pid=$!
    for _ in $(seq 100); do
        [ -L "$VALDRIX_WINEPREFIX/com1" ] && return 0
        sleep 0.1
    done
    fail "valdrix-sim did not start: $(cat "$work/sim.out")"
}
sim_device() { sed -n 's/^valdrix-sim: //p' "$work/sim.out" | head -1; }

# valdrix.exe under wine, French: exit status in $status, messages in $work/err.
run_windows() {
    status=0
    "$wine_run" "$exe" --lang fr "$@" >"$work/out" 2>"$work/err" || status=$?
}
run_linux() {
    status=0
    "$linux_valdrix" --lang fr "$@" >"$work/out" 2>"$work/err" || status=$?
}
expect_status() {
    [ "$status" -eq "$1" ] || fail "exit $status, not $1: $(cat "$work/err")"
}

blink="$samples/blink.hex"
case "$case_name" in
program)
    start_sim
    run_windows --program "$blink" --port COM1
    expect_status 0
    run_linux --verify "$blink" --port "$(sim_device)"
    expect_status 0
    ;;
verify | verify-differs)
    start_sim
    run_linux --program "$blink" --port "$(sim_device)"
    expect_status 0
    if [ "$case_name" = verify ]; then
        run_windows --verify "$blink" --port COM1
        expect_status 0
    else
        run_windows --verify "$samples/breathe.hex" --port COM1
        [ "$status" -ne 0 ] || fail "a chip that differs from the file verified"
    fi
    ;;
read)
    start_sim
    run_linux --program "$blink" --port "$(sim_device)"
    expect_status 0
    run_linux --read "$work/linux.hex" --port "$(sim_device)"
    expect_status 0
    run_windows --read "$work/windows.hex" --port COM1
    expect_status 0
    cmp "$work/linux.hex" "$work/windows.hex" || fail "the file read under wine differs"
    ;;
cut)
    # The line goes away in the middle of the programming, as an unplugged
    # adapter does: the failed read says so, the command ends at once.
    start_sim --cut-after 200
    run_windows --program "$blink" --port COM1
    expect_status 1
    grep -q "La liaison avec le programmateur (COM1) a" "$work/err" ||
        fail "not the cut line: $(cat "$work/err")"
    ;;
no-port)
    run_windows --program "$blink" --port COM99
    expect_status 3
    grep -q "Unable to open com port (win error code: 2)" "$work/err" ||
        fail "not the open error: $(cat "$work/err")"
    ;;
*)
    fail "no case $case_name"
    ;;
esac
echo "$case_name: passed"
