#pragma once

#include "editing/SubOperation.h"
#include "model/Formats.h"
#include "model/Section.h"
#include "model/TextPosition.h"

#include <array>
#include <cstdint>
#include <vector>

class TField;

// The footnote and endnote settings of a range's sections and the document's two note
// mark formats (footnotes first), exchanged with the saved ones where they differ.
class TFormatNotesOperation : public TSubOperation
{
public:
    // Every section of the range is to get the same settings.
    TFormatNotesOperation(TDoc& doc, const TTextRange& range, const TNoteSettings& footnotes,
                          const std::array<TCharFormat, 2>& markFormats,
                          const TNoteSettings& endnotes);
    void Undo() override;
    // The last exchange changed something.
    bool Changed() const { return m_changed; }

private:
    TTextRange m_range;
    std::vector<TNoteSettings> m_footnotes; // one per section of the range
    std::vector<TNoteSettings> m_endnotes;
    std::array<TCharFormat, 2> m_markFormats;
    bool m_changed { false };
};

// Turns every listed note container from a footnote into an endnote and back.
class TConvertNotesOperation : public TSubOperation
{
public:
    TConvertNotesOperation(TDoc& doc, std::vector<TField*> containers);
    void Undo() override;

private:
    std::vector<TField*> m_containers;
};

// Exchanges the document's note separator bits (TDoc::NoteSeparatorFlags).
class TNoteSeparatorOperation : public TSubOperation
{
public:
    TNoteSeparatorOperation(TDoc& doc, uint8_t separator);
    void Undo() override;

private:
    uint8_t m_separator;
};
