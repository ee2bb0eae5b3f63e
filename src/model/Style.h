#pragma once

#include "model/Formats.h"

#include <cstdint>
#include <string>
#include <string_view>

class TStyleList;

// What a style formats.
enum TStyleKind : uint8_t
{
    skParagraph = 0,
    skCharacter = 1,
};

// One style of a document's style list. It stores only what it sets, as difference
// records over the style it is based on; the effective format comes from applying
// the differences of its based-on chain, root first.
class TStyle
{
public:
    // An empty style: sets nothing, no list, no built-in type.
    explicit TStyle(TStyleList* owner = nullptr);
    // A copy of source that belongs to owner; the source number is not copied.
    TStyle(TStyleList* owner, const TStyle& source);
    TStyle(const TStyle&) = delete;
    TStyle& operator=(const TStyle&) = delete;

    // Copies everything but the owner and the source number.
    void Assign(const TStyle& source);
    bool HasList() const
    {
        return ParDiffs[TParAttr::List] != 0 && ParDiffs[TParAttr::List] != NotSet;
    }

    TStyleList* Owner { nullptr };
    // The style's number in the file it was read from; -1 when it came from none.
    int32_t SourceNumber { -1 };
    // Index into the built-in style names; -1 for a style of the user's own.
    int32_t BuiltInType { -1 };
    std::string Name;
    // The name shown to the user: a built-in style's standard name, else Name.
    std::string DisplayName;
    int32_t BasedOn { -1 }; // index in the same list; -1 for a root style
    // The style of the paragraph that a break after this style's paragraph starts.
    int32_t NextStyle { -1 };
    int32_t HotKey { 0 }; // 0 none
    // Difference records: NotSet where the style sets nothing. Four paragraph fields
    // are the style's own values instead: Style (its index in the list), OutlineLevel,
    // List (0 none) and ListLevel.
    TCharFormat CharDiffs;
    TParFormat ParDiffs;
    uint8_t Kind { skParagraph };

    // --- What readers of other formats keep while they read ---------------------------
    // The style's key in the file ("Heading1"), and the keys of its based-on and next
    // styles until they are resolved into indexes.
    std::string ImportName;
    std::string ImportParentName;
    std::string ImportNextName;
    // The master page that a paragraph of this style starts (ODT).
    std::u16string MasterPageName;
    // The style's formats completed along its based-on chain, unset where no style of
    // the chain says anything: what paragraphs and runs of the file take from it.
    TCharFormat ResolvedCharFormat { UnsetCharFormat() };
    TParFormat ResolvedParFormat { UnsetParFormat() };
    // How many paragraphs of the file name the style.
    int32_t StyleUseCount { 0 };
};

// Every set field of diffs overwrites format.
void ApplyCharFormatDiffs(TCharFormat& format, const TCharFormat& diffs);
// As for characters, except that the two indents combine so that the visible left
// edge of the paragraph body (left indent, plus a hanging first-line indent) moves as
// the user expects when only one of them is set.
void ApplyParFormatDiffs(TParFormat& format, const TParFormat& diffs);

// Bits of the flags of ResolveStyleFormat.
enum TResolveStyleFlags : uint32_t
{
    rsUnsetBase = 1 << 0,    // resolve over unset records, not the defaults
    rsKeepLanguage = 1 << 1, // a style's language normally does not reach the result
};

// The effective formats of a style; either output may be null. A based-on chain that
// loops (a damaged file) ends before the first style it repeats.
void ResolveStyleFormat(const TStyle& style, TCharFormat* charOut, TParFormat* parOut,
                        uint32_t flags);

// Style names are kept as documents carry them: bytes of the default code page. Every
// place that shows a name or takes one back from the user goes through these, so that a
// name with letters beyond ASCII reads the same in the toolbar, the dialogs and messages.
std::u16string StyleNameToWide(std::string_view name);
std::string StyleNameToUtf8(std::string_view name);
// Characters the code page lacks become "?".
std::string StyleNameFromWide(std::u16string_view text);

// The style's differences as one line of text ("bold; centered"), joined by "; ".
// withBasedOn puts the based-on style's display name and " + " before them; a root style
// then describes its font and size as the defaults give them. A hot key adds a line
// "Hot key: Ctrl+Q". The based-on style and the document come from the style's owner.
// The text is UTF-8 like every text shown to the user; the based-on name is converted.
std::string DescribeStyle(const TStyle& style, bool withBasedOn);

// Built-in types 1-9: "Heading 1" to "Heading 9".
bool IsHeadingStyleType(const TStyle& style);
// Whether the RTF writer writes the style's name in lower case.
bool UsesLowerCaseRtfName(const TStyle& style);
