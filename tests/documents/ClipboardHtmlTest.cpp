/*
 * Checks the clipboard HTML block that MakeClipboardHtml builds around a page: a Version line and
 * four ten-digit byte offsets, then the page unchanged. The Offset helper reads one offset back
 * and asserts its exact shape, so the tests can compare the offsets with positions in the returned
 * string.
 */
#include "documents/ClipboardHtml.h"

#include <string>

#include <gtest/gtest.h>

namespace {
// The value of a header line "Name:0000000123".
size_t Offset(const std::string& data, const std::string& name)
{
    const size_t at = data.find(name + ":");
    EXPECT_NE(at, std::string::npos) << name;
    // Each value is exactly ten decimal digits followed by CRLF, so the digits start name.size() +
    // 1 bytes past the match and the line break starts 11 bytes past it.
    const std::string digits = data.substr(at + name.size() + 1, 10);
    EXPECT_EQ(digits.find_first_not_of("0123456789"), std::string::npos) << digits;
    EXPECT_EQ(data.substr(at + name.size() + 11, 2), "\r\n");
    return std::stoul(digits);
}
} // namespace

TEST(ClipboardHtmlTest, OffsetsPointAtThePageAndTheFragment)
{
    const std::string page = "<html>\r\n\r\n<head>\r\n</head>\r\n\r\n<body>\r\n"
                             "<!--StartFragment-->\r\n\r\n<p>Copied</p>\r\n"
                             "\r\n<!--EndFragment-->\r\n</body>\r\n\r\n</html>";
    const std::string data = MakeClipboardHtml(page);
    EXPECT_EQ(data.rfind("Version:0.9\r\nStartHTML:", 0), 0u);
    // Version:0.9 with CRLF is 13 bytes, and each offset line is its name, a colon, ten digits and
    // CRLF (22, 20, 26 and 24 bytes), which adds up to 105.
    const size_t startHtml = Offset(data, "StartHTML");
    const size_t endHtml = Offset(data, "EndHTML");
    const size_t startFragment = Offset(data, "StartFragment");
    const size_t endFragment = Offset(data, "EndFragment");
    EXPECT_EQ(startHtml, 105u); // the header's own length
    EXPECT_EQ(data.substr(startHtml), page);
    EXPECT_EQ(endHtml, data.size());
    // The line break right after the start marker and the one right before the end marker both lie
    // outside the fragment.
    EXPECT_EQ(data.substr(startFragment, endFragment - startFragment), "\r\n<p>Copied</p>\r\n");
    EXPECT_EQ(data.substr(endFragment, 20), "\r\n<!--EndFragment-->");
}

TEST(ClipboardHtmlTest, WithoutMarkersTheWholePageIsTheFragment)
{
    const std::string page = "<html><body><p>x</p></body></html>";
    const std::string data = MakeClipboardHtml(page);
    EXPECT_EQ(Offset(data, "StartFragment"), Offset(data, "StartHTML"));
    EXPECT_EQ(Offset(data, "EndFragment"), data.size());
    // An empty page yields the header alone.
    EXPECT_EQ(MakeClipboardHtml("").size(), Offset(MakeClipboardHtml(""), "StartHTML"));
}
