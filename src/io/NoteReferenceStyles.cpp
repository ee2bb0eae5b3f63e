#include "io/FixUpFieldMarkers.h"
#include "io/OpenState.h"
#include "io/PostLoadFixUps.h"
#include "io/ReaderRoutines.h"
#include "model/Doc.h"
#include "model/Field.h"
#include "model/Par.h"
#include "model/ParagraphStream.h"
#include "model/Style.h"
#include "model/StyleList.h"
#include "model/StyleManager.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <optional>
#include <vector>

namespace {

// Built-in style types of the reference styles.
constexpr int32_t FootnoteReferenceType = 38;
constexpr int32_t EndnoteReferenceType = 42;
constexpr int CharStyleTag = static_cast<int>(TCharAttr::CharStyle);
constexpr int VertPositionTag = static_cast<int>(TCharAttr::VertPosition);
constexpr int32_t Superscript = 1;
constexpr int32_t NoCharStyle = -1;

// The character style of the file that stands for a built-in style type.
const TStyle* FindReadCharStyle(const TOpenState& state, int32_t type)
{
    if (!state.ReadingStyles)
        return nullptr;
    const TStyleList& styles = *state.ReadingStyles;
    for (int32_t i = 0; i < styles.Count(); ++i) {
        if (FindBuiltInStyleType(styles[i].Name) == type)
            return &styles[i];
    }
    return nullptr;
}

std::vector<int32_t> ItemOffsets(const TPar& par)
{
    std::vector<int32_t> items;
    int32_t walked = 0;
    for (const TStreamItem& item : TStreamItems(par, TRuns::ByCharacter)) {
        items.push_back(item.Offset);
        walked = item.End();
    }
    // The bytes of a cut-off tag at the end count one by one, as characters do.
    for (; walked < par.Stream.Size(); ++walked)
        items.push_back(walked);
    return items;
}

void InsertZeroWidthTag(TPar& par, int32_t at, int kind, int32_t value)
{
    InsertObjectItem(par.Stream, at, kind, value);
    par.Flags &= static_cast<uint16_t>(~TPar::pfNormalized);
}

bool HoldsNoteTextStart(const TDoc& doc, const TPar& par)
{
    for (const TStreamItem& item : TStreamItems(par)) {
        const TField* field =
            item.IsTag() && item.Tag.Kind == tkFieldStart ? doc.FieldById(item.Tag.Value) : nullptr;
        if (field != nullptr && field->Kind == fkNoteText)
            return true;
    }
    return false;
}

// Gives the numbers of a note paragraph the reference style, so that the next step
// finds them; a custom mark is known by its superscript at the note's start.
void MarkNoteNumbers(const TDoc& doc, TPar& par, int32_t number)
{
    NormalizeParagraphStream(par);
    std::vector<int32_t> numbers;
    for (const TStreamItem& item : TStreamItems(par)) {
        if (item.IsTag() && item.Tag.Kind == tkSpecialChar && item.Tag.Value == ccNoteNumber)
            numbers.push_back(item.Offset);
    }
    // From the back, so that the offsets still to go stay where they were.
    for (auto at = numbers.rbegin(); at != numbers.rend(); ++at) {
        InsertZeroWidthTag(par, *at + ParTagSize, CharStyleTag, NoCharStyle);
        InsertZeroWidthTag(par, *at, CharStyleTag, number);
    }
    if (!numbers.empty() || !HoldsNoteTextStart(doc, par))
        return;
    int32_t start = -1;
    for (const TStreamItem& item : TStreamItems(par)) {
        if (!item.IsTag() || item.Tag.Kind != VertPositionTag)
            continue;
        if (start < 0 && item.Tag.Value == Superscript) {
            start = item.Offset;
        } else if (start >= 0 && item.Tag.Value != Superscript) {
            const int32_t end = item.Offset;
            InsertZeroWidthTag(par, end, CharStyleTag, NoCharStyle);
            InsertZeroWidthTag(par, start, CharStyleTag, number);
            return;
        }
    }
}

bool EndsParagraphText(uint8_t code)
{
    return code == ccParagraphMark || code == ccCellEnd || code == ccRowEnd ||
           code == ccSectionBreak;
}

// Where the run of a character style that starts before item from ends: before the next
// tag that sets another character style or starts or ends a field, or before the mark
// that ends the paragraph. Returns the item index (items.size() for the stream's end)
// and whether any text lies in the run.
std::pair<size_t, bool> RunEnd(const TPar& par, const std::vector<int32_t>& items, size_t from,
                               int32_t number)
{
    bool text = false;
    for (size_t i = from; i < items.size(); ++i) {
        const auto tag = TagAt(par, items[i]);
        if (!tag) {
            text = true;
            continue;
        }
        if ((tag->Kind == CharStyleTag && tag->Value != number) || tag->Kind == tkFieldStart ||
            tag->Kind == tkFieldEnd)
            return { i, text };
        const int code = CharCodeOfTag(*tag);
        if (code >= 0 && EndsParagraphText(static_cast<uint8_t>(code)))
            return { i, text };
        text = text || code >= 0;
    }
    return { items.size(), text };
}

int32_t OffsetOf(const TPar& par, const std::vector<int32_t>& items, size_t index)
{
    return index < items.size() ? items[index] : par.Stream.Size();
}

// The note reference whose start lies among the zero-width tags just before item k.
TField* ReferenceStartingBefore(const TDoc& doc, const TPar& par, const std::vector<int32_t>& items,
                                size_t k)
{
    for (size_t i = k; i-- > 0;) {
        const auto tag = TagAt(par, items[i]);
        if (!tag || CharCodeOfTag(*tag) >= 0)
            return nullptr;
        TField* field = tag->Kind == tkFieldStart ? doc.FieldById(tag->Value) : nullptr;
        if (field != nullptr && field->Kind == fkNoteReference)
            return field;
    }
    return nullptr;
}

TField* ReferenceStartingAt(const TDoc& doc, const TPar& par, const std::vector<int32_t>& items,
                            size_t i)
{
    const auto tag = i < items.size() ? TagAt(par, items[i]) : std::nullopt;
    TField* field = tag && tag->Kind == tkFieldStart ? doc.FieldById(tag->Value) : nullptr;
    return field != nullptr && field->Kind == fkNoteReference ? field : nullptr;
}

// A custom mark is often superscript text of which a reader put only the last character
// into the field: the start moves back to where the superscript began.
void ExtendToSuperscript(TPar& par, int32_t fieldId)
{
    const int32_t startAt = FindTag(par, tkFieldStart, fieldId);
    int32_t target = -1;
    for (const TStreamItem& item : TStreamItems(par)) {
        if (item.Offset >= startAt)
            break;
        if (!item.IsTag())
            continue;
        if (item.Tag.Kind == tkFieldStart || item.Tag.Kind == tkFieldEnd)
            target = -1; // never across another field's marker
        else if (item.Tag.Kind == VertPositionTag && item.Tag.Value == Superscript)
            target = item.Offset;
    }
    if (target < 0)
        return;
    par.Stream.Delete(startAt, ParTagSize);
    InsertZeroWidthTag(par, target, tkFieldStart, fieldId);
}

// Makes the run that starts at the style tag at item k a note-reference field: the
// reference field found there grows or shrinks to the run, otherwise a note-number field
// is made. Returns the offset to go on from.
int32_t WrapStyledRun(TDoc& doc, TPar& par, int32_t at, int32_t number)
{
    std::vector<int32_t> items = ItemOffsets(par);
    const size_t k = static_cast<size_t>(std::find(items.begin(), items.end(), at) - items.begin());
    auto [end, text] = RunEnd(par, items, k + 1, number);
    TField* reused = ReferenceStartingBefore(doc, par, items, k);
    if (reused == nullptr)
        reused = ReferenceStartingAt(doc, par, items, end);
    if (reused != nullptr) {
        const int32_t oldEnd = FindTag(par, tkFieldEnd, reused->Id);
        if (oldEnd < 0)
            return at; // its end lies in another paragraph: left as it is
        par.Stream.Delete(oldEnd, ParTagSize);
        if (oldEnd < at)
            at -= ParTagSize; // an empty field just before the style tag
        items = ItemOffsets(par);
        const int32_t startAt = FindTag(par, tkFieldStart, reused->Id);
        const size_t from = static_cast<size_t>(
            std::find(items.begin(), items.end(), std::max(startAt, at)) - items.begin());
        const int32_t endAt = OffsetOf(par, items, RunEnd(par, items, from + 1, number).first);
        InsertZeroWidthTag(par, endAt, tkFieldEnd, reused->Id);
        if ((reused->Flags & TField::ffAutoNumbered) == 0)
            ExtendToSuperscript(par, reused->Id);
        return FindTag(par, tkFieldEnd, reused->Id);
    }
    if (!text)
        return at;
    TField* field = AddReadField(doc, fkNoteNumber);
    const int32_t endAt = OffsetOf(par, items, end);
    InsertZeroWidthTag(par, endAt, tkFieldEnd, field->Id);
    InsertZeroWidthTag(par, at, tkFieldStart, field->Id);
    return endAt + ParTagSize;
}

// The first tag at or behind a byte that sets one of the character styles.
std::optional<TStreamItem> NextStyleTag(const TPar& par, int32_t from,
                                        const std::vector<int32_t>& numbers)
{
    for (const TStreamItem& item : TStreamItems(par.Stream.Data(), par.Stream.Size(), from)) {
        if (item.IsTag() && item.Tag.Kind == CharStyleTag &&
            std::find(numbers.begin(), numbers.end(), item.Tag.Value) != numbers.end())
            return item;
    }
    return std::nullopt;
}

void WrapStyledRuns(TDoc& doc, TPar& par, const std::vector<int32_t>& numbers)
{
    // Wrapping changes the stream: each search starts afresh behind what was wrapped.
    for (auto tag = NextStyleTag(par, 0, numbers); tag;)
        tag = NextStyleTag(par, WrapStyledRun(doc, par, tag->Offset, tag->Tag.Value) + ParTagSize,
                           numbers);
}

} // namespace

void ApplyNoteReferenceStyles(TOpenState& state)
{
    TDoc& doc = state.Doc;
    std::vector<int32_t> numbers;
    const std::pair<int32_t, int32_t> kinds[] = { { FootnoteReferenceType, siFootnotes },
                                                  { EndnoteReferenceType, siEndnotes } };
    for (const auto& [type, story] : kinds) {
        const TStyle* style = FindReadCharStyle(state, type);
        if (style == nullptr)
            continue;
        (story == siFootnotes ? doc.FootnoteRefFormat : doc.EndnoteRefFormat) = style->CharDiffs;
        numbers.push_back(style->SourceNumber);
        for (int32_t i = doc.StoryFirst(story); i <= doc.StoryLast(story); ++i)
            MarkNoteNumbers(doc, *doc.Par(i), style->SourceNumber);
    }
    if (numbers.empty())
        return;
    for (TPar* par : doc.Paragraphs)
        WrapStyledRuns(doc, *par, numbers);
    doc.SetFlag(dfFieldListDirty, true);
}
