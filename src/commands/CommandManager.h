#pragma once

#include "commands/CommandIds.h"
#include "foundation/CommandNumbers.h"
#include "foundation/CommandState.h"
#include "model/VarCommandParam.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <utility>
#include <vector>

class TCommandExecutor;
class TDoc;
class TEnableTest;
struct TMenuNode;

// The clipboard requests a command window receives from outside the document view.
enum class TClipboardMessage
{
    Cut,
    Copy,
    Paste,
    Clear,
};

// Check states of commands: on, off, or mixed over the selection.
inline constexpr uint8_t csChecked = 0;
inline constexpr uint8_t csUnchecked = 1;
inline constexpr uint8_t csMixed = 2;

// Where a menu is shown: some rules differ between the main menu and the others.
enum class TMenuKind : uint8_t
{
    Main,
    Other,
};

// A list of commands with their texts, as the hot-key dialog shows them.
using TCommandList = std::vector<std::pair<std::string, int32_t>>;

// The one object that turns a command identifier into action: whether it may run now and
// why not, whether its toggle is on, its texts, its menus, and running it through the
// executor of its range on the command-target document.
class TCommandManager : public TCommandState
{
public:
    TCommandManager();
    // Uninstalls itself when it is the installed one, so that nothing keeps a pointer to
    // it.
    ~TCommandManager() override;

    bool RunsCommands() const override { return true; }

    // --- Running and enabling -------------------------------------------------------
    // Runs a plain command when it is enabled; never raises on an unknown or disabled
    // one. Always notes the user's input.
    void ExecuteCommand(int32_t commandId) override;
    // Runs a value command (200000-217999) with its parameter when it is enabled.
    void ExecuteVarCommand(int32_t commandId, const TVarCommand_Param& param) override;
    // Whether the command may run now; records the reason when not.
    bool IsCommandEnabled(int32_t commandId) override;
    // Whether the plain command's enabling rule lets it run, whether or not anything runs
    // it yet; records the reason as IsCommandEnabled does. For a part of a control that
    // does other work under the command's number (the Quick Tables menu of the Insert
    // table button).
    bool IsCommandRuleMet(int32_t commandId);
    // csChecked, csUnchecked or csMixed.
    uint8_t GetCommandCheckState(int32_t commandId);
    // The reason text of the outermost enable test that last ran, placeholders filled;
    // empty when it has none.
    std::string GetDisabledReason() const;
    // What a greyed command tells in its tooltip, its hints and the message of its hot
    // key, about the outermost enable test that last ran: "<subject> is not available
    // yet." for an unbuilt command, else "<subject> is currently unavailable because
    // <reason>."; empty when the test gave no reason.
    std::string GetDisabledSentence(const std::string& subject = "This command") const;
    // The paste command that fits the clipboard and the caret: 3360, 3381, 3382 or 3383.
    int32_t GetPasteVariant();

    // Runs the Edit command of a clipboard request; while that command is disabled
    // the request is swallowed all the same.
    void HandleClipboardMessage(TClipboardMessage message);
    // The click of a command item or button; fromPopupMenu when the item belongs to a
    // context menu, which the command sees as Flags bit cfFromPopupMenu.
    void CommandClick(int32_t tag, bool fromPopupMenu);

    // The executor of a range; nullptr removes it. Not owned. A command of a range
    // without an executor, or one its executor does not handle, is disabled: as not
    // available yet when the unbuilt-command table lists it, else without a reason.
    void SetExecutor(TCommandRange range, TCommandExecutor* executor);
    TCommandExecutor* Executor(TCommandRange range) const;
    // Whether something runs the plain command once it is enabled: the executor of its
    // range, or nothing to run (menu-only numbers, the items of shared submenus).
    bool HasExecutorFor(int32_t commandId) const;

    // Records the reason at the depth of the enable test that runs (the rules call it).
    void SetDisabledReason(uint8_t code);
    uint8_t DisabledReasonAt(size_t depth) const;
    // -1 while no enable test runs; 0 for the outermost one.
    int32_t EnableTestDepth() const { return m_enableTestDepth; }

    // --- Texts ------------------------------------------------------------------------
    // Texts are UTF-8.
    // Reads the hint resources on the first call; later calls do nothing.
    void LoadHintResources();
    // The one-line hint; with the hot key "%s (%s)"; with the category
    // "%s (Category: %s)"; unknown: "Unknown command" unless quiet, else empty.
    std::string GetCommandHint(int32_t commandId, bool withHotKey, bool withCategory,
                               bool quiet);
    // The display text of the command's first hot key, or empty.
    std::string GetCommandHotKeyText(int32_t commandId);
    // The marked-up tooltip of a command-bar button, and the help id for F1 (0 for none).
    std::string GetCommandTooltip(int32_t commandId, int32_t& helpId);
    // The caption of a value item of kind 0 font, 1 font size, 2 font colour, 3
    // highlight colour.
    std::string GetVarCommandCaption(uint8_t kind, const TVarCommand_Param& param) const;
    // The menu caption of the clipboard commands ("&Paste" for any other identifier).
    static std::string GetClipboardCommandCaption(int32_t commandId);
    // Adds the commands of the toolbar rows of the mask's bits 0-29 that the list does
    // not hold yet, each with its short hint.
    void AddCategoryCommands(TCommandList& list, uint32_t rowMask);

    // --- Menus ------------------------------------------------------------------------
    // Once after a menu was built: click handlers and hot-key texts.
    void PrepareMenu(TMenuNode& menu);
    // Before a menu is shown: enabled, checked, visible and computed captions, and the
    // repair of doubled accelerators of its top-level items.
    void UpdateMenu(TMenuNode& menu, TMenuKind kind);

    // The generated blocks of the main menu, rebuilt when their Flags bit is set; the
    // main menu's update runs all three.
    void RebuildDynamicMenus(TMenuNode& mainMenu);
    void RebuildFavoritesMenus(TMenuNode& mainMenu);
    void RebuildRecentDocumentsMenus(TMenuNode& mainMenu);
    void RebuildWindowListMenus(TMenuNode& mainMenu);
    // Insert the generated items into the item's children at the position.
    void BuildFavoritesMenu(TMenuNode& item, size_t index);
    void BuildRecentDocumentsMenu(TMenuNode& item, size_t index);
    void BuildWindowListMenu(TMenuNode& item, size_t index);
    // Click handlers of generated items.
    void FavoriteClick(const TMenuNode& item);
    void RecentDocumentClick(const TMenuNode& item);
    // Click handlers of the document's spelling pop-up, about the spell-check manager's
    // WordAtCaret. The dictionary items' Tag numbers the user dictionary (-1 a new one); a
    // suggestion item shows its suggestion as caption.
    void AddWordToDictionaryClick(const TMenuNode& item);
    void EditDictionaryClick(const TMenuNode& item);
    void SuggestionClick(const TMenuNode& item);
    void AutoCorrectSuggestionClick(const TMenuNode& item);
    // An item of the language history (minus Tag is the language) gives the selection
    // that language. Over a word's pop-up menu a bare caret changes its whole word.
    enum class TLanguageMenuOwner
    {
        Toolbar,
        WordPopup,
    };
    void LanguageHistoryClick(const TMenuNode& item, TLanguageMenuOwner owner);
    // The language menu: the recent languages first, each running LanguageHistoryClick
    // for the owner, then the items of "LNGHIST" prepared and updated.
    void BuildLanguageHistoryMenu(TMenuNode& menu, TLanguageMenuOwner owner);
    // The pick handler of the status bar's bookmark list.
    void GoToBookmarkByIndex(int32_t index);
    // Repaints the command bars and the Format Palette's list.
    void RefreshToolbars();
    // Drops the copied paragraph format's style name when a copied format carries
    // attributes of its own.
    void ValidateCopiedFormats();

    // --- State ------------------------------------------------------------------------
    // The state words the engine shares are those of TCommandState.

    // The favourites: paths of the shortcut files under the favourites folder, and empty
    // subfolders with a trailing "/".
    std::vector<std::string> Favorites;

private:
    // The common start of running a command or a value command: hides the typing
    // pop-ups, ends a hover preview in the command-target document, and answers whether
    // the command is enabled.
    bool PrepareToRun(int32_t commandId);
    // IsCommandEnabled, or with ruleOnly IsCommandRuleMet.
    bool RunEnableTest(int32_t commandId, bool ruleOnly);
    bool IsPlainCommandEnabled(TEnableTest& test);

    // The short and the long hints, taken from the resources on first use.
    std::span<const uint8_t> m_shortHints;
    std::span<const uint8_t> m_longHints;
    bool m_hintsLoaded { false };
    std::array<TCommandExecutor*, CommandRangeCount> m_executors {};
    // One reason per nesting depth of enable tests.
    std::vector<uint8_t> m_disabledReasons;
    int32_t m_enableTestDepth { -1 };
    // The recent documents the main menu's list was made from: the list also changes
    // where nobody sets cfRecentDocumentsChanged (a document opened or saved under a
    // new name).
    std::vector<std::string> m_recentDocumentsShown;
};

int32_t ClipboardCommand(TClipboardMessage message);

// The command manager, or nullptr before it exists and after it is gone.
TCommandManager* GetCommandManager();
// Installs the command manager, also as the engine's command state; nullptr removes it.
// Not owned.
void SetCommandManager(TCommandManager* commandManager);
