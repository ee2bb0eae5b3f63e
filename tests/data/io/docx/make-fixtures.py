#!/usr/bin/python3
"""Writes the DOCX fixtures next to this script, one small file per feature, made by
three producers: pandoc (from Markdown), python-docx, and LibreOffice (from flat ODF
sources written here). Two long documents of about 800 pages, one by pandoc and one by
LibreOffice, serve page counts.

Next to each NAME.docx it writes:
  NAME.txt    (NAME.txt.gz for the long documents) the body text as LibreOffice reads the file: the paragraphs of the body in
              order (tables and text boxes included, note texts, headers and footers and
              list labels left out), one a line;
  NAME.pages  for the long documents and the section fixtures: the page count when
              LibreOffice lays the file out (converted to PDF, its page objects counted).

Run it with the system Python (python3-docx lives there): /usr/bin/python3 make-fixtures.py.
The producers are needed only to make the fixtures, never to build or test; the fixtures
are checked in. The damaged packages in damaged/ are made elsewhere.
"""

import base64
import gzip
import os
import random
import re
import shutil
import struct
import subprocess
import sys
import tempfile
import xml.etree.ElementTree as ET
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))
WORK = tempfile.mkdtemp(prefix="docx-fixtures-")
PROFILE = "file://" + os.path.join(WORK, "profile")


def office(*args, cwd=None):
    """Runs LibreOffice headless with a private profile."""
    subprocess.run(["soffice", "-env:UserInstallation=" + PROFILE, "--headless", *args],
                   cwd=cwd, check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)


def png_bytes(width=48, height=32):
    """A small RGB gradient as a PNG file."""
    rows = b"".join(b"\0" + bytes(v for x in range(width)
                                  for v in (x * 255 // width, y * 255 // height, 160))
                    for y in range(height))

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body))

    header = struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(rows, 9))
            + chunk(b"IEND", b""))


# ---------------------------------------------------------------- reference text

ODF = {
    "office": "urn:oasis:names:tc:opendocument:xmlns:office:1.0",
    "text": "urn:oasis:names:tc:opendocument:xmlns:text:1.0",
    "draw": "urn:oasis:names:tc:opendocument:xmlns:drawing:1.0",
}
TEXT = "{%s}" % ODF["text"]
OFFICE = "{%s}" % ODF["office"]


def own_text(element):
    """The text of a paragraph without notes and without paragraphs nested in frames."""
    parts = [element.text or ""]
    for child in element:
        tag = child.tag
        if tag == TEXT + "tab":
            parts.append("\t")
        elif tag == TEXT + "s":
            parts.append(" " * int(child.get(TEXT + "c", "1")))
        elif tag == TEXT + "line-break":
            parts.append("\n")
        elif tag in (TEXT + "note", OFFICE + "annotation", TEXT + "number"):
            pass
        elif tag.startswith("{%s}" % ODF["draw"]):
            pass
        else:
            parts.append(own_text(child))
        parts.append(child.tail or "")
    return "".join(parts)


def body_paragraphs(element, out):
    """The paragraphs of the body in document order: a frame's paragraphs follow the
    paragraph that anchors it; note bodies are skipped."""
    for child in element:
        if child.tag in (TEXT + "p", TEXT + "h"):
            out.append(own_text(child).replace("\n", " "))
            frames = []
            for sub in child.iter():
                if sub is not child and sub.tag in (TEXT + "p", TEXT + "h"):
                    frames.append(sub)
            for sub in frames:
                if not any(a.tag == TEXT + "note-body" for a in ancestors(child, sub)):
                    out.append(own_text(sub).replace("\n", " "))
        elif child.tag in (TEXT + "note", TEXT + "tracked-changes", OFFICE + "forms",
                           TEXT + "sequence-decls", TEXT + "variable-decls"):
            continue
        else:
            body_paragraphs(child, out)


def ancestors(root, node):
    """The elements between root and node (exclusive), outermost first."""
    path = []

    def walk(element):
        for child in element:
            if child is node:
                return True
            path.append(child)
            if walk(child):
                return True
            path.pop()
        return False

    walk(root)
    return path


def converted(paths, kind):
    """LibreOffice's conversions of the files to kind (fodt, pdf), as (name, path) pairs."""
    out = os.path.join(WORK, kind)
    office("--convert-to", kind, "--outdir", out, *paths)
    for path in paths:
        name = os.path.splitext(os.path.basename(path))[0]
        yield name, os.path.join(out, name + "." + kind)


def write_reference(name, fodt_path, folder=HERE):
    """NAME.txt in folder: LibreOffice's reading of the body text."""
    root = ET.parse(fodt_path).getroot()
    body = root.find("office:body/office:text", ODF)
    lines = []
    body_paragraphs(body, lines)
    text = "".join(line.rstrip() + "\n" for line in lines).encode("utf-8")
    if len(text) > 100000:
        # The long documents' text is kept compressed; mtime 0 keeps the bytes stable.
        with gzip.GzipFile(os.path.join(folder, name + ".txt.gz"), "wb", mtime=0) as f:
            f.write(text)
    else:
        with open(os.path.join(folder, name + ".txt"), "wb") as f:
            f.write(text)


def write_page_count(name, pdf_path, folder=HERE):
    """NAME.pages in folder: the pages of LibreOffice's PDF of the file."""
    with open(pdf_path, "rb") as f:
        pdf = f.read()
    pages = len(re.findall(rb"/Type\s*/Page(?![a-zA-Z])", pdf))
    with open(os.path.join(folder, name + ".pages"), "w") as f:
        f.write("%d\n" % pages)


# ---------------------------------------------------------------- pandoc

def pandoc(name, markdown, *options, resources=()):
    folder = os.path.join(WORK, "pandoc")
    os.makedirs(folder, exist_ok=True)
    for file_name, data in resources:
        with open(os.path.join(folder, file_name), "wb") as f:
            f.write(data)
    source = os.path.join(folder, name + ".md")
    with open(source, "w", encoding="utf-8") as f:
        f.write(markdown)
    target = os.path.join(HERE, name + ".docx")
    subprocess.run(["pandoc", "-f", "markdown", "-t", "docx", *options, "-o", target, source],
                   cwd=folder, check=True)
    return target


SCRIPTS_MD = """\
# Scripts

Greek: Η γρήγορη καφέ αλεπού πηδάει πάνω από τον τεμπέλη σκύλο.

Cyrillic: Съешь же ещё этих мягких французских булок, да выпей чаю.

Hebrew: עטלף אבק נס דרך מזגן שהתפוצץ כי חם.

Arabic: نص حكيم له سر قاطع وذو شأن عظيم مكتوب على ثوب أخضر.

Chinese: 我能吞下玻璃而不伤身体。Japanese: いろはにほへと ちりぬるを。Korean: 다람쥐 헌 쳇바퀴에 타고파.

Devanagari: ऋषियों को सताने वाले दुष्ट राक्षसों के राजा रावण का सर्वनाश करने वाले.

Emoji beyond the basic plane: 😀 🎉 𝄞 and a flag 🇩🇪 inside Latin text.
"""

HEADINGS_MD = """\
# First heading

A body paragraph under the first heading.

## Second level

Text under the second level heading.

### Third level

> A block quotation set in its own style.

#### Fourth level

    a code block in a fixed-pitch style

Definition term
:   Its definition in another style.
"""

LISTS_MD = """\
Before the lists.

1. First numbered item
2. Second numbered item
    1. Nested numbered item
    2. Another nested item
        1. Third level item
3. Third numbered item

- A bullet
- Another bullet
    - A nested bullet
        - A third level bullet
- Back to the first level

After the lists.
"""

NOTES_MD = """\
A sentence with a footnote.[^one] Another sentence with a second note.[^two]

A second paragraph, and a third note.[^three]

[^one]: The first note's text.
[^two]: The second note, with *emphasis* in it.
[^three]: The third note.

    It has two paragraphs.
"""

TABLE_MD = """\
A grid table follows.

+----------------+----------------+--------------+
| Fruit          | Price          | Notes        |
+================+================+==============+
| Bananas        | 1.34           | - built-in   |
|                |                | - wrapper    |
+----------------+----------------+--------------+
| Oranges        | 2.10           | juicy        |
+----------------+----------------+--------------+

| Left | Centre | Right |
|:-----|:------:|------:|
| a    | b      | c     |
| dd   | ee     | ff    |

After the tables.
"""

FIELDS_MD = """\
# Introduction

See the [project page](https://example.org/docs?x=1&y=2) and the section
[Details](#details) below.

# Details {#details}

A paragraph with an e-mail link <mailto:someone@example.org>.

# Summary

The end.
"""

PICTURE_MD = """\
A paragraph before the picture.

![A gradient](gradient.png){width=2in}

Text after the picture with an inline one ![](gradient.png){width=0.5in} in the line.
"""

HRULE_MD = """\
Text above the rule.

---

Text below the rule.

* * *

The end.
"""


def make_pandoc_fixtures():
    made = [
        pandoc("pandoc-scripts", SCRIPTS_MD),
        pandoc("pandoc-headings", HEADINGS_MD),
        pandoc("pandoc-lists", LISTS_MD),
        pandoc("pandoc-notes", NOTES_MD),
        pandoc("pandoc-tables", TABLE_MD),
        pandoc("pandoc-fields", FIELDS_MD, "--toc"),
        pandoc("pandoc-picture", PICTURE_MD, resources=[("gradient.png", png_bytes())]),
        pandoc("pandoc-hrule", HRULE_MD),
    ]
    return made


# ---------------------------------------------------------------- python-docx

def save(document, name):
    target = os.path.join(HERE, name + ".docx")
    document.save(target)
    return target


def make_formatting():
    d = docx.Document()
    p = d.add_paragraph("Plain, ")
    p.add_run("bold, ").bold = True
    p.add_run("italic, ").italic = True
    p.add_run("underlined, ").underline = True
    r = p.add_run("struck, ")
    r.font.strike = True
    r = p.add_run("double struck, ")
    r.font.double_strike = True
    r = p.add_run("red, ")
    r.font.color.rgb = RGBColor(0xC0, 0x10, 0x20)
    r = p.add_run("highlighted, ")
    r.font.highlight_color = WD_COLOR_INDEX.YELLOW
    r = p.add_run("large, ")
    r.font.size = Pt(20)
    r = p.add_run("in Courier New, ")
    r.font.name = "Courier New"
    r = p.add_run("small capitals, ")
    r.font.small_caps = True
    r = p.add_run("capitals, ")
    r.font.all_caps = True
    p.add_run("E=mc")
    r = p.add_run("2")
    r.font.superscript = True
    p.add_run(" and H")
    r = p.add_run("2")
    r.font.subscript = True
    p.add_run("O.")
    p = d.add_paragraph("A centred paragraph with space before and after.")
    p.alignment = 1
    p.paragraph_format.space_before = Pt(12)
    p.paragraph_format.space_after = Pt(18)
    p = d.add_paragraph("An indented paragraph with a hanging first line and double spacing, "
                        "long enough to wrap onto a second line in the usual page width.")
    p.paragraph_format.left_indent = Twips(1440)
    p.paragraph_format.right_indent = Twips(720)
    p.paragraph_format.first_line_indent = Twips(-360)
    p.paragraph_format.line_spacing = 2.0
    p = d.add_paragraph("A justified paragraph that keeps with the next one and is long "
                        "enough to be justified across the whole width of the text area.")
    p.alignment = 3
    p.paragraph_format.keep_with_next = True
    d.add_paragraph("The last paragraph.")
    return save(d, "python-docx-formatting")


def make_styles():
    d = docx.Document()
    styles = d.styles
    base = styles.add_style("Base Text", 1)
    base.font.name = "Georgia"
    base.font.size = Pt(11)
    derived = styles.add_style("Derived Text", 1)
    derived.base_style = base
    derived.font.italic = True
    derived.paragraph_format.left_indent = Twips(720)
    derived.next_paragraph_style = base
    marker = styles.add_style("Marker", 2)
    marker.font.bold = True
    marker.font.color.rgb = RGBColor(0x20, 0x60, 0xA0)
    d.add_heading("A title", 0)
    d.add_heading("Heading one", 1)
    d.add_paragraph("In the base style.", style="Base Text")
    d.add_heading("Heading two", 2)
    p = d.add_paragraph("In the derived style, with a ", style="Derived Text")
    p.add_run("marked", style="Marker")
    p.add_run(" word.")
    d.add_heading("Heading three", 3)
    d.add_paragraph("A quotation.", style="Quote")
    d.add_paragraph("An intense quotation.", style="Intense Quote")
    d.add_paragraph("Back in Normal.")
    return save(d, "python-docx-styles")


def make_tabs():
    d = docx.Document()
    p = d.add_paragraph("Left\tCentre\tRight\tDecimal 12.50")
    stops = p.paragraph_format.tab_stops
    stops.add_tab_stop(Twips(2880), WD_TAB_ALIGNMENT.CENTER)
    stops.add_tab_stop(Twips(5760), WD_TAB_ALIGNMENT.RIGHT, WD_TAB_LEADER.DOTS)
    stops.add_tab_stop(Twips(7920), WD_TAB_ALIGNMENT.DECIMAL)
    p = d.add_paragraph("Chapter one\t7")
    p.paragraph_format.tab_stops.add_tab_stop(Twips(8640), WD_TAB_ALIGNMENT.RIGHT,
                                              WD_TAB_LEADER.DOTS)
    p = d.add_paragraph("Chapter two\t19")
    p.paragraph_format.tab_stops.add_tab_stop(Twips(8640), WD_TAB_ALIGNMENT.RIGHT,
                                              WD_TAB_LEADER.HEAVY)
    d.add_paragraph("Default\tstops\tonly\there.")
    return save(d, "python-docx-tabs")


def make_table_style():
    d = docx.Document()
    d.add_paragraph("A table in a table style with a merged heading row and a merged column.")
    table = d.add_table(rows=4, cols=3)
    table.style = "Light Grid Accent 1"
    table.alignment = WD_TABLE_ALIGNMENT.CENTER
    top = table.cell(0, 0).merge(table.cell(0, 2))
    top.text = "Merged across three columns"
    side = table.cell(1, 0).merge(table.cell(3, 0))
    side.text = "Merged down three rows"
    for row in range(1, 4):
        for column in range(1, 3):
            table.cell(row, column).text = "r%dc%d" % (row, column)
    d.add_paragraph("A plain grid:")
    grid = d.add_table(rows=2, cols=2)
    grid.style = "Table Grid"
    for i, cell in enumerate(grid._cells):
        cell.text = "cell %d" % (i + 1)
    d.add_paragraph("After the tables.")
    return save(d, "python-docx-tables")


def make_lists():
    d = docx.Document()
    d.add_paragraph("Before the lists.")
    for text, style in [("First", "List Number"), ("Second", "List Number"),
                        ("Nested", "List Number 2"), ("Third", "List Number"),
                        ("A bullet", "List Bullet"), ("Nested bullet", "List Bullet 2"),
                        ("Another bullet", "List Bullet")]:
        d.add_paragraph(text, style=style)
    d.add_paragraph("After the lists.")
    return save(d, "python-docx-lists")


def make_sections():
    d = docx.Document()
    first = d.sections[0]
    first.header.paragraphs[0].text = "Header of the portrait section"
    first.footer.paragraphs[0].text = "Footer of the portrait section"
    d.add_heading("Portrait section", 1)
    for i in range(1, 40):
        d.add_paragraph("Portrait paragraph %d. " % i + "Words fill the line. " * 6)
    second = d.add_section(WD_SECTION.NEW_PAGE)
    second.orientation = WD_ORIENT.LANDSCAPE
    second.page_width, second.page_height = first.page_height, first.page_width
    second.header.is_linked_to_previous = False
    second.footer.is_linked_to_previous = False
    second.header.paragraphs[0].text = "Header of the landscape section"
    second.footer.paragraphs[0].text = "Footer of the landscape section"
    d.add_heading("Landscape section", 1)
    for i in range(1, 30):
        d.add_paragraph("Landscape paragraph %d. " % i + "Words fill the wider line. " * 8)
    return save(d, "python-docx-sections")


def make_python_docx_fixtures():
    # python-docx is needed only here: the DOC fixtures reuse this script without it.
    global docx, WD_ORIENT, WD_SECTION, WD_TABLE_ALIGNMENT, WD_BREAK, WD_COLOR_INDEX
    global WD_TAB_ALIGNMENT, WD_TAB_LEADER, Pt, RGBColor, Twips
    import docx
    from docx.enum.section import WD_ORIENT, WD_SECTION
    from docx.enum.table import WD_TABLE_ALIGNMENT
    from docx.enum.text import WD_BREAK, WD_COLOR_INDEX, WD_TAB_ALIGNMENT, WD_TAB_LEADER
    from docx.shared import Pt, RGBColor, Twips
    return [make_formatting(), make_styles(), make_tabs(), make_table_style(), make_lists(),
            make_sections()]


# ---------------------------------------------------------------- LibreOffice

FODT_HEAD = """<?xml version="1.0" encoding="UTF-8"?>
<office:document xmlns:office="urn:oasis:names:tc:opendocument:xmlns:office:1.0"
 xmlns:style="urn:oasis:names:tc:opendocument:xmlns:style:1.0"
 xmlns:text="urn:oasis:names:tc:opendocument:xmlns:text:1.0"
 xmlns:table="urn:oasis:names:tc:opendocument:xmlns:table:1.0"
 xmlns:draw="urn:oasis:names:tc:opendocument:xmlns:drawing:1.0"
 xmlns:fo="urn:oasis:names:tc:opendocument:xmlns:xsl-fo-compatible:1.0"
 xmlns:xlink="http://www.w3.org/1999/xlink"
 xmlns:svg="urn:oasis:names:tc:opendocument:xmlns:svg-compatible:1.0"
 office:version="1.3" office:mimetype="application/vnd.oasis.opendocument.text">
"""

OUTLINE_LIST = """
 <text:list-style style:name="Outline">
  <text:list-level-style-number text:level="1" style:num-format="1" style:num-suffix="." text:display-levels="1">
   <style:list-level-properties text:list-level-position-and-space-mode="label-alignment">
    <style:list-level-label-alignment text:label-followed-by="listtab" fo:text-indent="-0.25in" fo:margin-left="0.25in"/>
   </style:list-level-properties></text:list-level-style-number>
  <text:list-level-style-number text:level="2" style:num-format="1" style:num-suffix="." text:display-levels="2">
   <style:list-level-properties text:list-level-position-and-space-mode="label-alignment">
    <style:list-level-label-alignment text:label-followed-by="listtab" fo:text-indent="-0.4in" fo:margin-left="0.65in"/>
   </style:list-level-properties></text:list-level-style-number>
  <text:list-level-style-number text:level="3" style:num-format="1" style:num-suffix="." text:display-levels="3">
   <style:list-level-properties text:list-level-position-and-space-mode="label-alignment">
    <style:list-level-label-alignment text:label-followed-by="listtab" fo:text-indent="-0.5in" fo:margin-left="1.15in"/>
   </style:list-level-properties></text:list-level-style-number>
 </text:list-style>
 <text:list-style style:name="Bullets">
  <text:list-level-style-bullet text:level="1" text:bullet-char="•">
   <style:list-level-properties text:list-level-position-and-space-mode="label-alignment">
    <style:list-level-label-alignment text:label-followed-by="listtab" fo:text-indent="-0.25in" fo:margin-left="0.25in"/>
   </style:list-level-properties></text:list-level-style-bullet>
  <text:list-level-style-bullet text:level="2" text:bullet-char="◦">
   <style:list-level-properties text:list-level-position-and-space-mode="label-alignment">
    <style:list-level-label-alignment text:label-followed-by="listtab" fo:text-indent="-0.25in" fo:margin-left="0.5in"/>
   </style:list-level-properties></text:list-level-style-bullet>
 </text:list-style>
"""


def fodt(styles, automatic, masters, body):
    return (FODT_HEAD + "<office:styles>" + styles + "</office:styles>"
            + "<office:automatic-styles>" + automatic + "</office:automatic-styles>"
            + "<office:master-styles>" + masters + "</office:master-styles>"
            + "<office:body><office:text>" + body + "</office:text></office:body>"
            + "</office:document>\n")


DEFAULT_MASTER = """<style:master-page style:name="Standard" style:page-layout-name="Portrait"/>"""
PORTRAIT_LAYOUT = """<style:page-layout style:name="Portrait"><style:page-layout-properties
 fo:page-width="8.5in" fo:page-height="11in" style:print-orientation="portrait"
 fo:margin-top="1in" fo:margin-bottom="1in" fo:margin-left="1in" fo:margin-right="1in"/>
 <style:header-style/><style:footer-style/></style:page-layout>"""


def libreoffice(name, content):
    folder = os.path.join(WORK, "lo")
    os.makedirs(folder, exist_ok=True)
    source = os.path.join(folder, name + ".fodt")
    with open(source, "w", encoding="utf-8") as f:
        f.write(content)
    office("--convert-to", "docx:MS Word 2007 XML", "--outdir", HERE, source)
    return os.path.join(HERE, name + ".docx")


def p(text, style=None, extra=""):
    attr = ' text:style-name="%s"' % style if style else ""
    return "<text:p%s>%s%s</text:p>" % (attr, text, extra)


def filler(label, count, words=40):
    rng = random.Random(label)
    vocabulary = ("layout page section column margin header footer paragraph word line text "
                  "number field table cell row note style list level indent tab picture").split()
    return "".join(p("%s %d. " % (label, i + 1)
                     + " ".join(rng.choice(vocabulary) for _ in range(words)) + ".")
                   for i in range(count))


def make_lo_lists():
    items = """
<text:list text:style-name="Outline">
 <text:list-item>""" + p("Chapter one") + """
  <text:list><text:list-item>""" + p("Section one point one") + """
    <text:list><text:list-item>""" + p("Subsection 1.1.1") + """</text:list-item></text:list>
   </text:list-item><text:list-item>""" + p("Section one point two") + """</text:list-item>
  </text:list></text:list-item>
 <text:list-item>""" + p("Chapter two") + """
  <text:list><text:list-item>""" + p("Section two point one") + """</text:list-item></text:list>
 </text:list-item>
</text:list>""" + p("Between the lists.") + """
<text:list text:style-name="Bullets">
 <text:list-item>""" + p("A bullet") + """
  <text:list><text:list-item>""" + p("A nested bullet") + """</text:list-item></text:list>
 </text:list-item>
 <text:list-item>""" + p("Another bullet") + """</text:list-item>
</text:list>"""
    return libreoffice("libreoffice-lists", fodt(OUTLINE_LIST, PORTRAIT_LAYOUT, DEFAULT_MASTER,
                                                 p("Before the lists.") + items + p("After the lists.")))


def make_lo_scripts():
    body = "".join(p(line) for line in SCRIPTS_MD.splitlines()[2::2])
    return libreoffice("libreoffice-scripts", fodt("", PORTRAIT_LAYOUT, DEFAULT_MASTER, body))


def make_lo_fields():
    toc = """<text:table-of-content text:name="Contents" text:protected="true">
 <text:table-of-content-source text:outline-level="3">
  <text:index-title-template>Contents</text:index-title-template>
  <text:table-of-content-entry-template text:outline-level="1" text:style-name="Contents_20_1">
   <text:index-entry-link-start/><text:index-entry-chapter/><text:index-entry-text/>
   <text:index-entry-tab-stop style:type="right" style:leader-char="."/>
   <text:index-entry-page-number/><text:index-entry-link-end/>
  </text:table-of-content-entry-template>
 </text:table-of-content-source>
 <text:index-body>
  <text:index-title text:name="Contents_Head">""" + p("Contents") + """</text:index-title>
  """ + p("Introduction\t1") + p("Details\t1") + """
 </text:index-body>
</text:table-of-content>"""
    body = (toc
            + '<text:h text:outline-level="1">Introduction</text:h>'
            + p('Page <text:page-number text:select-page="current">1</text:page-number> of '
                '<text:page-count>1</text:page-count>. See '
                '<text:a xlink:type="simple" xlink:href="https://example.org/manual">the manual</text:a>.')
            + '<text:h text:outline-level="1">Details</text:h>'
            + p('Written on <text:date text:fixed="true" text:date-value="2024-03-01">'
                'March 1, 2024</text:date>.'))
    masters = """<style:master-page style:name="Standard" style:page-layout-name="Portrait">
 <style:footer><text:p>Page <text:page-number text:select-page="current">1</text:page-number></text:p></style:footer>
</style:master-page>"""
    return libreoffice("libreoffice-fields", fodt("", PORTRAIT_LAYOUT, masters, body))


def make_lo_bookmarks():
    body = (p('<text:bookmark-start text:name="start"/>A marked span<text:bookmark-end text:name="start"/> '
              'and a point <text:bookmark text:name="point"/>here.')
            + p('A reference to the span: <text:bookmark-ref text:reference-format="text" '
                'text:ref-name="start">A marked span</text:bookmark-ref>.')
            + p("The end."))
    return libreoffice("libreoffice-bookmarks", fodt("", PORTRAIT_LAYOUT, DEFAULT_MASTER, body))


def make_lo_notes():
    def note(kind, number, text):
        return ('<text:note text:id="%s%d" text:note-class="%s"><text:note-citation>%d</text:note-citation>'
                "<text:note-body>%s</text:note-body></text:note>" % (kind, number, kind, number, p(text)))
    body = (p("A footnote here" + note("footnote", 1, "The first footnote.") + " and an endnote there"
              + note("endnote", 1, "The first endnote.") + ".")
            + p("A second footnote" + note("footnote", 2, "The second footnote, a little longer.") + ".")
            + p("The end."))
    return libreoffice("libreoffice-notes", fodt("", PORTRAIT_LAYOUT, DEFAULT_MASTER, body))


def make_lo_sections():
    layouts = PORTRAIT_LAYOUT + """<style:page-layout style:name="Wide"><style:page-layout-properties
 fo:page-width="11in" fo:page-height="8.5in" style:print-orientation="landscape"
 fo:margin-top="0.8in" fo:margin-bottom="0.8in" fo:margin-left="1in" fo:margin-right="1in"/>
 <style:header-style/><style:footer-style/></style:page-layout>
 <style:style style:name="ToWide" style:family="paragraph" style:master-page-name="Landscape"/>"""
    masters = """<style:master-page style:name="Standard" style:page-layout-name="Portrait">
 <style:header><text:p>Portrait header</text:p></style:header>
 <style:footer><text:p>Portrait footer, page <text:page-number text:select-page="current">1</text:page-number></text:p></style:footer>
</style:master-page>
<style:master-page style:name="Landscape" style:page-layout-name="Wide">
 <style:header><text:p>Landscape header</text:p></style:header>
 <style:footer><text:p>Landscape footer</text:p></style:footer>
</style:master-page>"""
    body = (filler("Portrait paragraph", 25)
            + p("The landscape section starts here.", "ToWide")
            + filler("Landscape paragraph", 25))
    return libreoffice("libreoffice-sections", fodt("", layouts, masters, body))


def make_lo_tables():
    cell = lambda text, extra="": "<table:table-cell%s>%s</table:table-cell>" % (extra, p(text))
    covered = "<table:covered-table-cell/>"
    body = (p("A table with merged cells.")
            + '<table:table table:name="Merged" table:style-name="Tbl">'
              '<table:table-column table:number-columns-repeated="3"/>'
            + "<table:table-row>" + cell("Across two", ' table:number-columns-spanned="2"') + covered
            + cell("c") + "</table:table-row>"
            + "<table:table-row>" + cell("Down two", ' table:number-rows-spanned="2"') + cell("e")
            + cell("f") + "</table:table-row>"
            + "<table:table-row>" + covered + cell("h") + cell("i") + "</table:table-row>"
            + "</table:table>" + p("After the table."))
    automatic = PORTRAIT_LAYOUT + """<style:style style:name="Tbl" style:family="table">
 <style:table-properties style:width="6in" table:align="margins"/></style:style>"""
    return libreoffice("libreoffice-tables", fodt("", automatic, DEFAULT_MASTER, body))


def make_lo_columns():
    automatic = PORTRAIT_LAYOUT + """<style:style style:name="Cols" style:family="section">
 <style:section-properties><style:columns fo:column-count="2" fo:column-gap="0.3in"/>
 </style:section-properties></style:style>"""
    body = (p("One column above.")
            + '<text:section text:style-name="Cols" text:name="Columns">'
            + filler("Column paragraph", 8, 30) + "</text:section>"
            + p("One column below."))
    return libreoffice("libreoffice-columns", fodt("", automatic, DEFAULT_MASTER, body))


def make_lo_picture():
    data = base64.b64encode(png_bytes()).decode()
    body = (p("A picture follows.")
            + p('<draw:frame draw:name="Gradient" text:anchor-type="as-char" svg:width="1.5in" '
                'svg:height="1in"><draw:image><office:binary-data>' + data
                + "</office:binary-data></draw:image></draw:frame>")
            + p("After the picture."))
    return libreoffice("libreoffice-picture", fodt("", PORTRAIT_LAYOUT, DEFAULT_MASTER, body))


def make_lo_textbox():
    body = (p('A paragraph that anchors a text box.<draw:frame draw:name="Box" '
              'text:anchor-type="paragraph" svg:x="3in" svg:y="0in" svg:width="2in" svg:height="1in">'
              '<draw:text-box>' + p("Text inside the box.") + "</draw:text-box></draw:frame>")
            + p("The paragraph after the box."))
    return libreoffice("libreoffice-textbox", fodt("", PORTRAIT_LAYOUT, DEFAULT_MASTER, body))


def make_libreoffice_fixtures():
    return [make_lo_scripts(), make_lo_lists(), make_lo_fields(), make_lo_bookmarks(),
            make_lo_notes(), make_lo_sections(), make_lo_tables(), make_lo_columns(),
            make_lo_picture(), make_lo_textbox()]


# ---------------------------------------------------------------- long documents

def long_markdown(pages):
    """About `pages` letter pages of headings, paragraphs, lists, tables and notes, the
    same text for the same count."""
    rng = random.Random(826)
    words = ("the page layout of a long document keeps headings lists tables and notes in "
             "order while every paragraph flows from one page to the next with its lines "
             "kept together where the reader expects them").split()

    def sentence():
        text = " ".join(rng.choice(words) for _ in range(rng.randint(8, 22)))
        return text[0].upper() + text[1:] + "."

    out = []
    note = 0
    for chapter in range(1, pages // 2 + 1):
        out.append("# Chapter %d\n" % chapter)
        for section in range(1, 4):
            out.append("## Section %d.%d\n" % (chapter, section))
            for _ in range(3):
                paragraph = " ".join(sentence() for _ in range(rng.randint(4, 9)))
                if rng.random() < 0.3:
                    note += 1
                    paragraph += "[^n%d]" % note
                    out.append(paragraph + "\n")
                    out.append("[^n%d]: %s\n" % (note, sentence()))
                else:
                    out.append(paragraph + "\n")
            if section == 2:
                for item in range(1, 5):
                    out.append("%d. %s" % (item, sentence()))
                    if item == 2:
                        out.append("    - %s" % sentence())
                        out.append("    - %s" % sentence())
                out.append("")
            if section == 3 and chapter % 2 == 0:
                out.append("| Item | Count | Remark |\n|:-----|------:|:-------|")
                for row in range(6):
                    out.append("| row %d | %d | %s |" % (row + 1, rng.randint(1, 999),
                                                        " ".join(rng.choice(words) for _ in range(5))))
                out.append("")
    return "\n".join(out) + "\n"


def make_long_documents(pages):
    markdown = long_markdown(pages)
    made = [pandoc("long-pandoc", markdown)]
    # The same text through LibreOffice's own DOCX writer.
    folder = os.path.join(WORK, "long")
    os.makedirs(folder, exist_ok=True)
    subprocess.run(["pandoc", "-f", "markdown", "-t", "odt", "-o",
                    os.path.join(folder, "long-libreoffice.odt"), "-"],
                   input=markdown.encode(), check=True)
    office("--convert-to", "docx:MS Word 2007 XML", "--outdir", HERE,
           os.path.join(folder, "long-libreoffice.odt"))
    made.append(os.path.join(HERE, "long-libreoffice.docx"))
    return made


def main():
    only = sys.argv[1:]
    try:
        made = []
        if not only or "small" in only:
            made += make_pandoc_fixtures() + make_python_docx_fixtures() + make_libreoffice_fixtures()
        if not only or "long" in only:
            made += make_long_documents(int(os.environ.get("LONG_PAGES", "800")))
        for name, fodt_path in converted(made, "fodt"):
            write_reference(name, fodt_path)
        paginated = [path for path in made if os.path.basename(path).startswith("long-")
                     or "sections" in os.path.basename(path)]
        for name, pdf_path in converted(paginated, "pdf"):
            write_page_count(name, pdf_path)
        for path in made:
            print("made", os.path.basename(path))
    finally:
        shutil.rmtree(WORK, ignore_errors=True)


if __name__ == "__main__":
    main()
