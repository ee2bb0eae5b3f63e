#!/usr/bin/env bash
# A signal that ends the program keeps the work, under a virtual X server (run by
# xvfb-run): text is typed into the new document of a start, and SIGTERM (a desktop
# logging out) ends the program without a question; a Safe Copy holding the text is in the
# user's state folder. The next start offers it, and restores it when the offer is taken.
# SIGHUP (a closed terminal) ends the restored run the same way.
#   signal-keeps-the-work.sh PROGRAM
set -euo pipefail
program=$1
source "$(dirname "$0")/session.sh"
# AutoCorrect as you type would capitalise the text typed at the start of the restored
# document's paragraph.
printf '%s\n' '' '[Software\Pelorind Word Processor\Autocorrect]' '"Flags"=dword:00001bfe' \
    >>"$XDG_CONFIG_HOME/Pelorind/Registry.txt"
copies="$XDG_STATE_HOME/Pelorind/Safe Copies"

start() {
    "$program" -dss &
    pids+=($!)
    pid=$!
    wait_for main_window || fail "no main window"
}
# Succeeds while a Safe Copy holds the text.
copy_holds() {
    grep -l -- "$1" "$copies"/*.qsc
}
# Sends the signal and waits for the program to end; fails when it does not.
end_with() {
    kill -s "$1" "$pid"
    for _ in $(seq 1 100); do
        kill -0 "$pid" 2>/dev/null || break
        sleep 0.2
    done
    kill -0 "$pid" 2>/dev/null && fail "the program did not end on $1"
    wait "$pid" || fail "the program ended on $1 with status $?"
}

start
wait_for has_focus "Pelorind" || fail "the window never had the keyboard focus"
sleep 1
xdotool type --delay 20 "Kept by a signal"
sleep 1
end_with TERM
copy_holds "Kept by a signal" >/dev/null || fail "no Safe Copy holds the typed text"

start
wait_for question_shown || fail "the Safe Copy was not offered"
import -window root "$work/offer.png"
[ -n "${E2E_SCREENSHOTS:-}" ] && cp "$work/offer.png" "$E2E_SCREENSHOTS"/
xdotool key Return
wait_for xdotool search --name "(restored)" || fail "the Safe Copy was not restored"
sleep 1
xdotool type --delay 20 " and more"
sleep 1
end_with HUP
copy_holds "and more" >/dev/null || fail "the restored document's copy lost the new text"
echo "e2e: passed"
