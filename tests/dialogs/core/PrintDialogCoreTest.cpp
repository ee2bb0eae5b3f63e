/*
 * Checks the print dialog's logic without a window. TPrintDialogRules ties booklets, pages per
 * sheet, two-sided printing and collating together. It remembers the user's own choices while a
 * rule forces a value, and it restores them when the rule ends. Free helpers fill the
 * pages-per-sheet and booklet lists, bound the copy count and decide when to ask about paper.
 * StorePrintChoices writes the answers into TPrintOptions. TTwoSidedWizard steps through its pages
 * as the printer questions are answered, and the prompt helpers word the manual two-sided steps.
 */
#include "dialogs/PrintDialogCore.h"

#include "dialogs/TwoSidedCore.h"
#include "foundation/Options.h"
#include "foundation/Units.h"

#include <gtest/gtest.h>

namespace {

// These are indices into the pages-per-sheet list, not page counts. Index 5, for example, reads
// "16 pages".
constexpr int32_t OnePage = 0;
constexpr int32_t TwoPages = 1;
constexpr int32_t FourPages = 2;
constexpr int32_t SixPages = 3;

TEST(PrintDialogRules, BookletsTakeTwoSidedAndAllowedPagesPerSheetAndGiveThemBack)
{
    TPrintDialogRules rules(10, false, true);
    // Six pages a sheet is not a booklet choice, so turning booklets on moves the selection to two
    // pages. It also forces two-sided printing on and greys it. The allowed choices become indices
    // 1, 2, 4 and 5.
    rules.SelectPagesPerSheet(SixPages);
    rules.SetBooklet(true);
    EXPECT_EQ(rules.PagesPerSheetIndex(), TwoPages) << "a booklet cannot take 6 pages a sheet";
    EXPECT_TRUE(rules.TwoSided());
    EXPECT_FALSE(rules.TwoSidedEnabled());
    EXPECT_EQ(rules.PagesPerSheetChoices(), (std::vector<int32_t> { 1, 2, 4, 5 }));
    EXPECT_EQ(rules.Label(), "Pages per s&heet side:");
    // Under a booklet, selecting one page is ignored rather than accepted.
    rules.SelectPagesPerSheet(OnePage);
    EXPECT_EQ(rules.PagesPerSheetIndex(), TwoPages) << "1 page is no booklet choice";

    // Ending the booklet restores the six-page selection made before it. Two-sided printing
    // returns off and enabled, and all six choices come back.
    rules.SetBooklet(false);
    EXPECT_EQ(rules.PagesPerSheetIndex(), SixPages);
    EXPECT_FALSE(rules.TwoSided());
    EXPECT_TRUE(rules.TwoSidedEnabled());
    EXPECT_EQ(rules.Label(), "Pages per s&heet:");
    EXPECT_EQ(rules.PagesPerSheetChoices().size(), 6u);

    // An allowed choice stays, and a two-sided state set before comes back as it was.
    rules.SetTwoSided(true);
    rules.SelectPagesPerSheet(FourPages);
    rules.SetBooklet(true);
    EXPECT_EQ(rules.PagesPerSheetIndex(), FourPages);
    rules.SetTwoSided(false);
    EXPECT_TRUE(rules.TwoSided()) << "greyed while booklets print";
    rules.SetBooklet(false);
    EXPECT_TRUE(rules.TwoSided());
}

TEST(PrintDialogRules, SeveralPagesPerSheetForceCollateUntilOnePageComesBack)
{
    // The third constructor argument matches the starting Collate value in these tests: false
    // here, true in the one-page test below.
    TPrintDialogRules rules(10, false, false);
    EXPECT_FALSE(rules.Collate());
    EXPECT_TRUE(rules.CollateEnabled());
    // More than one page a sheet forces collating on and greys the box, so SetCollate(false) is
    // ignored.
    rules.SelectPagesPerSheet(FourPages);
    EXPECT_TRUE(rules.Collate());
    EXPECT_FALSE(rules.CollateEnabled());
    rules.SetCollate(false);
    EXPECT_TRUE(rules.Collate()) << "greyed boxes take no clicks";
    rules.SelectPagesPerSheet(TwoPages); // from forced to forced: the user's state is kept
    rules.SelectPagesPerSheet(OnePage);
    EXPECT_FALSE(rules.Collate());
    EXPECT_TRUE(rules.CollateEnabled());

    // A booklet forces it through its pages per sheet, and gives it back at its end.
    rules.SetBooklet(true);
    EXPECT_TRUE(rules.Collate());
    rules.SetBooklet(false);
    EXPECT_FALSE(rules.Collate());
}

TEST(PrintDialogRules, OnePrintablePageHasNothingToCollate)
{
    // With a single printable page, collating stays disabled even when the pages-per-sheet rule
    // changes, and the starting value of true is kept.
    TPrintDialogRules rules(1, false, true);
    EXPECT_FALSE(rules.CollateEnabled());
    rules.SelectPagesPerSheet(FourPages);
    rules.SelectPagesPerSheet(OnePage);
    EXPECT_FALSE(rules.CollateEnabled());
    EXPECT_TRUE(rules.Collate());
}

TEST(PrintDialogCore, ListsCopiesAndPaperQuestion)
{
    EXPECT_EQ(PagesPerSheetText(0), "1 page");
    EXPECT_EQ(PagesPerSheetText(5), "16 pages");

    struct TBooklet
    {
        int32_t Size;
        int32_t Entry;
    };
    // Booklet sizes go in steps of four, so the entry is size / 4 − 1: 4 gives 0 and 64 gives 15.
    // "No limit" is entry 16. Sizes outside the range, such as 0 or 1000, clamp to the first or
    // last sized entry.
    for (const TBooklet& b :
         { TBooklet { 4, 0 }, TBooklet { 64, 15 }, TBooklet { TPrintOptions::NoBookletLimit, 16 },
           TBooklet { 0, 0 }, TBooklet { 1000, 15 } }) {
        EXPECT_EQ(BookletSizeEntry(b.Size), b.Entry) << b.Size;
    }
    EXPECT_EQ(BookletSizeOfEntry(0), 4);
    EXPECT_EQ(BookletSizeOfEntry(15), 64);
    EXPECT_EQ(BookletSizeOfEntry(16), TPrintOptions::NoBookletLimit);
    EXPECT_EQ(BookletSizeText(1), "8");
    EXPECT_EQ(BookletSizeText(16), "Max");

    // Copies are bounded to the range 1 to MaxPrintCopies.
    EXPECT_EQ(BoundedCopies(0), 1);
    EXPECT_EQ(BoundedCopies(-5), 1);
    EXPECT_EQ(BoundedCopies(1000000), MaxPrintCopies);
    EXPECT_EQ(BoundedCopies(12), 12);

    // A4 is looked up in the predefined list by its size in twips. A4 and US Letter, in either
    // orientation, need no paper question; A5 and a custom size do.
    const TPredefinedPageInfo& a4 = PredefinedPageSize(FindPredefinedPageSize(11906, 16838));
    EXPECT_FALSE(PageSizeNeedsPaperQuestion(a4.Width, a4.Height));
    EXPECT_FALSE(PageSizeNeedsPaperQuestion(12240, 15840)) << "US Letter";
    EXPECT_FALSE(PageSizeNeedsPaperQuestion(15840, 12240)) << "US Letter, landscape";
    EXPECT_TRUE(PageSizeNeedsPaperQuestion(8391, 11906)) << "A5";
    EXPECT_TRUE(PageSizeNeedsPaperQuestion(9000, 9000)) << "a custom size";
}

TEST(PrintDialogCore, StoringKeepsOtherFlagsAndWritesTheAnswers)
{
    TPrintOptions options;
    // 0xF8 stands for unrelated flags that must survive. pfCollate is cleared by choices.Collate
    // being false, while the two-sided and cut-grid flags are added.
    options.Flags = 0xF8 | TPrintOptions::pfCollate;
    TPrintChoices choices;
    choices.Collate = false;
    choices.TwoSided = true;
    choices.CutLines = true;
    choices.BookletSize = 12;
    std::vector<TTwoSidedAnswer> answers;
    // Each printer's three answers are kept as digits in order, {0, 0, 1} becoming "001". Printers
    // are joined with "||", the newest first.
    StoreTwoSidedInfo(answers, "Office", { 0, 0, 1 });
    StoreTwoSidedInfo(answers, "Laser", { 1, 1, 0 });
    StorePrintChoices(choices, answers, options);
    EXPECT_EQ(options.Flags, 0xF8 | TPrintOptions::pfTwoSided | TPrintOptions::pfCutGrid);
    EXPECT_EQ(options.BookletSize, 12);
    EXPECT_EQ(options.DuplexInfo, "Laser||110||Office||001") << "the later printer first";
}

TEST(TwoSidedWizard, PagesFollowTheAnswersAndBackReturnsOneStep)
{
    // Without a duplex answer, the wizard goes from Main through NonDuplex1 to NonDuplex2. Next
    // returns false until the wizard is done and reads "OK" on the last page. Back moves one page
    // at a time.
    TTwoSidedWizard wizard({});
    EXPECT_FALSE(wizard.BackEnabled());
    EXPECT_EQ(wizard.NextCaption(), "&Next >");
    EXPECT_FALSE(wizard.Next());
    EXPECT_EQ(wizard.Page(), TTwoSidedPage::NonDuplex1);
    EXPECT_EQ(wizard.NextCaption(), "&Next >");
    EXPECT_FALSE(wizard.Next());
    EXPECT_EQ(wizard.Page(), TTwoSidedPage::NonDuplex2);
    EXPECT_EQ(wizard.NextCaption(), "OK");
    EXPECT_TRUE(wizard.BackEnabled());
    wizard.Back();
    EXPECT_EQ(wizard.Page(), TTwoSidedPage::NonDuplex1);
    wizard.Back();
    EXPECT_EQ(wizard.Page(), TTwoSidedPage::Main);

    // A duplex printer jumps straight from Main to the final Duplex page. The main text changes
    // with the duplex answer.
    wizard.SetDuplex(true);
    wizard.Next();
    EXPECT_EQ(wizard.Page(), TTwoSidedPage::Duplex);
    EXPECT_EQ(wizard.NextCaption(), "OK");
    EXPECT_NE(wizard.MainText().find("Duplex printers allow"), std::string::npos);
    wizard.Back();
    EXPECT_EQ(wizard.Page(), TTwoSidedPage::Main);
    EXPECT_NE(wizard.MainText().find("Pelorind requires"), std::string::npos);
}

TEST(TwoSidedWizard, AnswersSetTheirOwnDigitOnly)
{
    TTwoSidedWizard wizard({});
    // Face-up false with prints-on-front true gives "001": each setter touches only its own digit.
    wizard.SetPrintsOnFront(true);
    wizard.SetOutputPrintedSideUp(false);
    EXPECT_EQ(FormatTwoSidedAnswers({ { "P", wizard.Info() } }), "P||001");
    // Both answers share the Tray field, so setting prints-on-front afterwards keeps the face-up
    // answer instead of overwriting it.
    wizard.SetOutputPrintedSideUp(true);
    wizard.SetPrintsOnFront(false);
    EXPECT_EQ(wizard.Info().Tray, TrayOutputFaceUp);
    wizard.SetPrintsOnFront(true);
    EXPECT_EQ(wizard.Info().Tray, 3);

    // Duplex and tablet set the first two digits, "110", and leave the tray digit 0.
    TTwoSidedWizard duplex({});
    duplex.SetDuplex(true);
    duplex.SetTablet(true);
    EXPECT_EQ(FormatTwoSidedAnswers({ { "P", duplex.Info() } }), "P||110");
}

TEST(TwoSidedPrompt, OneSheetOrAStackTurnedUpOrDown)
{
    // A single sheet is worded as "the sheet" and several pages as "the stack". The blank side
    // goes UP when the printer prints on the front and DOWN otherwise, and the picture follows the
    // same choice.
    const TTwoSidedInfo front { 0, 0, TrayPrintsFront };
    const TTwoSidedInfo reverse { 0, 0, 0 };
    EXPECT_EQ(TwoSidedPromptStep1Text(3),
              "Please place 3 blank paper sheet(s) in the input tray of your printer, then "
              "click OK.");
    EXPECT_EQ(TwoSidedPromptStep2Text(1, front),
              "When printing of the first side is complete, please move the sheet of paper "
              "back into the input tray with the blank side facing UP, then click OK.");
    EXPECT_EQ(TwoSidedPromptStep2Text(4, reverse),
              "When printing of the 4 page(s) is complete, please move the stack of printed "
              "pages back into the input tray with the blank side facing DOWN, then click OK.");
    EXPECT_EQ(TwoSidedPromptStep2Picture(front), DuplexPicture::PromptStep2Up);
    EXPECT_EQ(TwoSidedPromptStep2Picture(reverse), DuplexPicture::PromptStep2Down);
    EXPECT_EQ(TwoSidedPromptCaption("Office"), "Two-Sided Printing (Office)");
    EXPECT_EQ(TwoSidedWizardCaption("Office"), "Two-sided Printing Options for \"Office\"");
}

} // namespace
