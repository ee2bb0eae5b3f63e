/*
 * Exercises TClipboardManager against a fake system clipboard and a fake drop source. It covers
 * how the manager classifies offered formats and picks the one to read, keeps one format list from
 * Open to Close, falls back between formats and notices a changed clipboard. It also covers
 * reading the HTML source address, the locale and the table selection kind, and how the engine
 * reaches whichever manager is installed. OpenOn always closes the manager and clears
 * DropDataObject first, so each case starts from a single offer.
 */
#include "documents/ClipboardManager.h"

#include "platform/ClipboardFormats.h"
#include "support/FakeClipboard.h"

#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

using TOffer = std::vector<std::pair<int32_t, std::optional<std::string>>>;

std::string LocaleBytes(int32_t locale)
{
    // Lays the locale out as four bytes, lowest first; for example, 1031 gives the bytes 7, 4, 0,
    // 0.
    std::string bytes(4, '\0');
    for (size_t i = 0; i < 4; ++i)
        bytes[i] = static_cast<char>(locale >> (8 * i) & 0xFF);
    return bytes;
}

class ClipboardManagerTest : public ::testing::Test
{
protected:
    // The manager opened on what the clipboard (or a drop) offers.
    void OpenOn(const TOffer& offer, bool drop = false)
    {
        // Closing first matters because Open while already open keeps the earlier snapshot, so a
        // new offer would go unseen.
        Manager.Close();
        // While DropDataObject is set the manager reads the drop's formats instead of the
        // clipboard's, so clearing it keeps a drop case from leaking into the next one.
        Manager.DropDataObject = nullptr;
        if (drop) {
            Drop.Offer(offer);
            Manager.DropDataObject = &Drop;
        } else {
            Clipboard.Offer(offer);
        }
        ASSERT_TRUE(Manager.Open(0));
    }

    TFakeSystemClipboard Clipboard;
    TFakeSystemClipboard Drop { TFakeSystemClipboard::TRole::DropData };
    TClipboardManager Manager;
};

TEST_F(ClipboardManagerTest, ClassifiesTheContentAndPicksTheFormatToRead)
{
    const std::string text = "abc";
    struct TCase
    {
        const char* Name;
        TOffer Offer;
        bool Drop;
        ClipboardContentKind Kind;
        int32_t Best;
        // The expected best text format, or -1 where no text format is expected.
        int32_t BestText;
    };
    // The first listed format does not decide the result: Unicode text beats ANSI text listed
    // before it, a bitmap beats text when no RTF is offered, and a listed format without data is
    // passed over. When nothing can be pasted, BestFormat still reports CF_ENHMETAFILE, so only
    // ContentKind and CanPaste tell that case apart.
    const TCase cases[] = {
        { "text and bitmap without RTF", { { CF_UNICODETEXT, text }, { CF_BITMAP, "png" } },
          false, ckPicture, CF_BITMAP, CF_UNICODETEXT },
        { "RTF with a picture", { { CF_DIB, "png" }, { RtfClipFormat, "{\\rtf1}" } }, false,
          ckRichText, RtfClipFormat, -1 },
        { "ANSI text while Unicode is listed", { { CF_TEXT, text }, { CF_UNICODETEXT, text } },
          false, ckText, CF_UNICODETEXT, CF_UNICODETEXT },
        { "ANSI text alone", { { CF_TEXT, text } }, false, ckText, CF_TEXT, CF_TEXT },
        { "a listed text without data is passed over",
          { { CF_TEXT, std::nullopt }, { CF_UNICODETEXT, text } }, false, ckText,
          CF_UNICODETEXT, CF_UNICODETEXT },
        { "files before a picture", { { CF_HDROP, "/a" }, { CF_DIB, "png" } }, false, ckFiles,
          CF_HDROP, -1 },
        { "a metafile alone", { { CF_ENHMETAFILE, "emf" } }, false, ckPicture, CF_ENHMETAFILE,
          -1 },
        { "a dragged DIB", { { CF_DIB, "png" } }, true, ckPicture, CF_DIB, -1 },
        { "a dragged old metafile", { { CF_METAFILEPICT, "wmf" } }, true, ckPicture,
          CF_METAFILEPICT, -1 },
        { "a dragged link counts as text", { { FileGroupDescriptorClipFormat, "http://a/" } },
          true, ckText, FileGroupDescriptorClipFormat, FileGroupDescriptorClipFormat },
        { "a link descriptor on the clipboard is nothing",
          { { FileGroupDescriptorClipFormat, "http://a/" } }, false, ckNothing, CF_ENHMETAFILE,
          -1 },
        { "markers alone", { { ColumnBlockClipFormat, "x" }, { OwnerClipFormat, "1:1" } },
          false, ckNothing, CF_ENHMETAFILE, -1 },
    };
    for (const TCase& c : cases) {
        OpenOn(c.Offer, c.Drop);
        EXPECT_EQ(Manager.ContentKind(), c.Kind) << c.Name;
        EXPECT_EQ(Manager.BestFormat(), c.Best) << c.Name;
        EXPECT_EQ(Manager.BestTextFormat(), c.BestText) << c.Name;
        // CanPaste is expected to agree with ContentKind in every case.
        EXPECT_EQ(Manager.CanPaste(), c.Kind != ckNothing) << c.Name;
    }
}

TEST_F(ClipboardManagerTest, OpenTakesOneSnapshotUntilClosed)
{
    OpenOn({ { CF_UNICODETEXT, ClipboardUnicodeBytes(u"a") } });
    Clipboard.Offer({ { CF_DIB, "png" } });
    // Opening again while already open succeeds but keeps the first snapshot, so the DIB just
    // offered stays unseen until Close.
    EXPECT_TRUE(Manager.Open(10000));
    EXPECT_TRUE(Manager.HasFormat(CF_UNICODETEXT));
    Manager.Close();
    ASSERT_TRUE(Manager.Open(0));
    EXPECT_EQ(Manager.Formats, std::vector<int32_t>({ CF_DIB }));
}

TEST_F(ClipboardManagerTest, FallsBackInTheFixedOrder)
{
    // The bitmap is listed but has no data, so GetDataWithFallback moves on and writes the format
    // it used back through its argument.
    OpenOn({ { CF_BITMAP, std::nullopt }, { CF_UNICODETEXT, ClipboardUnicodeBytes(u"a") } });
    int32_t format = CF_BITMAP;
    const std::optional<std::string> data = Manager.GetDataWithFallback(format);
    ASSERT_TRUE(data);
    EXPECT_EQ(format, CF_UNICODETEXT);
    EXPECT_EQ(*data, ClipboardUnicodeBytes(u"a"));

    OpenOn({ { CF_BITMAP, std::nullopt } });
    format = CF_BITMAP;
    // With no other format to fall back to, it returns no value and leaves the requested format as
    // it was.
    EXPECT_FALSE(Manager.GetDataWithFallback(format));
    EXPECT_EQ(format, CF_BITMAP);
}

TEST_F(ClipboardManagerTest, ChangedComparesTheBestContentButFilesAlwaysChange)
{
    // Each call reopens on a new offer and reports whether its content differs from the one seen
    // before.
    const auto changed = [this](const TOffer& offer) {
        OpenOn(offer);
        return Manager.ClipboardChanged();
    };
    // The fixture's manager has seen nothing yet, so the first offer counts as a change; the same
    // text offered again does not.
    EXPECT_TRUE(changed({ { CF_UNICODETEXT, ClipboardUnicodeBytes(u"same") } }));
    EXPECT_FALSE(changed({ { CF_UNICODETEXT, ClipboardUnicodeBytes(u"same") } }));
    // A terminating zero and what follows it are no part of the text.
    EXPECT_FALSE(changed({ { CF_UNICODETEXT, ClipboardUnicodeBytes(u"same") + std::string(2, '\0') + "xy" } }));
    EXPECT_TRUE(changed({ { CF_UNICODETEXT, ClipboardUnicodeBytes(u"other") } }));
    // A file list reports a change even when it is identical to the last one.
    EXPECT_TRUE(changed({ { CF_HDROP, std::string("/a\0", 3) } }));
    EXPECT_TRUE(changed({ { CF_HDROP, std::string("/a\0", 3) } }));
    // A bitmap is compared through its bytes.
    EXPECT_TRUE(changed({ { CF_BITMAP, "png1" }, { CF_DIB, "png1" } }));
    // With both a bitmap and a DIB offered, the DIB's bytes are the ones remembered and compared.
    EXPECT_EQ(Manager.LastFormat, CF_DIB);
    EXPECT_FALSE(changed({ { CF_BITMAP, "png1" }, { CF_DIB, "png1" } }));
    EXPECT_TRUE(changed({ { CF_BITMAP, "png2" }, { CF_DIB, "png2" } }));
}

TEST_F(ClipboardManagerTest, ReadsTheSourceAddressOfCopiedWebContent)
{
    struct TCase
    {
        std::string Html;
        std::string Url;
    };
    // Only the address matters in these cases, so the header stops after StartHTML.
    const std::string header = "Version:0.9\r\nStartHTML:0000000105\r\n";
    // The address follows "SourceURL:" with its surrounding spaces trimmed. It ends at the line
    // break and at characters such as '|' and '{'. Some high bytes are kept and others end it, as
    // the two cases with high bytes show. A block without a SourceURL line gives an empty address.
    const TCase cases[] = {
        { header + "SourceURL:https://example.org/a?b=1&c=%20\r\n<html>", "https://example.org/a?b=1&c=%20" },
        { header + "SourceURL:  http://x.org/a b  \r\n", "http://x.org/a b" },
        { header + "SourceURL:http://x.org/a|b", "http://x.org/a" },
        { header + "SourceURL:http://x.org/{b}", "http://x.org/" },
        { header + "SourceURL:http://x.org/caf\xE9\x93quoted", "http://x.org/caf\xE9" },
        { header + "SourceURL:http://x.org/\xAB", "http://x.org/" },
        { header + "<html>no address</html>", "" },
    };
    for (const TCase& c : cases) {
        Clipboard.Offer({ { HtmlClipFormat, c.Html } });
        // ReadHtmlSourceUrl is called here without Open and still sees each new offer.
        Manager.ReadHtmlSourceUrl();
        EXPECT_EQ(Manager.SourceUrl, c.Url) << c.Html;
        // HtmlText keeps the whole block, not only the address.
        EXPECT_EQ(Manager.HtmlText, c.Html);
    }
    // During a drop the address still comes from the clipboard.
    Drop.Offer({ { HtmlClipFormat, header + "SourceURL:http://drop/\r\n" } });
    Manager.DropDataObject = &Drop;
    Clipboard.Offer({ { HtmlClipFormat, header + "SourceURL:http://clip/\r\n" } });
    Manager.ReadHtmlSourceUrl();
    EXPECT_EQ(Manager.SourceUrl, "http://clip/");
    Manager.DropDataObject = nullptr;
}

TEST_F(ClipboardManagerTest, GivesTheLocaleWithADefaultSublanguage)
{
    // The locale 9 carries no sublanguage, so GetLocale adds the default one: 1033 is 9 plus 1 <<
    // 10. A locale that already has its sublanguage, such as 1031, comes back unchanged, and an
    // offer without CF_LOCALE gives 0.
    OpenOn({ { CF_UNICODETEXT, ClipboardUnicodeBytes(u"a") }, { CF_LOCALE, LocaleBytes(9) } });
    EXPECT_EQ(Manager.GetLocale(), 1033);
    OpenOn({ { CF_UNICODETEXT, ClipboardUnicodeBytes(u"a") }, { CF_LOCALE, LocaleBytes(1031) } });
    EXPECT_EQ(Manager.GetLocale(), 1031);
    OpenOn({ { CF_UNICODETEXT, ClipboardUnicodeBytes(u"a") } });
    EXPECT_EQ(Manager.GetLocale(), 0);
}

// The engine reads the clipboard through the manager in place, the program's own or a
// replacement; one that goes while in place puts the program's back. With none installed
// the engine finds an empty clipboard that never opens and keeps nothing.
TEST_F(ClipboardManagerTest, TheEngineReachesTheManagerInPlace)
{
    Clipboard.Offer({ { CF_UNICODETEXT, ClipboardUnicodeBytes(u"a") } });
    TClipboardManager& program = GetClipboardManager();
    // By default the access the engine reaches is the program's own manager.
    EXPECT_EQ(&GetClipboardAccess(), static_cast<TClipboardAccess*>(&program));

    SetClipboardManager(&Manager);
    TClipboardAccess& access = GetClipboardAccess();
    EXPECT_EQ(&access, static_cast<TClipboardAccess*>(&Manager));
    ASSERT_TRUE(access.Open(0));
    EXPECT_TRUE(Manager.IsOpen);
    EXPECT_EQ(access.ContentKind(), ckText);
    access.Close();

    {
        // This replacement is destroyed while installed, and its going puts the program's manager
        // back.
        TClipboardManager shortLived;
        SetClipboardManager(&shortLived);
    }
    EXPECT_EQ(&GetClipboardManager(), &program);
    EXPECT_EQ(&GetClipboardAccess(), static_cast<TClipboardAccess*>(&program));

    // With no access installed, the engine gets a separate object that never opens, lists no
    // format and publishes nothing when written to.
    SetClipboardAccess(nullptr);
    TClipboardAccess& none = GetClipboardAccess();
    EXPECT_NE(&none, static_cast<TClipboardAccess*>(&program));
    EXPECT_FALSE(none.Open(0));
    EXPECT_FALSE(none.HasFormat(CF_UNICODETEXT));
    EXPECT_EQ(none.ContentKind(), ckNothing);
    none.SetUnicodeText(u"b", false);
    EXPECT_EQ(Clipboard.PublishCount, 0);
    // Installing no manager also puts the program's manager back.
    SetClipboardManager(nullptr);
    EXPECT_EQ(&GetClipboardAccess(), static_cast<TClipboardAccess*>(&program));
}

TEST_F(ClipboardManagerTest, ReadsTheTableSelectionKindAndTheDropsFormatsOnly)
{
    // The kind comes from the single byte offered under TableSelectionClipFormat; without that
    // format it is 255.
    OpenOn({ { RtfClipFormat, "{\\rtf1}" }, { TableSelectionClipFormat, std::string(1, '\2') } });
    EXPECT_EQ(Manager.TableSelectionKind(), 2);
    OpenOn({ { RtfClipFormat, "{\\rtf1}" } });
    EXPECT_EQ(Manager.TableSelectionKind(), 255);

    // The clipboard's text is not the drop's.
    Clipboard.Offer({ { CF_UNICODETEXT, ClipboardUnicodeBytes(u"clip") } });
    Drop.Offer({ { CF_DIB, "png" } });
    Manager.Close();
    // DropDataObject is set between Close and Open so that the snapshot is taken from the drop.
    Manager.DropDataObject = &Drop;
    ASSERT_TRUE(Manager.Open(0));
    // A format the drop lacks cannot be read, even though the clipboard offers it.
    EXPECT_FALSE(Manager.GetData(CF_UNICODETEXT));
    EXPECT_EQ(Manager.GetData(CF_DIB), "png");
    Manager.Close();
    Manager.DropDataObject = nullptr;
}

} // namespace
