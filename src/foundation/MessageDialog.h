#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

// The program's messages to the user. The message dialog itself lives with the
// windows; until it registers (and in programs without windows) messages go to the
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
};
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

// Shows a message with the buttons; returns the modal result. Without a window the
// answer is Cancel when offered, else No when offered, else OK.
// The program's message text with each "%s" in turn replaced by the next argument;
// placeholders beyond the arguments stay as they are.
std::string FormatMessageText(std::string_view format,
                              std::initializer_list<std::string_view> arguments);

int32_t MessageDialog(const std::string& text, TMsgDlgType type, TMsgDlgButtons buttons);

// Shows a message with an OK button; returns the modal result.
int32_t ShowError(const std::string& text);
int32_t ShowInformation(const std::string& text);

// A question the user may silence: the entry of the optional-message table fixes its
// buttons (a confirmation asks Yes or No).
// Stand-in until the optional-message settings are built: the question is always asked.
int32_t MessageDialogOptional(const std::string& text, TMsgDlgType type, int32_t entry);

// What shows a message: the message dialog, once it exists.
using TMessagePresenter = int32_t (*)(TMsgDlgType type, const std::string& text,
                                      TMsgDlgButtons buttons);
void SetMessagePresenter(TMessagePresenter presenter);
