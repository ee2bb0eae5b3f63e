// The document's history of followed links and bookmarks, and what keeps it safe from
// fields that are deleted: the engine updates it as fields come and go.

#include "model/LinkNavigation.h"

#include "model/Doc.h"
#include "model/Field.h"
#include "model/MainFormServices.h"

#include <algorithm>

bool FieldStillExists(const TDoc& doc, const TField* field)
{
    // A field counts as present only when looking up its id still returns this same object; null
    // never does.
    return field && doc.FieldById(field->Id) == field;
}

void ForgetNavigationField(TDoc& doc, const TField& field)
{
    // Entries are set to null rather than erased, so the positions of the other entries and
    // NavigationIndex stay valid; NavigateBack skips nulls.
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
    // Null is never reported as held.
    return field && std::find(NavigationHistory.begin(), NavigationHistory.end(), field) !=
                        NavigationHistory.end();
}

void TDoc::PushNavigationPoint(TField* field)
{
    if (!field || Flag(dfNavigatingHistory))
        return;
    const auto size = static_cast<int32_t>(NavigationHistory.size());
    // Pushing the entry that is already current does nothing, so following the same link twice
    // adds one entry.
    if (NavigationIndex >= 0 && NavigationIndex < size &&
        NavigationHistory[static_cast<size_t>(NavigationIndex)] == field)
        return;
    // Everything after the current entry is dropped before the push. For example, with history
    // [A,B,C] and index 0, the index becomes 1, the history is cut to [A], and D is added, giving
    // [A,D] with index 1.
    NavigationIndex = std::clamp(NavigationIndex + 1, 0, size);
    NavigationHistory.resize(static_cast<size_t>(NavigationIndex));
    NavigationHistory.push_back(field);
}

void TDoc::NavigateBack()
{
    EndHeaderFooterEditing(*this);
    // The index is first brought within the history; entries whose fields are gone are then passed
    // over downward.
    NavigationIndex = std::min(NavigationIndex, static_cast<int32_t>(NavigationHistory.size()) - 1);
    while (NavigationIndex >= 0 &&
           !FieldStillExists(*this, NavigationHistory[static_cast<size_t>(NavigationIndex)]))
        --NavigationIndex;
    if (NavigationIndex < 0)
        return;
    TField* field = NavigationHistory[static_cast<size_t>(NavigationIndex)];
    const TTextRange range = GetFieldRange(field);
    // The caret moves only to fields outside the headers and footers story, but the index still
    // steps back in either case.
    if (StoryOfParagraph(range.Start.Paragraph) != siHeadersFooters)
        SetCursorPos(range.Start.Paragraph, range.Start.Offset, 0, scRemoveSelection);
    // After the move the index drops by one, so the next call takes the entry before: for [A,B,C]
    // at index 2 with C deleted, the caret goes to B and the index becomes 0.
    --NavigationIndex;
    if (TMainFormServices* mainForm = GetMainForm())
        mainForm->RequestUpdate();
}
