#!/usr/bin/env bash
# The program as a user meets it, under a virtual X server (run by xvfb-run): a misspelt
# word typed in a sentence gets its red zigzag once the space after it is typed; a right
# click on the word opens the spelling menu with its first suggestion highlighted, Enter
# takes it, and the saved file holds the corrected sentence.
#   spelling-suggestion.sh PROGRAM
set -euo pipefail
program=$1
source "$(dirname "$0")/session.sh"
# AutoCorrect as you type would put the misspelling right before it is judged.
printf '%s\n' '' '[Software\Pelorind Word Processor\Autocorrect]' '"Flags"=dword:00001bfe' \
    >>"$XDG_CONFIG_HOME/Pelorind/Registry.txt"
start_with_letter "$program"
sleep 1

# The screen's pure red pixels, every other pixel black.
red_of_screen() {
    import -window root "$work/screen.png"
    convert "$work/screen.png" -fill black +opaque "#FF0000" "$1"
}
# Where a zigzag stands that was not on the screen in the picture the argument names
# ("width height left top" in zigzag): the red that came since (the window has red of its
# own).
zigzag_since() {
    red_of_screen "$work/now.png"
    convert "$work/now.png" "$work/$1" -compose difference -composite -trim \
        -format "%w %h %X %Y\n" info: >"$work/zigzag" 2>/dev/null
    local width
    read -r width _ <"$work/zigzag"
    # A word's zigzag is a few characters wide; an image with no red trims to one pixel.
    [ "$width" -ge 6 ]
}

xdotool key ctrl+End Return
sleep 0.5
red_of_screen "$work/start.png"
# The word being typed is not judged before it is finished.
xdotool type --delay 40 "I saw teh"
sleep 1
if zigzag_since start.png; then
    fail "the word was marked while it was being typed"
fi
cp "$work/now.png" "$work/before.png"
xdotool type --delay 40 " cat "
wait_for zigzag_since before.png || fail "the misspelt word got no zigzag once the space was typed"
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
