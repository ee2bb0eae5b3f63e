/*
 * Copies selections of RTF documents opened from memory through TClipboardManager and inspects, by
 * MIME type, what the fake clipboard then holds. The tests cover the set of formats one copy
 * offers, the table-kind, word and column-block markers, a lone picture, plain copies and
 * encrypted documents. They also cover copying hyperlink addresses, rendering a single format for
 * a drag, and SetText. The fixture isolates user folders, clears the temp and program folder
 * caches, installs its own command manager, and restores the options when a test ends.
 */
#include "documents/ClipboardManager.h"

#include "commands/CommandManager.h"
#include "documents/SaveAsWebPage.h"
#include "foundation/Options.h"
#include "foundation/ProgramFolders.h"
#include "foundation/TempFiles.h"
#include "model/CompoundFragment.h"
#include "model/Doc.h"
#include "model/DocumentFormat.h"
#include "model/Field.h"
#include "model/OpenDocument.h"
#include "platform/ClipboardFormats.h"
#include "support/FakeClipboard.h"
#include "support/IsolatedUserFolders.h"
#include "support/PictureFiles.h"

#include <algorithm>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace fs = std::filesystem;

namespace {

class ClipboardWritingTest : public ::testing::Test
{
protected:
    ClipboardWritingTest()
    {
        ClearTempFolderCache();
        ClearProgramFolderCache();
        SetCommandManager(&Commands);
    }
    ~ClipboardWritingTest() override
    {
        SetCommandManager(nullptr);
        // m_savedOptions was copied from GetOptions when the fixture was built, so any option a
        // test changes is put back here.
        GetOptions() = m_savedOptions;
        ClearTempFolderCache();
    }

    void Open(const std::string& body)
    {
        // Wraps the body in a minimal RTF document with one font and a closing \par, so plain text
        // lands in paragraph 0.
        const std::string rtf = "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Arial;}}\\f0 " + body + "\\par}";
        TDocOpeningOptions options;
        options.Source = TDocOpeningOptions::osMemory;
        options.Format = fmtRtf;
        options.Data = reinterpret_cast<const uint8_t*>(rtf.data());
        options.Length = rtf.size();
        ASSERT_TRUE(Doc.OpenDocument(options));
    }
    void Select(int32_t start, int32_t end)
    {
        // Selections made through this helper stay within paragraph 0, from character start up to
        // end.
        Doc.SetSelection(0, start, 0, end, TDoc::ssNoInterfaceRefresh);
    }
    void Copy()
    {
        // The manager must be open while it copies, and it is closed again so later reads start
        // from a fresh Open.
        ASSERT_TRUE(Manager.Open(10000));
        Manager.CopySelection(Doc);
        Manager.Close();
    }

    std::set<std::string> Types() const
    {
        std::set<std::string> types;
        for (const TMimeItem& item : Clipboard.Items)
            types.insert(item.Type);
        return types;
    }
    bool Offers(const std::string& type) const { return Types().count(type) != 0; }
    // Returns the bytes of the first item of that type, or an empty string when the type is not
    // offered.
    std::string Bytes(const std::string& type) const
    {
        for (const TMimeItem& item : Clipboard.Items)
            if (item.Type == type)
                return item.Bytes;
        return {};
    }

    IsolatedUserFolders Users;
    TCommandManager Commands;
    TFakeSystemClipboard Clipboard;
    TClipboardManager Manager;
    TDoc Doc;

private:
    TOptions m_savedOptions { GetOptions() };
};

} // namespace

TEST_F(ClipboardWritingTest, ACopyOffersEveryFormatAtOnce)
{
    Open("Hello world");
    // Characters 2 to 7 of "Hello world" are "llo wo", which cuts into both words; that is why the
    // non-whole-words marker is offered below.
    Select(2, 8);
    Copy();
    EXPECT_EQ(Bytes("text/plain"), "llo wo");
    EXPECT_EQ(Bytes("text/plain;charset=utf-8"), "llo wo");
    const std::string rtf = Bytes("text/rtf");
    EXPECT_TRUE(rtf.starts_with("{\\rtf")) << rtf;
    // The RTF is offered without a trailing zero byte.
    EXPECT_NE(rtf.back(), '\0');
    EXPECT_EQ(Bytes("application/rtf"), rtf);
    // The desktop's programs get the page alone, the fragment marked.
    const std::string html = Bytes("text/html");
    EXPECT_TRUE(html.starts_with("<html>")) << html.substr(0, 40);
    EXPECT_NE(html.find("<!--StartFragment-->"), std::string::npos);
    EXPECT_NE(html.find("llo wo"), std::string::npos);
    EXPECT_TRUE(Offers("application/x-pelorind-nonwhole-words"));
    EXPECT_FALSE(Offers("application/x-pelorind-column-block"));
    EXPECT_FALSE(Offers("image/png"));
    EXPECT_FALSE(Commands.Flags & TCommandManager::cfCopyingToMemory);
    // The copy clears the copying-to-memory flag again and leaves no HTML file behind.
    EXPECT_FALSE(fs::exists(HtmlClipFolder() + "clip.htm"));

    // The program reads its own copy back as any other program's.
    ASSERT_TRUE(Manager.Open(0));
    EXPECT_EQ(Manager.ContentKind(), ckRichText);
    EXPECT_EQ(Manager.GetData(CF_UNICODETEXT), ClipboardUnicodeBytes(u"llo wo"));
    const std::optional<std::string> block = Manager.GetData(HtmlClipFormat);
    ASSERT_TRUE(block);
    EXPECT_TRUE(block->starts_with("Version:0.9\r\nStartHTML:"));
    EXPECT_TRUE(Manager.OwnsClipboard());
    Manager.Close();
    // CopySourceFormat records the format of the document the copy came from.
    EXPECT_EQ(Manager.CopySourceFormat, fmtRtf);
}

// A copy of whole table cells says in its RTF what kind of table selection it was, which
// a paste of it reads back; a copy of text says nothing of the kind.
TEST_F(ClipboardWritingTest, ACopyOfTableCellsNamesItsKindInTheRtf)
{
    Open("\\trowd\\cellx2000\\cellx4000\\intbl a\\cell b\\cell\\row"
         "\\trowd\\cellx2000\\cellx4000\\intbl c\\cell d\\cell\\row\\pard after");
    // The first row with its end-of-row mark: a, b and the mark.
    ASSERT_TRUE(Doc.IsRowMarkPar(2));
    // Going from the start of paragraph 0 to position 1 of paragraph 2 takes the end-of-row mark
    // as well.
    Doc.SetSelection(0, 0, 2, 1, TDoc::ssNoInterfaceRefresh);
    ASSERT_TRUE(Doc.IsWholeCellsSelection(*Doc.Selection));
    Copy();
    const std::string rtf = Bytes("text/rtf");
    EXPECT_NE(rtf.find("\\tblseltype2"), std::string::npos) << rtf; // whole rows

    const int32_t last = Doc.ParCount() - 1;
    // "aft" in the trailing paragraph is plain text, so its RTF names no table selection kind.
    Doc.SetSelection(last, 0, last, 3, TDoc::ssNoInterfaceRefresh);
    Copy();
    EXPECT_EQ(Bytes("text/rtf").find("\\tblseltype"), std::string::npos);
}

TEST_F(ClipboardWritingTest, ALonePictureIsOfferedAsAPicture)
{
    // The 4 by 2 picture is the only content of the document, so selecting characters 0 to 1 takes
    // the picture alone.
    Open(RtfPngPicture(MakeTestBitmap(4, 2, [](int, int) { return 0x00FF00u; }), 600, 300));
    Select(0, 1);
    Copy();
    const std::string png = Bytes("image/png");
    EXPECT_TRUE(png.starts_with("\x89PNG")) << png.substr(0, 8);
    EXPECT_NE(Bytes("text/rtf").find("\\pict"), std::string::npos);
}

TEST_F(ClipboardWritingTest, MarkersFollowTheSelection)
{
    Open("Hello world");
    struct TCase
    {
        const char* Name;
        int32_t Start;
        int32_t End;
        bool Block;
        bool ColumnBlock;
        bool NonWholeWords;
    };
    // In "Hello world", 0 to 5 is exactly "Hello" and 0 to 3 is "Hel"; a column block is marked as
    // such and also as not whole words.
    const TCase cases[] = {
        { "whole words", 0, 5, false, false, false },
        { "part of a word", 0, 3, false, false, true },
        { "a column block", 0, 5, true, true, true },
    };
    for (const TCase& c : cases) {
        Select(c.Start, c.End);
        Doc.Selection->Block = c.Block;
        Copy();
        EXPECT_EQ(Offers("application/x-pelorind-column-block"), c.ColumnBlock) << c.Name;
        EXPECT_EQ(Offers("application/x-pelorind-nonwhole-words"), c.NonWholeWords) << c.Name;
        EXPECT_FALSE(Offers("application/x-pelorind-table-selection")) << c.Name;
    }
}

TEST_F(ClipboardWritingTest, APlainCopyOffersTextOnly)
{
    Open("Hello world");
    Select(0, 5);
    // cfPlainCopy limits the copy to the two plain text types and the owner marker.
    Commands.Flags |= TCommandManager::cfPlainCopy;
    Copy();
    EXPECT_EQ(Types(), (std::set<std::string> { "text/plain", "text/plain;charset=utf-8",
                                                "application/x-pelorind-owner" }));
}

TEST_F(ClipboardWritingTest, AnEncryptedDocumentsHtmlNeverTouchesTheDisk)
{
    Open("Secret words");
    // Marking the document encrypted keeps its HTML in memory: the HTML is still offered, but the
    // HTML clip folder is never created.
    Doc.FormatCode = fmtEncrypted;
    Select(0, 6);
    Copy();
    EXPECT_NE(Bytes("text/html").find("<!--StartFragment-->"), std::string::npos);
    EXPECT_NE(Bytes("text/html").find("Secret"), std::string::npos);
    EXPECT_FALSE(fs::exists(HtmlClipFolder()));
    EXPECT_EQ(Manager.CopySourceFormat, fmtEncrypted);
}

TEST_F(ClipboardWritingTest, CopyHyperlinkPutsTheAddressesAsText)
{
    Open("{\\field{\\*\\fldinst HYPERLINK \"http://a.org/x\" \\\\l \"top\"}{\\fldrslt one}} and "
         "{\\field{\\*\\fldinst HYPERLINK \"http://b.org/\"}{\\fldrslt two}}");
    // The selection covers paragraph 0 except its last character.
    Select(0, Doc.Par(0)->Length() - 1);
    std::vector<TField*> links;
    Doc.CollectFieldsInFragment(*Doc.Selection, 255, links, ftHyperlink);
    ASSERT_EQ(links.size(), 2u);

    std::vector<TField*> none;
    // An empty list makes the copy take every hyperlink in the selection. The addresses are joined
    // by CRLF, and a \l bookmark is appended after '#'.
    Manager.HyperlinkFields = &none;
    Copy();
    EXPECT_EQ(Bytes("text/plain"), "http://a.org/x#top\r\nhttp://b.org/");

    std::vector<TField*> second { links[1] };
    // A non-empty list limits the copy to those fields.
    Manager.HyperlinkFields = &second;
    Copy();
    EXPECT_EQ(Bytes("text/plain"), "http://b.org/");
    Manager.HyperlinkFields = nullptr;
}

TEST_F(ClipboardWritingTest, ADragRendersOneFormatWithoutTouchingTheClipboard)
{
    Open("Hello world");
    Select(6, 11);
    // With a format named, CopySelection returns that format's bytes without publishing anything,
    // and a format it cannot render gives no value.
    EXPECT_EQ(Manager.CopySelection(Doc, CF_UNICODETEXT), ClipboardUnicodeBytes(u"world"));
    EXPECT_EQ(Manager.CopySelection(Doc, CF_TEXT), "world");
    EXPECT_FALSE(Manager.CopySelection(Doc, CF_BITMAP));
    EXPECT_TRUE(Clipboard.Items.empty());
}

TEST_F(ClipboardWritingTest, SetTextReplacesTheClipboard)
{
    // An empty text publishes nothing.
    Manager.SetText("");
    EXPECT_EQ(Clipboard.PublishCount, 0);
    // The text is published as UTF-8, so the single high byte becomes two bytes, and two items are
    // offered in all.
    Manager.SetText("http://example.org/caf\xE9");
    EXPECT_EQ(Bytes("text/plain"), "http://example.org/caf\xC3\xA9");
    EXPECT_EQ(Clipboard.Items.size(), 2u);
}
