#include "foundation/Abort.h"
#include "foundation/Memory.h"
#include "io/FormatDetection.h"
#include "io/OpenState.h"
#include "io/ReaderRoutines.h"
#include "model/Doc.h"
#include "model/FontManager.h"
#include "model/Formats.h"
#include "model/OpenDocument.h"
#include "model/Par.h"
#include "platform/Fonts.h"

#include <algorithm>
#include <exception>

namespace {

// The paragraph-content character each control unit of plain text stands for; 0 when
// the unit means nothing in a paragraph.
uint8_t SpecialCharCode(uint32_t unit)
{
    if (unit < 32)
        return ControlCharCode(static_cast<uint16_t>(unit));
    return unit <= 0xFF ? WindowsSpecialCharCode(static_cast<uint8_t>(unit)) : 0;
}

// The character of the UTF-8 sequence at data (size bytes available) and, in length,
// the bytes it takes. A byte that starts no whole sequence of the shortest form for a
// character is U+FFFD and takes that byte alone, so the next byte starts afresh.
char32_t DecodeUtf8(const uint8_t* data, int32_t size, int32_t& length)
{
    constexpr char32_t replacement = 0xFFFD;
    length = 1;
    const uint8_t lead = data[0];
    int32_t count = 0;
    char32_t c = 0;
    char32_t lowest = 0;
    if (lead < 0x80)
        return lead;
    if (lead >= 0xC2 && lead <= 0xDF) {
        count = 2;
        c = lead & 0x1Fu;
        lowest = 0x80;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        count = 3;
        c = lead & 0x0Fu;
        lowest = 0x800;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        count = 4;
        c = lead & 0x07u;
        lowest = 0x10000;
    } else {
        return replacement;
    }
    if (count > size)
        return replacement;
    for (int32_t i = 1; i < count; ++i) {
        if ((data[i] & 0xC0) != 0x80)
            return replacement;
        c = c << 6 | (data[i] & 0x3Fu);
    }
    if (c < lowest || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF))
        return replacement;
    length = count;
    return c;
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
        : m_state(state),
          m_encoding(state.Doc.Flag(dfPlainTextUtf16) ? TTextEncoding::Utf16LittleEndian
                                                      : TTextEncoding::Ansi)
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
        TakeByteOrderMark();
        for (;;) {
            if (!HasUnit())
                break;
            const uint32_t unit = PeekUnit(0);
            if (unit == 0)
                break;
            if (unit == 13 || unit == 10)
                EndLine(unit);
            else if (m_encoding == TTextEncoding::Utf8 && unit >= 0x80)
                AppendUtf8Character();
            else if (m_markedText && IsWide() && unit >= 32 && unit < 0x7F)
                AppendAsciiUnit(unit);
            else if (!IsWide() && unit >= 32 && SpecialCharCode(unit) == 0)
                AppendTextRun();
            else
                AppendUnit(unit);
            m_state.EnsureLookAhead();
        }
        doc.StoryCounts[siMainText] = doc.ParCount();
    }

private:
    bool IsWide() const
    {
        return m_encoding == TTextEncoding::Utf16LittleEndian ||
               m_encoding == TTextEncoding::Utf16BigEndian;
    }
    int32_t UnitSize() const { return IsWide() ? 2 : 1; }
    bool HasUnit() const { return m_state.Unread() >= UnitSize(); }
    // The unit at index units past the read position; the buffer's zero slack makes a
    // unit past the data read as 0.
    uint32_t PeekUnit(int32_t units) const
    {
        const uint8_t* p = m_state.Buffer + m_state.Position + units * UnitSize();
        switch (m_encoding) {
        case TTextEncoding::Utf16LittleEndian:
            return static_cast<uint32_t>(p[0] | (p[1] << 8));
        case TTextEncoding::Utf16BigEndian:
            return static_cast<uint32_t>(p[0] << 8 | p[1]);
        default:
            return p[0];
        }
    }
    void Consume(int32_t units) { m_state.Position += units * UnitSize(); }

    // A byte-order mark at the very start of the data names the encoding of what
    // follows and is no part of the text. A caller that chose UTF-16 has the last word.
    void TakeByteOrderMark()
    {
        if (m_encoding != TTextEncoding::Ansi || m_state.BufferFileOffset != 0 ||
            m_state.Position != 0)
            return;
        int32_t markLength = 0;
        m_encoding = TextEncodingOfMark(m_state.Buffer, m_state.Limit, markLength);
        m_state.Position += markLength;
        m_markedText = markLength > 0;
    }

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
        AppendCharacter(unit);
    }

    // One UTF-16 unit of text.
    void AppendCharacter(uint32_t unit)
    {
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

    // An ASCII character of marked UTF-16 text goes in as the 8-bit character it is in
    // every code page, as in 8-bit text: only what 8-bit text cannot hold needs a
    // Unicode tag, and a plain-text save keeps 8-bit characters.
    void AppendAsciiUnit(uint32_t unit)
    {
        Consume(1);
        const auto byte = static_cast<uint8_t>(unit);
        TPar& par = *m_state.CurrentParagraph;
        par.Stream.Append(&byte, 1);
        par.Codes.Append(&byte, 1);
    }

    // A character of UTF-8 text beyond ASCII, as one or two UTF-16 units.
    void AppendUtf8Character()
    {
        int32_t length = 0;
        const char32_t c = DecodeUtf8(m_state.Buffer + m_state.Position, m_state.Unread(), length);
        m_state.Position += length;
        if (c < 0x10000) {
            AppendCharacter(c);
            return;
        }
        AppendCharacter(0xD800 + ((c - 0x10000) >> 10));
        AppendCharacter(0xDC00 + ((c - 0x10000) & 0x3FF));
    }

    // A run of plain 8-bit characters goes in with one copy; in UTF-8 text only its
    // ASCII characters, which are the same bytes in every code page.
    void AppendTextRun()
    {
        const uint8_t* start = m_state.Buffer + m_state.Position;
        int32_t run = CountPlainTextBytes(start, m_state.Unread());
        if (m_encoding == TTextEncoding::Utf8)
            run = static_cast<int32_t>(
                std::find_if(start, start + run, [](uint8_t c) { return c >= 0x80; }) - start);
        if (run < 1)
            run = 1;
        TPar& par = *m_state.CurrentParagraph;
        par.Stream.Append(start, run);
        par.Codes.Append(start, run);
        Consume(run);
    }

    TOpenState& m_state;
    TTextEncoding m_encoding;
    // The encoding came from a byte-order mark, not from the caller.
    bool m_markedText { false };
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
