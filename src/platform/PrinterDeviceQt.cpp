// The system's printers through Qt's print support (CUPS), and PDF files.

#include "platform/Application.h"
#include "platform/DeviceContext.h"
#include "platform/PrinterDevice.h"
#include "platform/PrinterPaper.h"
#include "platform/PrinterQt.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <optional>

#include <QApplication>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>

namespace {

constexpr double TwipsPerPoint = 20.0;

std::string ToUtf8(const QString& text)
{
    return text.toUtf8().toStdString();
}

QString FromUtf8(const std::string& text)
{
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// Points per unit of a page layout.
double PointsPerUnit(QPageLayout::Unit unit)
{
    switch (unit) {
    case QPageLayout::Millimeter:
        return 72.0 / 25.4;
    case QPageLayout::Point:
        return 1.0;
    case QPageLayout::Inch:
        return 72.0;
    case QPageLayout::Pica:
        return 12.0;
    case QPageLayout::Didot:
        return 72.0 / 25.4 * 0.375;
    case QPageLayout::Cicero:
        return 72.0 / 25.4 * 4.5;
    }
    return 1.0;
}

int32_t ToTwips(double value, double pointsPerUnit)
{
    return static_cast<int32_t>(std::lround(value * pointsPerUnit * TwipsPerPoint));
}

const char* StateText(QPrinter::PrinterState state)
{
    switch (state) {
    case QPrinter::Idle:
        return "Ready";
    case QPrinter::Active:
        return "Printing";
    case QPrinter::Aborted:
        return "Stopped";
    case QPrinter::Error:
        return "Error";
    }
    return "";
}

QPrinter::DuplexMode ToQtDuplex(TDuplexMode mode, QPrinter::DuplexMode unchanged)
{
    switch (mode) {
    case TDuplexMode::Unchanged:
        return unchanged;
    case TDuplexMode::Simplex:
        return QPrinter::DuplexNone;
    case TDuplexMode::LongEdge:
        return QPrinter::DuplexLongSide;
    case TDuplexMode::ShortEdge:
        return QPrinter::DuplexShortSide;
    }
    return unchanged;
}

// What the printer's properties dialog set, kept per printer for the later jobs on it.
struct TKeptSetup
{
    QPrinter::DuplexMode Duplex { QPrinter::DuplexAuto };
    QPrinter::ColorMode Color { QPrinter::Color };
    QPrinter::PaperSource Source { QPrinter::Auto };
    int Resolution { 0 };
};

std::map<std::string, TKeptSetup>& KeptSetups()
{
    static std::map<std::string, TKeptSetup> setups;
    return setups;
}

void ApplyKeptSetup(QPrinter& printer, const std::string& name)
{
    const auto kept = KeptSetups().find(name);
    if (kept == KeptSetups().end())
        return;
    printer.setDuplex(kept->second.Duplex);
    printer.setColorMode(kept->second.Color);
    printer.setPaperSource(kept->second.Source);
    if (kept->second.Resolution > 0)
        printer.setResolution(kept->second.Resolution);
}

// The job's set-up every device starts from: the engine repeats pages for copies, and
// places everything itself from the paper's corner.
void PrepareForJob(QPrinter& printer)
{
    printer.setFullPage(true);
    printer.setCopyCount(1);
    printer.setCollateCopies(false);
}

// A print job on a QPrinter: a printer queue or a PDF file.
class TQtPrinterDevice final : public TPrinterDevice
{
public:
    // Where the jobs go: a printer takes each job on its own; a file takes them all, one
    // after another (as the passes of two-sided printing), and is written when the
    // device closes.
    enum class TJobs
    {
        Separate,
        OneFile,
    };

    TQtPrinterDevice(std::unique_ptr<QPrinter> printer, std::string name, TPrinterPapers papers,
                     TJobs jobs)
        : m_printer(std::move(printer)), m_name(std::move(name)), m_papers(std::move(papers)),
          m_jobs(jobs), m_measuring(m_printer->resolution(), m_printer->resolution())
    {}

    ~TQtPrinterDevice() override
    {
        EndJob();
        if (m_painter.isActive())
            m_painter.end();
    }

    std::string Name() const override { return m_name; }
    std::vector<TPaperSize> SupportedPapers() const override { return m_papers.Sizes; }

    void SetPaper(int32_t widthTwips, int32_t heightTwips, bool landscape,
                  TDuplexMode duplex) override
    {
        const TWantedPaper wanted { widthTwips, heightTwips, landscape, duplex };
        if (m_wanted && *m_wanted == wanted)
            return;
        m_wanted = wanted;
        m_paperPending = true;
        // The open sheet side keeps its paper: the change waits for the next one.
        if (!m_pageOpen)
            ApplyPaper();
    }

    int32_t ResolutionX() const override { return m_printer->resolution(); }
    int32_t ResolutionY() const override { return m_printer->resolution(); }

    int32_t PaperWidthPixels() const override { return PaperPixels().width(); }
    int32_t PaperHeightPixels() const override { return PaperPixels().height(); }

    TPrinterMargins MinimumMargins() const override
    {
        return MinimumMarginsOf(m_printer->pageLayout());
    }

    bool BeginJob(const std::string& documentName) override
    {
        if (!m_printer->isValid())
            return false;
        // A PDF file takes all the jobs of its device: the later ones keep its name.
        if (m_printer->printerState() != QPrinter::Active)
            m_printer->setDocName(FromUtf8(documentName));
        return true;
    }

    void EndJob() override
    {
        if (m_pageOpen)
            EndPage();
        if (m_jobs == TJobs::Separate && m_painter.isActive())
            m_painter.end();
    }

    bool StartPage() override
    {
        if (m_pageOpen)
            return true;
        if (m_paperPending)
            ApplyPaper();
        // The painter begins with the first sheet side, so that it starts on that
        // side's paper; every later side is a new page of the same painter.
        if (!m_painter.isActive()) {
            if (!m_painter.begin(m_printer.get()))
                return false;
        } else if (!m_printer->newPage())
            return false;
        const int resolution = m_printer->resolution();
        m_page = std::make_unique<TDeviceContext>(m_painter, resolution, resolution);
        m_pageOpen = true;
        return true;
    }

    TDeviceContext& Page() override { return m_page ? *m_page : m_measuring; }

    void EndPage() override
    {
        if (!m_pageOpen)
            return;
        m_page->Flush();
        m_page.reset();
        m_pageOpen = false;
    }

private:
    struct TWantedPaper
    {
        int32_t Width { 0 };
        int32_t Height { 0 };
        bool Landscape { false };
        TDuplexMode Duplex { TDuplexMode::Unchanged };
        bool operator==(const TWantedPaper&) const = default;
    };

    QRect PaperPixels() const
    {
        return m_printer->pageLayout().fullRectPixels(m_printer->resolution());
    }

    // The page's own size first: a printer that takes custom sizes prints it as it is.
    // A printer that does not (Qt keeps another size) gets the smallest paper that holds
    // the page. Qt takes a new page layout between pages; the duplex mode belongs to the
    // whole job and can change only before the first page.
    void ApplyPaper()
    {
        m_paperPending = false;
        const auto orientation =
            m_wanted->Landscape ? QPageLayout::Landscape : QPageLayout::Portrait;
        m_printer->setPageOrientation(orientation);
        const QPageSize own = OwnPaperOfPage(m_wanted->Width, m_wanted->Height);
        if (!m_printer->setPageSize(own) || !m_printer->pageLayout().pageSize().isEquivalentTo(own))
            m_printer->setPageSize(FittingPaperOfPage(m_papers, m_wanted->Width, m_wanted->Height));
        if (!m_painter.isActive())
            m_printer->setDuplex(ToQtDuplex(m_wanted->Duplex, m_printer->duplex()));
    }

    std::unique_ptr<QPrinter> m_printer;
    std::string m_name;
    TPrinterPapers m_papers;
    TJobs m_jobs;
    QPainter m_painter;
    std::unique_ptr<TDeviceContext> m_page;
    // What Page() gives outside a sheet side: measures, draws nothing.
    TDeviceContext m_measuring;
    std::optional<TWantedPaper> m_wanted;
    bool m_paperPending { false };
    bool m_pageOpen { false };
};

} // namespace

TPrinterPapers PapersOfPrinter(const QPrinterInfo& printer)
{
    TPrinterPapers papers;
    for (const QPageSize& size : printer.supportedPageSizes()) {
        const QSizeF millimetres = size.size(QPageSize::Millimeter);
        const auto width = static_cast<int32_t>(std::lround(millimetres.width() * 10));
        const auto height = static_cast<int32_t>(std::lround(millimetres.height() * 10));
        papers.Sizes.push_back({ std::min(width, height), std::max(width, height) });
        papers.PageSizes.push_back(size);
    }
    return papers;
}

QPageSize OwnPaperOfPage(int32_t widthTwips, int32_t heightTwips)
{
    // Exact to the twip; a size within Qt's tolerance of a standard one takes its name,
    // which printers and PDF readers show.
    const QSizeF points(std::min(widthTwips, heightTwips) / TwipsPerPoint,
                        std::max(widthTwips, heightTwips) / TwipsPerPoint);
    return QPageSize(points, QPageSize::Point, QString(), QPageSize::FuzzyMatch);
}

QPageSize FittingPaperOfPage(const TPrinterPapers& papers, int32_t widthTwips, int32_t heightTwips)
{
    const TPaperChoice choice = FindSmallestFittingPaper(
        TwipsToTenthsOfMillimetre(std::min(widthTwips, heightTwips)),
        TwipsToTenthsOfMillimetre(std::max(widthTwips, heightTwips)), papers.Sizes);
    if (choice.Custom)
        return OwnPaperOfPage(widthTwips, heightTwips);
    const auto found = std::find(papers.Sizes.begin(), papers.Sizes.end(), choice.Size);
    return papers.PageSizes[static_cast<size_t>(found - papers.Sizes.begin())];
}

TPrinterMargins MinimumMarginsOf(const QPageLayout& layout)
{
    const QMarginsF margins = layout.minimumMargins();
    const double scale = PointsPerUnit(layout.units());
    return { ToTwips(margins.left(), scale), ToTwips(margins.top(), scale),
             ToTwips(margins.right(), scale), ToTwips(margins.bottom(), scale) };
}

TPrinterMargins QueryPrinterMinimumMargins(const std::string& printerName, int32_t widthTwips,
                                           int32_t heightTwips, bool landscape)
{
    if (!PrintSystemReachable())
        return {};
    const QPrinterInfo info = QPrinterInfo::printerInfo(FromUtf8(printerName));
    if (info.isNull())
        return {};
    QPrinter printer(info, QPrinter::HighResolution);
    printer.setFullPage(true);
    printer.setPageOrientation(landscape ? QPageLayout::Landscape : QPageLayout::Portrait);
    printer.setPageSize(FittingPaperOfPage(PapersOfPrinter(info), widthTwips, heightTwips));
    return MinimumMarginsOf(printer.pageLayout());
}

bool PrintSystemReachable()
{
    return EnsureDrawingApplication();
}

std::vector<TPrinterInfo> AvailablePrinters()
{
    std::vector<TPrinterInfo> printers;
    if (!PrintSystemReachable())
        return printers;
    for (const QPrinterInfo& info : QPrinterInfo::availablePrinters()) {
        TPrinterInfo printer;
        printer.Name = ToUtf8(info.printerName());
        printer.Status = StateText(info.state());
        printer.Type = ToUtf8(info.makeAndModel());
        printer.Location = ToUtf8(info.location());
        printer.Comment = ToUtf8(info.description());
        printer.IsDefault = info.isDefault();
        printers.push_back(std::move(printer));
    }
    return printers;
}

std::string DefaultPrinterName()
{
    if (!PrintSystemReachable())
        return {};
    return ToUtf8(QPrinterInfo::defaultPrinterName());
}

std::unique_ptr<TPrinterDevice> OpenPrinterDevice(const std::string& printerName)
{
    if (!PrintSystemReachable())
        return nullptr;
    const QPrinterInfo info = QPrinterInfo::printerInfo(FromUtf8(printerName));
    if (info.isNull())
        return nullptr;
    auto printer = std::make_unique<QPrinter>(info, QPrinter::HighResolution);
    if (!printer->isValid())
        return nullptr;
    ApplyKeptSetup(*printer, printerName);
    PrepareForJob(*printer);
    return std::make_unique<TQtPrinterDevice>(
        std::move(printer), printerName, PapersOfPrinter(info), TQtPrinterDevice::TJobs::Separate);
}

std::unique_ptr<TPrinterDevice> OpenPdfPrinterDevice(const std::string& fileName)
{
    if (!PrintSystemReachable())
        return nullptr;
    auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    printer->setOutputFormat(QPrinter::PdfFormat);
    printer->setOutputFileName(FromUtf8(fileName));
    PrepareForJob(*printer);
    // A file holds any paper: every page gets its own size.
    return std::make_unique<TQtPrinterDevice>(std::move(printer), fileName, TPrinterPapers(),
                                              TQtPrinterDevice::TJobs::OneFile);
}

bool EditPrinterProperties(const std::string& printerName)
{
    // The dialog is a widget: only a program with its windows can show it.
    if (!qobject_cast<QApplication*>(QCoreApplication::instance()))
        return false;
    const QPrinterInfo info = QPrinterInfo::printerInfo(FromUtf8(printerName));
    if (info.isNull())
        return false;
    QPrinter printer(info, QPrinter::HighResolution);
    ApplyKeptSetup(printer, printerName);
    QPrintDialog dialog(&printer, QApplication::activeWindow());
    // The program's own print dialog chooses the pages and the copies.
    dialog.setOptions(QAbstractPrintDialog::PrintShowPageSize);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    KeptSetups()[ToUtf8(printer.printerName())] = { printer.duplex(), printer.colorMode(),
                                                    printer.paperSource(), printer.resolution() };
    return true;
}
