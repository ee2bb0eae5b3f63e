#pragma once

#include "foundation/MessageDialog.h"

#include <cstdint>
#include <string>
#include <vector>

// The message dialogs of a test, for SetMessagePresenter(RecordAndAnswer): every message
// shown is recorded, and each is answered with g_answer. Fixtures reset both.
struct TShownMessage
{
    TMsgDlgType Type;
    std::string Text;
};

inline std::vector<TShownMessage> g_messages;
inline int32_t g_answer = mrYes;

inline int32_t RecordAndAnswer(TMsgDlgType type, const std::string& text, TMsgDlgButtons)
{
    g_messages.push_back({ type, text });
    return g_answer;
}
