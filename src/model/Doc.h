#pragma once

#include "model/Par.h"

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

class TPostActions;

// One open document. The class is large by design; its members are grouped by the
// part of the program that owns them, and each part implements its own methods in
// its own folder.
class TDoc
{
public:
    TDoc();
    TDoc(const TDoc&) = delete;
    TDoc& operator=(const TDoc&) = delete;
    ~TDoc();

    // --- Paragraphs and stories -------------------------------------------------
    // Paragraph count of each story; their sum is the length of Paragraphs.
    std::array<int32_t, StoryCount> StoryCounts { 0, 0, 0, 0 };
    // The paragraph list: the four stories one after another. Owned; pooled.
    std::vector<TPar*> Paragraphs;

    int32_t ParCount() const { return static_cast<int32_t>(Paragraphs.size()); }
    TPar* Par(int32_t index) const { return Paragraphs[static_cast<size_t>(index)]; }

    // The story that holds a paragraph; an index past the end counts as story 3.
    int32_t StoryOfParagraph(int32_t paragraph) const;
    int32_t StoryFirst(int32_t story) const;
    // An empty story yields StoryFirst - 1.
    int32_t StoryLast(int32_t story) const;

    // --- Editing operations -----------------------------------------------------
    // The post actions in effect: the main record, or the spare one while an
    // operation runs that is not recorded for undo.
    TPostActions& GetPostActions();

private:
    std::unique_ptr<TPostActions> m_postActions;
    std::unique_ptr<TPostActions> m_sparePostActions;
};
