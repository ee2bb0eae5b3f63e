#!/usr/bin/env bash
# docprobe run: a script of operations changes the document, undo takes a step back, and
# a line that cannot run stops the script with its line number.
# Usage: script-test.sh DOCPROBE
set -euo pipefail
probe=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

fail() { echo "docprobe script test: $*" >&2; exit 1; }

# Paragraphs: 0 "before", 1-3 the first row, 4-6 the second, 7 "after".
cat >"$work/table.rtf" <<'RTF'
{\rtf1 before\par
\trowd\cellx1440\cellx2880\intbl a\cell b\cell\row
\trowd\cellx1440\cellx2880\intbl c\cell d\cell\row
\pard after\par}
RTF
"$probe" info "$work/table.rtf" | grep -q '^tables: 1$' || fail "the fixture holds no table"

printf '# the whole table, one line a row\ncaret 1 0\ntable-to-text ,\n' >"$work/commas.txt"
"$probe" run "$work/table.rtf" "$work/commas.txt" "$work/commas.rtf"
[ "$("$probe" text "$work/commas.rtf" | tr '\n' '|')" = "before|a,b|c,d|after|" ] ||
  fail "table-to-text gave: $("$probe" text "$work/commas.rtf" | tr '\n' '|')"
"$probe" info "$work/commas.rtf" | grep -q '^tables: 0$' || fail "a table is left"

printf 'caret 1 0\ntable-to-text tab\nundo\n' | "$probe" run "$work/table.rtf" - "$work/undone.rtf"
"$probe" info "$work/undone.rtf" | grep -q '^tables: 1$' || fail "undo left no table"
[ "$("$probe" text "$work/undone.rtf" | tr '\n' '|')" = "before|a|b|c|d|after|" ] ||
  fail "undo did not bring the cells back"

# and back: the first line of text becomes a row of two cells
printf 'select 1 0 1 3\ntext-to-table 2 1 comma\n' |
  "$probe" run "$work/commas.rtf" - "$work/again.rtf"
"$probe" info "$work/again.rtf" | grep -q '^tables: 1$' || fail "text-to-table made no table"
[ "$("$probe" text "$work/again.rtf" | tr '\n' '|')" = "before|a|b|c,d|after|" ] ||
  fail "text-to-table gave: $("$probe" text "$work/again.rtf" | tr '\n' '|')"

"$probe" render "$work/commas.rtf" 1 "$work/after.png" 50
[ "$(head -c 8 "$work/after.png" | od -An -tx1 | tr -d ' \n')" = 89504e470d0a1a0a ] ||
  fail "the result does not render"

expect_error() {
  local script=$1 wanted=$2 status=0
  printf "$script" | "$probe" run "$work/table.rtf" - "$work/never.rtf" 2>"$work/err" || status=$?
  [ "$status" -eq 3 ] || fail "exit $status for: $script"
  grep -qF -- "$wanted" "$work/err" || fail "message $(cat "$work/err") for: $script"
  [ ! -e "$work/never.rtf" ] || fail "a failed script saved its document"
}
expect_error 'caret 1 0\n\nfrobnicate 2\n' '-:3: unknown operation "frobnicate"'
expect_error 'caret 99 0\n' '-:1: no such place in the document'
expect_error 'caret 1\n' '-:1: "caret" takes 2 argument(s)'
expect_error 'insert-table 3 x\n' 'not a number: "x"'
expect_error 'insert-table 3 100000\n' 'count out of range'
expect_error 'undo\n' '-:1: nothing to undo'
expect_error 'find x sideways\n' '-:1: "find": unknown search option "sideways"'
expect_error 'replace-all "(a" b wildcards\n' '-:1: the find pattern is invalid: Missing closing bracket ")".'
expect_error 'replace-all a\n' '-:1: "replace-all": takes the text to find and its replacement'
# Search lines: find selects and reports the next occurrence, replace-all reports how many it
# replaced, in one undo step.
printf '{\\rtf1 The meadow and the Meadow.\\par Smith John\\par}' >"$work/meadow.rtf"
found=$(printf 'find meadow\nfind meadow\nfind Meadow exact backward\ncaret 0 0\nfind "the M" exact\n' |
  "$probe" run "$work/meadow.rtf" - "$work/found.rtf" | tr '\n' '|')
[ "$found" = 'found 0:4-0:10 "meadow"|found 0:19-0:25 "Meadow"|not found|found 0:15-0:20 "the M"|' ] ||
  fail "find gave: $found"
replaced=$(printf 'replace-all meadow field\n' | "$probe" run "$work/meadow.rtf" - "$work/field.rtf")
[ "$replaced" = "replaced 2" ] || fail "replace-all said: $replaced"
[ "$("$probe" text "$work/field.rtf" | tr '\n' '|')" = "The field and the field.|Smith John|" ] ||
  fail "replace-all gave: $("$probe" text "$work/field.rtf" | tr '\n' '|')"
printf 'replace-all meadow field exact\nundo\n' | "$probe" run "$work/meadow.rtf" - "$work/back.rtf" >/dev/null
[ "$("$probe" text "$work/back.rtf" | tr '\n' '|')" = "The meadow and the Meadow.|Smith John|" ] ||
  fail "one undo did not take replace-all back"
printf 'replace-all "(<[A-Z]@>) (<[A-Z]@>)" "\\2 \\1" wildcards exact\nreplace-all meadow "" words\n' |
  "$probe" run "$work/meadow.rtf" - "$work/swapped.rtf" >"$work/swapped.out"
[ "$(tr '\n' '|' <"$work/swapped.out")" = "replaced 0|replaced 2|" ] ||
  fail "counts of the wildcard and empty replacements: $(cat "$work/swapped.out")"
printf 'replace-all "(<[A-Z]@>) (<[A-Z]@>)" "\\2 \\1" wildcards\n' |
  "$probe" run "$work/meadow.rtf" - "$work/swapped.rtf" >/dev/null
[ "$("$probe" text "$work/swapped.rtf" | tr '\n' '|')" = "meadow The the and Meadow.|John Smith|" ] ||
  fail "wildcard replacement gave: $("$probe" text "$work/swapped.rtf" | tr '\n' '|')"
"$probe" run --help | grep -q '^  table-to-text SEPARATOR$' || fail "help lists no table-to-text"
"$probe" run --help | grep -q '^  find TEXT' || fail "help lists no find"
echo "docprobe script test passed"
