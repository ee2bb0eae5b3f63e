#!/usr/bin/env bash
# The single-word counts of `docprobe frequencies` agree with a count made by the shell on
# the same plain text: split at every character that is no letter or digit, fold case,
# and count with sort | uniq -c. The fixture has no apostrophes, decimals or addresses,
# where the two would rightly differ.
# Usage: frequencies-test.sh DOCPROBE FIXTURE.txt
set -euo pipefail
probe=$1
fixture=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

tr -cs 'A-Za-z0-9' '\n' < "$fixture" | tr 'A-Z' 'a-z' | grep -v '^$' | sort | uniq -c |
  awk '{ print $2, $1 }' | sort > "$work/shell"
"$probe" frequencies "$fixture" | awk '$2 != "phrase" { print tolower($3), $1 }' | sort > "$work/probe"
[ -s "$work/shell" ] || { echo "frequencies: the fixture holds no words" >&2; exit 1; }
if ! diff -u "$work/shell" "$work/probe"; then
  echo "frequencies: docprobe's counts differ from the shell's" >&2
  exit 1
fi
# Phrases are listed too, each at least twice.
"$probe" frequencies "$fixture" | awk '$2 == "phrase" { n++; if ($1 < 2) bad++ } END { exit !(n > 0 && bad == 0) }' ||
  { echo "frequencies: no phrase listed, or one listed once" >&2; exit 1; }
echo "frequencies passed: $(wc -l < "$work/shell") words"
