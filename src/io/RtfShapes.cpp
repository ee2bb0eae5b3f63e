#include "io/OpenState.h"
#include "io/RtfContentHandlers.h"
#include "io/RtfReader.h"
#include "model/Doc.h"
#include "model/Par.h"

#include <cstddef>
#include <cstdint>

// The text of a text box or other shape is kept where the shape stands in the text.
// A table inside the shape cannot join the table around it, so its rows are read as
// plain paragraphs, and the paragraphs the shape ends or adds stay in or out of the
// table just as the paragraph it interrupts.
void ReadRtfShapeInstruction(TRtfReader& reader)
{
    const TPar* interrupted = reader.Open.CurrentParagraph;
    const int32_t inTable = interrupted != nullptr ? interrupted->Format[TParAttr::InTable] : 0;
    // The interrupted paragraph is the last one so far; a "pard" in the shape resets it.
    const size_t first = reader.Doc.Paragraphs.empty() ? 0 : reader.Doc.Paragraphs.size() - 1;
    {
        TNestedStoryScope scope(reader, true);
        reader.ReadRtfGroupContent();
    }
    for (size_t i = first; i < reader.Doc.Paragraphs.size(); ++i)
        reader.Doc.Paragraphs[i]->Format[TParAttr::InTable] = inTable;
}
