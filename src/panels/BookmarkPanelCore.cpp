/*
 * Keeps the Bookmarks page's list in step with the document and carries out its operations on the
 * document. TBookmarkPageModel fills rows from the document's bookmark names, sorted or in
 * document order, and its base class decides from RowShowsListed and ListedCount whether a refresh
 * must take the list again. Renaming runs through CheckRenamedBookmarkName, which the prompt calls
 * on each try, then StoredBookmarkName and RenameBookmark, which may also point the hyperlinks at
 * the new name. Deleting and linking group their document requests with TJoinedSteps so that one
 * Undo takes them back, and each operation ends by making the main window update its interface.
 */
#include "panels/BookmarkPanelCore.h"

#include "commands/ReservedBookmarkNames.h"
#include "editing/Operation.h"
#include "editing/OperationRequests.h"
#include "foundation/CharClasses.h"
#include "foundation/CodePages.h"
#include "foundation/MessageDialog.h"
#include "foundation/OptionalMessages.h"
#include "foundation/Options.h"
#include "model/Doc.h"
#include "model/Field.h"
#include "model/FieldInstructions.h"
#include "model/MainFormServices.h"
#include "model/UndoNames.h"
#include "platform/TextCollation.h"

#include <algorithm>

namespace {

constexpr int32_t omRetargetRenamedBookmarkLinks = 45;

// SortedBookmarkNames for the by-name order, BookmarkNames for document order; the model and its
// rows must use the same one, or row indexes name other bookmarks.
const std::vector<TBookmarkName>& ListedBookmarks(const TDoc& doc, bool byName)
{
    return byName ? doc.SortedBookmarkNames : doc.BookmarkNames;
}

std::u16string Wide(std::string_view name)
{
    return AnsiToWide(name, GetDefaultCodePage());
}

bool SameNameIgnoringCase(std::string_view a, std::string_view b)
{
    // Both names are widened from the default code page first, so the locale's case rules apply to
    // letters beyond ASCII.
    return CompareTextLocale(Wide(a), Wide(b), TLetterCase::Ignore) == 0;
}

// The typographic and fixed spaces, which the code page may hold as other codes than
// the blank.
bool IsSpaceCharacter(char16_t c)
{
    // 0x2000 to 0x200A covers the run of fixed-width spaces; a tab counts as a space too.
    return c == u' ' || c == u'\t' || c == 0x00A0 || c == 0x1680 || (c >= 0x2000 && c <= 0x200A) ||
           c == 0x202F || c == 0x205F || c == 0x3000;
}

bool IsSurrogatePairAt(std::u16string_view text, size_t i)
{
    // True only for a high surrogate followed by a low one, so a lone surrogate is handled as a
    // character of its own.
    return i + 1 < text.size() && text[i] >= 0xD800 && text[i] <= 0xDBFF && text[i + 1] >= 0xDC00 &&
           text[i + 1] <= 0xDFFF;
}

// The character's bytes in the code page; empty when the code page lacks it (a
// conversion there and back does not give it again).
std::string CodePageBytes(std::u16string_view character, int32_t codePage)
{
    std::string bytes = WideToAnsi(character, codePage);
    // The round trip catches a code page that puts in a substitute character for one it lacks: the
    // substitute would not convert back to the original.
    if (bytes.empty() || AnsiToWide(bytes, codePage) != character)
        return {};
    return bytes;
}

bool IsNameSeparatorByte(const std::string& bytes)
{
    // Only a single byte can be a separator; a character the code page stores as two bytes never
    // is.
    if (bytes.size() != 1)
        return false;
    const auto code = static_cast<uint8_t>(bytes[0]);
    return IsWordSeparator(code) || IsBlankOrBreak(code);
}

// Steps that undo together: each one recorded after the first is joined to the one before.
class TJoinedSteps
{
public:
    explicit TJoinedSteps(TDoc& doc) : m_doc(doc) {}

    template <class TRequest>
    void Perform(const TRequest& request, uint8_t undoName = NoUndoNameOverride)
    {
        // A request that records no undo step leaves the stamp as it was, and then nothing is
        // joined or counted.
        const int32_t stamp = m_doc.GetUndoStamp();
        m_doc.UndoNameOverride = undoName;
        m_doc.Perform(request);
        if (m_doc.GetUndoStamp() == stamp || !m_doc.LastStep())
            return;
        // The first recorded step stays unjoined so that it starts the group; every later one
        // joins the step before it, so the whole run undoes as one.
        if (m_recorded)
            m_doc.LastStep()->Join = 1;
        m_recorded = true;
    }

private:
    TDoc& m_doc;
    bool m_recorded { false };
};

void RefreshMainWindow()
{
    if (TMainFormServices* mainForm = GetMainForm())
        mainForm->UpdateUI();
}

void RememberBookmark(TDoc& doc, int32_t fieldId)
{
    doc.Panels.CurrentBookmark = fieldId;
    // The first row is marked so that the list scrolls to bring the remembered bookmark into view.
    doc.Panels.BookmarkFirstRow = TPanelViewState::AskToScroll(doc.Panels.BookmarkFirstRow);
}

} // namespace

bool BookmarksListedByName()
{
    // The option flag is set for document order; cleared, the list is by name.
    return (GetOptions().Internal.Flags & TInternalOptions::ifBookmarksByPosition) == 0;
}

TField* BookmarkAtCaret(const TDoc& doc)
{
    const std::vector<TBookmarkName>& names = doc.BookmarkNames;
    if (names.empty())
        return nullptr;
    // A search from the end of the document-ordered list finds the last bookmark starting at or
    // before the caret. Example: bookmarks starting at 10 and 50 with the caret at 30 give the one
    // at 10; a caret at 5 is before both and falls back to the first, also the one at 10.
    const auto atOrBefore =
        std::find_if(names.rbegin(), names.rend(), [&doc](const TBookmarkName& b) {
            return ComparePositions(b.Field->Range.Start, doc.Caret) <= 0;
        });
    return atOrBefore != names.rend() ? atOrBefore->Field : names.front().Field;
}

// --- The model ----------------------------------------------------------------------

TBookmarkPageModel::TBookmarkPageModel()
    : TRowListModel(&TPanelViewState::CurrentBookmark, &TPanelViewState::BookmarkFirstRow)
{}

TListRefreshPlan TBookmarkPageModel::Refresh(TDoc& doc, bool byName, const TListView& shown)
{
    // The order is stored before the base refresh, which calls ListedCount, RowShowsListed and
    // TakeListed with it.
    m_byName = byName;
    return Refresh(doc, shown);
}

void TBookmarkPageModel::BringListUpToDate(TDoc& doc)
{
    // Field-derived name lists can lag behind edits; the refresh rebuilds them before it compares
    // rows.
    doc.UpdateFieldList();
}

size_t TBookmarkPageModel::ListedCount(const TDoc& doc) const
{
    return ListedBookmarks(doc, m_byName).size();
}

bool TBookmarkPageModel::RowShowsListed(const TDoc& doc, size_t index) const
{
    const TBookmarkName& listed = ListedBookmarks(doc, m_byName)[index];
    // Both id and name are compared: a renamed bookmark keeps its id, and its row must still be
    // taken again.
    return listed.Field->Id == m_rows[index].FieldId && listed.Name == m_rows[index].Name;
}

void TBookmarkPageModel::TakeListed(const TDoc& doc)
{
    const std::vector<TBookmarkName>& names = ListedBookmarks(doc, m_byName);
    m_rows.clear();
    m_rows.reserve(names.size());
    // Text is the name widened from the default code page, for what the row shows and type-ahead
    // reads.
    for (const TBookmarkName& name : names)
        m_rows.push_back({ name.Name, Wide(name.Name), name.Field->Id });
}

int32_t TBookmarkPageModel::FieldAtCaret(const TDoc& doc) const
{
    const TField* bookmark = BookmarkAtCaret(doc);
    // 0 stands for no bookmark, as it does for the remembered bookmark.
    return bookmark ? bookmark->Id : 0;
}

// --- Renaming -----------------------------------------------------------------------

std::string StoredBookmarkName(std::u16string_view typed)
{
    const int32_t codePage = GetDefaultCodePage();
    std::string name;
    for (size_t i = 0; i < typed.size();) {
        // A surrogate pair is one character: it gives one "_" at most, never two.
        const size_t length = IsSurrogatePairAt(typed, i) ? 2 : 1;
        const std::u16string_view character = typed.substr(i, length);
        i += length;
        const std::string bytes = CodePageBytes(character, codePage);
        // Example: "My Note" gives "My_Note"; a character the code page lacks gives "_" too.
        if (bytes.empty() || IsSpaceCharacter(character.front()) || IsNameSeparatorByte(bytes))
            name += '_';
        else
            name += bytes;
    }
    return name;
}

bool CheckRenamedBookmarkName(std::string_view typed, const std::vector<TBookmarkRow>& rows,
                              int32_t highlightRow)
{
    // An empty name is refused before conversion, so wide is never empty when its first character
    // is read below.
    if (typed.empty()) {
        ShowInformation("Please specify a name for the bookmark.");
        return false;
    }
    const std::u16string wide = Utf8ToWide(typed);
    // A reserved name is refused here without a message of this function's own.
    if (IsReservedBookmarkName(WideToAnsi(wide, GetDefaultCodePage())))
        return false;
    // Only the ASCII digits 0 to 9 are refused as a first character.
    if (wide.front() >= u'0' && wide.front() <= u'9') {
        ShowInformation("Sorry but bookmark names must begin with a letter.");
        return false;
    }
    // Names are compared in their stored form, so names that differ only in characters both turned
    // into "_" count as the same.
    const std::string name = StoredBookmarkName(wide);
    for (size_t row = 0; row < rows.size(); ++row) {
        // The highlighted row is skipped, so a bookmark may be renamed to its own name in other
        // letter case. Example: with rows "Intro" and "Summary", renaming row 0 to "summary"
        // matches row 1 and is refused.
        if (static_cast<int32_t>(row) != highlightRow &&
            SameNameIgnoringCase(rows[row].Name, name)) {
            ShowInformation(
                FormatMessageText("Bookmark \"%s\" already exists. Please choose another name.",
                                  { WideToUtf8(Wide(name)) }));
            return false;
        }
    }
    return true;
}

std::vector<TField*> HyperlinksToBookmark(TDoc& doc, const std::string& name)
{
    // The field list is brought up to date first, so hyperlinks added since the last refresh are
    // found.
    doc.UpdateFieldList();
    std::vector<TField*> links;
    for (TField* field : doc.FieldList) {
        if (field->Kind != fkField || field->TypeCode != ftHyperlink)
            continue;
        const THyperlinkParts parts = ParseHyperlinkInstruction(field->Instruction);
        // A link with a target address points into another file and is left out, even when its
        // bookmark part matches.
        if (parts.Target.empty() && SameNameIgnoringCase(parts.Bookmark, name))
            links.push_back(field);
    }
    return links;
}

void RetargetHyperlinks(TDoc& doc, const std::vector<TField*>& links, const std::string& newName)
{
    TJoinedSteps steps(doc);
    for (TField* link : links) {
        const THyperlinkParts parts = ParseHyperlinkInstruction(link->Instruction);
        // The target stays empty, so the link stays internal; the tooltip is carried over from the
        // old instruction.
        const std::u16string instruction = BuildHyperlinkInstruction({}, newName, parts.Tooltip);
        // Each edit is joined to the one before, and each request carries the undo name, so all of
        // them undo as one "format hyperlinks" step.
        steps.Perform(TEditFieldCodeRequest { .Field = *link, .Instruction = instruction },
                      unFormatHyperlinks);
    }
}

void RenameBookmark(TDoc& doc, TField& bookmark, const std::string& newName)
{
    // The old name is read from the field before the edit replaces its instruction; it is what the
    // links still name.
    const std::string oldName = WideToAnsi(bookmark.Instruction, GetDefaultCodePage());
    const std::u16string instruction = Wide(newName);
    doc.Perform(TEditFieldCodeRequest { .Field = bookmark, .Instruction = instruction });
    RememberBookmark(doc, bookmark.Id);
    // The links are looked up after the rename, by the old name, so the renamed bookmark itself is
    // not among them.
    const std::vector<TField*> links = HyperlinksToBookmark(doc, oldName);
    // The confirmation is only asked when at least one link names the old bookmark; the user may
    // turn the message off.
    if (!links.empty() &&
        MessageDialogOptional(OptionalMessage(omRetargetRenamedBookmarkLinks).Text, mtConfirm,
                              omRetargetRenamedBookmarkLinks) == mrYes)
        RetargetHyperlinks(doc, links, newName);
    // Run whatever the answer: links left on the old name now point at a missing bookmark.
    doc.CheckBrokenHyperlinks();
    RefreshMainWindow();
}

// --- The other operations -----------------------------------------------------------

void DeleteBookmarks(TDoc& doc, const std::vector<int32_t>& fieldIds, int32_t keptFieldId)
{
    // Names, not fields: a deletion may free the fields of those before it.
    std::vector<std::u16string> names;
    for (const int32_t id : fieldIds) {
        // Ids that no longer name a bookmark are skipped.
        if (const TField* bookmark = doc.FieldById(id); bookmark && bookmark->Kind == fkBookmark)
            names.push_back(bookmark->Instruction);
    }
    TJoinedSteps steps(doc);
    // Each deletion goes by name; a name whose bookmark is already gone records no step and joins
    // nothing.
    for (const std::u16string& name : names)
        steps.Perform(TDeleteBookmarkRequest { .Name = name });
    // The kept bookmark becomes the current one even when it was not among those deleted; 0 leaves
    // none.
    RememberBookmark(doc, keptFieldId);
    doc.CheckBrokenHyperlinks();
    RefreshMainWindow();
}

void LinkSelectionToBookmark(TDoc& doc, const std::string& name)
{
    // An empty target makes the link internal, and no tooltip is given.
    const std::u16string instruction = BuildHyperlinkInstruction({}, name, {});
    // An empty display text: the selection's own text is what the link shows.
    const std::u16string noDisplayText;
    TJoinedSteps steps(doc);
    // Old links in the selection are removed first, so the new link is not put inside another;
    // only this step carries the undo name, and the insert is joined to it.
    steps.Perform(TDeactivateHyperlinksRequest {}, unFormatHyperlinks);
    steps.Perform(
        TInsertHyperlinkRequest { .Instruction = instruction, .DisplayText = noDisplayText });
    RefreshMainWindow();
}

void GoToBookmarkOfPage(TDoc& doc, const std::string& name)
{
    // The hover preview's selection is taken without collapsing it before the jump.
    doc.AcceptPreviewedSelection(TDoc::TCollapse::No);
    doc.GoToBookmark(name, false, nullptr);
}
