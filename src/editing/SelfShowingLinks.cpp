/*
 * Links whose visible text is exactly their own address are collected before an edit and
 * retargeted after it. CollectSelfShowingLinks keeps each such link together with its text at that
 * time. After the edit, RetargetSelfShowingLinks compares that saved text with the link's current
 * text. A link whose text changed gets a rebuilt hyperlink instruction, recorded as a step on the
 * document.
 */
#include "editing/SelfShowingLinks.h"

#include "editing/FieldSubOperations.h"
#include "foundation/CodePages.h"
#include "model/CompoundFragment.h"
#include "model/Doc.h"
#include "model/Field.h"
#include "model/FieldInstructions.h"

#include <memory>

namespace {

// Builds the text a self-showing link would display, e.g. target "a.htm" with bookmark "top" gives
// "a.htm#top", and with no bookmark just "a.htm".
std::string ShownAddress(const THyperlinkParts& parts)
{
    return parts.Bookmark.empty() ? parts.Target : parts.Target + "#" + parts.Bookmark;
}

} // namespace

std::vector<TField*> HyperlinksOverlapping(TDoc& doc, const TTextRange& range)
{
    std::vector<TField*> links;
    if (!doc.HasFields())
        return links;
    doc.UpdateFieldList();
    // The range is placed as the single item of a pooled fragment so the fragment-based collector
    // can gather only hyperlink fields overlapping it.
    TPooledFragment set(NewFragment());
    set->Item(0) = range;
    doc.CollectFieldsInFragment(*set, fkField, links, ftHyperlink);
    return links;
}

std::vector<TSelfShowingLink> CollectSelfShowingLinks(TDoc& doc, const TTextRange& range)
{
    std::vector<TSelfShowingLink> found;
    for (TField* link : HyperlinksOverlapping(doc, range)) {
        const TTextRange& at = link->Range;
        // A link spanning paragraphs is skipped, and so is one whose range equals the range
        // exactly.
        if (at.Start.Paragraph != at.End.Paragraph || RangesEqual(at, range))
            continue;
        const std::string shown = doc.GetRangeHeadText(at);
        if (!shown.empty() && shown == ShownAddress(ParseHyperlinkInstruction(link->Instruction)))
            found.push_back({ link, shown });
    }
    return found;
}

void RetargetSelfShowingLinks(TDoc& doc, const std::vector<TSelfShowingLink>& links)
{
    for (const TSelfShowingLink& entry : links) {
        TField* link = entry.Link;
        // The edit may have removed the field, so the pointer counts only while the field with its
        // id is still this same object.
        if (doc.FieldById(link->Id) != link)
            continue;
        const std::string shown = doc.GetRangeHeadText(doc.GetFieldRange(link));
        if (shown == entry.Shown)
            continue;
        const THyperlinkParts old = ParseHyperlinkInstruction(link->Instruction);
        const int32_t codePage = GetDefaultCodePage();
        std::u16string tooltip = old.Tooltip;
        // A tooltip that only repeated the old target follows the new text; any other tooltip is
        // kept.
        if (tooltip == AnsiToWide(old.Target, codePage))
            tooltip = AnsiToWide(shown, codePage);
        // The text splits at its first '#': "b.htm#x" gives target "b.htm" and bookmark "x"; with
        // no '#', substr(0, npos) keeps the whole text as target and the bookmark is empty.
        const size_t hash = shown.find('#');
        const std::string target = shown.substr(0, hash);
        const std::string bookmark = hash == std::string::npos ? "" : shown.substr(hash + 1);
        auto step = std::make_unique<TChangeFieldPropsOperation>(
            doc, *link, ftHyperlink, BuildHyperlinkInstruction(target, bookmark, tooltip));
        // The step is performed at once, then handed to the document so it is recorded like the
        // other steps.
        step->Redo();
        doc.AddSubOperation(std::move(step));
    }
}
