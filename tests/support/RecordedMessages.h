#pragma once

#include "foundation/MessageDialog.h"

#include <cstdint>
#include <string>
#include <vector>

// Takes the place of the message dialog while it lives: every message shown is kept with
// its type, and answered with Answer (OK unless a test sets another).
class TRecordedMessages
{
public:
    TRecordedMessages()
    {
        Clear();
        Answer() = mrOk;
        SetMessagePresenter(Record);
    }
    TRecordedMessages(const TRecordedMessages&) = delete;
    TRecordedMessages& operator=(const TRecordedMessages&) = delete;
    ~TRecordedMessages() { SetMessagePresenter(nullptr); }

    static std::vector<std::string>& Texts()
    {
        static std::vector<std::string> texts;
        return texts;
    }

    // The types of the messages in Texts, in the same order.
    static std::vector<TMsgDlgType>& Types()
    {
        static std::vector<TMsgDlgType> types;
        return types;
    }

    static void Clear()
    {
        Texts().clear();
        Types().clear();
    }

    static int32_t& Answer()
    {
        static int32_t answer = mrOk;
        return answer;
    }

private:
    static int32_t Record(TMsgDlgType type, const std::string& text, TMsgDlgButtons)
    {
        Texts().push_back(text);
        Types().push_back(type);
        return Answer();
    }
};
