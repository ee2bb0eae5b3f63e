/*
 * Resolves styles into effective character and paragraph formats by laying the difference records
 * of a style's based-on chain over a base, root first, with the two left indents combined by their
 * own rule. The chain is found through the owning list, so a style without an owner, or one its
 * list does not hold, resolves from its own differences only. Also copies styles, converts their
 * names between the default code page, UTF-16 and UTF-8, and describes a style as one line of text
 * for the user.
 */
#include "model/Style.h"

#include "foundation/CodePages.h"
#include "foundation/HotKeyText.h"
#include "foundation/MessageDialog.h"
#include "model/Doc.h"
#include "model/FormatDescriptions.h"
#include "model/StyleList.h"

#include <algorithm>
#include <climits>
#include <vector>

namespace {

bool IsHanging(int32_t firstIndent)
{
    return firstIndent != NotSet && firstIndent < 0;
}

// Indent sums of damaged values must neither overflow nor turn into NotSet.
int32_t SaturatedSum(int64_t a, int64_t b)
{
    // The sum is taken in 64 bits before clamping, so INT32_MAX plus 1, for example, stays
    // INT32_MAX instead of wrapping round to a negative value.
    return static_cast<int32_t>(std::clamp<int64_t>(a + b, INT32_MIN + 1, INT32_MAX));
}

// The style followed by its based-on ancestors, nearest first.
std::vector<const TStyle*> StyleAndAncestors(const TStyle& style)
{
    std::vector<const TStyle*> chain { &style };
    const TStyleList* list = style.Owner;
    if (!list)
        return chain;
    // The Style field normally holds the style's own index, but a working copy can carry an index
    // that names another style. The list is then searched by address, and a style the list does
    // not hold keeps only itself in the chain.
    int32_t index = style.ParDiffs[TParAttr::Style];
    if (list->Find(index) != &style)
        index = list->IndexOf(style);
    if (index < 0)
        return chain;
    std::vector<int32_t> ancestors;
    list->GetBasedOnChain(index, ancestors);
    for (int32_t ancestor : ancestors)
        chain.push_back(list->Find(ancestor));
    return chain;
}

const TCharFormat& DocumentCharFormat(const TStyle& style)
{
    if (style.Owner && style.Owner->Owner)
        return style.Owner->Owner->DefaultCharFormat;
    return DefaultCharFormat();
}

} // namespace

TStyle::TStyle(TStyleList* owner)
    : Owner(owner), CharDiffs(UnsetCharFormat()), ParDiffs(UnsetParFormat())
{
    // Unlike the other paragraph fields, List starts at 0, meaning no list, instead of NotSet.
    ParDiffs[TParAttr::List] = 0;
}

TStyle::TStyle(TStyleList* owner, const TStyle& source) : Owner(owner)
{
    Assign(source);
}

// Owner and SourceNumber keep their values. The Style field is copied with the rest, so a caller
// that puts the copy at another index must set it again, as the import does.
void TStyle::Assign(const TStyle& source)
{
    BuiltInType = source.BuiltInType;
    BasedOn = source.BasedOn;
    NextStyle = source.NextStyle;
    Name = source.Name;
    DisplayName = source.DisplayName;
    HotKey = source.HotKey;
    CharDiffs = source.CharDiffs;
    ParDiffs = source.ParDiffs;
    Kind = source.Kind;
    ImportName = source.ImportName;
    ImportParentName = source.ImportParentName;
    ImportNextName = source.ImportNextName;
    MasterPageName = source.MasterPageName;
    ResolvedCharFormat = source.ResolvedCharFormat;
    ResolvedParFormat = source.ResolvedParFormat;
    StyleUseCount = source.StyleUseCount;
}

void ApplyCharFormatDiffs(TCharFormat& format, const TCharFormat& diffs)
{
    for (int i = 0; i < TCharFormat::Count; ++i) {
        if (diffs[i] != NotSet)
            format[i] = diffs[i];
    }
}

void ApplyParFormatDiffs(TParFormat& format, const TParFormat& diffs)
{
    int32_t& first = format[TParAttr::FirstIndent];
    int32_t& left = format[TParAttr::LeftIndent];
    const int32_t newFirst = diffs[TParAttr::FirstIndent];
    const int32_t newLeft = diffs[TParAttr::LeftIndent];

    // When both new indents are given, or neither was known before, the diffs are copied as they
    // are, NotSet included. Example for a new left indent only: first -300, left 1000 and new left
    // 500 store left 800, so the body edge, left plus first, is 500.
    if ((newFirst != NotSet && newLeft != NotSet) || (first == NotSet && left == NotSet)) {
        first = newFirst;
        left = newLeft;
    } else if (newLeft != NotSet) {
        // The new left indent is where the body's visible edge goes.
        left = IsHanging(first) ? SaturatedSum(newLeft, -int64_t { first }) : newLeft;
    } else if (newFirst != NotSet) {
        // The body's visible edge stays where it was.
        if (left != NotSet && IsHanging(first))
            left = SaturatedSum(left, first);
        // Example for a new first indent only: first -300, left 1000 and new first -200. Undoing
        // the old hang gives left 700, and adding the new one gives left 900, so the body edge
        // stays at 700.
        first = newFirst;
        if (left != NotSet && newFirst < 0)
            left = SaturatedSum(left, -int64_t { newFirst });
    }

    // Only the fields from LineSpacing on are copied one by one; the two indents were settled
    // above.
    for (int i = static_cast<int>(TParAttr::LineSpacing); i < TParFormat::Count; ++i) {
        if (diffs[i] != NotSet)
            format[i] = diffs[i];
    }
}

void ResolveStyleFormat(const TStyle& style, TCharFormat* charOut, TParFormat* parOut,
                        uint32_t flags)
{
    const bool unsetBase = flags & rsUnsetBase;
    // Without rsUnsetBase, the base is the owning document's default character format, or the
    // program-wide default for a style that belongs to no document.
    TCharFormat charFormat = unsetBase ? UnsetCharFormat() : DocumentCharFormat(style);
    TParFormat parFormat = unsetBase ? UnsetParFormat() : DefaultParFormat();
    if (!unsetBase) {
        parFormat[TParAttr::WidowControl] = 0;
        parFormat[TParAttr::InTable] = NotSet;
    }

    const std::vector<const TStyle*> chain = StyleAndAncestors(style);
    // The chain is ordered nearest first, so it is walked backwards: the root's differences go in
    // first, and each nearer style overrides them.
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        ApplyCharFormatDiffs(charFormat, (*it)->CharDiffs);
        ApplyParFormatDiffs(parFormat, (*it)->ParDiffs);
    }

    // Outline level and list belong to the style itself and are not inherited.
    parFormat[TParAttr::OutlineLevel] = style.ParDiffs[TParAttr::OutlineLevel];
    parFormat[TParAttr::List] = style.ParDiffs[TParAttr::List];
    if (!(flags & rsKeepLanguage))
        charFormat[TCharAttr::Language] = NotSet;

    // Over an unset base, a style without a list leaves its list level unset. Over the defaults,
    // it gets list level 0, and an unset outline level becomes 9.
    if (unsetBase) {
        if (!style.HasList())
            parFormat[TParAttr::ListLevel] = NotSet;
    } else {
        if (parFormat[TParAttr::OutlineLevel] == NotSet)
            parFormat[TParAttr::OutlineLevel] = 9;
        if (!style.HasList())
            parFormat[TParAttr::ListLevel] = 0;
    }

    if (charOut)
        *charOut = charFormat;
    if (parOut)
        *parOut = parFormat;
}

std::u16string StyleNameToWide(std::string_view name)
{
    // The code page is fetched at every call, so names read according to the default code page in
    // force at that moment.
    return AnsiToWide(name, GetDefaultCodePage());
}

std::string StyleNameToUtf8(std::string_view name)
{
    return WideToUtf8(StyleNameToWide(name));
}

std::string StyleNameFromWide(std::u16string_view text)
{
    return WideToAnsi(text, GetDefaultCodePage());
}

std::string DescribeStyle(const TStyle& style, bool withBasedOn)
{
    const TStyleList* list = style.Owner;
    const TStyle* basedOn = nullptr;
    // A working copy is not in its list: a link to its own index is no based-on style.
    if (list && style.BasedOn != style.ParDiffs[TParAttr::Style])
        basedOn = list->Find(style.BasedOn);
    uint32_t flags = fdNonBreaking;
    if (withBasedOn && !basedOn)
        flags |= fdUseDefaults;
    std::string text =
        DescribeFormat(style.CharDiffs, style.ParDiffs, "; ", flags, list ? list->Owner : nullptr);
    if (withBasedOn && basedOn) {
        const std::string name = StyleNameToUtf8(basedOn->DisplayName);
        text = text.empty() ? name : name + " + " + text;
    }
    if (style.HotKey != 0) {
        if (!text.empty())
            text += "\r\n";
        text += FormatMessageText("Hot key: %s",
                                  { DefaultHotKeyText(static_cast<uint32_t>(style.HotKey)) });
    }
    return text;
}

bool IsHeadingStyleType(const TStyle& style)
{
    return style.BuiltInType >= 1 && style.BuiltInType <= 9;
}

bool UsesLowerCaseRtfName(const TStyle& style)
{
    const int32_t type = style.BuiltInType;
    return type >= 1 && type <= 46 && type != 28 && type != 45;
}
