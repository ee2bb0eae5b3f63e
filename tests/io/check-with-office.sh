#!/bin/sh
# Checks that RTF written by the program reads in an office suite: every RTF fixture is
# opened and saved as RTF by docprobe, the result converted to flat ODF by soffice, and
# every line of the fixture's text (docprobe text) must be found in what soffice read;
# for text.rtf, which is made for it, bold and italic must survive as well. Not run by
# the test suite: it needs soffice.
#
#   tests/io/check-with-office.sh [BUILD_DIR]     (default: build)
#
# Exits 0 when every fixture passes, 1 on a mismatch, 2 when a tool is missing; prints
# a message and exits 0 without checking when soffice is not installed.
set -u
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
build=${1:-$root/build}
docprobe=$build/tools/docprobe/docprobe
data=$root/tests/data/io

if ! command -v soffice >/dev/null 2>&1; then
    echo "check-with-office: soffice is not installed, nothing checked"
    exit 0
fi
if [ ! -x "$docprobe" ]; then
    echo "check-with-office: no docprobe at $docprobe (build it first)" >&2
    exit 2
fi
if ! command -v python3 >/dev/null 2>&1; then
    echo "check-with-office: python3 is needed to read the converted documents" >&2
    exit 2
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# compare.py LINES FODT: prints every line of LINES that the document's text lacks.
# Both sides are squeezed: whitespace and control characters go, and the no-break and
# optional hyphens are compared as docprobe prints them. A note is left out of the
# paragraph that holds it: its text is a paragraph of its own, as docprobe prints it,
# and a custom mark is in the text already (the office program shows it once more as
# the note's label). Page numbers and dates are fields the office program computes anew, so a
# line that differs only in digits and month names counts as found.
cat >"$work/compare.py" <<'PYTHON'
import re, sys, xml.etree.ElementTree as ET

TEXT = "{urn:oasis:names:tc:opendocument:xmlns:text:1.0}"
OFFICE = "{urn:oasis:names:tc:opendocument:xmlns:office:1.0}"
MONTHS = re.compile("January|February|March|April|May|June|July|August|September|"
                    "October|November|December")

def squeeze(text):
    text = text.replace("\u2011", "-").replace("\u00ad", "")
    return "".join(c for c in text if not c.isspace() and c >= " ")

def masked(text):
    return re.sub("[0-9]+", "#", MONTHS.sub("M", text))

def own_text(element):
    parts = [element.text or ""]
    for child in element:
        if child.tag not in (TEXT + "note", TEXT + "p", TEXT + "h", OFFICE + "binary-data"):
            parts.append(own_text(child))
        parts.append(child.tail or "")
    return "".join(parts)

root = ET.parse(sys.argv[2]).getroot()
paragraphs = [squeeze(own_text(e)) for e in root.iter() if e.tag in (TEXT + "p", TEXT + "h")]
document = "\n".join(paragraphs)
missing = 0
with open(sys.argv[1], encoding="utf-8") as lines:
    for line in lines:
        text = squeeze(line)
        if not text or text in document or masked(text) in masked(document):
            continue
        print("text not found: " + line.rstrip("\n"))
        missing += 1
sys.exit(1 if missing else 0)
PYTHON

failures=0
for fixture in "$data"/roundtrip/*.rtf "$data"/*.rtf; do
    name=$(basename "$fixture" .rtf)
    out=$work/$name
    mkdir -p "$out"
    if ! "$docprobe" convert "$fixture" "$out/$name.rtf"; then
        echo "FAIL $name: docprobe cannot convert it"
        failures=$((failures + 1))
        continue
    fi
    # soffice keeps a profile; a private one keeps the run apart from the user's.
    soffice -env:UserInstallation="file://$work/profile" --headless --convert-to fodt \
        --outdir "$out" "$out/$name.rtf" >/dev/null 2>&1
    if [ ! -s "$out/$name.fodt" ]; then
        echo "FAIL $name: soffice did not convert the saved RTF"
        failures=$((failures + 1))
        continue
    fi
    "$docprobe" text "$fixture" >"$out/lines.txt"
    failed=0
    if ! python3 "$work/compare.py" "$out/lines.txt" "$out/$name.fodt" >"$out/missing.txt"; then
        sed "s/^/FAIL $name: /" "$out/missing.txt"
        failed=1
    fi
    if [ "$name" = text ]; then
        # The formats the text itself was given are the document's automatic styles.
        sed -n '/<office:automatic-styles/,/<\/office:automatic-styles>/p' \
            "$out/$name.fodt" >"$out/styles.xml"
        for style in 'fo:font-weight="bold"' 'fo:font-style="italic"'; do
            if ! grep -qF "$style" "$out/styles.xml"; then
                echo "FAIL $name: no automatic style with $style"
                failed=1
            fi
        done
    fi
    if [ "$failed" -eq 0 ]; then
        echo "ok   $name"
    else
        failures=$((failures + 1))
    fi
done

if [ "$failures" -ne 0 ]; then
    echo "check-with-office: $failures fixture(s) failed"
    exit 1
fi
echo "check-with-office: all fixtures passed"
