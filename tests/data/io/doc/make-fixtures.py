#!/usr/bin/python3
"""Writes the DOC fixtures next to this script: LibreOffice saves each DOCX fixture of
../docx as a Word 97-2003 document of the same name (its own binary writer, so the files
are what another word processor writes), and reads each DOC back for the references.

LibreOffice's DOC writer keeps at most 4,095 styles and writes the character styles
first: the long DOCX fixtures, whose lists bring thousands of list-label character styles,
come out without any paragraph style, so every reader falls back to its own defaults and
their page counts say nothing. long-office.doc serves page counts instead: the same text
as the long DOCX fixtures, written here as flat ODF with one list style per kind, saved
as DOC by LibreOffice.

The long documents are kept compressed, as NAME.doc.gz. Next to each NAME.doc it writes, as ../docx/make-fixtures.py does for DOCX:
  NAME.txt    (NAME.txt.gz for the long documents) the body text as LibreOffice reads the
              DOC: the paragraphs of the body in order, one a line;
  NAME.pages  for long-office.doc and the section fixtures: LibreOffice's page count.

Run it with the system Python: /usr/bin/python3 make-fixtures.py. LibreOffice is needed
only to make the fixtures, never to build or test; the fixtures are checked in.
"""

import gzip
import importlib.util
import os
import shutil
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
DOCX = os.path.join(HERE, "..", "docx")


def docx_fixture_script():
    """The DOCX fixture script, for its LibreOffice runner and reference writers."""
    spec = importlib.util.spec_from_file_location("docx_fixtures",
                                                  os.path.join(DOCX, "make-fixtures.py"))
    module = importlib.util.module_from_spec(spec)
    spec.loader.exec_module(module)
    return module


def sources(only):
    names = sorted(name for name in os.listdir(DOCX) if name.endswith(".docx"))
    return [os.path.join(DOCX, name) for name in names
            if not only or os.path.splitext(name)[0] in only]


def long_fodt(fixtures, pages):
    """The long documents' Markdown as flat ODF: headings, paragraphs with footnotes,
    numbered lists with bulleted sublists, tables."""
    escape = lambda text: text.replace("&", "&amp;").replace("<", "&lt;")
    notes = {}
    lines = fixtures.long_markdown(pages).splitlines()
    for line in lines:
        if line.startswith("[^") and "]: " in line:
            label, text = line[2:].split("]: ", 1)
            notes[label] = text

    def with_notes(text):
        parts = text.split("[^")
        out = escape(parts[0])
        for part in parts[1:]:
            label, rest = part.split("]", 1)
            out += ('<text:note text:id="%s" text:note-class="footnote"><text:note-citation/>'
                    "<text:note-body>%s</text:note-body></text:note>"
                    % (label, fixtures.p(escape(notes[label]), "Footnote")))
            out += escape(rest)
        return out

    body, items, rows = [], [], []

    def flush():
        if items:
            body.append('<text:list text:style-name="Numbers">' + "".join(items) + "</text:list>")
            items.clear()
        if rows:
            cells = lambda row: "".join("<table:table-cell>%s</table:table-cell>"
                                        % fixtures.p(escape(c.strip())) for c in row)
            body.append('<table:table table:style-name="Tbl"><table:table-column '
                        'table:number-columns-repeated="3"/>'
                        + "".join("<table:table-row>%s</table:table-row>" % cells(r) for r in rows)
                        + "</table:table>")
            rows.clear()

    for line in lines:
        if line.startswith("[^") or not line.strip():
            continue
        if line.startswith("|"):
            if not line.startswith("|:"):
                rows.append(line.strip("|").split("|"))
            continue
        if line.startswith("    - "):
            items[-1] = items[-1][: -len("</text:list-item>")] + (
                '<text:list text:style-name="Dots"><text:list-item>%s</text:list-item></text:list>'
                "</text:list-item>" % fixtures.p(escape(line[6:])))
            continue
        number, dot, rest = line.partition(". ")
        if dot and number.isdigit():
            items.append("<text:list-item>%s</text:list-item>" % fixtures.p(escape(rest)))
            continue
        flush()
        if line.startswith("#"):
            level = len(line) - len(line.lstrip("#"))
            body.append('<text:h text:style-name="Heading_20_%d" text:outline-level="%d">%s</text:h>'
                        % (level, level, escape(line.lstrip("# "))))
        else:
            body.append(fixtures.p(with_notes(line)))
    flush()
    styles = """<style:default-style style:family="paragraph"><style:text-properties
 style:font-name="Liberation Serif" fo:font-size="12pt"/></style:default-style>
<style:style style:name="Standard" style:family="paragraph"/>
<style:style style:name="Heading_20_1" style:display-name="Heading 1" style:family="paragraph"
 style:default-outline-level="1"><style:paragraph-properties fo:margin-top="0.17in"
 fo:margin-bottom="0.08in" fo:keep-with-next="always"/><style:text-properties fo:font-size="18pt"
 fo:font-weight="bold"/></style:style>
<style:style style:name="Heading_20_2" style:display-name="Heading 2" style:family="paragraph"
 style:default-outline-level="2"><style:paragraph-properties fo:margin-top="0.14in"
 fo:margin-bottom="0.08in" fo:keep-with-next="always"/><style:text-properties fo:font-size="14pt"
 fo:font-weight="bold"/></style:style>
<style:style style:name="Footnote" style:family="paragraph"><style:text-properties
 fo:font-size="10pt"/></style:style>""" + fixtures.OUTLINE_LIST.replace('"Outline"', '"Numbers"').replace(
        '"Bullets"', '"Dots"')
    automatic = fixtures.PORTRAIT_LAYOUT + """<style:style style:name="Tbl" style:family="table">
 <style:table-properties style:width="6.5in" table:align="margins"/></style:style>"""
    return fixtures.fodt(styles, automatic, fixtures.DEFAULT_MASTER, "".join(body))


def make_long_office(fixtures, pages):
    folder = os.path.join(fixtures.WORK, "long")
    os.makedirs(folder, exist_ok=True)
    source = os.path.join(folder, "long-office.fodt")
    with open(source, "w", encoding="utf-8") as f:
        f.write(long_fodt(fixtures, pages))
    fixtures.office("--convert-to", "doc:MS Word 97", "--outdir", HERE, source)
    return os.path.join(HERE, "long-office.doc")


def compress(path):
    """NAME.doc.gz in place of NAME.doc; mtime 0 keeps the bytes stable."""
    with open(path, "rb") as f, gzip.GzipFile(path + ".gz", "wb", mtime=0) as out:
        shutil.copyfileobj(f, out)
    os.remove(path)


def main():
    fixtures = docx_fixture_script()
    try:
        made = []
        # LibreOffice given no file waits for one: convert only when there are some.
        documents = sources(sys.argv[1:])
        for name, doc_path in fixtures.converted(documents, "doc") if documents else ():
            target = os.path.join(HERE, name + ".doc")
            shutil.move(doc_path, target)
            made.append(target)
        if not sys.argv[1:] or "long-office" in sys.argv[1:]:
            made.append(make_long_office(fixtures, int(os.environ.get("LONG_PAGES", "800"))))
        for name, fodt_path in fixtures.converted(made, "fodt"):
            fixtures.write_reference(name, fodt_path, HERE)
        # Only long-office.doc has the paragraph styles that make its page count mean
        # something (see above).
        paginated = [path for path in made if os.path.basename(path).startswith("long-office")
                     or "sections" in os.path.basename(path)]
        for name, pdf_path in fixtures.converted(paginated, "pdf"):
            fixtures.write_page_count(name, pdf_path, HERE)
        for path in made:
            if os.path.basename(path).startswith("long-"):
                compress(path)
            print("made", os.path.basename(path))
    finally:
        shutil.rmtree(fixtures.WORK, ignore_errors=True)


if __name__ == "__main__":
    main()
