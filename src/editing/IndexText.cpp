#include "editing/IndexBuilder.h"
#include "editing/InsertMemoryFormat.h"
#include "foundation/CodePages.h"
#include "foundation/StartupTables.h"
#include "model/Doc.h"
#include "model/Field.h"
#include "model/FontManager.h"
#include "model/Par.h"
#include "model/Section.h"
#include "model/Style.h"
#include "model/StyleList.h"
#include "platform/Locale.h"

#include <algorithm>
#include <string>

namespace {

constexpr int32_t AlertColor = 0x0000C0; // dark red
constexpr int32_t MaxIndexLevel = 8; // Index 9

// The first character of a text as a whole code point (one or two units).
std::u16string_view FirstCharacter(std::u16string_view text)
{
    if (text.size() >= 2 && text[0] >= 0xD800 && text[0] <= 0xDBFF && text[1] >= 0xDC00 &&
        text[1] <= 0xDFFF)
        return text.substr(0, 2);
    return text.substr(0, 1);
}

// The letter an entry is filed under: its first character in capitals, without accents.
std::u16string HeadingLetter(std::u16string_view text)
{
    const std::u16string upper = ToUpperLocale(FirstCharacter(text), GetUserDefaultLangId());
    const std::u16string decomposed = DecomposeCanonical(upper);
    return std::u16string(FirstCharacter(decomposed));
}

// Writes the paragraphs of the index into an insert memory. Every paragraph starts
// with the whole character format of its style; emphasis switches on and back off
// around the runs that carry it.
class TIndexWriter
{
public:
    TIndexWriter(TDoc& doc, int32_t inTable, TMemory& out)
        : m_doc(doc), m_inTable(inTable), m_out(out)
    {}

    void Marker(int kind, int32_t id) { AppendObjectItem(m_paragraph, kind, id); }

    void BeginParagraph(int32_t style)
    {
        m_styleFormat = DefaultCharFormat();
        m_parFormat = DefaultParFormat();
        if (m_doc.Styles && style >= 0 && style < m_doc.Styles->Count())
            ResolveStyleFormat((*m_doc.Styles)[style], &m_styleFormat, &m_parFormat, 0);
        m_parFormat[TParAttr::Style] = style;
        m_parFormat[TParAttr::InTable] = m_inTable;
        m_current = m_styleFormat;
        AppendWholeFormat(m_paragraph, m_current);
    }

    void Append(const TIndexRun& run)
    {
        Emphasis(TCharAttr::Bold, run.Bold, 1);
        Emphasis(TCharAttr::Italic, run.Italic, 1);
        Emphasis(TCharAttr::Color, run.Alert, AlertColor);
        AppendText(run.Text);
    }
    void Append(std::u16string_view text) { Append(TIndexRun { .Text = std::u16string(text) }); }
    void Append(const TIndexRuns& runs)
    {
        for (const TIndexRun& run : runs)
            Append(run);
    }
    void Tab() { AppendObjectItem(m_paragraph, tkSpecialChar, ccTab); }

    void EndParagraph()
    {
        AppendObjectItem(m_paragraph, tkSpecialChar, ccParagraphMark);
        Flush();
    }

    // A paragraph in the style that holds only the break that ends the section.
    void SectionBreakParagraph(int32_t style, const TSection& section)
    {
        BeginParagraph(style);
        AppendObjectItem(m_paragraph, tkSectionBreak, section.Id);
        Flush();
    }

    // The rest goes after the last paragraph mark.
    int32_t Finish()
    {
        m_out.AppendMemory(m_paragraph);
        m_paragraph.Clear();
        return m_ends;
    }

private:
    void Flush()
    {
        AppendParagraphBlock(m_out, m_paragraph.Data(), m_paragraph.Size(), m_parFormat,
                             m_previousFormat);
        m_paragraph.Clear();
        ++m_ends;
    }

    void Emphasis(TCharAttr attr, bool on, int32_t value)
    {
        SetAttr(attr, on ? value : m_styleFormat[attr]);
    }

    void SetAttr(TCharAttr attr, int32_t value)
    {
        if (m_current[attr] == value)
            return;
        m_current[attr] = value;
        AppendObjectItem(m_paragraph, static_cast<int>(attr), value);
    }

    // Text goes in run by run of one code page, each in the style font's variant for
    // that code page's character set; characters of no code page as Unicode characters.
    void AppendText(std::u16string_view text)
    {
        std::vector<int32_t> runEnds;
        std::vector<int32_t> runCodePages;
        const std::string bytes = WideToAnsiRuns(text, runEnds, runCodePages);
        size_t run = 0;
        for (size_t i = 0; i < text.size(); ++i) {
            while (run + 1 < runEnds.size() && static_cast<int32_t>(i) >= runEnds[run])
                ++run;
            const int32_t codePage = run < runCodePages.size() ? runCodePages[run] : NoCodePage;
            const char16_t c = text[i];
            if (c < u' ') {
                if (c == u'\t')
                    Tab();
                continue;
            }
            if (const uint8_t special = MapSpecialChar(c); special != 255) {
                AppendObjectItem(m_paragraph, tkSpecialChar, special);
                continue;
            }
            if (codePage == NoCodePage) {
                AppendObjectItem(m_paragraph, tkUnicodeChar, c);
                continue;
            }
            SwitchCharset(codePage);
            const auto byte = static_cast<uint8_t>(bytes[i]);
            m_paragraph.AppendByte(byte < u' ' ? static_cast<uint8_t>('?') : byte);
        }
    }

    void SwitchCharset(int32_t codePage)
    {
        TFontManager& fonts = GetFontManager();
        const std::optional<int32_t> id = fonts.FontIdOf(m_styleFormat[TCharAttr::Font]);
        if (!id)
            return;
        const int32_t font = fonts.FindFontForCharset(*id, CharsetOfCodePage(codePage));
        if (font >= 0)
            SetAttr(TCharAttr::Font, font);
    }

    TDoc& m_doc;
    int32_t m_inTable { 0 };
    TMemory& m_out;
    TMemory m_paragraph;
    TCharFormat m_styleFormat;
    TCharFormat m_current;
    TParFormat m_parFormat;
    TParFormat m_previousFormat { UnsetParFormat() };
    int32_t m_ends { 0 };
};

class TIndexAssembly
{
public:
    TIndexAssembly(TIndexWriter& writer, const TIndexOptions& options, const TIndexStyles& styles)
        : m_writer(writer), m_options(options), m_styles(styles)
    {}

    void Write(const std::vector<TIndexGroup>& groups)
    {
        if (m_options.RunIn)
            WriteRunIn(groups);
        else
            WriteIndented(groups);
    }

private:
    void HeadingFor(std::u16string_view text)
    {
        if (!m_options.Headings)
            return;
        std::u16string letter = HeadingLetter(text);
        if (letter == m_letter)
            return;
        m_letter = std::move(letter);
        m_writer.BeginParagraph(m_styles.Heading);
        m_writer.Append(m_letter);
        m_writer.EndParagraph();
    }

    int32_t LevelStyle(size_t level) const
    {
        return m_styles.Levels[std::min<size_t>(level, MaxIndexLevel)];
    }

    // Each entry's levels that the entry before it already wrote are left out; the
    // levels above the last stand alone, the last one with the pages.
    void WriteIndented(const std::vector<TIndexGroup>& groups)
    {
        std::vector<std::u16string_view> previous;
        for (const TIndexGroup& group : groups) {
            HeadingFor(group.Text);
            const std::vector<std::u16string_view> levels = IndexLevels(group.Text);
            size_t shared = 0;
            while (shared + 1 < levels.size() && shared < previous.size() &&
                   levels[shared] == previous[shared])
                ++shared;
            for (size_t level = shared; level + 1 < levels.size(); ++level) {
                m_writer.BeginParagraph(LevelStyle(level));
                m_writer.Append(levels[level]);
                m_writer.EndParagraph();
            }
            m_writer.BeginParagraph(LevelStyle(levels.size() - 1));
            m_writer.Append(levels.back());
            if (m_options.TabSeparator)
                m_writer.Tab();
            else
                m_writer.Append(u", ");
            m_writer.Append(group.Pages);
            m_writer.EndParagraph();
            previous = levels;
        }
    }

    // The subentries of a main entry follow it on its line. An entry belongs there when
    // its text goes on from the main entry's text and a colon, in every language: French
    // only writes a space before the colon, and the entries do not have one.
    void WriteRunIn(const std::vector<TIndexGroup>& groups)
    {
        const bool french = IndexLanguageOf(m_options.Language) == TIndexLanguage::French;
        for (size_t first = 0; first < groups.size();) {
            const std::u16string_view text = groups[first].Text;
            const size_t colon = text.find(u':');
            const std::u16string_view main = text.substr(0, colon);
            const std::u16string key = std::u16string(main) + u":";
            HeadingFor(text);
            m_writer.BeginParagraph(m_styles.Levels[0]);
            m_writer.Append(main);
            size_t next = first;
            if (colon == std::u16string_view::npos) {
                m_writer.Append(u", ");
                m_writer.Append(groups[next++].Pages);
            }
            bool firstSubentry = true;
            for (; next < groups.size() && (groups[next].Text + u":").starts_with(key); ++next) {
                m_writer.Append(firstSubentry ? (french ? u" : " : u": ") : u"; ");
                firstSubentry = false;
                m_writer.Append(std::u16string_view(groups[next].Text).substr(key.size()));
                m_writer.Append(u", ");
                m_writer.Append(groups[next].Pages);
            }
            m_writer.EndParagraph();
            first = next;
        }
    }

    TIndexWriter& m_writer;
    const TIndexOptions& m_options;
    const TIndexStyles& m_styles;
    std::u16string m_letter;
};

} // namespace

int32_t WriteIndex(TDoc& doc, const TIndexOptions& options, const TIndexStyles& styles,
                   const TIndexFrame& frame, const std::vector<TIndexGroup>& groups,
                   TMemory& memory)
{
    TIndexWriter writer(doc, frame.InTable, memory);
    writer.Marker(tkFieldStart, frame.Field->Id);
    if (frame.Opening)
        writer.SectionBreakParagraph(styles.Normal, *frame.Opening);
    if (groups.empty()) {
        writer.BeginParagraph(styles.Normal);
        writer.Append(
            TIndexRun { .Text = u"No index entries found.", .Bold = true, .Alert = true });
        writer.EndParagraph();
    } else {
        TIndexAssembly(writer, options, styles).Write(groups);
    }
    if (frame.Closing)
        writer.SectionBreakParagraph(styles.Normal, *frame.Closing);
    writer.Marker(tkFieldEnd, frame.Field->Id);
    return writer.Finish();
}
