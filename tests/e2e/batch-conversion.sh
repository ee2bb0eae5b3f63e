#!/usr/bin/env bash
# The program as a user meets it, under a virtual X server (run by xvfb-run): File, Save
# Special, Batch Conversion converts a folder of RTF files, one of them in a subfolder, into
# plain text under another folder. The folders are typed, RTF and the subfolders checked,
# TXT picked, and Enter pressed; the text files then hold the documents' words.
#   batch-conversion.sh PROGRAM
set -euo pipefail
program=$1
source "$(dirname "$0")/session.sh"
source_folder="$work/letters"
target_folder="$work/converted"
mkdir -p "$source_folder/older"
rtf() {
    printf '{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Liberation Serif;}}\\f0\\fs24 %s\\par}\n' "$1"
}
rtf "First letter words" >"$source_folder/first.rtf"
rtf "Older letter words" >"$source_folder/older/second.rtf"
printf 'not a document\n' >"$source_folder/notes.txt"

start_with_letter "$program"
sleep 1

dialog_shown() {
    xdotool search --onlyvisible --name "^Batch Conversion" 2>/dev/null | grep -q .
}
xdotool key alt+f l a
wait_for dialog_shown || fail "File, Save Special, Batch Conversion showed no dialog"
sleep 0.5
# Focus starts at the first type, RTF; then the source folder, the subfolder box, the
# format and the destination folder follow in that order.
xdotool key space Tab Tab Tab Tab Tab Tab ctrl+a
xdotool type --delay 10 "$source_folder"
xdotool key Tab Tab space Tab T Tab ctrl+a
xdotool type --delay 10 "$target_folder"
import -window root "$work/batch-conversion.png"
xdotool key Return

wait_for test -s "$target_folder/older/second.txt" || fail "the subfolder's file was not converted"
wait_for test -s "$target_folder/first.txt" || fail "the folder's file was not converted"
grep -q "First letter words" "$target_folder/first.txt" || fail "first.txt lacks its text"
grep -q "Older letter words" "$target_folder/older/second.txt" || fail "second.txt lacks its text"
grep -q "rtf1" "$target_folder/first.txt" && fail "first.txt is not plain text"
[ -e "$target_folder/notes.txt" ] && fail "a file of an unchecked type was converted"
dialog_shown && fail "the dialog stayed open"
kill -0 "$pid" 2>/dev/null || fail "the program ended"
echo "e2e: passed"
