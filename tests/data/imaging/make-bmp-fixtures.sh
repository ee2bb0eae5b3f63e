#!/usr/bin/env bash
# Makes the BMP fixtures of the imaging tests with ImageMagick: the 40-byte header kinds
# (24-bit, 4-bit palette, 8-bit run-length encoded, 1-bit), the old 12-byte header, and
# the 124-byte header with bit-field masks (32-bit with alpha, 16-bit 5-6-5).
set -euo pipefail
cd "$(dirname "$0")"
convert=/usr/bin/convert
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
. ./fixture-pictures.sh

write_pattern_ppm "$work/pattern.ppm"
write_mono_pbm "$work/mono.pbm"

"$convert" "$work/pattern.ppm" -type TrueColor BMP3:bmp-rgb24.bmp
"$convert" "$work/pattern.ppm" -type Palette BMP3:bmp-palette4.bmp
"$convert" "$work/pattern.ppm" -type Palette -compress RLE BMP3:bmp-rle8.bmp
"$convert" "$work/mono.pbm" -type Bilevel BMP3:bmp-mono.bmp
"$convert" "$work/pattern.ppm" BMP2:bmp-os2.bmp
"$convert" "$work/pattern.ppm" -alpha on -channel A -evaluate set 50% +channel BMP:bmp-rgba32.bmp
"$convert" "$work/pattern.ppm" -define bmp:subtype=RGB565 BMP:bmp-rgb565.bmp
