#include "platform/PrinterDevice.h"

#include "platform/DeviceContext.h"
#include "platform/PrinterMarginsCache.h"
#include "platform/PrinterPaper.h"

#include <cmath>
#include <fstream>
#include <iterator>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Paper sizes in twips and tenths of a millimetre.
constexpr int32_t A4WidthTwips = 11906;
constexpr int32_t A4HeightTwips = 16838;
constexpr int32_t LetterWidthTwips = 12240;
constexpr int32_t LetterHeightTwips = 15840;
constexpr TPaperSize A3 { 2970, 4200 };
constexpr TPaperSize A4 { 2100, 2970 };
constexpr TPaperSize A6 { 1050, 1480 };
constexpr TPaperSize A7 { 740, 1050 };
constexpr TPaperSize Letter { 2159, 2794 };

std::string ReadFile(const std::string& name)
{
    std::ifstream file(name, std::ios::binary);
    return { std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>() };
}

// The width and height (points, rounded) of every page's media box, in page order.
std::vector<std::pair<long, long>> MediaBoxes(const std::string& pdf)
{
    static const std::regex box(
        R"(/MediaBox\s*\[\s*([-\d.]+)\s+([-\d.]+)\s+([-\d.]+)\s+([-\d.]+)\s*\])");
    std::vector<std::pair<long, long>> boxes;
    for (auto it = std::sregex_iterator(pdf.begin(), pdf.end(), box); it != std::sregex_iterator();
         ++it) {
        const double width = std::stod((*it)[3]) - std::stod((*it)[1]);
        const double height = std::stod((*it)[4]) - std::stod((*it)[2]);
        boxes.emplace_back(std::lround(width), std::lround(height));
    }
    return boxes;
}

} // namespace

// Pages of different papers and orientations in one PDF: each page comes out on its own
// paper, and a paper asked for while a sheet side is open waits for the next side.
TEST(PrinterDeviceTest, PdfPagesTakeTheirOwnPaperAndOrientation)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const std::string file = QDir(folder.path()).filePath("out.pdf").toStdString();
    {
        const std::unique_ptr<TPrinterDevice> device = OpenPdfPrinterDevice(file);
        ASSERT_NE(device, nullptr);
        EXPECT_TRUE(device->SupportedPapers().empty());
        EXPECT_EQ(device->MinimumMargins(), TPrinterMargins());
        ASSERT_TRUE(device->BeginJob("Test"));

        device->SetPaper(A4WidthTwips, A4HeightTwips, false, TDuplexMode::Unchanged);
        const int32_t resolution = device->ResolutionX();
        // Qt keeps paper sizes in whole points.
        const int32_t halfPoint = resolution / 144 + 1;
        EXPECT_NEAR(device->PaperWidthPixels(), A4WidthTwips * resolution / 1440, halfPoint);
        EXPECT_NEAR(device->PaperHeightPixels(), A4HeightTwips * resolution / 1440, halfPoint);
        ASSERT_TRUE(device->StartPage());
        EXPECT_TRUE(device->Page().CanDraw());
        device->Page().FillRect({ 0, 0, 100, 100 }, 0);
        // Asked while the A4 side is open: the next side's paper.
        device->SetPaper(LetterHeightTwips, LetterWidthTwips, true, TDuplexMode::Unchanged);
        device->EndPage();

        ASSERT_TRUE(device->StartPage());
        EXPECT_NEAR(device->PaperWidthPixels(), LetterHeightTwips * resolution / 1440, halfPoint);
        EXPECT_NEAR(device->PaperHeightPixels(), LetterWidthTwips * resolution / 1440, halfPoint);
        device->EndPage();

        // 105 x 148 mm: a file has no papers, the page keeps its own size (A6, which
        // takes its standard name and Qt's whole points).
        device->SetPaper(5953, 8391, false, TDuplexMode::Simplex);
        ASSERT_TRUE(device->StartPage());
        device->EndPage();
        device->EndJob();
    }
    const std::string pdf = ReadFile(file);
    const std::vector<std::pair<long, long>> expected { { 595, 842 }, { 792, 612 }, { 297, 420 } };
    EXPECT_EQ(MediaBoxes(pdf), expected);
}

// The passes of two-sided printing are jobs of their own: a file keeps them all.
TEST(PrinterDeviceTest, PdfFileKeepsEveryJobOfTheDevice)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const std::string file = QDir(folder.path()).filePath("passes.pdf").toStdString();
    {
        const std::unique_ptr<TPrinterDevice> device = OpenPdfPrinterDevice(file);
        ASSERT_NE(device, nullptr);
        device->SetPaper(A4WidthTwips, A4HeightTwips, false, TDuplexMode::Unchanged);
        for (const char* pass : { "front", "back" }) {
            ASSERT_TRUE(device->BeginJob(pass));
            ASSERT_TRUE(device->StartPage());
            device->EndPage();
            device->EndJob();
        }
    }
    EXPECT_EQ(MediaBoxes(ReadFile(file)).size(), 2U);
}

// A job that never started a page writes no pages and fails nothing.
TEST(PrinterDeviceTest, PdfJobWithoutPagesEndsQuietly)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const std::string file = QDir(folder.path()).filePath("empty.pdf").toStdString();
    const std::unique_ptr<TPrinterDevice> device = OpenPdfPrinterDevice(file);
    ASSERT_NE(device, nullptr);
    ASSERT_TRUE(device->BeginJob("Empty"));
    EXPECT_FALSE(device->Page().CanDraw());
    device->EndJob();
    device->EndJob();
}

TEST(PrinterDeviceTest, SmallestFittingPaper)
{
    struct TCase
    {
        const char* Name;
        TPaperSize Page;
        std::vector<TPaperSize> Papers;
        TPaperSize Expected;
        bool Custom;
    };
    const std::vector<TCase> cases {
        { "A4 page on a printer with A4", A4, { Letter, A4, A3 }, A4, false },
        { "a tenth of a millimetre over still fits", { 2101, 2971 }, { A4 }, A4, false },
        { "two tenths over does not", { 2102, 2970 }, { A4 }, { 2102, 2970 }, true },
        { "105 x 148 mm with only smaller papers", A6, { A7 }, A6, true },
        { "105 x 148 mm on no papers at all", A6, {}, A6, true },
        { "a later paper smaller in both wins", { 2000, 2800 }, { A3, A4 }, A4, false },
        { "smaller in one direction only does not", { 2000, 2700 }, { Letter, A4 }, Letter, false },
        { "nor when listed the other way", { 2000, 2700 }, { A4, Letter }, A4, false },
        { "an exact paper among larger ones", A6, { A4, A6, A3 }, A6, false },
    };
    for (const TCase& test : cases) {
        const TPaperChoice choice =
            FindSmallestFittingPaper(test.Page.Width, test.Page.Height, test.Papers);
        EXPECT_EQ(choice.Size, test.Expected) << test.Name;
        EXPECT_EQ(choice.Custom, test.Custom) << test.Name;
    }
}

TEST(PrinterDeviceTest, PaperUnits)
{
    EXPECT_EQ(TwipsToTenthsOfMillimetre(A4WidthTwips), 2100);
    EXPECT_EQ(TwipsToTenthsOfMillimetre(A4HeightTwips), 2970);
    EXPECT_EQ(TwipsToTenthsOfMillimetre(LetterWidthTwips), 2159);
    EXPECT_EQ(TenthsOfMillimetreToTwips(2970), 16838);
    EXPECT_EQ(TenthsOfMillimetreToTwips(254), 1440);
}

namespace {

// A print system whose default printer the test chooses; it counts the questions.
class TFakeMarginsSource final : public TPrinterMarginsSource
{
public:
    std::string Printer = "Office";
    int NameQueries = 0;
    std::vector<std::tuple<std::string, int32_t, int32_t, bool>> MarginQueries;

    std::string DefaultPrinterName() override
    {
        ++NameQueries;
        return Printer;
    }
    TPrinterMargins MinimumMargins(const std::string& printer, int32_t width, int32_t height,
                                   bool landscape) override
    {
        MarginQueries.emplace_back(printer, width, height, landscape);
        const int32_t base = printer == "Office" ? 100 : 300;
        return { base + (landscape ? 1 : 0), base + 2, base + 3, base + 4 };
    }
};

constexpr int64_t Later = TPrinterMarginsCache::NameLifetimeMilliseconds;

} // namespace

TEST(PrinterMarginsCacheTest, SecondQueryIsAnsweredFromTheCache)
{
    TFakeMarginsSource source;
    TPrinterMarginsCache cache(source);
    const TPrinterMargins portrait = cache.Get(A4WidthTwips, A4HeightTwips, false, 0);
    EXPECT_EQ(portrait, (TPrinterMargins { 100, 102, 103, 104 }));
    EXPECT_EQ(cache.Get(A4WidthTwips, A4HeightTwips, false, 10), portrait);
    // The printer's name is asked again only after a while, the margins not at all.
    EXPECT_EQ(cache.Get(A4WidthTwips, A4HeightTwips, false, 10 + Later), portrait);
    EXPECT_EQ(source.NameQueries, 2);
    EXPECT_EQ(source.MarginQueries.size(), 1U);

    // Another orientation or size is another question, then kept too.
    EXPECT_EQ(cache.Get(A4HeightTwips, A4WidthTwips, true, 20 + Later).Left, 101);
    EXPECT_EQ(cache.Get(LetterWidthTwips, LetterHeightTwips, false, 30 + Later).Left, 100);
    EXPECT_EQ(cache.Get(A4HeightTwips, A4WidthTwips, true, 40 + Later).Left, 101);
    EXPECT_EQ(source.MarginQueries.size(), 3U);
}

TEST(PrinterMarginsCacheTest, AnotherDefaultPrinterEmptiesTheCache)
{
    TFakeMarginsSource source;
    TPrinterMarginsCache cache(source);
    cache.Get(A4WidthTwips, A4HeightTwips, false, 0);
    source.Printer = "Lab";
    EXPECT_EQ(cache.Get(A4WidthTwips, A4HeightTwips, false, Later).Left, 300);
    source.Printer = "Office";
    EXPECT_EQ(cache.Get(A4WidthTwips, A4HeightTwips, false, 2 * Later).Left, 100);
    ASSERT_EQ(source.MarginQueries.size(), 3U);
    EXPECT_EQ(std::get<0>(source.MarginQueries[1]), "Lab");
    // The Office answers were dropped when Lab became the default: asked again.
    EXPECT_EQ(std::get<0>(source.MarginQueries[2]), "Office");
}

TEST(PrinterMarginsCacheTest, NoPrinterGivesZerosWithoutAsking)
{
    TFakeMarginsSource source;
    source.Printer.clear();
    TPrinterMarginsCache cache(source);
    EXPECT_EQ(cache.Get(A4WidthTwips, A4HeightTwips, false, 0), TPrinterMargins());
    EXPECT_TRUE(source.MarginQueries.empty());
}

// Without a print system (no CUPS server in the test machines) nothing is out of reach;
// with one, the default printer's margins are a plausible border.
TEST(PrinterMarginsCacheTest, SystemDefaultPrinter)
{
    const TPrinterMargins margins = GetPrinterMinMargins(A4WidthTwips, A4HeightTwips, false);
    if (DefaultPrinterName().empty()) {
        EXPECT_EQ(margins, TPrinterMargins());
        EXPECT_EQ(OpenPrinterDevice("no such printer"), nullptr);
        EXPECT_FALSE(EditPrinterProperties("no such printer"));
        return;
    }
    for (const int32_t side : { margins.Left, margins.Top, margins.Right, margins.Bottom }) {
        EXPECT_GE(side, 0);
        EXPECT_LT(side, 1440);
    }
}
