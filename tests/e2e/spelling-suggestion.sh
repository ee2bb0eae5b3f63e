#!/usr/bin/env bash
# The program as a user meets it, under a virtual X server (run by xvfb-run): a misspelt
# word typed in a sentence gets its red zigzag once the space after it is typed; a right
# click on the word opens the spelling menu with its first suggestion highlighted, Enter
# takes it, and the saved file holds the corrected sentence.
#   spelling-suggestion.sh PROGRAM
set -euo pipefail
program=$1
source "$(dirname "$0")/session.sh"
start_with_letter "$program"
sleep 1

# Where the zigzag under a misspelt word stands on the screen: "width height left top" of
# the pure red pixels, of which the document shows no others.
zigzag_place() {
    import -window root "$work/screen.png"
    convert "$work/screen.png" -fill black +opaque "#FF0000" -trim \
        -format "%w %h %X %Y" info: >"$work/zigzag" 2>/dev/null
    local width
    read -r width _ <"$work/zigzag"
    # A word's zigzag is a few characters wide; an image with no red trims to one pixel.
    [ "$width" -ge 6 ]
}

xdotool key ctrl+End Return
xdotool type --delay 40 "I saw teh cat "
wait_for zigzag_place || fail "the misspelt word got no zigzag"
cp "$work/screen.png" "$work/zigzag.png"
read -r width height left top <"$work/zigzag"
# The middle of the word, a little above its zigzag.
x=$((left + width / 2))
y=$((top - 6))

xdotool mousemove "$x" "$y"
sleep 0.3
xdotool click 3
sleep 1
import -window root "$work/menu.png"
# The first suggestion is highlighted: Enter takes it.
xdotool key Return
sleep 0.5

xdotool key ctrl+s
wait_for grep -q "I saw the cat" "$letter" || fail "the first suggestion did not replace the word"
if grep -q "teh" "$letter"; then
    fail "the misspelt word is still in the saved file"
fi
echo "e2e: passed"
