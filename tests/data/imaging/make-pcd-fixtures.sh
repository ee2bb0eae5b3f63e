#!/usr/bin/env bash
# Makes the Photo CD fixtures of the imaging tests with ImageMagick, gzip-compressed (a
# Photo CD file is some 770 KB; the tests inflate them). ImageMagick leaves the byte at
# offset 72 at 0, which readers take for a portrait picture; the landscape file gets the
# landscape value 8 there.
set -euo pipefail
cd "$(dirname "$0")"
convert=/usr/bin/convert
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Orange with a blue quarter at the top left.
"$convert" -size 768x512 'xc:rgb(200,100,50)' -fill 'rgb(20,40,200)' \
  -draw 'rectangle 0,0 383,255' "$work/landscape.pcd"
printf '\x08' | dd of="$work/landscape.pcd" bs=1 seek=72 conv=notrunc status=none
"$convert" -size 512x768 'xc:rgb(200,100,50)' -fill 'rgb(20,40,200)' \
  -draw 'rectangle 0,0 255,383' "$work/portrait.pcd"
gzip -9 -n -c "$work/landscape.pcd" >pcd-landscape.pcd.gz
gzip -9 -n -c "$work/portrait.pcd" >pcd-portrait.pcd.gz
