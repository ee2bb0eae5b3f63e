#pragma once

// The printers of the system and a print job on one of them, or on a PDF file. The
// print engine talks to this interface only; the Qt implementation drives CUPS, and tests
// use a recording device.

#include "platform/PrinterSetup.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class TDeviceContext;

// One printer as the print dialog describes it.
struct TPrinterInfo
{
    std::string Name;
    std::string Status;   // "Ready", "Printing", "Stopped"...
    std::string Type;     // make and model
    std::string Location; // where it stands
    std::string Comment;  // its description
    bool IsDefault { false };
};

// A paper the printer holds, in tenths of a millimetre, the smaller side first.
struct TPaperSize
{
    int32_t Width { 0 };
    int32_t Height { 0 };
    bool operator==(const TPaperSize&) const = default;
};

enum class TDuplexMode : uint8_t
{
    Unchanged, // as the printer's set-up says
    Simplex,
    LongEdge,  // turned over the long side
    ShortEdge, // turned over the short side
};

// One print job's device. The paper set for a page takes effect at the next StartPage.
class TPrinterDevice
{
public:
    virtual ~TPrinterDevice() = default;

    virtual std::string Name() const = 0;
    virtual std::vector<TPaperSize> SupportedPapers() const = 0;
    // The paper for the pages that follow: its size in twips as the page lies on it
    // (width across), its orientation and the duplex mode.
    virtual void SetPaper(int32_t widthTwips, int32_t heightTwips, bool landscape,
                          TDuplexMode duplex) = 0;
    // Pixels per inch across and down.
    virtual int32_t ResolutionX() const = 0;
    virtual int32_t ResolutionY() const = 0;
    // The current paper's size in device pixels.
    virtual int32_t PaperWidthPixels() const = 0;
    virtual int32_t PaperHeightPixels() const = 0;
    // The current paper's unprintable border, twips; zeros when the printer does not say.
    virtual TPrinterMargins MinimumMargins() const = 0;

    // False when the job cannot start ("Cannot initialize printer.").
    virtual bool BeginJob(const std::string& documentName) = 0;
    virtual void EndJob() = 0;
    // Starts a sheet side on the current paper; false when the device failed.
    virtual bool StartPage() = 0;
    // The open sheet side's canvas: device pixels, origin at the paper's corner.
    virtual TDeviceContext& Page() = 0;
    virtual void EndPage() = 0;

    // What went where on the open sheet side (device pixels): recording devices keep it,
    // printers have nothing to do with it.
    virtual void NotePagePlaced(int32_t /*pageIndex*/, int32_t /*left*/, int32_t /*top*/,
                                int32_t /*width*/, int32_t /*height*/, bool /*rotated*/)
    {}
};

// The system's printers, and the name of the default one (empty when there is none).
std::vector<TPrinterInfo> AvailablePrinters();
std::string DefaultPrinterName();
// A job on the named printer with the set-up last kept for it; nullptr when the printer
// cannot be opened.
std::unique_ptr<TPrinterDevice> OpenPrinterDevice(const std::string& printerName);
// A job that writes a PDF file. Every job begun on the device goes into the one file,
// which is complete when the device is destroyed.
std::unique_ptr<TPrinterDevice> OpenPdfPrinterDevice(const std::string& fileName);
// Shows the system's own dialog of the printer's properties and keeps what the user sets
// for the next jobs on it; false when cancelled or when there is no such printer.
bool EditPrinterProperties(const std::string& printerName);
