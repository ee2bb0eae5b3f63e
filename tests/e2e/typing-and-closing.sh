#!/usr/bin/env bash
# The program as a user meets it, under a virtual X server (run by xvfb-run): it opens the
# RTF file it is given, a line is typed into it, and closing the document window with its
# button asks about the changes and, answered yes, writes the document back to its file
# with the typed line.
#   typing-and-closing.sh PROGRAM
set -euo pipefail
program=$1
source "$(dirname "$0")/session.sh"
start_with_letter "$program"
window=$(main_window)
sleep 1

# Typing changes far more of the screen than the blinking caret does.
import -window root "$work/before.png"
xdotool type --delay 20 "Typed by a test. "
sleep 1
import -window root "$work/after.png"
changed=$(compare -metric AE "$work/before.png" "$work/after.png" null: 2>&1 || true)
[ "${changed%%.*}" -gt 300 ] 2>/dev/null || fail "typing changed $changed pixels"

# The document window fills the document area, so its close button sits at the right end
# of the menu bar. The question about the changes is answered with its default: yes.
eval "$(xdotool getwindowgeometry --shell "$window")"
xdotool mousemove --window "$window" $((WIDTH - 11)) 9 click 1
wait_for question_shown || fail "no question about the changes"
import -window root "$work/question.png"
xdotool key Return
wait_for grep -q "Typed by a test" "$letter" || fail "closing with yes did not save the typed line"
grep -q "Kept line" "$letter" || fail "the saved document lost its first line"
kill -0 "$pid" 2>/dev/null || fail "the program ended when the document closed"
echo "e2e: passed"
