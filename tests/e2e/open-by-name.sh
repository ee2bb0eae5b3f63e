#!/usr/bin/env bash
# The open dialog as a user meets it, under a virtual X server (run by xvfb-run): Ctrl+O,
# the name of a document in the current folder typed and Enter open it; a second Ctrl+O
# opens another document the same way (a dialog that ran once still takes a typed name).
#   open-by-name.sh PROGRAM
set -euo pipefail
program=$(realpath "$1")
source "$(dirname "$0")/session.sh"
cd "$work"
printf '{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Liberation Serif;}}\\f0\\fs28 Quarterly report\\par The figures rose.\\par}\n' \
    >"$work/report.rtf"
printf 'Shopping list\n' >"$work/notes.txt"
start_with_letter "$program"
sleep 1

open_dialog_shown() {
    xdotool search --onlyvisible --name "^Open Document" 2>/dev/null | grep -q .
}
document_shown() {
    xdotool getwindowname "$(main_window)" 2>/dev/null | grep -q "$1"
}
# Ctrl+O, every document type chosen, the name typed into the file name box (where the
# dialog puts the focus), a screenshot, and Enter.
open_by_name() {
    xdotool key ctrl+o
    wait_for open_dialog_shown || fail "Ctrl+O did not show the open dialog"
    sleep 0.5
    xdotool key Tab a shift+Tab
    xdotool type --delay 10 "$1"
    sleep 1
    import -window root "$work/open-$1.png"
    xdotool key Return
    wait_for document_shown "$1" || fail "typing $1 in the open dialog did not open it"
}

open_by_name report.rtf
open_by_name notes.txt
kill -0 "$pid" 2>/dev/null || fail "the program ended"
[ -n "${E2E_SCREENSHOTS:-}" ] && cp "$work"/open-*.png "$E2E_SCREENSHOTS"/
echo "e2e: passed"
