#!/usr/bin/env bash
# The program as a user meets it, under a virtual X server (run by xvfb-run): a typed line
# is saved with Save As into an encrypted document, its password typed twice; the file
# holds no plain text. The document is closed and opened again: a wrong password is
# refused (the question whether to try another is answered No, and nothing opens), the
# right one brings the text back, which Save As into RTF then shows.
#   encrypted-round-trip.sh PROGRAM
set -euo pipefail
program=$1
source "$(dirname "$0")/session.sh"
start_with_letter "$program"
wait_for has_focus '\[letter.rtf\]' || fail "the letter did not open"
secret="$work/secret.cod"
back="$work/back.rtf"
password="Harbour-7x"

password_asked() {
    xdotool search --onlyvisible --name "^Specify Password" 2>/dev/null | grep -q .
}
save_dialog_shown() {
    xdotool search --onlyvisible --name "^Save Document As" 2>/dev/null | grep -q .
}
open_dialog_shown() {
    xdotool search --onlyvisible --name "^Open" 2>/dev/null | grep -q .
}
# Save As (F12) into the file, the file type chosen by its first letter in the type list
# that follows the name box.
save_as() {
    xdotool key F12
    wait_for save_dialog_shown || fail "F12 did not show the save dialog"
    wait_for has_focus "^Save Document As" || fail "the save dialog did not take the keys"
    xdotool key Tab "$2" shift+Tab ctrl+a
    xdotool type --delay 10 "$1"
    xdotool key Return
}
# Ctrl+O on the file, its type left to detection ("All Document Types"), up to the
# password question.
open_secret() {
    xdotool key ctrl+o
    wait_for open_dialog_shown || fail "Ctrl+O did not show the open dialog"
    wait_for has_focus "^Open" || fail "the open dialog did not take the keys"
    xdotool key Tab a shift+Tab ctrl+a
    xdotool type --delay 10 "$secret"
    xdotool key Return
    wait_for password_asked || fail "opening the encrypted document asked no password"
    wait_for has_focus "^Specify Password" || fail "the password dialog did not take the keys"
}
# The document's window carries the encrypted file's name: saving it has finished (the file
# on disk may hold its first bytes well before), or opening it has.
titled_secret() {
    xdotool search --onlyvisible --name '\[secret.cod\]' 2>/dev/null | grep -q .
}
closed_secret() {
    ! xdotool search --name 'secret.cod' 2>/dev/null | grep -q .
}

xdotool key ctrl+End Return
xdotool type --delay 20 "Confidential words"

# Saved encrypted: the password is asked for twice, and the file holds no plain text.
save_as "$secret" e
wait_for password_asked || fail "saving encrypted asked no password"
wait_for has_focus "^Specify Password" || fail "the password dialog did not take the keys"
import -window root "$work/saving-password.png"
xdotool type --delay 20 "$password"
xdotool key Tab
xdotool type --delay 20 "$password"
xdotool key Return
wait_for titled_secret || fail "the document was not saved as the encrypted file"
[ -s "$secret" ] || fail "no encrypted file was written"
[ "$(head -c 10 "$secret")" = "987D Ttcad" ] || fail "the file is not an encrypted document"
grep -q "Confidential" "$secret" && fail "the encrypted file holds the text in plain"

xdotool key ctrl+w
wait_for closed_secret || fail "Ctrl+W did not close the saved document"

# A wrong password: the question whether to try another is answered No (Esc), and no
# document opens.
open_secret
import -window root "$work/opening-password.png"
xdotool type --delay 20 "harbour-7x"
xdotool key Return
wait_for question_shown || fail "a wrong password was not questioned"
wait_for has_focus "^Confirm" || fail "the question did not take the keys"
xdotool key Escape
wait_for bash -c "! xdotool search --onlyvisible --name '^Confirm' | grep -q ." ||
    fail "the question stayed"
sleep 1
password_asked && fail "the password was asked again after No"
closed_secret || fail "a wrong password opened the document"

# The right password brings the text back.
open_secret
xdotool type --delay 20 "$password"
xdotool key Return
wait_for titled_secret || fail "the right password did not open the document"
sleep 0.5
import -window root "$work/reopened.png"
save_as "$back" r
wait_for grep -q "Confidential words" "$back" || fail "the reopened document lost its text"
grep -q "Kept line" "$back" || fail "the reopened document lost its first line"
kill -0 "$pid" 2>/dev/null || fail "the program ended"
echo "e2e: passed"
