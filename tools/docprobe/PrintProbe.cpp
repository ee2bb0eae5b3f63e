/*
 * Turns the options of docprobe print into a TPrintChoices and prints the document into a PDF file
 * with the print engine. RunPrintProbe paginates first, so that the page ranges can be checked
 * against the page count, then reads the options in order, then applies the booklet and
 * pages-per-sheet rules, then opens the PDF device and prints. It returns 2 for any bad option, 1
 * when the device cannot be opened or printing fails, and 0 otherwise.
 */
#include "PrintProbe.h"

#include "model/Doc.h"
#include "output/PrintEngine.h"
#include "output/PrintJob.h"
#include "platform/PrinterDevice.h"

#include <charconv>
#include <cstring>
#include <iostream>
#include <string>
#include <string_view>

namespace {

constexpr int32_t BookletStep = 4;
constexpr int32_t LargestBookletSize = 64;

bool ParseCount(std::string_view text, int32_t& value)
{
    // A number is taken only when it fills the whole text: "12x" and the empty text both fail.
    const auto [last, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return error == std::errc() && last == text.data() + text.size();
}

// "1,3;5-7" as the print dialog reads it: page numbers and ranges between 1 and the
// page count, each range in order.
bool ParseRanges(std::string_view text, int32_t pageCount, TPrintChoices& choices)
{
    while (!text.empty()) {
        const size_t end = text.find_first_of(",;");
        const std::string_view item = text.substr(0, end);
        // An item without a dash reads the same text as first and last page, so "3" is the range 3
        // to 3; "5-7" reads 5 and 7.
        const size_t dash = item.find('-');
        int32_t first = 0;
        int32_t last = 0;
        if (!ParseCount(item.substr(0, dash), first) ||
            !ParseCount(dash == std::string_view::npos ? item.substr(0, dash)
                                                       : item.substr(dash + 1),
                        last))
            return false;
        if (first < 1 || first > last || last > pageCount)
            return false;
        // Ranges are kept 0-based: "5-7" with ten pages is stored as (4, 6).
        choices.Ranges.emplace_back(first - 1, last - 1);
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
    }
    return true;
}

// Finds the index of a count in the PagesPerSheet list; a count not in the list gives false and
// leaves index as it was.
bool PagesPerSheetIndex(int32_t count, int32_t& index)
{
    for (int32_t candidate = 0; candidate < PagesPerSheetCount; ++candidate) {
        if (PagesPerSheet(candidate) == count) {
            index = candidate;
            return true;
        }
    }
    return false;
}

bool ParseBookletSize(std::string_view text, int32_t& size)
{
    if (text == "max") {
        size = INT32_MAX;
        return true;
    }
    // Sizes run from 4 to 64 in steps of 4: 12 passes, 10 fails as no multiple of 4, and 68 fails
    // as too large.
    return ParseCount(text, size) && size >= BookletStep && size <= LargestBookletSize &&
           size % BookletStep == 0;
}

// Booklets fold sheets of 2, 4, 8 or 16 pages a side.
bool AllowedInBooklets(int32_t pagesPerSheet)
{
    return pagesPerSheet == 2 || pagesPerSheet == 4 || pagesPerSheet == 8 || pagesPerSheet == 16;
}

} // namespace

int RunPrintProbe(TDoc& doc, const char* output, int argc, char** argv)
{
    // Pagination has to come before the options are read, because --pages checks its ranges
    // against PageCount.
    doc.PaginateAll();
    TPrintChoices choices;
    choices.PrintToFile = true;
    choices.OutputFileName = output;
    choices.Collate = false;
    // A file takes the sides in order, as a printer that prints both sides itself.
    choices.TwoSidedInfo.Duplex = 1;
    int32_t pagesPerSheet = 1;
    bool pagesPerSheetGiven = false;
    for (int i = 0; i < argc; ++i) {
        const std::string_view option = argv[i];
        // An option that needs a value but comes last falls through to the final else and is a
        // wrong command line.
        const bool hasValue = i + 1 < argc;
        if (option == "--pages" && hasValue) {
            if (!ParseRanges(argv[++i], doc.PageCount(), choices)) {
                std::cerr << "docprobe: page range \"" << argv[i] << "\" is invalid\n";
                return 2;
            }
        } else if (option == "--odd")
            choices.Subset = TPrintChoices::psOdd;
        else if (option == "--even")
            choices.Subset = TPrintChoices::psEven;
        else if (option == "--reverse")
            choices.Reverse = true;
        else if (option == "--collate")
            choices.Collate = true;
        else if (option == "--per-sheet" && hasValue) {
            if (!ParseCount(argv[++i], pagesPerSheet) ||
                !PagesPerSheetIndex(pagesPerSheet, choices.PagesPerSheetIndex))
                return 2;
            pagesPerSheetGiven = true;
        } else if (option == "--booklet" && hasValue) {
            if (!ParseBookletSize(argv[++i], choices.BookletSize))
                return 2;
            choices.Booklet = true;
        } else if (option == "--copies" && hasValue) {
            if (!ParseCount(argv[++i], choices.Copies) || choices.Copies < 1)
                return 2;
        } else
            return 2;
    }
    if (choices.Booklet) {
        // As the print dialog sets them: booklets are two-sided, two pages a side unless
        // another allowed count was asked for.
        choices.TwoSided = true;
        // This runs after every option has been read, so --booklet and --per-sheet may come in
        // either order. For example, --booklet 16 alone prints 2 pages a side, while --booklet
        // with --per-sheet 6 returns 2.
        if (!pagesPerSheetGiven)
            pagesPerSheet = 2;
        else if (!AllowedInBooklets(pagesPerSheet))
            return 2;
        PagesPerSheetIndex(pagesPerSheet, choices.PagesPerSheetIndex);
    }
    // Several pages on a sheet are always collated.
    if (pagesPerSheet > 1)
        choices.Collate = true;

    const std::unique_ptr<TPrinterDevice> device = OpenPdfPrinterDevice(output);
    if (!device) {
        std::cerr << "docprobe: cannot write \"" << output << "\"\n";
        return 1;
    }
    if (!PrintDocumentTo(doc, *device, choices)) {
        std::cerr << "docprobe: printing \"" << output << "\" failed\n";
        return 1;
    }
    return 0;
}
