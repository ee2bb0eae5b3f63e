#pragma once

#include "editing/SubOperation.h"
#include "model/Formats.h"
#include "model/Par.h"
#include "model/TextPosition.h"

#include <cstdint>
#include <vector>

// A change of character attributes over a range. Applying it takes every tag of the
// changed attributes out of the range (keeping them for undo), sets the new values at
// the start of each paragraph piece and restores the old values behind it, so that the
// text after the range looks as before. Undo puts the kept tags back.
//
// Font tags are not taken out but turned into the new face in their own character set:
// a run of Greek or Cyrillic text keeps its character set when the face changes.
class TFormatFontOperation : public TSubOperation
{
public:
    // Attributes of format that are NotSet stay as they are.
    TFormatFontOperation(TDoc& doc, const TTextRange& range, const TCharFormat& format);

    void Undo() override;
    void Redo() override;

private:
    // The tags that stood at one text position before the change, in stream order.
    struct TSavedTags
    {
        int32_t Paragraph { 0 };
        int32_t Position { 0 };
        std::vector<TParTag> Tags;
    };
    // The part of the range in one paragraph: [From, To), To may be the paragraph's
    // length (the end mark included).
    struct TPiece
    {
        int32_t Paragraph { 0 };
        int32_t From { 0 };
        int32_t To { 0 };
    };

    std::vector<TPiece> Pieces() const;
    bool Changes(int kind) const;
    void PrepareParagraphs();
    void ApplyToPiece(const TPiece& piece);
    void RestorePiece(const TPiece& piece, bool rangeEnd);
    void SetMarks();

    std::vector<TSavedTags> m_saved;
    int32_t m_firstParagraph { 0 };
    int32_t m_firstOffset { 0 };
    int32_t m_lastParagraph { 0 };
    int32_t m_lastOffset { 0 };
    TCharFormat m_format;
    // The values in effect at the range end before the change.
    TCharFormat m_endFormat;
};
