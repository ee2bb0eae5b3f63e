#!/usr/bin/env bash
# Makes the PCX fixtures of the imaging tests with ImageMagick (the 8-bit and 24-bit
# kinds) and netpbm's ppmtopcx (the 1-bit kinds in 1, 3 and 4 planes, which ImageMagick
# does not write). The pictures are the ones the tests hold as expected pixels.
set -euo pipefail
cd "$(dirname "$0")"
convert=/usr/bin/convert
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# 5 x 3, fifteen colours (an odd width, so lines are padded).
cat >"$work/pattern.ppm" <<'PPM'
P3
5 3
255
255 0 0   0 255 0   0 0 255   255 255 255   0 0 0
10 20 30  200 100 50  128 128 128  255 255 0  0 255 255
255 0 255  30 200 90  250 240 230  60 70 80  90 0 180
PPM
# 4 x 2, the eight corners of the colour cube.
cat >"$work/cube.ppm" <<'PPM'
P3
4 2
255
0 0 0  255 0 0  0 255 0  0 0 255
255 255 0  255 0 255  0 255 255  255 255 255
PPM
# 10 x 2 black and white (1 is black), wider than one byte of bits.
cat >"$work/mono.pbm" <<'PBM'
P1
10 2
1 0 1 1 0 0 0 1 1 0
0 1 1 1 1 1 1 1 0 1
PBM

"$convert" "$work/pattern.ppm" -type TrueColor pcx-rgb.pcx
"$convert" "$work/pattern.ppm" -type TrueColorAlpha -alpha on pcx-rgba.pcx
"$convert" "$work/pattern.ppm" -type Palette pcx-palette.pcx
ppmtopcx -planes=4 "$work/pattern.ppm" >pcx-ega.pcx 2>/dev/null
ppmtopcx "$work/cube.ppm" >pcx-8color.pcx 2>/dev/null
ppmtopcx "$work/mono.pbm" >pcx-mono.pcx 2>/dev/null
