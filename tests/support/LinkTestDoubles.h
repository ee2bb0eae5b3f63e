#pragma once

#include "foundation/MessageDialog.h"
#include "platform/LinkOpener.h"

#include <deque>
#include <string>
#include <vector>

// Stands in for the desktop: records what a link asked to open and answers with a
// chosen result.
class TFakeOpener : public TLinkOpener
{
public:
    TLinkOpenResult OpenAddress(const std::u16string& address) override
    {
        Opened.push_back(address);
        return Result;
    }
    TLinkOpenResult OpenFile(const std::u16string& path) override
    {
        Opened.push_back(u"file " + path);
        return Result;
    }
    void CopyToClipboard(const std::u16string& text) override { Clipboard = text; }

    TLinkOpenResult Result { TLinkOpenResult::Opened };
    std::vector<std::u16string> Opened;
    std::u16string Clipboard;
};

// The messages shown while it lives, answered from a queue (No when it runs dry); the
// fake opener takes the desktop's place meanwhile.
class TLinkTestDoubles
{
public:
    TLinkTestDoubles()
    {
        Messages().clear();
        Answers().clear();
        SetMessagePresenter(Record);
        SetLinkOpener(&Opener);
    }
    TLinkTestDoubles(const TLinkTestDoubles&) = delete;
    TLinkTestDoubles& operator=(const TLinkTestDoubles&) = delete;
    ~TLinkTestDoubles()
    {
        SetLinkOpener(nullptr);
        SetMessagePresenter(nullptr);
    }

    static std::vector<std::string>& Messages()
    {
        static std::vector<std::string> messages;
        return messages;
    }
    static std::deque<int32_t>& Answers()
    {
        static std::deque<int32_t> answers;
        return answers;
    }

    TFakeOpener Opener;

private:
    static int32_t Record(TMsgDlgType, const std::string& text, TMsgDlgButtons)
    {
        Messages().push_back(text);
        if (Answers().empty())
            return mrNo;
        const int32_t answer = Answers().front();
        Answers().pop_front();
        return answer;
    }
};
