#!/usr/bin/env bash
# Pictures of the toolbar band for looking at, not a pass/fail test: starts the program
# once per look (small, normal and large buttons in the tool-band style, the classic
# style, and normal buttons at a device pixel ratio of 2) with settings of its own and a
# short document, and saves the main window and the strip of the band below its menu bar.
#   toolbar-band-pictures.sh PROGRAM [OUTPUT_FOLDER]
# Run it under xvfb-run with a screen large enough for the doubled window:
#   xvfb-run -a -s "-screen 0 2000x1500x24" tests/e2e/toolbar-band-pictures.sh build-fast/src/app/pelorind /tmp/band
set -euo pipefail
program=$(realpath "$1")
output=${2:-/tmp/pelorind-toolbar-band}
mkdir -p "$output"
source "$(dirname "$0")/session.sh"

document="$work/table.rtf"
printf '%s\n' '{\rtf1\ansi\deff0{\fonttbl{\f0 Liberation Serif;}}\f0\fs24 A line\par' \
    '\trowd\cellx3000\cellx6000\intbl a\cell b\cell\row\pard after\par}' >"$document"

# The stored toolbar records (tag, length, value; little-endian) for compact spacing off
# and a button size: 0 small, 1 normal, 2 large.
toolbar_records() { printf '1E00040000000000230004000%d000000' "$1"; }

# Writes the settings file of one look: toolbar style, the records of both styles.
write_settings() {
    local key='\Software\Pelorind Word Processor\'
    printf '[%sView]\r\nToolbarStyle=%s\r\nToolbars=1\r\n' "$key" "$1"
    printf '[%sInternal]\r\nLastRunVer=10402001\r\n' "$key"
    for name in Toolbars ToolbarsClassic; do
        printf '[%s%s]\r\nCount=1\r\n0=%s\r\n' "$key" "$name" "$(toolbar_records "$2")"
    done
}

# One look: name, toolbar style, button size, scale factor.
snap() {
    local settings="$work/$1.ini"
    write_settings "$2" "$3" >"$settings"
    QT_SCALE_FACTOR=$4 "$program" -lsi -sfn "$settings" -dss "$document" &
    local pid=$!
    wait_for main_window || fail "no main window for $1"
    sleep 2
    local window
    window=$(main_window)
    import -window "$window" "$output/$1-window.png"
    convert "$output/$1-window.png" -crop "$((1000 * $4))x$((160 * $4))+0+0" +repage \
        "$output/$1-band.png"
    kill "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
}

snap small 0 0 1
snap normal 0 1 1
snap large 0 2 1
snap classic 1 1 1
snap normal-dpr2 0 1 2
echo "pictures in $output"
