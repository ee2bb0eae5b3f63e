# odt-without-tables.py IN.odt OUT.odt: writes a copy of IN.odt whose body holds no tables
# (every outermost "table:table" element of content.xml left out, nested ones with it; the
# other members copied as they are). The program reads an ODT table as its cells'
# paragraphs, one under the other, so a document's page count can only be compared with
# its producer's once neither lays out a table. Prints how many tables were left out.
import re, sys, zipfile

TABLE_TAG = re.compile(r"<(/?)table:table(?=[\s/>])[^>]*?(/?)>")


def without_tables(xml):
    kept, depth, start, count = [], 0, 0, 0
    for tag in TABLE_TAG.finditer(xml):
        closing, empty = tag.group(1) == "/", tag.group(2) == "/"
        if not closing:
            if depth == 0:
                kept.append(xml[start:tag.start()])
                count += 1
            if not empty:
                depth += 1
            elif depth == 0:
                start = tag.end()
        elif depth > 0:
            depth -= 1
            if depth == 0:
                start = tag.end()
    kept.append(xml[start:] if depth == 0 else "")
    return "".join(kept), count


source, target = sys.argv[1], sys.argv[2]
with zipfile.ZipFile(source) as package, zipfile.ZipFile(target, "w") as copy:
    for member in package.infolist():
        data = package.read(member.filename)
        if member.filename == "content.xml":
            text, count = without_tables(data.decode("utf-8"))
            data = text.encode("utf-8")
            print(count)
        # The package's type must stay its first member and uncompressed.
        method = zipfile.ZIP_STORED if member.filename == "mimetype" else zipfile.ZIP_DEFLATED
        copy.writestr(member, data, compress_type=method)
