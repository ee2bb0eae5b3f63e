#include "model/LinkNavigation.h"

#include "documents/DocDispatcher.h"
#include "documents/LinkOpening.h"
#include "foundation/CodePages.h"
#include "foundation/Links.h"
#include "model/Doc.h"
#include "model/Field.h"
#include "model/FieldInstructions.h"
#include "model/MainFormServices.h"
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
    const std::filesystem::path path =
        std::filesystem::absolute(std::filesystem::path(file), error);
    if (error)
        return;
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

bool FieldStillExists(const TDoc& doc, const TField* field)
{
    return field && doc.FieldById(field->Id) == field;
}

void ForgetNavigationField(TDoc& doc, const TField& field)
{
    std::replace(doc.NavigationHistory.begin(), doc.NavigationHistory.end(),
                 const_cast<TField*>(&field), static_cast<TField*>(nullptr));
    if (doc.LastBookmark == &field)
        doc.LastBookmark = nullptr;
    if (doc.HighlightedBookmark == &field)
        doc.HighlightedBookmark = nullptr;
}

void EndHeaderFooterEditing(TDoc& doc)
{
    if (!doc.EditedHeaderFooter)
        return;
    // What the "Header & Footer" command does to leave editing: the saved main-text
    // caret comes back.
    TTextPosition keepSavedCaret;
    keepSavedCaret.Paragraph = NoParagraph;
    doc.ToggleHeaderFooterEdit(nullptr, doc.EditedPage, keepSavedCaret);
}

bool TDoc::NavigationHistoryHolds(const TField* field) const
{
    return field && std::find(NavigationHistory.begin(), NavigationHistory.end(), field) !=
                        NavigationHistory.end();
}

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
    std::u16string address = target;
    if (!parts.Bookmark.empty())
        address += u"#" + AnsiToWide(parts.Bookmark, codePage);
    OpenURL(address);
}

void TDoc::PushNavigationPoint(TField* field)
{
    if (!field || Flag(dfNavigatingHistory))
        return;
    const auto size = static_cast<int32_t>(NavigationHistory.size());
    if (NavigationIndex >= 0 && NavigationIndex < size &&
        NavigationHistory[static_cast<size_t>(NavigationIndex)] == field)
        return;
    NavigationIndex = std::clamp(NavigationIndex + 1, 0, size);
    NavigationHistory.resize(static_cast<size_t>(NavigationIndex));
    NavigationHistory.push_back(field);
}

void TDoc::NavigateBack()
{
    EndHeaderFooterEditing(*this);
    NavigationIndex = std::min(NavigationIndex, static_cast<int32_t>(NavigationHistory.size()) - 1);
    while (NavigationIndex >= 0 &&
           !FieldStillExists(*this, NavigationHistory[static_cast<size_t>(NavigationIndex)]))
        --NavigationIndex;
    if (NavigationIndex < 0)
        return;
    TField* field = NavigationHistory[static_cast<size_t>(NavigationIndex)];
    const TTextRange range = GetFieldRange(field);
    if (StoryOfParagraph(range.Start.Paragraph) != siHeadersFooters)
        SetCursorPos(range.Start.Paragraph, range.Start.Offset, 0, scRemoveSelection);
    --NavigationIndex;
    if (TMainFormServices* mainForm = GetMainForm())
        mainForm->RequestUpdate();
}

void TDoc::NavigateForward()
{
    const auto size = static_cast<int32_t>(NavigationHistory.size());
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
