#!/usr/bin/env bash
# The program as a user meets it, under a virtual X server (run by xvfb-run): a line is
# typed at the end of the RTF file it opens, its last word made bold with Ctrl+B, the bold
# undone and redone, the document saved with Ctrl+S and closed with Ctrl+W; the file then
# holds the typed line with the word as a bold run, and the program runs on.
#   editing-and-saving.sh PROGRAM
set -euo pipefail
program=$1
source "$(dirname "$0")/session.sh"
start_with_letter "$program"
sleep 1

xdotool key ctrl+End Return
xdotool type --delay 20 "Typed line with emphasis"
xdotool key ctrl+shift+Left ctrl+b ctrl+z ctrl+y
sleep 0.5
import -window root "$work/edited.png"

# Saved in place: the typed line follows the kept one, and only its last word is bold.
xdotool key ctrl+s
wait_for grep -q "Typed line with" "$letter" || fail "Ctrl+S did not save the typed line"
text=$(tr -d '\r\n' <"$letter")
[[ $text == *"Kept line"*"Typed line with "* ]] || fail "the saved text is not the typed one"
[[ $text =~ \\b[^0a-z][^}]*emphasis ]] || [[ $text =~ \\b\ emphasis ]] ||
    fail "the last word was not saved bold"
[[ $text =~ \\b[^0a-z][^\\]*Typed ]] && fail "more than the last word was saved bold"

# A saved document closes without a question; the program keeps running.
xdotool key ctrl+w
wait_for bash -c "! xdotool search --name 'letter.rtf' | grep -q ." ||
    fail "Ctrl+W did not close the document"
question_shown && fail "closing a saved document asked a question"
kill -0 "$pid" 2>/dev/null || fail "the program ended when the document closed"
echo "e2e: passed"
