#!/usr/bin/env bash
# Every DOCX fixture goes through the program twice: read, saved as DOCX, read again. What
# `docprobe dump` prints of it (every paragraph of every story with its style, list, level,
# indents and runs) must be the same after the save as before it, and the text too. A
# character style is left out of the comparison: the file carries its formatting as each
# run's own, which is what the dump shows besides.
# Usage: docx-round-trip.sh DOCPROBE FIXTURE_FOLDER
set -euo pipefail
probe=$1
folder=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

failures=0
for fixture in "$folder"/*.docx; do
  name=$(basename "$fixture" .docx)
  case $name in long-*) continue ;; esac # the long documents belong to the benchmarks
  "$probe" dump "$fixture" | sed 's/ cstyle="[^"]*"//' > "$work/$name.before"
  "$probe" convert "$fixture" "$work/$name.docx"
  "$probe" dump "$work/$name.docx" | sed 's/ cstyle="[^"]*"//' > "$work/$name.after"
  if ! diff -u "$work/$name.before" "$work/$name.after" > "$work/$name.diff"; then
    echo "docx round trip: $name changed:" >&2
    head -40 "$work/$name.diff" >&2
    failures=$((failures + 1))
  fi
done
[ "$failures" -eq 0 ] || { echo "docx round trip: $failures fixture(s) changed" >&2; exit 1; }
echo "docx round trip passed"
