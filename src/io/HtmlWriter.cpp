/*
 * Turns a document into an HTML page written through the save state, either to a file or to memory
 * for the clipboard, and also supplies the shared escaping and number helpers the page writer
 * uses. WriteHtml builds a THtmlWriter, whose constructor settles colours, the page folder and the
 * picture folder from the options. WritePage then brings the document's list labels, pages and
 * field list up to date and takes a census of the body. The most common paragraph and character
 * formats become the single p style rule in the head, and the census also numbers fields and
 * notes. Each story is then written in turn, from the main text through the endnotes.
 */
#include "io/HtmlWriter.h"

#include "foundation/CodePages.h"
#include "foundation/CommandState.h"
#include "foundation/DrawingHelpers.h"
#include "foundation/Options.h"
#include "foundation/Versions.h"
#include "io/HtmlWriterFormat.h"
#include "io/HtmlWriterPage.h"
#include "io/SaveDocument.h"
#include "io/SaveState.h"
#include "model/Doc.h"
#include "model/Field.h"
#include "model/FrequencyMemList.h"
#include "model/Par.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <initializer_list>

// Colour values keep red in the low byte, matching the byte order HtmlColorName prints, so an
// exact match gives a named colour.
const std::array<THTML_Color, 16> HtmlColors { {
    { 0x000000, "black" },
    { 0x000080, "maroon" },
    { 0x008000, "green" },
    { 0x800000, "navy" },
    { 0xC0C0C0, "silver" },
    { 0x0000FF, "red" },
    { 0x00FF00, "lime" },
    { 0xFF0000, "blue" },
    { 0x808080, "gray" },
    { 0x800080, "purple" },
    { 0x008080, "olive" },
    { 0x808000, "teal" },
    { 0xFFFFFF, "white" },
    { 0xFF00FF, "fuchsia" },
    { 0x00FFFF, "yellow" },
    { 0xFFFF00, "aqua" },
} };

// The table must stay sorted by Code, because ReservedEntity searches it with lower_bound.
const std::array<THTML_ReservedChar, 16> HtmlReservedChars { {
    { 0x22, "&quot;" },
    { 0x26, "&amp;" },
    { 0x3C, "&lt;" },
    { 0x3E, "&gt;" },
    { 0x84, "&bdquo;" },
    { 0x85, "&hellip;" },
    { 0x91, "&lsquo;" },
    { 0x92, "&rsquo;" },
    { 0x93, "&ldquo;" },
    { 0x94, "&rdquo;" },
    { 0xA0, "&nbsp;" },
    { 0x2018, "&lsquo;" },
    { 0x2019, "&rsquo;" },
    { 0x201C, "&ldquo;" },
    { 0x201D, "&rdquo;" },
    { 0x201E, "&bdquo;" },
} };

// A colour that is not in the table becomes #rrggbb, taking red from the low byte, then green,
// then blue.
std::string HtmlColorName(int32_t color)
{
    for (const THTML_Color& entry : HtmlColors)
        if (entry.Color == color)
            return entry.Name;
    char text[8];
    std::snprintf(text, sizeof text, "#%02x%02x%02x", color & 0xFF, (color >> 8) & 0xFF,
                  (color >> 16) & 0xFF);
    return text;
}

namespace {
// Returns null for any character that has no entity, so callers can test the result directly.
const char* ReservedEntity(char16_t c)
{
    const auto found = std::lower_bound(
        HtmlReservedChars.begin(), HtmlReservedChars.end(), c,
        [](const THTML_ReservedChar& entry, char16_t code) { return entry.Code < code; });
    return found != HtmlReservedChars.end() && found->Code == c ? found->Entity : nullptr;
}
} // namespace

// Characters without an entity are gathered and converted to UTF-8 one batch at a time, so a
// surrogate pair is never split. A space followed by another space becomes a no-break space, so a
// run keeps its width while only its last space can wrap. For example, "a  b" is written as
// "a&nbsp; b".
std::string EscapeHtmlText(std::u16string_view text)
{
    std::string out;
    // Reserves three bytes for each input unit, which covers most UTF-8 output without
    // reallocating.
    out.reserve(text.size() * 3);
    std::u16string plain;
    const auto emit = [&] {
        out += WideToUtf8(plain);
        plain.clear();
    };
    for (size_t i = 0; i < text.size(); ++i) {
        char16_t c = text[i];
        if (c == u' ' && i + 1 < text.size() && text[i + 1] == u' ')
            c = 0xA0;
        if (const char* entity = ReservedEntity(c)) {
            emit();
            out += entity;
            continue;
        }
        plain += c;
    }
    emit();
    return out;
}

namespace {
// One entry of a character replacement table for Replaced, which matches on From.
struct TReplacement
{
    char From { 0 };
    const char* To { "" };
};

// The text with each character of the table replaced by its text.
std::string Replaced(std::string_view text, std::initializer_list<TReplacement> table)
{
    std::string out;
    out.reserve(text.size());
    // Searches the table in a straight line for each character, since the tables are only a few
    // entries long.
    for (const char c : text) {
        const auto found = std::find_if(table.begin(), table.end(),
                                        [c](const TReplacement& r) { return r.From == c; });
        if (found != table.end())
            out += found->To;
        else
            out += c;
    }
    return out;
}
} // namespace

// Escapes only the four markup characters and leaves all other bytes, including UTF-8 sequences,
// unchanged.
std::string EscapeHtmlAttribute(std::string_view utf8)
{
    return Replaced(utf8,
                    { { '"', "&quot;" }, { '&', "&amp;" }, { '<', "&lt;" }, { '>', "&gt;" } });
}

std::string EscapeHtmlAttribute(std::u16string_view text)
{
    return EscapeHtmlAttribute(WideToUtf8(text));
}

// The value counts units of ten to the minus decimals, and trailing zeros of the fraction are
// dropped. For example, -125 with 1 decimal gives "-12.5", and 120 with 2 decimals gives "1.2".
// The sign goes in front of any nonzero result.
std::string HtmlDecimal(int64_t value, int32_t decimals)
{
    const bool negative = value < 0;
    uint64_t magnitude =
        negative ? uint64_t(0) - static_cast<uint64_t>(value) : static_cast<uint64_t>(value);
    uint64_t scale = 1;
    for (int32_t i = 0; i < decimals; ++i)
        scale *= 10;
    std::string text = std::to_string(magnitude / scale);
    std::string fraction = std::to_string(magnitude % scale);
    fraction.insert(0, static_cast<size_t>(decimals) - fraction.size(), '0');
    while (!fraction.empty() && fraction.back() == '0')
        fraction.pop_back();
    if (!fraction.empty())
        text += "." + fraction;
    if (negative && text != "0")
        text.insert(0, "-");
    return text;
}

std::string HtmlPoints(int32_t twips)
{
    // Tenths of a point, rounded half away from zero.
    const int64_t doubled = int64_t(twips);
    // A twip is a twentieth of a point, so tenths of a point are twips halved. For example, 25
    // twips becomes 13 and is written "1.3pt", and -25 twips becomes "-1.3pt".
    const int64_t tenths = doubled >= 0 ? (doubled + 1) / 2 : -((-doubled + 1) / 2);
    return HtmlDecimal(tenths, 1) + "pt";
}

// Turns backslashes into slashes and percent-encodes space, quote and angle brackets. The
// ampersand becomes an entity because the result goes inside an attribute.
std::string HtmlUrl(std::string_view path)
{
    return Replaced(path, { { '\\', "/" },
                            { ' ', "%20" },
                            { '"', "%22" },
                            { '<', "%3C" },
                            { '>', "%3E" },
                            { '&', "&amp;" } });
}

// Returns 0 on success. Any exception is recorded against the save state and the function returns
// 2, so no failure escapes to the caller.
uint8_t WriteHtml(TSaveState& state)
{
    try {
        THtmlWriter writer(state);
        writer.WritePage();
        return 0;
    } catch (...) {
        NoteWriterFailure(state);
        return 2;
    }
}

// --- The page ---------------------------------------------------------------------

THtmlWriter::THtmlWriter(TSaveState& state) : m_state(state), m_doc(state.Doc)
{
    // Only the low 24 bits of the background colour are kept, so it compares with the table and
    // prints as #rrggbb.
    const TOptions& options = GetOptions();
    m_linkColor = options.Edit.HLinkColor;
    m_linkUnderline = options.Edit.HLinkULine;
    if (options.SaveAsWeb.BackgroundColor != TSaveAsWebOptions::NoBackground)
        m_background = options.SaveAsWeb.BackgroundColor & 0xFFFFFF;
    m_clipboardCopy = (GetCommandState().Flags & TCommandState::cfCopyingToMemory) != 0;

    std::string page;
    // A memory target has no page path, so it gets no page folder. A background image then cannot
    // be copied, and the picture folder is not joined to any path.
    if (!state.IsMemoryTarget())
        page = state.Options.FileName.empty() ? m_doc.FileName : state.Options.FileName;
    if (!page.empty()) {
        const std::filesystem::path path = std::filesystem::absolute(page);
        m_pageFolder = path.parent_path().string();
        // The folder always ends in '/', because names are appended to it directly.
        if (m_pageFolder.empty() || m_pageFolder.back() != '/')
            m_pageFolder += '/';
    }
    // Folder and picture names supplied with the save state take precedence. Otherwise pictures go
    // to "<page name>_files/" when the separate-folder option is on.
    if (state.HtmlPage) {
        m_inputs = *state.HtmlPage;
    } else if (options.SaveAsWeb.SeparateFolder != 0 && !page.empty()) {
        m_inputs.PictureFolder = std::filesystem::path(page).stem().string() + "_files/";
    }
    // A folder name is relative to the page: never let it climb out of the page's folder.
    if (m_inputs.PictureFolder.find("..") != std::string::npos ||
        (!m_inputs.PictureFolder.empty() && m_inputs.PictureFolder.front() == '/'))
        m_inputs.PictureFolder.clear();
    // Makes a non-empty folder end in '/', so names can be appended to it directly.
    if (!m_inputs.PictureFolder.empty() && m_inputs.PictureFolder.back() != '/')
        m_inputs.PictureFolder += '/';
}

void THtmlWriter::WritePage()
{
    // List labels are made by numbering; a document fresh from a file may not have them yet.
    const bool labelMissing =
        std::any_of(m_doc.Paragraphs.begin(), m_doc.Paragraphs.end(), [](const TPar* par) {
            const int32_t list = par->Format[TParAttr::List];
            return list != 0 && list != NotSet && !par->ListLabel;
        });
    // Numbering runs only when a list paragraph lacks its label, so up-to-date documents are not
    // renumbered.
    if (labelMissing)
        m_doc.RenumberLists();
    m_doc.PaginateAll();
    m_doc.UpdateFieldList();
    // Must run before WriteHead, which emits the p rule built by the census, and before any field
    // or note is written.
    TakeBodyCensus();
    Raw("<html>\r\n\r\n");
    WriteHead();
    WriteBodyStart();
    // The markers bound what a clipboard reader takes as the copied fragment.
    if (m_clipboardCopy)
        Raw("<!--StartFragment-->\r\n\r\n");
    for (int32_t story = siMainText; story <= siEndnotes; ++story)
        WriteStory(story);
    if (m_clipboardCopy)
        Raw("\r\n<!--EndFragment-->\r\n");
    Raw("</body>\r\n\r\n</html>");
    // A file target's buffered output is flushed here, while a memory target keeps it in the save
    // state.
    if (!m_state.IsMemoryTarget())
        m_state.FlushSaveBuffer();
}

void THtmlWriter::Raw(const std::string& text)
{
    m_state.WriteSaveString(text);
}

namespace {
// The fields of a paragraph format that the page writes; the others are set to the
// default so that they do not split the census.
TParFormat WrittenParFormat(const TParFormat& format)
{
    // Only these nine attributes are copied, so two paragraphs that differ in nothing written
    // count as the same format.
    TParFormat written = DefaultParFormat();
    for (const TParAttr attr :
         { TParAttr::FirstIndent, TParAttr::LeftIndent, TParAttr::LineSpacing,
           TParAttr::LineSpacingMultiple, TParAttr::RightIndent, TParAttr::Alignment,
           TParAttr::PageBreakBefore, TParAttr::SpaceBefore, TParAttr::SpaceAfter })
        written[attr] = format[attr];
    return written;
}
} // namespace

TParFormat HtmlParagraphFormat(const TDoc& doc, int32_t index)
{
    const TPar& par = *doc.Paragraphs[static_cast<size_t>(index)];
    TParFormat format = WrittenParFormat(par.Format);
    // Uses the spacing actually applied to the paragraph rather than the stored setting.
    format[TParAttr::SpaceBefore] = par.SpaceBeforeApplied;
    format[TParAttr::SpaceAfter] = par.SpaceAfterApplied;
    const int32_t story = doc.StoryOfParagraph(index);
    // A stored space-before of -20 on the first paragraph of its story is written as 0.
    if (par.Format[TParAttr::SpaceBefore] == -20 && index == doc.StoryFirst(story))
        format[TParAttr::SpaceBefore] = 0;
    return format;
}

TCharFormat HtmlWrittenCharFormat(const TCharFormat& format)
{
    TCharFormat written = DefaultCharFormat();
    for (const TCharAttr attr :
         { TCharAttr::Font, TCharAttr::Size, TCharAttr::Bold, TCharAttr::Italic, TCharAttr::Strike,
           TCharAttr::DoubleStrike, TCharAttr::Underline, TCharAttr::SmallCaps, TCharAttr::AllCaps,
           TCharAttr::Color, TCharAttr::Highlight, TCharAttr::VertPosition, TCharAttr::CharSpacing,
           TCharAttr::VertOffset })
        written[attr] = format[attr];
    // Shadowed text is written as bold, and embossed or engraved text falls back to the automatic
    // colour.
    if (format[TCharAttr::Shadow] > 0)
        written[TCharAttr::Bold] = 1;
    if (format[TCharAttr::Emboss] > 0 || format[TCharAttr::Engrave] > 0)
        written[TCharAttr::Color] = ColorAuto;
    return written;
}

void THtmlWriter::TakeBodyCensus()
{
    TFrequencyMemList parFormats(sizeof(TParFormat));
    TFrequencyMemList charFormats(sizeof(TCharFormat));
    for (int32_t story = siMainText; story <= siEndnotes; ++story) {
        for (int32_t i = m_doc.StoryFirst(story); i <= m_doc.StoryLast(story); ++i) {
            const TParFormat parFormat = HtmlParagraphFormat(m_doc, i);
            // Each paragraph counts once, while character formats below are weighted by the number
            // of characters they cover.
            parFormats.Add(&parFormat, 1);
            // The running format restarts from the document default at every paragraph and is
            // changed by character attribute tags.
            TCharFormat format = m_doc.DefaultCharFormat;
            for (const TStreamItem& item :
                 TStreamItems(*m_doc.Paragraphs[static_cast<size_t>(i)])) {
                if (item.IsTag() && item.Tag.Kind <= tkLastCharAttr) {
                    format[item.Tag.Kind] = item.Tag.Value;
                    continue;
                }
                // A run weighs its length and any other item with a non-negative code weighs one.
                // Other items carry no text and are skipped.
                const int32_t weight = item.IsRun() ? item.Length : (item.Code >= 0 ? 1 : 0);
                if (weight == 0)
                    continue;
                TCharFormat written = HtmlWrittenCharFormat(format);
                written[TCharAttr::Color] = ResolveAutoColor(written[TCharAttr::Color]);
                charFormats.Add(&written, weight);
            }
        }
    }

    m_basePar = DefaultParFormat();
    if (parFormats.MaxIndex() >= 0)
        m_basePar = *static_cast<const TParFormat*>(parFormats.Record(parFormats.MaxIndex()));
    TParFormat parRule = m_basePar;
    StripEqualParFormat(parRule, WrittenParFormat(DefaultParFormat()));
    m_parRule = ParCss(parRule);

    const TCharFormat defaults = HtmlWrittenCharFormat(m_doc.DefaultCharFormat);
    m_baseChar = defaults;
    if (charFormats.MaxIndex() >= 0)
        m_baseChar = *static_cast<const TCharFormat*>(charFormats.Record(charFormats.MaxIndex()));
    // Underline, strike and highlight never go into the p rule, so each text run decides them
    // itself.
    for (const TCharAttr attr :
         { TCharAttr::Underline, TCharAttr::Strike, TCharAttr::DoubleStrike, TCharAttr::Highlight })
        m_baseChar[attr] = defaults[attr];
    if (m_background == NotSet)
        m_baseChar[TCharAttr::Color] = ResolveAutoColor(ColorAuto);
    TCharFormat charRule = m_baseChar;
    StripEqualCharFormat(charRule, defaults);
    // Font and size are kept in the rule even when they equal the defaults, so the page does not
    // depend on the browser's own font.
    charRule[TCharAttr::Font] = m_baseChar[TCharAttr::Font];
    charRule[TCharAttr::Size] = m_baseChar[TCharAttr::Size];
    // Without a page background, colour is left out of the rule.
    if (m_background == NotSet)
        charRule[TCharAttr::Color] = NotSet;
    const std::string charCss = CharCss(charRule, true);
    if (!m_parRule.empty() && !charCss.empty())
        m_parRule += ";";
    m_parRule += charCss;
    // Drops a trailing ';' so the rule ends cleanly inside "p{...}".
    if (!m_parRule.empty() && m_parRule.back() == ';')
        m_parRule.pop_back();

    // Fields are numbered in list order; automatically numbered notes per kind.
    int32_t number = 0;
    int32_t footnotes = 0;
    int32_t endnotes = 0;
    // Every field gets a 1-based number in list order. Auto-numbered note references also get a
    // number counted separately for footnotes and endnotes. For example, an auto footnote, an auto
    // endnote and another auto footnote get note numbers 1, 1 and 2.
    for (const TField* field : m_doc.FieldList) {
        m_fieldNumbers[field] = ++number;
        if (field->Kind != fkNoteReference || (field->Flags & TField::ffAutoNumbered) == 0)
            continue;
        const bool endnote = field->NoteContainer && field->NoteContainer->Endnote != 0;
        m_noteNumbers[field] = endnote ? ++endnotes : ++footnotes;
    }
}

void THtmlWriter::WriteHead()
{
    Raw("<head>\r\n<meta http-equiv=\"Content-Type\" content=\"text/html; charset=utf-8\">\r\n"
        "<meta name=Generator content=\"Pelorind Word Processor " +
        std::string(ProgramVersionText) + ", https://pelorind.example.org\">\r\n");
    // The title is escaped as element text, while author and keywords are escaped as attribute
    // values.
    if (!m_doc.Title.empty())
        Raw("<title>" + EscapeHtmlText(m_doc.Title) + "</title>\r\n");
    if (!m_doc.Author.empty())
        Raw("<meta name=\"Author\" content=\"" + EscapeHtmlAttribute(m_doc.Author) + "\">\r\n");
    if (!m_doc.Keywords.empty())
        Raw("<meta name=\"keywords\" content=\"" + EscapeHtmlAttribute(m_doc.Keywords) + "\">\r\n");
    if (!m_parRule.empty())
        Raw("<style>p{" + m_parRule + "}</style>\r\n");
    Raw("</head>\r\n\r\n");
}

void THtmlWriter::WriteBodyStart()
{
    Raw("<body");
    if (m_background != NotSet)
        Raw(" bgcolor=" + HtmlColorName(m_background));
    const std::string& image = GetOptions().SaveAsWeb.BackgroundImage;
    std::error_code error;
    // The image is copied only when the page has a folder, the image is a regular file and the
    // picture folder can be made. The name stored under picture key 0 wins over the image's own
    // file name.
    if (!image.empty() && !m_pageFolder.empty() && std::filesystem::is_regular_file(image, error) &&
        EnsurePictureFolder()) {
        const auto named = m_inputs.PictureNames.find(0);
        std::string name = named != m_inputs.PictureNames.end()
                               ? named->second
                               : std::filesystem::path(image).filename().string();
        const std::string target = m_pageFolder + m_inputs.PictureFolder + name;
        // An existing file with the same name is kept rather than overwritten. The background
        // attribute is written only when the copy reports no error.
        std::filesystem::copy_file(image, target, std::filesystem::copy_options::skip_existing,
                                   error);
        if (!error)
            Raw(" background=\"" + PictureUrl(m_inputs.PictureFolder + name) + "\"");
    }
    Raw(">\r\n");
}

void THtmlWriter::WriteStory(int32_t story)
{
    const int32_t first = m_doc.StoryFirst(story);
    const int32_t last = m_doc.StoryLast(story);
    // A story with no paragraphs writes nothing, not even its separator.
    if (last < first)
        return;
    // Each story after the main text is set off by an empty paragraph and a short rule on the
    // left.
    if (story != siMainText)
        Raw("<p>&nbsp;</p>\r\n<hr align=left size=1 width=\"33%\">\r\n");
    for (int32_t i = first; i <= last;) {
        if (m_doc.Paragraphs[static_cast<size_t>(i)]->IsTableParagraph()) {
            // WriteTable returns the index after the table. The max ensures the loop always moves
            // forward, even if that index does not advance.
            i = std::max(i + 1, WriteTable(i));
            continue;
        }
        WriteParagraph(i);
        ++i;
        // Progress is counted once per plain paragraph, and paragraphs written as part of a table
        // are not counted here.
        m_state.ProgressCount++;
    }
}
