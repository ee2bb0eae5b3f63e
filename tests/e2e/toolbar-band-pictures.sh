#!/usr/bin/env bash
# Pictures of the toolbar band for looking at, not a pass/fail test: starts the program
# under its own virtual X server with a one-line letter and saves the main window and the
# strip of the band below its menu bar, once as it starts and once with the caret moved
# by a key (so that a refresh has run).
#   toolbar-band-pictures.sh PROGRAM [OUTPUT_FOLDER]
# Run it under xvfb-run:
#   xvfb-run -a -s "-screen 0 1100x800x24" tests/e2e/toolbar-band-pictures.sh build-fast/src/pelorind /tmp/band
set -euo pipefail
program=$1
output=${2:-/tmp/pelorind-toolbar-band}
mkdir -p "$output"
source "$(dirname "$0")/session.sh"
start_with_letter "$program"
window=$(main_window)
sleep 2

# The band stands below the menu bar; 200 pixels hold three rows of large buttons.
band_strip=1100x200+0+0
snap() {
    import -window "$window" "$output/$1-window.png"
    convert "$output/$1-window.png" -crop "$band_strip" +repage "$output/$1-band.png"
}
snap start
xdotool key --window "$window" End
sleep 1
snap refreshed
echo "pictures in $output"
