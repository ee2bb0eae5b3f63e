/*
 * Follows hyperlink fields and steps forward through a document's navigation history.
 * FollowHyperlink splits a link's instruction into a target and a bookmark. A bookmark alone is
 * sought in this document. A file or non-address target is opened through OpenURL with the
 * document's folder current, and its bookmark is then sought in the opened document if this
 * program holds it. A web address gets the bookmark as a fragment. NavigateForward replays the
 * next history entry whose field still exists through FollowAgain, which sends PAGEREF and
 * NoteRefType fields with a hyperlink switch straight to their bookmark or note text.
 */
#include "model/LinkNavigation.h"

#include "documents/DocDispatcher.h"
#include "documents/LinkOpening.h"
#include "foundation/CodePages.h"
#include "foundation/Links.h"
#include "model/Doc.h"
#include "model/Field.h"
#include "model/FieldInstructions.h"
#include "model/Notes.h"
#include "model/Par.h"
#include "model/PushedFlags.h"
#include "services/SoundManager.h"

#include <algorithm>
#include <filesystem>
#include <string>
#include <system_error>

namespace {

constexpr int32_t FollowLinkSound = 10140;
constexpr uint8_t NoteRefType = 72;

// Relative link targets are relative to the document's folder: the current folder is
// that folder while the target opens, and the previous one afterwards.
class TCurrentFolderScope
{
public:
    // An empty, relative or unreadable folder leaves the current folder alone and m_changed false,
    // so the destructor restores nothing.
    explicit TCurrentFolderScope(const std::string& documentFile)
    {
        const std::filesystem::path folder = std::filesystem::path(documentFile).parent_path();
        std::error_code error;
        m_saved = std::filesystem::current_path(error);
        if (error || folder.empty() || !folder.is_absolute())
            return;
        std::filesystem::current_path(folder, error);
        m_changed = !error;
    }
    TCurrentFolderScope(const TCurrentFolderScope&) = delete;
    TCurrentFolderScope& operator=(const TCurrentFolderScope&) = delete;
    ~TCurrentFolderScope()
    {
        std::error_code error;
        if (m_changed)
            std::filesystem::current_path(m_saved, error);
    }

private:
    std::filesystem::path m_saved;
    bool m_changed { false };
};

// After a link to a document of the program opened it: the bookmark there.
void GoToBookmarkInDocument(std::u16string file, const std::string& bookmark)
{
    if (file.starts_with(u"file://"))
        file.erase(0, 7);
    std::error_code error;
    // The caller still holds its folder scope, so a relative path resolves against the linking
    // document's folder.
    const std::filesystem::path path =
        std::filesystem::absolute(std::filesystem::path(file), error);
    if (error)
        return;
    // Only a document this program has open gets the bookmark; otherwise nothing happens.
    TDoc* target = GetDocDispatcher().FindDoc(path.string());
    if (!target)
        return;
    target->ActivateWindow();
    target->GoToBookmark(bookmark, false, nullptr);
}

// The caret at the start of a note's text, for a NOTEREF that links to its note.
void GoToNoteText(TDoc& doc, TField& reference)
{
    TField* mark = FindNoteRefTarget(reference, doc);
    if (!mark || !mark->NoteContainer || !FieldStillExists(doc, mark->NoteContainer))
        return;
    const TTextRange range = doc.GetFieldRange(mark->NoteContainer);
    doc.SetCursorPos(range.Start.Paragraph, range.Start.Offset, 0, TDoc::scRemoveSelection);
    doc.ScrollCaretIntoView(TDoc::svPlain);
}

void FollowAgain(TDoc& doc, TField& field)
{
    // Any other field, and these two without a hyperlink switch, is followed as a hyperlink.
    const bool reference =
        field.Kind == fkField && (field.TypeCode == ftPageRef || field.TypeCode == NoteRefType);
    if (!reference || !FieldHasHyperlinkSwitch(field)) {
        doc.FollowHyperlink(&field);
        return;
    }
    if (field.TypeCode == ftPageRef)
        doc.GoToBookmark(ParsePageRefInstruction(field.Instruction).Bookmark, false, nullptr);
    else
        GoToNoteText(doc, field);
}

} // namespace

void TDoc::FollowHyperlink(TField* link)
{
    if (!link)
        return;
    const THyperlinkParts parts = ParseHyperlinkInstruction(link->Instruction);
    if (parts.Target.empty()) {
        GoToBookmark(parts.Bookmark, false, link);
        return;
    }
    PlayEventSound(FollowLinkSound);
    const int32_t codePage = GetDefaultCodePage();
    const std::u16string target = AnsiToWide(parts.Target, codePage);
    if (!LooksLikeURL(target) || target.find(u"file://") != std::u16string::npos) {
        TCurrentFolderScope folder(FileName);
        OpenURL(target);
        if (!parts.Bookmark.empty())
            GoToBookmarkInDocument(target, parts.Bookmark);
        return;
    }
    // For target T and bookmark B the address opened is T#B.
    std::u16string address = target;
    if (!parts.Bookmark.empty())
        address += u"#" + AnsiToWide(parts.Bookmark, codePage);
    OpenURL(address);
}

void TDoc::NavigateForward()
{
    const auto size = static_cast<int32_t>(NavigationHistory.size());
    // The search starts after the current entry, at 0 when the index is negative, and skips
    // entries whose fields are gone; with none left the index stays as it was.
    int32_t next = std::max(NavigationIndex + 1, 0);
    while (next < size && !FieldStillExists(*this, NavigationHistory[static_cast<size_t>(next)]))
        ++next;
    if (next >= size)
        return;
    {
        TPushedFlags navigating(*this, { dfNavigatingHistory });
        FollowAgain(*this, *NavigationHistory[static_cast<size_t>(next)]);
    }
    NavigationIndex = next;
}
