#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// The program's command line: document names and options written "-x" or "/x", in a short or
// a long form, letters in either case. Since "/" also starts every absolute path, an argument
// that begins with "/" is an option only when the rest names one ("/p", "/Print"); "/home/a.rtf"
// is a document.

// The options, by index; the index is how every caller names an option.
enum TCommandLineOption : uint8_t
{
    clPrint = 0,            // "p", "Print": print the documents instead of opening them
    clPrintTo = 1,          // "pt", "PrintTo": print the 2nd argument on the printer in the 3rd
    clNoPrintDialog = 2,    // "npd", "NoPrintDialog"
    clDontCreateNewDoc = 3, // "n", "DontCreateNewDoc"
    clRestored = 4,         // "r", "Restored"
    clMaximized = 5,        // "m", "Maximized"
    clDontLoadSettings = 6, // "dls", "DontLoadSettings"
    clLoadSettingsFromIni = 7,
    clLoadSettingsFromReg = 8,
    clDontSaveSettings = 9,
    clSaveSettingsToIni = 10,
    clSaveSettingsToReg = 11,
    clFullScreen = 12,       // "fs", "FullScreen"
    clAssociate = 13,        // "assoc", "Associate" + document types
    clSettingsFileName = 14, // "sfn", "SettingsFileName" + file name
    clShutDown = 15,         // "sd", "ShutDown" + an argument that nothing reads
    clUninstall = 16,        // "ui", "Uninstall" + an argument that nothing reads
    clNone = 255,
};

// What to do with the documents named on the command line.
enum TCommandLineMode : uint8_t
{
    clmNoDocuments = 0,
    clmOpen = 1,
    clmPrint = 2,
};

// Takes the arguments that follow the program's path, as main() received them (after the GUI
// library has taken its own). Tests pass their own.
void SetCommandLineArguments(std::vector<std::string> arguments);
const std::vector<std::string>& GetCommandLineArguments();

// The index of the option that the text names after one leading "-" or "/" (short names
// first, then long ones), or clNone.
uint8_t IndexOfCommandLineOption(std::string_view text);

// The 1-based position of the first argument that is "-" or "/" followed by the name; 0 when
// there is none.
int32_t FindCommandLineSwitch(std::string_view name);

// True when the command line holds the option in its short or long form.
bool HasCommandLineOption(uint8_t index);

// The argument after the option (short form first, then long); the default when the option is
// missing or stands last. An argument with a folder part ("./a.ini", "../a.ini", "/etc/a.ini")
// is made an absolute path; a bare name ("a.ini", or the document types of "assoc") is left as
// it is, so that a bare settings file name is looked for in the user data folder.
std::string GetCommandLineOptionValue(uint8_t index, const std::string& defaultValue);

// The start-up scan of the arguments: the documents to open or print, the mode, and the options
// as text. With "pt" the only document is the 2nd argument and nothing else is looked at.
// Options that take an argument ("assoc", "sfn", "sd", "ui") swallow the next one.
void ParseCommandLine();

// Results of ParseCommandLine.
const std::vector<std::string>& CommandLineDocuments(); // absolute paths, in order
uint8_t CommandLineMode();                              // a TCommandLineMode
// Every option argument after a blank, each swallowed argument after a blank in double quotes
// (" -n -sfn \"a.ini\""), to pass the options on to a restarted copy of the program.
const std::string& CommandLineOptionText();
