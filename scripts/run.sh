#!/bin/sh
# Installs what is missing, builds, starts the programmer simulator on a
# pseudo-terminal and starts Valdrix on it. Extra arguments go to the
# simulator (for example --paced, or --refuse F); see valdrix-sim --help.
set -eu
cd "$(dirname "$0")/.."
scripts/install-deps.sh
scripts/build.sh
BUILD_DIR="${VALDRIX_BUILD_DIR:-build}"

workdir="$(mktemp -d "${TMPDIR:-/tmp}/valdrix.XXXXXX")"
port="$workdir/programmer"
"$BUILD_DIR/tools/valdrix-sim" --link "$port" --dump "$workdir/chip.txt" "$@" &
sim=$!
trap 'kill "$sim" 2>/dev/null; wait "$sim" 2>/dev/null; rm -rf "$workdir"' EXIT INT TERM

# Wait for the simulator's pseudo-terminal to appear.
i=0
while [ ! -e "$port" ] && [ $i -lt 50 ]; do
    sleep 0.1
    i=$((i + 1))
done
echo "Programmateur simulé sur $port (mémoire : $workdir/chip.txt)"
"$BUILD_DIR/app/valdrix" --port "$port"
