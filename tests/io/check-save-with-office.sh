#!/bin/sh
# Checks that DOCX or DOC written by the program reads in an office suite as the program
# reads it: every document given is saved by docprobe in FORMAT and as RTF; soffice turns
# the FORMAT file into plain text and both saves into PDF. The office suite's text must
# hold at least 97 % of `docprobe text` of the document, and its page count of the FORMAT
# file must be within 5 % of its page count of the RTF. By default the long fixtures: the
# DOCX ones for docx, the DOC and DOCX ones for doc (a .gz is unpacked first). Not run by
# the test suite: it needs soffice and takes minutes.
#
#   tests/io/check-save-with-office.sh FORMAT [BUILD_DIR [DOCUMENT...]]
#                                           (FORMAT docx or doc; BUILD_DIR default: build)
#
# Exits 0 when every document passes, 1 otherwise, 2 for a wrong command line or when a
# tool is missing.
set -u
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
format=${1:-}
case $format in
docx | doc) shift ;;
*)
    echo "usage: check-save-with-office.sh docx|doc [BUILD_DIR [DOCUMENT...]]" >&2
    exit 2
    ;;
esac
build=${1:-$root/build}
[ $# -gt 0 ] && shift
docprobe=$build/tools/docprobe/docprobe
if [ $# -eq 0 ]; then
    set -- "$root"/tests/data/io/docx/long-*.docx
    [ "$format" = doc ] && set -- "$root"/tests/data/io/doc/long-*.doc.gz "$@"
fi

for tool in soffice python3 gzip; do
    if ! command -v $tool >/dev/null 2>&1; then
        echo "check-save-with-office: $tool is needed" >&2
        exit 2
    fi
done
if [ ! -x "$docprobe" ]; then
    echo "check-save-with-office: no docprobe at $docprobe (build it first)" >&2
    exit 2
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# The office suite keeps its profile here, apart from the user's.
profile="-env:UserInstallation=file://$work/profile"

pdf_pages() {
    python3 -c 'import re, sys; print(len(re.findall(rb"/Type\s*/Page[^s]", open(sys.argv[1], "rb").read())))' "$1"
}

failures=0
printf '%-28s %7s %10s %9s %7s\n' document text% "$format-pages" rtf-pages off%
for document in "$@"; do
    name=$(basename "$document" .gz)
    extension=${name##*.}
    name=${name%.*}-$extension
    source=$document
    case $document in
    *.gz)
        source=$work/$name.source.$extension
        gzip -dc "$document" >"$source"
        ;;
    esac
    "$docprobe" text "$source" >"$work/$name.reference.txt"
    "$docprobe" convert "$source" "$work/$name.$format" &&
        "$docprobe" convert "$source" "$work/$name.rtf" || {
        echo "check-save-with-office: $name was not saved" >&2
        failures=$((failures + 1))
        continue
    }
    (cd "$work" && soffice $profile --headless --convert-to txt:Text "$name.$format" >/dev/null 2>&1)
    mv "$work/$name.txt" "$work/$name.office.txt" 2>/dev/null
    (cd "$work" && soffice $profile --headless --convert-to pdf "$name.$format" >/dev/null 2>&1)
    mv "$work/$name.pdf" "$work/$name.$format.pdf" 2>/dev/null
    (cd "$work" && soffice $profile --headless --convert-to pdf "$name.rtf" >/dev/null 2>&1)
    if [ ! -f "$work/$name.office.txt" ] || [ ! -f "$work/$name.$format.pdf" ] ||
        [ ! -f "$work/$name.pdf" ]; then
        echo "check-save-with-office: soffice did not convert $name" >&2
        failures=$((failures + 1))
        continue
    fi
    share=$(python3 "$here/text-share.py" "$work/$name.reference.txt" "$work/$name.office.txt")
    saved_pages=$(pdf_pages "$work/$name.$format.pdf")
    rtf_pages=$(pdf_pages "$work/$name.pdf")
    off=$(python3 -c "print('%+.1f' % (100.0 * ($saved_pages - $rtf_pages) / max($rtf_pages, 1)))")
    failed=$(python3 -c "print(1 if $share < 97.0 or abs($saved_pages - $rtf_pages) > 0.05 * $rtf_pages else 0)")
    mark=""
    [ "$failed" -eq 0 ] || mark="  FAIL"
    printf '%-28s %7s %10s %9s %7s%s\n' "$name" "$share" "$saved_pages" "$rtf_pages" "$off" "$mark"
    failures=$((failures + failed))
done

if [ "$failures" -ne 0 ]; then
    echo "check-save-with-office: $failures document(s) below 97 % of the text or off by more than 5 % pages"
    exit 1
fi
echo "check-save-with-office: every document within bounds"
