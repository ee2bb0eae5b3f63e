#pragma once

// What one print job prints and how: the choices of the print dialog (or of the command
// line), and the two-sided answers stored per printer.

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

class TDoc;
class TPrinterDevice;

// The answers of the two-sided printing wizard for one printer.
struct TTwoSidedInfo
{
    uint8_t Duplex { 0 };  // 1: the printer prints both sides itself
    uint8_t Binding { 0 }; // 0 book, 1 tablet
    // Bit 0: sheets from the input tray are printed on their front side; bit 1: they
    // arrive in the output tray printed side up.
    uint8_t Tray { 0 };
    bool operator==(const TTwoSidedInfo&) const = default;
};

// The stored answers ("PrnDuplexInfoEx"): printer names and their three digits in pairs,
// lines joined by "||", the most recently edited printer first. Broken pairs are dropped
// and digits out of range read as "000".
struct TTwoSidedAnswer
{
    std::string Printer;
    TTwoSidedInfo Info;
};
std::vector<TTwoSidedAnswer> ParseTwoSidedAnswers(const std::string& stored);
std::string FormatTwoSidedAnswers(const std::vector<TTwoSidedAnswer>& answers);
// The printer's answers; false when none are stored.
bool FindTwoSidedInfo(const std::vector<TTwoSidedAnswer>& answers, const std::string& printer,
                      TTwoSidedInfo& info);
// Puts the printer's answers first, replacing its earlier ones.
void StoreTwoSidedInfo(std::vector<TTwoSidedAnswer>& answers, const std::string& printer,
                       const TTwoSidedInfo& info);

// Pages per sheet (side) by index: 1, 2, 4, 6, 8, 16.
inline constexpr int32_t PagesPerSheetCount = 6;
int32_t PagesPerSheet(int32_t index);

// The job choices the print dialog leaves (or the command line gives).
struct TPrintChoices
{
    enum TSubset : uint8_t
    {
        psAll = 0,
        psOdd = 1, // odd page numbers
        psEven = 2,
    };
    // Pairs of 0-based page indexes (first, last), as the range text names them; empty
    // for every page but the envelopes at the document's end.
    std::vector<std::pair<int32_t, int32_t>> Ranges;
    bool SelectionOnly { false };
    uint8_t Subset { psAll };
    bool Reverse { false };
    bool TwoSided { false };
    bool Booklet { false };
    int32_t BookletSize { INT32_MAX }; // 4 to 64 in steps of 4; INT32_MAX: one booklet
    bool CutLines { false };
    int32_t Copies { 1 };
    bool Collate { true };
    int32_t PagesPerSheetIndex { 0 }; // 0 to 5
    // 0: each page on paper of its own size; 1 to 35: the predefined page size index - 1.
    int32_t PaperIndex { 0 };
    // The printer, or a PDF file when PrintToFile is set.
    std::string PrinterName;
    bool PrintToFile { false };
    std::string OutputFileName;
    // The answers in effect for this job's printer.
    TTwoSidedInfo TwoSidedInfo;
};
