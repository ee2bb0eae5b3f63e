#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The program's messages to the user. Everything but the drawing happens here: the
// suppression, the remembered answers of optional messages, the pause of checking as
// you type, the queue. The dialog itself lives with the windows and registers
// as the runner; until it does (and in programs without windows) messages go to the
// standard error stream and are answered as a dialog closed without a choice.

enum TMsgDlgType : uint8_t
{
    mtWarning = 0,
    mtError = 1,
    mtInformation = 2,
    mtConfirm = 3,
    mtCustom = 4,
};

// The buttons; bit n of a TMsgDlgButtons set stands for button n.
enum TMsgDlgBtn : uint8_t
{
    mbYes = 0,
    mbNo = 1,
    mbOK = 2,
    mbCancel = 3,
    mbAbort = 4,
    mbRetry = 5,
    mbIgnore = 6,
    mbAll = 7,
    mbNoToAll = 8,
    mbYesToAll = 9,
    mbHelp = 10,
};
inline constexpr int32_t MsgDlgButtonCount = 11;
using TMsgDlgButtons = uint16_t;

constexpr TMsgDlgButtons ButtonSet(std::initializer_list<TMsgDlgBtn> buttons)
{
    TMsgDlgButtons set = 0;
    for (TMsgDlgBtn button : buttons)
        set = static_cast<TMsgDlgButtons>(set | 1u << button);
    return set;
}

// Modal results.
inline constexpr int32_t mrOk = 1;
inline constexpr int32_t mrCancel = 2;
inline constexpr int32_t mrAbort = 3;
inline constexpr int32_t mrRetry = 4;
inline constexpr int32_t mrIgnore = 5;
inline constexpr int32_t mrYes = 6;
inline constexpr int32_t mrNo = 7;
inline constexpr int32_t mrAll = 8;
inline constexpr int32_t mrNoToAll = 9;
inline constexpr int32_t mrYesToAll = 10;

// The program's message text with each "%s" in turn replaced by the next argument;
// placeholders beyond the arguments stay as they are.
std::string FormatMessageText(std::string_view format,
                              std::initializer_list<std::string_view> arguments);

// The text with its first placeholder ("%d", "%s") replaced by the value.
std::string FillPlaceholder(std::string text, std::string_view placeholder,
                            std::string_view value);

constexpr bool HasButton(TMsgDlgButtons buttons, TMsgDlgBtn button)
{
    return (buttons >> button & 1u) != 0;
}

// The modal result a button closes the dialog with; 0 for Help, which closes nothing.
int32_t ButtonModalResult(TMsgDlgBtn button);
// The caption of a button as the dialog shows it ("&Yes"...). Callers may replace one
// for a call through TMessageDlgScope.
const std::string& ButtonCaption(TMsgDlgBtn button);

inline constexpr uint8_t NoDlgButton = 255; // DefaultButton, LastButton: none chosen
inline constexpr uint8_t NotOptional = 255; // OptionalIndex: an ordinary message

// The one request for the next message dialog. Callers set Caption, DefaultButton and
// LastButton (through TMessageDlgScope) before one MessageDialog call; the dialog uses
// them once and resets them. The entry points fill the rest.
struct TMessageDlgInfo
{
    // Shown as it stands: the label shows "&" itself, "\r" separates paragraphs.
    std::string Text;
    TMsgDlgType DlgType { mtWarning };
    TMsgDlgButtons Buttons { 0 };
    uint8_t DefaultButton { NoDlgButton };
    // The button placed after all others, at the right end of the row.
    uint8_t LastButton { NoDlgButton };
    // Empty: the type's own caption.
    std::string Caption;
    uint8_t OptionalIndex { NotOptional };
};

TMessageDlgInfo& MessageDlgInfo();

// Sets what the next message dialog looks like (caption, default and last button,
// button captions, wide buttons) for the life of the scope, and puts every one of
// them back when the scope ends, an exception included.
class TMessageDlgScope
{
public:
    TMessageDlgScope();
    TMessageDlgScope(const TMessageDlgScope&) = delete;
    TMessageDlgScope& operator=(const TMessageDlgScope&) = delete;
    ~TMessageDlgScope();

    void SetCaption(const std::string& caption);
    void SetDefaultButton(TMsgDlgBtn button);
    void SetLastButton(TMsgDlgBtn button);
    void SetButtonCaption(TMsgDlgBtn button, const std::string& caption);
    void SetWideButtons(bool wide);

private:
    std::string m_caption;
    uint8_t m_defaultButton { NoDlgButton };
    uint8_t m_lastButton { NoDlgButton };
    std::array<std::string, MsgDlgButtonCount> m_captions;
    bool m_wideButtons { false };
};

// While set, every message dialog answers Cancel at once, without sound or window,
// and QueueMessage queues nothing. Returns the previous setting.
bool MessagesSuppressed();
bool SetMessagesSuppressed(bool suppressed);
// While set, the dialog's buttons are twice as wide.
bool WideDialogButtons();

// Shows a message with the buttons; returns the modal result. Without a window the
// answer is Cancel when offered, else No when offered, else OK.
int32_t MessageDialog(const std::string& text, TMsgDlgType type, TMsgDlgButtons buttons);

// Shows a message with an OK button; returns the modal result.
int32_t ShowError(const std::string& text);
int32_t ShowInformation(const std::string& text);
int32_t ShowWarning(const std::string& text);

// A question or notice the user may silence: the entry of the optional-message table
// fixes its buttons, whatever the caller might want. Once the user has ticked "do not
// ask again" and answered, the remembered answer comes back without a dialog.
int32_t MessageDialogOptional(const std::string& text, TMsgDlgType type, int32_t entry);

// The answer remembered for an optional message: the modal result of the remembered
// button, or nothing when the message is to be shown. An answer whose button is not
// among the buttons (a damaged setting) counts as none.
std::optional<int32_t> RememberedAnswer(uint8_t optionalIndex, TMsgDlgButtons buttons);

// Queues a message to be shown when the program is next idle (index NotOptional for
// an ordinary message, else the optional message's index).
void QueueMessage(const std::string& text, TMsgDlgType type, TMsgDlgButtons buttons,
                  uint8_t optionalIndex);
// Shows the first queued message and removes it; false when there was none or a
// queued message is being shown already. The main window's idle step calls it.
bool ShowNextQueuedMessage();
size_t QueuedMessageCount();
void ClearQueuedMessages();

// --- The dialog's rules, for the window that draws it -------------------------------

// The default button: DefaultButton when it is one of the buttons, else OK, Yes,
// Retry or Cancel, the first of them present.
TMsgDlgBtn DefaultButtonOf(TMsgDlgButtons buttons, uint8_t defaultButton);
// The button Esc presses: Cancel, else No, else OK.
TMsgDlgBtn CancelButtonOf(TMsgDlgButtons buttons);
// The buttons in the order of the row: all but LastButton by number, then LastButton.
std::vector<TMsgDlgBtn> ButtonRow(TMsgDlgButtons buttons, uint8_t lastButton);
// The caption of the "do not ask again" box of an optional message.
std::string OptionalCheckBoxCaption(TMsgDlgButtons buttons);
// Whether ticking the box explains what the user is doing: all but OK-only notices.
bool HasOptionalExplanation(TMsgDlgButtons buttons);
// The explanation shown when the box is ticked, naming the buttons of the row that
// record an answer (in rich-viewer codes).
std::string OptionalExplanation(TMsgDlgButtons buttons, uint8_t lastButton);

// What the dialog reports back to the engine.
struct TMessageDlgOutcome
{
    int32_t ModalResult { mrCancel };
    // The button the user pressed; NoDlgButton when the window was closed otherwise.
    uint8_t Button { NoDlgButton };
    // The cancel button was pressed through the Esc key.
    bool EscapePressed { false };
    // The "do not ask again" box was ticked.
    bool DoNotAskAgain { false };
};

// The whole request handed to the window that draws the dialog.
struct TMessageDlgRequest
{
    TMessageDlgInfo Info;
    std::array<std::string, MsgDlgButtonCount> ButtonCaptions;
    bool WideButtons { false };
};

// Runs the dialog for a request; nothing when it cannot show a window (the program is
// ending), and the message then goes to the standard error stream.
using TMessageDialogRunner =
    std::function<std::optional<TMessageDlgOutcome>(const TMessageDlgRequest& request)>;
void SetMessageDialogRunner(TMessageDialogRunner runner);

// What the program does around each message, which the message code cannot reach: the
// event sound, pausing the work that would otherwise run under the modal dialog, and
// afterwards asking for a refresh and for the caret of the editing step the dialog
// interrupted. The program installs it at start-up; without it a message does only its
// own work.
class TMessageHooks
{
public:
    virtual ~TMessageHooks() = default;

    // Before the sound and the dialog.
    virtual void BeforeMessage() {}
    virtual void PlayMessageSound(int32_t /*eventId*/) {}
    // Right after the dialog, when it was shown or answered from a remembered answer.
    virtual void AfterMessage() {}
    // When the message is done, also when it failed: what BeforeMessage paused resumes.
    virtual void MessageDone() {}
};
// nullptr: none.
void SetMessageHooks(TMessageHooks* hooks);

// Plays the event sound of a message type; the hooks' sound by default. Tests replace
// it; nullptr brings the default back.
using TMessageSoundPlayer = void (*)(int32_t eventId);
void SetMessageSoundPlayer(TMessageSoundPlayer player);

// What shows a message in tests: when set, it takes the place of the dialog runner.
using TMessagePresenter = int32_t (*)(TMsgDlgType type, const std::string& text,
                                      TMsgDlgButtons buttons);
void SetMessagePresenter(TMessagePresenter presenter);
