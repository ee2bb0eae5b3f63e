#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

// The rules of the "Mark Index Entry" dialog, apart from its widgets: what it shows of an
// XE instruction, the checks of Mark and Mark All, and the instruction it writes.

// What the page number of the entry refers to.
enum class TIndexEntryReference : uint8_t
{
    CurrentPage,
    CrossReference, // "See ..." instead of a page number
    PageRange,      // the pages of a bookmark
};

// The dialog's controls, as a record.
struct TIndexEntryState
{
    std::u16string EntryText;
    TIndexEntryReference Reference { TIndexEntryReference::CurrentPage };
    std::u16string CrossReference;
    std::u16string Bookmark;
    bool Bold { false };
    bool Italic { false };

    bool operator==(const TIndexEntryState&) const = default;
};

// The cross-reference box's text when the instruction has no cross-reference.
inline constexpr std::u16string_view DefaultCrossReference = u"See ";

// The dialog's controls for an instruction: a cross-reference chooses the cross-reference,
// else a bookmark the page range, else the current page.
TIndexEntryState IndexEntryStateFromInstruction(std::u16string_view instruction);

// XE "text" [\t "cross-reference"] [\r "bookmark"] [\b] [\i], every argument escaped.
std::u16string BuildIndexEntryInstruction(const TIndexEntryState& state);

enum class TIndexEntryAction : uint8_t
{
    Mark,    // this place ("Mark", or "OK" when modifying)
    MarkAll, // every occurrence of the text
};

// The control a refusal or a question puts the focus on.
enum class TIndexEntryControl : uint8_t
{
    None,
    ReferenceType, // the chosen reference type's button
    EntryText,
    CrossReference,
    Bookmark,
};

// What the dialog does with a press of Mark or Mark All.
struct TIndexEntryVerdict
{
    enum class TKind : uint8_t
    {
        Accept,
        Refuse, // tells Message and stays open
        Ask,    // asks Message (Yes/No); No stays open
    };
    TKind Kind { TKind::Accept };
    std::string Message; // UTF-8
    TIndexEntryControl Control { TIndexEntryControl::None };
};

// Whether the active document has a bookmark of the name (case ignored).
using TBookmarkLookup = std::function<bool(const std::u16string& name)>;

// The checks in the order the user meets them: Mark All only for the current page, an
// entry text, no empty subentry (colons checked with the spaces removed), a
// cross-reference, a bookmark name; a bookmark the document lacks is asked about.
TIndexEntryVerdict CheckIndexEntry(const TIndexEntryState& state, TIndexEntryAction action,
                                   const TBookmarkLookup& bookmarkExists);
