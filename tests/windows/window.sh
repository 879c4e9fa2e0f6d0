#!/bin/sh
# The window of the Windows program under wine and Xvfb: valdrix.exe opens a
# sample given on its command line, Ctrl+T programs it into valdrix-sim
# behind COM1, and the simulated chip must then hold what the Linux program
# writes from the same file into a second simulator.
#   window.sh VALDRIX_EXE WINE_RUN LINUX_SIM LINUX_VALDRIX SAMPLE ARTIFACTS
# Screenshots of the window go to ARTIFACTS (before.png, after.png).
set -eu
exe=$1 wine_run=$2 sim=$3 linux_valdrix=$4 sample=$5 artifacts=$6
: "${VALDRIX_WINEPREFIX:?the private wine prefix}"
command -v Xvfb >/dev/null && command -v xdotool >/dev/null || {
    echo "SKIPPED: Xvfb or xdotool missing"
    exit 77
}
work=$(mktemp -d)
mkdir -p "$artifacts"
pids=""
cleanup() {
    for pid in $pids; do kill "$pid" 2>/dev/null || true; done
    wait 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT
fail() {
    echo "FAILED: $*" >&2
    exit 1
}
wait_for() { # seconds, then a command
    limit=$1
    shift
    for _ in $(seq $((limit * 10))); do
        "$@" && return 0
        sleep 0.1
    done
    return 1
}

# What the chip holds once the Linux program has written the file.
"$sim" --dump "$work/expected.dump" >"$work/reference.out" 2>&1 &
reference=$!
wait_for 10 grep -q '^valdrix-sim: ' "$work/reference.out" || fail "no reference simulator"
"$linux_valdrix" --lang fr --program "$sample" \
    --port "$(sed -n 's/^valdrix-sim: //p' "$work/reference.out")" 2>"$work/linux.err" ||
    fail "the Linux program could not program: $(cat "$work/linux.err")"
kill "$reference"
wait "$reference" || true

Xvfb -displayfd 3 -screen 0 1280x900x24 3>"$work/display" 2>"$work/xvfb.err" &
pids="$pids $!"
wait_for 10 test -s "$work/display" || fail "Xvfb did not start"
DISPLAY=":$(cat "$work/display")"
export DISPLAY

rm -f "$VALDRIX_WINEPREFIX/com1"
"$sim" --link "$VALDRIX_WINEPREFIX/com1" --dump "$work/window.dump" >"$work/sim.out" 2>&1 &
pids="$pids $!"
wait_for 10 test -L "$VALDRIX_WINEPREFIX/com1" || fail "valdrix-sim did not start"

# A desktop of its own on this display: wine's default desktop may belong to
# a test running offscreen at the same time, and show nothing here.
env -u QT_QPA_PLATFORM "$wine_run" explorer /desktop=valdrix-test,1280x900 "$exe" --lang fr \
    --port COM1 "$sample" >"$work/window.err" 2>&1 &
pids="$pids $!"
window=""
find_window() {
    window=$(xdotool search --onlyvisible --name "valdrix-test" 2>/dev/null | head -1) && [ -n "$window" ]
}
wait_for 60 find_window || fail "no window: $(cat "$work/window.err")"
sleep 2 # drawn
# No window manager: the desktop takes the keyboard, and a click in the
# middle of the screen gives it to Valdrix's window there.
xdotool windowfocus --sync "$window" 2>/dev/null || true
xdotool mousemove 640 450 click 1
import -window root "$artifacts/before.png" 2>/dev/null || true

# Ctrl+T until the programming has begun (the simulator dumps its memory
# after "E"): under load the first keys may come before the window takes
# them.
began() { [ -f "$work/window.dump" ]; }
for _ in $(seq 12); do
    xdotool windowfocus "$window" 2>/dev/null || true
    xdotool mousemove 640 450 click 1 key ctrl+t
    wait_for 5 began && break
done
same_chip() { [ -f "$work/window.dump" ] && cmp -s "$work/window.dump" "$work/expected.dump"; }
if ! wait_for 120 same_chip; then
    import -window root "$artifacts/after.png" 2>/dev/null || true
    fail "the simulated chip does not hold the file (screenshot in $artifacts/after.png)"
fi
sleep 2 # the result on show
import -window root "$artifacts/after.png" 2>/dev/null || true
echo "window: passed"
