/*
 * Helpers behind the envelope dialog that need no widgets. List entries map onto the predefined
 * page sizes by the offset FirstEnvelopeSize, and the inverse lookup subtracts it again.
 * FindEnvelopeProblem turns a snapshot of the form into the first problem, and EnvelopeProblemText
 * gives the message for it. DocumentOffersEnvelopes decides from the selection or the caret's
 * page, and it can move the caret. The return address passes through UTF-8 with escaped line
 * breaks on its way to and from the settings.
 */
#include "dialogs/EnvelopeFormCore.h"

#include "foundation/CodePages.h"
#include "foundation/MulDiv.h"
#include "foundation/Options.h"
#include "foundation/TextHelpers.h"
#include "foundation/Units.h"
#include "model/Doc.h"
#include "output/EnvelopeSections.h"

#include <algorithm>

namespace {

// Inclusive range: when first > last the loop never runs and the answer is false. Each index is
// dereferenced through doc.Par, so both ends must be existing paragraphs.
bool RangeHasEnvelopeParagraph(const TDoc& doc, int32_t first, int32_t last)
{
    for (int32_t paragraph = first; paragraph <= last; ++paragraph) {
        if (IsEnvelopeParagraph(doc, *doc.Par(paragraph)))
            return true;
    }
    return false;
}

bool SelectionOrCaretPageHasEnvelope(TDoc& doc)
{
    // A caret in any story other than the main text gives false, even when something is selected.
    if (doc.StoryOfParagraph(doc.Caret.Paragraph) != siMainText)
        return false;
    if (doc.HasSelection()) {
        // Only one contiguous range counts. Several ranges, or a selection object that is missing
        // or empty, give false.
        if (!doc.HasSingleSelection() || !doc.Selection || doc.Selection->Count() != 1)
            return false;
        const TTextRange& range = doc.Selection->Item(0);
        return RangeHasEnvelopeParagraph(doc, range.Start.Paragraph, range.End.Paragraph);
    }
    // With nothing selected, the caret's page decides. A negative page gives false before
    // IsEnvelopePage is asked.
    const int32_t page = doc.PageOfParagraph(doc.Caret.Paragraph);
    return page >= 0 && IsEnvelopePage(doc, page);
}

bool IsBlank(const std::u16string& text)
{
    // Only space, CR and LF count as blank, so a tab makes the text non-blank. An empty string is
    // blank, because all_of over no characters is true.
    return std::all_of(text.begin(), text.end(),
                       [](char16_t c) { return c == u' ' || c == u'\r' || c == u'\n'; });
}

} // namespace

std::string EnvelopeSizeText(int32_t item)
{
    // Items outside 0..EnvelopeSizeCount-1 get an empty string, not a lookup.
    if (item < 0 || item >= EnvelopeSizeCount)
        return {};
    return GetPageSizeText(FirstEnvelopeSize + item, true);
}

int32_t EnvelopeSizeItem(int32_t width, int32_t height)
{
    const int32_t index = FindPredefinedEnvelopeSize(width, height);
    // A found predefined index N becomes entry N - FirstEnvelopeSize. A negative find result is
    // passed on as -1.
    return index < 0 ? -1 : index - FirstEnvelopeSize;
}

void ChooseEnvelopeSize(TEnvelopeOptions& options, int32_t item)
{
    // An out-of-range item leaves the options untouched.
    if (item < 0 || item >= EnvelopeSizeCount)
        return;
    const TPredefinedPageInfo& size = PredefinedPageSize(FirstEnvelopeSize + item);
    options.Width = std::max(size.Width, size.Height);
    options.Height = std::min(size.Width, size.Height);
}

std::string EnvelopeDistanceLabel(bool ofWidth, int32_t extent, int32_t position)
{
    // MulDiv gives extent * position / EnvelopeProportionScale. A position equal to the scale
    // yields the whole extent, and half of it yields half the extent.
    const std::string distance =
        FormatMeasurement(MulDiv(extent, position, EnvelopeProportionScale));
    return (ofWidth ? "of width (" : "of height (") + distance + ")";
}

TEnvelopeProblem FindEnvelopeProblem(const TEnvelopeFormState& state)
{
    switch (state.Mode) {
    // Printing the document's envelopes returns before the return-address check, so Omit and a
    // blank return address do not matter there.
    case TEnvelopeMode::FromDocument:
        return TEnvelopeProblem::None;
    case TEnvelopeMode::SingleAddressee:
        if (IsBlank(state.DeliveryAddress))
            return TEnvelopeProblem::NoDeliveryAddress;
        break;
    case TEnvelopeMode::MultipleAddressees:
        if (state.ChosenAddresses == 0)
            return TEnvelopeProblem::NoAddressesChosen;
        break;
    }
    // This check comes after the addressee checks. With both addresses blank, the delivery address
    // is reported first.
    if (!state.OmitReturnAddress && IsBlank(state.ReturnAddress))
        return TEnvelopeProblem::NoReturnAddress;
    return TEnvelopeProblem::None;
}

std::string_view EnvelopeProblemText(TEnvelopeProblem problem)
{
    switch (problem) {
    case TEnvelopeProblem::NoDeliveryAddress:
        return "Please specify delivery address.";
    case TEnvelopeProblem::NoAddressesChosen:
        return "No addresses are currently selected. Please select addresses and try again.";
    case TEnvelopeProblem::NoReturnAddress:
        return "Please specify return address, or check the \"Omit\" box.";
    case TEnvelopeProblem::None:
        break;
    }
    // None, and any value outside the cases, gives an empty view.
    return {};
}

bool DocumentOffersEnvelopes(TDoc& doc)
{
    if (SelectionOrCaretPageHasEnvelope(doc))
        return true;
    // The fallback is tried only with the caret in the main text, nothing selected, and at least
    // one envelope page.
    if (doc.StoryOfParagraph(doc.Caret.Paragraph) != siMainText || doc.HasSelection() ||
        CountEnvelopePages(doc) == 0)
        return false;
    const int32_t last = doc.StoryLast(siMainText);
    // The caret stays at the last main-text paragraph even when the second check returns false.
    doc.SetCursorPos(last, doc.Par(last)->Length() - 1, 0, 0);
    return SelectionOrCaretPageHasEnvelope(doc);
}

std::u16string StoredReturnAddress(const TEnvelopeOptions& options)
{
    // The steps run in the reverse order of StoreReturnAddress: unescape the line breaks, then
    // widen the UTF-8.
    return Utf8ToWide(UnescapeLineBreaks(options.ReturnAddress));
}

void StoreReturnAddress(TEnvelopeOptions& options, const std::u16string& text)
{
    options.ReturnAddress = EscapeLineBreaks(WideToUtf8(text));
}
