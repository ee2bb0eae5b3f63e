/*
 * Converts the two-sided answers between their stored single-string form and a list of printer and
 * digit pairs. It finds and replaces a printer's entry with names compared after AsciiLower, and
 * maps a pages-per-sheet index to its count. A list read by ParseTwoSidedAnswers, changed by
 * StoreTwoSidedInfo and written by FormatTwoSidedAnswers keeps the last stored printer first.
 */
#include "output/PrintJob.h"

#include "foundation/TextHelpers.h"

#include <array>
#include <string_view>

namespace {

// Lines of the stored answers are joined by this.
constexpr std::string_view LineJoint = "||";
constexpr size_t DigitCount = 3;
constexpr uint8_t MaxTray = 3;

std::vector<std::string> SplitLines(const std::string& stored)
{
    std::vector<std::string> lines;
    size_t start = 0;
    // The <= lets a trailing joint yield a final empty line: "a||b||" splits into "a", "b" and "".
    while (start <= stored.size()) {
        const size_t joint = stored.find(LineJoint, start);
        const size_t end = joint == std::string::npos ? stored.size() : joint;
        lines.push_back(stored.substr(start, end - start));
        if (joint == std::string::npos)
            break;
        start = joint + LineJoint.size();
    }
    return lines;
}

// Three digits: duplex 0-1, binding 0-1, tray 0-3; anything else reads as "000".
TTwoSidedInfo ParseDigits(const std::string& text)
{
    // Each rejection returns the default answers, all zero.
    if (text.size() != DigitCount)
        return {};
    const auto digit = [&text](size_t i) { return static_cast<uint8_t>(text[i] - '0'); };
    for (size_t i = 0; i < DigitCount; ++i) {
        if (text[i] < '0' || text[i] > '9')
            return {};
    }
    const TTwoSidedInfo info { digit(0), digit(1), digit(2) };
    if (info.Duplex > 1 || info.Binding > 1 || info.Tray > MaxTray)
        return {};
    return info;
}

// Printer names are compared as the system compares them: without regard to case.
bool SamePrinter(const std::string& a, const std::string& b)
{
    return AsciiLower(a) == AsciiLower(b);
}

} // namespace

std::vector<TTwoSidedAnswer> ParseTwoSidedAnswers(const std::string& stored)
{
    std::vector<TTwoSidedAnswer> answers;
    if (stored.empty())
        return answers;
    const std::vector<std::string> lines = SplitLines(stored);
    // A pair is a printer's name and its digits; an odd last line is a broken pair.
    for (size_t i = 0; i + 1 < lines.size(); i += 2) {
        // A pair with an empty name is skipped along with its digits. "P||101||Q||9x" gives P with
        // duplex 1, binding 0 and tray 1, and gives Q all zero.
        if (lines[i].empty())
            continue;
        answers.push_back({ lines[i], ParseDigits(lines[i + 1]) });
    }
    return answers;
}

std::string FormatTwoSidedAnswers(const std::vector<TTwoSidedAnswer>& answers)
{
    std::string stored;
    for (const TTwoSidedAnswer& answer : answers) {
        if (!stored.empty())
            stored += LineJoint;
        stored += answer.Printer;
        stored += LineJoint;
        stored += static_cast<char>('0' + answer.Info.Duplex);
        stored += static_cast<char>('0' + answer.Info.Binding);
        stored += static_cast<char>('0' + answer.Info.Tray);
    }
    return stored;
}

bool FindTwoSidedInfo(const std::vector<TTwoSidedAnswer>& answers, const std::string& printer,
                      TTwoSidedInfo& info)
{
    // The first match wins, so among duplicate names read from storage the one nearest the front
    // is used.
    for (const TTwoSidedAnswer& answer : answers) {
        if (SamePrinter(answer.Printer, printer)) {
            info = answer.Info;
            return true;
        }
    }
    return false;
}

void StoreTwoSidedInfo(std::vector<TTwoSidedAnswer>& answers, const std::string& printer,
                       const TTwoSidedInfo& info)
{
    // Every entry for the printer is removed, including ones spelled in another case, and the new
    // entry keeps the spelling passed in.
    std::erase_if(answers, [&printer](const TTwoSidedAnswer& answer) {
        return SamePrinter(answer.Printer, printer);
    });
    answers.insert(answers.begin(), { printer, info });
}

int32_t PagesPerSheet(int32_t index)
{
    constexpr std::array<int32_t, PagesPerSheetCount> Counts = { 1, 2, 4, 6, 8, 16 };
    // An index outside 0..5 gives 1 page per sheet.
    return index >= 0 && index < PagesPerSheetCount ? Counts[static_cast<size_t>(index)] : 1;
}
