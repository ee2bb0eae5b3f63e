/*
 * Builds the print dialog's list entries and texts, converts booklet sizes to and from list
 * entries, and keeps the controls that steer each other consistent. TPrintDialogRules holds the
 * current control state plus the values that booklet mode and forced collation displaced. Each
 * setter changes one control, and the ones that can alter pages per sheet then call
 * ApplyCollateRule to derive Collate and its enabled state again. StorePrintChoices runs once the
 * dialog is accepted and replaces only the three flag bits the dialog owns.
 */
#include "dialogs/PrintDialogCore.h"

#include "foundation/Options.h"
#include "foundation/Units.h"

#include <algorithm>

namespace {

constexpr int32_t PaperCodeLetter = 1;
constexpr int32_t PaperCodeA4 = 9;
constexpr int32_t TwoPagesIndex = 1;

bool Offered(const std::vector<int32_t>& entries, int32_t index)
{
    return std::ranges::find(entries, index) != entries.end();
}

} // namespace

// Booklets leave out indexes 0 and 3. The vector's order is the order the list shows.
std::vector<int32_t> PagesPerSheetEntries(bool booklet)
{
    if (booklet)
        return { 1, 2, 4, 5 };
    return { 0, 1, 2, 3, 4, 5 };
}

std::string PagesPerSheetText(int32_t index)
{
    const int32_t pages = PagesPerSheet(index);
    // Only exactly 1 is singular; for example, 6 gives "6 pages".
    return std::to_string(pages) + (pages == 1 ? " page" : " pages");
}

std::string PagesPerSheetLabel(bool twoSided)
{
    return twoSided ? "Pages per s&heet side:" : "Pages per s&heet:";
}

std::string BookletSizeText(int32_t entry)
{
    if (entry == UnlimitedBookletEntry)
        return "Max";
    return std::to_string(BookletSizeOfEntry(entry));
}

// Sizes round down to a multiple of the step. For example, 12 gives (12-4)/4 = 2 and maps back to
// 12; 13 also gives 2; 3 gives 0 (four pages); 100 gives 24, which is clamped to entry 15 (64
// pages).
int32_t BookletSizeEntry(int32_t size)
{
    if (size == TPrintOptions::NoBookletLimit)
        return UnlimitedBookletEntry;
    return std::clamp((size - BookletSizeStep) / BookletSizeStep, 0, UnlimitedBookletEntry - 1);
}

// Entry 16 or above means no limit, and negative entries act as entry 0. For example, entry 2
// gives 2*4+4 = 12.
int32_t BookletSizeOfEntry(int32_t entry)
{
    if (entry >= UnlimitedBookletEntry)
        return TPrintOptions::NoBookletLimit;
    return std::max(entry, 0) * BookletSizeStep + BookletSizeStep;
}

bool PageSizeNeedsPaperQuestion(int32_t widthTwips, int32_t heightTwips)
{
    const int32_t code = GetPaperSizeCode(widthTwips, heightTwips);
    // True for every code other than the A4 and Letter codes.
    return code != PaperCodeA4 && code != PaperCodeLetter;
}

TPrintDialogRules::TPrintDialogRules(int32_t printablePages, bool twoSided, bool collate)
    : m_printablePages(printablePages), m_twoSided(twoSided), m_collate(collate),
      m_collateBeforeForcing(collate)
{
    // Runs once so that CollateEnabled matches the printable page count (one page leaves it
    // disabled) before any setter is called.
    ApplyCollateRule();
}

void TPrintDialogRules::SetBooklet(bool on)
{
    // A repeated call must return here. Otherwise, turning booklet on twice would overwrite the
    // saved pre-booklet values with booklet mode's own values.
    if (on == m_booklet)
        return;
    m_booklet = on;
    if (on) {
        m_pagesPerSheetBeforeBooklet = m_pagesPerSheet;
        m_twoSidedBeforeBooklet = m_twoSided;
        // An index the booklet list lacks is replaced by TwoPagesIndex (index 1).
        if (!Offered(PagesPerSheetChoices(), m_pagesPerSheet))
            m_pagesPerSheet = TwoPagesIndex;
        m_twoSided = true;
    } else {
        // Restores exactly what was saved, so any pages-per-sheet choice made during booklet mode
        // is discarded.
        m_pagesPerSheet = m_pagesPerSheetBeforeBooklet;
        m_twoSided = m_twoSidedBeforeBooklet;
    }
    // Pages per sheet may have changed in either direction, so collation is derived again.
    ApplyCollateRule();
}

void TPrintDialogRules::SetTwoSided(bool on)
{
    // While booklet is on, two-sided stays true and the request is dropped, not remembered.
    if (TwoSidedEnabled())
        m_twoSided = on;
}

void TPrintDialogRules::SetCollate(bool on)
{
    // Ignored while Collate is forced or there is only one printable page.
    if (m_collateEnabled)
        m_collate = on;
}

void TPrintDialogRules::SelectPagesPerSheet(int32_t index)
{
    if (!Offered(PagesPerSheetChoices(), index))
        return;
    m_pagesPerSheet = index;
    ApplyCollateRule();
}

void TPrintDialogRules::ApplyCollateRule()
{
    if (PagesPerSheet(m_pagesPerSheet) > 1) {
        // The user's value is saved only on the first forcing, so later calls don't record the
        // forced true.
        if (!m_collateForced) {
            m_collateBeforeForcing = m_collate;
            m_collateForced = true;
        }
        m_collate = true;
        m_collateEnabled = false;
        return;
    }
    // Falling back to one page per sheet restores the user's Collate.
    if (m_collateForced) {
        m_collate = m_collateBeforeForcing;
        m_collateForced = false;
    }
    // With one printable page the control is disabled, but m_collate keeps its value.
    m_collateEnabled = m_printablePages > 1;
}

void StorePrintChoices(const TPrintChoices& choices, const std::vector<TTwoSidedAnswer>& answers,
                       TPrintOptions& options)
{
    constexpr uint8_t DialogFlags =
        TPrintOptions::pfCollate | TPrintOptions::pfTwoSided | TPrintOptions::pfCutGrid;
    // Clears only the three dialog-owned bits, so every other flag in options keeps its value.
    uint8_t flags = options.Flags & static_cast<uint8_t>(~DialogFlags);
    if (choices.Collate)
        flags |= TPrintOptions::pfCollate;
    if (choices.TwoSided)
        flags |= TPrintOptions::pfTwoSided;
    if (choices.CutLines)
        flags |= TPrintOptions::pfCutGrid;
    options.Flags = flags;
    options.BookletSize = choices.BookletSize;
    options.DuplexInfo = FormatTwoSidedAnswers(answers);
}
