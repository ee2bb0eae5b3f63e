/*
 * Drives the main menu bar, a pop-up clipboard menu and a pop-up new-document menu built from menu
 * resources against a command manager. Every command range except 0 goes to a RecordingExecutor,
 * which logs each command id and the manager flags it ran with. The fixture sets up a
 * one-paragraph active document and the global manager before building the menus, and clears both
 * globals on destruction. Tests pop menus up before reading item text, enabling, tooltips or bold
 * fonts, pop them up again after a change to see the update, and trigger actions or send key
 * events to check which commands run.
 */
#include "commands/CommandExecutors.h"
#include "commands/CommandManager.h"
#include "commands/HelpCommands.h"
#include "commands/HotKeys.h"
#include "controls/CommandMenuWidgets.h"
#include "controls/MenuItem.h"
#include "documents/DocDispatcher.h"
#include "editing/OperationRequests.h"
#include "foundation/Memory.h"
#include "foundation/MenuResources.h"
#include "foundation/Options.h"
#include "model/Doc.h"
#include "model/Formats.h"
#include "model/RangeText.h"
#include "support/ParagraphBuilder.h"

#include <string>
#include <vector>

#include <QApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <gtest/gtest.h>

namespace {

// Claims every command id and keeps the order of runs together with the flags seen at each run.
class RecordingExecutor : public TCommandExecutor
{
public:
    bool Handles(int32_t /*commandId*/) const override { return true; }
    void Execute(TCommandManager& manager, int32_t commandId) override
    {
        Ran.push_back(commandId);
        SeenFlags.push_back(manager.Flags);
    }

    std::vector<int32_t> Ran;
    std::vector<uint32_t> SeenFlags;
};

// Depth-first over the container's actions and their submenus, returning the first item with the
// tag, or null when none has it.
TMenuItem* FindAction(const QWidget& container, int32_t tag)
{
    for (QAction* action : container.actions()) {
        auto* item = qobject_cast<TMenuItem*>(action);
        if (item && item->Tag() == tag)
            return item;
        if (action->menu()) {
            if (TMenuItem* found = FindAction(*action->menu(), tag))
                return found;
        }
    }
    return nullptr;
}

// An action with no tooltip of its own shows its text, which a menu does not repeat.
bool ShowsNoTooltip(const QAction& action)
{
    return action.toolTip().isEmpty() || action.toolTip() == action.iconText();
}

// The text of the command's first key after a tab; empty while it has none.
QString KeySuffix(int32_t tag)
{
    // Appending to an empty string leaves only the key text.
    return QString::fromStdString(GetHotKeyManager().AppendKeyText(tag, ""));
}

class EditMenuTest : public testing::Test
{
protected:
    EditMenuTest()
    {
        // Range 0 is skipped; every other range is sent to the recorder.
        for (int range = 1; range < CommandRangeCount; ++range)
            manager.SetExecutor(static_cast<TCommandRange>(range), &executor);
        // The manager and document are published before the menu is built and cleared in the
        // destructor, so no global keeps pointing at members of a destroyed fixture.
        SetCommandManager(&manager);
        doc.Par(0)->Format = DefaultParFormat();
        TParagraphBuilder(*doc.Par(0)).End();
        doc.ResetPagination();
        doc.SetCursorPos(0, 0, 0, 0);
        SetActiveDoc(&doc);
        BuildMainMenu();
    }
    ~EditMenuTest() override
    {
        SetActiveDoc(nullptr);
        SetCommandManager(nullptr);
    }

    void Type(const std::string& text)
    {
        TMemory memory;
        for (char c : text)
            memory.AppendByte(static_cast<uint8_t>(c));
        // All the text goes in as one request, so undo treats it as one text input step.
        doc.Perform(TInsertAtCaretRequest { .Text = memory, .Flags = 0 });
    }

    // The bar with the main menu, prepared as the main window builds it.
    void BuildMainMenu()
    {
        LoadMenuFromResource(mainMenu.Root(), "MAIN");
        manager.PrepareMenu(mainMenu.Root());
        mainMenu.BuildInto(bar);
    }

    QMenu* TopMenu(int index) { return bar.actions().value(index)->menu(); }

    // The top-level menu, shown as a click on the bar shows it.
    QMenu& OpenTopMenu(int index)
    {
        QMenu* menu = TopMenu(index);
        menu->popup(QPoint(0, 0));
        return *menu;
    }

    RecordingExecutor executor;
    // Declared after the executor, so the manager is destroyed before the executor it points to.
    TCommandManager manager;
    TDoc doc { TDocVisibility::WithWindow };
    QMenuBar bar;
    TCommandMenu mainMenu { TMenuKind::Main };
};

TEST_F(EditMenuTest, EditMenuNamesTheStepToUndoAndExplainsWhatIsUnavailable)
{
    Type("Hello");
    QMenu* edit = &OpenTopMenu(1);
    TMenuItem* undo = FindAction(*edit, 3840);
    ASSERT_NE(undo, nullptr);
    EXPECT_TRUE(undo->isEnabled());
    // The key is shown after a tab in the text but is not set as the action's shortcut.
    EXPECT_EQ(undo->text(), "&Undo text input\tCtrl+Z");
    EXPECT_TRUE(undo->shortcut().isEmpty());
    EXPECT_TRUE(ShowsNoTooltip(*undo));

    // Nothing is selected: Copy is unavailable and tells why.
    TMenuItem* copy = FindAction(*edit, 3340);
    ASSERT_NE(copy, nullptr);
    EXPECT_FALSE(copy->isEnabled());
    EXPECT_EQ(copy->toolTip(), "This command is currently unavailable because nothing is "
                               "selected in the active document.");
    EXPECT_TRUE(edit->toolTipsVisible());

    edit->grab().save("/tmp/h6-edit-menu.png");
    edit->hide();

    // After undoing, the same menu shows the step Redo would bring back.
    doc.Undo(true);
    edit->popup(QPoint(0, 0));
    // With the only step undone there is nothing left to name, so Undo shows its bare text and
    // key.
    EXPECT_EQ(undo->text(), "&Undo" + KeySuffix(3840));
    EXPECT_EQ(FindAction(*edit, 3860)->text(), "&Redo text input" + KeySuffix(3860));
    edit->hide();
}

// The Help items run once their executor is there; the update check is not built and says
// so, with or without an executor for its range.
TEST_F(EditMenuTest, HelpItemsRunThroughTheirExecutorAndTheUpdateCheckSaysItIsNotAvailableYet)
{
    THelpCommands helpCommands;
    // The same checks run once with the help executor and once without one. Contents follows the
    // executor, while the update check stays refused with the same tooltip.
    for (TCommandExecutor* executor : { static_cast<TCommandExecutor*>(&helpCommands),
                                        static_cast<TCommandExecutor*>(nullptr) }) {
        manager.SetExecutor(TCommandRange::Help, executor);
        QMenu& help = OpenTopMenu(6);
        TMenuItem* contents = FindAction(help, 100000);
        ASSERT_NE(contents, nullptr);
        EXPECT_EQ(contents->isEnabled(), executor != nullptr);
        TMenuItem* updates = FindAction(help, 101210);
        ASSERT_NE(updates, nullptr);
        EXPECT_FALSE(updates->isEnabled());
        EXPECT_EQ(updates->toolTip(), "This command is not available yet.");
        help.hide();
    }
    // helpCommands is local, so the range is cleared before it goes out of scope.
    manager.SetExecutor(TCommandRange::Help, nullptr);
}

// An open menu takes a letter typed with a Cyrillic or Greek layout as the Latin letter of
// its key.
TEST_F(EditMenuTest, AnOpenMenuChoosesByTheLatinLetterOfTheKey)
{
    QMenu& edit = OpenTopMenu(1);
    const QChar ef(u'\u0444'); // on the A key: Select &All
    // The event carries the Cyrillic text and the native scan code of the key. The menu matches
    // the item by that key, not by the typed character.
    QKeyEvent press(QEvent::KeyPress, ef.toUpper().unicode(), Qt::NoModifier, 38, 0, 0,
                    QString(ef));
    QApplication::sendEvent(&edit, &press);
    EXPECT_EQ(executor.Ran, std::vector<int32_t> { 3740 });
    edit.hide();
}

TEST_F(EditMenuTest, MainMenuMirrorsTheTreeAndHidesGeneratedListPlaceholders)
{
    QStringList titles;
    for (const QAction* action : bar.actions())
        titles << action->text();
    EXPECT_EQ(titles,
              (QStringList { "&File", "&Edit", "F&ormat", "&Insert", "&View", "&Tools", "&Help" }));
    // The placeholders stay in the tree for generated lists but are not visible.
    for (int32_t tag :
         { cmFavoritesPlaceholder, cmRecentDocumentsPlaceholder, cmWindowListPlaceholder }) {
        TMenuItem* placeholder = FindAction(bar, tag);
        ASSERT_NE(placeholder, nullptr) << tag;
        EXPECT_FALSE(placeholder->isVisible()) << tag;
    }
}

TEST_F(EditMenuTest, ClicksRunTheCommandAndSayWhetherThePopUpMenuSentIt)
{
    OpenTopMenu(1);
    FindAction(bar, 3740)->trigger(); // Select All
    TopMenu(1)->hide();

    QMenu popup;
    // Built like the main menu but as a pop-up, so commands it sends carry cfFromPopupMenu.
    TCommandMenu context(TMenuKind::Other, &popup);
    LoadMenuFromResource(context.Root(), "CLIPBRD");
    manager.PrepareMenu(context.Root());
    context.BuildInto(popup);
    bool ownHandlerRan = false;
    // Replaces the click handler of the first item; triggering 3420 then runs this handler, and
    // the executor never sees that id.
    context.Root().Children[0].OnClick = [&](const TMenuNode& node) {
        ownHandlerRan = node.Tag == 3420;
    };
    Type("ab");
    SetRanges(*doc.Selection, "0:0-0:2"); // Copy needs a selection
    // The caret is put at the selection's start so the document state agrees with the selection
    // set above.
    doc.Caret = doc.Selection->Item(0).Start;
    popup.popup(QPoint(0, 0));
    FindAction(popup, 3340)->trigger();
    FindAction(popup, 3420)->trigger();
    popup.hide();

    EXPECT_EQ(executor.Ran, (std::vector<int32_t> { 3740, 3340 }));
    ASSERT_EQ(executor.SeenFlags.size(), 2u);
    EXPECT_EQ(executor.SeenFlags[0] & TCommandManager::cfFromPopupMenu, 0u);
    EXPECT_NE(executor.SeenFlags[1] & TCommandManager::cfFromPopupMenu, 0u);
    EXPECT_TRUE(ownHandlerRan);
}

TEST_F(EditMenuTest, DefaultItemOfAPopUpMenuIsBold)
{
    // A reference into global options; the old value is kept and written back at the end so later
    // tests see it unchanged.
    uint8_t& defaultFormat = GetOptions().General.DefDocTemplates.DefaultFormat;
    const uint8_t saved = defaultFormat;
    // Format 1 makes 1001 the bold default item; format 0 makes it 1000.
    defaultFormat = 1;
    QMenu popup;
    TCommandMenu menu(TMenuKind::Other, &popup);
    LoadMenuFromResource(menu.Root(), "NEW");
    manager.PrepareMenu(menu.Root());
    menu.BuildInto(popup);
    popup.popup(QPoint(0, 0));
    EXPECT_TRUE(FindAction(popup, 1001)->font().bold());
    EXPECT_FALSE(FindAction(popup, 1000)->font().bold());
    EXPECT_EQ(popup.defaultAction(), FindAction(popup, 1001));

    popup.hide();
    defaultFormat = 0;
    // Popping up again rebuilds the item state, so the new default takes the bold font and the
    // default action.
    popup.popup(QPoint(0, 0));
    EXPECT_FALSE(FindAction(popup, 1001)->font().bold());
    EXPECT_EQ(popup.defaultAction(), FindAction(popup, 1000));
    popup.hide();
    defaultFormat = saved;
}

} // namespace
