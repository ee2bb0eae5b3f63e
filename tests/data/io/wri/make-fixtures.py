#!/usr/bin/env python3
"""Writes the Windows Write fixtures of this folder.

No program on the build machines writes Write files, so they are made here from the
documented layout, byte by byte:

- page 0, the header: identification 0xBE31, tool 0xAB00, the text end (offset 14), the
  paragraph page (18), the footnote, section, page-table and font-table pages (20-28, all the
  font table's here) and the page count (96);
- the text from byte 128, paragraphs ending with CR LF;
- character property pages from the first page after the text, then paragraph property
  pages: FODs of (run end, block offset) from byte 4, property blocks (a count byte and the
  bytes that replace the start of the default block) packed below the FOD count in byte 127;
- the font table: an entry count, then entries of a length, a family byte and a
  zero-ended face name, ended by a length of 0.

Each good fixture comes with the text `docprobe text` reads from it (NAME.txt); the damaged
ones (prefix "damaged-") must be refused with the read error.

Usage: make-fixtures.py [FOLDER]   (default: the folder of this script)
"""

import os
import struct
import sys

PAGE = 128
CR_LF = b"\r\n"
MAX_FODS = 20

# Paragraph flags.
HEADER = 0x02
PICTURE = 0x10

# Character positions: superscript and subscript as the editor writes them.
SUPERSCRIPT = 0x0C
SUBSCRIPT = 0xF4


def chp(bold=False, italic=False, font=0, size=24, underline=False, position=0):
    """A character property block (without its count byte)."""
    style = (1 if bold else 0) | (2 if italic else 0) | ((font & 0x3F) << 2)
    return bytes([1, style, size, 1 if underline else 0, (font >> 6) & 7, position])


def pap(align=0, right=0, left=0, first=0, line=240, flags=0, tabs=()):
    """A paragraph property block (without its count byte), trailing zeros dropped."""
    block = bytearray(78)
    block[0] = 0x3D
    block[1] = align
    block[2] = 0x1E
    struct.pack_into("<hhhh", block, 4, right, left, first, line)
    block[16] = flags
    for i, (position, kind) in enumerate(tabs):
        struct.pack_into("<HBB", block, 22 + 4 * i, position, kind, 0)
    return bytes(block).rstrip(b"\0")


def property_pages(start, runs):
    """Property pages for runs of (end offset, block or None for the defaults)."""
    pages = []
    pending = list(runs)
    while pending:
        page = bytearray(PAGE)
        struct.pack_into("<I", page, 0, start)
        blocks = {}
        low = 127  # blocks are packed downwards from the FOD count
        count = 0
        while pending and count < MAX_FODS:
            end, block = pending[0]
            fods_end = 4 + (count + 1) * 6
            if block is None or block in blocks:
                if fods_end > low:
                    break
                offset = 0xFFFF if block is None else blocks[block]
            else:
                at = low - 1 - len(block)
                if at < fods_end:
                    break
                page[at] = len(block)
                page[at + 1 : at + 1 + len(block)] = block
                low = at
                offset = blocks[block] = at - 4
            struct.pack_into("<IH", page, 4 + count * 6, end, offset)
            count += 1
            start = end
            pending.pop(0)
        page[127] = count
        pages.append(bytes(page))
    return pages


def font_table(names):
    table = bytearray(struct.pack("<H", len(names)))
    for name in names:
        entry = bytes([0]) + name.encode("cp1252") + b"\0"  # family byte, face name
        table += struct.pack("<H", len(entry)) + entry
    table += struct.pack("<H", 0)
    return bytes(table) + bytes(-len(table) % PAGE)


def write_file(pieces, fonts=("Arial", "Times New Roman", "Courier New"), font_page=None):
    """The bytes of a Write file. pieces: (text, chp block or None, pap block or None); a
    piece with a pap block ends a paragraph run, the pieces without one join the next."""
    text = b""
    char_runs = []
    par_runs = []
    for piece_text, char_block, par_block in pieces:
        text += piece_text
        end = PAGE + len(text)
        char_runs.append((end, char_block))
        if par_block is not False:
            par_runs.append((end, par_block))
    text_end = PAGE + len(text)
    body = text + bytes(-len(text) % PAGE)
    char_pages = property_pages(PAGE, char_runs)
    par_pages = property_pages(PAGE, par_runs)
    first_char_page = 1 + len(body) // PAGE
    par_page = first_char_page + len(char_pages)
    table_page = par_page + len(par_pages)
    table = font_table(fonts)
    page_count = table_page + len(table) // PAGE
    header = bytearray(PAGE)
    struct.pack_into("<HHH", header, 0, 0xBE31, 0, 0xAB00)
    struct.pack_into("<I", header, 14, text_end)
    struct.pack_into("<HHHHHH", header, 18, par_page, table_page, table_page, table_page,
                     table_page, table_page if font_page is None else font_page)
    struct.pack_into("<H", header, 96, page_count)
    return bytes(header) + body + b"".join(char_pages) + b"".join(par_pages) + table


def metafile():
    """A small placeable-free Windows metafile: a window, a filled rectangle, the end."""
    records = [
        struct.pack("<IHhh", 5, 0x020C, 100, 100),  # SetWindowExt
        struct.pack("<IHhh", 5, 0x020B, 0, 0),  # SetWindowOrg
        struct.pack("<IHhhhh", 7, 0x041B, 90, 90, 10, 10),  # Rectangle
        struct.pack("<IH", 3, 0),  # end of file
    ]
    body = b"".join(records)
    words = (18 + len(body)) // 2
    header = struct.pack("<HHHIHIH", 1, 9, 0x300, words, 0, 7, 0)
    return header + body


def picture(mode, data, width=1440, height=720, scale=1000):
    header = bytearray(40)
    struct.pack_into("<Hhh", header, 0, mode, 2540, 1270)
    struct.pack_into("<HH", header, 10, width, height)
    struct.pack_into("<IHH", header, 32, len(data), scale, scale)
    return bytes(header) + data


PLAIN = None
ARIAL_BOLD = chp(bold=True, font=0)
TIMES = chp(font=1)


def formatted():
    pieces = [
        (b"Bold Arial" + CR_LF, ARIAL_BOLD, pap(align=1)),
        (b"Italic large underlined" + CR_LF, chp(italic=True, font=1, size=36, underline=True),
         pap(align=2, right=360, left=720, first=-360, line=360)),
        (b"E = mc", TIMES, False),
        (b"2", chp(font=1, position=SUPERSCRIPT), False),
        (b" and H", TIMES, False),
        (b"2", chp(font=1, position=SUBSCRIPT), False),
        (b"O" + CR_LF, TIMES, pap(align=3)),
        (b"Name\tPrice" + CR_LF, chp(font=2, size=20), pap(tabs=((1440, 0), (2880, 3)))),
        (b"one \x96 two\nthree" + CR_LF, TIMES, pap()),
        (b"\x0cAfter the break" + CR_LF, PLAIN, None),
    ]
    return write_file(pieces), (
        "Bold Arial\nItalic large underlined\nE = mc2 and H2O\nName\tPrice\n"
        "one \u2013 twothree\n\fAfter the break\n")


def pictures():
    data = metafile()
    pieces = [
        (b"Page header" + CR_LF, TIMES, pap(flags=HEADER)),
        (b"Before the picture" + CR_LF, TIMES, pap()),
        (picture(0x08, data), PLAIN, pap(flags=PICTURE)),
        (b"Between" + CR_LF, TIMES, pap()),
        (picture(0xE3, b"\0" * 24), PLAIN, pap(flags=PICTURE)),
        (b"After" + CR_LF, TIMES, pap()),
    ]
    return write_file(pieces), "Before the picture\n Between\nAfter\n"


def shared_paragraph_run():
    """One paragraph run covers the first two paragraphs."""
    pieces = [
        (b"First centred" + CR_LF, TIMES, False),
        (b"Second centred" + CR_LF, TIMES, pap(align=1)),
        (b"Third right" + CR_LF, TIMES, pap(align=2)),
    ]
    return write_file(pieces), "First centred\nSecond centred\nThird right\n"


def many_runs():
    """More character runs than one page holds: 19 FODs and their one block fill the first
    page; the second page's first block lies where the first page's did, with other
    properties."""
    pieces = []
    expected = ""
    for i in range(30):
        word = "w%02d " % i
        pieces.append((word.encode(), chp(bold=i < 19, italic=i >= 19, font=1), False))
        expected += word
    pieces.append((CR_LF, TIMES, pap()))
    return write_file(pieces), expected + "\n"


def no_fonts():
    """The font table page is the page count: no fonts are read."""
    data = bytearray(write_file([(b"Default font" + CR_LF, chp(font=1), pap())]))
    page_count = struct.unpack_from("<H", data, 96)[0]
    struct.pack_into("<H", data, 28, page_count)
    return bytes(data), "Default font\n"


def bold_arial_word():
    return write_file([(b"Word" + CR_LF, ARIAL_BOLD, pap())]), "Word\n"


def damaged_fod_count():
    data = bytearray(bold_arial_word()[0])
    text_end = struct.unpack_from("<I", data, 14)[0]
    first_char_page = (text_end + PAGE - 1) // PAGE
    data[first_char_page * PAGE + 127] = 255
    return bytes(data)


def damaged_page_outside():
    data = bytearray(bold_arial_word()[0])
    struct.pack_into("<H", data, 18, 200)  # paragraph page
    return bytes(data)


def damaged_picture_past_file():
    data = bytearray(pictures()[0])
    at = PAGE + len(b"Page header" + CR_LF + b"Before the picture" + CR_LF)
    struct.pack_into("<I", data, at + 32, 1 << 20)
    return bytes(data)


def main():
    folder = sys.argv[1] if len(sys.argv) > 1 else os.path.dirname(os.path.abspath(__file__))
    good = {
        "formatted": formatted,
        "pictures": pictures,
        "shared-paragraph-run": shared_paragraph_run,
        "many-runs": many_runs,
        "no-fonts": no_fonts,
        "bold-arial-word": bold_arial_word,
    }
    for name, make in good.items():
        data, text = make()
        with open(os.path.join(folder, name + ".wri"), "wb") as f:
            f.write(data)
        with open(os.path.join(folder, name + ".txt"), "w", encoding="utf-8", newline="") as f:
            f.write(text)
    damaged = {
        "damaged-fod-count-255": damaged_fod_count,
        "damaged-page-outside-file": damaged_page_outside,
        "damaged-picture-past-file": damaged_picture_past_file,
    }
    for name, make in damaged.items():
        with open(os.path.join(folder, name + ".wri"), "wb") as f:
            f.write(make())


if __name__ == "__main__":
    main()
