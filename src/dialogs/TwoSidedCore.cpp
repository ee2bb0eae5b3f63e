/*
 * Keeps the two-sided printing wizard's page walk and answers apart from any widgets, together
 * with the texts that the wizard and the between-passes prompt show. TTwoSidedWizard holds a copy
 * of TTwoSidedInfo and the current TTwoSidedPage. Next and Back move between pages while the
 * setters change the copy, so a caller reads Info once the wizard finishes. The non-duplex branch
 * asks two questions and the duplex branch one. The free functions build captions and prompt texts
 * from a printer name, a sheet count or the tray bits.
 */
#include "dialogs/TwoSidedCore.h"

#include "foundation/MessageDialog.h"

// Paragraphs are split by \r, which the dialogs turn into newlines before showing.
const char* const NonDuplexText =
    "This is not a duplex printer, ie it cannot print on both sides of a paper sheet "
    "automatically.\rOr this is a duplex printer but you want to print in single-sided mode.";
const char* const DuplexText =
    "This is a duplex printer, ie it has full support for automatic double-sided printing "
    "(please check in your printer's manual).";
const char* const PrintsToTopText =
    "This printer prints on the front side of sheets from the input tray";
const char* const PrintsToBottomText =
    "This printer prints on the reverse side of sheets from the input tray";
const char* const OutputTopPrintedText =
    "This printer sends sheets to the output tray with the printed side facing UP";
const char* const OutputTopBlankText =
    "This printer sends sheets to the output tray with the printed side facing DOWN";
const char* const BookBindingText =
    "Binding or stapling can be done either along the short or long edge of pages. With "
    "Pelorind, the choice of short or long-edge book binding is actually determined by the "
    "page orientation.";
const char* const TabletBindingText =
    "You want to print tablets with the binding along the short edge of the pages. This "
    "option reverses the back side of the page so that the pages can be read calendar-style.";
const char* const PrinterSideTestText =
    "To determine which way your printer works, you might want to conduct this little "
    "printing test:\r\r1) place a sheet of paper in the input tray of your printer. Pencil a "
    "cross or any mark on the upper surface of that sheet.\r2) create a new document in "
    "Pelorind, and type a few words.\r3) call the Pelorind Print dialog up (File | "
    "Print...)\r4) print the document.\r\rNow take a look at the resulting page.\r\ra) Did "
    "the document text get printed on the same side as the pencilled cross or mark? Then "
    "this printer prints on the front side of sheets from the input tray.\r\rb) Did the "
    "document text get printed on the blank side of the sheet (no pencilled cross or mark)? "
    "This printer prints on the reverse side of sheets from the input tray.";
const char* const TwoSidedPromptTipText =
    "Depending on your printer's make and model and on the current printing mode (portrait "
    "or landscape), you might also need to rotate the stack of pages through 180 degrees "
    "before reinserting it into the input tray. To find out about your printer's specific "
    "behavior, we suggest that you first print short test documents both in portrait and "
    "landscape mode.";

// Moves one page forward and returns false, or returns true without moving when the page is a last
// one, NonDuplex2 or Duplex. On Main the branch follows the stored duplex answer, so that answer
// must be set before Next is called there.
bool TTwoSidedWizard::Next()
{
    switch (m_page) {
    case TTwoSidedPage::Main:
        m_page = IsDuplex() ? TTwoSidedPage::Duplex : TTwoSidedPage::NonDuplex1;
        return false;
    case TTwoSidedPage::NonDuplex1:
        m_page = TTwoSidedPage::NonDuplex2;
        return false;
    case TTwoSidedPage::NonDuplex2:
    case TTwoSidedPage::Duplex:
        return true;
    }
    // Reached only for a value outside the enumerators; the page stays and the wizard does not
    // finish.
    return false;
}

void TTwoSidedWizard::Back()
{
    // Only NonDuplex2 steps back to something other than Main; NonDuplex1 and Duplex return to
    // Main, and Main stays put. Answers are kept, so revisited pages show them again.
    m_page = m_page == TTwoSidedPage::NonDuplex2 ? TTwoSidedPage::NonDuplex1 : TTwoSidedPage::Main;
}

std::string TTwoSidedWizard::NextCaption() const
{
    // Matches the pages on which Next returns true, so the button reads OK exactly when a click
    // finishes.
    const bool lastPage = m_page == TTwoSidedPage::NonDuplex2 || m_page == TTwoSidedPage::Duplex;
    return lastPage ? "OK" : "&Next >";
}

std::string TTwoSidedWizard::MainText() const
{
    // Only the duplex binding page gets its own heading; Main and both non-duplex pages share the
    // second text.
    if (m_page == TTwoSidedPage::Duplex)
        return "Duplex printers allow to print double-sided documents in two ways. Please "
               "select the appropriate radio button below.";
    return "In order to print the document pages in the correct order, Pelorind requires the "
           "following information about your printer (please click on the appropriate radio "
           "button below).";
}

void TTwoSidedWizard::SetTrayBit(uint8_t bit, bool on)
{
    // The | and ~ promote to int, hence the cast back; Tray 3 with bit 2 cleared gives 1, set
    // again gives 3, and the other bit is left alone.
    m_info.Tray = static_cast<uint8_t>(on ? m_info.Tray | bit : m_info.Tray & ~bit);
}

std::string TwoSidedWizardCaption(const std::string& printer)
{
    return FormatMessageText("Two-sided Printing Options for \"%s\"", { printer });
}

std::string MissingTwoSidedInfoText(const std::string& printer)
{
    return FormatMessageText(
        "The Two-Sided Printing options are printer-dependent. These have not been defined "
        "for \"%s\" yet.\rPlease click on OK to specify adequate settings for your "
        "printer.\rPelorind will memorize them once and for all.",
        { printer });
}

std::string TwoSidedPromptCaption(const std::string& printer)
{
    return FormatMessageText("Two-Sided Printing (%s)", { printer });
}

std::string TwoSidedPromptStep1Text(int32_t sheets)
{
    return FillPlaceholder("Please place %d blank paper sheet(s) in the input tray of your "
                           "printer, then click OK.",
                           "%d", std::to_string(sheets));
}

std::string TwoSidedPromptStep2Text(int32_t sheets, const TTwoSidedInfo& info)
{
    // The blank side goes back facing UP when the printer prints on the front of input sheets,
    // DOWN otherwise.
    const std::string side = (info.Tray & TrayPrintsFront) != 0 ? "UP" : "DOWN";
    // Only a count of exactly 1 gets the single-sheet wording; any other count, zero or negative
    // included, takes the stack wording.
    if (sheets == 1)
        return FormatMessageText("When printing of the first side is complete, please move the "
                                 "sheet of paper back into the input tray with the blank side "
                                 "facing %s, then click OK.",
                                 { side });
    // The count is filled in first, leaving only %s for FormatMessageText; 4 sheets on a
    // front-printing tray gives "...of the 4 page(s)...facing UP...".
    const std::string text =
        FillPlaceholder("When printing of the %d page(s) is complete, please move the stack of "
                        "printed pages back into the input tray with the blank side facing %s, "
                        "then click OK.",
                        "%d", std::to_string(sheets));
    return FormatMessageText(text, { side });
}

uint8_t TwoSidedPromptStep2Picture(const TTwoSidedInfo& info)
{
    // Uses the same tray bit as TwoSidedPromptStep2Text, so picture and text always agree.
    return (info.Tray & TrayPrintsFront) != 0 ? DuplexPicture::PromptStep2Up
                                              : DuplexPicture::PromptStep2Down;
}
