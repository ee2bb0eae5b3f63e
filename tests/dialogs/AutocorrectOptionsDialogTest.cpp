/*
 * Tests the AutoCorrect options dialog and the smaller dialogs it opens for French (France). The
 * fixture puts a resource table in front of the program's own, so that a known set of seven French
 * pairs is the built-in list. It saves the autocorrect options and restores them afterwards. Open
 * shows the dialog through ShowAutocorrectOptions inside DriveModalForm, and the driver must end
 * it with OK or Cancel. The tests check several behaviours: that Cancel undoes edits made to the
 * live options, the rules for adding and replacing pairs, and file load and save. They also cover
 * how removed built-in pairs are written to settings, and the spacing, flag, exception and
 * file-extension editors.
 */
#include "dialogs/AutocorrectOptionsDialog.h"

#include "commands/FileCommands.h"
#include "controls/EditW.h"
#include "dialogs/LanguageDialogs.h"
#include "dialogs/StringListEditor.h"
#include "foundation/CommandNumbers.h"
#include "foundation/IniFile.h"
#include "foundation/Options.h"
#include "foundation/OptionsHolder.h"
#include "foundation/Resources.h"
#include "language/AutocorrectLangOptions.h"
#include "language/AutocorrectManager.h"
#include "language/LanguageDialogServices.h"
#include "platform/Files.h"
#include "support/RecordedMessages.h"
#include "support/SmallDialogDriving.h"
#include "support/TempDir.h"

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include <QCheckBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <gtest/gtest.h>

namespace {

using TAc = TAutocorrectOptions;

constexpr int32_t FrenchFrance = 1036;
constexpr int32_t French = 12;

// French pairs with the markup the list draws: no-break spaces and superscripts.
const std::string FrenchPairs = std::string(" !\t^s^!\n \xBB\t^s^\xBB\n1er \t1^^er^s^\n") +
                                "cm3\tcm^^3\nCie\tC^^ie\nE=\t\x80\nqeu\tque\n";
// Number of tab-separated lines in FrenchPairs; several tests compare list sizes against it.
constexpr int32_t FrenchPairCount = 7;

// A click on a check box's mark: the box may be wider than its mark and text.
void ClickBox(QAbstractButton* box)
{
    // Clicks half a height in from the top-left corner, inside the square where the mark is drawn,
    // rather than at the box's center.
    QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(box->height() / 2, box->height() / 2));
}

QStringList ListTexts(const QListWidget& list)
{
    QStringList texts;
    // Collects the texts of the rows in list order, so a test can compare the whole list at once.
    for (int i = 0; i < list.count(); ++i)
        texts << list.item(i)->text();
    return texts;
}

class AutocorrectOptionsDialogTest : public SmallDialogCommandTest
{
protected:
    // The French entry is pushed first so it is found before the program's resources, while menus
    // and hints still load from ResourceTable.
    AutocorrectOptionsDialogTest()
    {
        // The French pairs first, then the program's own resources (menus, hints, glyphs).
        m_table.push_back({ "TXT", "RPLCTXT_12",
                            reinterpret_cast<const uint8_t*>(FrenchPairs.data()),
                            FrenchPairs.size() });
        m_table.insert(m_table.end(), ResourceTable, ResourceTable + ResourceTableCount);
        ReplaceResourceTable(m_table);
        TAutocorrectManager::Destroy();
        // File commands are routed here so the dialog's load and save actions have an executor.
        manager.SetExecutor(TCommandRange::File, &fileCommands);
        SetLanguageDialogServices(&LanguageDialogs());
    }
    ~AutocorrectOptionsDialogTest() override
    {
        SetLanguageDialogServices(nullptr);
        TAutocorrectManager::Destroy();
        ReplaceResourceTable({});
        // Options changed by a test are written back from the copy taken when the fixture was
        // built.
        GetOptions().Autocorrect = m_saved;
    }

    static TAutocorrectLangOptions& FrenchOptions()
    {
        return TAutocorrectManager::GetLangOptions(FrenchFrance);
    }

    // Opens the options of French France; drive leaves them with OK or Cancel.
    static bool Open(const std::function<void(TAutocorrectOptionsForm&)>& drive,
                     const std::u16string& word = {})
    {
        bool ok = false;
        // ShowAutocorrectOptions runs modally; drive is called on the shown form, and ok receives
        // the dialog's result once drive closes it.
        DriveModalForm<TAutocorrectOptionsForm>(
            [&] { ok = ShowAutocorrectOptions(FrenchFrance, word); }, drive);
        return ok;
    }

    TFileCommands fileCommands;
    TempDir dir;

private:
    std::vector<TResourceEntry> m_table;
    // Initialized before the constructor body runs, so it holds the options exactly as they were
    // before the test.
    const TAc m_saved { GetOptions().Autocorrect };
};

} // namespace

TEST_F(AutocorrectOptionsDialogTest, CommandEightHundredSixtyOpensTheOptionsOfTheTypingLanguage)
{
    // With no language given, the command opens the options of the typing language, which here is
    // English.
    ASSERT_TRUE(manager.IsCommandEnabled(cmAutocorrectOptions));
    RunCommand<TAutocorrectOptionsForm>(cmAutocorrectOptions, [](TAutocorrectOptionsForm& form) {
        EXPECT_TRUE(form.windowTitle().startsWith(QStringLiteral("AutoCorrect Options: English")));
        EXPECT_FALSE(form.MoreOptBtn()->isVisible()) << "English has no switches of its own";
    });
}

TEST_F(AutocorrectOptionsDialogTest, CancelGivesBackThePairsTheSwitchesAndTheQuoteStyle)
{
    TAutocorrectLangOptions& french = FrenchOptions();
    // Sets every switch bit that is known and returns the same value, so the value after Cancel
    // can be compared with it.
    const uint16_t word = GetOptions().Autocorrect.Flags = 0xEBFF;
    ASSERT_EQ(french.RplcTxt.Count(), FrenchPairCount);
    ASSERT_EQ(french.Quotes, 1);
    const bool ok = Open([&](TAutocorrectOptionsForm& form) {
        EXPECT_EQ(form.windowTitle(), QStringLiteral("AutoCorrect Options: French (France)"));
        EXPECT_EQ(form.RplcLstBx()->count(), FrenchPairCount);
        EXPECT_EQ(form.RplcLstBx()->item(0)->text(), QStringLiteral(" !"));
        EXPECT_EQ(form.RplcLstBx()->currentRow(), -1) << "nothing selected at first";
        EXPECT_TRUE(form.QuotesRadBtn(1)->isChecked());
        EXPECT_TRUE(form.MoreOptBtn()->isVisible());
        EXPECT_FALSE(form.OrdinalBtn()->isVisible()) << "the built-in ordinals are not the user's";
        EXPECT_TRUE(form.Switch(TAc::acSuperscriptOrdinals)->isEnabled());
        ExpectTextsWhole(form);
        Shoot(form, "autocorrect-options-1036");

        form.RplcLstBx()->setCurrentRow(0);
        EXPECT_EQ(form.RplcEdt()->text(), QStringLiteral(" !"));
        EXPECT_EQ(form.WithEdt()->text(), QStringLiteral("^s^!"));
        // Deleting twice removes the selected row and then the row that takes its place, leaving
        // five pairs.
        form.DelBtn()->click();
        form.DelBtn()->click();
        EXPECT_EQ(form.RplcLstBx()->count(), FrenchPairCount - 2);
        ClickBox(form.Switch(TAc::acReplaceText));
        ClickBox(form.Switch(TAc::acAsYouType));
        ClickBox(form.QuotesRadBtn(3));
        ClickBox(form.RplcQuotesChkBx());
        // The two switch clicks clear bits 0x01 and 0x20, which turns 0xEBFF into 0xEBDE. The
        // change shows in the options at once, and every other bit is kept.
        EXPECT_EQ(GetOptions().Autocorrect.Flags, 0xEBDE) << "at once, the hidden bits kept";
        EXPECT_EQ(french.Quotes, 3);
        EXPECT_FALSE(french.AllowQuotes);
        // Unchecking the quote-replacement box disables the style radio buttons and clears
        // AllowQuotes on the language.
        EXPECT_FALSE(form.QuotesRadBtn(0)->isEnabled());
        form.DlgButtons().RowButtons()[bkCancel]->click();
    });
    // Cancel must restore the switches, the deleted pairs, the quote style and AllowQuotes, even
    // though each change had already reached the live options.
    EXPECT_FALSE(ok);
    EXPECT_EQ(GetOptions().Autocorrect.Flags, word);
    EXPECT_EQ(french.RplcTxt.Count(), FrenchPairCount);
    EXPECT_GE(french.FindReplacement(" !"), 0);
    EXPECT_EQ(french.Quotes, 1);
    EXPECT_TRUE(french.AllowQuotes);
}

TEST_F(AutocorrectOptionsDialogTest, PairsAreAddedAndReplacedAndAKeyHasThirtyTwoCharacters)
{
    const bool ok = Open([&](TAutocorrectOptionsForm& form) {
        EXPECT_FALSE(form.AddBtn()->isEnabled());
        // Forty characters are typed, but the edit keeps only MaxKeyLength of them.
        TypeInto(*form.RplcEdt(), QStringLiteral("abcdefghijklmnopqrstuvwxyz0123456789ABCD"));
        EXPECT_EQ(form.RplcEdt()->text().size(), TAutocorrectPairs::MaxKeyLength);

        // An existing key, whatever its case, can be replaced, not added.
        TypeInto(*form.RplcEdt(), QStringLiteral("QEU"));
        // Typing a key selects the existing pair whose key matches it regardless of case, and Add
        // stays off for it.
        EXPECT_EQ(form.RplcLstBx()->currentItem()->text(), QStringLiteral("qeu"));
        EXPECT_FALSE(form.AddBtn()->isEnabled());
        TypeInto(*form.WithEdt(), QStringLiteral("que"));
        // Replace is enabled because QEU differs from the stored key in case, even though the
        // replacement is the same.
        EXPECT_TRUE(form.RplcBtn()->isEnabled()) << "QEU is another key than qeu";
        TypeInto(*form.RplcEdt(), QStringLiteral("qeu"));
        // With the key and the replacement exactly as stored, there is nothing to replace.
        EXPECT_FALSE(form.RplcBtn()->isEnabled()) << "the pair stands as typed already";
        TypeInto(*form.WithEdt(), QStringLiteral("queue"));
        form.RplcBtn()->click();
        EXPECT_EQ(FrenchOptions().GetReplacePair(FrenchOptions().FindReplacement("qeu")).With,
                  u"queue");

        TypeInto(*form.RplcEdt(), QStringLiteral("apres"));
        TypeInto(*form.WithEdt(), QStringLiteral("apr^^es"));
        ASSERT_TRUE(form.AddBtn()->isEnabled());
        form.AddBtn()->click();
        ASSERT_NE(form.RplcLstBx()->currentItem(), nullptr);
        EXPECT_EQ(form.RplcLstBx()->currentItem()->text(), QStringLiteral("apres"));
        // After Add, the new pair is selected and Add is disabled, since its key now exists.
        EXPECT_FALSE(form.AddBtn()->isEnabled());

        // OK with a pair typed but not added asks first; No stays.
        TypeInto(*form.RplcEdt(), QStringLiteral("ca"));
        TRecordedMessages::Clear();
        TRecordedMessages::Answer() = mrNo;
        // A typed key that was not added prompts a confirmation; answering No keeps the dialog
        // open and leaves PressOk false.
        EXPECT_FALSE(PressOk(form));
        ASSERT_EQ(TRecordedMessages::Texts().size(), 1U);
        EXPECT_EQ(
            TRecordedMessages::Texts()[0],
            "Are you sure that you want close this dialog without adding \"ca\" to the list?");
        TRecordedMessages::Answer() = mrYes;
        EXPECT_TRUE(PressOk(form));
    });
    EXPECT_TRUE(ok);
    EXPECT_GE(FrenchOptions().FindReplacement("apres"), 0);
    // Confirming Yes closes the dialog without adding the pending pair.
    EXPECT_EQ(FrenchOptions().FindReplacement("ca"), -1);
}

TEST_F(AutocorrectOptionsDialogTest, AFileOfThreePairsLeavesThoseAndTheBuiltInOnesStoredAsDeleted)
{
    const std::string file = dir.File("pairs.txt");
    // The file uses CRLF line ends, and one of its three pairs is the same as a built-in pair.
    WriteFileAtomically(file, "teh\tthe\r\nadn\tand\r\n1er \t1^^er^s^\r\n");
    const std::string saved = dir.File("saved.txt");
    EXPECT_TRUE(Open([&](TAutocorrectOptionsForm& form) {
        // Loading replaces the whole list, which then shows the file's three keys sorted.
        ASSERT_TRUE(form.LoadFromFile(file));
        EXPECT_EQ(
            ListTexts(*form.RplcLstBx()),
            (QStringList { QStringLiteral("1er "), QStringLiteral("adn"), QStringLiteral("teh") }));
        EXPECT_TRUE(form.SaveToFile(saved));
        // A missing file fails to load.
        EXPECT_FALSE(form.LoadFromFile(dir.File("missing.txt")));
        EXPECT_TRUE(PressOk(form));
    }));
    // Saving writes the pairs in list order, CRLF-separated, with no line end after the last one.
    EXPECT_EQ(ReadWholeFile(saved), "1er \t1^^er^s^\r\nadn\tand\r\nteh\tthe");

    TIniFile store(dir.File("settings.ini"), IniFileMode::Write);
    store.KeyPrefix = SettingsKeyPrefix;
    FrenchOptions().SaveSettings(store);
    store.Flush();
    TIniFile read(dir.File("settings.ini"), IniFileMode::Read);
    // The French options are written under Autocorrect, then the language number, below the
    // program's own prefix.
    read.KeyPrefix =
        std::string(SettingsKeyPrefix) + "Autocorrect\\" + std::to_string(French) + "\\";
    // Only adn and teh are stored as user pairs; the 1er pair matches a built-in one and so is not
    // stored there.
    EXPECT_EQ(read.ReadLongString("RplcTxt", ""), "adn\t^_#U61006E006400||teh\t^_#U740068006500");
    std::string removed = read.ReadLongString("RplcTxt_Rmv", "");
    // Six built-in pairs are stored as removed (all seven except 1er). Entries are joined by a
    // double bar, so 5 joins give 10 bars.
    EXPECT_EQ(std::count(removed.begin(), removed.end(), '|'), 2 * (FrenchPairCount - 2))
        << "every built-in pair but 1er, itself again in the list: " << removed;
    EXPECT_EQ(removed.find("1er "), std::string::npos);

    // Restoring the defaults takes the user's pairs away again, after asking.
    EXPECT_TRUE(Open([&](TAutocorrectOptionsForm& form) {
        TRecordedMessages::Clear();
        TRecordedMessages::Answer() = mrNo;
        // Answering No to the restore question leaves the three loaded pairs; Yes brings back the
        // seven built-in ones.
        form.RestoreBtnClick();
        EXPECT_EQ(form.RplcLstBx()->count(), 3);
        TRecordedMessages::Answer() = mrYes;
        form.RestoreBtnClick();
        ASSERT_EQ(TRecordedMessages::Texts().size(), 2U);
        EXPECT_EQ(TRecordedMessages::Texts()[0],
                  "Do you want to restore the default \"Replace With\" pairs?");
        EXPECT_EQ(form.RplcLstBx()->count(), FrenchPairCount);
        EXPECT_TRUE(PressOk(form));
    }));
}

TEST_F(AutocorrectOptionsDialogTest, RemovingTheExclamationMarkFromSpacesBeforeMakesItAClosingSign)
{
    TAutocorrectLangOptions& french = FrenchOptions();
    // The exclamation mark starts out not marked in SepR.
    ASSERT_FALSE(french.SepR['!']);
    EXPECT_TRUE(Open([&](TAutocorrectOptionsForm& form) {
        DriveModalForm<TAutocorrectRulesForm>(
            [&] { form.RulesBtn()->click(); },
            [&](TAutocorrectRulesForm& rules) {
                EXPECT_EQ(rules.windowTitle(), QStringLiteral("Smart Space Management"));
                QString before = rules.RightAdjEdt()->text();
                EXPECT_TRUE(before.contains(QLatin1Char('!'))) << before.toStdString();
                EXPECT_TRUE(before.contains(QChar(0x00BB)));
                EXPECT_TRUE(rules.LeftAdjEdt()->text().contains(QChar(0x00AB)))
                    << "French puts a space after the opening guillemet";
                Shoot(rules, "autocorrect-spacing-rules");
                ExpectTextsWhole(rules);
                // Removing the mark and its following space from the right-adjust edit must make
                // SepR true for it after OK, while other signs keep their entries.
                before.remove(QStringLiteral("! "));
                rules.RightAdjEdt()->setText(before);
                // Clicking the box turns off two spaces between sentences, as the check on
                // TwoSentSpcs after OK shows.
                ClickBox(rules.TwoSpacesChkBx());
                EXPECT_TRUE(PressOk(rules));
            });
        EXPECT_TRUE(PressOk(form));
    }));
    EXPECT_TRUE(french.SepR['!']);
    EXPECT_FALSE(french.SepR[0xBB]) << "the other signs keep their space";
    EXPECT_FALSE(french.TwoSentSpcs);
}

TEST_F(AutocorrectOptionsDialogTest, TheLanguagesOwnSwitchesAndItsExceptions)
{
    TAutocorrectLangOptions& french = FrenchOptions();
    // The French flags start with bit 1 clear; in the list below that bit is item 1, Separate
    // thousands with spaces.
    ASSERT_EQ(french.Flags, 0x7FFFFFFDU) << "thousands not separated";
    EXPECT_TRUE(Open([&](TAutocorrectOptionsForm& form) {
        DriveModalForm<TLangSpecificFlagsForm>(
            [&] { form.MoreOptBtn()->click(); },
            [](TLangSpecificFlagsForm& flags) {
                EXPECT_EQ(flags.windowTitle(), QStringLiteral("AutoCorrect - Additional Options"));
                QListWidget& list = *flags.FlagsLstBx();
                ASSERT_EQ(list.count(), 3);
                EXPECT_EQ(list.item(1)->text(), QStringLiteral("Separate thousands with spaces"));
                EXPECT_EQ(list.item(0)->checkState(), Qt::Checked);
                EXPECT_EQ(list.item(1)->checkState(), Qt::Unchecked);
                Shoot(flags, "autocorrect-language-flags");
                // Checking item 1 sets bit 0x2 and unchecking item 2 clears bit 0x4, which turns
                // 0x7FFFFFFD into 0x7FFFFFFB.
                list.item(1)->setCheckState(Qt::Checked);
                list.item(2)->setCheckState(Qt::Unchecked);
                EXPECT_TRUE(PressOk(flags));
            });
        DriveModalForm<TStrLstEditForm>(
            [&] { form.CapSentExceptBtn()->click(); },
            [](TStrLstEditForm& list) {
                EXPECT_EQ(list.windowTitle(), QStringLiteral("AutoCorrect Exceptions"));
                EXPECT_EQ(list.MainLbl()->text(), QStringLiteral("Do&n't capitalize after:"));
                TypeInto(*list.StrEdt(), QStringLiteral("av"));
                // An entry for Don't capitalize after must end in a period, so av is refused and
                // av. is accepted.
                EXPECT_FALSE(list.AddBtn()->isEnabled()) << "no abbreviation without its mark";
                TypeInto(*list.StrEdt(), QStringLiteral("av."));
                ASSERT_TRUE(list.AddBtn()->isEnabled());
                list.AddBtn()->click();
                EXPECT_TRUE(PressOk(list));
            });
        EXPECT_TRUE(PressOk(form));
    }));
    EXPECT_EQ(french.Flags, 0x7FFFFFFBU);
    EXPECT_GE(french.CapSentEx.IndexOf("av."), 0);
}

TEST_F(AutocorrectOptionsDialogTest, FileExtensionsAreKeptAsTheFileNameTestLooksThemUp)
{
    EXPECT_TRUE(Open([&](TAutocorrectOptionsForm& form) {
        DriveModalForm<TStrLstEditForm>(
            [&] { form.FileExtsBtn()->click(); },
            [](TStrLstEditForm& list) {
                EXPECT_EQ(list.windowTitle(), QStringLiteral("Supported File Extensions"));
                TypeInto(*list.StrEdt(), QStringLiteral(".md"));
                // An extension typed with its leading dot is refused. MD is accepted and is then
                // stored as md.
                EXPECT_FALSE(list.AddBtn()->isEnabled()) << "typed without its dot";
                TypeInto(*list.StrEdt(), QStringLiteral("MD"));
                list.AddBtn()->click();
                EXPECT_TRUE(PressOk(list));
            });
        EXPECT_TRUE(PressOk(form));
    }));
    const std::vector<std::string>& extensions = GetOptions().Autocorrect.FileExts;
    EXPECT_TRUE(std::is_sorted(extensions.begin(), extensions.end()));
    // The stored extensions must stay sorted so that binary_search can find one.
    EXPECT_TRUE(std::binary_search(extensions.begin(), extensions.end(), "md"));
}

TEST_F(AutocorrectOptionsDialogTest, AWordGivenGoesIntoTheReplaceEdit)
{
    Open(
        [](TAutocorrectOptionsForm& form) {
            EXPECT_EQ(form.RplcEdt()->text(), QStringLiteral("qeu"));
            EXPECT_EQ(form.RplcLstBx()->currentItem()->text(), QStringLiteral("qeu"));
            // Focus can only be checked when the dialog is the active window, so the test also
            // accepts a dialog that is not active.
            EXPECT_TRUE(form.WithEdt()->hasFocus() || !form.isActiveWindow());
            // Up and Down in the key edit move in the list.
            QTest::keyClick(form.RplcEdt(), Qt::Key_Up);
            EXPECT_EQ(form.RplcEdt()->text(), QStringLiteral("E="));
        },
        u"qeu");
}
