#!/usr/bin/env bash
# Makes the PCX fixtures of the imaging tests with ImageMagick (the 8-bit and 24-bit
# kinds) and netpbm's ppmtopcx (the 1-bit kinds in 1, 3 and 4 planes, which ImageMagick
# does not write). The pictures are the ones the tests hold as expected pixels.
set -euo pipefail
cd "$(dirname "$0")"
convert=/usr/bin/convert
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
. ./fixture-pictures.sh

write_pattern_ppm "$work/pattern.ppm"
write_cube_ppm "$work/cube.ppm"
write_mono_pbm "$work/mono.pbm"

"$convert" "$work/pattern.ppm" -type TrueColor pcx-rgb.pcx
"$convert" "$work/pattern.ppm" -type TrueColorAlpha -alpha on pcx-rgba.pcx
"$convert" "$work/pattern.ppm" -type Palette pcx-palette.pcx
ppmtopcx -planes=4 "$work/pattern.ppm" >pcx-ega.pcx 2>/dev/null
ppmtopcx "$work/cube.ppm" >pcx-8color.pcx 2>/dev/null
ppmtopcx "$work/mono.pbm" >pcx-mono.pcx 2>/dev/null
