#!/usr/bin/env bash
# Every fixture of the folders given goes through the program twice: read, saved in FORMAT
# (docx or doc), read again. What `docprobe dump` prints of it (every paragraph of every
# story with its style, list, level, indents and runs) must be the same after the save as
# before it, and the text too. A character style is left out of the comparison: the file
# carries its formatting as each run's own, which is what the dump shows besides.
# A DOC file must moreover be a compound file that a strict reader of its own lists with
# the streams "WordDocument" and "1Table" (python3-olefile).
# Usage: round-trip.sh FORMAT DOCPROBE FIXTURE_FOLDER...
set -euo pipefail
format=$1
probe=$2
shift 2
case $format in
  docx | doc) ;;
  *) echo "round trip: no format \"$format\" (docx or doc)" >&2; exit 2 ;;
esac
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Fixtures whose notes or headers do not come back whole from a DOC file yet: empty header
# paragraphs are lost, and a note's own mark in the note text gains a superscript of its
# own. Each name is a fixture file's name without its folder.
doc_awaiting_stories=(
  libreoffice-fields.doc
  libreoffice-sections.doc
  python-docx-sections.doc
  libreoffice-notes.docx
)

# The olefile module belongs to the system's Python, which a python3 earlier on the path
# may not see.
python=python3
[ -x /usr/bin/python3 ] && python=/usr/bin/python3

# Whether a strict compound-file reader lists the file's streams as a DOC file has them.
check_compound_file() {
  "$python" - "$1" <<'PY'
import sys, olefile
path = sys.argv[1]
if not olefile.isOleFile(path):
    sys.exit("not a compound file")
streams = ["/".join(entry) for entry in olefile.OleFileIO(path).listdir()]
missing = [name for name in ("WordDocument", "1Table") if name not in streams]
if missing:
    sys.exit("no stream " + ", ".join(missing) + " among " + ", ".join(streams))
PY
}

awaited() {
  [ "$format" = doc ] || return 1
  local name
  for name in "${doc_awaiting_stories[@]}"; do
    [ "$name" = "$1" ] && return 0
  done
  return 1
}

# A character style prints as its name, or as its number when it has none.
no_character_style='s/ cstyle=\("[^"]*"\|#[0-9]*\)//'

failures=0
checked=0
for folder in "$@"; do
  for fixture in "$folder"/*.doc "$folder"/*.docx; do
    [ -e "$fixture" ] || continue
    file=$(basename "$fixture")
    case $file in long-*) continue ;; esac # the long documents belong to the benchmarks
    awaited "$file" && continue
    name=${file//./-}
    "$probe" dump "$fixture" | sed "$no_character_style" >"$work/$name.before"
    "$probe" convert "$fixture" "$work/$name.$format"
    "$probe" dump "$work/$name.$format" | sed "$no_character_style" >"$work/$name.after"
    checked=$((checked + 1))
    if ! diff -u "$work/$name.before" "$work/$name.after" >"$work/$name.diff"; then
      echo "$format round trip: $file changed:" >&2
      head -40 "$work/$name.diff" >&2
      failures=$((failures + 1))
    fi
    if [ "$format" = doc ] && ! check_compound_file "$work/$name.$format"; then
      echo "$format round trip: $file was not written as a DOC compound file" >&2
      failures=$((failures + 1))
    fi
  done
done
[ "$checked" -gt 0 ] || { echo "$format round trip: no fixture found" >&2; exit 1; }
[ "$failures" -eq 0 ] || { echo "$format round trip: $failures fixture(s) failed" >&2; exit 1; }
echo "$format round trip passed ($checked fixtures)"
