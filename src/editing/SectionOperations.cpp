#include "editing/SectionSubOperations.h"
#include "foundation/Memory.h"
#include "model/Doc.h"
#include "model/EditingFlags.h"
#include "model/EditingHelpers.h"
#include "model/Par.h"
#include "model/PostActions.h"
#include "model/PushedFlags.h"

#include <memory>

bool EndsWithSectionBreak(const TDoc& doc, int32_t paragraph)
{
    if (paragraph < 0 || paragraph >= doc.ParCount())
        return false;
    const TPar& par = *doc.Par(paragraph);
    return par.Length() > 0 && par.CodeAt(par.Length() - 1) == ccSectionBreak;
}

namespace {

void RedoAndRecord(TDoc& doc, std::unique_ptr<TSubOperation> step)
{
    step->Redo();
    doc.AddSubOperation(std::move(step));
}


// Takes out the section break that ends the paragraph: a paragraph mark goes in front
// of it, so that the break stands alone in a paragraph, and that paragraph goes.
void RemoveSectionBreak(TDoc& doc, int32_t paragraph)
{
    TPushedFlags deleting(doc, { dfDeleting });
    const TTextPosition beforeBreak = PositionAt(paragraph, doc.Par(paragraph)->Length() - 1);
    doc.PrepareTypingFormat(beforeBreak, TDoc::TForceTyping::Yes);
    TMemory mark;
    mark.AppendByte(13);
    doc.InsertTextMemory(mark, beforeBreak, 0);
    doc.DeleteRange(nullptr, PositionAt(paragraph + 1, 0), PositionAt(paragraph + 1, 1), 0);
}

} // namespace

void TDoc::ChangeSectionFormat(const TTextRange& range, const TSectionFormat& request)
{
    RedoAndRecord(*this, std::make_unique<TFormatSectOperation>(*this, request, range));
    KeepCaretAndSelection(*this);
}

void TDoc::ChangeSectionBreak(int32_t paragraph, uint8_t kind)
{
    // Only a paragraph that ends with a break names a section whose break can change.
    if (kind > sbOddPage || !EndsWithSectionBreak(*this, paragraph))
        return;
    if (SectionOfParagraph(paragraph)->Format.BreakKind == kind)
        return;
    RedoAndRecord(*this, std::make_unique<TChangeSectBreakOperation>(*this, paragraph, kind));
    GetPostActions().Caret = Caret;
    GetPostActions().Selection->Clear();
}

void TDoc::AssignSectionFormat(TSection& target, TSection& source)
{
    UpdateSectionBounds();
    TSection& earlier = target.FirstParagraph < source.FirstParagraph ? target : source;
    const TSection& later = &earlier == &target ? source : target;
    // Only neighbours merge: taking out the earlier section's break joins it with the
    // section right after it, whichever that is.
    if (&target == &source || earlier.LastParagraph + 1 != later.FirstParagraph ||
        !EndsWithSectionBreak(*this, earlier.LastParagraph))
        return;
    const int32_t breakParagraph = earlier.LastParagraph;
    RedoAndRecord(*this, std::make_unique<TAssignSectOperation>(*this, target, source));
    RemoveSectionBreak(*this, breakParagraph);
}

void TDoc::ChangeDocumentProperties(const TDocProps& properties)
{
    RedoAndRecord(*this, std::make_unique<TChangeDocPropsOperation>(*this, properties));
    KeepCaretAndSelection(*this);
}
