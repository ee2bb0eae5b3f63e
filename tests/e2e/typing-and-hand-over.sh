#!/usr/bin/env bash
# The program as a user meets it, under a virtual X server (run by xvfb-run): it opens the
# file it is given, a typed line shows in the document, and a second start with another
# file hands that file to the running program, which opens it, and ends.
#   typing-and-hand-over.sh PROGRAM
set -euo pipefail
program=$1
source "$(dirname "$0")/session.sh"
printf 'First file\n' >"$work/first.txt"
printf 'Second file\n' >"$work/second.txt"

"$program" -dss "$work/first.txt" &
pids+=($!)
wait_for main_window || fail "no main window"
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
# The handed-over document opens in its own window, whose name the main window shows.
wait_for xdotool search --name "second.txt" || fail "the running program did not open the file"
echo "e2e: passed"
