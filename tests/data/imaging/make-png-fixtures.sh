#!/usr/bin/env bash
# Makes the PNG fixtures of the imaging tests with ImageMagick. Each holds a small
# picture whose pixels the tests know; ImageMagick also writes gAMA (1/2.2, no change),
# cHRM and bKGD chunks, which the reader applies or skips.
set -euo pipefail
cd "$(dirname "$0")"
convert=/usr/bin/convert
# No time chunks, so that the files come out the same on every run.
png=(-define png:exclude-chunk=date,time)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
. ./fixture-pictures.sh

write_pattern_ppm "$work/pattern.ppm"
# 4 x 2 grey at 2 bits: samples 0 1 2 3 / 3 2 1 0.
printf 'P2\n4 2\n3\n0 1 2 3\n3 2 1 0\n' >"$work/grey2.pgm"
# 3 x 2 grey at 16 bits, high bytes 00 12 FF / AB 01 80.
printf 'P2\n3 2\n65535\n0 4660 65535\n43981 256 32768\n' >"$work/grey16.pgm"
# 3 x 1 with alpha: red transparent, red opaque, blue half transparent.
{
  printf 'P7\nWIDTH 3\nHEIGHT 1\nDEPTH 4\nMAXVAL 255\nTUPLTYPE RGB_ALPHA\nENDHDR\n'
  printf '\xff\x00\x00\x00\xff\x00\x00\xff\x00\x00\xff\x80'
} >"$work/rgba.pam"
# 3 x 1 grey with alpha: black transparent, black opaque, grey 64 half transparent.
{
  printf 'P7\nWIDTH 3\nHEIGHT 1\nDEPTH 2\nMAXVAL 255\nTUPLTYPE GRAYSCALE_ALPHA\nENDHDR\n'
  printf '\x00\x00\x00\xff\x40\x80'
} >"$work/grey-alpha.pam"

"$convert" "$work/pattern.ppm" "${png[@]}" PNG24:png-rgb.png
"$convert" "$work/pattern.ppm" "${png[@]}" -interlace PNG PNG24:png-rgb-interlaced.png
"$convert" "$work/pattern.ppm" "${png[@]}" -depth 16 PNG48:png-rgb16.png
"$convert" "$work/pattern.ppm" "${png[@]}" PNG8:png-palette.png
"$convert" "$work/grey2.pgm" "${png[@]}" -depth 2 PNG:png-grey2.png
"$convert" "$work/grey16.pgm" "${png[@]}" -depth 16 PNG:png-grey16.png
"$convert" "$work/rgba.pam" "${png[@]}" PNG32:png-rgba.png
"$convert" "$work/grey-alpha.pam" "${png[@]}" PNG:png-grey-alpha.png
# Palette with a tRNS entry of 0 for the transparent pixel.
"$convert" "$work/rgba.pam" "${png[@]}" PNG8:png-palette-trns.png
