#!/usr/bin/env bash
# Prints a five-page document to PDF files with docprobe's print command and checks the
# sheets: how many pages each file holds (its "/Type /Page" objects) for the page ranges,
# odd and even pages, copies, pages per sheet and booklets, and, when pdftotext is
# installed and the file holds its text as text, which pages arrived in which order.
# Usage: print-test.sh DOCPROBE
set -euo pipefail
probe=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

fail() { echo "docprobe print test: $*" >&2; exit 1; }

# One word a page: Alpha on page 1 to Echo on page 5.
printf '%s' '{\rtf1\ansi\deff0{\fonttbl{\f0 Liberation Serif;}}\paperw11906\paperh16838' \
  '\pard Alpha\par\page Bravo\par\page Charlie\par\page Delta\par\page Echo\par}' > "$work/five.rtf"
[ "$("$probe" pages "$work/five.rtf")" = 5 ] || fail "the fixture is not five pages long"

# The PDF's page objects, not the page tree ("/Type /Pages").
pdf_pages() { grep -a -o '/Type */Pages\?' "$1" | grep -c 'Page$' || true; }

check() {
  local expected=$1
  shift
  "$probe" print "$work/five.rtf" "$work/out.pdf" "$@" || fail "print $* failed"
  local pages
  pages=$(pdf_pages "$work/out.pdf")
  [ "$pages" -eq "$expected" ] || fail "print $*: $pages sheets, expected $expected"
}

# Text drawn as glyph outlines (faces Qt cannot embed) has no text to extract.
check_words() {
  local expected=$1
  command -v pdftotext > /dev/null || return 0
  grep -a -q '/FontFile' "$work/out.pdf" || return 0
  local words
  words=$(pdftotext "$work/out.pdf" - | tr -s ' \n\f' ' ' | sed 's/^ //; s/ $//')
  [ "$words" = "$expected" ] || fail "text \"$words\", expected \"$expected\""
}

check 5
check_words "Alpha Bravo Charlie Delta Echo"
check 3 --pages 2-4
check_words "Bravo Charlie Delta"
check 3 --odd
check_words "Alpha Charlie Echo"
check 2 --even --reverse
check_words "Delta Bravo"
check 4 --pages '1;5' --copies 2 --collate
check_words "Alpha Echo Alpha Echo"
check 4 --pages 1-2 --copies 2
check_words "Alpha Alpha Bravo Bravo"
check 3 --per-sheet 2
# Booklets of four: pages 1-4 and 5 with three empty places, two sides of two pages each.
check 4 --booklet 4
check 1 --pages 1 --per-sheet 4

# Wrong command lines print nothing.
for arguments in "--pages 6" "--pages 3-2" "--pages 0" "--per-sheet 3" "--booklet 6" \
  "--copies 0" "--booklet 4 --per-sheet 6" "--unknown"; do
  # shellcheck disable=SC2086
  if "$probe" print "$work/five.rtf" "$work/bad.pdf" $arguments 2> /dev/null; then
    fail "print $arguments was accepted"
  fi
done
[ ! -e "$work/bad.pdf" ] || fail "a refused command line wrote a file"
echo "docprobe print test: passed"
