#pragma once

#include "output/PrintImposition.h"
#include "output/PrintJob.h"

#include <cstdint>
#include <string>
#include <vector>

struct TPrintOptions;

// The rules of the print dialog, without its widgets.

// The pages-per-sheet list: the PagesPerSheet indexes it offers (booklets fold sheets in
// two, so they take 2, 4, 8 or 16 pages only), and an entry's text ("1 page", "6 pages").
std::vector<int32_t> PagesPerSheetEntries(bool booklet);
std::string PagesPerSheetText(int32_t index);
// The list's label: per sheet side when both sides are printed.
std::string PagesPerSheetLabel(bool twoSided);

// The booklet-size list: "4", "8" ... "64", then "Max" (no limit).
inline constexpr int32_t BookletSizeStep = 4;
inline constexpr int32_t BookletSizeEntryCount = 17;
inline constexpr int32_t UnlimitedBookletEntry = BookletSizeEntryCount - 1;
std::string BookletSizeText(int32_t entry);
// The entry of a stored size (a damaged size takes the nearest entry) and back.
int32_t BookletSizeEntry(int32_t size);
int32_t BookletSizeOfEntry(int32_t entry);

// Whether the paper loaded for two-sided printing must be asked about: not when the
// document's first page is A4 or US Letter, which is what printers hold.
bool PageSizeNeedsPaperQuestion(int32_t widthTwips, int32_t heightTwips);

// The controls that steer each other: booklets print two-sided and several pages per
// sheet; several pages per sheet print collated; a single printable page has nothing to
// collate. What a rule overrides comes back when the rule no longer holds.
class TPrintDialogRules
{
public:
    TPrintDialogRules(int32_t printablePages, bool twoSided, bool collate);

    bool Booklet() const { return m_booklet; }
    bool TwoSided() const { return m_twoSided; }
    bool TwoSidedEnabled() const { return !m_booklet; }
    bool Collate() const { return m_collate; }
    bool CollateEnabled() const { return m_collateEnabled; }
    int32_t PagesPerSheetIndex() const { return m_pagesPerSheet; }
    std::vector<int32_t> PagesPerSheetChoices() const { return PagesPerSheetEntries(m_booklet); }
    std::string Label() const { return PagesPerSheetLabel(m_twoSided); }

    void SetBooklet(bool on);
    void SetTwoSided(bool on);
    void SetCollate(bool on);
    // An index the list does not offer (a booklet's 1 or 6 pages) is ignored.
    void SelectPagesPerSheet(int32_t index);

private:
    void ApplyCollateRule();

    int32_t m_printablePages { 0 };
    bool m_booklet { false };
    bool m_twoSided { false };
    bool m_collate { true };
    bool m_collateEnabled { true };
    int32_t m_pagesPerSheet { 0 };
    // What booklet mode took over, for when it ends.
    int32_t m_pagesPerSheetBeforeBooklet { 0 };
    bool m_twoSidedBeforeBooklet { false };
    // The user's Collate while several pages per sheet force it on.
    bool m_collateForced { false };
    bool m_collateBeforeForcing { true };
};

// The choices of an accepted dialog kept as the next dialog's defaults: the Collate,
// two-sided and cut-lines flags, the booklet size and the printers' two-sided answers.
void StorePrintChoices(const TPrintChoices& choices, const std::vector<TTwoSidedAnswer>& answers,
                       TPrintOptions& options);
