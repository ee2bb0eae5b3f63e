#!/usr/bin/env bash
# Dragging text into another program as a user meets it, under a virtual X server (run by
# xvfb-run): a word of a document is double-clicked and dragged out of the program's window
# onto a second program's window, which takes the drop as a move. The second program gets
# RTF holding the word, and the document saved with Ctrl+S no longer holds it. The word is
# found on the screen by its colour, magenta (a colour no toolbar picture uses).
#   drag-to-other-program.sh PROGRAM DROP-TARGET
set -euo pipefail
program=$(realpath "$1")
target=$(realpath "$2")
source "$(dirname "$0")/session.sh"
cd "$work"
lines="$work/lines.rtf"
printf '%s%s%s\n' '{\rtf1\ansi\deff0{\fonttbl{\f0 Liberation Serif;}}' \
    '{\colortbl;\red255\green0\blue255;}\f0\fs56 ' \
    'alpha {\cf1 beta} gamma\par delta epsilon\par}' >"$lines"
"$program" -dss "$lines" &
pids+=($!)
pid=$!
wait_for main_window || fail "no main window"
sleep 1.5
# The program keeps to the left of the screen, the other program's window (at 700,100,
# 350 x 400) lies right of it.
xdotool windowmove "$(main_window)" 0 0 windowsize "$(main_window)" 650 700
sleep 1
"$target" "$work/dropped.rtf" &
pids+=($!)
wait_for bash -c "xdotool search --onlyvisible --name '^Drop Target$' | grep -q ." ||
    fail "the drop target's window did not show"
sleep 1

# The box "WxH+X+Y" of the screen's pixels near the colour, left of the drop target.
screen_box() {
    import -window root "$work/screen.png"
    convert "$work/screen.png" -fill white -draw "rectangle 650,0 100000,100000" \
        -fuzz 10% -fill white +opaque "$1" -format '%@' info: 2>/dev/null
}
word=$(screen_box "#FF00FF")
[[ $word =~ ^([0-9]+)x([0-9]+)\+([0-9]+)\+([0-9]+)$ ]] ||
    fail "the magenta word is not on the screen"
word_x=$((BASH_REMATCH[3] + BASH_REMATCH[1] / 2))
word_y=$((BASH_REMATCH[4] + BASH_REMATCH[2] / 2))
drop_x=875
drop_y=300

# Double-click the word, then drag it from its middle onto the other window, in steps as
# a hand moves.
xdotool mousemove "$word_x" "$word_y"
sleep 0.3
xdotool click --repeat 2 --delay 80 1
# A pause, or the press would be a triple click.
sleep 1
xdotool mousedown 1
for step in $(seq 1 12); do
    xdotool mousemove "$((word_x + (drop_x - word_x) * step / 12))" \
        "$((word_y + (drop_y - word_y) * step / 12))"
    sleep 0.08
done
sleep 0.5
xdotool mouseup 1
wait_for test -s "$work/dropped.rtf" || fail "the other program got no RTF"
grep -q '{\\rtf' "$work/dropped.rtf" || fail "what the other program got is no RTF"
grep -q 'beta' "$work/dropped.rtf" || fail "the RTF lacks the dragged word"
sleep 0.5
import -window root "$work/dropped.png"

# Taken as a move: the word left the document.
cp "$lines" "$work/before.rtf"
xdotool mousemove 300 300 key ctrl+s
wait_for bash -c "! cmp -s '$lines' '$work/before.rtf'" || fail "Ctrl+S did not save the document"
text=$(tr -d '\r\n' <"$lines")
[[ $text == *alpha*gamma* ]] || fail "the document lost the words around the dragged one"
[[ $text == *beta* ]] && fail "the moved word stayed in the document"
kill -0 "$pid" 2>/dev/null || fail "the program ended"
[ -n "${E2E_SCREENSHOTS:-}" ] && cp "$work/dropped.png" "$E2E_SCREENSHOTS"/
echo "e2e: passed"
