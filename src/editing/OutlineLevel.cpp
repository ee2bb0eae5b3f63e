#include "editing/BuiltinStyles.h"
#include "model/Doc.h"
#include "model/Style.h"
#include "model/StyleList.h"

#include <algorithm>
#include <string>

namespace {

constexpr int32_t BodyTextLevel = 9;

// The outline level a style gives its paragraphs; a style that sets none gives body text.
int32_t StyleOutlineLevel(const TStyle& style)
{
    const int32_t level = style.ParDiffs[TParAttr::OutlineLevel];
    return level == NotSet ? BodyTextLevel : level;
}

// A style of the user's numbered family ("Chapter 1", "Chapter 2"...): the sibling whose
// name ends with the digit of the new level instead of the current one, when it exists and
// has that outline level; -1 otherwise.
int32_t NumberedSibling(const TStyleList& styles, const TStyle& style, int32_t currentLevel,
                        int32_t level)
{
    const std::string& name = style.Name;
    if (currentLevel < 0 || currentLevel > 8 || name.empty() ||
        name.back() != static_cast<char>('1' + currentLevel))
        return -1;
    std::string siblingName = name;
    siblingName.back() = static_cast<char>('1' + level);
    const int32_t sibling = styles.IndexOfName(siblingName);
    if (sibling < 0 || StyleOutlineLevel(styles[sibling]) != level)
        return -1;
    return sibling;
}

} // namespace

void TDoc::SetOutlineLevel(int32_t firstParagraph, int32_t lastParagraph, int32_t level)
{
    if (level < 0 || level > BodyTextLevel)
        return;
    firstParagraph = std::max(firstParagraph, 0);
    lastParagraph = std::min(lastParagraph, ParCount() - 1);
    for (int32_t p = firstParagraph; p <= lastParagraph; ++p) {
        const TTextRange range { { p, 0 }, { p, 0 } };
        const int32_t styleIndex = Par(p)->Format[TParAttr::Style];
        const bool hasStyle = Styles && styleIndex >= 0 && styleIndex < Styles->Count();
        int32_t newStyle = -1;
        if (hasStyle) {
            const TStyle& style = (*Styles)[styleIndex];
            if (level == BodyTextLevel) {
                if (StyleOutlineLevel(style) != BodyTextLevel)
                    newStyle = 0;
            } else if (IsHeadingStyleType(style)) {
                // A missing heading style comes from the built-in style set.
                newStyle = EnsureBuiltinStyle(*this, level + 1);
            } else {
                newStyle =
                    NumberedSibling(*Styles, style, Par(p)->Format[TParAttr::OutlineLevel], level);
            }
        }
        if (newStyle >= 0 && newStyle != styleIndex)
            ApplyStyle(nullptr, &range, newStyle, 1, nullptr, nullptr);
        if (Par(p)->Format[TParAttr::OutlineLevel] == level)
            continue;
        TParFormat format = UnsetParFormat();
        format[TParAttr::OutlineLevel] = level;
        FormatParagraphs(nullptr, &range, format);
    }
}
