// Stand-in: style ids, the styles part and the numbering part are being written.

#include "formats/DocxPackage.h"
#include "io/DocxWriter.h"

void PrepareDocxStyles(TDocxWriter&) {}

void WriteDocxNumbering(TDocxWriter&) {}

void WriteDocxStyles(TDocxWriter& writer)
{
    TXML& styles = writer.AddPart("word/styles.xml", "w:styles");
    TDocxWriter::AddNamespaces(
        styles, { { "r", OfficeRelationshipsNamespace }, { "w", WordMainNamespace } });
    writer.AddOverrideContentType("/word/styles.xml", DocxOfficeType(DocxStylesType));
    writer.AddRelationship(writer.Document(), DocxOfficeRelationship("styles"), "styles.xml");
}
