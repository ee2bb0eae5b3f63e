#include "model/Doc.h"
#include "model/Field.h"
#include "model/Section.h"

// Operations that are not built yet: each records nothing, so that its step stays
// empty and is dropped.

// Refreshes the fields' ranges from their markers.
void TDoc::UpdateFieldList() {}

// The innermost field of the kind and type at the selection.
TField* TDoc::FieldAtSelection(int32_t, int32_t)
{
    return nullptr;
}

// Removes a field's markers, keeping its text.
void TDoc::DeleteField(TField*) {}

// Inserts a bookmark over the selection.
void TDoc::InsertBookmark(const std::u16string&) {}

// Inserts index entry fields.
void TDoc::InsertIndexEntries(const std::u16string&) {}

// Marks index entries from a concordance.
void TDoc::AutoMarkIndexEntries(void*, void*) {}

// Changes a field's instruction.
void TDoc::EditFieldCode(TField&, const std::u16string&) {}

// Removes a hyperlink, keeping its text.
void TDoc::RemoveHyperlink(TField*) {}

// Deactivates the selection's hyperlinks.
void TDoc::DeactivateHyperlinks() {}

// Inserts a hyperlink over the selection.
void TDoc::InsertHyperlink(const std::u16string&, const std::u16string&) {}

// Replaces hyperlinks by their target text.
void TDoc::ConvertHyperlinksToText() {}

// Removes the table of contents the selection touches.
void TDoc::RemoveTocField() {}

// Inserts a given field at the caret.
void TDoc::InsertFieldAtCaret(TField&) {}

// Inserts a new field of a type at the caret.
TField* TDoc::InsertFieldOfType(uint8_t, const std::u16string&)
{
    return nullptr;
}

// Recomputes field results as recorded changes.
void TDoc::UpdateFieldResults(TCompoundFragment*, TTextRange&, TFieldTypeSet&) {}

// Changes fields' format switches.
void TDoc::ChangeFieldFormats(void*, uint8_t, void*) {}

// Applies a section format.
void TDoc::ChangeSectionFormat(void*, void*) {}

// Changes a section break.
void TDoc::ChangeSectionBreak(int32_t, uint8_t) {}

// Links headers and footers to the previous section's.
void TDoc::HeadersFootersSameAsPrevious() {}

// Copies one section's format onto another.
void TDoc::AssignSectionFormat(TSection&, TSection&) {}

// Changes the page-number format.
void TDoc::FormatPageNumbers(void*) {}

// Applies a list to the selected paragraphs.
void TDoc::ApplyListToSelection(TAutoList&) {}

// Removes the selected paragraphs from their lists.
void TDoc::RemoveListFromSelection() {}

// Deletes a list definition.
void TDoc::DeleteList(TAutoList&) {}

// Applies a new copy of a list definition.
void TDoc::ApplyListDefinition(TAutoList&) {}

// Turns list numbers into typed text.
void TDoc::ConvertToManualList(void*) {}

// Grows or shrinks list numbers.
void TDoc::StepListNumberSize(uint8_t, void*, uint8_t) {}

// Changes a list definition.
void TDoc::ChangeListFormat(TAutoList&, void*) {}

// Numbers the list paragraphs again.
void TDoc::RenumberLists()
{
    SetFlag(dfRenumberLists, false);
}

// Reduces the colour depth of pictures.
void TDoc::ProcessImages(uint8_t) {}

// Inserts a footnote or endnote.
void TDoc::InsertNote(void*) {}

// Converts footnotes and endnotes.
void TDoc::ConvertNotes(std::vector<TField*>&) {}

// Changes the document properties.
void TDoc::ChangeDocumentProperties(void*) {}

// Locks or unlocks the selected text.
void TDoc::ToggleSelectionLock(void*) {}

// Changes the note separator.
void TDoc::SetNoteSeparator(uint8_t) {}

// Changes the format parameters of objects.
void TDoc::FormatObjects(void*, void*) {}

TFieldTypeSet AutoUpdatedFieldTypes()
{
    TFieldTypeSet set;
    for (int type :
         { 10, 15, 16, 17, 18, 19, 20, 21, 22, 23, 26, 27, 28, 29, 31, 32, 33, 37, 65, 66, 69, 72 })
        set.set(static_cast<size_t>(type));
    return set;
}

TField* TDoc::FindBookmark(const std::u16string& name) const
{
    if (name.empty())
        return nullptr;
    for (int32_t id = 1; id <= FieldTable.LastId(); ++id) {
        TField* field = FieldTable.Find(id);
        if (field && field->Kind == fkBookmark && field->Instruction == name)
            return field;
    }
    return nullptr;
}
