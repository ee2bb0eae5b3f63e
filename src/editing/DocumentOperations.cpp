#include "editing/FieldSubOperations.h"
#include "foundation/Memory.h"
#include "model/CompoundFragment.h"
#include "model/Doc.h"
#include "model/EditingHelpers.h"
#include "model/Field.h"
#include "model/PostActions.h"
#include "model/Section.h"

#include <algorithm>
#include <climits>
#include <memory>
#include <vector>

namespace {

constexpr uint8_t IndexType = 8;
constexpr uint8_t TocType = 13;
constexpr uint8_t NumWordsType = 27;
constexpr uint8_t PageRefType = 37;

// The keyword of the type, then a blank and the tail when there is one.
std::u16string BuildInstruction(uint8_t typeCode, const std::u16string& tail)
{
    std::u16string instruction;
    for (const char* c = FieldTypeKeyword(typeCode); *c; ++c)
        instruction.push_back(static_cast<char16_t>(static_cast<unsigned char>(*c)));
    if (!tail.empty())
        instruction += u" " + tail;
    return instruction;
}

void PutInBothMarkers(TDoc& doc, TField& field, const TMarkerPlace& start, const TMarkerPlace& end)
{
    auto step = std::make_unique<TInsDelFieldOperation>(doc, field, TInsDelFieldOperation::fmBoth,
                                                        start, end, false);
    step->Redo();
    doc.AddSubOperation(std::move(step));
}

bool LockedFragmentCovers(TDoc& doc, const TTextRange& range)
{
    return std::any_of(doc.LockedFields.begin(), doc.LockedFields.end(),
                       [&](const TField* f) { return RangesEqual(f->Range, range); });
}

} // namespace

// Removes a field's markers, keeping its text.
void TDoc::DeleteField(TField* field)
{
    if (!field || FieldById(field->Id) != field)
        return;
    const TTextRange range = GetFieldRange(field);
    const TMarkerPlace start { range.Start.Paragraph, range.Start.Offset, 0 };
    const TMarkerPlace end { range.End.Paragraph, range.End.Offset, 0 };
    auto step = std::make_unique<TInsDelFieldOperation>(
        *this, *field, TInsDelFieldOperation::fmBoth, start, end, true);
    step->Redo();
    AddSubOperation(std::move(step));
    KeepCaretAndSelection(*this);
}

// Changes a field's instruction.
void TDoc::EditFieldCode(TField& field, const std::u16string& code)
{
    auto step = std::make_unique<TEditFieldOperation>(*this, field, code);
    step->Redo();
    AddSubOperation(std::move(step));
    KeepCaretAndSelection(*this);
}

// Removes the table of contents (or else the index) at the selection with the page
// references and links of its entries; the text stays.
void TDoc::RemoveTocField()
{
    TField* toc = FieldAtSelection(fkField, TocType);
    if (!toc)
        toc = FieldAtSelection(fkField, IndexType);
    if (!toc)
        return;
    const TTextRange range = GetFieldRange(toc);
    DeleteField(toc);
    UpdateFieldList();
    std::vector<TField*> entries;
    for (TField* field : FieldList) {
        if (field->Kind != fkField ||
            (field->TypeCode != PageRefType && field->TypeCode != ftHyperlink))
            continue;
        if (ComparePositions(field->Range.Start, range.Start) >= 0 &&
            ComparePositions(field->Range.Start, range.End) < 0)
            entries.push_back(field);
    }
    for (auto entry = entries.rbegin(); entry != entries.rend(); ++entry)
        DeleteField(*entry);
}

// Inserts a field of FieldTable empty at the caret, inside the fields that start or
// end there.
void TDoc::InsertFieldAtCaret(TField& field)
{
    if (FieldById(field.Id) != &field)
        return;
    const TMarkerPlace start { Caret.Paragraph, Caret.Offset, 0 };
    const TMarkerPlace end { Caret.Paragraph, Caret.Offset, INT32_MAX };
    PutInBothMarkers(*this, field, start, end);
    GetPostActions().Caret = Caret;
}

// Inserts a new field of a type at the caret around a placeholder character, which the
// result replaces when it is computed.
TField* TDoc::InsertFieldOfType(uint8_t typeCode, const std::u16string& instruction)
{
    TMemory placeholder;
    // A letter counts as one word.
    placeholder.AppendByte(typeCode == NumWordsType ? 'a' : '?');
    InsertAtCaret(placeholder, 0);
    if (Caret.Offset < 1)
        return nullptr;

    TField* field = NewField(*this, fkField, typeCode, BuildInstruction(typeCode, instruction));

    // Inside the fields that end before the placeholder or start after it.
    const TMarkerPlace start { Caret.Paragraph, Caret.Offset - 1, INT32_MAX };
    const TMarkerPlace end { Caret.Paragraph, Caret.Offset, 0 };
    PutInBothMarkers(*this, *field, start, end);
    GetPostActions().Caret = Caret;
    return field;
}

// Gives fields a new type with their own switches (one entry per field) and recomputes
// their results.
void TDoc::ChangeFieldFormats(const std::vector<TField*>* fields, uint8_t kind,
                              const std::vector<std::u16string>* switches)
{
    if (!fields)
        return;
    for (size_t i = fields->size(); i-- > 0;) {
        TField* field = (*fields)[i];
        if (!field)
            continue;
        const std::u16string tail =
            switches && i < switches->size() ? (*switches)[i] : std::u16string();
        auto step = std::make_unique<TChangeFieldPropsOperation>(*this, *field, kind,
                                                                 BuildInstruction(kind, tail));
        step->Redo();
        AddSubOperation(std::move(step));
        TTextRange range = GetFieldRange(field);
        TFieldTypeSet types;
        types.set(kind % 96);
        UpdateFieldResults(nullptr, range, types);
    }
}

// Unlocks the listed locked fragments, or without a list locks every selected range that
// is not locked already.
void TDoc::ToggleSelectionLock(const std::vector<TField*>* unlock)
{
    if (unlock) {
        for (TField* field : *unlock) {
            if (field && field->Kind == fkLockedFragment)
                DeleteField(field);
        }
        KeepCaretAndSelection(*this);
        return;
    }
    UpdateFieldList();
    TPooledFragment ranges(NewFragment());
    ranges->CopyRanges(*Selection);
    bool caretInRange = false;
    for (int32_t i = ranges->Count() - 1; i >= 0; --i) {
        const TTextRange range = ranges->Item(i);
        caretInRange = caretInRange || (ComparePositions(range.Start, Caret) <= 0 &&
                                        ComparePositions(Caret, range.End) <= 0);
        // An empty range has nothing to lock.
        if (ComparePositions(range.Start, range.End) >= 0 || LockedFragmentCovers(*this, range))
            continue;
        TField* field = NewField(*this, fkLockedFragment);
        AddFieldMarkers(field, range.Start.Paragraph, range.Start.Offset, range.End.Paragraph,
                        range.End.Offset);
    }
    TPostActions& post = GetPostActions();
    post.Caret = caretInRange || ranges->Count() == 0 ? Caret : ranges->Item(0).Start;
    post.Selection->Clear();
}

TFieldTypeSet AutoUpdatedFieldTypes()
{
    TFieldTypeSet set;
    for (int type :
         { 10, 15, 16, 17, 18, 19, 20, 21, 22, 23, 26, 27, 28, 29, 31, 32, 33, 37, 65, 66, 69, 72 })
        set.set(static_cast<size_t>(type));
    return set;
}
