#!/usr/bin/env python3
"""Writes the damaged DOCX packages of this folder: each is a small good package with
one kind of damage, for the tests that open them through the open routine.

    python3 make-damaged.py [folder]

Only the Python standard library is used; the output is the same on every run."""

import os
import struct
import sys
import zlib

W = 'xmlns:w="http://schemas.openxmlformats.org/wordprocessingml/2006/main" ' \
    'xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships"'
OFFICE = 'application/vnd.openxmlformats-officedocument.'
RELS = 'http://schemas.openxmlformats.org/officeDocument/2006/relationships/'
PROLOG = '<?xml version="1.0" encoding="UTF-8" standalone="yes"?>\r\n'

CONTENT_TYPES = (PROLOG +
    '<Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types">'
    '<Default Extension="rels" ContentType="application/vnd.openxmlformats-package.relationships+xml"/>'
    '<Default Extension="xml" ContentType="application/xml"/>'
    '<Override PartName="/word/document.xml" ContentType="' + OFFICE +
    'wordprocessingml.document.main+xml"/>'
    '<Override PartName="/word/styles.xml" ContentType="' + OFFICE +
    'wordprocessingml.styles+xml"/>'
    '</Types>')
PACKAGE_RELS = (PROLOG +
    '<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">'
    '<Relationship Id="rId1" Type="' + RELS + 'officeDocument" Target="word/document.xml"/>'
    '</Relationships>')
STYLES = PROLOG + '<w:styles ' + W + '></w:styles>'


def document(body):
    return PROLOG + '<w:document ' + W + '><w:body>' + body + '</w:body></w:document>'


def paragraph(text):
    return '<w:p><w:r><w:t>' + text + '</w:t></w:r></w:p>'


def document_rels(relationships=''):
    return (PROLOG +
        '<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">' +
        relationships + '</Relationships>')


def deflate(data):
    packer = zlib.compressobj(9, zlib.DEFLATED, -15)
    return packer.compress(data) + packer.flush()


class Member:
    """One member as it is written: name, stored bytes, method and the numbers the
    archive gives for it (by default the true ones)."""

    def __init__(self, name, data, deflated=True):
        data = data.encode() if isinstance(data, str) else data
        self.name = name.encode()
        self.packed = deflate(data) if deflated else data
        self.method = 8 if deflated else 0
        self.crc = zlib.crc32(data)
        self.size = len(data)


def write_zip(members):
    """The archive of the members: local headers, the central directory, the end record."""
    out = bytearray()
    directory = bytearray()
    for m in members:
        offset = len(out)
        out += struct.pack('<IHHHHHIIIHH', 0x04034B50, 20, 0, m.method, 0, 0x21,
                           m.crc, len(m.packed), m.size, len(m.name), 0)
        out += m.name + m.packed
        directory += struct.pack('<IHHHHHHIIIHHHHHII', 0x02014B50, 20, 20, 0, m.method, 0,
                                 0x21, m.crc, len(m.packed), m.size, len(m.name), 0, 0, 0,
                                 0, 0, offset)
        directory += m.name
    end = struct.pack('<IHHHHIIH', 0x06054B50, 0, 0, len(members), len(members),
                      len(directory), len(out), 0)
    return bytes(out + directory + end)


def good_members(body=paragraph('Intact text.'), rels=document_rels()):
    return [Member('[Content_Types].xml', CONTENT_TYPES),
            Member('_rels/.rels', PACKAGE_RELS),
            Member('word/document.xml', document(body)),
            Member('word/_rels/document.xml.rels', rels),
            Member('word/styles.xml', STYLES)]


def truncated():
    # Cut inside the central directory: the end record is gone.
    whole = write_zip(good_members())
    return whole[:len(whole) - 60]


def bad_crc():
    # A stored main part with one letter changed after its CRC was taken.
    members = good_members()
    main = Member('word/document.xml', document(paragraph('Intact text.')), deflated=False)
    main.packed = main.packed.replace(b'Intact', b'Intakt')
    members[2] = main
    return write_zip(members)


def zeros_stream(head, mebibytes):
    """The head and mebibytes MiB of zeros as one raw deflate stream, and its CRC."""
    packer = zlib.compressobj(9, zlib.DEFLATED, -15)
    packed = bytearray(packer.compress(head))
    crc = zlib.crc32(head)
    block = bytes(1 << 20)
    for _ in range(mebibytes):
        packed += packer.compress(block)
        crc = zlib.crc32(block, crc)
    packed += packer.flush()
    return bytes(packed), crc


def deflate_bomb():
    # The main part inflates to 300 MiB and says so: more than a part may hold.
    head = document('').encode()[:-len('</w:body></w:document>')]
    packed, crc = zeros_stream(head, 300)
    main = Member('word/document.xml', b'')
    main.packed, main.crc, main.size = packed, crc, len(head) + (300 << 20)
    members = good_members()
    members[2] = main
    return write_zip(members)


def deflate_bomb_understated():
    # The main part claims its document only, while its deflate stream runs on into
    # 64 MiB of zeros: nothing past the claimed size is ever inflated.
    head = document(paragraph('Intact text.')).encode()
    packer = zlib.compressobj(9, zlib.DEFLATED, -15)
    packed = packer.compress(head) + packer.flush(zlib.Z_FULL_FLUSH)
    for _ in range(64):
        packed += packer.compress(bytes(1 << 20))
    packed += packer.flush()
    main = Member('word/document.xml', head)
    main.packed = packed
    members = good_members()
    members[2] = main
    return write_zip(members)


def dotdot_names():
    # Members whose names would leave any folder they were unpacked into, beside the
    # good parts.
    return write_zip(good_members() + [
        Member('../outside.xml', STYLES),
        Member('word/../../outside-too.xml', STYLES),
        Member('/absolute.xml', STYLES),
        Member('word\\..\\..\\backslashes.xml', STYLES),
    ])


def deep_nesting():
    # 10,000 nested elements in the main part.
    depth = 10000
    body = paragraph('Intact text.') + '<w:p>' * depth + '</w:p>' * depth
    return write_zip(good_members(body=body))


def rels_outside():
    # Relationships whose targets climb out of the package, or name absolute paths of
    # the machine: none of them is found, and the document opens without them.
    rels = document_rels(
        '<Relationship Id="rId1" Type="' + RELS + 'styles" Target="../../styles.xml"/>'
        '<Relationship Id="rId2" Type="' + RELS + 'image" Target="/../../etc/passwd"/>'
        '<Relationship Id="rId3" Type="' + RELS + 'image" Target="file:///etc/passwd"/>'
        '<Relationship Id="rId4" Type="' + RELS + 'image" Target="C:\\Windows\\win.ini"/>'
        '<Relationship Id="rId5" Type="' + RELS + 'numbering" Target="/etc/passwd"/>'
        '<Relationship Id="rId6" Type="' + RELS + 'hyperlink" Target="../../../x" '
        'TargetMode="External"/>')
    body = (paragraph('Intact text.') +
            '<w:p><w:hyperlink r:id="rId6"><w:r><w:t>link</w:t></w:r></w:hyperlink></w:p>')
    return write_zip(good_members(body=body, rels=rels))


FIXTURES = {
    'truncated.docx': truncated,
    'bad-crc.docx': bad_crc,
    'deflate-bomb.docx': deflate_bomb,
    'deflate-bomb-understated.docx': deflate_bomb_understated,
    'dotdot-names.docx': dotdot_names,
    'deep-nesting.docx': deep_nesting,
    'rels-outside.docx': rels_outside,
}


def main():
    folder = sys.argv[1] if len(sys.argv) > 1 else os.path.dirname(os.path.abspath(__file__))
    for name, make in FIXTURES.items():
        with open(os.path.join(folder, name), 'wb') as out:
            out.write(make())


if __name__ == '__main__':
    main()
