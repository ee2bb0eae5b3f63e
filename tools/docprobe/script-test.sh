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
"$probe" run --help | grep -q '^  table-to-text SEPARATOR$' || fail "help lists no table-to-text"
echo "docprobe script test passed"
