// docprobe: opens a document the way the program does and prints what was read.
//   docprobe text FILE   the main text as UTF-8, one paragraph a line
//   docprobe info FILE   the detected format and counts of what the document holds
//   docprobe convert IN OUT   saves IN in the format of OUT's extension (.rtf, .txt)
//   docprobe pages FILE  paginates the whole document and prints the page count
// Errors go to the standard error stream; the exit code is 0 on success, 1 when the
// document cannot be opened, 2 for a wrong command line.

#include "editing/TableRow.h"
#include "foundation/CodePages.h"
#include "io/DocumentFormat.h"
#include "io/FormatDetection.h"
#include "io/OpenDocument.h"
#include "io/SaveDocument.h"
#include "model/AutoList.h"
#include "model/Colors.h"
#include "model/Doc.h"
#include "model/DocObject.h"
#include "model/Field.h"
#include "model/Par.h"
#include "model/Section.h"
#include "model/StyleList.h"

#include <cctype>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <set>
#include <string>

namespace {

int Usage()
{
    std::cerr << "usage: docprobe text FILE\n"
                 "       docprobe info FILE\n"
                 "       docprobe convert IN OUT\n"
                 "       docprobe pages FILE\n";
    return 2;
}

bool IsEndMark(uint8_t code)
{
    return code == ccParagraphMark || code == ccSectionBreak || code == ccCellEnd ||
           code == ccRowEnd;
}

void PrintText(TDoc& doc)
{
    for (int32_t index = doc.StoryFirst(siMainText); index <= doc.StoryLast(siMainText); ++index) {
        if (doc.IsRowMarkPar(index))
            continue;
        const TPar& par = *doc.Par(index);
        int32_t length = par.Length();
        if (length > 0 && IsEndMark(par.CodeAt(length - 1)))
            --length;
        TTextSpan span;
        span.Start.Paragraph = index;
        span.Length = length;
        std::cout << WideToUtf8(doc.GetSpanTextW(span, 0)) << '\n';
    }
}

template <typename T>
int32_t LiveCount(const TIdTable<T>& table)
{
    int32_t count = 0;
    for (int32_t id = 1; id <= table.LastId(); ++id)
        count += table.Find(id) != nullptr ? 1 : 0;
    return count;
}

// The fonts and colours the text names: the document keeps no font or colour table of
// its own, its content streams name registered fonts and colour values directly.
void CollectFontsAndColors(const TDoc& doc, std::set<int32_t>& fonts, std::set<int32_t>& colors)
{
    fonts.insert(doc.DefaultCharFormat[TCharAttr::Font]);
    for (const TPar* par : doc.Paragraphs) {
        ForEachStreamTag(par->Stream.Data(), par->Stream.Size(), [&](TParTag tag, int32_t) {
            const auto attr = static_cast<TCharAttr>(tag.Kind);
            if (attr == TCharAttr::Font)
                fonts.insert(tag.Value);
            else if ((attr == TCharAttr::Color || attr == TCharAttr::Highlight ||
                      attr == TCharAttr::UnderlineColor) &&
                     tag.Value != ColorAuto)
                colors.insert(tag.Value);
            return true;
        });
    }
}

int32_t CountTables(const TDoc& doc)
{
    int32_t tables = 0;
    bool inTable = false;
    for (const TPar* par : doc.Paragraphs) {
        const bool table = par->IsTableParagraph();
        tables += table && !inTable ? 1 : 0;
        inTable = table;
    }
    return tables;
}

void PrintInfo(TDoc& doc, int32_t format)
{
    std::set<int32_t> fonts;
    std::set<int32_t> colors;
    CollectFontsAndColors(doc, fonts, colors);
    int32_t fields = 0;
    for (const TField* field : doc.FieldList)
        fields += field != nullptr && field->Kind == fkField ? 1 : 0;
    std::cout << "format: " << DocumentFormatName(format) << " (" << format << ")\n"
              << "paragraphs: main " << doc.StoryCounts[siMainText] << ", footnotes "
              << doc.StoryCounts[siFootnotes] << ", endnotes " << doc.StoryCounts[siEndnotes]
              << ", headers and footers " << doc.StoryCounts[siHeadersFooters] << '\n'
              << "sections: " << doc.Sections.size() << '\n'
              << "styles: " << doc.Styles->Count() << '\n'
              << "fonts: " << fonts.size() << '\n'
              << "colours: " << colors.size() << '\n'
              << "lists: " << LiveCount(doc.ListTable) << '\n'
              << "fields: " << fields << '\n'
              << "tables: " << CountTables(doc) << '\n'
              << "pictures: " << LiveCount(doc.ObjectTable) << '\n';
}

// The output format named by a file's extension; -1 for one we do not write.
int32_t FormatOfExtension(const std::string& name)
{
    const size_t dot = name.find_last_of('.');
    std::string extension = dot == std::string::npos ? std::string() : name.substr(dot + 1);
    for (char& c : extension)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (extension == "rtf")
        return dfRtf;
    if (extension == "txt")
        return dfPlainText;
    return -1;
}

int Convert(TDoc& doc, const std::string& output)
{
    const int32_t format = FormatOfExtension(output);
    if (format < 0) {
        std::cerr << "docprobe: cannot tell the format of \"" << output
                  << "\" (use .rtf or .txt)\n";
        return 2;
    }
    TDocSavingOptions options;
    options.Target = TDocSavingOptions::stFile;
    options.Format = format;
    options.FileName = output;
    options.Flags = sfCopy;
    options.Range = doc.GetMainTextRange();
    if (!doc.SaveToFile(options)) {
        std::cerr << "docprobe: cannot write \"" << output << "\"\n";
        return 1;
    }
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 3)
        return Usage();
    const std::string command = argv[1];
    const bool converting = command == "convert";
    if (converting ? argc != 4
                   : (argc != 3 || (command != "text" && command != "info" && command != "pages")))
        return Usage();

    TDoc doc(TDocVisibility::Hidden);
    TDocOpeningOptions options;
    options.Source = TDocOpeningOptions::osFile;
    options.FileName = argv[2];
    options.Format = DetectDocumentFormatCode;
    if (!doc.OpenDocument(options)) {
        std::cerr << "docprobe: cannot open \"" << argv[2] << "\"\n";
        return 1;
    }
    if (converting)
        return Convert(doc, argv[3]);
    if (command == "pages") {
        doc.PaginateAll();
        std::cout << doc.PageCount() << "\n";
    } else if (command == "text")
        PrintText(doc);
    else
        PrintInfo(doc, options.Format);
    return 0;
}
