#pragma once

#include "model/CompoundFragment.h"
#include "model/Formats.h"
#include "model/StyleList.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class TDoc;

// What the Reveal formatting page reports on.
enum TRevealSubject : int32_t
{
    rsDocument = 0,
    rsHeader = 1,
    rsFooter = 2,
    rsSelection = 3,
    rsCaret = 4,
};

// The categories of the report; bit c of the "RevealCategories" setting expands category c.
enum TRevealCategory : int32_t
{
    rcFont = 0,
    rcParagraph = 1,
    rcStyles = 2,
    rcLanguage = 3,
    rcObjects = 4,
    rcFields = 5,
    rcUnusedStyles = 6,
};

// The action numbers of the report's links. A link's argument is a style index, an index
// into TRevealCommonFormat::Fragments (a fragment or a single range), or 0.
enum TRevealLink : int32_t
{
    rlToggleCategory = 0, // 0-6: the category number itself
    rlDirectOnly = 50,
    rlEditStyleAtCaret = 60,
    rlEditUnusedStyle = 61,
    rlEditStyleFont = 62,
    rlEditStyleParagraph = 63,
    rlDeleteStyle = 65,
    rlDeleteUnusedStyles = 66,
    rlChooseStyle = 70,
    rlChooseStyleOfRange = 71,
    rlSelectFragment = 200,
    rlSelectObjects = 1000, // + object kind 0-17
    rlSelectFields = 3000,  // + field type code
    rlScopeFont = 4900,
    rlFragmentFont = 5000,
    rlStyleWideFont = 5100,
    rlRemoveFont = 6000,
    rlRemoveParagraph = 6100,
    rlIncludeFont = 6200,
    rlIncludeParagraph = 6220,
    rlScopeParagraph = 6250,
    rlFragmentParagraph = 6350,
    rlStyleWideParagraph = 6400,
    rlExpand = 7000,
    rlCollapse = 7001,
    rlSelectRange = 8000,
    rlRangeFont = 9000,
    rlRemoveRangeFont = 10000,
    rlRangeParagraph = 10100,
    rlRemoveRangeParagraph = 10200,
    rlSelectStyleParagraphs = 10500,
    rlScopeLanguage = 11000,
    rlFragmentLanguage = 12000,
    rlRangeLanguage = 13000,
};

// The object kinds 0-15 found in the index's special characters (15: the tables); the
// footnote (16) and endnote (17) references and the hyperlinks come from the fields.
inline constexpr int32_t RevealObjectKinds = 16;

struct TRevealRequest
{
    TRevealSubject Subject { rsCaret };
    // The page's scope is the whole document (or the header or footer being edited).
    bool WholeDocument { false };
    // The page's background colour (0x00BBGGRR); alternate groups take a shade of it.
    uint32_t PanelColour { 0xFFFFFF };
    // The text starts with the "Report only direct formatting" check box line; a caller
    // that writes that line itself clears this.
    bool DirectCheckBox { true };
};

// The formatting common to the whole analysed scope, and what the page's links name:
// the page keeps it for its actions.
struct TRevealCommonFormat
{
    TCharFormat Char;
    TParFormat Par;
    // The fragments and single ranges that link arguments index; shared, so that the page
    // may keep a copy of the record.
    std::vector<std::shared_ptr<const TCompoundFragment>> Fragments;
    // Index into Fragments of each object kind's characters (15: the tables); -1 for none.
    std::array<int32_t, RevealObjectKinds> ObjectFragments {};
    // The styles the unused-styles category lists, sorted by name.
    std::vector<TStyleName> UnusedStyles;

    // The fragment a link argument names; nullptr for an argument from another report.
    const TCompoundFragment* Fragment(int32_t argument) const;
};

// Writes the formatting report of the request's subject into text, in the hyperlink-box
// markup, building the document's formatting index for the analysed scope.
void BuildRevealReport(TDoc& doc, const TRevealRequest& request, TRevealCommonFormat& common,
                       std::string& text);

// The category's header line: its expand or collapse box and its bold title, with a colon
// when expanded.
void AppendRevealCategoryHeader(std::string& text, TRevealCategory category, bool expanded);

// The red note written after a description of a font that is not installed; empty when
// the format sets no font or its font is installed.
std::string FontUnavailableNote(const TCharFormat& format);

// The spell-checker glyph and a no-break space when a spell checker serves the language,
// else nothing.
std::string SpellcheckerGlyph(int32_t language);

enum class TStyleUsage
{
    Used,   // the styles of the fragment's paragraphs
    Unused, // the styles no paragraph of the fragment has, but for the bases of those used
};

// The used or unused styles of the fragment's paragraphs (row marks left out), sorted by
// display name.
std::vector<TStyleName> CollectUsedStyles(const TDoc& doc, const TCompoundFragment& fragment,
                                          TStyleUsage usage);

// Whether a common format is mixed in a field that counts: the character style and the
// language, and the list, list level and table membership, do not.
bool HasMixedCharField(const TCharFormat& format);
bool HasMixedParField(const TParFormat& format);
