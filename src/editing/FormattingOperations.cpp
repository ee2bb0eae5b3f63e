#include "editing/FormatBrushRows.h"
#include "editing/FormatFontOperation.h"
#include "editing/FormatTabsOperation.h"
#include "editing/FormattingSubOperations.h"
#include "editing/Operation.h"
#include "editing/PageParamsOperation.h"
#include "foundation/MulDiv.h"
#include "foundation/Options.h"
#include "model/AutoList.h"
#include "model/Doc.h"
#include "model/EditingHelpers.h"
#include "model/FormatDescriptions.h"
#include "model/Par.h"
#include "model/PostActions.h"
#include "model/PushedFlags.h"
#include "model/Section.h"
#include "model/Style.h"
#include "model/StyleList.h"

#include <algorithm>
#include <memory>
#include <vector>

namespace {

constexpr int FirstIndent = static_cast<int>(TParAttr::FirstIndent);
constexpr int LeftIndent = static_cast<int>(TParAttr::LeftIndent);

// The two indents the paragraph stores for a request that gives one or both of them.
// A lone left indent is the visible edge of the paragraph body, a lone first-line
// indent keeps that edge where it is.
void ResolveIndents(const TParFormat& request, const TParFormat& current, int32_t& first,
                    int32_t& left)
{
    first = current[FirstIndent];
    left = current[LeftIndent];
    const bool hasFirst = request[FirstIndent] != NotSet;
    const bool hasLeft = request[LeftIndent] != NotSet;
    if (hasFirst && hasLeft) {
        first = request[FirstIndent];
        left = request[LeftIndent];
    } else if (hasLeft) {
        left = request[LeftIndent] - std::min(current[FirstIndent], 0);
    } else if (hasFirst) {
        const int32_t visibleEdge = current[LeftIndent] + std::min(current[FirstIndent], 0);
        first = request[FirstIndent];
        left = visibleEdge - std::min(first, 0);
    }
}

void CollectParagraphChanges(TDoc& doc, int32_t paragraph, const TParFormat& request,
                             std::vector<TFormatParsOperation::TSavedValue>& saved)
{
    const TParFormat& current = doc.Par(paragraph)->Format;
    TParFormat target = request;
    // A row end returns to the row-mark format rather than taking the paragraphs'.
    if (doc.IsRowMarkPar(paragraph) && !doc.Flag(dfFormatRowMarks)) {
        for (int attribute = 0; attribute < TParFormat::Count; ++attribute) {
            if (target[attribute] != NotSet)
                target[attribute] = DefaultTableParFormat()[attribute];
        }
    }
    if (target[FirstIndent] != NotSet || target[LeftIndent] != NotSet) {
        int32_t first = 0;
        int32_t left = 0;
        ResolveIndents(target, current, first, left);
        if (first != current[FirstIndent])
            saved.push_back({ paragraph, FirstIndent, first });
        if (left != current[LeftIndent])
            saved.push_back({ paragraph, LeftIndent, left });
    }
    for (int attribute = LeftIndent + 1; attribute < TParFormat::Count; ++attribute) {
        if (target[attribute] != NotSet && target[attribute] != current[attribute])
            saved.push_back({ paragraph, attribute, target[attribute] });
    }
}

// Switching an effect on switches off the effects it cannot be combined with.
void SwitchOffRivals(TCharFormat& format)
{
    const auto on = [&](TCharAttr a) { return format[a] != NotSet && format[a] != 0; };
    const auto off = [&](std::initializer_list<TCharAttr> attrs) {
        for (TCharAttr a : attrs)
            format[a] = 0;
    };
    if (on(TCharAttr::Strike))
        off({ TCharAttr::DoubleStrike });
    else if (on(TCharAttr::DoubleStrike))
        off({ TCharAttr::Strike });
    if (on(TCharAttr::SmallCaps))
        off({ TCharAttr::AllCaps });
    else if (on(TCharAttr::AllCaps))
        off({ TCharAttr::SmallCaps });
    if (on(TCharAttr::Shadow) || on(TCharAttr::Outline))
        off({ TCharAttr::Emboss, TCharAttr::Engrave });
    if (on(TCharAttr::Emboss))
        off({ TCharAttr::Shadow, TCharAttr::Outline, TCharAttr::Engrave });
    if (on(TCharAttr::Engrave))
        off({ TCharAttr::Shadow, TCharAttr::Outline, TCharAttr::Emboss });
}

// What a format at a bare caret applies to: the word around the caret, or the mark of
// an empty paragraph. False: only the typing format changes.
bool CaretTarget(TDoc& doc, const TTextPosition& caret, const TCharFormat& format,
                 TTextRange& target)
{
    if (caret.Paragraph < 0 || caret.Paragraph >= doc.ParCount())
        return false;
    const bool wordFormatting = doc.Flag(dfWordFormatting);
    if ((GetOptions().Edit.Flags & TEditOptions::efFmtWithoutSel) || wordFormatting) {
        const TTextSpan word = doc.WordAt(caret);
        const int32_t start = word.Start.Offset;
        const int32_t end = start + word.Length;
        // With a language to set, word formatting also takes a word the caret touches.
        const bool atEnds = wordFormatting && format[TCharAttr::Language] != NotSet;
        const bool inside = atEnds ? start <= caret.Offset && caret.Offset <= end
                                   : start < caret.Offset && caret.Offset < end;
        if (word.Length > 0 && word.Start.Paragraph == caret.Paragraph && inside) {
            MakeRange(caret.Paragraph, start, caret.Paragraph, end, target);
            return true;
        }
    }
    if (doc.Par(caret.Paragraph)->Length() == 1) {
        MakeRange(caret.Paragraph, 0, caret.Paragraph, 1, target);
        return true;
    }
    return false;
}

using P = TPageParams;

// Which page-setup change the record asks for: one of the six fields from the left
// margin on, the orientation (none of them), or the whole record (all four margins).
int32_t PageChangeKind(const TPageParams& params)
{
    const bool allMargins = params[P::ppLeftMargin] != NotSet &&
                            params[P::ppRightMargin] != NotSet &&
                            params[P::ppTopMargin] != NotSet && params[P::ppBottomMargin] != NotSet;
    if (allMargins)
        return TChangePageParamsOperation::pkWhole;
    for (int32_t kind = TChangePageParamsOperation::pkLeftMargin;
         kind <= TChangePageParamsOperation::pkFooterDistance; ++kind) {
        if (params[PageParamsSlotOfKind(kind)] != NotSet)
            return kind;
    }
    return TChangePageParamsOperation::pkOrientation;
}

// A single margin or distance kept so that at least 180 twips of text remain, and
// header and footer within 40 % of the page height.
int32_t LimitPageValue(int32_t kind, int32_t value, const TPageParams& page)
{
    const int32_t width = page[P::ppWidth];
    const int32_t height = page[P::ppHeight];
    int32_t limit = 0;
    switch (PageParamsSlotOfKind(kind)) {
    case P::ppLeftMargin:
        limit = width - page[P::ppRightMargin] - 180;
        break;
    case P::ppRightMargin:
        limit = width - page[P::ppLeftMargin] - 180;
        break;
    case P::ppTopMargin:
        limit = height - page[P::ppBottomMargin] - 180;
        break;
    case P::ppBottomMargin:
        limit = height - page[P::ppTopMargin] - 180;
        break;
    default:
        limit = height * 40 / 100;
        break;
    }
    return std::max(0, std::min(value, limit));
}

// The stepped value of a character attribute. For the size, a step of -2000 (2000) goes
// to the next smaller (larger) predefined size, steps beyond that scale by step - 2000
// percent; spacing steps from an even value.
int32_t SteppedCharValue(TCharAttr attr, int32_t value, int32_t step)
{
    constexpr int32_t NextSize = 2000;
    switch (attr) {
    case TCharAttr::Size: {
        const std::vector<int32_t>& sizes = GetOptions().General.FontSizes;
        int32_t result = value;
        if (step == -NextSize) {
            for (int32_t size : sizes) {
                if (size < value)
                    result = size;
            }
        } else if (step == NextSize) {
            const auto larger = std::upper_bound(sizes.begin(), sizes.end(), value);
            if (larger != sizes.end())
                result = *larger;
        } else if (step > -NextSize && step < NextSize) {
            result = value + step;
        } else {
            result = PercentOf(value, step - NextSize);
        }
        return std::clamp(result, 2, 2000);
    }
    case TCharAttr::CharSpacing:
        return std::clamp(MulDiv(value, 1, 2) * 2 + step, -20000, 20000);
    case TCharAttr::VertOffset:
        return std::clamp(value + step, -1000, 1000);
    default:
        return static_cast<int32_t>(
            std::clamp<int64_t>(int64_t { value } + step, INT32_MIN + 1, INT32_MAX));
    }
}

// A stretch of characters with one value of an attribute.
struct TValueRun
{
    TTextRange Range;
    int32_t Value { 0 };
};

// The runs of one value of the attribute within the range, paragraph by paragraph; the
// value comes from the stream's tags over the default format.
std::vector<TValueRun> ValueRuns(TDoc& doc, const TTextRange& range, TCharAttr attr)
{
    std::vector<TValueRun> runs;
    const int32_t last = std::min(range.End.Paragraph, doc.ParCount() - 1);
    for (int32_t p = std::max(0, range.Start.Paragraph); p <= last; ++p) {
        TPar& par = *doc.Par(p);
        const int32_t from = p == range.Start.Paragraph ? range.Start.Offset : 0;
        const int32_t to = p == range.End.Paragraph ? range.End.Offset : par.Length();
        int32_t value = DefaultCharFormat()[attr];
        const auto add = [&](int32_t start, int32_t end) {
            start = std::max(start, from);
            end = std::min(end, to);
            if (start >= end)
                return;
            if (!runs.empty() && runs.back().Value == value &&
                runs.back().Range.End.Paragraph == p && runs.back().Range.End.Offset == start) {
                runs.back().Range.End.Offset = end;
                return;
            }
            TValueRun run;
            MakeRange(p, start, p, end, run.Range);
            run.Value = value;
            runs.push_back(run);
        };
        for (const TStreamItem& item : TStreamItems(par)) {
            if (item.IsTag() && item.Tag.Kind == static_cast<int>(attr))
                value = item.Tag.Value;
            if (item.Positions() > 0)
                add(item.Position, item.Position + item.Positions());
        }
    }
    return runs;
}

// Consecutive paragraphs of a range that share a paragraph attribute (the style, a
// stepped value); with `atSections` a run also ends where a section starts.
std::vector<TTextRange> ParagraphRuns(TDoc& doc, const TTextRange& range,
                                      const std::vector<TParAttr>& shared, bool atSections)
{
    std::vector<TTextRange> runs;
    const int32_t last = std::min(range.End.Paragraph, doc.ParCount() - 1);
    for (int32_t p = std::max(0, range.Start.Paragraph); p <= last; ++p) {
        bool joins = !runs.empty();
        if (joins) {
            const TParFormat& before = doc.Par(p - 1)->Format;
            const TParFormat& here = doc.Par(p)->Format;
            for (TParAttr attr : shared)
                joins = joins && before[attr] == here[attr];
            if (atSections && doc.SectionAt(p) != doc.SectionAt(p - 1))
                joins = false;
        }
        const int32_t start = p == range.Start.Paragraph ? range.Start.Offset : 0;
        const int32_t end = p == range.End.Paragraph ? range.End.Offset : doc.Par(p)->Length();
        if (joins) {
            runs.back().End = { p, end };
        } else {
            TTextRange run;
            MakeRange(p, start, p, end, run);
            runs.push_back(run);
        }
    }
    return runs;
}

// The range of a caret or empty range widened to its whole paragraph.
TTextRange WholeParagraphIfEmpty(TDoc& doc, const TTextRange& range)
{
    if (!IsEmptyRange(range))
        return range;
    TTextRange whole;
    const int32_t p = range.Start.Paragraph;
    MakeRange(p, 0, p, doc.Par(p)->Length(), whole);
    return whole;
}

} // namespace

// Gives the sections of the range the page setup; each section keeps its own values
// for undo.
void TDoc::ChangePageSettings(const TPageParams& params, const TTextRange& range)
{
    const int32_t kind = PageChangeKind(params);
    const std::vector<TSection*> sections = SectionsOfRange(range);
    if (sections.empty())
        return;
    std::vector<TPageParams> records;
    for (TSection* section : sections) {
        TPageParams record = section->PageParams;
        if (kind == TChangePageParamsOperation::pkWhole) {
            for (int slot = 0; slot < P::SlotCount; ++slot) {
                if (params.Values[static_cast<size_t>(slot)] != NotSet)
                    record.Values[static_cast<size_t>(slot)] =
                        params.Values[static_cast<size_t>(slot)];
            }
            ClampPageParams(record);
        } else if (kind == TChangePageParamsOperation::pkOrientation) {
            record[P::ppOrientation] = params[P::ppOrientation];
        } else {
            const P::Slot slot = PageParamsSlotOfKind(kind);
            record[slot] =
                LimitPageValue(kind, params[slot], SectionAt(section->FirstParagraph)->PageParams);
        }
        records.push_back(record);
    }
    auto step =
        std::make_unique<TChangePageParamsOperation>(*this, range, kind, std::move(records));
    step->Redo();
    AddSubOperation(std::move(step));
    GetPostActions().Caret = Caret;
}

// Applies the set fields of the format to the paragraphs of the range (or of each range
// of the fragment), one recorded exchange per range.
void TDoc::FormatParagraphs(TCompoundFragment* fragment, const TTextRange* range,
                            const TParFormat& format)
{
    if (format == UnsetParFormat())
        return;
    TPooledFragment set = OperationTargets(*this, fragment, range);
    for (int32_t i = 0; i < set->Count(); ++i) {
        const TTextRange& part = set->Item(i);
        std::vector<TFormatParsOperation::TSavedValue> saved;
        const int32_t last = std::min(part.End.Paragraph, ParCount() - 1);
        for (int32_t p = std::max(0, part.Start.Paragraph); p <= last; ++p)
            CollectParagraphChanges(*this, p, format, saved);
        if (saved.empty())
            continue;
        auto step = std::make_unique<TFormatParsOperation>(*this, std::move(saved));
        step->Undo();
        AddSubOperation(std::move(step));
    }
    KeepCaretAndSelection(*this, true);
}

// Applies the set fields of the format to the characters of the range or of each range
// of the fragment; a bare caret formats its word, or else sets the typing format.
void TDoc::FormatFont(TCompoundFragment* fragment, const TTextRange* range,
                      const TCharFormat& format, uint8_t flags)
{
    TCharFormat request = format;
    if (request[TCharAttr::Highlight] == ColorAny)
        request[TCharAttr::Highlight] = NotSet;
    if (request == UnsetCharFormat())
        return;
    SwitchOffRivals(request);

    TPooledFragment set = OperationTargets(*this, fragment, range);
    if (IsCaretOnly(*set)) {
        TTextRange target;
        if (!CaretTarget(*this, set->Item(0).Start, request, target)) {
            ApplyCharFormatDiffs(CurrentCharFormat, request);
            SetFlag(dfTypingFormatSet, true);
            return;
        }
        set->SetRange(target.Start.Paragraph, target.Start.Offset, target.End.Paragraph,
                      target.End.Offset);
    }
    if (Flag(dfCharFormatStale))
        FillUnsetCharFormat(request, CurrentCharFormat);

    for (int32_t i = 0; i < set->Count(); ++i) {
        const TTextRange& part = set->Item(i);
        if (IsEmptyRange(part))
            continue;
        auto step = std::make_unique<TFormatFontOperation>(*this, part, request);
        step->Redo();
        AddSubOperation(std::move(step));
    }
    KeepCaretAndSelection(*this, true);
    if (flags & 1)
        GetPostActions().Selection->Clear();
}

// Steps the size, character spacing, vertical offset or another character attribute.
// Where the selection mixes values, each run of one value steps from its own.
void TDoc::StepCharAttribute(TCompoundFragment* fragment, const TTextRange* range,
                             int32_t attribute, int32_t step)
{
    if (attribute < 0 || attribute >= TCharFormat::Count)
        return;
    const auto attr = static_cast<TCharAttr>(attribute);
    TPooledFragment set = OperationTargets(*this, fragment, range);
    TCharFormat change = UnsetCharFormat();
    if (IsCaretOnly(*set) || IsEmptyRange(set->Item(0))) {
        int32_t value = CurrentCharFormat[attr];
        if (value == NotSet)
            value = ::DefaultCharFormat()[attr];
        change[attr] = SteppedCharValue(attr, value, step);
        FormatFont(nullptr, &set->Item(0), change, 0);
        return;
    }
    TCharFormat common;
    GetCommonCharFormat(*set, common);
    for (int32_t i = 0; i < set->Count(); ++i) {
        const TTextRange part = set->Item(i);
        if (common[attr] != NotSet) {
            const int32_t stepped = SteppedCharValue(attr, common[attr], step);
            if (stepped == common[attr])
                continue;
            change[attr] = stepped;
            FormatFont(nullptr, &part, change, 0);
            continue;
        }
        for (const TValueRun& run : ValueRuns(*this, part, attr)) {
            const int32_t stepped = SteppedCharValue(attr, run.Value, step);
            if (stepped == run.Value)
                continue;
            change[attr] = stepped;
            FormatFont(nullptr, &run.Range, change, 0);
        }
    }
    KeepCaretAndSelection(*this, true);
}

// Applies the formats the brush carries to the selection, or to the start of the caret
// paragraph: the picked style when one was picked, else the picked character format,
// the picked paragraph format and the picked table rows' properties.
void TDoc::ApplyFormatBrush()
{
    TPooledFragment set = OperationTargets(*this, Selection.get(), nullptr);
    if (IsCaretOnly(*set) || (set->Count() == 1 && IsEmptyRange(set->Item(0))))
        set->SetRange(Caret.Paragraph, 0, Caret.Paragraph, 0);
    const TParFormatClipboard& paragraph = ParFormatClipboard();
    const TFontFormatClipboard& font = FontFormatClipboard();
    if (paragraph.Present && !paragraph.StyleName.empty() && Styles) {
        const int32_t style = Styles->IndexOfDisplayName(paragraph.StyleName);
        if (style >= 0) {
            ApplyStyle(set.get(), nullptr, style, 1, nullptr, nullptr);
            return;
        }
    }
    if (font.Present)
        FormatFont(set.get(), nullptr, font.Format, 0);
    if (paragraph.Present && !IsParaFormatUnset(paragraph.Format))
        FormatParagraphs(set.get(), nullptr, paragraph.Format);
    ApplyBrushTableRows(*this, *set, paragraph);
}

// Makes the main text one page shorter by lowering every font size half a point at a
// time. When the text reaches the smallest size first, everything it changed is taken
// back and 0 returned.
uint8_t TDoc::ShrinkPageCount()
{
    TPushedFlags flags(*this, { dfNoPiecewiseSelectionRepaint, dfArrangingControls });
    TPushedFlags noFeedback(*this, { dfWindowFeedback }, TPushedFlags::TValue::Off);
    Paginate(0, INT32_MAX - 1);
    const int32_t pages = PageCount();
    const int32_t last = StoryLast(siMainText);
    TTextRange whole;
    MakeRange(0, 0, last, Par(last)->Length(), whole);
    const size_t recorded = OpenOperation ? OpenOperation->SubOperations.size() : 0;
    bool shrunk = false;
    // Each round lowers every size that is above the smallest, so the sizes meet the
    // smallest after at most that many rounds.
    for (int32_t round = 0; round < 2000 && pages > 1; ++round) {
        TCharFormat common;
        GetCommonCharFormat(whole, common);
        if (common[TCharAttr::Size] == 2)
            break;
        StepCharAttribute(nullptr, &whole, static_cast<int32_t>(TCharAttr::Size), -1);
        Paginate(0, INT32_MAX - 1);
        if (PageCount() < pages) {
            shrunk = true;
            break;
        }
    }
    if (!shrunk && OpenOperation) {
        auto& steps = OpenOperation->SubOperations;
        while (steps.size() > recorded) {
            steps.back()->Undo();
            steps.pop_back();
        }
        Paginate(0, INT32_MAX - 1);
    }
    UpdateCurrentFormat();
    KeepCaretAndSelection(*this, true);
    return shrunk ? 1 : 0;
}

// Sets the default tab interval and, unless the index is NotSet, gives the selection's
// paragraphs that tab table.
void TDoc::FormatTabs(int32_t defaultTabInterval, int32_t tabTableIndex)
{
    if (defaultTabInterval > 0 && defaultTabInterval != DefaultTabStop) {
        auto step = std::make_unique<TFormatTabsOperation>(*this, defaultTabInterval);
        step->Undo();
        AddSubOperation(std::move(step));
    }
    if (tabTableIndex == NotSet)
        return;
    TParFormat format = UnsetParFormat();
    format[TParAttr::TabTable] = tabTableIndex;
    FormatParagraphs(Selection.get(), nullptr, format);
}

// Gives each run of paragraphs of one style the style's own format back: the
// characters its character format (`character` set), else the paragraphs its
// paragraph format.
void TDoc::ResetToStyle(TCompoundFragment* fragment, const TTextRange* range, uint8_t character)
{
    if (!Styles)
        return;
    TPooledFragment set = OperationTargets(*this, fragment, range);
    std::vector<TTextRange> parts;
    for (int32_t i = 0; i < set->Count(); ++i)
        parts.push_back(WholeParagraphIfEmpty(*this, set->Item(i)));
    for (const TTextRange& part : parts) {
        for (const TTextRange& run : ParagraphRuns(*this, part, { TParAttr::Style }, false)) {
            const int32_t index = Par(run.Start.Paragraph)->Format[TParAttr::Style];
            const TStyle* style = Styles->Find(index);
            if (!style)
                continue;
            TCharFormat charFormat;
            TParFormat parFormat;
            ResolveStyleFormat(*style, &charFormat, &parFormat, 0);
            if (character) {
                FormatFont(nullptr, &run, charFormat, 0);
            } else {
                parFormat[TParAttr::Style] = index;
                FormatParagraphs(nullptr, &run, parFormat);
            }
        }
    }
    KeepCaretAndSelection(*this, true);
}

namespace {

constexpr int32_t AutoSpacing = -20;
constexpr int32_t SpacingStep = 60;

// The paragraph attributes a kind of step reads and changes.
std::vector<TParAttr> SteppedParAttrs(uint8_t kind)
{
    switch (kind) {
    case 0:
    case 1:
        return { TParAttr::FirstIndent, TParAttr::LeftIndent };
    case 2:
    case 3:
        return { TParAttr::SpaceBefore };
    case 4:
    case 5:
        return { TParAttr::SpaceAfter };
    default:
        return { TParAttr::Style, TParAttr::List, TParAttr::ListLevel };
    }
}

int32_t SteppedSpacing(int32_t value, bool more, int32_t pageHeight)
{
    if (value == AutoSpacing)
        return more ? 340 : 0;
    if (more)
        return std::min(value + SpacingStep, pageHeight * 40 / 100);
    return std::max(value - SpacingStep, 0);
}

// Indents a level of list paragraphs starts from when stepping down a level.
constexpr int32_t ListLevelIndentStep = 360;

// A single-level list about to take a paragraph deeper becomes the List Gallery's
// nine-level list of its kind: level 0 keeps the list's own with the paragraph's
// indents, each deeper level starts ListLevelIndentStep further in.
void MakeListMultiLevel(TDoc& doc, TAutoList& list, const TParFormat& paragraph)
{
    std::unique_ptr<TAutoList> gallery = GetGalleryListFormat(list.LevelIsBullet(0));
    if (!gallery)
        return;
    TAutoList definition;
    definition.Assign(*gallery);
    definition.SingleLevel = 0;
    definition.Levels[0] = list.Levels[0];
    for (int32_t level = 0; level < ListLevelCount; ++level) {
        TParFormat& format = definition.Levels[static_cast<size_t>(level)].ParFormat;
        format[TParAttr::FirstIndent] = paragraph[TParAttr::FirstIndent];
        format[TParAttr::LeftIndent] =
            paragraph[TParAttr::LeftIndent] + level * ListLevelIndentStep;
    }
    doc.ChangeListFormat(list, definition);
}

// The indents every paragraph of the document at the list's level shares; false when
// there is none or they differ.
bool SharedLevelIndents(TDoc& doc, int32_t list, int32_t level, int32_t& first, int32_t& left)
{
    bool found = false;
    for (int32_t p = 0; p < doc.ParCount(); ++p) {
        const TParFormat& format = doc.Par(p)->Format;
        if (format[TParAttr::List] != list || std::max(0, format[TParAttr::ListLevel]) != level)
            continue;
        if (found &&
            (format[TParAttr::FirstIndent] != first || format[TParAttr::LeftIndent] != left))
            return false;
        first = format[TParAttr::FirstIndent];
        left = format[TParAttr::LeftIndent];
        found = true;
    }
    return found;
}

// One step of list level for the list paragraphs of the run: a paragraph whose style
// ties it to a list takes the style of the neighbouring level, any other one changes
// its level and takes that level's format, with the indents the level's paragraphs
// already share.
void StepListLevel(TDoc& doc, const TTextRange& run, bool down)
{
    for (int32_t p = run.Start.Paragraph; p <= run.End.Paragraph; ++p) {
        // A copy: changing the list may renew the paragraphs.
        const TParFormat format = doc.Par(p)->Format;
        const int32_t list = format[TParAttr::List];
        if (list == 0 || list == NotSet)
            continue;
        const int32_t level = std::max(0, format[TParAttr::ListLevel]);
        const int32_t newLevel = level + (down ? 1 : -1);
        if (newLevel < 0 || newLevel > 8)
            continue;
        TTextRange paragraph;
        MakeRange(p, 0, p, doc.Par(p)->Length(), paragraph);
        const TStyle* style = doc.Styles ? doc.Styles->Find(format[TParAttr::Style]) : nullptr;
        if (style && style->HasList()) {
            const int32_t sibling = doc.Styles->IndexOfListStyle(list, newLevel);
            if (sibling >= 0)
                doc.ApplyStyle(nullptr, &paragraph, sibling, 1, nullptr, nullptr);
            continue;
        }
        TAutoList* definition = doc.ListById(list);
        if (definition && definition->SingleLevel && newLevel > 0)
            MakeListMultiLevel(doc, *definition, format);
        TParFormat change = UnsetParFormat();
        change[TParAttr::ListLevel] = newLevel;
        if (const TListLevel* levelFormat = definition ? definition->Level(newLevel) : nullptr)
            FillUnsetParFormat(change, levelFormat->ParFormat);
        int32_t first = 0;
        int32_t left = 0;
        if (SharedLevelIndents(doc, list, newLevel, first, left)) {
            change[TParAttr::FirstIndent] = first;
            change[TParAttr::LeftIndent] = left;
        }
        doc.FormatParagraphs(nullptr, &paragraph, change);
    }
}

} // namespace

// Steps indents, spacing before and after, or the list level of the paragraphs, run by
// run of paragraphs that share the values stepped.
void TDoc::StepParagraphFormat(TCompoundFragment* fragment, const TTextRange* range, uint8_t kind,
                               int32_t step)
{
    if (kind > 7)
        return;
    const bool indents = kind <= 1;
    TPooledFragment set = OperationTargets(*this, fragment, range);
    std::vector<TTextRange> parts;
    for (int32_t i = 0; i < set->Count(); ++i)
        parts.push_back(WholeParagraphIfEmpty(*this, set->Item(i)));
    for (const TTextRange& part : parts) {
        for (const TTextRange& run : ParagraphRuns(*this, part, SteppedParAttrs(kind), indents)) {
            const int32_t first = run.Start.Paragraph;
            const TParFormat& current = Par(first)->Format;
            const TSection* section = SectionAt(first);
            const int32_t textWidth = section ? section->PageParams[P::ppTextWidth] : 0;
            const int32_t pageHeight = section ? section->PageParams[P::ppHeight] : 0;
            TParFormat change = UnsetParFormat();
            switch (kind) {
            case 0: {
                const int32_t floor = std::max(0, -std::min(current[FirstIndent], 0));
                change[TParAttr::LeftIndent] =
                    std::max(floor, std::min(current[LeftIndent] + step, textWidth));
                change[TParAttr::FirstIndent] = current[FirstIndent];
                break;
            }
            case 1: {
                const int32_t left = std::clamp(current[LeftIndent] + step, 0, textWidth);
                // The first line stays where it was.
                change[TParAttr::LeftIndent] = left;
                change[TParAttr::FirstIndent] = current[FirstIndent] - (left - current[LeftIndent]);
                break;
            }
            case 2:
            case 3:
                change[TParAttr::SpaceBefore] =
                    SteppedSpacing(current[TParAttr::SpaceBefore], kind == 3, pageHeight);
                break;
            case 4:
            case 5:
                change[TParAttr::SpaceAfter] =
                    SteppedSpacing(current[TParAttr::SpaceAfter], kind == 5, pageHeight);
                break;
            default:
                StepListLevel(*this, run, kind == 7);
                continue;
            }
            FormatParagraphs(nullptr, &run, change);
        }
    }
    KeepCaretAndSelection(*this, true);
}
