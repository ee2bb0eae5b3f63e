#include "editing/FormatFontOperation.h"
#include "editing/FormattingSubOperations.h"
#include "editing/PageParamsOperation.h"
#include "foundation/Options.h"
#include "model/Doc.h"
#include "model/EditingHelpers.h"
#include "model/PostActions.h"
#include "model/Section.h"
#include "model/Style.h"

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

// Operations that are not built yet: each records nothing, so that its step stays
// empty and is dropped.

// Steps size, spacing or vertical offset of the characters.
void TDoc::StepCharAttribute(TCompoundFragment*, const TTextRange*, int32_t, int32_t) {}

// Applies the picked formats to the selection.
void TDoc::ApplyFormatBrush() {}

// Shrinks the document by one page.
uint8_t TDoc::ShrinkPageCount()
{
    return 0;
}

// Sets the default tab interval and the selection's tab table.
void TDoc::FormatTabs(int32_t, int32_t) {}

// Gives the text back its style's format.
void TDoc::ResetToStyle(TCompoundFragment*, const TTextRange*, uint8_t) {}

// Steps indents, spacing or list level of the paragraphs.
void TDoc::StepParagraphFormat(TCompoundFragment*, const TTextRange*, uint8_t, int32_t) {}
