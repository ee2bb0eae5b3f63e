#!/usr/bin/env bash
# Makes the GIF fixtures of the imaging tests with ImageMagick: a plain picture with a
# global table, an interlaced one, two frames with different colours (the second gets a
# local table), and an animation with delays, a looping application extension, a frame
# placed inside the logical screen and a transparent colour.
set -euo pipefail
cd "$(dirname "$0")"
convert=/usr/bin/convert
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
. ./fixture-pictures.sh

write_pattern_ppm "$work/pattern.ppm"

# 6 x 11 of four colours: colour (x + 2y) mod 4 of red, green, blue, white. Eleven rows
# reach every interlace pass.
{
  echo "P3"
  echo "6 11"
  echo "255"
  colours=("255 0 0" "0 255 0" "0 0 255" "255 255 255")
  for y in $(seq 0 10); do
    row=""
    for x in $(seq 0 5); do
      row+="${colours[$(((x + 2 * y) % 4))]}  "
    done
    echo "$row"
  done
} >"$work/stripes.ppm"

"$convert" "$work/pattern.ppm" gif-pattern.gif
"$convert" "$work/stripes.ppm" -interlace GIF gif-interlaced.gif
"$convert" \( -size 4x3 xc:red \) \( -size 4x3 xc:blue \) gif-two-frames.gif
# Frame 2 is 2 x 2 at (1, 1); frame 3 makes its magenta transparent.
"$convert" -delay 10 -loop 0 \
  \( -size 4x4 xc:red \) \
  \( -size 2x2 xc:lime -repage 4x4+1+1 \) \
  \( -size 4x4 xc:magenta -fill navy -draw "point 0,0" -transparent magenta -repage 4x4+0+0 \) \
  -set dispose none gif-animated.gif
