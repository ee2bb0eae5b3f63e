// docprobe: opens a document the way the program does and prints what was read.
//   docprobe text FILE   the main text as UTF-8, one paragraph a line
//   docprobe info FILE   the detected format and counts of what the document holds
//   docprobe dump FILE   every paragraph of every story with its style, list (numbered
//                        in the order the lists first appear) and level, outline level
//                        and indents, then its runs with the character attributes that
//                        differ from the default format (a font with its character set
//                        when that names a script or symbols)
//   docprobe convert IN OUT   saves IN in the format of OUT's extension (.rtf, .doc,
//                        .docx, .txt)
//   docprobe pages FILE  paginates the whole document and prints the page count
//   docprobe render FILE PAGE OUT.png [ZOOM]   paints page PAGE (1-based) at ZOOM
//                        percent (default 100) into a PNG, as printing paints it
//   docprobe print FILE OUT.pdf [OPTIONS]   paginates and prints the document into a PDF
//                        file with the print engine; OPTIONS are the print dialog's choices:
//                        --pages RANGE (as "1,3;5-7"), --odd or --even, --reverse,
//                        --per-sheet N (1, 2, 4, 6, 8, 16), --booklet SIZE (4 to 64 by 4)
//                        or --booklet max, --copies N, --collate
//   docprobe run IN SCRIPT OUT   runs SCRIPT's operations on IN, one a line, and saves
//                        the result as OUT (.rtf, .doc, .docx, .txt); SCRIPT - reads the
//                        standard input; docprobe run --help lists the operations
//   docprobe frequencies FILE   every word and phrase the frequency list counts, with
//                        its count
// Errors go to the standard error stream; the exit code is 0 on success, 1 when the
// document cannot be opened, 2 for a wrong command line, 3 for a script line that
// cannot run (named by its line number).

#include "OperationScript.h"
#include "PrintProbe.h"
#include "FrequenciesProbe.h"
#include "HyphenationProbe.h"
#include "SpellProbe.h"
#include "SpellcheckProbe.h"
#include "WordsProbe.h"
#include "commands/ProgramHooks.h"
#include "foundation/CodePages.h"
#include "foundation/MessageDialog.h"
#include "foundation/Stream.h"
#include "imaging/PngImage.h"
#include "io/FormatDetection.h"
#include "io/SaveDocument.h"
#include "layout/BoxPainter.h"
#include "layout/Page.h"
#include "model/AutoList.h"
#include "model/Colors.h"
#include "model/Doc.h"
#include "model/DocObject.h"
#include "model/DocumentFormat.h"
#include "model/Field.h"
#include "model/FontManager.h"
#include "model/MainFormServices.h"
#include "model/OpenDocument.h"
#include "model/Par.h"
#include "model/ParagraphStream.h"
#include "model/Section.h"
#include "model/StyleList.h"
#include "model/TableRow.h"
#include "platform/Bitmap.h"
#include "platform/DeviceContext.h"
#include "platform/Fonts.h"
#include "platform/ServiceBitmap.h"

#include <cctype>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iomanip>
#include <iostream>
#include <map>
#include <set>
#include <sstream>
#include <string>

namespace {

int Usage()
{
    std::cerr << "usage: docprobe text FILE\n"
                 "       docprobe info FILE\n"
                 "       docprobe dump FILE\n"
                 "       docprobe convert IN OUT\n"
                 "       docprobe pages FILE\n"
                 "       docprobe render FILE PAGE OUT.png [ZOOM]\n"
                 "       docprobe print FILE OUT.pdf [--pages RANGE] [--odd|--even] [--reverse]\n"
                 "                      [--per-sheet N] [--booklet SIZE|max] [--copies N] [--collate]\n"
                 "       docprobe run IN SCRIPT OUT\n"
                 "       docprobe spell [--suggest] [--folder DIR] LANG WORD...\n"
                 "       docprobe hyphenate [--data FILE] LANG WORD...\n"
                 "       docprobe words FILE\n"
                 "       docprobe frequencies FILE\n"
                 "       docprobe spellcheck FILE\n";
    return 2;
}

int ScriptHelp()
{
    std::cout << "docprobe run IN SCRIPT OUT: one operation a line, paragraphs counted from 0 "
                 "over the whole document, '#' starts a comment.\n";
    for (const std::string& line : TOperationScript::Synopsis())
        std::cout << "  " << line << '\n';
    std::cout << "SEPARATOR: paragraphs, tab, comma, one character, or a character code.\n";
    return 0;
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
        for (const TStreamItem& item : TStreamItems(*par)) {
            if (!item.IsTag())
                continue;
            const TParTag& tag = item.Tag;
            const auto attr = static_cast<TCharAttr>(tag.Kind);
            if (attr == TCharAttr::Font)
                fonts.insert(tag.Value);
            else if ((attr == TCharAttr::Color || attr == TCharAttr::Highlight ||
                      attr == TCharAttr::UnderlineColor) &&
                     tag.Value != ColorAuto)
                colors.insert(tag.Value);
        }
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

// What dump shows for a position that holds no plain character: nothing for the marks
// that end a paragraph, a name in angle brackets for breaks and objects; nullptr for text.
const char* CodeName(uint8_t code)
{
    switch (code) {
    case ccTab:
        return "<tab>";
    case ccLineBreak:
        return "<line>";
    case ccPageBreak:
        return "<page>";
    case ccColumnBreak:
        return "<column>";
    case ccPicture:
        return "<picture>";
    case ccOleObject:
        return "<object>";
    case ccNoteNumber:
        return "<note>";
    default:
        return IsEndMark(code) ? "" : nullptr;
    }
}

// The text of a run for dump, quoted, so that a line never breaks inside a run.
std::string QuotedRunText(std::u16string_view text, const TPar& par, int32_t start)
{
    std::u16string quoted = u"\"";
    for (size_t i = 0; i < text.size(); ++i) {
        const char* name = CodeName(par.CodeAt(start + static_cast<int32_t>(i)));
        if (name != nullptr) {
            for (; *name != 0; ++name)
                quoted += static_cast<char16_t>(*name);
        } else if (text[i] < 0x20) {
            quoted += u"<?>";
        } else {
            if (text[i] == u'"' || text[i] == u'\\')
                quoted += u'\\';
            quoted += text[i];
        }
    }
    return WideToUtf8(quoted + u'"');
}

std::string StyleNameOf(const TDoc& doc, int32_t index)
{
    const TStyle* style = doc.Styles ? doc.Styles->Find(index) : nullptr;
    std::string name(1, style ? '"' : '#');
    name += style ? style->Name + '"' : std::to_string(index);
    return name;
}

std::string ColorText(int32_t value)
{
    if (value == ColorAuto)
        return "auto";
    std::ostringstream text;
    // Stored as 0x00BBGGRR; written the way colours are usually read, red first.
    const auto bits = static_cast<uint32_t>(value);
    text << '#' << std::hex << std::setfill('0') << std::setw(2) << (bits & 0xFF) << std::setw(2)
         << ((bits >> 8) & 0xFF) << std::setw(2) << ((bits >> 16) & 0xFF);
    return text.str();
}

// The character set of a font entry when it names a script or symbols. ANSI and "whatever
// the face offers" print nothing: readers pick either for text no code page holds, and
// neither changes what the text shows.
std::string ScriptCharsetText(int32_t font)
{
    const TRegFont* entry = GetFontManager().RegFont(font);
    if (entry == nullptr || entry->Charset == NotSet || entry->Charset == csAnsi ||
        entry->Charset == csDefault)
        return {};
    return "/charset=" + std::to_string(entry->Charset);
}

// The character attributes of a run that differ from the format a paragraph starts
// with, one word each, "name=value" where the value says more than "on".
std::string SetAttributes(const TDoc& doc, const TCharFormat& format)
{
    static const char* const names[TCharFormat::Count] = {
        "font",      "size",      "bold",   "italic",  "strike",  "dstrike", "underline", "ulcolor",
        "cstyle",    "smallcaps", "caps",   "shadow",  "outline", "emboss",  "engrave",   "color",
        "highlight", "vpos",      "hscale", "spacing", "offset",  "kerning", "lang"
    };
    const TCharFormat& base = ::DefaultCharFormat();
    std::string text;
    for (int a = 0; a < TCharFormat::Count; ++a) {
        const int32_t value = format[a];
        if (value == base[a])
            continue;
        text += ' ';
        text += names[a];
        switch (static_cast<TCharAttr>(a)) {
        case TCharAttr::Font:
            text += "=\"" + GetFontManager().GetFontRefName(value) + '"' + ScriptCharsetText(value);
            break;
        case TCharAttr::CharStyle:
            text += '=' + StyleNameOf(doc, value);
            break;
        case TCharAttr::Color:
        case TCharAttr::Highlight:
        case TCharAttr::UnderlineColor:
            text += '=' + ColorText(value);
            break;
        case TCharAttr::Bold:
        case TCharAttr::Italic:
        case TCharAttr::Strike:
        case TCharAttr::DoubleStrike:
        case TCharAttr::SmallCaps:
        case TCharAttr::AllCaps:
        case TCharAttr::Shadow:
        case TCharAttr::Outline:
        case TCharAttr::Emboss:
        case TCharAttr::Engrave:
            if (value != 1)
                text += '=' + std::to_string(value);
            break;
        default:
            text += '=' + std::to_string(value);
        }
    }
    return text;
}

// Lists are named by the order in which the dump first meets them, not by their ids in
// the document, so that two routes of one document print the same names.
using TListNames = std::map<int32_t, int32_t>;

void DumpParagraph(TDoc& doc, int32_t index, const char* story, TListNames& lists)
{
    TPar& par = *doc.Par(index);
    const TParFormat& format = par.Format;
    std::cout << story << ' ' << index << ": style " << StyleNameOf(doc, format[TParAttr::Style]);
    const int32_t listId = format[TParAttr::List];
    if (const TAutoList* list = listId != 0 && listId != NotSet ? doc.ListById(listId) : nullptr) {
        const int32_t name =
            lists.emplace(listId, static_cast<int32_t>(lists.size()) + 1).first->second;
        std::cout << " list " << name << " level " << format[TParAttr::ListLevel] << ' '
                  << (list->LevelIsBullet(format[TParAttr::ListLevel]) ? "bullet" : "numbered");
        const std::u16string label = ParagraphListLabel(par, TLabelFollower::Omitted);
        if (!label.empty())
            std::cout << " label \"" << WideToUtf8(label) << '"';
    }
    if (format[TParAttr::OutlineLevel] != 9)
        std::cout << " outline " << format[TParAttr::OutlineLevel] + 1;
    std::cout << " indents " << format[TParAttr::LeftIndent] << ' ' << format[TParAttr::FirstIndent]
              << ' ' << format[TParAttr::RightIndent];
    if (par.IsTableParagraph())
        std::cout << " in-table";
    std::cout << '\n';

    NormalizeParagraphStream(par);
    BuildParagraphWideText(par);
    const std::u16string_view wide(reinterpret_cast<const char16_t*>(par.WideText->Data()),
                                   static_cast<size_t>(par.Length()));
    TCharFormat current = ::DefaultCharFormat();
    TCharFormat runFormat = current;
    int32_t runStart = 0;
    int32_t position = 0;
    // A run of nothing but the paragraph's end mark is left out: the mark shows no text.
    const auto printRun = [&] {
        if (position > runStart && !(position == runStart + 1 && IsEndMark(par.CodeAt(runStart))))
            std::cout << "  "
                      << QuotedRunText(wide.substr(runStart, position - runStart), par, runStart)
                      << SetAttributes(doc, runFormat) << '\n';
    };
    for (const TStreamItem& item : TStreamItems(par)) {
        if (item.IsTag() && item.Tag.Kind <= tkLastCharAttr) {
            current[item.Tag.Kind] = item.Tag.Value;
            continue;
        }
        if (item.Positions() == 0)
            continue;
        // A run goes on while it prints the same: two entries of one face that differ in
        // nothing printed split no run.
        if (current != runFormat && SetAttributes(doc, current) != SetAttributes(doc, runFormat)) {
            printRun();
            runStart = position;
        }
        runFormat = current;
        position = std::min(item.Position + item.Positions(), par.Length());
    }
    printRun();
}

// Every story in the order the document keeps them; the row marks of tables hold no
// text and are left out, as `text` leaves them out.
void PrintDump(TDoc& doc)
{
    // The list labels are made while the paragraphs are laid out.
    doc.PaginateAll();
    static const char* const stories[StoryCount] = { "main", "footnote", "endnote", "header" };
    TListNames lists;
    for (int32_t story = 0; story < StoryCount; ++story) {
        for (int32_t index = doc.StoryFirst(story); index <= doc.StoryLast(story); ++index) {
            if (!doc.IsRowMarkPar(index))
                DumpParagraph(doc, index, stories[story], lists);
        }
    }
}

// The output format named by a file's extension; -1 for one we do not write.
int32_t FormatOfExtension(const std::string& name)
{
    const size_t dot = name.find_last_of('.');
    std::string extension = dot == std::string::npos ? std::string() : name.substr(dot + 1);
    for (char& c : extension)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (extension == "rtf")
        return fmtRtf;
    if (extension == "txt")
        return fmtPlainText;
    if (extension == "doc")
        return fmtWordBinary;
    if (extension == "docx")
        return fmtOfficeOpenXml;
    return -1;
}

int Convert(TDoc& doc, const std::string& output)
{
    const int32_t format = FormatOfExtension(output);
    if (format < 0) {
        std::cerr << "docprobe: cannot tell the format of \"" << output
                  << "\" (use .rtf, .doc, .docx or .txt)\n";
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

bool ParseNumber(const char* text, int32_t& value)
{
    const char* end = text + std::strlen(text);
    const auto [last, error] = std::from_chars(text, end, value);
    return error == std::errc() && last == end;
}

// The painted page as a 24-bit picture; the canvas's pixels are 0x??RRGGBB.
TBitmap ToBitmap(const TServiceBitmap& canvas)
{
    TBitmap bitmap;
    bitmap.SetSize(canvas.Width(), canvas.Height(), TPixelFormat::pf24bit);
    for (int32_t y = 0; y < canvas.Height(); ++y) {
        for (int32_t x = 0; x < canvas.Width(); ++x)
            bitmap.SetPixel(x, y, canvas.Pixel(x, y) & 0xFFFFFF);
    }
    return bitmap;
}

// Paints one page on white the way output to a printer or a preview image is
// painted: no selection, no window-only marks.
int Render(TDoc& doc, int32_t pageNumber, const std::string& output, int32_t zoom)
{
    doc.ZoomTo(zoom);
    // One page more, so that the page asked for is finished (notes moved on, ...).
    doc.Paginate(0, pageNumber + 1);
    if (pageNumber < 1 || pageNumber > doc.PageCount()) {
        std::cerr << "docprobe: the document has " << doc.PageCount() << " pages\n";
        return 2;
    }
    TPage* page = doc.Pages[static_cast<size_t>(pageNumber - 1)];
    doc.PushFlagOn(dfDirectOutput);
    UpdateBoxPixelRects(page);
    const TBoxRect& rect = page->PixelRect;
    TServiceBitmap canvas;
    canvas.Allocate(rect.Width(), rect.Height());
    canvas.FillRect({ 0, 0, canvas.Width(), canvas.Height() }, 0xFFFFFF);
    {
        TDeviceContext dc(canvas, doc.BaseResolution);
        PaintBoxTree(page, dc, 0, 0, nullptr);
        dc.Flush();
    }
    doc.PopFlag();
    try {
        TFileStream file(output, TFileStream::TMode::Create);
        TPNGImage png;
        static_cast<TBitmap&>(png) = ToBitmap(canvas);
        png.SaveToStream(file);
    } catch (const std::exception&) {
        std::cerr << "docprobe: cannot write \"" << output << "\"\n";
        return 1;
    }
    return 0;
}

// Runs the script's lines in order; the first line that cannot run stops it.
int RunScript(TDoc& doc, const std::string& scriptName)
{
    std::ifstream file;
    if (scriptName != "-") {
        file.open(scriptName);
        if (!file) {
            std::cerr << "docprobe: cannot read \"" << scriptName << "\"\n";
            return 1;
        }
    }
    std::istream& script = scriptName == "-" ? std::cin : file;
    TOperationScript runner(doc);
    std::string line;
    for (int32_t number = 1; std::getline(script, line); ++number) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (!runner.RunLine(line)) {
            std::cerr << "docprobe: " << scriptName << ":" << number << ": " << runner.Error()
                      << '\n';
            return 3;
        }
        if (!runner.Output().empty())
            std::cout << runner.Output() << '\n';
    }
    return 0;
}

// A window that asks nothing of the user: the operations run as in a shown document,
// with undo, and their messages are not shown.
class TScriptMainForm : public TMainFormServices
{
public:
    TScriptMainForm() : m_previous(GetMainForm()) { SetMainForm(this); }
    ~TScriptMainForm() override { SetMainForm(m_previous); }
    void RequestUpdate() override {}

private:
    TMainFormServices* m_previous { nullptr };
};

} // namespace

int main(int argc, char** argv)
{
    InstallProgramHooks();
    if (argc == 3 && std::string(argv[1]) == "run" && std::string(argv[2]) == "--help")
        return ScriptHelp();
    if (argc < 3)
        return Usage();
    const std::string command = argv[1];
    if (command == "spell") {
        const int result = RunSpellProbe(argc - 2, argv + 2);
        return result == 2 ? Usage() : result;
    }
    if (command == "hyphenate") {
        const int result = RunHyphenationProbe(argc - 2, argv + 2);
        return result == 2 ? Usage() : result;
    }
    const bool scripting = command == "run";
    const bool converting = command == "convert";
    const bool rendering = command == "render";
    const bool printing = command == "print";
    int32_t pageNumber = 0;
    int32_t zoom = 100;
    if (rendering) {
        if ((argc != 5 && argc != 6) || !ParseNumber(argv[3], pageNumber) ||
            (argc == 6 && (!ParseNumber(argv[5], zoom) || zoom < 10 || zoom > 500)))
            return Usage();
    } else if (scripting) {
        if (argc != 5)
            return Usage();
    } else if (printing) {
        if (argc < 4)
            return Usage();
    } else if (converting ? argc != 4
                          : (argc != 3 || (command != "text" && command != "info" &&
                                           command != "pages" && command != "dump" &&
                                           command != "words" && command != "spellcheck" &&
                                           command != "frequencies")))
        return Usage();

    // Hidden documents keep no undo history: a script's document is a shown one.
    TScriptMainForm mainForm;
    SetMessagesSuppressed(scripting);
    TDoc doc(scripting ? TDocVisibility::WithWindow : TDocVisibility::Hidden);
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
    if (scripting) {
        const int result = RunScript(doc, argv[3]);
        return result != 0 ? result : Convert(doc, argv[4]);
    }
    if (rendering)
        return Render(doc, pageNumber, argv[4], zoom);
    if (printing) {
        const int result = RunPrintProbe(doc, argv[3], argc - 4, argv + 4);
        return result == 2 ? Usage() : result;
    }
    if (command == "pages") {
        doc.PaginateAll();
        std::cout << doc.PageCount() << "\n";
    } else if (command == "text")
        PrintText(doc);
    else if (command == "dump")
        PrintDump(doc);
    else if (command == "words")
        return PrintWordUnits(doc);
    else if (command == "spellcheck")
        return PrintSpellcheckMarks(doc);
    else if (command == "frequencies")
        return PrintWordFrequencies(doc);
    else
        PrintInfo(doc, options.Format);
    return 0;
}
