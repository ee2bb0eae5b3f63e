#!/usr/bin/env bash
# View modes and zoom as a user switches them with keys, under a virtual X server (run by
# xvfb-run): a document of magenta text (a colour no toolbar picture uses) is shown in
# Print Layout; zooming in with
# Ctrl+Shift+Alt+Up makes the text taller on the screen, Ctrl+Shift+K, 0 brings it back to
# 100 %; the View menu's Draft view drops the grey space around the page, and Print Layout
# brings it back.
#   view-modes-and-zoom.sh PROGRAM
set -euo pipefail
program=$(realpath "$1")
source "$(dirname "$0")/session.sh"
cd "$work"
text="$work/text.rtf"
printf '%s%s%s\n' '{\rtf1\ansi\deff0{\fonttbl{\f0 Liberation Serif;}}' \
    '{\colortbl;\red255\green0\blue255;}\f0\fs32 ' \
    '{\cf1 Magenta words to measure}\par {\cf1 and a second line}\par}' >"$text"
"$program" -dss "$text" &
pids+=($!)
pid=$!
wait_for main_window || fail "no main window"
sleep 1.5

shot() {
    sleep 0.8
    import -window root "$work/$1.png"
}
# The height of the box of the magenta pixels on the screenshot, or nothing.
text_height() {
    convert "$work/$1.png" -fuzz 10% -fill white +opaque "#FF00FF" -format '%@' info: \
        2>/dev/null | sed -nE 's/^[0-9]+x([0-9]+)\+.*/\1/p'
}
# The mean brightness of the screenshot, in thousandths.
brightness() {
    convert "$work/$1.png" -colorspace Gray -format '%[fx:int(mean*1000)]' info:
}
# How many pixels of the two screenshots differ clearly.
differing() {
    compare -fuzz 10% -metric AE "$work/$1.png" "$work/$2.png" null: 2>&1 | cut -d' ' -f1 || true
}

shot layout
h100=$(text_height layout)
[ -n "$h100" ] || fail "the magenta text is not on the screen"

for _ in 1 2 3; do xdotool key ctrl+shift+alt+Up; sleep 0.2; done
shot zoomed
h130=$(text_height zoomed)
[ -n "$h130" ] || fail "the zoomed text is not on the screen"
# 130 % of the height, give or take a few pixels of rounding.
((h130 * 100 >= h100 * 118)) || fail "zooming in did not make the text larger ($h100 -> $h130)"

xdotool key ctrl+shift+k 0
shot back
hback=$(text_height back)
((hback >= h100 - 2 && hback <= h100 + 2)) || fail "Zoom 100% did not give back the size ($h100 -> $hback)"

xdotool key alt+v
sleep 0.5
xdotool key d
shot draft
((10#$(differing layout draft) > 5000)) || fail "Draft view looks like Print Layout"
(($(brightness draft) > $(brightness layout))) || fail "Draft view kept the space around the page"
[ -n "$(text_height draft)" ] || fail "the text is gone in Draft view"

xdotool key alt+v
sleep 0.5
xdotool key l
shot layout-again
b0=$(brightness layout)
b1=$(brightness layout-again)
((b1 >= b0 - 5 && b1 <= b0 + 5)) || fail "Print Layout did not come back ($b0 -> $b1)"
kill -0 "$pid" 2>/dev/null || fail "the program ended"
[ -n "${E2E_SCREENSHOTS:-}" ] && cp "$work"/{layout,zoomed,back,draft,layout-again}.png "$E2E_SCREENSHOTS"/
echo "e2e: passed"
