#!/bin/sh
# Writes the RTF fixtures that the reader tests open: documents of other programs,
# made from the sources in sources/ by LibreOffice and by AbiWord. Run it from any
# folder; it rewrites the .rtf files next to it. The two programs are only needed to
# make the fixtures, not to build or test.
# listtext-lists.rtf is not made here: it is written by hand in the way a widely used
# word processor writes lists (a "listtext" group before each list paragraph, old-style
# numbering beside the list table).
set -e
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# LibreOffice keeps a profile; a private one keeps runs apart from the user's.
office() {
    soffice -env:UserInstallation="file://$work/profile" --headless "$@" >/dev/null 2>&1
}

cp "$here/sources/formatted.html" "$here/sources/footnote.fodt" "$work/"
# Read as a Writer document: the web view has no RTF export.
office --infilter="HTML (StarWriter)" --convert-to rtf --outdir "$work/lo" "$work/formatted.html"
office --convert-to rtf --outdir "$work/lo" "$work/footnote.fodt"
# AbiWord reads no flat ODF: it gets the footnote document as a packed one.
office --convert-to odt --outdir "$work" "$work/footnote.fodt"
mkdir -p "$work/abi"
abiword --to=rtf -o "$work/abi/formatted.rtf" "$work/formatted.html" >/dev/null 2>&1
abiword --to=rtf -o "$work/abi/footnote.rtf" "$work/footnote.odt" >/dev/null 2>&1

cp "$work/lo/formatted.rtf" "$here/libreoffice-formatted.rtf"
cp "$work/lo/footnote.rtf" "$here/libreoffice-footnote.rtf"
cp "$work/abi/formatted.rtf" "$here/abiword-formatted.rtf"
cp "$work/abi/footnote.rtf" "$here/abiword-footnote.rtf"
