/*
 * Rule functions of the Page Settings dialog working on TPageParams slots in twips. Program-run
 * state lives in function-local statics: the page clipboard, the remembered tab and the printer
 * minimum-margins source. OK runs through CheckPageSettingsOk, which first refuses margins that
 * leave too little page. It next compares margins with PrinterMinMargins and may raise them, then
 * may widen the scope over continuous sections. The result tells the dialog whether to close,
 * refill its controls, or apply to a widened range. The file also lists Apply to scopes, applies
 * to the whole document, renders previews and builds the orientation picture pages.
 */
#include "dialogs/PageSettingsCore.h"

#include "foundation/CommandState.h"
#include "foundation/MessageDialog.h"
#include "foundation/OptionalMessages.h"
#include "foundation/Units.h"
#include "model/Doc.h"
#include "model/Par.h"
#include "model/SectionSettings.h"
#include "layout/PageSetupPreview.h"
#include "platform/ServiceBitmap.h"

#include <algorithm>
#include <utility>

namespace {

using P = TPageParams;

// Numbers of optional messages; the same number fetches the text and is passed to
// MessageDialogOptional.
constexpr int32_t ContinuousSectionsQuestion = 7;
constexpr int32_t PrintableAreaQuestion = 23;

TPrinterMinMarginsSource& PageMinMarginsSource()
{
    // Empty until SetPrinterMinMarginsSource stores a function; while empty, PrinterMinMargins
    // asks GetPrinterMinMargins.
    static TPrinterMinMarginsSource source;
    return source;
}

TTextRange WholeParagraphsRange(TDoc& doc, int32_t first, int32_t last)
{
    TTextRange range;
    // From offset 0 of the first paragraph to the end of the last, so partial selections become
    // whole paragraphs.
    MakeRange(first, 0, last, doc.Par(last)->Length(), range);
    return range;
}

int32_t CountSectionsOfRange(TDoc& doc, const TTextRange& range)
{
    int32_t count = 0;
    // Walks sections from the one holding the start paragraph while each begins at or before the
    // end paragraph. With sections starting at 0, 10 and 20 and an end paragraph of 15, the count
    // is 2.
    for (const TSection* section = doc.SectionOfParagraph(range.Start.Paragraph);
         section && section->FirstParagraph <= range.End.Paragraph;
         section = doc.SectionAfter(*section))
        ++count;
    // Never reports fewer than one section.
    return std::max(count, 1);
}

} // namespace

TPageSettingsClipboard& PageSettingsClipboard()
{
    static TPageSettingsClipboard clipboard;
    return clipboard;
}

int32_t& RememberedPageSettingsTab()
{
    static int32_t tab = 0;
    return tab;
}

bool IsLandscape(const TPageParams& params)
{
    // Only the low byte of the slot counts; 1 is landscape and any higher bits are ignored.
    return (params[P::ppOrientation] & 0xFF) == 1;
}

void SetPageFlagByte(TPageParams& params, TPageParams::PageFlag flag, bool on)
{
    // flag & -flag isolates the lowest set bit. For flag 0x300 both bits are cleared and 0x100 is
    // set when on, so the byte reads 1.
    const int32_t lowest = flag & -flag;
    params[P::ppFlags] = (params[P::ppFlags] & ~flag) | (on ? lowest : 0);
}

std::vector<TPaperFormatEntry> PaperFormatList(const TPageParams& params)
{
    std::vector<TPaperFormatEntry> list;
    list.reserve(PredefinedPageSizeCount);
    // Predefined sizes are 0 to CustomPageSize - 1, and custom is appended last, so a list row
    // equals the size index.
    for (int32_t i = 0; i < CustomPageSize; ++i)
        list.push_back({ i, GetPageSizeText(i, false) });
    if (PaperFormatRow(params) == CustomPageSize)
        list.push_back({ CustomPageSize, GetPageSizeText(CustomPageSize, false) });
    return list;
}

int32_t PaperFormatRow(const TPageParams& params)
{
    return FindPredefinedPageSize(params[P::ppWidth], params[P::ppHeight]);
}

bool ChoosePaperFormat(TPageParams& params, int32_t size)
{
    // Custom and indices outside the table are refused, leaving the record unchanged.
    if (size < 0 || size >= CustomPageSize)
        return false;
    const TPredefinedPageInfo& info = PredefinedPageSize(size);
    const bool landscape = IsLandscape(params);
    // The table stores portrait sides: an entry of 1000 x 2000 gives a landscape page 2000 wide
    // and 1000 high.
    params[P::ppWidth] = landscape ? info.Height : info.Width;
    params[P::ppHeight] = landscape ? info.Width : info.Height;
    return true;
}

bool SetPageOrientation(TPageParams& params, bool landscape)
{
    if (IsLandscape(params) == landscape)
        return false;
    const int32_t width = params[P::ppWidth];
    const int32_t height = params[P::ppHeight];
    // A page that already has the shape of the new orientation keeps its sides.
    const bool swap = landscape ? height > width : width > height;
    if (swap)
        std::swap(params[P::ppWidth], params[P::ppHeight]);
    // Only the low byte is replaced; other bits of the slot are kept.
    params[P::ppOrientation] = (params[P::ppOrientation] & ~0xFF) | (landscape ? 1 : 0);
    return true;
}

int32_t MaxSideMargin(const TPageParams& params)
{
    // Bounds one margin alone, leaving MinTextExtent; the sum of a pair is checked by
    // PageSizeProblem.
    return std::max(0, params[P::ppWidth] - MinTextExtent);
}

int32_t MaxTopBottomMargin(const TPageParams& params)
{
    return std::max(0, params[P::ppHeight] - MinTextExtent);
}

int32_t ReadLengthEdit(int32_t currentTwips, int32_t editUnits, uint8_t unit)
{
    // If the record holds 1445 twips and the edit still shows what TwipsToUnits gives for 1445,
    // 1445 is returned; only a changed reading goes through UnitsToTwips.
    if (TwipsToUnits(currentTwips, unit) == editUnits)
        return currentTwips;
    return UnitsToTwips(editUnits, unit);
}

std::optional<std::string> PageSizeProblem(const TPageParams& params)
{
    // Summed in 64 bits so two large margins cannot overflow.
    const int64_t sides = int64_t { params[P::ppLeftMargin] } + params[P::ppRightMargin];
    // Width 12240 with margins 6000 and 6100 needs 12100 + 180 = 12280, more than the width, so it
    // is refused.
    if (params[P::ppWidth] < sides + MinTextExtent)
        return "The left/right margins are too large for the page width.";
    const int64_t ends = int64_t { params[P::ppTopMargin] } + params[P::ppBottomMargin];
    if (params[P::ppHeight] < ends + MinTextExtent)
        return "The top/bottom margins are too large for the page height.";
    return std::nullopt;
}

void SetPrinterMinMarginsSource(TPrinterMinMarginsSource source)
{
    PageMinMarginsSource() = std::move(source);
}

TPrinterMargins PrinterMinMargins(const TPageParams& params)
{
    const int32_t width = params[P::ppWidth];
    const int32_t height = params[P::ppHeight];
    const bool landscape = IsLandscape(params);
    // A stored source takes precedence over the printer.
    if (const TPrinterMinMarginsSource& source = PageMinMarginsSource())
        return source(width, height, landscape);
    return GetPrinterMinMargins(width, height, landscape);
}

bool DocumentHasHeadersOrFooters(TDoc& doc)
{
    // Bounds are refreshed before SortedSections is scanned.
    doc.UpdateSectionBounds();
    for (const TSection* section : doc.SortedSections)
        for (int slot = 0; slot < HeaderFooterSlotCount; ++slot)
            if (doc.ResolveHeaderFooter(section, slot))
                return true;
    return false;
}

bool MarginsOutsidePrinter(const TPageParams& params, const TPrinterMargins& minimum,
                           bool headersFooters)
{
    // Only values strictly below the minimum count; equal is inside.
    if (params[P::ppLeftMargin] < minimum.Left || params[P::ppRightMargin] < minimum.Right ||
        params[P::ppTopMargin] < minimum.Top || params[P::ppBottomMargin] < minimum.Bottom)
        return true;
    // The header distance is measured against the top minimum, the footer distance against the
    // bottom minimum.
    return headersFooters && (params[P::ppHeaderDistance] < minimum.Top ||
                              params[P::ppFooterDistance] < minimum.Bottom);
}

void RaiseToPrinterMinimum(TPageParams& params, const TPrinterMargins& minimum,
                           bool headersFooters)
{
    // Only raises; a value already above its minimum is left as it is.
    const auto raise = [&params](P::Slot slot, int32_t least) {
        params[slot] = std::max(params[slot], least);
    };
    raise(P::ppLeftMargin, minimum.Left);
    raise(P::ppRightMargin, minimum.Right);
    raise(P::ppTopMargin, minimum.Top);
    raise(P::ppBottomMargin, minimum.Bottom);
    if (headersFooters) {
        raise(P::ppHeaderDistance, minimum.Top);
        raise(P::ppFooterDistance, minimum.Bottom);
    }
}

TContinuousSections FindContinuousSections(TDoc& doc, int32_t scope)
{
    TContinuousSections found;
    found.Range.Start.Paragraph = NotSet;
    // Other scopes or an empty document return Grown false with a NotSet range.
    if ((scope != atThisSection && scope != atSelectedSections) || doc.ParCount() == 0)
        return found;
    int32_t from = doc.Caret.Paragraph;
    int32_t to = from;
    // Without a selection, "Selected sections" falls back to the caret's section; with one, it
    // runs from the first item's start to the last item's end.
    if (scope == atSelectedSections && doc.HasSelection()) {
        from = doc.Selection->Item(0).Start.Paragraph;
        to = doc.Selection->Item(doc.Selection->Count() - 1).End.Paragraph;
    }
    const int32_t lastMain = doc.StoryLast(siMainText);
    const int32_t first = doc.SectionOfParagraph(from)->FirstParagraph;
    // Clamped to the last main-text paragraph so the range stays inside the main story.
    const int32_t last = std::min(doc.SectionOfParagraph(to)->LastParagraph, lastMain);
    if (first < 0 || last < first)
        return found;
    const TTextRange sections = WholeParagraphsRange(doc, first, last);
    const TTextRange widened = ExtendRangeToSections(doc, sections);
    // Grown only when widening moved either end past the sections the scope named.
    found.Grown = widened.Start.Paragraph < sections.Start.Paragraph ||
                  widened.End.Paragraph > sections.End.Paragraph;
    // The widened ends are rebuilt into a range of whole paragraphs.
    found.Range = WholeParagraphsRange(doc, widened.Start.Paragraph, widened.End.Paragraph);
    found.SectionCount = CountSectionsOfRange(doc, found.Range);
    return found;
}

TPageSettingsOkResult CheckPageSettingsOk(TDoc* doc, TPageParams& params, int32_t scope,
                                          uint8_t stateFlags,
                                          const std::function<void()>& showMargins)
{
    TPageSettingsOkResult result;
    // NotSet marks "no range" for the caller.
    result.Range.Start.Paragraph = NotSet;
    // A size problem warns and returns with Close false, so the dialog stays open without any
    // later check.
    if (const std::optional<std::string> problem = PageSizeProblem(params)) {
        ShowWarning(*problem);
        return result;
    }

    const TPrinterMargins minimum = PrinterMinMargins(params);
    const bool headersFooters = doc && DocumentHasHeadersOrFooters(*doc);
    if (MarginsOutsidePrinter(params, minimum, headersFooters)) {
        // showMargins runs before the question is asked.
        if (showMargins)
            showMargins();
        switch (MessageDialogOptional(OptionalMessage(PrintableAreaQuestion).Text, mtWarning,
                                      PrintableAreaQuestion)) {
        case mrYes:
            // Yes raises the margins and returns without closing, with Refill set; the
            // continuous-section check is skipped.
            RaiseToPrinterMinimum(params, minimum, headersFooters);
            result.Refill = true;
            return result;
        // No keeps the margins and goes on to the section check.
        case mrNo:
            break;
        // Any other answer leaves the dialog open with nothing changed.
        default:
            return result;
        }
    }

    // Skipped without a document or when the command state's flag turns the continuous check off.
    if (doc && (stateFlags & TCommandState::csSectionDialogNoContinuousCheck) == 0) {
        const TContinuousSections run = FindContinuousSections(*doc, scope);
        if (run.Grown) {
            // The %d placeholder is replaced by the section count, such as 3.
            const std::string question =
                FillPlaceholder(OptionalMessage(ContinuousSectionsQuestion).Text, "%d",
                                std::to_string(run.SectionCount));
            switch (MessageDialogOptional(question, mtWarning, ContinuousSectionsQuestion)) {
            case mrYes:
                // Yes applies to the widened range, No keeps the chosen scope, and any other
                // answer keeps the dialog open.
                result.Range = run.Range;
                break;
            case mrNo:
                break;
            default:
                return result;
            }
        }
    }
    // Reached only when every check passed or its question allowed going on.
    result.Close = true;
    return result;
}

void ListPageSettingsScopes(TDoc* doc, uint8_t stateFlags, std::vector<TScopeListEntry>& list,
                            int32_t& chosen)
{
    list.clear();
    // From the Sections page, or without a document, the list has a single entry: This section
    // with a document, Whole document without one.
    if ((stateFlags & TCommandState::csSectionDialogFromPanel) != 0 || !doc) {
        const int32_t only = doc ? atThisSection : atWholeDocument;
        AddScopeListEntry(list, only);
        chosen = only;
        return;
    }
    // Preset so the document's own default choice can be told apart.
    chosen = NoApplyToScope;
    doc->ListApplyToScopes(skPageSetup, list, chosen);
    // A document that lists nothing still yields Whole document.
    if (list.empty()) {
        AddScopeListEntry(list, atWholeDocument);
        chosen = atWholeDocument;
    }
    // Selected text is replaced by Whole document as the proposed choice.
    if (chosen == atSelectedText)
        chosen = atWholeDocument;
    // "Whole document" is always listed by the document; be safe if it were not.
    if (std::none_of(list.begin(), list.end(),
                     [chosen](const TScopeListEntry& entry) { return entry.Code == chosen; }))
        chosen = list.front().Code;
}

void ApplyPageSettingsToWholeDocument(TDoc& doc, const TPageParams& params)
{
    TSectionSettings settings;
    settings.PageParams = params;
    // A null range with the whole-document scope.
    doc.ApplySectionSettings(atWholeDocument, nullptr, settings, skPageSetup);
}

std::vector<uint32_t> PageSettingsPreviewPixels(const TPageParams& params, int32_t scope,
                                                int32_t width, int32_t height,
                                                int32_t background)
{
    if (width <= 0 || height <= 0)
        return {};
    TServiceBitmap bitmap;
    bitmap.Allocate(width, height);
    // The scope is passed so the painter marks what it changes; no page-number choice is drawn.
    PaintPageSetupPreview(bitmap, background, params, ppmFrame, scope, nullptr, nullptr);
    if (!bitmap.Bits())
        return {};
    return { bitmap.Bits(),
             bitmap.Bits() + static_cast<size_t>(width) * static_cast<size_t>(height) };
}

TPageParams OrientationPicturePage(bool landscape)
{
    TPageParams page;
    // Entry 0 of the size table, its sides swapped for landscape.
    const TPredefinedPageInfo& letter = PredefinedPageSize(0);
    page[P::ppWidth] = landscape ? letter.Height : letter.Width;
    page[P::ppHeight] = landscape ? letter.Width : letter.Height;
    page[P::ppOrientation] = landscape ? 1 : 0;
    // Each margin is 1440 twips.
    for (const P::Slot slot : { P::ppLeftMargin, P::ppRightMargin, P::ppTopMargin,
                                P::ppBottomMargin })
        page[slot] = 1440;
    return page;
}
