/*
 * Holds the widget-free rules of the footnote and endnote dialogs. It lists the placement,
 * number-format and numbering choices with their list indexes, formats and reads start numbers
 * within 1..16383, and decides which controls show and which are enabled in each dialog mode. It
 * reduces scope lists to whole-section scopes, writes a custom mark into insertion options, and
 * works out the choices of Convert Notes. Converting collects the notes and sends them to the
 * document as a single request.
 */
#include "dialogs/NoteOptionsCore.h"

#include "editing/OperationRequests.h"
#include "foundation/NumericText.h"
#include "model/Doc.h"
#include "model/EngineUtils.h"
#include "model/Field.h"
#include "model/Notes.h"
#include "model/Par.h"
#include "model/Section.h"
#include "model/SectionSettings.h"

#include <algorithm>

namespace {

// The placements of each kind, in list order.
constexpr TNoteChoice FootnotePlacements[] { { npPageBottom, "Bottom of page" },
                                             { npBeneathText, "Below text" } };
// List index 0 is the first entry, which the dialog's placement combo boxes rely on.
constexpr TNoteChoice EndnotePlacements[] { { npEndOfSection, "End of section" },
                                            { npEndOfDocument, "End of document" } };
// Restart modes 0, 1 and 2.
constexpr std::string_view NoteNumberingTexts[] { "Continuous", "Restart each section",
                                                  "Restart each page" };
// A footnote numbering may restart on each page; an endnote one may not.
constexpr size_t FootnoteNumberingCount = 3;
// The numbering choices are a prefix of the texts above, so endnotes get only Continuous and
// Restart each section.
constexpr size_t EndnoteNumberingCount = 2;
// The numbers the format list shows in each format.
constexpr int32_t SampleCount = 7;
constexpr int32_t DefaultCustomMarkSymbol = 61569;
constexpr int32_t MinCustomMarkSymbol = 32;
constexpr int32_t MaxCustomMarkSymbol = 65535;

// Start numbers are whole numbers, so the format shows no digits after the separator.
TNumericFormat StartBoxFormat(int32_t format)
{
    TNumericFormat numeric;
    numeric.NumberStyle = NoteStartNumberStyle(format);
    numeric.NrOfDigitsAfterSeparator = 0;
    return numeric;
}

} // namespace

// Each sample number is followed by ", ", and the text ends in "...", giving "1, 2, 3, 4, 5, 6, 7,
// ...".
std::u16string NoteNumberFormatSample(int32_t format)
{
    std::u16string sample;
    for (int32_t n = 1; n <= SampleCount; ++n)
        sample += NoteStartNumberText(n, format) + u", ";
    return sample + u"...";
}

int32_t NoteNumberFormatIndex(int32_t format)
{
    const auto found = std::find(NoteNumberFormats.begin(), NoteNumberFormats.end(), format);
    if (found != NoteNumberFormats.end())
        return static_cast<int32_t>(found - NoteNumberFormats.begin());
    // A format that is not offered maps to the last list entry, which is the symbols format.
    return static_cast<int32_t>(NoteNumberFormats.size()) - 1;
}

int32_t NoteStartNumberStyle(int32_t format)
{
    // A format inside the range nsDecimal..nsLowerLetters is used directly as the style; any other
    // format uses nsNoteSymbols.
    return format >= TNumericFormat::nsDecimal && format <= TNumericFormat::nsLowerLetters
               ? format
               : TNumericFormat::nsNoteSymbols;
}

std::u16string NoteStartNumberText(int32_t number, int32_t format)
{
    // An out-of-range number is clamped before formatting; for example, 0 shows as 1 and 20000
    // shows as 16383.
    return FormatFixedValue(std::clamp(number, MinNoteStartNumber, MaxNoteStartNumber),
                            StartBoxFormat(format));
}

std::optional<int32_t> ReadNoteStartNumber(std::u16string_view text, int32_t format)
{
    // The text is turned back into digits through the same format the box shows, then parsed, so
    // the value is read in whichever style the box displays.
    const std::optional<int32_t> number = ParseInt32(NumberTextOf(text, StartBoxFormat(format)));
    if (!number || *number < MinNoteStartNumber || *number > MaxNoteStartNumber)
        return std::nullopt;
    return number;
}

std::vector<TNoteChoice> NotePlacementChoices(uint8_t kind)
{
    if (kind == NoteKindEndnote)
        return { std::begin(EndnotePlacements), std::end(EndnotePlacements) };
    return { std::begin(FootnotePlacements), std::end(FootnotePlacements) };
}

int32_t NotePlacementIndex(uint8_t kind, int32_t placement)
{
    const std::vector<TNoteChoice> choices = NotePlacementChoices(kind);
    // Linear search through at most two choices; a placement of the other kind, such as end of
    // document for a footnote, gives -1.
    for (size_t i = 0; i < choices.size(); ++i)
        if (choices[i].Value == placement)
            return static_cast<int32_t>(i);
    return -1;
}

std::vector<std::string_view> NoteNumberingChoices(uint8_t kind)
{
    const size_t count = kind == NoteKindEndnote ? EndnoteNumberingCount : FootnoteNumberingCount;
    return { std::begin(NoteNumberingTexts), std::begin(NoteNumberingTexts) + count };
}

int32_t NoteNumberingIndex(uint8_t kind, int32_t restart)
{
    // Only the low byte holds the restart mode; higher bits are ignored here. For example, 0x0102
    // gives mode 2, which is -1 for an endnote because only two modes are listed for endnotes.
    const int32_t mode = restart & 0xFF;
    return mode < static_cast<int32_t>(NoteNumberingChoices(kind).size()) ? mode : -1;
}

TNoteDialogControls NoteDialogControls(int32_t mode, bool inMainText, bool documentHasNotes)
{
    TNoteDialogControls controls;
    // In insert mode every control stays visible, and the position of the selection only decides
    // whether Insert and the custom mark can be used.
    controls.InsertEnabled = inMainText;
    controls.CustomMarkEnabled = inMainText;
    controls.ConvertEnabled = documentHasNotes;
    if (mode == NoteDialogModeOptionsOnly || mode == NoteDialogModeControlBoard) {
        controls.InsertVisible = false;
        controls.InsertEnabled = false;
        controls.CustomMarkVisible = false;
        controls.CustomMarkEnabled = false;
        controls.ApplyIsDefault = true;
    }
    // Control Board mode also hides and disables Insert and the custom mark in the block above, so
    // both blocks apply.
    if (mode == NoteDialogModeControlBoard) {
        controls.ConvertVisible = false;
        controls.ConvertEnabled = false;
        controls.ScopeVisible = false;
        controls.ApplyCaption = "OK";
    }
    return controls;
}

bool SelectionInMainText(TDoc& doc)
{
    return !doc.EditedHeaderFooter &&
           doc.StoryOfParagraph(doc.GetSelectionStartPar()) == siMainText;
}

TDocumentNotes FindDocumentNotes(const TDoc& doc)
{
    std::vector<TField*> notes;
    TDocumentNotes found;
    doc.CollectStoryFields(notes, siFootnotes);
    found.Footnotes = !notes.empty();
    doc.CollectStoryFields(notes, siEndnotes);
    found.Endnotes = !notes.empty();
    return found;
}

void KeepSectionScopes(std::vector<TScopeListEntry>& list, int32_t& chosen)
{
    const auto pointOrText = [](int32_t code) {
        return code == atThisPointForward || code == atSelectedText;
    };
    // Point and selected-text scopes are removed first, so the checks below only see scopes that
    // cover whole sections.
    std::erase_if(list, [&](const TScopeListEntry& entry) { return pointOrText(entry.Code); });
    const auto listed = [&](int32_t code) {
        return std::any_of(list.begin(), list.end(),
                           [code](const TScopeListEntry& entry) { return entry.Code == code; });
    };
    if (pointOrText(chosen))
        chosen = listed(atSelectedSections) ? atSelectedSections : atWholeDocument;
    // When the chosen scope is still missing, whole document is added if needed. Then the first
    // remaining entry is chosen, which is not necessarily whole document, and the list cannot be
    // empty at this point.
    if (!listed(chosen)) {
        // Whole document is always a valid place for note settings.
        if (!listed(atWholeDocument))
            AddScopeListEntry(list, atWholeDocument);
        chosen = list.front().Code;
    }
}

void ListNoteScopes(TDoc& doc, std::vector<TScopeListEntry>& list, int32_t& chosen)
{
    doc.ListApplyToScopes(skNotes, list, chosen);
    KeepSectionScopes(list, chosen);
}

void StoreCustomMark(const TCustomMark& mark, TInsertNote_Options& options)
{
    if (mark.BySymbol) {
        // The symbol code is validated again here, so a stored code outside 32..65535 becomes the
        // default symbol before it is narrowed to one UTF-16 unit.
        options.CustomMark = std::u16string(1, static_cast<char16_t>(
                                                   ValidCustomMarkSymbol(mark.SymbolCode)));
        options.SymbolFont = mark.SymbolFont;
    } else {
        options.CustomMark = mark.Text;
        options.SymbolFont.clear();
    }
}

int32_t ValidCustomMarkSymbol(int32_t code)
{
    return code >= MinCustomMarkSymbol && code <= MaxCustomMarkSymbol ? code
                                                                       : DefaultCustomMarkSymbol;
}

TConvertNotesOptions ConvertNotesChoices(const TDocumentNotes& notes)
{
    TConvertNotesOptions options;
    // Swapping is offered only when both kinds exist. When both exist, footnotes to endnotes is
    // the option checked.
    options.Enabled = { notes.Footnotes, notes.Endnotes, notes.Footnotes && notes.Endnotes };
    if (notes.Footnotes)
        options.Checked = cnFootnotesToEndnotes;
    else if (notes.Endnotes)
        options.Checked = cnEndnotesToFootnotes;
    return options;
}

bool ConvertDocumentNotes(TDoc& doc, int32_t choice)
{
    std::vector<TField*> notes;
    std::vector<TField*> endnotes;
    // A swap matches neither one-way choice, so both kinds are collected: footnotes first, then
    // endnotes.
    if (choice != cnEndnotesToFootnotes)
        doc.CollectStoryFields(notes, siFootnotes);
    if (choice != cnFootnotesToEndnotes)
        doc.CollectStoryFields(endnotes, siEndnotes);
    notes.insert(notes.end(), endnotes.begin(), endnotes.end());
    if (notes.empty())
        return false;
    doc.Perform(TConvertNotesRequest { .Containers = notes });
    return true;
}
