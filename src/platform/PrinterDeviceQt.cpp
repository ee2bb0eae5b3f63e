// Stand-in: the printers of the system are being reached.

#include "platform/PrinterDevice.h"

std::vector<TPrinterInfo> AvailablePrinters()
{
    return {};
}

std::string DefaultPrinterName()
{
    return {};
}

std::unique_ptr<TPrinterDevice> OpenPrinterDevice(const std::string&)
{
    return nullptr;
}

std::unique_ptr<TPrinterDevice> OpenPdfPrinterDevice(const std::string&)
{
    return nullptr;
}

bool EditPrinterProperties(const std::string&)
{
    return false;
}
