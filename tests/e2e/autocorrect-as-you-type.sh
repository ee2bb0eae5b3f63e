#!/usr/bin/env bash
# The program as a user meets it, under a virtual X server (run by xvfb-run): with
# AutoCorrect as you type on (as the program starts), a misspelling of a replacement pair
# typed with a space after it is put right at once, and a fraction typed with a space after
# it is set as one (superscript, slash, subscript); the saved file holds both.
#   autocorrect-as-you-type.sh PROGRAM
set -euo pipefail
program=$1
source "$(dirname "$0")/session.sh"
start_with_letter "$program"
sleep 1

xdotool key ctrl+End
xdotool type --delay 40 " teh "
xdotool type --delay 40 "1/2 "
sleep 0.5
import -window root "$work/typed.png"

xdotool key ctrl+s
wait_for grep -q "Kept line the " "$letter" || fail "teh was not replaced by the"
# The numerator raised, the denominator lowered.
tr -d '\r\n' <"$letter" >"$work/flat.rtf"
grep -qE '\\super[^a-z][^{}]*1' "$work/flat.rtf" || fail "the numerator is not superscript"
grep -qE '\\sub[^a-z][^{}]*2' "$work/flat.rtf" || fail "the denominator is not subscript"
echo "e2e: passed"
