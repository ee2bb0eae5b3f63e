#!/bin/sh
# Checks the DOCX, DOC and long ODT fixtures against their producers: for every
# tests/data/io/docx/*.docx, tests/data/io/doc/*.doc (and *.doc.gz, unpacked first) and
# tests/data/io/odt/long-*.odt, the share of the producer's body text (NAME.txt or
# NAME.txt.gz) that `docprobe text` gives in the same order, and where the producer's page
# count is kept (NAME.pages) the page count of `docprobe pages` (of an ODT without its
# tables, as that count was taken). Prints one line a file. Not run by the test suite: it reads long
# documents and paginates them.
#
#   tests/io/check-office-peers.sh [BUILD_DIR]     (default: build)
#
# Exits 0 when every file gives at least 97 % of the text and its page count within 5 %,
# 1 otherwise, 2 when a tool is missing. Needs python3 (its standard library) and diff.
set -u
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
build=${1:-$root/build}
docprobe=$build/tools/docprobe/docprobe
data=$root/tests/data/io

if [ ! -x "$docprobe" ]; then
    echo "check-office-peers: no docprobe at $docprobe (build it first)" >&2
    exit 2
fi
if ! command -v python3 >/dev/null 2>&1; then
    echo "check-office-peers: python3 is needed to compare the texts" >&2
    exit 2
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT


failures=0
printf '%-32s %7s %7s %9s %7s\n' file text% pages producer off%
for fixture in "$data"/docx/*.docx "$data"/doc/*.doc "$data"/doc/*.doc.gz "$data"/odt/long-*.odt; do
    [ -f "$fixture" ] || continue
    folder=$(dirname "$fixture")
    name=$(basename "$fixture")
    name=${name%.gz}
    if [ "$name" != "$(basename "$fixture")" ]; then
        gunzip -c "$fixture" >"$work/$name"
        fixture=$work/$name
    fi
    kind=${name##*.}
    name=${name%.*}
    reference=$folder/$name.txt
    [ -f "$reference" ] || reference=$folder/$name.txt.gz
    if [ ! -f "$reference" ]; then
        echo "check-office-peers: no producer text for $name" >&2
        failures=$((failures + 1))
        continue
    fi
    : >"$work/ours.txt"
    "$docprobe" text "$fixture" >"$work/ours.txt" 2>/dev/null
    share=$(python3 "$here/text-share.py" "$reference" "$work/ours.txt")
    failed=$(python3 -c "print(1 if $share < 97.0 else 0)")
    pages=- producer=- off=-
    if [ -f "$folder/$name.pages" ]; then
        producer=$(cat "$folder/$name.pages")
        paginated=$fixture
        # An ODT's count is its producer's of the document without tables (see
        # tests/data/io/odt/make-fixtures.sh): the program reads tables as paragraphs.
        if [ "$kind" = odt ]; then
            paginated=$work/$name-no-tables.odt
            python3 "$here/odt-without-tables.py" "$fixture" "$paginated" >/dev/null || paginated=
        fi
        pages=-
        [ -n "$paginated" ] && { pages=$("$docprobe" pages "$paginated" 2>/dev/null) || pages=-; }
        if [ "$pages" = - ]; then
            failed=1
        else
            off=$(python3 -c "print('%+.1f' % (100.0 * ($pages - $producer) / $producer))")
            failed=$(python3 -c "print(1 if $failed or abs($pages - $producer) > 0.05 * $producer else 0)")
        fi
    fi
    mark=""
    [ "$failed" -eq 0 ] || mark="  FAIL"
    printf '%-32s %7s %7s %9s %7s%s\n' "$name.$kind" "$share" "$pages" "$producer" "$off" "$mark"
    failures=$((failures + failed))
done

if [ "$failures" -ne 0 ]; then
    echo "check-office-peers: $failures file(s) below 97 % of the text or off by more than 5 % pages"
    exit 1
fi
echo "check-office-peers: every file within bounds"
