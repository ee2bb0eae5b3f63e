#include "model/FieldResults.h"

#include "editing/TextSubOperations.h"
#include "foundation/Memory.h"
#include "foundation/ScopeGuard.h"
#include "model/Doc.h"
#include "model/EditingFlags.h"
#include "model/Field.h"
#include "model/PostActions.h"
#include "model/PushedFlags.h"

#include <algorithm>
#include <memory>
#include <vector>

namespace {

bool IsAsciiLetterOrDigit(char16_t c)
{
    return (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
}

bool AllAsciiLettersOrDigits(std::u16string_view text)
{
    return std::ranges::all_of(text, IsAsciiLetterOrDigit);
}

bool Overlaps(const TTextRange& a, const TTextRange& b)
{
    return ComparePositions(a.Start, b.End) <= 0 && ComparePositions(b.Start, a.End) <= 0;
}

// Header and footer results are laid out for every page again; only a result of plain
// text in one paragraph can be replaced there without disturbing that layout.
bool HasPlainResult(const TDoc& doc, const TField& field)
{
    const TTextRange& range = field.Range;
    if (range.Start.Paragraph != range.End.Paragraph || range.Start.Paragraph < 0 ||
        range.Start.Paragraph >= doc.ParCount())
        return false;
    const TPar& par = *doc.Par(range.Start.Paragraph);
    bool inside = false;
    for (const TStreamItem& item : TStreamItems(par)) {
        if (!item.IsTag())
            continue;
        const TParTag& tag = item.Tag;
        const bool own = tag.Value == field.Id;
        if (tag.Kind == tkFieldStart && own) {
            inside = true;
            continue;
        }
        if (tag.Kind == tkFieldEnd && own)
            break;
        if (!inside)
            continue;
        const bool special =
            tag.Kind == tkSpecialChar && tag.Value >= ccParagraphMark && tag.Value <= ccRowEnd;
        if (tag.Kind == tkFieldStart || tag.Kind == tkFieldEnd || tag.Kind == tkPicture ||
            tag.Kind == tkOleObject || tag.Kind == tkSectionBreak || tag.Kind == tkCellEnd ||
            tag.Kind == tkRowEnd || special)
            return false;
    }
    return true;
}

// The field's present text, as far as its first paragraph goes.
std::u16string CurrentResult(TDoc& doc, const TField& field)
{
    TTextRange head = field.Range;
    if (head.End.Paragraph != head.Start.Paragraph) {
        head.End.Paragraph = head.Start.Paragraph;
        head.End.Offset = std::max(head.Start.Offset, doc.Par(head.Start.Paragraph)->Length() - 1);
    }
    return doc.GetRangeHeadTextW(head, 0);
}

// The attributes of the format that the result's first character does not show yet.
TCharFormat FormatStillToApply(TDoc& doc, const TCharFormat& format, const TTextRange& range)
{
    TCharFormat first;
    {
        TPushedFlags plainFormat(doc, { dfPlainStreamFormat });
        // A character's format is looked up just after it.
        const int32_t after = range.Start.Offset + (IsEmptyRange(range) ? 0 : 1);
        doc.GetCharFormatInPar(range.Start.Paragraph, after, first);
    }
    TCharFormat reduced = format;
    StripEqualCharFormat(reduced, first);
    return reduced;
}

// A record is kept only when the field's text or format changes. The simple flag lets
// the update overwrite characters in place: the same length of letters and digits
// within one paragraph keeps every format run and marker where it is, so it serves
// only a result whose format stays.
bool PrepareRecord(TDoc& doc, TField_UpdatedValue_Info& info)
{
    const size_t mark = info.Result.find(u'\r');
    if (mark != std::u16string::npos)
        info.Result.resize(mark);
    if (info.Result.empty())
        info.Result = u"(None)";
    const std::u16string old = CurrentResult(doc, *info.Field);
    const bool oneParagraph = info.Range.Start.Paragraph == info.Range.End.Paragraph;
    const bool formatChanges =
        FormatStillToApply(doc, info.Format, info.Range) != UnsetCharFormat();
    if (old == info.Result && oneParagraph && !formatChanges)
        return false;
    info.Simple = oneParagraph && !formatChanges && old.size() == info.Result.size() &&
                  AllAsciiLettersOrDigits(old) && AllAsciiLettersOrDigits(info.Result);
    return true;
}

// A field nested in another updated field goes with the outer field's old result.
void DropNestedRecords(std::vector<TField_UpdatedValue_Info>& records)
{
    const auto inside = [](const TTextRange& inner, const TTextRange& outer) {
        return ComparePositions(inner.Start, outer.Start) >= 0 &&
               ComparePositions(inner.Start, outer.End) < 0 &&
               ComparePositions(inner.End, outer.End) <= 0;
    };
    std::vector<TField_UpdatedValue_Info> kept;
    for (const TField_UpdatedValue_Info& record : records) {
        const bool nested = std::ranges::any_of(records, [&](const auto& other) {
            return other.Field != record.Field && inside(record.Range, other.Range);
        });
        if (!nested)
            kept.push_back(record);
    }
    records = std::move(kept);
}

void OverwriteInPlace(TDoc& doc, const TField_UpdatedValue_Info& record)
{
    const std::string text(record.Result.begin(), record.Result.end());
    // The step exchanges the text it holds with the stream's: made with the new text,
    // its first exchange writes it and keeps the old one for undo.
    auto step = std::make_unique<TFastReplaceTextOperation>(doc, record.Range.Start.Paragraph,
                                                            record.Range.Start.Offset, text);
    step->Undo();
    doc.AddSubOperation(std::move(step));
}

// The field's own markers come out first, or the replacement would delete a field
// whose whole result it replaces; other fields' markers at either end are kept in place
// by the replacement itself. Ours go back inside those: the start after the markers at
// the old start, the end before those at the new end.
void ReplaceResult(TDoc& doc, const TField_UpdatedValue_Info& record, TTextPosition& caret)
{
    TField* field = record.Field;
    const TTextRange old = record.Range;
    doc.SetFieldMarker(field, old.End.Paragraph, 0, true, 1, old.End.Offset);
    doc.SetFieldMarker(field, old.Start.Paragraph, 0, true, 0, old.Start.Offset);
    const TCharFormat reduced = FormatStillToApply(doc, record.Format, old);
    TMemory text;
    text.AppendWideString(record.Result);
    {
        // The new text goes in at the caret, which deleting an empty result leaves alone.
        doc.Caret = old.Start;
        TPushedFlags flags(doc, { dfNoKeyboardTypingFormat });
        doc.ReplaceRange(old.Start, old.End, text, inUtf16);
    }
    const TTextPosition newEnd { old.Start.Paragraph,
                                 old.Start.Offset + static_cast<int32_t>(record.Result.size()) };
    if (reduced != UnsetCharFormat()) {
        // The caret's own format must not fill in what the record leaves alone.
        TPushedFlags exact(doc, { dfCharFormatStale }, TPushedFlags::TValue::Off);
        const TTextRange replaced { old.Start, newEnd };
        doc.FormatFont(nullptr, &replaced, reduced, 0);
    }
    if (caret.Paragraph == old.End.Paragraph && caret.Offset >= old.End.Offset &&
        old.Start.Paragraph == old.End.Paragraph)
        caret.Offset += newEnd.Offset - old.End.Offset;
    doc.SetFieldMarker(field, old.Start.Paragraph, INT32_MAX, false, 0, old.Start.Offset);
    doc.SetFieldMarker(field, newEnd.Paragraph, 0, false, 1, newEnd.Offset);
}

TTextPosition ClampCaret(const TDoc& doc, TTextPosition caret, int32_t story)
{
    const int32_t first = doc.StoryFirst(story);
    const int32_t last = std::max(first, doc.StoryLast(story));
    caret.Paragraph = std::clamp(caret.Paragraph, first, last);
    caret.Offset = std::clamp(caret.Offset, 0, std::max(0, doc.Par(caret.Paragraph)->Length() - 1));
    return caret;
}

} // namespace

void TDoc::UpdateFieldResults(TCompoundFragment* fragment, TTextRange& range, TFieldTypeSet& types)
{
    bool temporaryView = false;
    // A failed update still gives the user's view back. On the way out that works, the
    // view is ended outside the guard, so that a failure there reaches the caller.
    TScopeGuard endTemporaryView([this, &temporaryView] {
        if (temporaryView)
            EndTemporaryView();
    });
    if ((types & LayoutDependentFieldTypes()).any() && !Flag(dfHeaderFooterPageUpdate) &&
        !Flag(dfSavedFieldResults)) {
        if (IsDraftView()) {
            BeginTemporaryView(0);
            temporaryView = true;
        }
        PaginateAll();
    }
    UpdateFieldList();

    std::vector<TTextRange> ranges;
    if (fragment) {
        for (int32_t i = 0; i < fragment->Count(); ++i)
            ranges.push_back(fragment->Item(i));
    } else {
        ranges.push_back(range);
    }
    const int32_t story = StoryOfParagraph(ranges.front().Start.Paragraph);
    const bool headerFooterStory = story == siHeadersFooters;

    std::vector<TField_UpdatedValue_Info> records;
    std::vector<TField*> handled;
    TFieldUpdateState state;
    for (auto r = ranges.rbegin(); r != ranges.rend(); ++r) {
        std::vector<TField*> fields;
        GetFieldsInRange(*r, fields);
        for (auto f = fields.rbegin(); f != fields.rend(); ++f) {
            TField& field = **f;
            if (field.Kind != fkField || !types.test(field.TypeCode % 96) ||
                !IsComputedFieldType(field.TypeCode) || !Overlaps(field.Range, *r) ||
                std::ranges::find(handled, &field) != handled.end())
                continue;
            handled.push_back(&field);
            if (headerFooterStory && !HasPlainResult(*this, field))
                continue;
            TField_UpdatedValue_Info info;
            {
                TScopeGuard restoreSection(
                    [this, saved = FieldContextSection] { FieldContextSection = saved; });
                if (!FieldContextSection)
                    FieldContextSection = SectionOfParagraph(field.Range.Start.Paragraph);
                ComputeFieldResult(*this, field, info, state);
            }
            if (PrepareRecord(*this, info))
                records.push_back(std::move(info));
        }
    }
    DropNestedRecords(records);

    TTextPosition caret = Caret;
    for (const TField_UpdatedValue_Info& record : records) {
        if (FieldById(record.Field->Id) != record.Field)
            continue;
        if (record.Simple)
            OverwriteInPlace(*this, record);
        else
            ReplaceResult(*this, record, caret);
        // Later records were computed on the old text: their ranges stand before this
        // one's (the list runs from the last field to the first), so they hold.
    }
    if (!records.empty()) {
        UpdateFieldList();
        GetPostActions().Caret = ClampCaret(*this, caret, StoryOfParagraph(caret.Paragraph));
    }
    endTemporaryView.Dismiss();
    if (temporaryView)
        EndTemporaryView();
}

void TDoc::UpdateFieldResultsForPage(TField* /*container*/, int32_t pageIndex, TTextRange& range)
{
    TPushedFlags flags(*this, { dfHeaderFooterPageUpdate, dfViewRefreshStorage,
                                dfKeepSelectionUnadjusted, dfNoLayoutRefresh });
    FieldContextPageNumber = pageIndex + 1;
    FieldContextSection = SectionOfPage(pageIndex);
    TScopeGuard leaveContext([this, savedCaret = Caret] {
        FieldContextPageNumber = 0;
        FieldContextSection = nullptr;
        Caret = savedCaret;
    });
    BeginOperation(nullptr);
    TScopeGuard endOperation([this] { EndOperation(); });
    TFieldTypeSet types = AutoUpdatedFieldTypes();
    UpdateFieldResults(nullptr, range, types);
    if (range.End.Paragraph >= 0 && range.End.Paragraph < ParCount())
        range.End.Offset = Par(range.End.Paragraph)->Length();
}
