#!/usr/bin/python3
"""Writes the DOC fixtures next to this script: LibreOffice saves each DOCX fixture of
../docx as a Word 97-2003 document of the same name (its own binary writer, so the files
are what another word processor writes), and reads each DOC back for the references.

The long documents are kept compressed, as NAME.doc.gz. Next to each NAME.doc it writes, as ../docx/make-fixtures.py does for DOCX:
  NAME.txt    (NAME.txt.gz for the long documents) the body text as LibreOffice reads the
              DOC: the paragraphs of the body in order, one a line;
  NAME.pages  for the long documents and the section fixtures: LibreOffice's page count.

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


def compress(path):
    """NAME.doc.gz in place of NAME.doc; mtime 0 keeps the bytes stable."""
    with open(path, "rb") as f, gzip.GzipFile(path + ".gz", "wb", mtime=0) as out:
        shutil.copyfileobj(f, out)
    os.remove(path)


def main():
    fixtures = docx_fixture_script()
    try:
        made = []
        for name, doc_path in fixtures.converted(sources(sys.argv[1:]), "doc"):
            target = os.path.join(HERE, name + ".doc")
            shutil.move(doc_path, target)
            made.append(target)
        for name, fodt_path in fixtures.converted(made, "fodt"):
            fixtures.write_reference(name, fodt_path, HERE)
        paginated = [path for path in made if os.path.basename(path).startswith("long-")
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
