#!/usr/bin/env bash
# Makes the JPEG fixtures of tests/imaging/JpegImageTest.cpp with ImageMagick, from the
# 40 x 20 colour gradient of the TIFF fixtures: pixel (x, y) = red (x * 6 + y) % 256,
# green (y * 12) % 256, blue (x * y) % 256.
set -euo pipefail
cd "$(dirname "$0")"
convert=/usr/bin/convert
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
. ./fixture-pictures.sh

gradient=$work/gradient.ppm
write_gradient_ppm "$gradient"
$convert "$gradient" -strip -quality 95 -sampling-factor 1x1 jpeg-gradient.jpg
$convert "$gradient" -strip -quality 95 -sampling-factor 1x1 -interlace Plane \
  jpeg-progressive.jpg
$convert "$gradient" -strip -colorspace Gray -quality 95 jpeg-grey.jpg
# CMYK with the Adobe marker and inverted inks, as most writers store it.
$convert "$gradient" -strip -colorspace CMYK -quality 95 -sampling-factor 1x1 jpeg-cmyk.jpg

# What ImageMagick decodes from each file, as binary PPM, for the test to compare with.
for name in jpeg-gradient jpeg-progressive jpeg-grey jpeg-cmyk; do
  $convert "$name.jpg" -colorspace sRGB -type TrueColor -depth 8 "ppm:$name.ppm"
done
