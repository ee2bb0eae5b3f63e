#!/usr/bin/env bash
# Copy and paste as a user meets them, under a virtual X server (run by xvfb-run): a word
# of one document is made bold and copied with Ctrl+C; a second program reads the RTF and
# HTML that the copy put on the clipboard; the word is pasted with Ctrl+V at the end of a
# second document, which is saved: it then holds the word, still bold.
#   copy-between-windows.sh PROGRAM CLIPBOARD-READER
set -euo pipefail
program=$(realpath "$1")
reader=$(realpath "$2")
source "$(dirname "$0")/session.sh"
cd "$work"
second="$work/second.rtf"
printf '{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Liberation Serif;}}\\f0\\fs24 Second line\\par}\n' \
    >"$second"
start_with_letter "$program"
sleep 1

# "Kept" made bold and copied.
xdotool key ctrl+Home ctrl+shift+Right shift+Left ctrl+b ctrl+c
sleep 0.5
"$reader" text/rtf "$work/copied.rtf" || fail "no RTF reached the clipboard"
"$reader" text/html "$work/copied.html" || fail "no HTML reached the clipboard"
grep -q 'Kept' "$work/copied.rtf" || fail "the clipboard's RTF lacks the copied word"
grep -Eq '\\b[^0a-z]' "$work/copied.rtf" || fail "the clipboard's RTF lost the bold"
grep -q 'Kept' "$work/copied.html" || fail "the clipboard's HTML lacks the copied word"
grep -Eqi '<b>|font-weight: *(bold|700)' "$work/copied.html" ||
    fail "the clipboard's HTML lost the bold"

# The second document opened by name, the word pasted at its end and saved in place.
document_shown() {
    xdotool getwindowname "$(main_window)" 2>/dev/null | grep -q "$1"
}
xdotool key ctrl+o
wait_for bash -c "xdotool search --onlyvisible --name '^Open Document' | grep -q ." ||
    fail "Ctrl+O did not show the open dialog"
sleep 0.5
xdotool key Tab a shift+Tab
xdotool type --delay 10 "second.rtf"
xdotool key Return
wait_for document_shown second.rtf || fail "the second document did not open"
sleep 0.5
xdotool key ctrl+End space ctrl+v
sleep 0.5
import -window root "$work/pasted.png"
xdotool key ctrl+s
wait_for grep -q "Kept" "$second" || fail "Ctrl+V and Ctrl+S did not save the pasted word"
text=$(tr -d '\r\n' <"$second")
[[ $text == *"Second line"*"Kept"* ]] || fail "the word was not pasted after the text"
[[ $text =~ \\b[^0a-z][^}]*Kept ]] || [[ $text =~ \\b\ Kept ]] ||
    fail "the pasted word is not bold"
kill -0 "$pid" 2>/dev/null || fail "the program ended"
[ -n "${E2E_SCREENSHOTS:-}" ] && cp "$work/pasted.png" "$E2E_SCREENSHOTS"/
echo "e2e: passed"
