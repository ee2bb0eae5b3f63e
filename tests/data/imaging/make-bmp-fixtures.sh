#!/usr/bin/env bash
# Makes the BMP fixtures of the imaging tests with ImageMagick: the 40-byte header kinds
# (24-bit, 4-bit palette, 8-bit run-length encoded, 1-bit), the old 12-byte header, and
# the 124-byte header with bit-field masks (32-bit with alpha, 16-bit 5-6-5).
set -euo pipefail
cd "$(dirname "$0")"
convert=/usr/bin/convert
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# 5 x 3, fifteen colours far enough apart for a palette (an odd width, so rows are
# padded).
cat >"$work/pattern.ppm" <<'PPM'
P3
5 3
255
255 0 0   0 255 0   0 0 255   255 255 255   0 0 0
10 20 30  200 100 50  128 128 128  255 255 0  0 255 255
255 0 255  30 200 90  250 240 230  60 70 80  90 0 180
PPM
# 10 x 2 black and white (1 is black), wider than one byte of bits.
cat >"$work/mono.pbm" <<'PBM'
P1
10 2
1 0 1 1 0 0 0 1 1 0
0 1 1 1 1 1 1 1 0 1
PBM

"$convert" "$work/pattern.ppm" -type TrueColor BMP3:bmp-rgb24.bmp
"$convert" "$work/pattern.ppm" -type Palette BMP3:bmp-palette4.bmp
"$convert" "$work/pattern.ppm" -type Palette -compress RLE BMP3:bmp-rle8.bmp
"$convert" "$work/mono.pbm" -type Bilevel BMP3:bmp-mono.bmp
"$convert" "$work/pattern.ppm" BMP2:bmp-os2.bmp
"$convert" "$work/pattern.ppm" -alpha on -channel A -evaluate set 50% +channel BMP:bmp-rgba32.bmp
"$convert" "$work/pattern.ppm" -define bmp:subtype=RGB565 BMP:bmp-rgb565.bmp
