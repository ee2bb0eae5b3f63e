#pragma once

#include "editing/SubOperation.h"
#include "foundation/Memory.h"
#include "model/TextPosition.h"

#include <cstdint>
#include <memory>
#include <vector>

class TField;
class TSection;
struct TTableRow;

// Text inserted into or deleted from the document, possibly across paragraphs. While
// the content is out of the document it is kept in the insert-memory format.
class TInsDelOperation : public TSubOperation
{
public:
    // A deletion of start .. end (the content is in the document; the first exchange
    // removes it). An end paragraph equal to the paragraph count means the end of the
    // last paragraph. ownsItems: the removed sections, rows, objects and fields belong
    // to the step while they are out of the document.
    static std::unique_ptr<TInsDelOperation> ForDeletion(TDoc& doc, const TTextPosition& start,
                                                         const TTextPosition& end,
                                                         int32_t paragraphCount, uint8_t story,
                                                         bool ownsItems);
    // An insertion of the insert memory at the position (the first exchange inserts it).
    static std::unique_ptr<TInsDelOperation> ForInsertion(TDoc& doc, const TMemory& memory,
                                                          const TTextPosition& position,
                                                          int32_t paragraphEnds, uint8_t story,
                                                          bool ownsItems);
    ~TInsDelOperation() override;

    void Undo() override;
    // The end of the content while it is in the document, else its start.
    TTextPosition GetEndPosition() const;

private:
    explicit TInsDelOperation(TDoc& doc);

    void Remove();
    void Insert();
    void RemoveWithinParagraph();
    void RemoveAcrossParagraphs();
    void RemoveWholeParagraphs();
    void InsertWithinParagraph(const uint8_t* content, int32_t size);
    void InsertAcrossParagraphs();
    void InsertWholeParagraphs();
    // Takes the sections, rows, objects and fields named in the moved content out of
    // the document (removed) or puts them back; returns whether sections moved.
    bool TakeOutItems(const uint8_t* content, int32_t size);
    bool PutBackItems(const uint8_t* content, int32_t size);
    void FinishExchange(bool removed, bool sectionsMoved, bool fieldsMoved, bool listBreaks);
    void RelayoutStartParagraph(bool breaksMoved);

    // Zero-width format tags that stood at the start before the content came in; they
    // stay when it leaves. NotSet: all tags there leave with the content.
    int32_t KeptTags { static_cast<int32_t>(0x80000000) };
    uint8_t Story { 0 };
    uint8_t InDocument { 0 }; // 1: the next exchange removes the content
    int32_t StartParagraph { 0 };
    int32_t StartOffset { 0 };
    int32_t EndParagraph { 0 };
    int32_t EndOffset { 0 };
    int32_t Length { 0 };         // positions of the content within one paragraph
    int32_t ParagraphCount { 0 }; // paragraph breaks inside the content
    uint8_t OwnsItems { 0 };
    TMemory SavedContent;

    // The content is whole paragraphs at the end of the story: nothing is split or
    // joined, the paragraphs simply leave and come back.
    bool m_wholeParagraphs { false };
    // What the saved content names while it is out of the document.
    std::vector<std::unique_ptr<TSection>> m_sections;
    std::vector<std::unique_ptr<TTableRow>> m_rows;
    std::vector<std::unique_ptr<TField>> m_fields;
};
