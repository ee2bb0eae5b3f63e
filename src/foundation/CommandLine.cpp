#include "foundation/CommandLine.h"

#include "foundation/ProgramPaths.h"
#include "foundation/StartupTables.h"

#include <algorithm>
#include <array>

namespace {

struct TOptionName
{
    std::string_view Short;
    std::string_view Long;
};

constexpr std::array<TOptionName, 17> OptionNames { {
    { "p", "Print" },
    { "pt", "PrintTo" },
    { "npd", "NoPrintDialog" },
    { "n", "DontCreateNewDoc" },
    { "r", "Restored" },
    { "m", "Maximized" },
    { "dls", "DontLoadSettings" },
    { "lsi", "LoadSettingsFromIni" },
    { "lsr", "LoadSettingsFromReg" },
    { "dss", "DontSaveSettings" },
    { "ssi", "SaveSettingsToIni" },
    { "ssr", "SaveSettingsToReg" },
    { "fs", "FullScreen" },
    { "assoc", "Associate" },
    { "sfn", "SettingsFileName" },
    { "sd", "ShutDown" },
    { "ui", "Uninstall" },
} };

struct TCommandLineState
{
    std::vector<std::string> Arguments;
    std::vector<std::string> Documents;
    uint8_t Mode { clmNoDocuments };
    std::string OptionText;
};

TCommandLineState& State()
{
    static TCommandLineState state;
    return state;
}

bool SameTextAscii(std::string_view a, std::string_view b)
{
    const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; };
    return std::ranges::equal(a, b, [&](char x, char y) { return lower(x) == lower(y); });
}

bool StartsWithSwitchChar(std::string_view text)
{
    return text.starts_with('-') || text.starts_with('/');
}

// Whether the argument is an option: anything after "-", but after "/" only a known option,
// since absolute paths begin with "/" too.
bool IsOptionArgument(std::string_view argument)
{
    if (argument.starts_with('-'))
        return true;
    return argument.starts_with('/') && IndexOfCommandLineOption(argument) != clNone;
}

bool SwallowsArgument(uint8_t index)
{
    return index >= clAssociate && index <= clUninstall;
}

// The argument at the 1-based position; empty when there is none.
std::string ArgumentAt(int32_t position)
{
    const std::vector<std::string>& arguments = State().Arguments;
    if (position < 1 || position > static_cast<int32_t>(arguments.size()))
        return {};
    return arguments[static_cast<size_t>(position - 1)];
}

void ScanArguments(TCommandLineState& state)
{
    const std::vector<std::string>& arguments = state.Arguments;
    for (size_t i = 0; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        if (!IsOptionArgument(argument)) {
            state.Documents.push_back(NormalizePathByShell(argument));
            continue;
        }
        state.OptionText += " " + argument;
        if (SwallowsArgument(IndexOfCommandLineOption(argument)) && i + 1 < arguments.size())
            state.OptionText += " \"" + arguments[++i] + "\"";
    }
}

} // namespace

void SetCommandLineArguments(std::vector<std::string> arguments)
{
    State().Arguments = std::move(arguments);
}

const std::vector<std::string>& GetCommandLineArguments()
{
    return State().Arguments;
}

uint8_t IndexOfCommandLineOption(std::string_view text)
{
    if (StartsWithSwitchChar(text))
        text.remove_prefix(1);
    for (size_t i = 0; i < OptionNames.size(); ++i)
        if (SameTextAscii(text, OptionNames[i].Short) || SameTextAscii(text, OptionNames[i].Long))
            return static_cast<uint8_t>(i);
    return clNone;
}

int32_t FindCommandLineSwitch(std::string_view name)
{
    const std::vector<std::string>& arguments = State().Arguments;
    for (size_t i = 0; i < arguments.size(); ++i) {
        const std::string_view argument = arguments[i];
        if (StartsWithSwitchChar(argument) && SameTextAscii(argument.substr(1), name))
            return static_cast<int32_t>(i + 1);
    }
    return 0;
}

bool HasCommandLineOption(uint8_t index)
{
    if (index >= OptionNames.size())
        return false;
    return FindCommandLineSwitch(OptionNames[index].Short) != 0 ||
           FindCommandLineSwitch(OptionNames[index].Long) != 0;
}

std::string GetCommandLineOptionValue(uint8_t index, const std::string& defaultValue)
{
    if (index >= OptionNames.size())
        return defaultValue;
    int32_t position = FindCommandLineSwitch(OptionNames[index].Short);
    if (position == 0)
        position = FindCommandLineSwitch(OptionNames[index].Long);
    if (position == 0 || position >= static_cast<int32_t>(State().Arguments.size()))
        return defaultValue;
    const std::string value = ArgumentAt(position + 1);
    return value.find('/') == std::string::npos ? value : NormalizePathByShell(value);
}

void ParseCommandLine()
{
    TCommandLineState& state = State();
    state.Documents.clear();
    state.OptionText.clear();
    if (HasCommandLineOption(clPrintTo)) {
        const std::string document = ArgumentAt(2);
        if (!document.empty() && !IsOptionArgument(document))
            state.Documents.push_back(NormalizePathByShell(document));
    } else {
        ScanArguments(state);
    }
    if (state.Documents.empty())
        state.Mode = clmNoDocuments;
    else if (HasCommandLineOption(clPrint) || HasCommandLineOption(clPrintTo))
        state.Mode = clmPrint;
    else
        state.Mode = clmOpen;
    InitStartupTables();
}

const std::vector<std::string>& CommandLineDocuments()
{
    return State().Documents;
}

uint8_t CommandLineMode()
{
    return State().Mode;
}

const std::string& CommandLineOptionText()
{
    return State().OptionText;
}
