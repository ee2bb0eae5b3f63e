/*
 * Tests how the clipboard layer maps between the MIME items a desktop source offers and the
 * program's numbered clipboard formats, in both directions. A fake system clipboard, in a
 * clipboard role and a drop role, receives items through OfferMime. Formats lists what the program
 * would see, and Read converts one format into the program's byte layout. MimeItemsForFormat(s) go
 * the other way for publishing, and Publish feeds such items back so they can be read again. Some
 * formats are listed only for drops or only for the process that owns them.
 */
#include "platform/ClipboardFormats.h"

#include "platform/ClipboardSource.h"
#include "platform/CodePageConverter.h"
#include "support/FakeClipboard.h"

#include <unistd.h>

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

// Encodes text as UTF-16 with the low byte of each unit first, optionally after a two-byte order
// mark, to stand for what a source offers as UTF-16.
std::string Utf16(std::u16string_view text, bool bom = false)
{
    std::string bytes = bom ? std::string("\xFF\xFE") : std::string();
    for (const char16_t unit : text) {
        bytes.push_back(static_cast<char>(unit & 0xFF));
        bytes.push_back(static_cast<char>(unit >> 8));
    }
    return bytes;
}

class ClipboardFormatsTest : public ::testing::Test
{
protected:
    // What a desktop program (or a drag) offers, as the program's formats.
    std::vector<int32_t> FormatsOf(std::vector<TMimeItem> items, bool drop = false)
    {
        // Picks the drop source when asked, since some formats are listed only for data being
        // dragged.
        TFakeSystemClipboard& source = drop ? Drop : Clipboard;
        source.OfferMime(std::move(items));
        return source.Formats();
    }

    TFakeSystemClipboard Clipboard;
    // A fake source in the drop role that also reports itself as a drop.
    struct TDrop : TFakeSystemClipboard
    {
        TDrop() : TFakeSystemClipboard(TRole::DropData) {}
        bool IsDrop() const override { return true; }
    } Drop;
};

} // namespace

TEST_F(ClipboardFormatsTest, ListsTheFormatsInTheSourcesOrder)
{
    using TFormats = std::vector<int32_t>;
    // The type carries this process's id, so only this test process takes it as its own clip; the
    // same type with id 1 is rejected.
    const std::string ownClipLib = "application/x-pelorind-cliplib-" + std::to_string(getpid());
    struct TCase
    {
        const char* Name;
        std::vector<TMimeItem> Items;
        bool Drop;
        TFormats Formats;
    };
    // Each list follows the source's order and holds each format once, so two text types give
    // CF_UNICODETEXT and CF_TEXT a single time. A uri-list gives CF_HDROP only when it names
    // files. A lone web link gives the file group descriptor only in a drop, and two links give
    // nothing.
    const TCase cases[] = {
        { "text", { { "text/plain", "a" }, { "UTF8_STRING", "a" } }, false,
          { CF_UNICODETEXT, CF_TEXT } },
        { "text in an unknown character set", { { "text/plain;charset=koi8-r", "a" } }, false, {} },
        { "html before rtf and text",
          { { "text/html", "<b>a</b>" }, { "text/rtf", "{\\rtf1}" }, { "text/plain", "a" } },
          false, { HtmlClipFormat, RtfClipFormat, CF_UNICODETEXT, CF_TEXT } },
        { "a picture", { { "image/jpeg", "j" }, { "image/png", "p" } }, false,
          { CF_BITMAP, CF_DIB } },
        { "metafiles", { { "image/x-wmf", "w" }, { "image/x-emf", "e" } }, false,
          { CF_METAFILEPICT, CF_ENHMETAFILE } },
        { "copied files", { { "x-special/gnome-copied-files", "copy\nfile:///tmp/a" } }, false,
          { CF_HDROP } },
        { "a copied web address is no file", { { "text/uri-list", "https://example.org/" } },
          false, {} },
        { "a dragged web link", { { "text/uri-list", "https://example.org/\r\n" } }, true,
          { FileGroupDescriptorClipFormat } },
        { "two dragged links", { { "text/uri-list", "http://a/\r\nhttp://b/\r\n" } }, true, {} },
        { "a browser's dragged link", { { "text/x-moz-url", Utf16(u"http://a/\ntitle") } }, true,
          { FileGroupDescriptorClipFormat } },
        { "dragged files", { { "text/uri-list", "# comment\r\nfile:///tmp/a\r\n" } }, true,
          { CF_HDROP } },
        { "the program's markers",
          { { "application/x-pelorind-column-block", "x" },
            { "application/x-pelorind-nonwhole-words", "x" },
            { "application/x-pelorind-table-selection", "\1" },
            { "application/x-pelorind-owner", "1:1" } },
          false, { ColumnBlockClipFormat, NonWholeWordsClipFormat, TableSelectionClipFormat,
                   OwnerClipFormat } },
        { "this process's clip", { { ownClipLib, "" } }, true, { ClipLibClipFormat } },
        { "another process's clip", { { "application/x-pelorind-cliplib-1", "" } }, true, {} },
    };
    for (const TCase& c : cases)
        EXPECT_EQ(FormatsOf(c.Items, c.Drop), c.Formats) << c.Name;
}

TEST_F(ClipboardFormatsTest, ReadsEachFormatInTheProgramsLayout)
{
    // The order mark is dropped on read, and CF_TEXT is the same text converted through code page
    // 0.
    Clipboard.OfferMime({ { "text/plain;charset=utf-16", Utf16(u"caf\u00E9\u20AC", true) } });
    EXPECT_EQ(Clipboard.Read(CF_UNICODETEXT), Utf16(u"caf\u00E9\u20AC"));
    EXPECT_EQ(Clipboard.Read(CF_TEXT), WideToMultiByte(0, u"caf\u00E9\u20AC"));

    // These are ten bytes ending in a zero; the zero is not part of the text read back.
    Clipboard.OfferMime({ { "text/plain", std::string("two\nlines\0", 10) } });
    EXPECT_EQ(Clipboard.Read(CF_UNICODETEXT), Utf16(u"two\nlines"));

    Clipboard.OfferMime({ { "application/rtf", std::string("{\\rtf1 x}\0", 10) } });
    EXPECT_EQ(Clipboard.Read(RtfClipFormat), "{\\rtf1 x}");

    Clipboard.OfferMime({ { "text/uri-list", "file:///tmp/a%20b\r\nhttp://x/\r\nfile://localhost/c\r\n" } });
    // The file URIs are unescaped, the localhost host is dropped and the web address is skipped.
    // Each path ends in a zero byte, so "/tmp/a b" (8) and "/c" (2) plus two terminators make 12
    // bytes.
    EXPECT_EQ(Clipboard.Read(CF_HDROP), std::string("/tmp/a b\0/c\0", 12));
    // A path with an encoded zero would split where the paths are separated.
    Clipboard.OfferMime({ { "text/uri-list", "file:///tmp/a%00b" } });
    EXPECT_FALSE(Clipboard.Read(CF_HDROP));

    Clipboard.OfferMime({ { "image/png", "\x89PNG" }, { "image/bmp", "BM" } });
    // Both bitmap formats are served with the png item's bytes unchanged, even though a bmp item
    // is also offered. A format with no matching item reads as nullopt.
    EXPECT_EQ(Clipboard.Read(CF_DIB), "\x89PNG");
    EXPECT_EQ(Clipboard.Read(CF_BITMAP), "\x89PNG");
    EXPECT_FALSE(Clipboard.Read(CF_LOCALE));

    Drop.OfferMime({ { "text/x-moz-url", Utf16(u"http://a/\ntitle") } });
    // From a dragged browser link the format reads as the address before the newline, without the
    // title; the same format is not read from a plain clipboard.
    EXPECT_EQ(Drop.Read(FileGroupDescriptorClipFormat), "http://a/");
    Clipboard.OfferMime({ { "text/uri-list", "http://a/" } });
    EXPECT_FALSE(Clipboard.Read(FileGroupDescriptorClipFormat));
}

TEST_F(ClipboardFormatsTest, GivesHtmlItsHeaderOfOffsets)
{
    const std::string page = "<html><!--StartFragment-->\r\n<b>x</b>\r\n<!--EndFragment--></html>";
    // The page arrives as UTF-16 with an order mark but is expected back as the narrow page
    // string, and the private URL item supplies the SourceURL line.
    Clipboard.OfferMime({ { "text/html", Utf16(u"<html><!--StartFragment-->\r\n<b>x</b>\r\n"
                                                u"<!--EndFragment--></html>",
                                                true) },
                          { "text/x-moz-url-priv", Utf16(u"https://example.org/page") } });
    const std::optional<std::string> block = Clipboard.Read(HtmlClipFormat);
    ASSERT_TRUE(block);
    EXPECT_EQ(*block, MakeHtmlClipboardBlock(page, "https://example.org/page"));
    EXPECT_NE(block->find("\r\nSourceURL:https://example.org/page\r\n"), std::string::npos);
    // Each offset is read from the 10 characters after its label, which is 14, 12 or 10 characters
    // long. The fragment offsets bracket only "<b>x</b>" and leave out the line breaks around it.
    const size_t start = std::stoul(block->substr(block->find("StartFragment:") + 14, 10));
    const size_t end = std::stoul(block->substr(block->find("EndFragment:") + 12, 10));
    EXPECT_EQ(block->substr(start, end - start), "<b>x</b>");
    // StartHTML points at the start of the page, and the page runs to the end of the block.
    EXPECT_EQ(block->substr(std::stoul(block->substr(block->find("StartHTML:") + 10, 10))), page);

    // A header the source made is kept, and published without it.
    const std::string windowsBlock = MakeHtmlClipboardBlock(page, {});
    Clipboard.OfferMime({ { "text/html", windowsBlock } });
    EXPECT_EQ(Clipboard.Read(HtmlClipFormat), windowsBlock);
    // Publishing strips the header again, leaving a single text/html item that holds just the
    // page.
    const std::vector<TMimeItem> items = MimeItemsForFormat(HtmlClipFormat, windowsBlock);
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items[0].Type, "text/html");
    EXPECT_EQ(items[0].Bytes, page);
    // A header whose offset lies past its block is taken as text.
    EXPECT_EQ(MimeItemsForFormat(HtmlClipFormat, "Version:0.9\r\nStartHTML:9999999999\r\n")[0].Bytes,
              "Version:0.9\r\nStartHTML:9999999999\r\n");
}

TEST_F(ClipboardFormatsTest, PublishesEachFormatUnderItsTypes)
{
    // Seven formats become eight types. RTF, EMF and text get two each, CF_BITMAP and CF_DIB share
    // one image/png item, and the expected list holds nothing for CF_HDROP.
    const std::vector<TMimeItem> items = MimeItemsForFormats({
        { RtfClipFormat, std::string("{\\rtf1}\0", 8) },
        { CF_UNICODETEXT, Utf16(u"\u00E9") },
        { CF_ENHMETAFILE, "emf" },
        { CF_BITMAP, "png1" },
        { CF_DIB, "png2" },
        { TableSelectionClipFormat, std::string(1, '\3') },
        { CF_HDROP, "/a" },
    });
    std::vector<std::string> types;
    for (const TMimeItem& item : items)
        types.push_back(item.Type);
    EXPECT_EQ(types, (std::vector<std::string> { "text/rtf", "application/rtf",
                                                 "text/plain;charset=utf-8", "text/plain",
                                                 "image/x-emf", "image/emf", "image/png",
                                                 "application/x-pelorind-table-selection" }));
    // The RTF trailing zero is dropped and the UTF-16 é arrives as UTF-8 bytes. The single png
    // item takes CF_BITMAP's bytes rather than CF_DIB's.
    EXPECT_EQ(items[0].Bytes, "{\\rtf1}");
    EXPECT_EQ(items[3].Bytes, "\xC3\xA9");
    EXPECT_EQ(items[6].Bytes, "png1");

    // What is published reads back as the same formats.
    Clipboard.Publish(items);
    EXPECT_EQ(Clipboard.Read(TableSelectionClipFormat), std::string(1, '\3'));
    EXPECT_EQ(Clipboard.Read(CF_UNICODETEXT), Utf16(u"\u00E9"));
    // Formats can also be found by their registered name, and an unknown name gives 0.
    EXPECT_EQ(ClipboardFormatByName("Table Selection Type"), TableSelectionClipFormat);
    EXPECT_EQ(ClipboardFormatByName("No Such Format"), 0);
}

TEST_F(ClipboardFormatsTest, TheOwnerMarkerNamesThisProcess)
{
    // A marker made by OwnerMarker is recognised; "1:7" and an empty string are not.
    EXPECT_TRUE(IsOwnMarker(OwnerMarker(7)));
    EXPECT_FALSE(IsOwnMarker("1:7"));
    EXPECT_FALSE(IsOwnMarker(""));
}
