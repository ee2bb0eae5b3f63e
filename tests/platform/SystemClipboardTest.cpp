/*
 * Checks the bridge between the program's numbered clipboard formats and Qt's MIME clipboard. Data
 * published through MakeDesktopClipboard must appear under the MIME types other programs read, and
 * must read back in the same formats. Drop data must become a clipboard source. The desktop test
 * needs EnsureDrawingApplication to succeed before it uses QGuiApplication::clipboard.
 */
#include "platform/SystemClipboard.h"

#include "platform/Application.h"
#include "platform/ClipboardDropSource.h"
#include "platform/ClipboardFormats.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QUrl>

#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

// Encodes UTF-16 code units as little-endian bytes, low byte first, the form in which
// CF_UNICODETEXT data is compared.
std::string Utf16(std::u16string_view text)
{
    std::string bytes;
    for (const char16_t unit : text) {
        bytes.push_back(static_cast<char>(unit & 0xFF));
        bytes.push_back(static_cast<char>(unit >> 8));
    }
    return bytes;
}

bool Lists(const std::vector<int32_t>& formats, int32_t format)
{
    return std::find(formats.begin(), formats.end(), format) != formats.end();
}

} // namespace

// The mapping through the real clipboard of the off-screen platform: what the program
// publishes is what other programs see, and reads back as the same formats.
TEST(SystemClipboardTest, PublishedFormatsRoundTripThroughTheDesktopClipboard)
{
    ASSERT_TRUE(EnsureDrawingApplication());
    QClipboard* qt = QGuiApplication::clipboard();
    ASSERT_NE(qt, nullptr);
    const std::unique_ptr<TSystemClipboard> clipboard = MakeDesktopClipboard();
    // Taken before publishing so the publish can be shown to raise the count.
    const uint32_t changes = clipboard->ChangeCount();

    const std::string page = "<html><!--StartFragment-->\r\nh\xC3\xA9llo\r\n<!--EndFragment--></html>";
    // Publishes five formats; CF_TEXT is not among them yet is listed afterwards, so it is derived
    // from the published text.
    clipboard->Publish(MimeItemsForFormats({
        { HtmlClipFormat, MakeHtmlClipboardBlock(page, {}) },
        { RtfClipFormat, "{\\rtf1 h\\'e9llo}" },
        { CF_UNICODETEXT, Utf16(u"h\u00E9llo") },
        { ColumnBlockClipFormat, std::string(1, '\0') },
        { OwnerClipFormat, OwnerMarker(3) },
    }));

    const QMimeData* data = qt->mimeData();
    ASSERT_NE(data, nullptr);
    // Qt sees the UTF-16 text as text, the RTF under both text/rtf and application/rtf, and only
    // the page of the HTML block as html.
    EXPECT_EQ(qt->text(), QString::fromUtf8("h\xC3\xA9llo"));
    EXPECT_EQ(data->data("text/rtf"), QByteArray("{\\rtf1 h\\'e9llo}"));
    EXPECT_TRUE(data->hasFormat("application/rtf"));
    EXPECT_EQ(data->html(), QString::fromUtf8(page.c_str()));
    EXPECT_TRUE(data->hasFormat("application/x-pelorind-column-block"));
    EXPECT_GT(clipboard->ChangeCount(), changes);

    const std::vector<int32_t> formats = clipboard->Formats();
    for (const int32_t format : { HtmlClipFormat, RtfClipFormat, CF_UNICODETEXT, CF_TEXT,
                                  ColumnBlockClipFormat, OwnerClipFormat })
        EXPECT_TRUE(Lists(formats, format)) << format;
    EXPECT_EQ(clipboard->Read(CF_UNICODETEXT), Utf16(u"h\u00E9llo"));
    EXPECT_EQ(clipboard->Read(RtfClipFormat), "{\\rtf1 h\\'e9llo}");
    // Reading the HTML format gives back the whole block, not just the page Qt exposes.
    EXPECT_EQ(clipboard->Read(HtmlClipFormat), MakeHtmlClipboardBlock(page, {}));
    EXPECT_TRUE(IsOwnMarker(clipboard->Read(OwnerClipFormat).value_or("")));

    // Another program's text.
    qt->setText(QStringLiteral("plain"));
    // Text set by another program reads as UTF-16 and carries no owner marker.
    EXPECT_EQ(clipboard->Read(CF_UNICODETEXT), Utf16(u"plain"));
    EXPECT_FALSE(Lists(clipboard->Formats(), OwnerClipFormat));

    clipboard->Clear();
    // Clear leaves no format listed.
    EXPECT_TRUE(clipboard->Formats().empty());
}

TEST(SystemClipboardTest, ADropsDataReadsAsAClipboardSource)
{
    QMimeData link;
    link.setData("text/uri-list", "https://example.org/\r\n");
    // A URI list becomes a file group descriptor whose data is the URL with its CRLF dropped.
    const std::unique_ptr<TClipboardSource> linkSource = MakeDropSource(link);
    EXPECT_EQ(linkSource->Formats(), std::vector<int32_t> { FileGroupDescriptorClipFormat });
    EXPECT_EQ(linkSource->Read(FileGroupDescriptorClipFormat), "https://example.org/");

    QMimeData files;
    // Local files become CF_HDROP data, each path followed by a NUL, 24 bytes for these two; the
    // blank in a path stays as it is.
    files.setUrls({ QUrl::fromLocalFile("/tmp/a b.rtf"), QUrl::fromLocalFile("/tmp/c.txt") });
    const std::unique_ptr<TClipboardSource> fileSource = MakeDropSource(files);
    EXPECT_EQ(fileSource->Formats(), std::vector<int32_t> { CF_HDROP });
    EXPECT_EQ(fileSource->Read(CF_HDROP), std::string("/tmp/a b.rtf\0/tmp/c.txt\0", 24));
}
