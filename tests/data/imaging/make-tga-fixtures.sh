#!/usr/bin/env bash
# Makes the Targa fixtures of the imaging tests with ImageMagick. The pictures are the
# ones the tests hold as expected pixels.
set -euo pipefail
cd "$(dirname "$0")"
convert=/usr/bin/convert
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
. ./fixture-pictures.sh

write_pattern_ppm "$work/pattern.ppm"
write_cube_ppm "$work/cube.ppm"
# 7 x 4 with long runs, for the run-length encoded kinds.
cat >"$work/runs.ppm" <<'PPM'
P3
7 4
255
255 0 0  255 0 0  255 0 0  255 0 0  255 0 0  0 255 0  0 255 0
0 0 255  0 0 255  0 0 255  0 0 255  0 0 255  0 0 255  0 0 255
255 255 255  255 255 255  255 255 255  0 0 0  0 0 0  0 0 0  0 0 0
10 20 30  200 100 50  10 20 30  200 100 50  10 20 30  200 100 50  90 0 180
PPM

p="$work/pattern.ppm"
r="$work/runs.ppm"
# ImageMagick stores the rows in the order it holds them whatever orientation it records,
# so a file marked bottom-up is written from the flipped picture (netpbm's tgatoppm
# shows these files the right way up).
bottom_up() {
  "$convert" "$1" -flip "${@:2}"
}
bottom_up "$p" -type TrueColor tga-rgb24.tga
"$convert" "$p" -type TrueColor -orient TopLeft tga-rgb24-topdown.tga
# Only the descriptor's right-to-left bit is added; the rows are stored left to right.
"$convert" "$p" -type TrueColor -orient TopRight tga-rgb24-mirrored.tga
bottom_up "$p" -type TrueColorAlpha tga-rgb32.tga
bottom_up "$work/cube.ppm" -type TrueColor -depth 5 tga-rgb16.tga
bottom_up "$p" -type Palette tga-mapped.tga
bottom_up "$p" -colorspace Gray -type Grayscale tga-grey.tga
bottom_up "$r" -type TrueColor -compress RLE tga-rgb24-rle.tga
bottom_up "$r" -type TrueColorAlpha -compress RLE tga-rgb32-rle.tga
bottom_up "$r" -type Palette -compress RLE tga-mapped-rle.tga
"$convert" "$r" -colorspace Gray -type Grayscale -compress RLE -orient TopLeft tga-grey-rle.tga
