#pragma once

#include "model/Formats.h"
#include "panels/RevealReport.h"

#include <cstdint>
#include <string>
#include <vector>

class TCompoundFragment;
class TDoc;

// The actions, hints and previews of the links of the Reveal formatting page's text.

// Link actions of the page's texts (the report's numbers, and the comparison's own).
namespace rl {
inline constexpr int32_t LastCategory = 6;
inline constexpr int32_t EditStyleFirst = rlEditStyleAtCaret;
inline constexpr int32_t EditStyleLast = rlEditStyleParagraph;
inline constexpr int32_t FootnoteReferences = 1016;
inline constexpr int32_t EndnoteReferences = 1017;
inline constexpr int32_t SelectObjectsEnd = 2000;
inline constexpr int32_t SelectFieldsEnd = 4000;
inline constexpr int32_t CompareOk = 20000;
inline constexpr int32_t CompareCancel = 20001;
inline constexpr int32_t CompareApply = 20005;
} // namespace rl

// What the page knew when it built its text: the link arguments it wrote stand for this.
struct TRevealShown
{
    // The style names of the document at the time, by index.
    std::vector<std::string> StyleNames;
    // The common formats of the analysed scope.
    TRevealCommonFormat Common;
    // The unused styles the report listed (their indexes).
    std::vector<int32_t> UnusedStyles;
    // Whether the text was the comparison (its fragment arguments are 1 and 2).
    bool Comparison { false };
};

// The report's fragments that links name: a link's argument is the index it returns.
int32_t AddRevealLinkFragment(TDoc& doc, const TCompoundFragment& fragment);

// What the page's links need of the widgets and dialogs above the core.
class TRevealPageHost
{
public:
    virtual ~TRevealPageHost() = default;
    // The style editor on a copy of the style list; on OK the list is applied.
    virtual void EditStyle(TDoc& doc, int32_t style) = 0;
    // Puts the set attributes into the style (and those based on it) and applies the list.
    virtual void IncludeIntoStyle(TDoc& doc, int32_t style, const TCharFormat& charFormat,
                                  const TParFormat& parFormat) = 0;
    // Deletes the styles (found by index; the first style never) without asking.
    virtual void DeleteStyles(TDoc& doc, const std::vector<int32_t>& styles) = 0;
    // The Style command's dialog on the current selection.
    virtual void ChooseStyle(TDoc& doc) = 0;
};

// A click on a link of the page's text. ctrl: the Ctrl key was held.
struct TRevealClick
{
    int32_t Action { 0 };
    int32_t Argument { 0 };
    std::string Payload;
    bool Ctrl { false };
};
void RunRevealLink(TDoc& doc, TRevealPageHost& host, const TRevealShown& shown,
                   const TRevealClick& click);

// Whether the language links work: a language chooser is installed.
bool RevealLanguageLinksEnabled();

// The hint of a link, as plain text; empty for none.
std::string RevealLinkHint(TDoc& doc, const TRevealShown& shown, int32_t action, int32_t argument);
// Whether the link's hint (a style's whole default formatting) may be wider than the panel.
bool RevealLinkHasWideHint(int32_t action);
// The cursor of a link: 1 the arrow for the category titles, 20 the hand for the others.
int32_t RevealLinkCursor(int32_t action);
// The fragment that hovering over a link previews; false when the link previews nothing.
// symbols: the fragment's special characters need the symbols shown.
bool RevealLinkPreview(TDoc& doc, const TRevealShown& shown, int32_t action, int32_t argument,
                       TCompoundFragment& fragment, bool& symbols);
