/*
 * Recognises envelopes by paragraph style and appends them to a document. IsEnvelopeParagraph
 * looks up a paragraph's style. IsEnvelopePage searches a laid-out page's boxes for such a
 * paragraph, and CountEnvelopePages counts those pages back from the end. AddEnvelopesToDoc
 * performs one append request per address and joins the recorded operations for undo.
 */
#include "output/EnvelopeSections.h"

#include "editing/Operation.h"
#include "editing/OperationRequests.h"
#include "layout/Box.h"
#include "layout/Line.h"
#include "layout/Page.h"
#include "model/Doc.h"
#include "model/Par.h"
#include "model/Style.h"
#include "model/StyleList.h"

#include <cstddef>

namespace {

// Depth first from the end: the last lines of a page are the likeliest to be an envelope's.
bool BoxShowsEnvelope(const TDoc& doc, const TBox& box)
{
    // A box with lines is judged by its lines alone; its children are searched only when it has
    // none.
    if (!box.Lines.empty()) {
        for (auto line = box.Lines.rbegin(); line != box.Lines.rend(); ++line) {
            if ((*line)->Paragraph && IsEnvelopeParagraph(doc, *(*line)->Paragraph))
                return true;
        }
        return false;
    }
    for (auto child = box.Children.rbegin(); child != box.Children.rend(); ++child) {
        if (*child && BoxShowsEnvelope(doc, **child))
            return true;
    }
    return false;
}

} // namespace

bool IsEnvelopeStyleType(int32_t type)
{
    return type == EnvelopeAddressStyleType || type == EnvelopeReturnStyleType;
}

bool IsEnvelopeParagraph(const TDoc& doc, const TPar& paragraph)
{
    if (!doc.Styles)
        return false;
    const TStyle* style = doc.Styles->Find(paragraph.Format[TParAttr::Style]);
    return style && IsEnvelopeStyleType(style->BuiltInType);
}

bool IsEnvelopePage(const TDoc& doc, int32_t page)
{
    if (page < 0 || page >= static_cast<int32_t>(doc.Pages.size()))
        return false;
    const TPage* root = doc.Pages[static_cast<size_t>(page)];
    return root && BoxShowsEnvelope(doc, *root);
}

int32_t CountEnvelopePages(const TDoc& doc)
{
    int32_t count = 0;
    // The count stops at the first page from the end that is not an envelope, and page 0 is never
    // examined: with five pages where 3 and 4 are envelopes, the count is 2.
    for (int32_t page = static_cast<int32_t>(doc.Pages.size()) - 1; page >= 1; --page) {
        if (!IsEnvelopePage(doc, page))
            break;
        ++count;
    }
    return count;
}

void AddEnvelopesToDoc(TDoc& doc, const std::vector<std::u16string>& addresses,
                       const std::u16string& returnAddress, uint8_t freshDocument)
{
    bool first = true;
    for (const std::u16string& address : addresses) {
        const int32_t last = doc.StoryLast(siMainText);
        doc.SetCursorPos(last, doc.Par(last)->Length() - 1, 0, 0);
        doc.ClearSelection(0);
        // Comparing the last step before and after Perform tells whether an operation was
        // recorded. A request that records none leaves first unchanged, so the next recorded
        // operation starts the group.
        const TOperation* before = doc.LastStep();
        doc.Perform(TAppendEnvelopeRequest {
            .Address = address, .ReturnAddress = returnAddress, .Flags = freshDocument });
        TOperation* recorded = doc.LastStep();
        if (recorded && recorded != before) {
            if (!first)
                recorded->Join = 1;
            first = false;
        }
    }
}
