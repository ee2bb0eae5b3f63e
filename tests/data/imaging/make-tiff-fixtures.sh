#!/usr/bin/env bash
# Makes the TIFF fixtures of tests/imaging/TiffImageTest.cpp with ImageMagick, the
# libtiff tools (tiffcp) and netpbm, so that the reader is checked against files of
# other writers. The pictures come from three sources the tests know:
# - the 5 x 3 picture of fifteen colours (PictureFixtures.h);
# - a 40 x 20 colour gradient, pixel (x, y) = red (x * 6 + y) % 256,
#   green (y * 12) % 256, blue (x * y) % 256;
# - a 2600 x 24 bilevel picture of pseudo-random runs (FaxPattern in the test), long
#   runs included, for the CCITT codings.
set -euo pipefail
cd "$(dirname "$0")"
convert=/usr/bin/convert
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
. ./fixture-pictures.sh

write_pattern_ppm "$work/fifteen.ppm"
write_gradient_ppm "$work/gradient.ppm"

python3 - "$work" <<'PY'
import sys
work = sys.argv[1]
# Runs alternate white and black from white; the same generator is in the test.
width, height = 2600, 24
with open(f"{work}/fax.pbm", "w") as f:
    f.write(f"P1\n{width} {height}\n")
    for y in range(height):
        state = y * 7919 + 1
        row, black, k = [], False, 0
        while len(row) < width:
            state = (state * 1103515245 + 12345) % (1 << 31)
            run = 64 * (state % 41) + state % 64 if k % 9 == 8 else state % 100
            run = min(run, width - len(row))
            row += ["1" if black else "0"] * run
            black, k = not black, k + 1
        f.write("".join(row) + "\n")
PY

fifteen=$work/fifteen.tif
pnmtotiff -truecolor <"$work/fifteen.ppm" >"$fifteen"
tiffcp -c lzw:2 "$fifteen" tiff-rgb-lzw-predictor.tif
tiffcp -c lzw "$fifteen" tiff-rgb-lzw.tif
tiffcp -c packbits "$fifteen" tiff-rgb-packbits.tif
tiffcp -B -c none "$fifteen" tiff-rgb-bigendian.tif
tiffcp -p separate -c lzw:2 "$fifteen" tiff-rgb-planar.tif
$convert "$work/fifteen.ppm" -depth 16 -compress LZW -define tiff:predictor=2 \
  -define tiff:endian=msb tiff-rgb16-bigendian.tif
$convert "$work/fifteen.ppm" -colorspace CMYK -compress None tiff-cmyk.tif
$convert "$work/fifteen.ppm" -colorspace Lab -compress None tiff-lab.tif
pnmtotiff <"$work/fifteen.ppm" >tiff-palette8.tif
$convert "$work/fifteen.ppm" -crop 3x1+0+0 +repage -colors 4 -type Palette -depth 2 \
  -compress None tiff-palette2.tif
$convert "$work/fifteen.ppm" -colorspace Gray -depth 8 -compress LZW -define tiff:predictor=2 \
  tiff-grey8.tif
$convert "$work/fifteen.ppm" -colorspace Gray -depth 4 -compress None tiff-grey4.tif
$convert "$work/fifteen.ppm" -colorspace Gray -depth 16 -compress None tiff-grey16.tif

gradient=$work/gradient.tif
pnmtotiff -truecolor <"$work/gradient.ppm" >"$gradient"
tiffcp -t -w 16 -l 16 -c lzw:2 "$gradient" tiff-tiled.tif
tiffcp -r 7 -c packbits "$gradient" tiff-strips.tif
tiffcp -c lzw "$gradient" tiff-gradient-lzw.tif
# Two pages: the reader shows the last one (the gradient).
tiffcp "$fifteen" "$gradient" tiff-two-pages.tif
tiffcp -c jpeg "$gradient" tiff-jpeg.tif

fax=$work/fax.pbm
pamtotiff -g4 <"$fax" >tiff-fax-g4.tif
pamtotiff -g3 <"$fax" >tiff-fax-g3.tif
# pamtotiff -lsb2msb would reverse the picture itself; tiffcp only the coded bits.
tiffcp -f lsb2msb -c g3:2d tiff-fax-g4.tif tiff-fax-g3-2d-lsb.tif
pamtotiff -g3 -fill <"$fax" >tiff-fax-g3-fill.tif
# Uncompressed bilevel strips of the fax picture's top left corner, both photometrics.
pamcut -width 64 -height 6 "$fax" >"$work/corner.pbm"
pamtotiff -miniswhite -rowsperstrip 4 <"$work/corner.pbm" >tiff-bilevel-miniswhite.tif
pamtotiff -minisblack -rowsperstrip 4 <"$work/corner.pbm" >tiff-bilevel-minisblack.tif
