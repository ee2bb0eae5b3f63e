/*
 * Turns plain 8-bit or UTF-16 text into an insert memory and inserts it at a position.
 * InsertTextMemory first prepares the typing format. TTextConverter then writes a leading whole
 * format, characters and tags, paragraph ends with a format restart after each, and the
 * differences back to TypingAfter. The result goes to InsertMemory with imNoRestoringTags, because
 * the converter has already written the closing tags. For UTF-16 text the converter switches fonts
 * per code-page run and looks for another font, through FindFontForChar, when the current font
 * lacks a character. FontCovers caches each registered font's coverage on first use.
 */
#include "editing/InsertMemoryFormat.h"
#include "foundation/CodePages.h"
#include "foundation/StartupTables.h"
#include "layout/LayoutState.h"
#include "model/Doc.h"
#include "model/FontDescriptions.h"
#include "model/FontManager.h"
#include "model/Par.h"
#include "model/PostActions.h"

#include <algorithm>
#include <string>
#include <vector>

namespace {

constexpr uint8_t DefaultCharsetValue = 1; // DEFAULT_CHARSET: the font's own

// Three byte values get their own character codes; every other byte goes through ControlCharCode.
// AppendCode drops a result of 0 and copies the byte itself for a result of 255.
uint8_t EightBitCode(uint8_t c)
{
    switch (c) {
    case 160:
        return ccNoBreakSpace;
    case 150:
        return ccEnDash;
    case 151:
        return ccEmDash;
    default:
        return ControlCharCode(c);
    }
}

// Reads a registered font's character map once and keeps it with the font.
bool FontCovers(TDoc& doc, int32_t fontIndex, char16_t c)
{
    // An index with no registered font counts as not covering. On the first query, the font is
    // selected into the measuring context through a run that uses it, and its Unicode ranges are
    // read once and stored sorted, so every later query is a binary search.
    TRegFont* font = GetFontManager().RegFont(fontIndex);
    if (!font)
        return false;
    if (!font->Coverage) {
        TCharFormat format = DefaultCharFormat();
        format[TCharAttr::Font] = fontIndex;
        doc.SelectRunFont(format, 0);
        std::vector<char16_t> codes;
        ReadFontUnicodeRanges(doc.LayoutState().Measuring.Context, codes);
        std::sort(codes.begin(), codes.end());
        font->Coverage = std::move(codes);
    }
    return std::binary_search(font->Coverage->begin(), font->Coverage->end(), c);
}

// Builds the insert memory of a text memory.
class TTextConverter
{
public:
    // The converter starts from the document's typing format. Breaks are turned into line breaks
    // only when the position names an existing table paragraph and imKeepBreaksInTable is not set;
    // an out-of-range paragraph counts as outside a table.
    TTextConverter(TDoc& doc, const TTextPosition& position, uint16_t flags)
        : m_doc(doc), m_position(position), m_working(doc.TypingFormat)
    {
        const TPar* par = position.Paragraph >= 0 && position.Paragraph < doc.ParCount()
                              ? doc.Par(position.Paragraph)
                              : nullptr;
        m_inTable = par && par->IsTableParagraph() && !(flags & imKeepBreaksInTable);
    }

    void Convert8(const uint8_t* text, int32_t size)
    {
        AppendWholeFormat(m_out, m_working);
        for (int32_t i = 0; i < size; ++i) {
            const uint8_t c = text[i];
            // A pair of 13 and 10, in either order, makes one paragraph break, and a lone 13 or 10
            // also makes one. For example, "a", 13, 10, "b" gives a, a paragraph mark with its
            // end, then b.
            if (c == 13 || c == 10) {
                i += SkipPairedBreak(text[i], i + 1 < size ? text[i + 1] : 0);
                ParagraphBreak();
            } else if (c == 12 && i + 2 < size && text[i + 1] == 0 && !m_inTable) {
                SectionBreak(text[i + 2]);
                i += 2;
            } else {
                AppendCode(EightBitCode(c), c);
            }
        }
        Finish();
    }

    void Convert16(const char16_t* text, int32_t size)
    {
        std::vector<int32_t> runEnds;
        std::vector<int32_t> runCodePages;
        const std::u16string_view view(text, static_cast<size_t>(size));
        // bytes is indexed with the same i as text. runEnds gives the character index at which
        // each run ends, and runCodePages gives each run's code page.
        const std::string bytes = WideToAnsiRuns(view, runEnds, runCodePages);
        size_t run = 0;
        // The first run's font is set before the leading whole format is written, so it needs no
        // tag of its own. Later switches write a font tag.
        if (!runCodePages.empty() && runCodePages[0] != NoCodePage)
            SwitchCharset(runCodePages[0], false);
        AppendWholeFormat(m_out, m_working);
        for (int32_t i = 0; i < size; ++i) {
            // Advances past every run whose end i has reached. The last run is never left, so
            // characters beyond the listed ends stay in it.
            while (run + 1 < runEnds.size() && i >= runEnds[run]) {
                ++run;
                if (runCodePages[run] != NoCodePage)
                    SwitchCharset(runCodePages[run], true);
            }
            const char16_t c = text[i];
            if (c == 13 || c == 10) {
                i += SkipPairedBreak(c, i + 1 < size ? text[i + 1] : 0);
                ParagraphBreak();
                continue;
            }
            if (c == 12 && i + 2 < size && text[i + 1] == 0 && !m_inTable) {
                SectionBreak(static_cast<uint8_t>(text[i + 2]));
                i += 2;
                continue;
            }
            // Control codes below 32 go through ControlCharCode. A result of 255 becomes "?"
            // through Character(0).
            if (c < 32) {
                AppendCode(ControlCharCode(c), 0);
                continue;
            }
            // MapSpecialChar returns 255 for a character that has no special code.
            if (const uint8_t special = MapSpecialChar(c); special != 255) {
                AppendCode(special, 0);
                continue;
            }
            const int32_t codePage = run < runCodePages.size() ? runCodePages[run] : NoCodePage;
            EnsureFontFor(c, codePage);
            // Characters outside any code page are kept as Unicode-character tags. The others use
            // the byte from the conversion.
            if (codePage == NoCodePage)
                Tag(tkUnicodeChar, c);
            else
                Character(static_cast<uint8_t>(bytes[static_cast<size_t>(i)]));
        }
        Finish();
    }

    TMemory& Output() { return m_out; }
    int32_t Breaks() const { return m_breaks; }
    // Text made only of dropped control codes produces nothing, and InsertTextMemory then inserts
    // nothing.
    bool Produced() const { return m_positions > 0 || m_breaks > 0; }

private:
    static int32_t SkipPairedBreak(uint16_t c, uint16_t next)
    {
        return (c == 13 && next == 10) || (c == 10 && next == 13) ? 1 : 0;
    }

    void Tag(int kind, int32_t value)
    {
        AppendObjectItem(m_out, kind, value);
        // Only tags that stand for a character add a text position. Format tags do not count.
        if (CharCodeOfTag({ static_cast<uint8_t>(kind), value }) >= 0)
            ++m_positions;
    }
    void Character(uint8_t c)
    {
        // Bytes below 32 have meanings of their own in a memory; a character that no
        // code page byte stands for has been turned into "?" by the conversion.
        m_out.AppendByte(c < 32 ? static_cast<uint8_t>('?') : c);
        ++m_positions;
    }

    // A code of 0 means the character has no representation and is dropped. A code of 255 means
    // the byte is stored as a plain character.
    void AppendCode(uint8_t code, uint8_t byte)
    {
        if (code == 0)
            return;
        if (code == 255) {
            Character(byte);
            return;
        }
        // A table cell cannot hold a page or column break: it ends the line instead.
        if (m_inTable && IsColumnOrPageBreak(code))
            code = ccLineBreak;
        Tag(tkSpecialChar, code);
    }

    // Every paragraph's content starts from the default format.
    void RestartFormat() { AppendFormatDifferences(m_out, m_working, DefaultCharFormat()); }

    // The paragraph mark tag precedes the end byte. The working format is written again as
    // differences from the default, so the next paragraph's text continues in it.
    void ParagraphBreak()
    {
        AppendObjectItem(m_out, tkSpecialChar, ccParagraphMark);
        m_out.AppendByte(imParagraphEnd);
        ++m_breaks;
        RestartFormat();
    }

    void SectionBreak(uint8_t kind)
    {
        // The new section copies the section holding the insertion paragraph when there is one.
        // Its break kind is clamped to sbOddPage, and the break tag refers to it by Id.
        TSection* here = m_doc.SectionOfParagraph(m_position.Paragraph);
        TSection* section = m_doc.NewSection();
        if (here)
            section->Assign(*here);
        section->Format.BreakKind = std::min<uint8_t>(kind, sbOddPage);
        AppendObjectItem(m_out, tkSectionBreak, section->Id);
        m_out.AppendByte(imParagraphEnd);
        ++m_breaks;
        RestartFormat();
    }

    void SetFont(int32_t font, bool tag)
    {
        // A negative index, meaning no font was found, or the font already in use changes nothing.
        // With tag false, only the working format changes.
        if (font < 0 || font == m_working[TCharAttr::Font])
            return;
        m_working[TCharAttr::Font] = font;
        if (tag)
            AppendObjectItem(m_out, static_cast<int>(TCharAttr::Font), font);
    }

    void SwitchCharset(int32_t codePage, bool tag)
    {
        TFontManager& fonts = GetFontManager();
        // A current font with no font id leaves the font unchanged.
        const std::optional<int32_t> id = fonts.FontIdOf(m_working[TCharAttr::Font]);
        if (!id)
            return;
        SetFont(fonts.FindFontForCharset(*id, CharsetOfCodePage(codePage)), tag);
    }

    void EnsureFontFor(char16_t c, int32_t codePage)
    {
        // When the current font lacks the character, the name from FindFontForChar is looked up in
        // the run's charset, or in the default charset for a run with no code page. An empty name
        // keeps the current font.
        if (FontCovers(m_doc, m_working[TCharAttr::Font], c))
            return;
        std::string name;
        m_doc.FindFontForChar(c, m_working, name);
        if (name.empty())
            return;
        const int32_t charset =
            codePage == NoCodePage ? DefaultCharsetValue : CharsetOfCodePage(codePage);
        SetFont(GetFontManager().FindFont(name, charset, false), true);
    }

    // Writes the attributes in which TypingAfter differs from the working format, so the text
    // after the insertion returns to its own format.
    void Finish() { AppendFormatDifferences(m_out, m_doc.TypingAfter, m_working); }

    TDoc& m_doc;
    TTextPosition m_position;
    TCharFormat m_working;
    bool m_inTable { false };
    TMemory m_out;
    int32_t m_breaks { 0 };
    int32_t m_positions { 0 };
};

} // namespace

void TDoc::InsertTextMemory(const TMemory& text, const TTextPosition& position, uint16_t flags)
{
    PrepareTypingFormatFor(position);
    TTextConverter converter(*this, position, flags);
    // UTF-16 text is read as Size() / 2 characters, so an odd last byte is ignored.
    if (flags & imUtf16)
        converter.Convert16(reinterpret_cast<const char16_t*>(text.Data()), text.Size() / 2);
    else
        converter.Convert8(text.Data(), text.Size());
    // When nothing is produced, the caret stays where it is and is only passed on to the post
    // actions.
    if (!converter.Produced()) {
        GetPostActions().Caret = Caret;
        return;
    }
    InsertMemory(converter.Output(), position, converter.Breaks(),
                 StoryOfParagraph(position.Paragraph),
                 static_cast<uint16_t>(flags | imNoRestoringTags));
}

// Returns the first covering font in this order: the format's own font, the font tags of the
// paragraphs from last to first, a fixed list of common font names, the favourite fonts, and then
// one font of each family. tried keeps a font from being tested twice, and negative indexes are
// skipped. fontName stays empty when no font covers the character.
void TDoc::FindFontForChar(char16_t character, const TCharFormat& format, std::string& fontName)
{
    fontName.clear();
    TFontManager& fonts = GetFontManager();
    std::vector<int32_t> tried;
    const auto tryFont = [&](int32_t index) {
        if (index < 0 || std::find(tried.begin(), tried.end(), index) != tried.end())
            return false;
        tried.push_back(index);
        if (!FontCovers(*this, index, character))
            return false;
        fontName = fonts.GetFontRefName(index);
        return true;
    };
    if (tryFont(format[TCharAttr::Font]))
        return;
    for (int32_t p = ParCount() - 1; p >= 0; --p) {
        for (const TStreamItem& item : TStreamItems(*Par(p))) {
            if (item.IsTag() && item.Tag.Kind == static_cast<uint8_t>(TCharAttr::Font) &&
                tryFont(item.Tag.Value))
                return;
        }
    }
    for (const char* name : { "Arial", "Times New Roman", "Arial Unicode MS", "Symbol" }) {
        if (tryFont(fonts.IndexOfFont(name)))
            return;
    }
    for (const std::string& name : fonts.FavouriteFonts) {
        if (tryFont(fonts.IndexOfFont(name)))
            return;
    }
    for (const TFontFamily& family : fonts.Families) {
        if (tryFont(fonts.FindFont(family.Name, NotSet, false)))
            return;
    }
}
