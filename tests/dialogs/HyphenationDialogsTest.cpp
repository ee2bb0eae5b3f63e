/*
 * Tests the hyphenation dialogs by driving them as a user would: the options dialog behind the
 * hyphenation command, the customize dialog for a language's user patterns, and the manual
 * hyphenation dialog with its clickable break box. Each test opens a modal form through
 * RunCommand, DriveModalForm or DriveModalWindow and acts on its widgets inside the callback.
 * After the form closes, it checks the document's options, the language's user words or the values
 * the Show function handed back. The fixture starts from a one-paragraph document with no history,
 * so the undo checks count only the dialog's own step. TUserWordsScope empties a language's user
 * words for one test and puts them back afterwards.
 */
#include "dialogs/HyphenationDialogs.h"

#include "commands/CommandManager.h"
#include "commands/FileCommands.h"
#include "controls/DlgButtons.h"
#include "controls/EditW.h"
#include "controls/SpinButton.h"
#include "controls/UpDownEdit.h"
#include "dialogs/HyphenationBox.h"
#include "dialogs/LanguageDialogs.h"
#include "foundation/CommandNumbers.h"
#include "foundation/Options.h"
#include "foundation/Units.h"
#include "language/HyphManager.h"
#include "language/LanguageDialogServices.h"
#include "model/Doc.h"
#include "model/Formats.h"
#include "model/HyphenationOptions.h"
#include "support/DriveModal.h"
#include "support/RecordedMessages.h"
#include "support/SmallDialogDriving.h"
#include "support/TempDir.h"

#include <string>
#include <vector>

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

using Strings = std::vector<std::string>;

// The language passed straight to the Show functions. The dialogs name it "English (United
// States)" in their titles.
constexpr int32_t EnglishUS = 1033;

// The user's words of the language start empty and are put back afterwards.
class TUserWordsScope
{
public:
    // The initializers copy the live keys, forms and Modified flag out of m_data before the body
    // clears them. This only works because m_data is declared before the three copies, so
    // reordering the fields would read through an unbound reference.
    explicit TUserWordsScope(int32_t language)
        : m_data(GetHyphManager().GetLangData(language)), m_keys(m_data.UserKeys),
          m_forms(m_data.UserForms), m_modified(m_data.Modified)
    {
        m_data.UserKeys.clear();
        m_data.UserForms.clear();
        m_data.Modified = false;
    }
    // Copying is refused so that exactly one scope restores a given snapshot.
    TUserWordsScope(const TUserWordsScope&) = delete;
    TUserWordsScope& operator=(const TUserWordsScope&) = delete;
    // Writes back all three saved values whatever the test did, including a Modified flag that a
    // dialog set.
    ~TUserWordsScope()
    {
        m_data.UserKeys = m_keys;
        m_data.UserForms = m_forms;
        m_data.Modified = m_modified;
    }

    // Returns the manager's live data, not the snapshot, so tests see what the dialogs wrote into
    // it.
    TLangHyphData& Data() const { return m_data; }

private:
    // Held by reference, so clearing and restoring act on the hyphenation manager's own data for
    // the language.
    TLangHyphData& m_data;
    Strings m_keys;
    Strings m_forms;
    bool m_modified;
};

// Adds a pattern in the customize dialog as a user does: typed, then "&Add".
void AddPattern(TCustomizeHyphForm& form, const QString& typed)
{
    TypeInto(*form.PatternEdt(), typed);
    // When the edit refuses the text, Add stays disabled; the failure then reports the typed
    // pattern.
    EXPECT_TRUE(form.AddBtn()->isEnabled()) << typed.toStdString();
    form.AddBtn()->click();
}

// Collects the item texts in row order, so whole lists can be compared at once.
QStringList ListTexts(const QListWidget& list)
{
    QStringList texts;
    for (int i = 0; i < list.count(); ++i)
        texts << list.item(i)->text();
    return texts;
}

// Clicks halfway down the box at the given x. Tests pass GapX(n), or GapX(n)+1, to aim at the gap
// after letter n.
void ClickGap(THyphenationBox& box, int32_t x)
{
    QTest::mouseClick(&box, Qt::LeftButton, {}, QPoint(x, box.height() / 2));
}

class HyphenationDialogsTest : public SmallDialogCommandTest
{
protected:
    HyphenationDialogsTest()
    {
        manager.SetExecutor(TCommandRange::File, &fileCommands);
        SetLanguageDialogServices(&LanguageDialogs());
        // Inches make the default zone read 0.25" and let a typed 0.5 mean half an inch.
        GetOptions().General.Measurements = muInches;
        Paragraphs({ "text" });
        // With the setup's edits dropped from history, CanUndo starts false and a single Undo
        // after OK must empty it.
        doc.FreeHistory();
    }
    ~HyphenationDialogsTest() override
    {
        // Uninstalls the services and restores the unit saved in m_unit.
        SetLanguageDialogServices(nullptr);
        GetOptions().General.Measurements = m_unit;
    }

    // The language the command works in: the caret's.
    int32_t Language() { return doc.GetLanguageAt(doc.Caret.Paragraph, doc.Caret.Offset); }

    TFileCommands fileCommands;

private:
    // A default member initializer runs before the constructor body, so this captures the user's
    // unit before it is switched to inches.
    const uint8_t m_unit { GetOptions().General.Measurements };
};

} // namespace

TEST_F(HyphenationDialogsTest, OptionsChangedOnOkAreOneUndoStep)
{
    const THyphenationOptions before = GetHyphenationOptions(doc);
    // A limit of 0 is what the dialog shows as "No limit".
    ASSERT_EQ(before.ConsecutiveLimit, 0);
    RunCommand<THyphOptForm>(cmHyphenation, [](THyphOptForm& form) {
        EXPECT_TRUE(form.windowTitle().startsWith(QStringLiteral("Hyphenation: ")));
        EXPECT_FALSE(form.AutoChkBx()->isChecked());
        EXPECT_TRUE(form.CapsChkBx()->isChecked());
        EXPECT_EQ(form.HyphZoneUpDnEdt()->text(), QStringLiteral("0.25\""));
        TUpDownEdit& limit = *form.ConsecHyphLimitUpDnEdt();
        EXPECT_EQ(limit.text(), QStringLiteral("No limit"));
        Shoot(form, "hyphenation-options");
        ExpectTextsWhole(form);

        // "No limit" both ways: a typed 0 shows the words, and the words read as 0.
        TypeInto(limit, QStringLiteral("2"));
        EXPECT_EQ(limit.Value(), 2);
        TypeInto(limit, QStringLiteral("0"));
        EXPECT_EQ(limit.text(), QStringLiteral("No limit"));
        EXPECT_EQ(limit.Value(), 0);
        // One step up from 0 gives the first real limit, 1.
        limit.Spin(1);
        EXPECT_EQ(limit.text(), QStringLiteral("1"));
        // The words are accepted in any case and still read as 0.
        TypeInto(limit, QStringLiteral("no LIMIT"));
        EXPECT_TRUE(limit.IsValid());
        EXPECT_EQ(limit.Value(), 0);

        // A zone out of range keeps the dialog open with the edit's warning.
        TypeInto(*form.HyphZoneUpDnEdt(), QStringLiteral("0.01"));
        TRecordedMessages::Clear();
        EXPECT_FALSE(PressOk(form));
        ASSERT_EQ(TRecordedMessages::Texts().size(), 1U);
        EXPECT_NE(TRecordedMessages::Texts()[0].find("between"), std::string::npos);

        // Automatic goes on and Caps goes off, so Flags ends up holding hoAutomatic alone.
        QTest::mouseClick(form.AutoChkBx(), Qt::LeftButton);
        QTest::mouseClick(form.CapsChkBx(), Qt::LeftButton);
        TypeInto(*form.HyphZoneUpDnEdt(), QStringLiteral("0.5"));
        TypeInto(limit, QStringLiteral("3"));
        EXPECT_TRUE(PressOk(form));
    });
    const THyphenationOptions after = GetHyphenationOptions(doc);
    EXPECT_EQ(after.Flags, THyphenationOptions::hoAutomatic);
    // The 0.5" typed in the dialog is stored as 720, so the zone is kept in units of 1/1440 inch.
    EXPECT_EQ(after.Zone, 720);
    EXPECT_EQ(after.ConsecutiveLimit, 3);
    ASSERT_TRUE(doc.CanUndo());
    // A single Undo takes back the flags, zone and limit together.
    doc.Undo(true);
    EXPECT_EQ(GetHyphenationOptions(doc), before);
    EXPECT_FALSE(doc.CanUndo()) << "one step";

    // Cancel changes nothing.
    RunCommand<THyphOptForm>(cmHyphenation, [](THyphOptForm& form) {
        QTest::mouseClick(form.AutoChkBx(), Qt::LeftButton);
        form.reject();
    });
    EXPECT_EQ(GetHyphenationOptions(doc), before);
    EXPECT_FALSE(doc.CanUndo());
}

// Words added through Customize belong to the options dialog's transaction. Cancel drops them and
// restores Modified; OK keeps them.
TEST_F(HyphenationDialogsTest, CancelTakesBackTheWordsCustomizeAdded)
{
    TUserWordsScope words(Language());
    const auto customize = [](THyphOptForm& form) {
        // The customize form is modal on top of the options form, so it is opened by a click from
        // inside the outer callback.
        DriveModalWindow<TCustomizeHyphForm>([&] { form.CustomizeBtn()->click(); },
                                             [](TCustomizeHyphForm& customize) {
                                                 AddPattern(customize, QStringLiteral("ta-ble"));
                                                 customize.OkBtn()->click();
                                             });
    };
    RunCommand<THyphOptForm>(cmHyphenation, [&](THyphOptForm& form) {
        customize(form);
        EXPECT_EQ(words.Data().UserForms, Strings { "ta-ble" });
        EXPECT_TRUE(words.Data().Modified);
        // Cancel goes through the button row, as a user's click would, rather than calling
        // reject().
        form.DlgButtons().RowButtons()[bkCancel]->click();
    });
    EXPECT_TRUE(words.Data().UserForms.empty());
    EXPECT_FALSE(words.Data().Modified);

    RunCommand<THyphOptForm>(cmHyphenation, [&](THyphOptForm& form) {
        customize(form);
        EXPECT_TRUE(PressOk(form));
    });
    // The stored key is the form with its hyphens removed, so "ta-ble" becomes "table".
    EXPECT_EQ(words.Data().UserKeys, Strings { "table" });
    EXPECT_TRUE(words.Data().Modified);
}

// When automatic hyphenation is on, the Manual button asks first. No returns to the dialog with
// Automatic still checked; Yes closes the dialog, returns hrManual and clears the flag in the
// options passed in.
TEST_F(HyphenationDialogsTest, ManualAsksBeforeSwitchingAutomaticOff)
{
    THyphenationOptions options;
    options.Flags = THyphenationOptions::hoAutomatic;
    int32_t result = -1;
    DriveModalForm<THyphOptForm>(
        [&] { result = ShowHyphenationOptions(options, EnglishUS); },
        [](THyphOptForm& form) {
            EXPECT_EQ(form.windowTitle(), QStringLiteral("Hyphenation: English (United States)"));
            TRecordedMessages::Clear();
            TRecordedMessages::Answer() = mrNo;
            form.ManualBtn()->click();
            ASSERT_EQ(TRecordedMessages::Texts().size(), 1U);
            // rfind with a start position of 0 only matches at the beginning, so this checks that
            // the message begins with the text.
            EXPECT_EQ(TRecordedMessages::Texts()[0].rfind("Manual and Automatic hyphenation", 0),
                      0U);
            EXPECT_TRUE(form.isVisible()) << "No returns to the dialog";
            EXPECT_TRUE(form.AutoChkBx()->isChecked());
            TRecordedMessages::Answer() = mrYes;
            form.ManualBtn()->click();
            EXPECT_FALSE(form.isVisible());
        });
    EXPECT_EQ(result, TLanguageDialogServices::hrManual);
    EXPECT_EQ(options.Flags, 0) << "automatic switched off";
}

// Keys and forms are parallel lists: each form is the hyphenated spelling and its key is the plain
// word. The dialog edits copies of them and writes them back only on OK.
TEST_F(HyphenationDialogsTest, CustomizeAddsReplacesAndDeletesWords)
{
    Strings keys { "apple" };
    Strings forms { "ap-ple" };
    TempDir dir;
    const std::string file = dir.File("patterns.txt");
    bool ok = false;
    DriveModalWindow<TCustomizeHyphForm>(
        [&] { ok = ShowCustomizeHyphenation(keys, forms, EnglishUS, "", nullptr); },
        [&](TCustomizeHyphForm& form) {
            EXPECT_EQ(form.windowTitle(),
                      QStringLiteral("Customize Hyphenation: English (United States)"));
            // Add stays disabled while the edit is empty.
            EXPECT_FALSE(form.AddBtn()->isEnabled());
            // The typed text is normalised: spaces are dropped, a double hyphen becomes one, and a
            // trailing hyphen is removed. This gives "com-bi-na-tion" with key "combination".
            AddPattern(form, QStringLiteral("com - bi--na-tion-"));
            EXPECT_EQ(ListTexts(*form.PatternLstBx()),
                      (QStringList { QStringLiteral("ap-ple"), QStringLiteral("com-bi-na-tion") }));
            EXPECT_EQ(form.Core().Keys()[1], "combination");

            // "comb-ination" has the same key as row 1, so the row is selected and Add becomes
            // Replace rather than a second entry.
            TypeInto(*form.PatternEdt(), QStringLiteral("comb-ination"));
            EXPECT_EQ(form.PatternLstBx()->currentRow(), 1);
            EXPECT_EQ(form.AddBtn()->text(), QStringLiteral("&Replace"));
            // Return presses the default button, which here replaces row 1's form.
            QTest::keyClick(form.PatternEdt(), Qt::Key_Return); // the default button
            EXPECT_EQ(ListTexts(*form.PatternLstBx()),
                      (QStringList { QStringLiteral("ap-ple"), QStringLiteral("comb-ination") }));
            Shoot(form, "hyphenation-customize");
            ExpectTextsWhole(form);

            // A click on the selected entry puts it into the edit.
            TypeInto(*form.PatternEdt(), QStringLiteral("co"));
            ASSERT_EQ(form.PatternLstBx()->currentRow(), 1);
            QListWidget& list = *form.PatternLstBx();
            QTest::mouseClick(list.viewport(), Qt::LeftButton, {},
                              list.visualItemRect(list.item(1)).center());
            EXPECT_EQ(form.PatternEdt()->text(), QStringLiteral("comb-ination"));

            // A click in the list puts the entry into the edit; Delete removes it.
            form.PatternLstBx()->setCurrentRow(0);
            EXPECT_EQ(form.PatternEdt()->text(), QStringLiteral("ap-ple"));
            // Delete removes the current row and fills the edit with the entry that now takes its
            // place.
            form.DelBtn()->click();
            EXPECT_EQ(ListTexts(*form.PatternLstBx()),
                      QStringList { QStringLiteral("comb-ination") });
            EXPECT_EQ(form.PatternEdt()->text(), QStringLiteral("comb-ination"));

            // Saved and loaded back as the file stands.
            EXPECT_TRUE(form.SaveToFile(file));
            AddPattern(form, QStringLiteral("zeb-ra"));
            EXPECT_TRUE(form.LoadFromFile(file));
            EXPECT_EQ(ListTexts(*form.PatternLstBx()),
                      QStringList { QStringLiteral("comb-ination") });
            EXPECT_TRUE(form.PatternEdt()->text().isEmpty());

            // OK with a pattern not added asks first; No keeps the dialog open.
            TypeInto(*form.PatternEdt(), QStringLiteral("ta-ble"));
            TRecordedMessages::Clear();
            TRecordedMessages::Answer() = mrNo;
            form.OkBtn()->click();
            ASSERT_EQ(TRecordedMessages::Texts().size(), 1U);
            EXPECT_EQ(TRecordedMessages::Texts()[0],
                      "Are you sure that you want to close this dialog without adding the "
                      "\"ta-ble\" pattern?");
            EXPECT_TRUE(form.isVisible());
            TRecordedMessages::Answer() = mrYes;
            form.OkBtn()->click();
            EXPECT_FALSE(form.isVisible());
        });
    EXPECT_TRUE(ok);
    // OK wrote the dialog's final lists back into the caller's vectors.
    EXPECT_EQ(forms, Strings { "comb-ination" });
    EXPECT_EQ(keys, Strings { "combination" });

    // Cancel leaves the lists alone.
    DriveModalWindow<TCustomizeHyphForm>(
        [&] { ok = ShowCustomizeHyphenation(keys, forms, EnglishUS, "wo-rd", nullptr); },
        [](TCustomizeHyphForm& form) {
            EXPECT_EQ(form.PatternEdt()->text(), QStringLiteral("wo-rd"));
            form.AddBtn()->click();
            form.CancelBtn()->click();
        });
    EXPECT_FALSE(ok);
    EXPECT_EQ(forms, Strings { "comb-ination" });
}

// The word has suggested breaks after letters 2 and 6, and the box starts on the last of them.
TEST_F(HyphenationDialogsTest, ManualDialogTakesTheClickedBreak)
{
    int32_t chosen = 0;
    bool answered = false;
    DriveModalWindow<TManualHyphForm>(
        [&] {
            // The arguments 3 and 1 are the left and right limits that the comments below refer
            // to.
            answered = ShowManualHyphenation("hyphenation", EnglishUS, { 2, 6 }, 3, 1, chosen);
        },
        [](TManualHyphForm& form) {
            EXPECT_EQ(form.windowTitle(),
                      QStringLiteral("Manual Hyphenation: English (United States)"));
            THyphenationBox& box = *form.HyphBox();
            EXPECT_TRUE(form.Lbl2()->isVisible());
            EXPECT_EQ(box.Core().Chosen(), 6);
            EXPECT_TRUE(form.YesBtn()->isEnabled());
            EXPECT_TRUE(form.YesBtn()->isDefault());
            // The break box is laid out no further left than the first label.
            EXPECT_GE(box.x(), form.Lbl1()->x());

            // Left of the left limit: the first allowed gap.
            ClickGap(box, box.GapX(1));
            EXPECT_EQ(box.Core().Chosen(), 2);
            // Gap 4 is not a suggestion, but it can still be chosen by clicking.
            ClickGap(box, box.GapX(4) + 1);
            EXPECT_EQ(box.Core().Chosen(), 4);
            ClickGap(box, 1);
            EXPECT_EQ(box.Core().Chosen(), 4) << "left of the first letter nothing changes";
            // The test ends on gap 6, so that is the value written to chosen.
            ClickGap(box, box.GapX(6) + 1);
            Shoot(form, "hyphenation-manual");
            ExpectTextsWhole(form);
            form.YesBtn()->click();
        });
    EXPECT_TRUE(answered);
    EXPECT_EQ(chosen, 6);
}

// With no suggestions, the box starts on NoBreak, Yes is disabled and No becomes the default
// button. Return therefore answers No, which still counts as answered, with chosen set to NoBreak;
// Cancel makes the call return false.
TEST_F(HyphenationDialogsTest, WordWithoutSuggestionsStartsWithoutABreak)
{
    int32_t chosen = 0;
    bool answered = false;
    DriveModalWindow<TManualHyphForm>(
        [&] { answered = ShowManualHyphenation("strengths", EnglishUS, {}, 2, 0, chosen); },
        [](TManualHyphForm& form) {
            EXPECT_FALSE(form.Lbl2()->isVisible());
            EXPECT_EQ(form.HyphBox()->Core().Chosen(), THyphBoxCore::NoBreak);
            EXPECT_FALSE(form.YesBtn()->isEnabled());
            EXPECT_TRUE(form.NoBtn()->isDefault());
            Shoot(form, "hyphenation-manual-none");
            QTest::keyClick(&form, Qt::Key_Return);
        });
    EXPECT_TRUE(answered);
    EXPECT_EQ(chosen, THyphBoxCore::NoBreak);

    DriveModalWindow<TManualHyphForm>(
        [&] { answered = ShowManualHyphenation("strengths", EnglishUS, {}, 2, 0, chosen); },
        [](TManualHyphForm& form) { form.CancelBtn()->click(); });
    EXPECT_FALSE(answered);
}

// The capitalised word reaches the customize edit in lower case. Adding a pattern for it makes the
// manual dialog recompute its breaks, to {6}, and choose that break.
TEST_F(HyphenationDialogsTest, CustomizeFromTheManualDialogSuggestsAgain)
{
    TUserWordsScope words(EnglishUS);
    int32_t chosen = 0;
    DriveModalWindow<TManualHyphForm>(
        [&] { ShowManualHyphenation("Strengths", EnglishUS, {}, 0, 0, chosen); },
        [&](TManualHyphForm& form) {
            DriveModalWindow<TCustomizeHyphForm>(
                [&] { form.CustomizeBtn()->click(); },
                [](TCustomizeHyphForm& customize) {
                    EXPECT_EQ(customize.PatternEdt()->text(), QStringLiteral("strengths"));
                    AddPattern(customize, QStringLiteral("streng-ths"));
                    customize.OkBtn()->click();
                });
            EXPECT_TRUE(words.Data().Modified);
            EXPECT_EQ(form.HyphBox()->Core().Breaks(), std::vector<int32_t> { 6 });
            EXPECT_EQ(form.HyphBox()->Core().Chosen(), 6);
            EXPECT_TRUE(form.Lbl2()->isVisible());
            form.YesBtn()->click();
        });
    EXPECT_EQ(chosen, 6);
}
