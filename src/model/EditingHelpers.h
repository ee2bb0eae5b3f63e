#pragma once

#include "model/CompoundFragment.h"
#include "model/Doc.h"
#include "model/Field.h"
#include "model/PostActions.h"

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

// Small steps that the document's editing methods share.

// Whether the paragraph ends with a section break (false outside the document).
bool EndsWithSectionBreak(const TDoc& doc, int32_t paragraph);

// The position as a value, for passing straight on.
inline TTextPosition PositionAt(int32_t paragraph, int32_t offset)
{
    TTextPosition position;
    MakePosition(paragraph, offset, position);
    return position;
}

// The last paragraph a range covers: a range that ends at offset 0 of a later paragraph
// ends with the mark before it.
inline int32_t LastCoveredParagraph(const TTextRange& range)
{
    return range.End.Offset == 0 && range.End.Paragraph > range.Start.Paragraph
               ? range.End.Paragraph - 1
               : range.End.Paragraph;
}

// Caret and selection stay as they are after the operation; with keepBlock, a block
// selection stays a block selection.
inline void KeepCaretAndSelection(TDoc& doc, bool keepBlock = false)
{
    TPostActions& post = doc.GetPostActions();
    post.Caret = doc.Caret;
    post.Selection->CopyRanges(*doc.Selection);
    if (keepBlock)
        post.Selection->Block = doc.Selection->Block;
}

// The caret goes to the position, now and after the operation, without a selection.
inline void CollapseAt(TDoc& doc, const TTextPosition& position)
{
    doc.Caret = position;
    TPostActions& post = doc.GetPostActions();
    post.Caret = position;
    post.Selection->Clear();
}

// The selected ranges, or an empty range at the caret without a selection.
inline std::vector<TTextRange> SelectedRangesOrCaret(const TDoc& doc)
{
    std::vector<TTextRange> ranges;
    if (doc.HasSelection()) {
        for (int32_t i = 0; i < doc.Selection->Count(); ++i)
            ranges.push_back(doc.Selection->Item(i));
    } else {
        ranges.push_back({ doc.Caret, doc.Caret });
    }
    return ranges;
}

// A new field owned by the document's field table, not yet placed in the text.
inline TField* NewField(TDoc& doc, uint8_t kind, uint8_t typeCode = 0,
                        std::u16string instruction = {})
{
    auto created = std::make_unique<TField>();
    created->Kind = kind;
    created->TypeCode = typeCode;
    created->Instruction = std::move(instruction);
    TField* field = created.get();
    doc.FieldTable.Add(std::move(created));
    return field;
}
