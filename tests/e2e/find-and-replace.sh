#!/usr/bin/env bash
# Replace All as a user runs it, under a virtual X server (run by xvfb-run): Ctrl+H opens
# the Find / Replace window on its Replace tab, the pattern and the replacement are typed
# into its boxes, Alt+A replaces every occurrence, the report is closed with Enter and the
# window with Esc, and Ctrl+S saves; the file then holds the replacements and nothing else
# of the document changed. One Undo and another save bring the old text back.
#   find-and-replace.sh PROGRAM
set -euo pipefail
program=$1
source "$(dirname "$0")/session.sh"

letter="$work/letter.rtf"
printf '%s\n' '{\rtf1\ansi\deff0{\fonttbl{\f0 Liberation Serif;}}\f0\fs24 The meadow and the MEADOW.\par' \
    'Larks over a meadow, far from meadows.\par}' >"$letter"
"$program" -dss "$letter" &
pids+=($!)
pid=$!
wait_for main_window || fail "no main window"
sleep 1

xdotool key ctrl+h
wait_for has_focus "Find / Replace" || fail "Ctrl+H did not open the Find / Replace window"
xdotool type --delay 20 "meadow"
xdotool key alt+r
xdotool type --delay 20 "field"
sleep 0.3
import -window root "$work/typed.png"
xdotool key alt+a

# "Search complete. Replaced 4 occurrence(s)." in an information message.
report() {
    xdotool search --onlyvisible --name "^Information" 2>/dev/null | grep -q .
}
wait_for report || fail "Replace All showed no report"
xdotool key Return
wait_for bash -c "! xdotool search --onlyvisible --name '^Information' | grep -q ." ||
    fail "the report did not close"
# Esc closes the window and the document has the keys again.
wait_for has_focus "Find / Replace" && xdotool key Escape
wait_for has_focus "Pelorind Word Processor" || fail "the document did not get the keys back"

xdotool key ctrl+s
wait_for grep -q "field" "$letter" || fail "Ctrl+S did not save the replacements"
text=$(tr -d '\r\n' <"$letter")
grep -qi "meadow" <<<"$text" && fail "an occurrence was left: $text"
[[ $text == *"The field and the "*"Larks over a field, far from fields."* ]] ||
    fail "the saved text is not the replaced one: $text"
# One Undo takes back the whole Replace All.
xdotool key ctrl+z ctrl+s
wait_for grep -q "meadow" "$letter" || fail "Undo and Ctrl+S did not bring the text back"
text=$(tr -d '\r\n' <"$letter")
grep -qi "field" <<<"$text" && fail "one Undo left replacements: $text"
kill -0 "$pid" 2>/dev/null || fail "the program ended"
echo "e2e: passed"
