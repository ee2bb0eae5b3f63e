#pragma once

#include "foundation/MessageDialog.h"

#include <string>
#include <vector>

// Takes the place of the message dialog while it lives: every message shown is kept, and
// answered with Answer (OK unless a test sets another).
class TRecordedMessages
{
public:
    TRecordedMessages()
    {
        Texts().clear();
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

    static int32_t& Answer()
    {
        static int32_t answer = mrOk;
        return answer;
    }

private:
    static int32_t Record(TMsgDlgType, const std::string& text, TMsgDlgButtons)
    {
        Texts().push_back(text);
        return Answer();
    }
};
