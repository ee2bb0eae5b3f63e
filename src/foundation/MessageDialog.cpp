#include "foundation/MessageDialog.h"

#include <cstdio>

namespace {

int32_t PrintMessage(TMsgDlgType type, const std::string& text, TMsgDlgButtons buttons)
{
    static const char* const captions[] = { "Warning", "Error", "Information", "Confirm", "" };
    std::string line = text;
    for (char& c : line) {
        if (c == '\r')
            c = ' '; // "\r" separates paragraphs of a message
    }
    std::fprintf(stderr, "Pelorind: %s: %s\n", captions[type < mtCustom ? type : mtCustom],
                 line.c_str());
    // Nobody can answer: the answer of a dialog closed without a choice.
    if (buttons & ButtonSet({ mbCancel }))
        return mrCancel;
    if (buttons & ButtonSet({ mbNo }))
        return mrNo;
    return mrOk;
}

TMessagePresenter g_presenter = PrintMessage;

} // namespace

int32_t MessageDialog(const std::string& text, TMsgDlgType type, TMsgDlgButtons buttons)
{
    return g_presenter(type, text, buttons);
}

int32_t ShowError(const std::string& text)
{
    return MessageDialog(text, mtError, ButtonSet({ mbOK }));
}

int32_t ShowInformation(const std::string& text)
{
    return MessageDialog(text, mtInformation, ButtonSet({ mbOK }));
}

int32_t MessageDialogOptional(const std::string& text, TMsgDlgType type, int32_t entry)
{
    TMsgDlgButtons buttons = ButtonSet({ mbYes, mbNo });
    switch (entry) {
    case 3: // edited by another application
    case 5: // the backup folder's size limit
    case 6: // saving changes on close
        buttons = ButtonSet({ mbYes, mbNo, mbCancel });
        break;
    case 46: // a failed asynchronous sound
        buttons = ButtonSet({ mbYes, mbYesToAll, mbNo });
        break;
    case 52: // a command that is unavailable
        buttons = ButtonSet({ mbOK });
        break;
    default:
        break;
    }
    return MessageDialog(text, type, buttons);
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
        const size_t at = text.find("%s", from);
        if (at == std::string::npos)
            break;
        text.replace(at, 2, argument);
        from = at + argument.size();
    }
    return text;
}
