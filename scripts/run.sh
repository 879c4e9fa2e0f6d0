#!/bin/sh
# Installs what is missing, builds, starts the programmer simulator on a
# pseudo-terminal and starts Valdrix on it. Extra arguments go to the
# simulator (for example --paced, or --refuse F); see valdrix-sim --help.
# With --board first, the simulated board runs instead: the programmer
# firmware on a simulated Arduino with a PIC 16F88 model on its pins (extra
# arguments then go to valdrix-board, for example --corrupt 0010=0000; see
# valdrix-board --help); its simulated times and the chip's violations are
# in board.log beside the memory dump, and the count of violations is shown
# here when it stops.
set -eu
cd "$(dirname "$0")/.."
# The user's language, as Valdrix chooses it: the first of LANGUAGE (a list),
# LC_ALL, LC_MESSAGES and LANG that this script speaks (English or French),
# else French.
speaks=fr
for wanted in $(printf '%s' "${LANGUAGE:-}" | tr ':' ' ') "${LC_ALL:-}" "${LC_MESSAGES:-}" \
    "${LANG:-}"; do
    case "$wanted" in
    en | en[_.@-]* | EN*) speaks=en && break ;;
    fr | fr[_.@-]* | FR*) speaks=fr && break ;;
    esac
done
# say <French> <English>: the line in the user's language.
say() {
    if [ "$speaks" = en ]; then printf '%s\n' "$2"; else printf '%s\n' "$1"; fi
}
# The installation and the build say nothing unless they fail, so that the
# line naming the simulated port is the last one before the window opens.
quietly() {
    log="$(mktemp "${TMPDIR:-/tmp}/valdrix-build.XXXXXX")"
    if ! "$@" >"$log" 2>&1; then
        cat "$log" >&2
        rm -f "$log"
        say "run.sh : échec de $*" "run.sh: $* failed" >&2
        exit 1
    fi
    rm -f "$log"
}
say "Préparation de Valdrix (installation et construction)…" \
    "Preparing Valdrix (installing and building)…"
quietly scripts/install-deps.sh
quietly scripts/build.sh
BUILD_DIR="${VALDRIX_BUILD_DIR:-build}"

workdir="$(mktemp -d "${TMPDIR:-/tmp}/valdrix.XXXXXX")"
port="$workdir/programmer"
board_log=""
if [ "${1:-}" = "--board" ]; then
    shift
    board_log="$workdir/board.log"
    "$BUILD_DIR/board/valdrix-board" --link "$port" --dump "$workdir/chip.txt" "$@" \
        >"$board_log" 2>&1 &
    what="$(say "Programmateur simulé (micrologiciel sur Arduino simulé, journal : $board_log)" \
        "Simulated programmer (firmware on a simulated Arduino, log: $board_log)")"
else
    "$BUILD_DIR/sim/valdrix-sim" --link "$port" --dump "$workdir/chip.txt" "$@" &
    what=""
fi
sim=$!
# The board prints the chip's violations as it stops: they are shown here
# before its log goes with the folder.
finish() {
    kill "$sim" 2>/dev/null || true
    wait "$sim" 2>/dev/null || true
    if [ -n "$board_log" ] && [ -f "$board_log" ]; then
        grep -E '^valdrix-board: (violation at|\.\.\. and|model violations)' "$board_log" || true
    fi
    rm -rf "$workdir"
}
trap finish EXIT
trap 'exit 130' INT
trap 'exit 143' TERM

# Wait for the simulator's pseudo-terminal to appear.
i=0
while [ ! -e "$port" ] && [ $i -lt 50 ]; do
    sleep 0.1
    i=$((i + 1))
done
if [ -n "$what" ]; then
    say "$what sur $port (mémoire : $workdir/chip.txt)" "$what on $port (memory: $workdir/chip.txt)"
else
    say "Programmateur simulé sur $port (mémoire : $workdir/chip.txt)" \
        "Simulated programmer on $port (memory: $workdir/chip.txt)"
fi
"$BUILD_DIR/app/valdrix" --port "$port"
