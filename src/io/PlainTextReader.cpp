#include "foundation/Abort.h"
#include "foundation/Memory.h"
#include "io/OpenDocument.h"
#include "io/OpenState.h"
#include "io/ReaderRoutines.h"
#include "model/Doc.h"
#include "model/FontManager.h"
#include "model/Formats.h"
#include "model/Par.h"
#include "platform/Fonts.h"

#include <exception>

namespace {

// The paragraph-content character each control unit of plain text stands for; 0 when
// the unit means nothing in a paragraph.
uint8_t SpecialCharCode(uint32_t unit)
{
    switch (unit) {
    case 150:
        return ccEnDash;
    case 151:
        return ccEmDash;
    case 160:
        return ccNoBreakSpace;
    default:
        return unit < 32 ? ControlCharCode(static_cast<uint16_t>(unit)) : 0;
    }
}

// The character format at the start of the template's text: its defaults with the
// attribute tags that precede the first character.
TCharFormat TemplateStartFormat(const TDoc& source)
{
    TCharFormat format = source.DefaultCharFormat;
    if (source.Paragraphs.empty())
        return format;
    for (const TStreamItem& item : TStreamItems(*source.Paragraphs.front())) {
        if (!item.IsTag() || item.Position > 0 || item.Tag.Kind > tkLastCharAttr)
            break;
        format[item.Tag.Kind] = item.Tag.Value;
    }
    return format;
}

// What every paragraph of the text starts with: the tags of the template's initial
// character format where it differs from the defaults, and its first paragraph's format.
void InitialFormats(const TOpenState& state, TMemory& tags, TParFormat& parFormat)
{
    parFormat = state.DefaultParFormat;
    const TDoc* source = state.Template;
    if (source == nullptr)
        return;
    TCharFormat format = TemplateStartFormat(*source);
    // The template's font may be registered for another script; text read here is in
    // the default character set.
    const int32_t font = GetFontManager().FindFontForCharset(format[TCharAttr::Font], csDefault);
    if (font >= 0)
        format[TCharAttr::Font] = font;
    const TCharFormat& defaults = state.DefaultCharFormat;
    for (int attr = 0; attr < TCharFormat::Count; ++attr) {
        // The language goes in only with a chosen default language, which a loaded
        // template does not keep: text read is proofed in the document's.
        if (attr != static_cast<int>(TCharAttr::Language) && format[attr] != defaults[attr])
            AppendObjectItem(tags, attr, format[attr]);
    }
    if (!source->Paragraphs.empty())
        parFormat = source->Paragraphs.front()->Format;
}

class TPlainTextReader
{
public:
    explicit TPlainTextReader(TOpenState& state)
        : m_state(state), m_wide(state.Doc.Flag(dfPlainTextUtf16))
    {}

    void Read()
    {
        InitialFormats(m_state, m_tags, m_parFormat);
        TDoc& doc = m_state.Doc;
        if (m_state.CurrentParagraph == nullptr) {
            m_state.CurrentParagraph = NewParagraph(&doc);
            doc.Paragraphs.push_back(m_state.CurrentParagraph);
        }
        StartParagraph(*m_state.CurrentParagraph);
        m_state.EnsureLookAhead();
        for (;;) {
            if (!HasUnit())
                break;
            const uint32_t unit = PeekUnit(0);
            if (unit == 0)
                break;
            if (unit == 13 || unit == 10)
                EndLine(unit);
            else if (!m_wide && unit >= 32 && SpecialCharCode(unit) == 0)
                AppendTextRun();
            else
                AppendUnit(unit);
            m_state.EnsureLookAhead();
        }
        doc.StoryCounts[siMainText] = doc.ParCount();
    }

private:
    int32_t UnitSize() const { return m_wide ? 2 : 1; }
    bool HasUnit() const { return m_state.Unread() >= UnitSize(); }
    // The unit at index units past the read position; the buffer's zero slack makes a
    // unit past the data read as 0.
    uint32_t PeekUnit(int32_t units) const
    {
        const uint8_t* p = m_state.Buffer + m_state.Position + units * UnitSize();
        return m_wide ? static_cast<uint32_t>(p[0] | (p[1] << 8)) : p[0];
    }
    void Consume(int32_t units) { m_state.Position += units * UnitSize(); }

    void StartParagraph(TPar& par)
    {
        par.Stream.Assign(m_tags);
        par.Codes.Clear();
        par.Format = m_parFormat;
        par.Flags &= static_cast<uint16_t>(~TPar::pfNormalized);
    }

    // CR LF and LF CR end one paragraph; any other CR or LF ends one of its own.
    void EndLine(uint32_t unit)
    {
        Consume(1);
        if (HasUnit()) {
            const uint32_t next = PeekUnit(0);
            if ((next == 13 || next == 10) && next != unit)
                Consume(1);
        }
        TPar& par = *m_state.CurrentParagraph;
        AppendObjectItem(par.Stream, tkSpecialChar, ccParagraphMark);
        par.Codes.AppendByte(ccParagraphMark);
        TPar* next = NewParagraph(&m_state.Doc);
        m_state.Doc.Paragraphs.push_back(next);
        m_state.CurrentParagraph = next;
        StartParagraph(*next);
        m_state.UpdateOpenProgress();
    }

    void AppendUnit(uint32_t unit)
    {
        Consume(1);
        TPar& par = *m_state.CurrentParagraph;
        const uint8_t code = unit <= 255 ? SpecialCharCode(unit) : 0;
        if (code != 0) {
            AppendObjectItem(par.Stream, tkSpecialChar, code);
            par.Codes.AppendByte(code);
        } else if (unit >= 32) { // only UTF-16 text comes here with a printable unit
            AppendObjectItem(par.Stream, tkUnicodeChar, static_cast<int32_t>(unit));
            par.Codes.AppendByte(ccUnicodeChar);
            par.Flags |= TPar::pfPerCharText;
            par.Flags &= static_cast<uint16_t>(~TPar::pfWideTextValid);
        }
    }

    // A run of plain 8-bit characters goes in with one copy.
    void AppendTextRun()
    {
        const uint8_t* start = m_state.Buffer + m_state.Position;
        int32_t run = CountPlainTextBytes(start, m_state.Unread());
        if (run < 1)
            run = 1;
        TPar& par = *m_state.CurrentParagraph;
        par.Stream.Append(start, run);
        par.Codes.Append(start, run);
        Consume(run);
    }

    TOpenState& m_state;
    const bool m_wide;
    TMemory m_tags;
    TParFormat m_parFormat;
};

} // namespace

bool ReadPlainText(TOpenState& state)
{
    if (state.Doc.Flag(dfNoContent))
        return true;
    try {
        TPlainTextReader(state).Read();
        return true;
    } catch (const std::exception&) {
        // A read the user gave up on ends up here too: the text is reported unreadable.
    }
    ReportUnreadableFile(state);
    return false;
}
