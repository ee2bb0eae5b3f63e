/*
 * Confines editing to one story: with a header or footer open, every other story lies outside;
 * otherwise the header/footer story does, except in direct output or print preview.
 */
#include "model/Doc.h"
#include "model/Field.h"

bool TDoc::IsOutsideEditedStory(int32_t paragraph) const
{
    if (Flag(dfDirectOutput) || PrintPreview != 0)
        return false;
    const bool headerFooter = StoryOfParagraph(paragraph) == siHeadersFooters;
    return EditedHeaderFooter ? !headerFooter : headerFooter;
}

TTextRange TDoc::GetHeaderFooterRange() const
{
    return EditedHeaderFooter ? EditedHeaderFooter->Range : EmptyRange;
}

void TDoc::HeadersFootersSameAsPrevious() {}
