#!/usr/bin/env bash
# The program as a user meets it, under a virtual X server (run by xvfb-run): Shift+F7 on a
# typed word opens the thesaurus window with the word's meanings; a replacement typed in
# lower case and taken with Enter replaces the word in the word's case, and the saved file
# holds it.
#   thesaurus.sh PROGRAM
set -euo pipefail
program=$1
source "$(dirname "$0")/session.sh"
start_with_letter "$program"
sleep 1

xdotool key ctrl+End Return
xdotool type --delay 20 "Happy days"
xdotool key ctrl+Left ctrl+Left
xdotool key shift+F7
wait_for has_focus "^Thesaurus" || fail "Shift+F7 did not open the thesaurus window"
sleep 0.5
import -window root "$work/thesaurus.png"

# The replacement box (Alt+W), typed over, and Enter presses Replace.
xdotool key alt+w ctrl+a
xdotool type --delay 20 "glad"
xdotool key Return
wait_for bash -c "! xdotool search --onlyvisible --name '^Thesaurus' | grep -q ." ||
    fail "the thesaurus window did not close"

xdotool key ctrl+s
wait_for grep -q "Glad days" "$letter" || fail "the word was not replaced in its case"
echo "e2e: passed"
