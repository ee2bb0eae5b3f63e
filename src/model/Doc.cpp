#include "model/Doc.h"

#include "model/PostActions.h"

TDoc::TDoc()
    : m_postActions(std::make_unique<TPostActions>()),
      m_sparePostActions(std::make_unique<TPostActions>())
{
    TPar* first = NewParagraph(this);
    first->Format = DefaultParFormat();
    Paragraphs.push_back(first);
    StoryCounts = { 1, 0, 0, 0 };
}

TDoc::~TDoc()
{
    for (TPar* par : Paragraphs)
        FreeParagraph(par);
}

int32_t TDoc::StoryOfParagraph(int32_t paragraph) const
{
    int32_t end = 0;
    for (int32_t story = 0; story < StoryCount - 1; ++story) {
        end += StoryCounts[story];
        if (paragraph < end)
            return story;
    }
    return siHeadersFooters;
}

int32_t TDoc::StoryFirst(int32_t story) const
{
    int32_t first = 0;
    for (int32_t s = 0; s < story; ++s)
        first += StoryCounts[s];
    return first;
}

int32_t TDoc::StoryLast(int32_t story) const
{
    return StoryFirst(story) + StoryCounts[story] - 1;
}

TPostActions& TDoc::GetPostActions()
{
    // The spare record serves operations that are not recorded for undo; those
    // arrive with the operation dispatcher.
    return *m_postActions;
}
