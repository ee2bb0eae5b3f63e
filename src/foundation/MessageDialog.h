#pragma once

#include <cstdint>
#include <string>

// The program's messages to the user. The message dialog itself lives with the
// windows; until it registers (and in programs without windows) messages go to the
// standard error stream and are answered with OK.

enum TMsgDlgType : uint8_t
{
    mtWarning = 0,
    mtError = 1,
    mtInformation = 2,
    mtConfirm = 3,
    mtCustom = 4,
};

// Modal results.
inline constexpr int32_t mrOk = 1;
inline constexpr int32_t mrCancel = 2;
inline constexpr int32_t mrYes = 6;
inline constexpr int32_t mrNo = 7;

// Shows a message with an OK button; returns the modal result.
int32_t ShowError(const std::string& text);

// What shows a message with an OK button: the message dialog, once it exists.
using TMessagePresenter = int32_t (*)(TMsgDlgType type, const std::string& text);
void SetMessagePresenter(TMessagePresenter presenter);
