// Compiles arbitrary find and replacement texts with every combination of the options:
// each compilation ends, a refusal leaves no tree behind, and an accepted tree holds
// only what the matcher and the replace routine can walk (groups one level deep, back
// references to existing groups, ordered set ranges, sane repeat bounds).
#include "FuzzCheck.h"
#include "panels/FindFormat.h"
#include "panels/SearchPattern.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace {

// Recurses through the tree with depth 1 for the root's direct children, so a sequence may appear
// only there, which keeps groups one level deep; each such sequence must be one of the root's
// Groups, compared by address.
void CheckToken(const TToken& token, const TToken& root, int32_t depth)
{
    Check(token.Min >= 0 && token.Min <= token.Max);
    // The minimum must be finite, while the maximum may be Unbounded.
    Check(token.Min < TToken::Unbounded);
    switch (token.Kind) {
    case TTokenKind::Sequence:
        Check(depth <= 1);
        if (depth == 1) {
            bool found = false;
            for (const TToken* group : root.Groups)
                found = found || group == &token;
            Check(found);
        }
        for (const auto& child : token.Children)
            CheckToken(*child, root, depth + 1);
        break;
    case TTokenKind::Set:
    case TTokenKind::NegatedSet:
        Check(!token.Ranges.empty());
        Check(token.Ranges.size() == token.RangeExact.size());
        // Each range holds its low end in the lower 16 bits and its high end in the upper 16, e.g.
        // 0x00200010 passes and 0x00100020 fails.
        for (const int32_t range : token.Ranges)
            Check((range & 0xFFFF) <= static_cast<int32_t>(static_cast<uint32_t>(range) >> 16));
        break;
    case TTokenKind::BackReference:
        // Here -1 still passes; CheckRoot narrows references below the root to real group indices.
        Check(token.GroupIndex >= -1);
        break;
    default:
        Check(token.Children.empty());
        break;
    }
}

// Split points index the root's children, from 0 up to their count inclusive; a second split needs
// a first and must lie after it.
void CheckRoot(const TToken& root)
{
    Check(root.Kind == TTokenKind::Sequence);
    const auto size = static_cast<int32_t>(root.Children.size());
    if (root.FirstSplit != TToken::NoSplit)
        Check(root.FirstSplit >= 0 && root.FirstSplit <= size);
    if (root.SecondSplit != TToken::NoSplit)
        Check(root.FirstSplit != TToken::NoSplit && root.SecondSplit > root.FirstSplit &&
              root.SecondSplit <= size);
    for (const TToken* group : root.Groups)
        Check(group->Kind == TTokenKind::Sequence);
    // References directly under the root, or one level inside a group, must name an existing entry
    // of Groups.
    for (const auto& child : root.Children) {
        CheckToken(*child, root, 1);
        for (const auto& inner : child->Children)
            if (inner->Kind == TTokenKind::BackReference)
                Check(inner->GroupIndex >= 0 &&
                      static_cast<size_t>(inner->GroupIndex) < root.Groups.size());
        if (child->Kind == TTokenKind::BackReference)
            Check(child->GroupIndex >= 0 &&
                  static_cast<size_t>(child->GroupIndex) < root.Groups.size());
    }
}

} // namespace

// The first byte chooses the options; the rest is UTF-16 (two bytes a unit), the find
// text up to the first zero unit and the replacement after it.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    const uint8_t options = data[0];
    std::u16string text;
    // Units are little-endian byte pairs; an odd trailing byte is dropped, e.g. 6 bytes give the
    // options byte and two units.
    for (size_t i = 1; i + 1 < size; i += 2)
        text += static_cast<char16_t>(data[i] | (data[i + 1] << 8));
    // Without a zero unit the whole text is the find text and the replacement stays empty.
    const size_t zero = text.find(u'\0');
    const std::u16string_view find = std::u16string_view(text).substr(0, zero);
    const std::u16string_view replacement = zero == std::u16string::npos
                                                ? std::u16string_view()
                                                : std::u16string_view(text).substr(zero + 1);

    TFindFormat format;
    ResetFindFormat(format);
    // Bit 8 adds a style name to the format; bits 1 and 2 go to the find compile.
    if (options & 8)
        format.StyleName = "Normal";

    // Shared across inputs, so every compile must clear what the previous input left, and the
    // refusal checks compare against that shared state.
    static TSearchPatterns patterns;
    const bool wildcards = options & 1;
    const TCompileResult found = patterns.CompileFind(find, wildcards, options & 2, format);
    Check(found.Refusal == patterns.LastRefusal);
    if (!found.Ok) {
        Check(patterns.FindRoot.Children.empty() && patterns.FindRoot.Groups.empty());
        return 0;
    }
    Check(found.Refusal.empty());
    CheckRoot(patterns.FindRoot);
    Check(!patterns.FindRoot.Children.empty());

    // Bit 4 keeps the find's wildcard mode for the replacement; without it the mode is flipped.
    const bool replaceWildcards = options & 4 ? wildcards : !wildcards;
    const TCompileResult replaced = patterns.CompileReplace(replacement, replaceWildcards);
    Check(replaced.Refusal == patterns.LastRefusal);
    if (!replaced.Ok) {
        Check(patterns.ReplaceRoot.Children.empty());
        return 0;
    }
    bool foundText = false;
    bool groups = false;
    // Replacement tokens are flat: each is a back reference or a plain character, and -1 names the
    // whole found text, whose root must then be marked as referenced.
    for (const auto& token : patterns.ReplaceRoot.Children) {
        Check(token->Children.empty());
        if (token->Kind == TTokenKind::BackReference) {
            Check(token->GroupIndex < static_cast<int32_t>(patterns.FindRoot.Groups.size()));
            foundText = foundText || token->GroupIndex < 0;
            groups = groups || token->GroupIndex >= 0;
            const TToken& target =
                token->GroupIndex < 0
                    ? patterns.FindRoot
                    : *patterns.FindRoot.Groups[static_cast<size_t>(token->GroupIndex)];
            Check(target.Referenced);
        } else {
            Check(token->Kind == TTokenKind::Character);
            Check(token->Code != SearchCode::FoundText);
        }
    }
    // A replacement uses either the whole found text or groups, never both.
    Check(!(foundText && groups));
    return 0;
}
