#!/usr/bin/env bash
# Runs every docprobe command on a document another word processor wrote: the text
# survives a conversion to RTF and to plain text, and a page renders to a PNG.
# Usage: smoke-test.sh DOCPROBE DOCUMENT
set -euo pipefail
probe=$1
document=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

fail() { echo "docprobe smoke test: $*" >&2; exit 1; }

"$probe" text "$document" > "$work/original.txt"
[ -s "$work/original.txt" ] || fail "no text read"
"$probe" info "$document" | grep -q '^format: ' || fail "info prints no format"
"$probe" dump "$document" > "$work/dump.txt"
grep -q '^main 0: style "' "$work/dump.txt" || fail "dump names no style of the first paragraph"
# The dump has a paragraph line for every line that text prints.
[ "$(grep -c '^main ' "$work/dump.txt")" -ge "$(wc -l < "$work/original.txt")" ] ||
  fail "dump lists fewer paragraphs than text prints"
pages=$("$probe" pages "$document")
[ "$pages" -ge 1 ] || fail "page count $pages"

"$probe" convert "$document" "$work/copy.rtf"
"$probe" text "$work/copy.rtf" > "$work/copy-rtf.txt"
cmp -s "$work/original.txt" "$work/copy-rtf.txt" || fail "text changed through RTF"
"$probe" convert "$document" "$work/copy.txt"
[ -s "$work/copy.txt" ] || fail "empty plain text"

"$probe" render "$document" 1 "$work/page.png" 50
[ "$(head -c 8 "$work/page.png" | od -An -tx1 | tr -d ' \n')" = 89504e470d0a1a0a ] ||
  fail "render wrote no PNG"
if "$probe" render "$document" $((pages + 1)) "$work/none.png" 2>/dev/null; then
  fail "a page past the end rendered"
fi
if "$probe" render "$document" 1 "$work/bad.png" 5 2>/dev/null; then
  fail "a zoom of 5 % was accepted"
fi

# The spellchecker of a language described in a folder, over a user dictionary.
mkdir -p "$work/spell"
printf 'Paris\r\nMcDonald\r\n' > "$work/spell/user.tlx"
printf '[General]\r\nLanguage=1033\r\n[Editable Lexicons]\r\nCount=1\r\nLexicon1=user.tlx\r\n' > "$work/spell/en.ozc"
verdicts=$("$probe" spell --folder "$work/spell" 1033 MMXX MMMM McDONALD pARIS PARIS | tr '\n' ' ')
[ "$verdicts" = "MMXX right MMMM wrong McDONALD right pARIS wrong PARIS right " ] ||
  fail "spell verdicts: $verdicts"
# A document's word is read again without its possessive ending.
verdicts=$("$probe" spell --folder "$work/spell" 1033 "Paris's" "pARIS's" | tr '\n' ' ')
[ "$verdicts" = "Paris's right pARIS's wrong " ] || fail "possessive verdicts: $verdicts"
[ "$("$probe" spell --suggest --folder "$work/spell" 1033 Parsi)" = "Parsi wrong | Paris" ] || fail "spell suggestions"
# Without a folder, the spellcheckers the program ships.
verdicts=$("$probe" spell 1033 color colour | tr '\n' ' ')
[ "$verdicts" = "color right colour wrong " ] || fail "verdicts in the program's folder: $verdicts"
# English (Australia) has no spellchecker of its own: the British one serves it.
verdicts=$("$probe" spell 3081 colour color | tr '\n' ' ')
[ "$verdicts" = "colour right color wrong " ] || fail "verdicts for English (Australia): $verdicts"
if message=$("$probe" spell --folder "$work/spell" 1031 Haus 2>&1); then
  fail "a language without a description was checked"
fi
[ "$message" = "No spellchecker is installed for language German (Germany)." ] ||
  fail "no spellchecker: $message"
# The units the spell check takes: the ellipsis parts words, an abbreviation keeps its dot,
# an address stays whole and unchecked.
printf '{\\rtf1\\ansi \\lang1033 Wait...what, e.g. www.example.com\\par}' > "$work/words.rtf"
units=$("$probe" words "$work/words.rtf" | tr '\n' '|')
[ "$units" = "0:0 Wait|0:7 what|0:13 e.g.|0:18 www.example.com (address)|" ] || fail "word units: $units"
echo "docprobe smoke test passed"
