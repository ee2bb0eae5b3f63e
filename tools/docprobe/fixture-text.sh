#!/usr/bin/env bash
# Every fixture of a folder reads as the text beside it: `docprobe text NAME.EXT` prints
# exactly NAME.txt, and `docprobe info` names the format it was read in.
# Usage: fixture-text.sh DOCPROBE FIXTURE_FOLDER EXTENSION FORMAT_NAME
set -euo pipefail
probe=$1
folder=$2
extension=$3
format=$4
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

failures=0
count=0
for fixture in "$folder"/*."$extension"; do
  name=$(basename "$fixture" ."$extension")
  case $name in long-*) continue ;; esac # the long documents belong to the benchmarks
  count=$((count + 1))
  "$probe" text "$fixture" > "$work/$name.txt"
  if ! diff -u "$folder/$name.txt" "$work/$name.txt" > "$work/$name.diff"; then
    echo "fixture text: $name reads otherwise:" >&2
    head -20 "$work/$name.diff" >&2
    failures=$((failures + 1))
  fi
  if ! "$probe" info "$fixture" | grep -qxF "format: $format"; then
    echo "fixture text: $name is not read as $format" >&2
    failures=$((failures + 1))
  fi
done
[ "$count" -gt 0 ] || { echo "fixture text: no .$extension files in $folder" >&2; exit 1; }
[ "$failures" -eq 0 ] || { echo "fixture text: $failures failure(s)" >&2; exit 1; }
echo "fixture text passed: $count fixtures"
