/*
 * Prints a document through a sheet printer, pass by pass. PrintDocumentTo paginates, takes window
 * snapshots and puts the document into print state, using guard objects that undo it in reverse
 * order on any return. It then builds the page list, chooses the imposition, settles a shrink
 * factor with the user and hands over to TPassPrinter. TPassPrinter picks single-sided, duplex,
 * manual two-sided or booklet printing from the choices. g_printing records that a print is under
 * way, which IsPrintingDocument reports.
 */
#include "output/PrintEngine.h"

#include "foundation/MessageDialog.h"
#include "foundation/OptionalMessages.h"
#include "foundation/Progress.h"
#include "foundation/Units.h"
#include "layout/BoxPainter.h"
#include "layout/Page.h"
#include "model/Colors.h"
#include "model/Doc.h"
#include "model/MainFormServices.h"
#include "model/PushedFlags.h"
#include "model/Section.h"
#include "output/EnvelopeSections.h"
#include "output/PrintImposition.h"
#include "output/PrintSheets.h"
#include "output/PrintingDialogServices.h"

#include <algorithm>
#include <initializer_list>
#include <optional>
#include <string>

namespace {

// This is restored to its earlier value rather than cleared, so a print started while another runs
// leaves it set.
bool g_printing = false;
// Called with true to take the windows' pictures and with false to drop them; it is set by
// SetPrintSnapshotHook.
TPrintSnapshotHook g_snapshotHook = nullptr;

// These identifiers go both to OptionalMessage for the text and to MessageDialogOptional.
// FormatSectionQuestion puts the section number in place of a %d in the first one's text.
constexpr int32_t MarginsOfSectionMessage = 24;
constexpr int32_t MarginsOfOptionsMessage = 25;
constexpr char BookletLandscapeNotice[] =
    "Sorry but Landscape mode documents cannot be printed as booklets.\r\rTo print this "
    "document as a booklet, please change its orientation to Portrait.\rIf this document "
    "already has Portrait page orientation, please try to print again with a different "
    "number of pages per sheet side.";
constexpr char PrintingProgressText[] = "Printing...";

// What printing changes on the document, put back however the job ends: the zoom and the
// pixel metrics of the screen, the behaviour flags, the palette, the printing flag.
class TPrintedDocumentState
{
public:
    explicit TPrintedDocumentState(TDoc& doc)
        : m_doc(doc), m_vertZoom(doc.VertZoom), m_horzZoom(doc.HorzZoom),
          m_vertResolution(doc.VertResolution), m_horzResolution(doc.HorzResolution),
          m_baseResolution(doc.BaseResolution), m_wasPrinting(g_printing)
    {
        m_flags.emplace(m_doc, std::initializer_list<TDocFlag> { dfNoViewUpdate, dfDirectOutput });
        g_printing = true;
        GetColorManager().UseDefaultPalette();
    }
    TPrintedDocumentState(const TPrintedDocumentState&) = delete;
    TPrintedDocumentState& operator=(const TPrintedDocumentState&) = delete;
    // Undoes the constructor in this order: the scheme palette, then the saved zoom and
    // resolutions with section pixels recomputed. The flags are popped before every page's boxes
    // are measured again and the pages arranged. The views are refreshed last.
    ~TPrintedDocumentState()
    {
        GetColorManager().UseSchemePalette();
        m_doc.VertZoom = m_vertZoom;
        m_doc.HorzZoom = m_horzZoom;
        m_doc.VertResolution = m_vertResolution;
        m_doc.HorzResolution = m_horzResolution;
        m_doc.BaseResolution = m_baseResolution;
        m_doc.UpdateSectionPixels();
        m_flags.reset();
        // The printed pages' boxes were measured and placed at the printer's zoom.
        for (TPage* page : m_doc.Pages)
            UpdateBoxPixelRects(page);
        m_doc.ArrangePages();
        g_printing = m_wasPrinting;
        if (TMainFormServices* mainForm = GetMainForm()) {
            mainForm->RequestUpdate();
            mainForm->RequestRefreshAllViews();
        }
    }

private:
    TDoc& m_doc;
    int32_t m_vertZoom;
    int32_t m_horzZoom;
    int32_t m_vertResolution;
    int32_t m_horzResolution;
    int32_t m_baseResolution;
    bool m_wasPrinting;
    // Pages are painted for a device, and the views are left alone while the zoom is the
    // printer's.
    std::optional<TPushedFlags> m_flags;
};

// The windows' pictures of themselves, taken while they still paint the document as the
// user sees it, and dropped once the document is back.
class TWindowSnapshots
{
public:
    // The snapshot is taken only when a hook is set and no print is already running, so a nested
    // print takes none.
    TWindowSnapshots() : m_taken(g_snapshotHook && !g_printing)
    {
        if (m_taken)
            g_snapshotHook(true);
    }
    TWindowSnapshots(const TWindowSnapshots&) = delete;
    TWindowSnapshots& operator=(const TWindowSnapshots&) = delete;
    ~TWindowSnapshots()
    {
        if (m_taken && g_snapshotHook)
            g_snapshotHook(false);
    }

private:
    bool m_taken;
};

// The status bar's progress for the length of the job.
class TProgressScope
{
public:
    explicit TProgressScope(int32_t maximum) : m_progress(GetProgress())
    {
        if (m_progress)
            m_progress->BeginProgress(maximum, PrintingProgressText);
    }
    TProgressScope(const TProgressScope&) = delete;
    TProgressScope& operator=(const TProgressScope&) = delete;
    ~TProgressScope()
    {
        if (m_progress)
            m_progress->EndProgress();
    }

private:
    TProgressServices* m_progress;
};

// The open job ends (its last sheet side too) on every way out.
class TJobCloser
{
public:
    explicit TJobCloser(TSheetPrinter& sheets) : m_sheets(sheets) {}
    TJobCloser(const TJobCloser&) = delete;
    TJobCloser& operator=(const TJobCloser&) = delete;
    ~TJobCloser() { m_sheets.EndJob(); }

private:
    TSheetPrinter& m_sheets;
};

const TPage& PageAt(const TDoc& doc, int32_t pageIndex)
{
    return *doc.Pages[static_cast<size_t>(pageIndex)];
}

bool IsLandscape(const TPage& page)
{
    // A page is landscape when the low byte of its section's orientation parameter is 1; the
    // higher bits are ignored.
    return (page.Section->PageParams[TPageParams::ppOrientation] & 0xFF) == 1;
}

std::vector<int32_t> BuildPageList(const TDoc& doc, const TPrintChoices& choices)
{
    std::vector<std::pair<int32_t, int32_t>> ranges = choices.Ranges;
    // With no ranges chosen, every page before the trailing envelope pages is printed: ten pages
    // ending in two envelopes give indexes 0 to 7.
    if (ranges.empty())
        ranges.emplace_back(0, doc.PageCount() - CountEnvelopePages(doc) - 1);
    return FilterAndOrderPageList(ranges, doc.PageCount(), choices.Subset, choices.Reverse);
}

// The grid and the sheet for pages shared on sheet sides.
TImposition ChooseImposition(const TDoc& doc, const TPrintChoices& choices,
                             const std::vector<int32_t>& pages)
{
    TImposition imposition;
    imposition.PagesPerSheet = PagesPerSheet(choices.PagesPerSheetIndex);
    // With one page per sheet, or no pages, the imposition stays default-constructed apart from
    // its page count.
    if (imposition.PagesPerSheet == 1 || pages.empty())
        return imposition;
    imposition.AllLandscape = std::all_of(pages.begin(), pages.end(), [&doc](int32_t index) {
        return IsLandscape(PageAt(doc, index));
    });
    int32_t widest = 0;
    int32_t tallest = 0;
    for (const int32_t index : pages) {
        const TPage& page = PageAt(doc, index);
        const TPageParams& params = page.Section->PageParams;
        // Among portrait pages a landscape page is turned, so it counts turned.
        const bool turned = IsLandscape(page) && !imposition.AllLandscape;
        // A landscape page of 15840 by 12240 among portrait pages counts as 12240 wide and 15840
        // tall.
        widest = std::max(widest, params[turned ? TPageParams::ppHeight : TPageParams::ppWidth]);
        tallest = std::max(tallest, params[turned ? TPageParams::ppWidth : TPageParams::ppHeight]);
    }
    int32_t sheetWidth = 0;
    int32_t sheetHeight = 0;
    // A paper chosen in the dialog (counted from 1) gives the sheet; 0 uses the first listed
    // page's own size.
    if (choices.PaperIndex > 0) {
        const TPredefinedPageInfo& paper = PredefinedPageSize(choices.PaperIndex - 1);
        sheetWidth = paper.Width;
        sheetHeight = paper.Height;
    } else {
        const TPageParams& params = PageAt(doc, pages.front()).Section->PageParams;
        sheetWidth = params[TPageParams::ppWidth];
        sheetHeight = params[TPageParams::ppHeight];
    }
    imposition.Grid =
        ChooseSheetGrid(imposition.PagesPerSheet, widest, tallest, sheetWidth, sheetHeight);
    return imposition;
}

std::string FormatSectionQuestion(int32_t sectionNumber)
{
    std::string text = OptionalMessage(MarginsOfSectionMessage).Text;
    const size_t placeholder = text.find("%d");
    if (placeholder != std::string::npos)
        text.replace(placeholder, 2, std::to_string(sectionNumber));
    return text;
}

// Finds how far the pages must shrink to keep inside the printer's reach and asks whether
// to; false when the user cancels the job.
bool SettleShrink(const TDoc& doc, const TPrintChoices& choices, const std::vector<int32_t>& pages,
                  TSheetPrinter& sheets)
{
    double shrink = 1.0;
    int32_t sectionNumber = 0;
    // From the last page to the first, so that the section named is the earliest one.
    for (auto it = pages.rbegin(); it != pages.rend(); ++it) {
        const TPage& page = PageAt(doc, *it);
        const double factor = sheets.CheckPageMargins(page).Factor;
        if (factor < 1.0) {
            // The section number is kept 1-based for the message. The smallest factor over all
            // pages wins, so one tight page shrinks them all.
            sectionNumber = page.Section->Number + 1;
            shrink = std::min(shrink, factor);
        }
    }
    if (shrink < 1.0) {
        // With a chosen paper or several pages per side, the general question is asked; otherwise
        // the question names the section found above.
        const bool sharedOrChosen = choices.PaperIndex > 0 || sheets.Imposition().PagesPerSheet > 1;
        const int32_t answer =
            sharedOrChosen ? MessageDialogOptional(OptionalMessage(MarginsOfOptionsMessage).Text,
                                                   mtConfirm, MarginsOfOptionsMessage)
                           : MessageDialogOptional(FormatSectionQuestion(sectionNumber), mtConfirm,
                                                   MarginsOfSectionMessage);
        // Cancel ends the job, No prints at full size, and any other answer keeps the shrink.
        // SetShrink is called on every path that continues, with 1.0 when no page needs shrinking.
        if (answer == mrCancel)
            return false;
        if (answer == mrNo)
            shrink = 1.0;
    }
    sheets.SetShrink(shrink);
    return true;
}

// The passes of one job over the sheet printer: single-sided, duplex, manual two-sided
// with the prompts between the passes, and booklets.
class TPassPrinter
{
public:
    // Copies are bounded once here and used by every pass; m_count is the number of entries in the
    // sheet printer's list.
    TPassPrinter(TSheetPrinter& sheets, const TPrintChoices& choices)
        : m_sheets(sheets), m_choices(choices), m_count(sheets.ListCount()),
          m_copies(BoundedCopies(choices.Copies)), m_perSide(sheets.Imposition().PagesPerSheet),
          m_tray(choices.TwoSidedInfo.Tray)
    {}

    // False when the job stopped early.
    bool Run(const std::vector<int32_t>& bookletSheets)
    {
        // Duplex without a booklet is tested first, so it goes to PrintOneSided with a job per
        // collated copy whatever TwoSided says. A booklet reaches PrintBooklets only when TwoSided
        // is set.
        const bool duplex = m_choices.TwoSidedInfo.Duplex != 0;
        if (duplex && !m_choices.Booklet)
            return PrintOneSided(true);
        if (!m_choices.TwoSided)
            return PrintOneSided(false);
        if (m_choices.Booklet)
            return PrintBooklets(bookletSheets);
        if (m_perSide > 1)
            return PrintManualSides();
        return PrintManualPages();
    }

private:
    // Passes whose first side is printed on the tray's upper face go up the list.
    bool FirstPassAscends() const { return m_tray == 1 || m_tray == 2; }
    // The parity of the sides (or pages) of the first pass: 0 even, 1 odd.
    int32_t FirstPassParity() const { return m_tray == 0 || m_tray == 1 ? 0 : 1; }
    // From the two rules above: tray 0 starts descending on even, tray 1 ascending on even, tray 2
    // ascending on odd, and any other tray descending on odd. The second pass takes the other
    // parity and, in SecondPass and PrintManualPages, always descends.
    int32_t SecondPassParity() const { return 1 - FirstPassParity(); }

    // jobPerCopy makes each collated copy its own device job, ending the one before first. Without
    // collation, the copies of each position print together in a single job.
    bool PrintOneSided(bool jobPerCopy)
    {
        if (!m_sheets.StartJob())
            return false;
        if (m_choices.Collate) {
            for (int32_t copy = 0; copy < m_copies; ++copy) {
                if (copy > 0 && jobPerCopy) {
                    m_sheets.EndJob();
                    if (!m_sheets.StartJob())
                        return false;
                }
                for (int32_t position = 0; position < m_count; ++position)
                    m_sheets.PrintSlot(position);
            }
        } else {
            for (int32_t position = 0; position < m_count; ++position) {
                for (int32_t copy = 0; copy < m_copies; ++copy)
                    m_sheets.PrintSlot(position);
            }
        }
        return Finish();
    }

    bool Finish()
    {
        const bool failed = m_sheets.DeviceFailed();
        m_sheets.EndJob();
        return !failed;
    }

    // The step (1 or 2) and the sheet count go to the dialog; false stops the job before the next
    // pass starts.
    bool Prompt(int32_t step, int32_t sheets)
    {
        return GetPrintingDialogServices().ShowTwoSidedPrompt(m_choices.PrinterName, step, sheets,
                                                              m_choices.TwoSidedInfo);
    }

    // A lone page: on the second slot of the side, for each copy; no prompt.
    bool PrintLonePage()
    {
        if (!m_sheets.StartJob())
            return false;
        for (int32_t copy = 0; copy < m_copies; ++copy) {
            m_sheets.SkipSlot();
            m_sheets.PrintSlot(0);
        }
        return Finish();
    }

    // The sides of a list of sides (n entries each) with the parity, in either direction.
    void PrintSides(const std::vector<int32_t>& entries, int32_t parity, bool ascending,
                    bool cutLines)
    {
        // Sides are counted on the list, which is padded to whole sides. With four sides, parity 0
        // prints sides 0 and 2 ascending, or 2 and 0 descending. Each side's slots are the entries
        // at side × perSide + slot.
        const auto sides = static_cast<int32_t>(entries.size()) / m_perSide;
        for (int32_t i = 0; i < sides; ++i) {
            const int32_t side = ascending ? i : sides - 1 - i;
            if (side % 2 != parity)
                continue;
            m_sheets.SetCutLinesDue(cutLines);
            for (int32_t slot = 0; slot < m_perSide; ++slot)
                m_sheets.PrintSlot(entries[static_cast<size_t>(side * m_perSide + slot)]);
        }
    }

    // Several pages a side, two passes with the stack turned between them.
    bool PrintManualSides()
    {
        // The entries run past the page count up to whole sides: five pages at two per side make
        // three sides and entries 0 to 5.
        const int32_t sides = (m_count + m_perSide - 1) / m_perSide;
        std::vector<int32_t> entries(static_cast<size_t>(sides) * static_cast<size_t>(m_perSide));
        for (size_t i = 0; i < entries.size(); ++i)
            entries[i] = static_cast<int32_t>(i);
        // Everything fits on one side, so a single job prints it once per copy with no prompts.
        if (m_count <= m_perSide) {
            if (!m_sheets.StartJob())
                return false;
            for (int32_t copy = 0; copy < m_copies; ++copy) {
                for (int32_t position = 0; position < m_count; ++position)
                    m_sheets.PrintSlot(position);
            }
            return Finish();
        }
        const int32_t sheetCount = TwoSidedSheetCount(m_count, m_perSide, m_copies);
        const int32_t leftOver = m_count % (2 * m_perSide);
        // The last sheet has no back: a blank side keeps the stack's faces paired.
        const bool blankSide = leftOver >= 1 && leftOver <= m_perSide;
        if (!Prompt(1, sheetCount) || !m_sheets.StartJob())
            return false;
        for (int32_t copy = 0; copy < m_copies; ++copy) {
            // The blank is printed first on a descending pass and last on an ascending one, so it
            // sits at the end of the list's order.
            if (!FirstPassAscends() && blankSide)
                m_sheets.PrintBlankPage();
            PrintSides(entries, FirstPassParity(), FirstPassAscends(), false);
            if (FirstPassAscends() && blankSide)
                m_sheets.PrintBlankPage();
        }
        return SecondPass(entries, sheetCount, false);
    }

    bool SecondPass(const std::vector<int32_t>& entries, int32_t sheetCount, bool cutLines)
    {
        if (!Finish() || !Prompt(2, sheetCount) || !m_sheets.StartJob())
            return false;
        for (int32_t copy = 0; copy < m_copies; ++copy)
            PrintSides(entries, SecondPassParity(), false, cutLines);
        return Finish();
    }

    // One page a side, two passes.
    bool PrintManualPages()
    {
        if (m_count == 1)
            return PrintLonePage();
        const int32_t sheetCount = TwoSidedSheetCount(m_count, 1, m_copies);
        // An odd count gets a blank page per copy on the first pass, at the start when the pass
        // descends and at the end when it ascends.
        const bool odd = m_count % 2 != 0;
        if (!Prompt(1, sheetCount) || !m_sheets.StartJob())
            return false;
        const bool ascending = FirstPassAscends();
        if (m_choices.Collate) {
            for (int32_t copy = 0; copy < m_copies; ++copy) {
                if (!ascending && odd)
                    m_sheets.PrintBlankPage();
                PrintPages(FirstPassParity(), ascending, 1);
                if (ascending && odd)
                    m_sheets.PrintBlankPage();
            }
        } else {
            // Without collation, the blanks and each page repeat once per copy in one run: three
            // pages and two copies, ascending on even parity, print 0, 0, 2, 2 and then two
            // blanks.
            if (!ascending && odd)
                PrintBlankPages(m_copies);
            PrintPages(FirstPassParity(), ascending, m_copies);
            if (ascending && odd)
                PrintBlankPages(m_copies);
        }
        if (!Finish() || !Prompt(2, sheetCount) || !m_sheets.StartJob())
            return false;
        if (m_choices.Collate) {
            for (int32_t copy = 0; copy < m_copies; ++copy)
                PrintPages(SecondPassParity(), false, 1);
        } else {
            PrintPages(SecondPassParity(), false, m_copies);
        }
        return Finish();
    }

    void PrintPages(int32_t parity, bool ascending, int32_t times)
    {
        for (int32_t i = 0; i < m_count; ++i) {
            const int32_t position = ascending ? i : m_count - 1 - i;
            if (position % 2 != parity)
                continue;
            for (int32_t time = 0; time < times; ++time)
                m_sheets.PrintSlot(position);
        }
    }

    void PrintBlankPages(int32_t count)
    {
        for (int32_t i = 0; i < count; ++i)
            m_sheets.PrintBlankPage();
    }

    bool PrintBooklets(const std::vector<int32_t>& sheetSequence)
    {
        // An odd number of grid columns shows the notice and prints nothing; PrintDocumentTo
        // builds no sheet sequence in that case.
        if (m_sheets.Imposition().Grid.Columns % 2 != 0) {
            ShowInformation(BookletLandscapeNotice);
            return false;
        }
        const bool duplex = m_choices.TwoSidedInfo.Duplex != 0;
        if (duplex) {
            if (!m_sheets.StartJob())
                return false;
            for (int32_t copy = 0; copy < m_copies; ++copy) {
                for (size_t entry = 0; entry < sheetSequence.size(); ++entry) {
                    // Cut lines go on the fronts.
                    m_sheets.SetCutLinesDue((entry / static_cast<size_t>(m_perSide)) % 2 == 0);
                    m_sheets.PrintSlot(sheetSequence[entry]);
                }
            }
            return Finish();
        }
        if (m_count == 1)
            return PrintLonePage();
        // The count is worked in 64 bits and capped: 16 entries at two slots per side and three
        // copies give 16 / 4 × 3 = 12 sheets.
        const auto sheetCount = static_cast<int32_t>(std::min<int64_t>(
            static_cast<int64_t>(sheetSequence.size()) / (2 * m_perSide) * m_copies, INT32_MAX));
        if (!Prompt(1, sheetCount) || !m_sheets.StartJob())
            return false;
        for (int32_t copy = 0; copy < m_copies; ++copy)
            PrintSides(sheetSequence, FirstPassParity(), FirstPassAscends(), false);
        // Cut lines go on the sides of the second pass.
        return SecondPass(sheetSequence, sheetCount, true);
    }

    TSheetPrinter& m_sheets;
    const TPrintChoices& m_choices;
    int32_t m_count;
    int32_t m_copies;
    int32_t m_perSide;
    uint8_t m_tray;
};

} // namespace

bool IsPrintingDocument()
{
    return g_printing;
}

void SetPrintSnapshotHook(TPrintSnapshotHook hook)
{
    g_snapshotHook = hook;
}

bool PrintDocumentTo(TDoc& doc, TPrinterDevice& device, const TPrintChoices& choices)
{
    if (!doc.PaginationComplete())
        doc.PaginateAll();
    // Declared before the state guard, so the snapshots are taken before printing is marked and
    // dropped after the document is restored.
    const TWindowSnapshots snapshots;
    TPrintedDocumentState restore(doc);
    const std::vector<int32_t> pages = BuildPageList(doc, choices);
    // A range past the last page: no job at all rather than an empty one.
    if (pages.empty())
        return true;
    // The job closer follows the sheet printer, so it is destroyed first and ends the job while
    // the printer still exists; the state guard outlives both.
    TSheetPrinter sheets(doc, device, choices, pages, ChooseImposition(doc, choices, pages));
    TJobCloser closer(sheets);
    if (!SettleShrink(doc, choices, pages, sheets))
        return false;

    const TImposition& imposition = sheets.Imposition();
    std::vector<int32_t> bookletSheets;
    // The booklet sequence is built only for two-sided booklets on an even number of columns;
    // otherwise it stays empty and progress counts pages.
    if (choices.TwoSided && choices.Booklet && imposition.Grid.Columns % 2 == 0)
        bookletSheets = BookletSheetSequence(sheets.ListCount(), choices.BookletSize,
                                             imposition.PagesPerSheet, imposition.Grid.Columns);
    const int64_t slots = bookletSheets.empty() ? static_cast<int64_t>(pages.size())
                                                : static_cast<int64_t>(bookletSheets.size());
    // The progress maximum is slots times bounded copies, capped: 12 pages and three copies give
    // 36.
    TProgressScope progress(
        static_cast<int32_t>(std::min<int64_t>(slots * BoundedCopies(choices.Copies), INT32_MAX)));
    TPassPrinter passes(sheets, choices);
    return passes.Run(bookletSheets);
}
