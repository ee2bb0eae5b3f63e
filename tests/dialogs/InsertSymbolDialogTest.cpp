/*
 * Tests the Insert Symbol tool window: opening it by command, showing a font's character, and
 * inserting it into the active document as one undo step. The tests also cover code checks in
 * decimal and hexadecimal, per-font favourites, modal picking, clip library files, hot keys,
 * special characters and the clipboard. TSymbolDialogs forwards the field dialog service entries
 * to the global Insert Symbol functions, so calls made through GetFieldDialogServices reach the
 * single form that InsertSymbolFormInstance returns. The fixture saves the internal options,
 * favourites and AutoCorrect flags, forces decimal codes and turns off AutoCorrect as you type. It
 * starts with "ab" and the caret between the letters, so each insert shows as the middle
 * character; the destructor frees the form and restores everything it saved.
 */
#include "dialogs/InsertSymbolDialog.h"

#include "commands/CommandManager.h"
#include "commands/EditCommands.h"
#include "commands/FieldDialogServices.h"
#include "commands/HotKeys.h"
#include "foundation/HotKeyText.h"
#include "documents/ClipLibrary.h"
#include "dialogs/CharMap.h"
#include "foundation/CommandNumbers.h"
#include "foundation/Options.h"
#include "foundation/OptionsHolder.h"
#include "model/Doc.h"
#include "model/DocumentHost.h"
#include "support/DocumentSelection.h"
#include "support/RecordedMessages.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include <QClipboard>
#include <QComboBox>
#include <QGuiApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QTabWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

// The Insert Symbol entries of the field dialog services, as the program fills them.
class TSymbolDialogs : public TFieldDialogServices
{
public:
    // Each override calls the free function of the same name. The leading :: picks the global
    // function rather than the member, which would call itself.
    bool HasInsertSymbolDialog() const override { return ::HasInsertSymbolDialog(); }
    void ActivateInsertSymbolDialog() override { ::ActivateInsertSymbolDialog(); }
    void ShowInsertSymbolForm(const std::string& fontName, int32_t symbol) override
    {
        ::ShowInsertSymbolForm(fontName, symbol);
    }
};

class InsertSymbolDialogTest : public testing::Test
{
protected:
    InsertSymbolDialogTest()
        : m_savedInternal(GetOptions().Internal),
          m_savedFavourites(GetOptionsHolder().FavoriteSymbols),
          m_savedAutocorrect(GetOptions().Autocorrect.Flags)
    {
        // Clearing the hex flag makes codes show in decimal, so 0xA9 reads "169".
        GetOptions().Internal.Flags &= ~TInternalOptions::ifSymbolCodesHex;
        // AutoCorrect would capitalise the word before an inserted symbol.
        GetOptions().Autocorrect.Flags &= static_cast<uint16_t>(~TAutocorrectOptions::acAsYouType);
        GetOptionsHolder().FavoriteSymbols.clear();
        BuildMainParagraphs(doc, { "ab" });
        PlaceCaret(doc, 0, 1);
        SetActiveDoc(&doc);
        // Routes the field dialog calls in the tests through TSymbolDialogs.
        SetFieldDialogServices(&dialogs);
    }
    ~InsertSymbolDialogTest() override
    {
        FreeInsertSymbolForm();
        SetFieldDialogServices(nullptr);
        SetActiveDoc(nullptr);
        GetOptions().Internal = m_savedInternal;
        GetOptionsHolder().FavoriteSymbols = m_savedFavourites;
        GetOptions().Autocorrect.Flags = m_savedAutocorrect;
    }

    // The window is activated through the service before the instance is dereferenced.
    TInsertSymbolForm& Form()
    {
        GetFieldDialogServices().ActivateInsertSymbolDialog();
        return *InsertSymbolFormInstance();
    }

    // Clearing first and then sending key clicks lets the edit react to each key as typing would,
    // which moves the grid to the typed code.
    void Type(const QString& text)
    {
        QLineEdit& edit = Form().CodeEdit();
        edit.clear();
        QTest::keyClicks(&edit, text);
    }

    // The document gets a window, as inserting into the active document needs.
    TDoc doc { TDocVisibility::WithWindow };
    TSymbolDialogs dialogs;
    TRecordedMessages messages;

private:
    // Saved by the constructor and restored by the destructor, together with the two fields below.
    TInternalOptions m_savedInternal;
    std::string m_savedFavourites;
    uint16_t m_savedAutocorrect;
};

} // namespace

TEST_F(InsertSymbolDialogTest, TheCommandOpensTheWindowAndInsertIsOneUndoStep)
{
    TEditCommands executor;
    TCommandManager manager;
    manager.SetExecutor(TCommandRange::Edit, &executor);
    manager.ExecuteCommand(cmSymbol);
    TInsertSymbolForm* form = InsertSymbolFormInstance();
    ASSERT_NE(form, nullptr);
    EXPECT_TRUE(form->isVisible());
    // With no other request, the window opens on the remembered default font, "Symbol".
    EXPECT_EQ(form->CharMap().FontName(), "Symbol"); // the remembered default

    // The document window's request: a character of a font, shown in the same window.
    GetFieldDialogServices().ShowInsertSymbolForm("DejaVu Sans", 0xA9);
    EXPECT_EQ(InsertSymbolFormInstance(), form);
    EXPECT_EQ(form->CharMap().CurrentCode(), 0xA9);
    // 0xA9 is 169 in decimal.
    EXPECT_EQ(form->CodeEdit().text(), "169");
    EXPECT_EQ(form->FontBox().currentText(), "DejaVu Sans");
    // The settings keep the main grid's font and character.
    EXPECT_EQ(GetOptions().Internal.InsertSymbol.FontName, "DejaVu Sans");
    EXPECT_EQ(GetOptions().Internal.InsertSymbol.Symbol, 0xA9);

    QTest::mouseClick(&form->InsertButton(), Qt::LeftButton);
    // The caret sat at offset 1, so the character lands between "a" and "b".
    EXPECT_EQ(doc.GetParagraphTextW(0), u"a\u00A9b");
    EXPECT_TRUE(form->isVisible()); // the tool window stays open
    // One Undo takes the whole insert back.
    doc.Undo(true);
    EXPECT_EQ(doc.GetParagraphTextW(0), u"ab");

    // A double-click in the grid inserts too.
    form->CharMap().SelectChar(u'\u00AE', "DejaVu Sans", -1, false);
    form->CharMap().OnDblClick();
    EXPECT_EQ(doc.GetParagraphTextW(0), u"a\u00AEb");
}

TEST_F(InsertSymbolDialogTest, CodesOutsideTheRangeAreRefused)
{
    TInsertSymbolForm& form = Form();
    form.ShowCharacter("DejaVu Sans", 0x41);
    // Each text is refused with the same message and nothing is inserted. 70000 and 65536 lie
    // above 0xFFFF, 31 lies below 32, the empty text and "12x" are not numbers, and the last text
    // overflows any integer.
    for (const char* text : { "70000", "65536", "31", "", "12x", "99999999999999999999" }) {
        SCOPED_TRACE(text);
        messages.Clear();
        Type(text);
        form.InsertClick();
        EXPECT_EQ(TRecordedMessages::Texts(),
                  std::vector<std::string> { "The specified number is invalid." });
        EXPECT_EQ(doc.GetParagraphTextW(0), u"ab");
    }
}

TEST_F(InsertSymbolDialogTest, ACodeTheFontLacksAndNoLeavesTheDocument)
{
    TInsertSymbolForm& form = Form();
    form.ShowCharacter("DejaVu Sans", 0x41);
    Type("57344"); // a private-use character DejaVu Sans lacks
    // Answering No to the offer made for a missing character leaves the document unchanged.
    TRecordedMessages::Answer() = mrNo;
    form.InsertClick();
    ASSERT_EQ(TRecordedMessages::Texts().size(), 1u);
    // rfind with a start position of 0 checks that the message begins with the quoted sentence.
    EXPECT_EQ(TRecordedMessages::Texts()[0].rfind(
                  "Sorry but the selected font has no character with code 57344.", 0),
              0u);
    EXPECT_EQ(doc.GetParagraphTextW(0), u"ab");
}

TEST_F(InsertSymbolDialogTest, HexadecimalCodes)
{
    TInsertSymbolForm& form = Form();
    form.ShowCharacter("DejaVu Sans", 0x41);
    // Switching to hex rewrites the shown code: 65 becomes "41".
    form.HexButton().click();
    EXPECT_EQ(form.CodeEdit().text(), "41");
    // Hex digits are accepted in either case; both texts move the grid to 0xAB.
    for (const char* text : { "AB", "ab" }) {
        Type(text);
        EXPECT_EQ(form.CharMap().CurrentCode(), 0xAB) << text;
    }
    form.DecButton().click();
    // Switching back shows 0xAB as 171.
    EXPECT_EQ(form.CodeEdit().text(), "171");
    // A code below 32 is left as typed on a switch.
    Type("20");
    form.HexButton().click();
    EXPECT_EQ(form.CodeEdit().text(), "20");
    // The chosen base is kept in the internal options flags.
    EXPECT_NE(GetOptions().Internal.Flags & TInternalOptions::ifSymbolCodesHex, 0u);
}

TEST_F(InsertSymbolDialogTest, FavouritesAreKeptPerFont)
{
    TInsertSymbolForm& form = Form();
    form.ShowCharacter("DejaVu Sans", 0xA9);
    // A favourite is one font and one code. Adding the same pair again only selects it, but the
    // same code in another font is a separate entry.
    form.AddFavourite();
    form.AddFavourite(); // already there: only selected
    EXPECT_EQ(form.Favourites().size(), 1u);
    form.ShowCharacter("DejaVu Serif", 0xA9);
    form.AddFavourite();
    ASSERT_EQ(form.Favourites().size(), 2u);
    EXPECT_EQ(form.FavCharMap().Model().CurrentIndex(), 1);
    // The stored string holds one line per favourite, the font and the decimal code separated by a
    // tab, with lines joined by a newline.
    EXPECT_EQ(GetOptionsHolder().FavoriteSymbols, "DejaVu Sans\t169\nDejaVu Serif\t169");

    // Inserting from the favourites takes the favourite's font.
    form.FavCharMap().SelectIndex(0, -1, false);
    form.FavCharMap().setFocus();
    form.FavCharMap().OnActivated();
    form.InsertClick();
    EXPECT_EQ(doc.GetParagraphTextW(0), u"a\u00A9b");

    // Deleting removes the selected favourite, here index 0. Removing the last one also empties
    // the stored string.
    form.DeleteFavourite();
    EXPECT_EQ(form.Favourites(), (std::vector<TFavSymbol> { { "DejaVu Serif", 169 } }));
    form.DeleteFavourite();
    EXPECT_TRUE(form.Favourites().empty());
    EXPECT_TRUE(GetOptionsHolder().FavoriteSymbols.empty());
}

// A pick runs the window modally on the caller's font, with the buttons renamed OK and Cancel.
// Cancel returns 0 and restores the previous font, character, scroll row, button text and saved
// settings, and the window stays open.
TEST_F(InsertSymbolDialogTest, CancelledPickReturnsZeroAndRestoresTheWindow)
{
    TInsertSymbolForm& form = Form();
    form.ShowCharacter("DejaVu Sans", 0x263A);
    const int32_t top = form.CharMap().Model().TopRow();

    QTimer::singleShot(0, &form, [&form] {
        EXPECT_EQ(form.InsertButton().text(), "OK");
        EXPECT_EQ(form.CloseButton().text(), "Cancel");
        EXPECT_EQ(form.CharMap().FontName(), "DejaVu Serif");
        form.CloseButton().click();
    });
    std::string font = "DejaVu Serif";
    EXPECT_EQ(ShowInsertSymbolDialog(font, 0x41, nullptr, TInsertSymbolForm::ModePickFont), 0);
    EXPECT_EQ(form.CharMap().FontName(), "DejaVu Sans");
    EXPECT_EQ(form.CharMap().CurrentCode(), 0x263A);
    EXPECT_EQ(form.CharMap().Model().TopRow(), top);
    EXPECT_EQ(form.InsertButton().text(), "Insert");
    EXPECT_TRUE(form.isVisible());
    EXPECT_EQ(GetOptions().Internal.InsertSymbol.FontName, "DejaVu Sans");
    EXPECT_EQ(GetOptions().Internal.InsertSymbol.Symbol, 0x263A);

    // OK returns the character and its font; allowed codes limit the grid meanwhile.
    const std::vector<char16_t> allowed { u'*', 0x2022, 0xB7 };
    QTimer::singleShot(0, &form, [&form] {
        EXPECT_EQ(form.CharMap().Model().Codes().size(), 3u);
        form.CharMap().SelectChar(0x2022, "DejaVu Sans", -1, false);
        form.InsertButton().click();
    });
    font = "DejaVu Sans";
    EXPECT_EQ(ShowInsertSymbolDialog(font, u'*', &allowed, TInsertSymbolForm::ModePickOne),
              0x2022);
    EXPECT_EQ(font, "DejaVu Sans");
    EXPECT_GT(form.CharMap().Model().Codes().size(), 3u);
    EXPECT_EQ(doc.GetParagraphTextW(0), u"ab");
}

TEST_F(InsertSymbolDialogTest, ClipsGoIntoTheSymbolsFolderUnderACleanName)
{
    const std::filesystem::path library(GetClipLibraryFolder());
    const std::filesystem::path symbols = library / "Symbols";
    // Only the files this test writes are removed, before and after.
    const std::vector<std::filesystem::path> written { symbols / "DejaVu Sans (#00065).rtf",
                                                       symbols / ".. .. Evil Name (#00065).rtf" };
    auto removeWritten = [&] {
        for (const std::filesystem::path& file : written)
            std::filesystem::remove(file);
    };
    removeWritten();
    TInsertSymbolForm& form = Form();
    struct TCase
    {
        const char* Font;
        const char* File;
    };
    for (const TCase& c : { TCase { "DejaVu Sans", "DejaVu Sans (#00065).rtf" },
                            // a name that is no file name: cleaned, and kept in the folder
                            TCase { "../../Evil/Name", ".. .. Evil Name (#00065).rtf" } }) {
        SCOPED_TRACE(c.Font);
        form.ShowCharacter(c.Font, 0x41);
        ASSERT_TRUE(form.AddToClipLibrary());
        EXPECT_TRUE(std::filesystem::is_regular_file(symbols / c.File));
    }
    EXPECT_FALSE(std::filesystem::exists(library.parent_path() / "Evil"));
    EXPECT_FALSE(std::filesystem::exists(library / "Evil"));
    // The clip holds the character as RTF.
    std::ifstream clip(symbols / "DejaVu Sans (#00065).rtf");
    // The clip is RTF that starts with "{\rtf" and names the font.
    const std::string rtf((std::istreambuf_iterator<char>(clip)), std::istreambuf_iterator<char>());
    EXPECT_EQ(rtf.rfind("{\\rtf", 0), 0u);
    EXPECT_NE(rtf.find("DejaVu Sans"), std::string::npos);
    // An invalid code writes nothing.
    Type("70000");
    // 70000 is no valid code, so adding fails.
    EXPECT_FALSE(form.AddToClipLibrary());
    // The stream is closed before the written files are removed.
    clip.close();
    removeWritten();
}

TEST_F(InsertSymbolDialogTest, HotKeyOfTheSymbolInTheCodeBox)
{
    std::vector<std::string>& lines = GetHotKeyManager().SymbolKeys();
    const std::vector<std::string> saved = lines;
    constexpr uint32_t Key = 0x0241; // some key: shown as its text
    // A symbol hot key line holds the font, the decimal code and the key, separated by tabs.
    lines = { "DejaVu Sans\t169\t" + std::to_string(Key) };
    TInsertSymbolForm& form = Form();
    form.ShowCharacter("DejaVu Sans", 0xA9);
    EXPECT_EQ(form.HotKeyEdit().text().toStdString(), DefaultHotKeyText(Key));
    EXPECT_TRUE(form.HotKeyButton().isEnabled());
    // The key belongs to the DejaVu Sans line only, so DejaVu Serif shows "(None)".
    form.ShowCharacter("DejaVu Serif", 0xA9); // the same code in another font has none
    EXPECT_EQ(form.HotKeyEdit().text(), "(None)");
    Type("70000"); // no usable code: nothing shown, nothing to change
    EXPECT_EQ(form.HotKeyEdit().text(), "");
    EXPECT_FALSE(form.HotKeyButton().isEnabled());
    // Restores the shared key list that the test replaced.
    lines = saved;
}

TEST_F(InsertSymbolDialogTest, SpecialCharactersAndTheClipboardGoThroughTheirCommands)
{
    TEditCommands executor;
    TCommandManager manager;
    // Every command range from 1 up is given the same executor, so the items' commands can run.
    for (int range = 1; range < CommandRangeCount; ++range)
        manager.SetExecutor(static_cast<TCommandRange>(range), &executor);
    SetCommandManager(&manager);
    TInsertSymbolForm& form = Form();

    // Each item shows its character (from the 8-bit code) and its command's first hot key.
    QListWidgetItem& copyright = *form.SpecialList().item(8);
    EXPECT_EQ(copyright.text(), "Copyright");
    EXPECT_EQ(copyright.data(Qt::UserRole).toString(), QString(QChar(0xA9)));
    EXPECT_EQ(form.SpecialList().item(0)->data(Qt::UserRole).toString(), QString(QChar(0x2014)));
    const std::vector<uint32_t> keys = GetHotKeyManager().GetCommandKeys(3011);
    EXPECT_EQ(form.SpecialList().item(0)->data(Qt::UserRole + 1).toString().toStdString(),
              keys.empty() ? std::string() : DefaultHotKeyText(keys.front()));

    // The item's command inserts the special character into the document.
    form.Pages().setCurrentIndex(1);
    form.SpecialList().setCurrentRow(8); // Copyright
    form.InsertButton().click();
    EXPECT_EQ(doc.GetParagraphTextW(0), u"a\u00A9b");

    // Its clip is named after it, "/" made "_".
    const std::filesystem::path file =
        std::filesystem::path(GetClipLibraryFolder()) / "Symbols" / "1_4 Em Space.rtf";
    std::filesystem::remove(file);
    form.SpecialList().setCurrentRow(7);
    EXPECT_TRUE(form.AddToClipLibrary());
    EXPECT_TRUE(std::filesystem::is_regular_file(file));
    std::filesystem::remove(file);
    // Adding a clip writes a file only and leaves the document as it was.
    EXPECT_EQ(doc.GetParagraphTextW(0), u"a\u00A9b"); // the document is left alone

    // The clipboard gets the character of the code box.
    form.Pages().setCurrentIndex(0);
    form.ShowCharacter("DejaVu Sans", 0x263A);
    EXPECT_TRUE(form.SendToClipboard());
    // The clipboard gets the code box's character.
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QString(QChar(0x263A)));
    SetCommandManager(nullptr);
}

TEST_F(InsertSymbolDialogTest, ACodeTheFontLacksIsSearchedInTheInstalledFonts)
{
    TInsertSymbolForm& form = Form();
    form.ShowCharacter("Symbol", 0x61);
    // 336 is U+0150, which the Symbol face lacks. A Yes answer switches the grid and the font box
    // to an installed face that has the character.
    Type("336"); // U+0150, which the symbol face lacks
    TRecordedMessages::Answer() = mrYes;
    form.InsertClick();
    ASSERT_EQ(TRecordedMessages::Texts().size(), 1u);
    // A face that has it is chosen, with the character; nothing is inserted yet.
    EXPECT_NE(form.CharMap().FontName(), "Symbol");
    EXPECT_EQ(form.FontBox().currentText().toStdString(), form.CharMap().FontName());
    EXPECT_EQ(form.CharMap().CurrentCode(), 0x150);
    EXPECT_EQ(doc.GetParagraphTextW(0), u"ab");
    // The second Insert, now in a face that has the character, inserts it.
    form.InsertClick();
    EXPECT_EQ(doc.GetParagraphTextW(0), u"a\u0150b");
}
