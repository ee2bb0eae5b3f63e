#pragma once

#include "model/TextPosition.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class TDoc;

// What the Go To window moves the caret to; the numbers are the kinds' stored values
// (the value command of Go To carries one).
enum class TGoToKind : uint8_t
{
    Page = 0,
    Section = 1,
    Paragraph = 2,
    Line = 3,
    Bookmark = 4,
    Footnote = 5,
    Endnote = 6,
    Table = 7,
};
inline constexpr int32_t GoToKindCount = 8;

// The kind's list item ("Page") and the prompt of its number box ("&Enter page number:").
std::string_view GoToKindItem(TGoToKind kind);
std::string_view GoToKindPrompt(TGoToKind kind);

// The kinds the list offers in a view mode: pages only in page layout (mode 0), where
// the text is laid out in pages the user sees.
std::vector<TGoToKind> GoToKindsForView(uint8_t viewMode);

// Where the caret stands among the objects of a kind: Current is the 0-based object at
// or before the caret (-1 when it stands before or outside all of them), Maximum what the
// number box may reach.
struct TGoToPlace
{
    int64_t Current { -1 };
    int64_t Maximum { 0 };
};
// Pages and lines are counted on the document laid out to its end; bookmarks have no place.
TGoToPlace FindGoToPlace(TDoc& doc, TGoToKind kind);

// What the number box asks for: "" the next object, "-n" n back, "+n" n forward, "n"
// the n-th. Numbers too large for 64 bits are taken as the largest.
struct TGoToStep
{
    enum class TMode : uint8_t
    {
        Next,
        Back,
        Forward,
        Absolute,
    };
    TMode Mode { TMode::Next };
    int64_t Number { 0 };
};
// nullopt when the text is no whole number (blanks around it allowed).
std::optional<TGoToStep> ParseGoToText(std::u16string_view text);
// The 0-based object the step leads to from the place; steps never leave 0..Maximum - 1,
// however large they are. An absolute number is taken as it stands.
int64_t GoToTargetIndex(const TGoToStep& step, const TGoToPlace& place);

// Where the caret goes for the 0-based object of a kind; an object past the last is the
// last. A page is entered at its first body line: the first page from the target on
// that has one, else the last before it that has. nullopt when the kind has no object.
std::optional<TTextPosition> GoToTargetPosition(TDoc& doc, TGoToKind kind, int64_t target);
// Where "&Previous" goes: the object before the current one (for pages, the last earlier
// page with body lines).
std::optional<TTextPosition> GoToPreviousPosition(TDoc& doc, TGoToKind kind,
                                                  const TGoToPlace& place);
// Moves the caret there with automatic scrolling held back, then scrolls it into the
// middle of the window.
void MoveCaretForGoTo(TDoc& doc, const TTextPosition& position);

// The state of the window's controls for a kind other than bookmarks.
struct TGoToControls
{
    bool PreviousEnabled { false };
    bool GoEnabled { false };
    // The go button reads "&Next" (else "&Go").
    bool GoIsNext { true };
};
TGoToControls GoToControlsFor(TGoToKind kind, const TGoToPlace& place, bool numberEmpty);

// The document's bookmark names in the order the options ask for (by name, or by
// position when ifBookmarksByPosition is set), in the document's code page.
std::vector<std::string> GoToBookmarkNames(TDoc& doc);

// What a press of the go button did.
enum class TGoToOutcome : uint8_t
{
    Moved,
    Invalid, // the number box holds no whole number: say so, nothing moves
    Nothing, // no object to go to
};
// The go button for a kind other than bookmarks, with the number box's text.
TGoToOutcome GoToObject(TDoc& doc, TGoToKind kind, std::u16string_view numberText);
TGoToOutcome GoToPreviousObject(TDoc& doc, TGoToKind kind);
