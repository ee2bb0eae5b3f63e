#pragma once

#include <cstdint>
#include <string>
#include <vector>

class TPar;

// One heading of a document's outline, as the Headings page shows it.
struct TDocMapItem
{
    // The paragraph's display text (list label and text), at most MaxTextLength units.
    std::u16string Text;
    int32_t Paragraph { 0 };
    // Identifies the same paragraph across rebuilds; compared, never dereferenced (an
    // operation may have freed it).
    const TPar* ParagraphObject { nullptr };
    // The paragraph's character codes, to recognise the same heading after a rebuild.
    std::string Codes;
    int32_t Level { 0 }; // outline level 0-8
    bool Collapsed { false };
    bool Selected { false };
    // Where the text stands, in content pixels (the map's own use).
    int32_t TextLeft { 0 };
    int32_t TextWidth { 0 };
    // The level a level drag or a promote/demote check proposes.
    int32_t PendingLevel { 0 };
};

// The headings of a document's main text: the model of the Headings page, built again
// only when the headings may have changed, and kept by the document so that switching
// documents keeps each one's expand state and position.
class TDocMapItems
{
public:
    static constexpr int32_t MaxTextLength = 128;
    static constexpr int32_t NoItem = -1;
    // Headings have levels 0 to this; 9 is body text.
    static constexpr int32_t DeepestLevel = 8;

    std::vector<TDocMapItem> Items;
    int32_t CurrentItem { NoItem };
    // The map's view, kept across rebuilds.
    int32_t FirstVisibleRow { 0 };
    int32_t HorizontalScroll { 0 };
    // The font size the items' text widths were measured at; 0 before any.
    int32_t MeasuredFontSize { 0 };

    int32_t Count() const { return static_cast<int32_t>(Items.size()); }
    bool IsValid(int32_t index) const { return index >= 0 && index < Count(); }
    TDocMapItem& At(int32_t index) { return Items[static_cast<size_t>(index)]; }
    const TDocMapItem& At(int32_t index) const { return Items[static_cast<size_t>(index)]; }
    void UnselectAll();
    int32_t SelectedCount() const;
    // The item that governs the paragraph: the last item at or before it whose level is
    // at most `shownLevels` (the first item counts when its level is shown); -1 for none.
    int32_t IndexOfGoverningHeading(int32_t paragraph, int32_t shownLevels) const;
    // The last item of the paragraph object, -1 for none.
    int32_t IndexOfParagraph(const TPar* paragraph) const;
};
