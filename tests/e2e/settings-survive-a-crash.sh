#!/usr/bin/env bash
# Settings survive a crash, under a virtual X server (run by xvfb-run): the main window
# opens where the settings placed it; the user hides the status bar with the View menu and
# moves and resizes the window; a few seconds later the program is killed (kill -9, no
# save at exit). Started again, it has the status bar hidden and the window where the user
# left it.
#   settings-survive-a-crash.sh PROGRAM
set -euo pipefail
program=$1
source "$(dirname "$0")/session.sh"
settings="$XDG_CONFIG_HOME/Pelorind/Registry.txt"
screen=1100x800 # xvfb-run's screen (tests/e2e/CMakeLists.txt)

# The window's place of an earlier run: normal state, at 40,30, 820 by 600.
dword() { printf '"%s"=dword:%08x\n' "$1" "$2"; }
{
    echo '[Software\Pelorind Word Processor\Internal\MainWnd]'
    dword State 0
    dword "x_$screen" 40
    dword "y_$screen" 30
    dword "cx_$screen" 820
    dword "cy_$screen" 600
} >>"$settings"

# The value of a name in a section of the settings file, as it stands there.
setting() {
    awk -v section="[Software\\\\Pelorind Word Processor\\\\$1]" -v name="\"$2\"" '
        /^\[/ { inside = ($0 == section) }
        inside && index($0, name "=") == 1 { print substr($0, length(name) + 2) }' "$settings"
}
setting_is() {
    [ "$(setting "$1" "$2")" = "$3" ]
}
geometry() {
    xdotool getwindowgeometry --shell "$(main_window)" | tr '\n' ' '
}
start() {
    "$program" "$work/letter.rtf" &
    pids+=($!)
    pid=$!
    wait_for main_window || fail "no main window"
    sleep 1.5
}

printf '{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Liberation Serif;}}\\f0\\fs24 A letter\\par}\n' \
    >"$work/letter.rtf"
start
eval "$(xdotool getwindowgeometry --shell "$(main_window)")"
[ "$X,$Y,$WIDTH,$HEIGHT" = "40,30,820,600" ] || fail "the window opened at $(geometry)"
[ "$(setting View StatusBar)" != "dword:00000000" ] || fail "the status bar starts hidden"

# View > Status Bar, then the window moved and resized as a window manager would.
xdotool key alt+v
sleep 0.5
xdotool key u
sleep 0.3
xdotool windowmove "$(main_window)" 90 70 windowsize "$(main_window)" 760 560
# Written within a few seconds of the change, without any exit.
wait_for setting_is View StatusBar dword:00000000 ||
    fail "the hidden status bar was not written: $(setting View StatusBar)"
wait_for setting_is 'Internal\\MainWnd' "cx_$screen" dword:000002f8 ||
    fail "the window's new size was not written: $(setting 'Internal\\MainWnd' "cx_$screen")"
kill -9 "$pid"
wait "$pid" 2>/dev/null || true

# The next start finds both.
start
eval "$(xdotool getwindowgeometry --shell "$(main_window)")"
[ "$X,$Y,$WIDTH,$HEIGHT" = "90,70,760,560" ] || fail "the window reopened at $(geometry)"
import -window root "$work/restarted.png"
[ -n "${E2E_SCREENSHOTS:-}" ] && cp "$work/restarted.png" "$E2E_SCREENSHOTS"/
[ "$(setting View StatusBar)" = "dword:00000000" ] || fail "the status bar came back"
echo "e2e: passed"
