/*
 * Converts between XE field instructions and the Mark Index Entry dialog's record, and decides
 * what Mark and Mark All do with a record. IndexEntryStateFromInstruction fills the dialog,
 * CheckIndexEntry judges the edited record through a bookmark lookup the caller supplies, and
 * BuildIndexEntryInstruction writes the record back out.
 */
#include "dialogs/IndexEntryCore.h"

#include "foundation/CodePages.h"
#include "foundation/MessageDialog.h"
#include "foundation/TextHelpers.h"
#include "model/FieldInstructions.h"

#include <algorithm>

namespace {

constexpr std::string_view OnlyForCurrentPageText =
    "This command is available only when the reference type is \"Current page\".";
constexpr std::string_view EmptyEntryText = "The entry is empty.";
constexpr std::string_view InvalidEntryText = "Invalid entry text.";
constexpr std::string_view EmptyCrossReferenceText = "The cross-reference is empty.";
constexpr std::string_view NoBookmarkNameText = "No bookmark name.";
constexpr std::string_view UnknownBookmarkText =
    "There is no bookmark with name \"%s\" in the active document. Are you sure that you want "
    "the index entry to refer to this bookmark name?";

// Runs the argument through EscapeFieldArgument and wraps it in double quotes, the form every
// argument of a built XE instruction takes.
std::u16string Quoted(std::u16string_view argument)
{
    return u"\"" + EscapeFieldArgument(argument) + u"\"";
}

// Subentries are separated by colons; an empty one (two colons in a row, or one at
// either end) makes no entry. Spaces do not make a subentry.
bool HasEmptySubentry(std::u16string_view text)
{
    // Spaces are dropped before the colons are examined. "a: :b" packs to "a::b" and " :a" packs
    // to ":a", so both are refused; "a : b" packs to "a:b" and passes.
    std::u16string packed(text);
    std::erase(packed, u' ');
    return packed.find(u"::") != std::u16string::npos || packed.starts_with(u':') ||
           packed.ends_with(u':');
}

TIndexEntryVerdict Refusal(std::string_view message, TIndexEntryControl control)
{
    return { TIndexEntryVerdict::TKind::Refuse, std::string(message), control };
}

} // namespace

TIndexEntryState IndexEntryStateFromInstruction(std::u16string_view instruction)
{
    TXEOptions options;
    ParseIndexEntryInstruction(instruction, options);
    TIndexEntryState state;
    state.EntryText = options.EntryText;
    state.Bookmark = AnsiToWide(options.Bookmark, GetDefaultCodePage());
    // A cross-reference wins over a bookmark when an instruction has both. Without one, the
    // cross-reference box gets its default text, and any bookmark name chooses the page range.
    if (!options.CrossReference.empty()) {
        state.Reference = TIndexEntryReference::CrossReference;
        state.CrossReference = options.CrossReference;
    } else {
        state.CrossReference = DefaultCrossReference;
        state.Reference = state.Bookmark.empty() ? TIndexEntryReference::CurrentPage
                                                 : TIndexEntryReference::PageRange;
    }
    state.Bold = options.Bold != 0;
    state.Italic = options.Italic != 0;
    return state;
}

std::u16string BuildIndexEntryInstruction(const TIndexEntryState& state)
{
    // At most one of \t and \r is written, since Reference holds one value. The entry text and
    // cross-reference go in untrimmed and the bookmark trimmed, so a bookmark of " B1 " is quoted
    // as B1.
    std::u16string instruction = u"XE " + Quoted(state.EntryText);
    if (state.Reference == TIndexEntryReference::CrossReference)
        instruction += u" \\t " + Quoted(state.CrossReference);
    if (state.Reference == TIndexEntryReference::PageRange)
        instruction += u" \\r " + Quoted(TrimBlanks(state.Bookmark));
    if (state.Bold)
        instruction += u" \\b";
    if (state.Italic)
        instruction += u" \\i";
    return instruction;
}

TIndexEntryVerdict CheckIndexEntry(const TIndexEntryState& state, TIndexEntryAction action,
                                   const TBookmarkLookup& bookmarkExists)
{
    // Mark All is refused before any text is examined, and the focus goes to the chosen reference
    // type's button.
    if (action == TIndexEntryAction::MarkAll &&
        state.Reference != TIndexEntryReference::CurrentPage)
        return Refusal(OnlyForCurrentPageText, TIndexEntryControl::ReferenceType);
    if (TrimBlanks(state.EntryText).empty())
        return Refusal(EmptyEntryText, TIndexEntryControl::EntryText);
    if (HasEmptySubentry(state.EntryText))
        return Refusal(InvalidEntryText, TIndexEntryControl::EntryText);
    // The cross-reference is not trimmed here, so blanks alone or the default "See " pass.
    if (state.Reference == TIndexEntryReference::CrossReference && state.CrossReference.empty())
        return Refusal(EmptyCrossReferenceText, TIndexEntryControl::CrossReference);
    // Current page and cross-reference entries are accepted at this point; an empty verdict is
    // Accept with no message.
    if (state.Reference != TIndexEntryReference::PageRange)
        return {};
    const std::u16string bookmark = TrimBlanks(state.Bookmark);
    if (bookmark.empty())
        return Refusal(NoBookmarkNameText, TIndexEntryControl::Bookmark);
    // With no lookup function, or a name the lookup does not find, the user is asked rather than
    // refused; the trimmed name, as UTF-8, fills the %s of the question.
    if (bookmarkExists && bookmarkExists(bookmark))
        return {};
    return { TIndexEntryVerdict::TKind::Ask,
             FormatMessageText(UnknownBookmarkText, { WideToUtf8(bookmark) }),
             TIndexEntryControl::Bookmark };
}
