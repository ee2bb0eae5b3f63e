#include "documents/ClipboardHtml.h"

#include <cstdio>

namespace {
constexpr std::string_view StartMarker = "<!--StartFragment-->\r\n";
constexpr std::string_view EndMarker = "\r\n<!--EndFragment-->";

std::string TenDigits(size_t n)
{
    char text[16];
    std::snprintf(text, sizeof text, "%010zu", n);
    return text;
}

std::string Header(size_t startHtml, size_t endHtml, size_t startFragment, size_t endFragment)
{
    return "Version:0.9\r\nStartHTML:" + TenDigits(startHtml) +
           "\r\nEndHTML:" + TenDigits(endHtml) + "\r\nStartFragment:" + TenDigits(startFragment) +
           "\r\nEndFragment:" + TenDigits(endFragment) + "\r\n";
}
} // namespace

std::string MakeClipboardHtml(std::string_view page)
{
    // Every number has ten digits, so the header's length does not depend on them.
    const size_t headerLength = Header(0, 0, 0, 0).size();
    size_t fragmentStart = 0;
    size_t fragmentEnd = page.size();
    const size_t start = page.find(StartMarker);
    if (start != std::string_view::npos) {
        fragmentStart = start + StartMarker.size();
        const size_t end = page.find(EndMarker, fragmentStart);
        fragmentEnd = end != std::string_view::npos ? end : page.size();
    }
    std::string data = Header(headerLength, headerLength + page.size(),
                              headerLength + fragmentStart, headerLength + fragmentEnd);
    data += page;
    return data;
}
