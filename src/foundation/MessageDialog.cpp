/*
 * Runs modal message dialogs through replaceable globals. MessageDialog stores the request in
 * g_info, pauses check-as-you-type and calls the hooks. ShowMessageDlg then answers from a
 * remembered choice, a test presenter, the installed runner, or a print to stderr. An optional
 * message can keep a "do not ask again" choice in the options, stored as a button index with bit
 * 0x80 set; RememberedAnswer replays it as long as that button is still offered. TMessageDlgScope
 * saves the per-dialog caption, buttons and captions and restores them, and a queue holds messages
 * to be shown one at a time later.
 */
#include "foundation/MessageDialog.h"

#include "foundation/OptionalMessages.h"
#include "foundation/Options.h"
#include "foundation/ScopeGuard.h"

#include <cstdio>
#include <deque>
#include <exception>
#include <utility>

namespace {

// Indexed by TMsgDlgBtn; TMessageDlgScope changes only the g_captions copy, never these defaults.
const std::array<std::string, MsgDlgButtonCount> DefaultButtonCaptions {
    "&Yes",    "&No",  "OK",         "Cancel",      "&Abort", "&Retry",
    "&Ignore", "&All", "N&o to All", "Yes to &All", "&Help",
};

// Also indexed by button; the last entry, for Help, gives 0.
constexpr int32_t ButtonResults[MsgDlgButtonCount] = {
    mrYes, mrNo, mrOk, mrCancel, mrAbort, mrRetry, mrIgnore, mrAll, mrNoToAll, mrYesToAll, 0,
};

constexpr TMsgDlgButtons OkOnly = ButtonSet({ mbOK });

// Both %s get the same list of button names from OptionalExplanation; the ^ codes are passed on as
// they stand.
const char* const OptionalExplanationText =
    "By checking the \"Do not ask again\" box in this dialog, you have instructed Pelorind "
    "not to ask this question again in the future. Even so, Pelorind still needs to know "
    "what course of action to take. Please click on the relevant button above (%s) and "
    "Pelorind will record your choice of action. Subsequently, the current dialog will not "
    "be shown any more, and in the future Pelorind will automatically behave according to "
    "these recorded instructions. Please be careful. Your choice of answer will become the "
    "default answer. This question will not be asked any more.^p^p^b^RCaution!^d ^BIf you "
    "have changed your mind and want Pelorind to ask this question whenever necessary^A, it "
    "is absolutely imperative that you clear the \"Do not ask again\" check box before "
    "pressing %s in this dialog.^p^pIn the future you might want to reactivate this prompt. "
    "This is done through the Pelorind \"Tools | Options > General > Optional Messages\" "
    "dialog. Note that the \"Optional Messages\" dialog can also be used to change the "
    "default behaviour associated with any of the Pelorind optional dialogs.";

const char* const ReenableHint =
    "You have just disabled an optional message.\r\rTo re-enable it, choose the \"Tools | "
    "Options...\" menu command, and click the \"Optional Messages...\" button on the "
    "\"General\" tab.";

// A message kept by QueueMessage with everything needed to show it later through MessageDialog or
// MessageDialogOptional.
struct TQueuedMessage
{
    std::string Text;
    TMsgDlgType DlgType { mtWarning };
    TMsgDlgButtons Buttons { 0 };
    uint8_t OptionalIndex { NotOptional };
};

// The default presenter: writes the message to stderr as a single line.
int32_t PrintMessage(TMsgDlgType type, const std::string& text, TMsgDlgButtons buttons)
{
    static const char* const captions[] = { "Warning", "Error", "Information", "Confirm", "" };
    std::string line = text;
    for (char& c : line) {
        if (c == '\r')
            c = ' '; // "\r" separates paragraphs of a message
    }
    // Any type from mtCustom on takes the caption at mtCustom's index.
    std::fprintf(stderr, "Pelorind: %s: %s\n", captions[type < mtCustom ? type : mtCustom],
                 line.c_str());
    // Nobody can answer: the answer of a dialog closed without a choice.
    return ButtonModalResult(CancelButtonOf(buttons));
}

// Not owned; null until SetMessageHooks is called.
TMessageHooks* g_hooks = nullptr;

void PlayThroughHooks(int32_t eventId)
{
    if (g_hooks)
        g_hooks->PlayMessageSound(eventId);
}

// The setters for the presenter and the sound player put these defaults back when they are given
// an empty one.
TMessagePresenter g_presenter = PrintMessage;
TMessageDialogRunner g_runner;
TMessageSoundPlayer g_soundPlayer = PlayThroughHooks;
// The request being shown. Caption, default button and last button are set through
// TMessageDlgScope and cleared after one dialog; the optional index is set by
// MessageDialogOptional.
TMessageDlgInfo g_info;
std::array<std::string, MsgDlgButtonCount> g_captions = DefaultButtonCaptions;
bool g_suppressed = false;
bool g_wideButtons = false;
std::deque<TQueuedMessage> g_queue;
// Keeps ShowNextQueuedMessage from running again inside the event loop of the dialog it is
// showing.
bool g_showingQueued = false;

void RecordAnswer(uint8_t optionalIndex, uint8_t button)
{
    std::vector<uint8_t>& answers = GetOptions().Internal.OptionalMessageAnswers;
    // The answers grow on demand, and new slots hold 0, meaning nothing recorded.
    if (answers.size() <= optionalIndex)
        answers.resize(optionalIndex + 1u, 0);
    // Bit 0x80 marks a recorded answer and the low bits hold the button index; button 1 is stored
    // as 0x81.
    answers[optionalIndex] = static_cast<uint8_t>(button | 0x80);
}

// Runs the dialog for the request in g_info: the remembered answer, else the window.
int32_t ShowMessageDlg()
{
    const TMessageDlgInfo& info = g_info;
    if (const std::optional<int32_t> answer = RememberedAnswer(info.OptionalIndex, info.Buttons))
        return *answer;
    TMessageDlgRequest request;
    request.Info = info;
    request.ButtonCaptions = g_captions;
    request.WideButtons = g_wideButtons;
    // The caption and the default and last buttons serve one dialog.
    g_info.Caption.clear();
    g_info.DefaultButton = NoDlgButton;
    g_info.LastButton = NoDlgButton;
    // A test's presenter stands in for the whole dialog and gets the text as it stands.
    if (g_presenter != PrintMessage || !g_runner)
        return g_presenter(request.Info.DlgType, request.Info.Text, request.Info.Buttons);

    const std::optional<TMessageDlgOutcome> outcome = g_runner(request);
    // A runner that returns nothing could not show the window: the message is printed and the
    // answer is Cancel.
    if (!outcome) {
        PrintMessage(request.Info.DlgType, request.Info.Text, request.Info.Buttons);
        return mrCancel;
    }
    const TMsgDlgButtons buttons = request.Info.Buttons;
    const uint8_t optionalIndex = request.Info.OptionalIndex;
    // Esc presses the cancel button, which is No or OK when there is no Cancel: that
    // answers the question but is no deliberate choice to remember.
    if (outcome->DoNotAskAgain && optionalIndex != NotOptional &&
        outcome->Button < MsgDlgButtonCount && outcome->Button != mbCancel &&
        !outcome->EscapePressed) {
        RecordAnswer(optionalIndex, outcome->Button);
        // An OK-only message gets the hint on how to turn it back on. The hint runs with the
        // optional index cleared, so it is not itself optional, and the guard restores the index
        // after it.
        if (buttons == OkOnly) {
            g_info.OptionalIndex = NotOptional;
            TScopeGuard restore([optionalIndex] { g_info.OptionalIndex = optionalIndex; });
            ShowInformation(ReenableHint);
        }
    }
    // The close box answers as the button Esc would press.
    if (outcome->ModalResult == mrCancel)
        return ButtonModalResult(CancelButtonOf(buttons));
    return outcome->ModalResult;
}

} // namespace

int32_t ButtonModalResult(TMsgDlgBtn button)
{
    // A button index past the table gives 0.
    return button < MsgDlgButtonCount ? ButtonResults[button] : 0;
}

const std::string& ButtonCaption(TMsgDlgBtn button)
{
    static const std::string none;
    // Returns a reference to the current caption, which a scope may change later.
    return button < MsgDlgButtonCount ? g_captions[button] : none;
}

TMessageDlgInfo& MessageDlgInfo()
{
    return g_info;
}

// Saves the per-dialog state as it is now and the destructor writes it back, so nested scopes
// unwind in reverse order.
TMessageDlgScope::TMessageDlgScope()
    : m_caption(g_info.Caption), m_defaultButton(g_info.DefaultButton),
      m_lastButton(g_info.LastButton), m_captions(g_captions), m_wideButtons(g_wideButtons)
{}

TMessageDlgScope::~TMessageDlgScope()
{
    g_info.Caption = m_caption;
    g_info.DefaultButton = m_defaultButton;
    g_info.LastButton = m_lastButton;
    g_captions = m_captions;
    g_wideButtons = m_wideButtons;
}

void TMessageDlgScope::SetCaption(const std::string& caption)
{
    g_info.Caption = caption;
}

void TMessageDlgScope::SetDefaultButton(TMsgDlgBtn button)
{
    g_info.DefaultButton = button;
}

void TMessageDlgScope::SetLastButton(TMsgDlgBtn button)
{
    g_info.LastButton = button;
}

void TMessageDlgScope::SetButtonCaption(TMsgDlgBtn button, const std::string& caption)
{
    // Indexes past the table are ignored.
    if (button < MsgDlgButtonCount)
        g_captions[button] = caption;
}

void TMessageDlgScope::SetWideButtons(bool wide)
{
    g_wideButtons = wide;
}

bool MessagesSuppressed()
{
    return g_suppressed;
}

bool SetMessagesSuppressed(bool suppressed)
{
    // Returns the previous setting so the caller can restore it.
    return std::exchange(g_suppressed, suppressed);
}

bool WideDialogButtons()
{
    return g_wideButtons;
}

int32_t MessageDialog(const std::string& text, TMsgDlgType type, TMsgDlgButtons buttons)
{
    // A suppressed message answers Cancel with no sound, no hooks and no dialog.
    if (g_suppressed)
        return mrCancel;

    // Checking as you type would run under the modal dialog: paused (the hooks pause the
    // checker while the option still tells whether it was on), the marks found so far
    // stay, and nothing new is checked until the dialog is gone.
    TMessageHooks* const hooks = g_hooks;
    if (hooks)
        hooks->BeforeMessage();
    TSpellCheckOptions& spellCheck = GetOptions().SpellCheck;
    const uint16_t savedFlags = spellCheck.Flags2;
    // Check-as-you-type is cleared for the dialog; the guard restores the saved flags and calls
    // MessageDone on every way out, thrown exceptions included.
    spellCheck.Flags2 = static_cast<uint16_t>(savedFlags & ~TSpellCheckOptions::scCheckAsYouType);
    TScopeGuard restore([&spellCheck, savedFlags, hooks] {
        spellCheck.Flags2 = savedFlags;
        if (hooks)
            hooks->MessageDone();
    });

    // No sound plays when a remembered answer will close the dialog unseen; custom types never
    // play one.
    const bool show = !RememberedAnswer(g_info.OptionalIndex, buttons);
    if (show && type < mtCustom)
        g_soundPlayer(1000 + type);

    int32_t result = mrCancel;
    g_info.Text = text;
    g_info.DlgType = type;
    g_info.Buttons = buttons;
    // A std::exception from showing the dialog is caught: the message is printed instead and the
    // answer is Cancel.
    try {
        result = ShowMessageDlg();
    } catch (const std::exception&) {
        // The message must reach the user even when the window cannot be made.
        PrintMessage(type, text, buttons);
        result = mrCancel;
    }
    // AfterMessage runs before the guard's restore, so it comes before MessageDone.
    if (hooks)
        hooks->AfterMessage();
    return result;
}

int32_t ShowError(const std::string& text)
{
    return MessageDialog(text, mtError, OkOnly);
}

int32_t ShowInformation(const std::string& text)
{
    return MessageDialog(text, mtInformation, OkOnly);
}

int32_t ShowWarning(const std::string& text)
{
    return MessageDialog(text, mtWarning, OkOnly);
}

int32_t MessageDialogOptional(const std::string& text, TMsgDlgType type, int32_t entry)
{
    // The low 7 bits pick the optional message and the top bit is dropped: entry 130 gives index
    // 2.
    const uint8_t index = static_cast<uint8_t>(entry & 127);
    TMsgDlgButtons buttons = OptionalMessage(index).Buttons;
    // An entry without buttons could not be closed.
    if (buttons == 0)
        buttons = OkOnly;
    // Set before MessageDialog reads it and reset on return, so only this call is treated as
    // optional.
    g_info.OptionalIndex = index;
    TScopeGuard reset([] { g_info.OptionalIndex = NotOptional; });
    return MessageDialog(text, type, buttons);
}

std::optional<int32_t> RememberedAnswer(uint8_t optionalIndex, TMsgDlgButtons buttons)
{
    if (optionalIndex == NotOptional)
        return std::nullopt;
    const std::vector<uint8_t>& answers = GetOptions().Internal.OptionalMessageAnswers;
    if (optionalIndex >= answers.size())
        return std::nullopt;
    const uint8_t answer = answers[optionalIndex];
    if (!(answer & 0x80))
        return std::nullopt;
    const uint8_t button = answer & 0x7F;
    // A recorded button that the current set no longer offers is ignored and the dialog is shown
    // again.
    if (button >= MsgDlgButtonCount || !HasButton(buttons, static_cast<TMsgDlgBtn>(button)))
        return std::nullopt;
    return ButtonModalResult(static_cast<TMsgDlgBtn>(button));
}

void QueueMessage(const std::string& text, TMsgDlgType type, TMsgDlgButtons buttons,
                  uint8_t optionalIndex)
{
    // Suppression is checked when queuing too: messages queued while it is on are never shown.
    if (g_suppressed)
        return;
    g_queue.push_back({ text, type, buttons, optionalIndex });
}

bool ShowNextQueuedMessage()
{
    // One queued message at a time; a nested call while one is showing returns false.
    if (g_showingQueued || g_queue.empty())
        return false;
    g_showingQueued = true;
    TScopeGuard done([] { g_showingQueued = false; });
    // Taken off first: the dialog runs an event loop in which more may be queued.
    const TQueuedMessage message = std::move(g_queue.front());
    g_queue.pop_front();
    // A queued optional message goes through MessageDialogOptional, which takes its buttons from
    // the entry, not from the queued set.
    if (message.OptionalIndex == NotOptional)
        MessageDialog(message.Text, message.DlgType, message.Buttons);
    else
        MessageDialogOptional(message.Text, message.DlgType, message.OptionalIndex);
    return true;
}

size_t QueuedMessageCount()
{
    return g_queue.size();
}

void ClearQueuedMessages()
{
    // Drops the pending messages without showing them.
    g_queue.clear();
}

TMsgDlgBtn DefaultButtonOf(TMsgDlgButtons buttons, uint8_t defaultButton)
{
    // The requested default wins when that button is offered; otherwise OK, Yes and Retry are
    // tried in that order, and Cancel is returned when none of them is offered.
    if (defaultButton < MsgDlgButtonCount &&
        HasButton(buttons, static_cast<TMsgDlgBtn>(defaultButton)))
        return static_cast<TMsgDlgBtn>(defaultButton);
    for (const TMsgDlgBtn button : { mbOK, mbYes, mbRetry })
        if (HasButton(buttons, button))
            return button;
    return mbCancel;
}

// The button Esc presses: Cancel, else No, else OK.
TMsgDlgBtn CancelButtonOf(TMsgDlgButtons buttons)
{
    if (HasButton(buttons, mbCancel))
        return mbCancel;
    if (HasButton(buttons, mbNo))
        return mbNo;
    return mbOK;
}

std::vector<TMsgDlgBtn> ButtonRow(TMsgDlgButtons buttons, uint8_t lastButton)
{
    std::vector<TMsgDlgBtn> row;
    // Buttons in table order with the last button moved to the end: Yes, No and Cancel with last
    // button Yes give No, Cancel, Yes.
    for (int32_t b = 0; b < MsgDlgButtonCount; ++b) {
        const auto button = static_cast<TMsgDlgBtn>(b);
        if (HasButton(buttons, button) && b != lastButton)
            row.push_back(button);
    }
    if (lastButton < MsgDlgButtonCount && HasButton(buttons, static_cast<TMsgDlgBtn>(lastButton)))
        row.push_back(static_cast<TMsgDlgBtn>(lastButton));
    return row;
}

std::string OptionalCheckBoxCaption(TMsgDlgButtons buttons)
{
    return buttons == OkOnly ? "Do not &show this message again" : "Do not a&sk again";
}

bool HasOptionalExplanation(TMsgDlgButtons buttons)
{
    return buttons != OkOnly;
}

std::string OptionalExplanation(TMsgDlgButtons buttons, uint8_t lastButton)
{
    std::vector<std::string> captions;
    for (const TMsgDlgBtn button : ButtonRow(buttons, lastButton)) {
        // Cancel is left out of the list, since choosing it records nothing.
        if (ButtonModalResult(button) == mrCancel)
            continue;
        std::string caption;
        for (const char c : ButtonCaption(button))
            if (c != '&')
                caption += c;
        captions.push_back(std::move(caption));
    }
    // "A or B", "A, B, or C"... for any number of buttons.
    std::string joined;
    for (size_t i = 0; i < captions.size(); ++i) {
        // With two names the separator is " or "; with three, the second name follows ", " and the
        // third follows ", or ".
        if (i > 0)
            joined += captions.size() == 2 ? " or " : i + 1 == captions.size() ? ", or " : ", ";
        joined += "^b" + captions[i] + "^d";
    }
    return FormatMessageText(OptionalExplanationText, { joined, joined });
}

void SetMessageDialogRunner(TMessageDialogRunner runner)
{
    // With an empty runner every dialog goes through the presenter.
    g_runner = std::move(runner);
}

void SetMessageHooks(TMessageHooks* hooks)
{
    // The hooks are not owned and must outlive their use; null turns them off.
    g_hooks = hooks;
}

void SetMessageSoundPlayer(TMessageSoundPlayer player)
{
    // An empty player puts back the default that plays through the hooks.
    g_soundPlayer = player ? player : PlayThroughHooks;
}

void SetMessagePresenter(TMessagePresenter presenter)
{
    g_presenter = presenter ? presenter : PrintMessage;
}

std::string FormatMessageText(std::string_view format,
                              std::initializer_list<std::string_view> arguments)
{
    std::string text(format);
    size_t from = 0;
    for (const std::string_view argument : arguments) {
        // Each argument replaces the next %s. The search resumes after the text just inserted, so
        // a %s inside an argument stays: "%s and %s" with "a%s" and "b" gives "a%s and b". Extra
        // arguments are ignored, and leftover %s stay.
        const size_t at = text.find("%s", from);
        if (at == std::string::npos)
            break;
        text.replace(at, 2, argument);
        from = at + argument.size();
    }
    return text;
}

std::string FillPlaceholder(std::string text, std::string_view placeholder,
                            std::string_view value)
{
    // Only the first occurrence is replaced.
    if (const size_t at = text.find(placeholder); at != std::string::npos)
        text.replace(at, placeholder.size(), value);
    return text;
}
