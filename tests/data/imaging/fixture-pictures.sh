# Shared by the make-*-fixtures.sh scripts: the pictures whose pixels the imaging tests
# hold as expected values. Source it, then call a writer with the target file.

# 5 x 3, fifteen colours far enough apart for a palette; an odd width and height, so
# rows are padded and interlace passes are partly empty.
write_pattern_ppm() {
  cat >"$1" <<'PPM'
P3
5 3
255
255 0 0   0 255 0   0 0 255   255 255 255   0 0 0
10 20 30  200 100 50  128 128 128  255 255 0  0 255 255
255 0 255  30 200 90  250 240 230  60 70 80  90 0 180
PPM
}

# 4 x 2, the eight corners of the colour cube.
write_cube_ppm() {
  cat >"$1" <<'PPM'
P3
4 2
255
0 0 0  255 0 0  0 255 0  0 0 255
255 255 0  255 0 255  0 255 255  255 255 255
PPM
}

# 10 x 2 black and white (1 is black), wider than one byte of bits.
write_mono_pbm() {
  cat >"$1" <<'PBM'
P1
10 2
1 0 1 1 0 0 0 1 1 0
0 1 1 1 1 1 1 1 0 1
PBM
}

# 40 x 20 colour gradient: pixel (x, y) = red (x * 6 + y) % 256, green (y * 12) % 256,
# blue (x * y) % 256.
write_gradient_ppm() {
  python3 - "$1" <<'PY'
import sys
with open(sys.argv[1], "w") as f:
    f.write("P3\n40 20\n255\n")
    for y in range(20):
        f.write(" ".join(f"{(x * 6 + y) % 256} {(y * 12) % 256} {(x * y) % 256}"
                         for x in range(40)) + "\n")
PY
}
