#!/usr/bin/env bash
# Editing with the mouse as a user meets it, under a virtual X server (run by xvfb-run): in
# a document of two lines, a word of the first is double-clicked and dragged to the end of
# the second; the document is saved with Ctrl+S and then holds the word on the second line
# only. The words are found on the screen by their colours: the dragged word magenta (a
# colour no toolbar picture uses), the second line blue.
#   mouse-editing.sh PROGRAM
set -euo pipefail
program=$(realpath "$1")
source "$(dirname "$0")/session.sh"
cd "$work"
lines="$work/lines.rtf"
printf '%s%s%s\n' '{\rtf1\ansi\deff0{\fonttbl{\f0 Liberation Serif;}}' \
    '{\colortbl;\red255\green0\blue255;\red0\green0\blue255;}\f0\fs56 ' \
    'alpha {\cf1 beta} gamma\par {\cf2 delta epsilon}\par}' >"$lines"
"$program" -dss "$lines" &
pids+=($!)
pid=$!
wait_for main_window || fail "no main window"
sleep 1.5

# The box "WxH+X+Y" of the screen's pixels near the colour between the rows (the first
# included, the second not; the whole screen without them), or nothing.
screen_box() {
    import -window root "$work/screen.png"
    convert "$work/screen.png" -fill white -draw "rectangle 0,0 100000,$((${2:-0} - 1))" \
        -draw "rectangle 0,${3:-100000} 100000,100000" \
        -fuzz 10% -fill white +opaque "$1" -format '%@' info: 2>/dev/null
}
# The centre and the right end of a box.
centre() { [[ $1 =~ ^([0-9]+)x([0-9]+)\+([0-9]+)\+([0-9]+)$ ]] &&
    echo "$((BASH_REMATCH[3] + BASH_REMATCH[1] / 2)) $((BASH_REMATCH[4] + BASH_REMATCH[2] / 2))"; }
right_end() { [[ $1 =~ ^([0-9]+)x([0-9]+)\+([0-9]+)\+([0-9]+)$ ]] &&
    echo "$((BASH_REMATCH[3] + BASH_REMATCH[1] + 4)) $((BASH_REMATCH[4] + BASH_REMATCH[2] / 2))"; }

# The second line lies within three heights of the word below it.
word=$(screen_box "#FF00FF")
[[ $word =~ ^[0-9]+x([0-9]+)\+[0-9]+\+([0-9]+)$ ]] || fail "the magenta word is not on the screen"
below=$((BASH_REMATCH[2] + BASH_REMATCH[1]))
line=$(screen_box "#0000FF" "$below" "$((below + 3 * BASH_REMATCH[1]))")
read -r word_x word_y <<<"$(centre "$word")"
read -r end_x end_y <<<"$(right_end "$line")" || fail "the blue line is not on the screen"

# Double-click the word, then drag it from its middle to the end of the second line, in
# steps as a hand moves.
xdotool mousemove "$word_x" "$word_y"
sleep 0.3
xdotool click --repeat 2 --delay 80 1
# A pause, or the press would be a triple click.
sleep 1
xdotool mousedown 1
for step in 1 2 3 4 5 6 7 8; do
    xdotool mousemove "$((word_x + (end_x - word_x) * step / 8))" \
        "$((word_y + (end_y - word_y) * step / 8))"
    sleep 0.05
done
sleep 0.3
xdotool mouseup 1
sleep 0.5
import -window root "$work/dragged.png"

cp "$lines" "$work/before.rtf"
xdotool key ctrl+s
wait_for bash -c "! cmp -s '$lines' '$work/before.rtf'" || fail "Ctrl+S did not save the document"
text=$(tr -d '\r\n' <"$lines")
[[ $text =~ alpha(.*)gamma ]] || fail "the first line lost its other words"
[[ ${BASH_REMATCH[1]} == *beta* ]] && fail "the word stayed on the first line"
[[ $text == *"delta epsilon"*beta* ]] || fail "the word is not at the end of the second line"
kill -0 "$pid" 2>/dev/null || fail "the program ended"
[ -n "${E2E_SCREENSHOTS:-}" ] && cp "$work/dragged.png" "$E2E_SCREENSHOTS"/
echo "e2e: passed"
