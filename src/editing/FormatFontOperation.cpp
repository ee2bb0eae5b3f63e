#include "editing/FormatFontOperation.h"

#include "layout/ParagraphLayout.h"
#include "model/Doc.h"
#include "model/FontManager.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr int FontKind = static_cast<int>(TCharAttr::Font);
constexpr uint16_t StreamStateFlags =
    TPar::pfNormalized | TPar::pfWideTextValid | TPar::pfWordListsValid;

// The new face in the character set of the font it replaces; the replaced font itself
// when it already is of that face. A face that cannot be had in that character set
// gives the new font as it is.
int32_t FontInOwnCharset(int32_t newFont, int32_t oldFont)
{
    TFontManager& fonts = GetFontManager();
    const TRegFont* newReg = fonts.RegFont(newFont);
    const TRegFont* oldReg = fonts.RegFont(oldFont);
    if (!newReg || !oldReg)
        return newFont;
    if (newReg->FontId == oldReg->FontId)
        return oldFont;
    if (oldReg->Charset == NotSet || oldReg->Charset == newReg->Charset)
        return newFont;
    const int32_t found = fonts.FindFontForCharset(newReg->FontId, oldReg->Charset);
    return found >= 0 ? found : newFont;
}

// Builds a paragraph's stream anew item by item; tags are written with the layout
// the stream writers use.
class TStreamRebuild
{
public:
    void Byte(uint8_t b) { m_bytes.push_back(b); }
    void Bytes(const uint8_t* p, int32_t n) { m_bytes.insert(m_bytes.end(), p, p + n); }
    void Tag(int kind, int32_t value)
    {
        TMemory tag;
        AppendObjectItem(tag, kind, value);
        Bytes(tag.Data(), tag.Size());
    }
    void Store(TPar& par) const
    {
        par.Stream.SetData(m_bytes.data(), static_cast<int32_t>(m_bytes.size()));
        par.Flags &= static_cast<uint16_t>(~StreamStateFlags);
    }

private:
    std::vector<uint8_t> m_bytes;
};

// Calls onItem(position, tag or nullptr for a text byte, bytes, size) for each item of
// the stream; a cut-off rest is passed on as raw bytes with a null tag and size > 1.
template <typename OnItem>
void WalkStream(const TPar& par, OnItem onItem)
{
    int32_t walked = 0;
    int32_t position = 0;
    for (const TStreamItem& item : TStreamItems(par, TRuns::ByCharacter)) {
        onItem(item.Position, item.IsTag() ? &item.Tag : nullptr, item.Bytes, item.Length);
        walked = item.End();
        position = item.Position + item.Positions();
    }
    if (walked < par.Stream.Size())
        onItem(position, nullptr, par.Stream.Data() + walked, par.Stream.Size() - walked);
}

bool TakesPosition(const TParTag* tag, int32_t size)
{
    return tag ? CharCodeOfTag(*tag) >= 0 : size == 1;
}

} // namespace

TFormatFontOperation::TFormatFontOperation(TDoc& doc, const TTextRange& range,
                                           const TCharFormat& format)
    : TSubOperation(doc), m_firstParagraph(range.Start.Paragraph),
      m_firstOffset(range.Start.Offset), m_lastParagraph(range.End.Paragraph),
      m_lastOffset(range.End.Offset), m_format(format), m_endFormat(UnsetCharFormat())
{}

bool TFormatFontOperation::Changes(int kind) const
{
    return kind >= 0 && kind <= tkLastCharAttr && m_format[kind] != NotSet;
}

std::vector<TFormatFontOperation::TPiece> TFormatFontOperation::Pieces() const
{
    std::vector<TPiece> pieces;
    const int32_t last = std::min(m_lastParagraph, Doc.ParCount() - 1);
    for (int32_t p = std::max(0, m_firstParagraph); p <= last; ++p) {
        if (Doc.IsRowMarkPar(p))
            continue;
        const int32_t length = Doc.Par(p)->Length();
        const int32_t from = p == m_firstParagraph ? std::clamp(m_firstOffset, 0, length) : 0;
        const int32_t to = p == m_lastParagraph ? std::clamp(m_lastOffset, 0, length) : length;
        if (from < to)
            pieces.push_back({ p, from, to });
    }
    return pieces;
}

void TFormatFontOperation::PrepareParagraphs()
{
    Doc.MarkChanged(m_firstParagraph);
    const int32_t last = std::min(m_lastParagraph, Doc.ParCount() - 1);
    for (int32_t p = std::max(0, m_firstParagraph); p <= last; ++p) {
        TPar& par = *Doc.Par(p);
        ReformatParagraph(par, TRelayout::No, 0);
        NormalizeParagraphStream(par);
    }
}

void TFormatFontOperation::SetMarks()
{
    Doc.SetFlag(dfRenumberLists, true);
    Doc.SetFlag(dfOutlineChanged, true);
}

// The new values start where the piece starts; behind it the values that were in
// effect there before come back. The tags of the changed attributes inside the piece
// are kept for undo.
void TFormatFontOperation::ApplyToPiece(const TPiece& piece)
{
    TPar& par = *Doc.Par(piece.Paragraph);
    TStreamRebuild out;
    TCharFormat running = DefaultCharFormat();
    bool started = false;
    bool ended = piece.To >= par.Length();
    const bool rangeEnd = piece.Paragraph == m_lastParagraph;

    const auto atPosition = [&](int32_t position) {
        if (!started && position == piece.From) {
            started = true;
            for (int kind = 0; kind <= tkLastCharAttr; ++kind) {
                if (!Changes(kind))
                    continue;
                const int32_t value = kind == FontKind
                                          ? FontInOwnCharset(m_format[kind], running[kind])
                                          : m_format[kind];
                out.Tag(kind, value);
            }
        }
        if (!ended && position == piece.To) {
            ended = true;
            for (int kind = 0; kind <= tkLastCharAttr; ++kind) {
                if (!Changes(kind))
                    continue;
                out.Tag(kind, running[kind]);
                if (rangeEnd)
                    m_endFormat[kind] = running[kind];
            }
        }
    };

    WalkStream(par, [&](int32_t position, const TParTag* tag, const uint8_t* bytes, int32_t size) {
        if (TakesPosition(tag, size)) {
            atPosition(position);
            out.Bytes(bytes, size);
            return;
        }
        const bool inPiece = position >= piece.From && position < piece.To;
        if (!tag || tag->Kind > tkLastCharAttr || !Changes(tag->Kind) || !inPiece) {
            if (tag && tag->Kind <= tkLastCharAttr)
                running[tag->Kind] = tag->Value;
            out.Bytes(bytes, size);
            return;
        }
        if (m_saved.empty() || m_saved.back().Paragraph != piece.Paragraph ||
            m_saved.back().Position != position)
            m_saved.push_back({ piece.Paragraph, position, {} });
        m_saved.back().Tags.push_back(*tag);
        if (tag->Kind == FontKind)
            out.Tag(FontKind, FontInOwnCharset(m_format[FontKind], tag->Value));
        running[tag->Kind] = tag->Value;
    });
    out.Store(par);
}

// Takes out the values set at the piece's start, puts the kept tags back behind what
// stands at their positions (so that they win over re-pointed fonts), and at the range
// end restores the values in effect there before the change.
void TFormatFontOperation::RestorePiece(const TPiece& piece, bool rangeEnd)
{
    TPar& par = *Doc.Par(piece.Paragraph);
    auto saved = std::find_if(m_saved.begin(), m_saved.end(),
                              [&](const TSavedTags& s) { return s.Paragraph == piece.Paragraph; });
    TStreamRebuild out;
    bool ended = !rangeEnd || piece.To >= par.Length();

    const auto atPosition = [&](int32_t position) {
        for (; saved != m_saved.end() && saved->Paragraph == piece.Paragraph &&
               saved->Position <= position;
             ++saved) {
            for (const TParTag& tag : saved->Tags)
                out.Tag(tag.Kind, tag.Value);
        }
        if (!ended && position == piece.To) {
            ended = true;
            for (int kind = 0; kind <= tkLastCharAttr; ++kind) {
                if (Changes(kind) && m_endFormat[kind] != NotSet)
                    out.Tag(kind, m_endFormat[kind]);
            }
        }
    };

    WalkStream(par, [&](int32_t position, const TParTag* tag, const uint8_t* bytes, int32_t size) {
        if (TakesPosition(tag, size)) {
            atPosition(position);
            out.Bytes(bytes, size);
            return;
        }
        if (tag && tag->Kind <= tkLastCharAttr && Changes(tag->Kind) && position == piece.From)
            return;
        out.Bytes(bytes, size);
    });
    out.Store(par);
}

void TFormatFontOperation::Redo()
{
    PrepareParagraphs();
    m_saved.clear();
    for (const TPiece& piece : Pieces())
        ApplyToPiece(piece);
    SetMarks();
}

void TFormatFontOperation::Undo()
{
    PrepareParagraphs();
    const std::vector<TPiece> pieces = Pieces();
    for (size_t i = 0; i < pieces.size(); ++i) {
        const bool rangeEnd = i + 1 == pieces.size() && pieces[i].Paragraph == m_lastParagraph;
        RestorePiece(pieces[i], rangeEnd);
    }
    SetMarks();
}
