/*
 * Checks the text registry file format. A key tree built with CreateRegistryKey and SetValue is
 * written by FormatRegistryFile and read back by ParseRegistryFile, and the reread tree must hold
 * the same names and values and format to the same text. Further tests give the parser
 * hand-written and truncated files, and require it to skip lines it cannot read rather than store
 * altered values. The last test checks the depth and name length limits of SplitRegistryPath.
 * Small helpers turn a looked-up value into a string, so expectations can be written as plain
 * text.
 */
#include "platform/RegistryFile.h"

#include "support/Hex.h"

#include <algorithm>

#include <gtest/gtest.h>

namespace {

// Describe reads only the text of a non-dword value, so the dword field is left 0.
TRegistryValue Text(std::string name, std::string text)
{
    return { std::move(name), RegistryValueType::String, 0, std::move(text) };
}

// Builds a dword value with an empty text.
TRegistryValue Dword(std::string name, uint32_t dword)
{
    return { std::move(name), RegistryValueType::Dword, dword, {} };
}

// Renders a value as one comparable string: "absent" for null, the decimal number for a dword, and
// the text in hex for any other type, so bytes that do not print still compare and show.
std::string Describe(const TRegistryValue* value)
{
    if (!value)
        return "absent";
    if (value->Type == RegistryValueType::Dword)
        return "dword " + std::to_string(value->Dword);
    return "text " + Hex(value->Text);
}

// The path is dereferenced as returned, so callers must pass one that SplitRegistryPath accepts.
const TRegistryKey* Key(const TRegistryKey& root, std::string_view path)
{
    return FindRegistryKey(root, *SplitRegistryPath(path));
}

// Gives "no key" when the path names no key, otherwise the value's description, which may be
// "absent".
std::string Read(const TRegistryKey& root, std::string_view path, std::string_view name)
{
    const TRegistryKey* key = Key(root, path);
    return key ? Describe(key->FindValue(name)) : "no key";
}

} // namespace

TEST(RegistryFile, AnyTextAndNameSurvivesTheFileOnOneLine)
{
    // Each sample is used in a key name, as the name and the text of a string value, and in a
    // dword value's name, so escaping is exercised in headers, names and data alike.
    const std::string samples[] = {
        "",
        "plain text",
        "line\r\nbreak",
        "lone\rCR and lone\nLF",
        "quote \" and back\\slash \\x41 \\n",
        "tab\t\x01\x1f\x7f",
        "caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x98\x80",      // UTF-8 stays readable
        "ANSI \xE9\xFF\x80, cut \xC3, half \xED\xA0\x80", // bytes that are not UTF-8
        "[Section]",
        "%41 %zz %",
        "; not a comment",
        "\"=\"",
        "  blanks at both ends  ",
    };
    TRegistryKey root;
    for (size_t i = 0; i < std::size(samples); ++i) {
        const std::string& sample = samples[i];
        // Key names cannot hold the separator or be empty.
        std::string keyName = "k" + std::to_string(i) + sample;
        // The index prefix also keeps the names distinct and never empty, for example the empty
        // sample 0 gives "k0".
        std::replace(keyName.begin(), keyName.end(), '\\', '/');
        TRegistryKey& key = CreateRegistryKey(root, { "Software", keyName });
        key.SetValue(Text(sample, sample));
        // Each dword counts down from 0xFFFFFFFF, so all 32 bits must survive and every key's
        // value differs, for example sample 2 gets 0xFFFFFFFD.
        key.SetValue(Dword("d" + sample, 0xFFFFFFFFu - static_cast<uint32_t>(i)));
    }

    const std::string file = FormatRegistryFile(root);
    const TRegistryKey reread = ParseRegistryFile(file);
    // Formatting the reread tree must reproduce the file byte for byte, so parsing adds and drops
    // nothing.
    EXPECT_EQ(FormatRegistryFile(reread), file);
    for (size_t i = 0; i < std::size(samples); ++i) {
        const std::string& sample = samples[i];
        std::string keyName = "k" + std::to_string(i) + sample;
        std::replace(keyName.begin(), keyName.end(), '\\', '/');
        const TRegistryKey* key = FindRegistryKey(reread, { "Software", keyName });
        // On failure the sample is printed in hex, since many samples hold bytes that do not
        // print.
        ASSERT_TRUE(key) << Hex(sample);
        EXPECT_EQ(key->Name(), keyName);
        EXPECT_EQ(Describe(key->FindValue(sample)), "text " + Hex(sample));
        EXPECT_EQ(Describe(key->FindValue("d" + sample)),
                  "dword " + std::to_string(0xFFFFFFFFu - i));
    }
    // One header and two values a key, a comment line and a blank line before each key.
    EXPECT_EQ(std::count(file.begin(), file.end(), '\n'), 1 + 4 * std::ssize(samples));
    // No raw CR reaches the file, so the CRs in samples are escaped and lines end in a bare LF.
    EXPECT_EQ(file.find('\r'), std::string::npos);
    // Bytes that are not valid UTF-8 are written as literal \x escapes inside the quotes, while
    // the valid UTF-8 below is written as its own bytes.
    EXPECT_NE(file.find(R"("ANSI \xE9\xFF\x80, cut \xC3, half \xED\xA0\x80")"), std::string::npos);
    EXPECT_NE(file.find("\"caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x98\x80\""), std::string::npos);
}

TEST(RegistryFile, SkipsWhatItCannotRead)
{
    // Lines end in CRLF, LF or a lone CR, and the last line has no line end; the value line before
    // the first header is not stored, as the root ends up holding only AtRoot.
    const std::string file = "\xEF\xBB\xBF"
                             "\"lost\"=dword:00000001\r\n"
                             "; comment\r\n"
                             "[Software\\Good]\r\n"
                             "  \"Indented\" = \"yes\"  \r\n"
                             "\"Flags\"=dword:0000001f\n"
                             "\"FLAGS\"=dword:00000020\n"
                             "\"Short\"=dword:1f\n"
                             "\"Long\"=dword:000000001\n"
                             "\"NotHex\"=dword:0000001g\n"
                             "\"BadEscape\"=\"a\\qb\"\n"
                             "\"Unterminated\"=\"abc\n"
                             "\"Trailing\"=\"abc\" x\n"
                             "garbage line\n"
                             "\"NoValue\"=\n"
                             "[Software\\Bad%zzKey]\n"
                             "\"UnderBadHeader\"=\"x\"\n"
                             "[Software\\Unclosed\n"
                             "\"UnderUnclosedHeader\"=\"x\"\n"
                             "[Software\\%5Cslash]\n"
                             "\"UnderEscapedSeparator\"=\"x\"\n"
                             "[]\n"
                             "\"AtRoot\"=\"r\"\n"
                             "[\\Software\\\\Good\\]\n"
                             "\"Again\"=\"merged\"\r"
                             "\"Escapes\"=\"\\x41\\\\\\\"\\t\"";
    const TRegistryKey root = ParseRegistryFile(file);

    struct Case
    {
        std::string_view path;
        std::string_view name;
        std::string expected;
    };
    // Names and paths match without regard to case: "flags" finds the value written as Flags and
    // then FLAGS.
    const Case cases[] = {
        { "Software\\Good", "Indented", "text " + Hex("yes") },
        { "Software\\Good", "flags", "dword 32" }, // the later line wins
        { "Software\\Good", "Again", "text " + Hex("merged") },
        { "Software\\Good", "Escapes", "text " + Hex("A\\\"\t") },
        { "", "AtRoot", "text " + Hex("r") },
    };
    for (const Case& c : cases)
        EXPECT_EQ(Read(root, c.path, c.name), c.expected) << c.path << " " << c.name;

    const TRegistryKey* good = Key(root, "Software\\Good");
    ASSERT_TRUE(good);
    EXPECT_EQ(good->FindValue("FLAGS")->Name, "Flags"); // the first spelling stays
    // Only Indented, Flags, Again and Escapes are kept. Short and Long fail the eight-digit dword
    // form, and NotHex, BadEscape, Unterminated, Trailing and NoValue cannot be read.
    EXPECT_EQ(good->Values().size(), 4u);
    // The headers with a bad escape, a missing bracket or an escaped separator create no key, so
    // Good is Software's only sub key; the last header, with extra separators, names Good again
    // and merges into it.
    EXPECT_EQ(root.FindSubKey("Software")->SubKeys().size(), 1u);
    // Only AtRoot, under the empty header, lands at the root.
    EXPECT_EQ(root.Values().size(), 1u);
}

TEST(RegistryFile, CutFileNeverReadsAWrongValue)
{
    TRegistryKey root;
    TRegistryKey& key = CreateRegistryKey(root, { "Software", "Pelorind Word Processor", "View" });
    key.SetValue(Dword("Flags", 0x12345678));
    // The caption holds a CRLF, quotes and a byte above 0x7F, so many cut points fall inside an
    // escape.
    key.SetValue(Text("Caption", "one\r\ntwo \"three\" \xE9"));
    key.SetValue(Dword("Zoom", 100));
    CreateRegistryKey(root, { "Software", "Empty Key" });
    const std::string file = FormatRegistryFile(root);

    // Whatever a cut leaves must be a value as written, never a shortened one.
    for (size_t length = 0; length <= file.size(); ++length) {
        // Parses every prefix of the file, from empty to whole.
        const TRegistryKey cut = ParseRegistryFile(file.substr(0, length));
        const TRegistryKey* cutKey =
            FindRegistryKey(cut, { "Software", "Pelorind Word Processor", "View" });
        // Cuts before the View header leave no key to check.
        if (!cutKey)
            continue;
        // Every value that survived the cut is compared with the original, so a dword cut to fewer
        // digits or a text missing its closing quote would fail here.
        for (const auto& [folded, value] : cutKey->Values())
            EXPECT_EQ(Describe(&value), Describe(key.FindValue(value.Name))) << "cut at " << length;
    }
    EXPECT_EQ(FormatRegistryFile(ParseRegistryFile(file)), file);
}

TEST(RegistryFile, PathsWithinTheLimits)
{
    struct Case
    {
        std::string path;
        std::optional<size_t> names;
    };
    std::string deepest;
    // A path of exactly MaxRegistryKeyDepth names, each "k".
    for (size_t i = 0; i < MaxRegistryKeyDepth; ++i)
        deepest += "\\k";
    const std::string longest(MaxRegistryKeyNameBytes, 'n');
    // Leading, trailing and doubled separators add no empty names, so "\\" splits to none and the
    // third case to two. One name beyond the depth limit, or one byte beyond the name limit, makes
    // the split fail.
    const Case cases[] = {
        { "", 0 },
        { "\\", 0 },
        { "\\Software\\\\Pelorind\\", 2 },
        { deepest, MaxRegistryKeyDepth },
        { deepest + "\\k", std::nullopt },
        { "a\\" + longest, 2 },
        { "a\\" + longest + "n", std::nullopt },
    };
    for (const Case& c : cases) {
        const std::optional<TRegistryPath> path = SplitRegistryPath(c.path);
        // Compares the name count, or nullopt when the split fails; the message shows only 40
        // characters because some paths are long.
        EXPECT_EQ(path ? std::optional(path->size()) : std::nullopt, c.names)
            << c.path.substr(0, 40);
    }

    // A header beyond the limits is skipped with its values.
    const TRegistryKey root =
        ParseRegistryFile("[" + deepest + "\\k]\n\"v\"=\"x\"\n[" + deepest + "]\n\"v\"=\"y\"\n");
    // The too-deep header and its "x" are skipped, so v under deepest reads "y" and deepest gains
    // no sub key.
    EXPECT_EQ(Read(root, deepest, "v"), "text " + Hex("y"));
    EXPECT_TRUE(Key(root, deepest)->SubKeys().empty());
}
