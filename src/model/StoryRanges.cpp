/*
 * Maps the document's stories to text ranges that run from the start of a first paragraph to past
 * the end mark of a last one: the whole document, the main text, the caret's story and the body of
 * main text and notes. While a header or footer is being edited, the story and body ranges give
 * its range instead.
 */
#include "model/Doc.h"

namespace {

// From the start of the first paragraph to past the end mark of the last.
TTextRange ParagraphsRange(const TDoc& doc, int32_t first, int32_t last)
{
    TTextRange range;
    // An empty document gives last -1, so every caller then gets the default-constructed range
    // instead of touching a paragraph that does not exist.
    if (last < first || first < 0 || last >= doc.ParCount())
        return range;
    MakeRange(first, 0, last, doc.Par(last)->Length(), range);
    return range;
}

} // namespace

TTextRange TDoc::GetWholeRange() const
{
    return ParagraphsRange(*this, 0, ParCount() - 1);
}

TTextRange TDoc::GetMainTextRange() const
{
    return ParagraphsRange(*this, 0, StoryLast(siMainText));
}

TTextRange TDoc::GetStoryRange() const
{
    if (EditedHeaderFooter)
        return GetHeaderFooterRange();
    const int32_t story = StoryOfParagraph(Caret.Paragraph);
    return ParagraphsRange(*this, StoryFirst(story), StoryLast(story));
}

TTextRange TDoc::GetBodyRange() const
{
    if (EditedHeaderFooter)
        return GetHeaderFooterRange();
    // The main text and both note stories, which follow it in the paragraph list.
    return ParagraphsRange(*this, 0, StoryFirst(siHeadersFooters) - 1);
}

TTextRange TDoc::GetCaretMoveRange() const
{
    return Flag(dfAcrossNotes) ? GetBodyRange() : GetStoryRange();
}

void TDoc::GetBodyRanges(TCompoundFragment& set) const
{
    if (EditedHeaderFooter) {
        set.Last() = GetHeaderFooterRange();
        return;
    }
    // When the set holds only the caret, the first story's range overwrites item 0 instead of
    // being added next to it, so the caret does not remain as an extra fragment; stories with no
    // paragraphs add nothing.
    bool first = IsCaretOnly(set);
    for (int32_t story : { siMainText, siFootnotes, siEndnotes }) {
        if (StoryCounts[static_cast<size_t>(story)] == 0)
            continue;
        const TTextRange range = ParagraphsRange(*this, StoryFirst(story), StoryLast(story));
        if (first)
            set.Item(0) = range;
        else
            set.Insert(set.Count(), range);
        first = false;
    }
}
