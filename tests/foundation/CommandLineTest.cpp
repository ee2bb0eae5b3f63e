/*
 * Tests command-line handling: matching an argument to an option index by short or long name,
 * finding a switch's position, reading an option's value, and ParseCommandLine's split into
 * documents, a mode and option text. SetCommandLineArguments replaces the program-wide argument
 * list that every later call reads, so each check sets it first.
 */
#include "foundation/CommandLine.h"

#include <filesystem>

#include <gtest/gtest.h>

namespace {

// Relative names are expected to resolve against the current directory.
std::string Absolute(const std::string& name)
{
    return (std::filesystem::current_path() / name).string();
}

TEST(CommandLine, IndexOfOptionTakesShortAndLongNamesAfterOneSwitchCharacter)
{
    // One leading '-' or '/', or none, is accepted, and case is ignored. Two switch characters, a
    // bare switch character or a partial name such as "prin" give clNone.
    const struct
    {
        std::string_view Text;
        uint8_t Index;
    } cases[] = {
        { "-p", clPrint },
        { "/PRINT", clPrint },
        { "print", clPrint },
        { "-pt", clPrintTo },
        { "/printto", clPrintTo },
        { "-ASSOC", clAssociate },
        { "-sfn", clSettingsFileName },
        { "/Uninstall", clUninstall },
        { "--p", clNone },
        { "-", clNone },
        { "-prin", clNone },
        { "", clNone },
    };
    for (const auto& c : cases)
        EXPECT_EQ(IndexOfCommandLineOption(c.Text), c.Index) << c.Text;
}

TEST(CommandLine, SwitchesAreFoundByPositionWithoutRegardToCase)
{
    SetCommandLineArguments({ "a.rtf", "-n", "/M", "--p", "/home/x.rtf" });
    // Positions count from 1 for the first argument given, and 0 means not found, so "--p" is not
    // the p switch.
    EXPECT_EQ(FindCommandLineSwitch("n"), 2);
    EXPECT_EQ(FindCommandLineSwitch("m"), 3);
    EXPECT_EQ(FindCommandLineSwitch("p"), 0);
    EXPECT_TRUE(HasCommandLineOption(clDontCreateNewDoc));
    EXPECT_TRUE(HasCommandLineOption(clMaximized));
    EXPECT_FALSE(HasCommandLineOption(clPrint));
    EXPECT_FALSE(HasCommandLineOption(clNone));
}

TEST(CommandLine, OptionValueIsTheNextArgumentOrTheDefault)
{
    // A bare name stays bare; a path with a folder part is made absolute.
    SetCommandLineArguments({ "-SettingsFileName", "my.ini" });
    EXPECT_EQ(GetCommandLineOptionValue(clSettingsFileName, "Pelorind.ini"), "my.ini");
    SetCommandLineArguments({ "-sfn", "./my.ini" });
    EXPECT_EQ(GetCommandLineOptionValue(clSettingsFileName, "Pelorind.ini"), Absolute("my.ini"));
    SetCommandLineArguments({ "-assoc", "rtf,doc" });
    EXPECT_EQ(GetCommandLineOptionValue(clAssociate, ""), "rtf,doc");
    // The first occurrence wins, and its ".." is resolved away.
    SetCommandLineArguments({ "-sfn", "/etc/x/../p.ini", "-sfn", "other.ini" });
    EXPECT_EQ(GetCommandLineOptionValue(clSettingsFileName, "Pelorind.ini"), "/etc/p.ini");
    // An option with nothing after it gives the default, as does an absent one.
    SetCommandLineArguments({ "a.rtf", "-sfn" });
    EXPECT_EQ(GetCommandLineOptionValue(clSettingsFileName, "Pelorind.ini"), "Pelorind.ini");
    SetCommandLineArguments({ "a.rtf" });
    EXPECT_EQ(GetCommandLineOptionValue(clSettingsFileName, "Pelorind.ini"), "Pelorind.ini");
}

TEST(CommandLine, ParseCollectsDocumentsModeAndOptionText)
{
    // An option that takes a value, such as "-sd" or "-sfn", consumes the next argument, which
    // then appears quoted in the option text and is not a document. An unknown option still goes
    // into the option text.
    const struct
    {
        std::vector<std::string> Arguments;
        std::vector<std::string> Documents;
        uint8_t Mode;
        std::string OptionText;
    } cases[] = {
        { {}, {}, clmNoDocuments, "" },
        { { "a.rtf", "/srv/b.rtf" }, { Absolute("a.rtf"), "/srv/b.rtf" }, clmOpen, "" },
        { { "/PRINT", "a.rtf" }, { Absolute("a.rtf") }, clmPrint, " /PRINT" },
        { { "a.rtf", "-print" }, { Absolute("a.rtf") }, clmPrint, " -print" },
        { { "-p", "a.rtf" }, { Absolute("a.rtf") }, clmPrint, " -p" },
        { { "-p" }, {}, clmNoDocuments, " -p" },
        // "--p" names no option: it is neither printing nor a document.
        { { "--p", "a.rtf" }, { Absolute("a.rtf") }, clmOpen, " --p" },
        { { "-sd", "a.rtf" }, {}, clmNoDocuments, " -sd \"a.rtf\"" },
        { { "-n", "-sfn", "my settings.ini", "b.rtf" },
          { Absolute("b.rtf") },
          clmOpen,
          " -n -sfn \"my settings.ini\"" },
        { { "-assoc" }, {}, clmNoDocuments, " -assoc" },
        { { "-unknown", "a.rtf" }, { Absolute("a.rtf") }, clmOpen, " -unknown" },
        // With "pt" only the second argument is a document, whatever follows.
        { { "-pt", "a.rtf", "Office Printer", "b.rtf", "-n" },
          { Absolute("a.rtf") },
          clmPrint,
          "" },
        // ... but never an option standing there.
        { { "a.rtf", "-PrintTo" }, {}, clmNoDocuments, "" },
    };
    for (size_t i = 0; i < std::size(cases); ++i) {
        const auto& c = cases[i];
        SCOPED_TRACE(i);
        SetCommandLineArguments(c.Arguments);
        ParseCommandLine();
        EXPECT_EQ(CommandLineDocuments(), c.Documents);
        EXPECT_EQ(CommandLineMode(), c.Mode);
        EXPECT_EQ(CommandLineOptionText(), c.OptionText);
    }
}

} // namespace
