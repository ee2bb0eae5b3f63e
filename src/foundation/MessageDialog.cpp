#include "foundation/MessageDialog.h"

#include <cstdio>

namespace {

int32_t PrintMessage(TMsgDlgType type, const std::string& text)
{
    static const char* const captions[] = { "Warning", "Error", "Information", "Confirm", "" };
    std::string line = text;
    for (char& c : line) {
        if (c == '\r')
            c = ' '; // "\r" separates paragraphs of a message
    }
    std::fprintf(stderr, "Pelorind: %s: %s\n", captions[type < mtCustom ? type : mtCustom],
                 line.c_str());
    return mrOk;
}

TMessagePresenter g_presenter = PrintMessage;

} // namespace

int32_t ShowError(const std::string& text)
{
    return g_presenter(mtError, text);
}

void SetMessagePresenter(TMessagePresenter presenter)
{
    g_presenter = presenter ? presenter : PrintMessage;
}
