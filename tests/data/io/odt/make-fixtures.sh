#!/bin/sh
# Writes the ODT fixtures next to this script, made by two producers: LibreOffice (from
# the DOCX and RTF fixtures of tests/data/io and from sources/frames.fodt, lists.fodt,
# notes.fodt, pages.fodt and styles.rtf) and pandoc (from the Markdown files of sources/).
# The thumbnail LibreOffice adds is taken out of each package: no reader looks at it, and
# the files stay small enough to seed fuzzing. The producers are only needed to make the
# fixtures, never to build or test.
#
# Each NAME.odt has a NAME.txt beside it: the body text, one paragraph a line, as the
# program reads it. It was checked by hand against LibreOffice's own text export
# (soffice --convert-to "txt:Text (encoded):UTF8,LF,,,"), which differs only where the
# program reads otherwise on purpose: list labels, and the indents of contents entries,
# are no text; a picture stands as one blank; the paragraphs of a text box follow the
# paragraph that anchors it; a table's covered cells hold no paragraph; a line break
# ends in a carriage return; automatic note numbers are no text; and a field that shows
# nothing shows one blank.
set -e
here=$(cd "$(dirname "$0")" && pwd)
io=$(dirname "$here")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

office() {
    soffice -env:UserInstallation="file://$work/profile" --headless "$@" >/dev/null 2>&1
}

for name in bookmarks fields picture scripts sections tables; do
    cp "$io/docx/libreoffice-$name.docx" "$work/libreoffice-$name.docx"
done
cp "$io/libreoffice-formatted.rtf" "$here/sources/frames.fodt" "$here/sources/lists.fodt" \
    "$here/sources/notes.fodt" "$here/sources/pages.fodt" "$here/sources/styles.rtf" "$work/"
(cd "$work" && office --convert-to odt --outdir "$work" ./*.docx ./*.rtf ./*.fodt)
mv "$work/frames.odt" "$work/libreoffice-frames.odt"
mv "$work/lists.odt" "$work/libreoffice-lists.odt"
mv "$work/notes.odt" "$work/libreoffice-notes.odt"
mv "$work/pages.odt" "$work/libreoffice-pages.odt"
mv "$work/styles.odt" "$work/libreoffice-styles.odt"
for md in pandoc-text pandoc-scripts; do
    (cd "$here/sources" && pandoc "$md.md" -o "$work/$md.odt")
done
for odt in "$work"/*.odt; do
    zip -q -d "$odt" 'Thumbnails/*' >/dev/null 2>&1 || true
    cp "$odt" "$here/"
done

# The long documents (about 700 and 800 pages), for the benchmarks and the producers' check
# (tests/io/check-office-peers.sh): LibreOffice's from the long DOC fixture, pandoc's from the
# long DOCX one; beside each its producer's text (NAME.txt.gz) and page count (NAME.pages).
# The page count is that of the document without its tables: the program reads a table as
# its cells' paragraphs, so pages only compare where neither side lays out a table.
gunzip -c "$io/doc/long-libreoffice.doc.gz" >"$work/long-libreoffice.doc"
(cd "$work" && office --convert-to odt --outdir "$work" long-libreoffice.doc)
pandoc "$io/docx/long-pandoc.docx" -o "$work/long-pandoc.odt"
for name in long-libreoffice long-pandoc; do
    python3 "$io/../../io/odt-without-tables.py" "$work/$name.odt" "$work/$name-no-tables.odt" >/dev/null
    (cd "$work" && office --convert-to "txt:Text (encoded):UTF8" "$name.odt" &&
        office --convert-to pdf "$name-no-tables.odt")
    gzip -9 -c "$work/$name.txt" >"$here/$name.txt.gz"
    pdfinfo "$work/$name-no-tables.pdf" | awk '/^Pages:/ { print $2 }' >"$here/$name.pages"
    zip -q -d "$work/$name.odt" 'Thumbnails/*' >/dev/null 2>&1 || true
    cp "$work/$name.odt" "$here/"
done
