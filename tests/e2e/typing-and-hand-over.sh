#!/usr/bin/env bash
# The program as a user meets it, under a virtual X server (run by xvfb-run): it opens the
# file it is given, a typed line shows in the document, and a second start with another
# file hands that file to the running program and ends.
#   typing-and-hand-over.sh PROGRAM
set -euo pipefail
program=$1
work=$(mktemp -d)
pids=()
cleanup() {
    for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
    rm -rf "$work"
}
trap cleanup EXIT
fail() {
    echo "e2e: $1" >&2
    exit 1
}

# Settings, safe copies and the instance channel of this run only.
export HOME="$work/home" XDG_CONFIG_HOME="$work/config" XDG_DATA_HOME="$work/data" \
       XDG_STATE_HOME="$work/state" XDG_CACHE_HOME="$work/cache" \
       XDG_RUNTIME_DIR="$work/runtime" TMPDIR="$work/tmp" QT_QPA_PLATFORM=xcb
mkdir -p "$HOME" "$XDG_RUNTIME_DIR" "$TMPDIR" && chmod 700 "$XDG_RUNTIME_DIR"
printf 'First file\n' >"$work/first.txt"
printf 'Second file\n' >"$work/second.txt"

"$program" -dss "$work/first.txt" &
pids+=($!)
for _ in $(seq 1 100); do
    xdotool search --name "Pelorind Word Processor" >/dev/null 2>&1 && break
    sleep 0.2
done
xdotool search --name "Pelorind Word Processor" >/dev/null 2>&1 || fail "no main window"
sleep 1

# Typing changes far more of the screen than the blinking caret does.
import -window root "$work/before.png"
xdotool type --delay 20 "Typed by a test"
sleep 1
import -window root "$work/after.png"
changed=$(compare -metric AE "$work/before.png" "$work/after.png" null: 2>&1 || true)
[ "${changed%%.*}" -gt 300 ] 2>/dev/null || fail "typing changed $changed pixels"

# The second start hands its file over and ends; the first keeps running.
timeout 20 "$program" -dss "$work/second.txt" || fail "the second start did not end ($?)"
kill -0 "${pids[0]}" || fail "the running program ended"
echo "e2e: passed"
