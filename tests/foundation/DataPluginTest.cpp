/*
 * Tests TDataPlugin, which reads a file made of a signature and a run of length-prefixed elements,
 * and the search for plugin files in the user's and the shipped data folders. The fixture writes
 * raw bytes into its temporary root folder and opens them with the sound scheme signature. Message
 * dialogs stay suppressed for the whole test, so a failing open never waits for a user. Each
 * element is built as a 32-bit little-endian length, the kind byte 7, a one-byte name length, the
 * name and the data. The length counts everything after its own four bytes.
 */
#include "foundation/DataPlugin.h"

#include "ProgramEnvironment.h"
#include "foundation/Abort.h"
#include "foundation/MessageDialog.h"

#include <filesystem>
#include <fstream>
#include <string>

#include <gtest/gtest.h>

namespace {

// Open is told to expect this value; Signature below holds the same number as four bytes, lowest
// first.
constexpr uint32_t SoundSchemeSignature = 0xAFE54C04;
const std::string Signature = "\x04\x4C\xE5\xAF";

// Lowest byte first, each cast keeping the low eight bits of the shifted value: 0x0000000A becomes
// "\x0A\0\0\0".
std::string LittleEndian(uint32_t value)
{
    return { static_cast<char>(value), static_cast<char>(value >> 8),
             static_cast<char>(value >> 16), static_cast<char>(value >> 24) };
}

// One element as stored; the length may be given to make it lie.
std::string Element(std::string_view name, std::string_view data, int64_t lengthDelta = 0)
{
    // The two header bytes, the name and the data, but not the length's own four bytes: "EVENT"
    // with "Open" gives 2 + 5 + 4 = 11. A negative delta can make the length smaller than the
    // name, a positive one can reach past the file. Names must stay under 256 characters to fit
    // the one-byte name length.
    const auto length = static_cast<uint32_t>(2 + name.size() + data.size() + lengthDelta);
    return LittleEndian(length) + '\x07' + static_cast<char>(name.size()) + std::string(name) +
           std::string(data);
}

class DataPluginTest : public ProgramEnvironmentTest
{
protected:
    // The previous setting is kept so the destructor can give it back and later tests see it
    // unchanged.
    DataPluginTest() { m_wasSuppressed = SetMessagesSuppressed(true); }
    ~DataPluginTest() override { SetMessagesSuppressed(m_wasSuppressed); }

    std::string Write(const std::string& name, const std::string& bytes)
    {
        const std::string file = m_folders.Root().File(name);
        // The temporary stream is closed, and so flushed, at the end of this statement, before the
        // path is handed to Open.
        std::ofstream(file, std::ios::binary) << bytes;
        return file;
    }

    bool OpenBytes(TDataPlugin& plugin, const std::string& bytes)
    {
        // Every call reuses plugin.ozn, so each case overwrites the bytes of the one before.
        return plugin.Open(Write("plugin.ozn", bytes), SoundSchemeSignature);
    }

private:
    bool m_wasSuppressed { false };
};

} // namespace

TEST_F(DataPluginTest, ReadsElementsAndNestedLists)
{
    const std::string sound = Element("EVENT", "Open") + Element("WAVE", "RIFF....");
    // Four top-level elements: SOUND holding two elements of its own, one with an empty name, a
    // second SOUND, and EMPTY with no data.
    const std::string bytes = Signature + Element("SOUND", sound) + Element("", "nameless") +
                              Element("SOUND", "second") + Element("EMPTY", "");
    TDataPlugin plugin;
    ASSERT_TRUE(OpenBytes(plugin, bytes));
    const TDPElementList& top = *plugin.Elements();
    ASSERT_EQ(top.Entries().size(), 4u);
    EXPECT_EQ(top.Entries()[0].ElementKind, 7);

    // The first of two equal names; names compare case-sensitively; the empty name is one.
    const TDPElement* first = top.Find("SOUND");
    // Find returns a pointer into Entries, so pointing at entry 0 shows that the first SOUND wins
    // over the later one.
    ASSERT_EQ(first, &top.Entries()[0]);
    // Signature 4, length field 4, kind and name-length bytes 2, name 5: the data begins at offset
    // 15.
    EXPECT_EQ(first->DataStart, 4 + 4 + 2 + 5);
    EXPECT_EQ(first->DataSize(), static_cast<int32_t>(sound.size()));
    EXPECT_EQ(top.Find("sound"), nullptr);
    EXPECT_EQ(top.ReadString("", "none"), "nameless");
    EXPECT_EQ(top.ReadString("sound", "none"), "none");
    // No data is the empty text, not the default.
    EXPECT_EQ(top.Find("EMPTY")->DataSize(), 0);
    EXPECT_EQ(top.ReadString("EMPTY", "none"), "");

    // A list can be built over any byte range of the plugin; SOUND's data is itself an element
    // sequence.
    const TDPElementList nested(first->DataStart, first->DataEnd, plugin);
    EXPECT_EQ(nested.ReadString("EVENT", ""), "Open");
    EXPECT_EQ(nested.ReadString("WAVE", ""), "RIFF....");
    const TDPElement* empty = top.Find("EMPTY");
    // An empty range gives an empty list rather than an error.
    EXPECT_TRUE(TDPElementList(empty->DataStart, empty->DataEnd, plugin).Entries().empty());
    // A nested range whose data is no element sequence fails silently.
    const TDPElement* text = top.Find("");
    EXPECT_THROW(TDPElementList(text->DataStart, text->DataEnd, plugin), EAbort);
}

TEST_F(DataPluginTest, AcceptsOnlyFilesWhoseEveryElementFits)
{
    const std::string last = Element("A", "data");
    // Each case is a whole file, and Valid says whether Open must accept it. A length of zero is
    // shorter than the two header bytes it must cover. In "header cut short" a length of 2 has
    // only the kind byte left in the file. In "name cut short" a name length of 8 is followed by
    // only two characters.
    const struct
    {
        const char* What;
        std::string Bytes;
        bool Valid;
    } cases[] = {
        { "signature only", Signature, true },
        { "last element reaches the end", Signature + last, true },
        { "last element one byte past the end", Signature + Element("A", "data", 1), false },
        { "wrong signature", "\x04\x4C\xE5\xAE" + last, false },
        { "shorter than a signature", Signature.substr(0, 3), false },
        { "empty", "", false },
        { "length below its name", Signature + Element("NAME", "", -1), false },
        { "length zero", Signature + LittleEndian(0) + std::string("\x07\x00", 2) + last, false },
        { "header cut short", Signature + last + LittleEndian(2) + "\x07", false },
        { "name cut short", Signature + LittleEndian(2 + 8) + "\x07\x08" + "AB", false },
        // 4 + L wraps to a small number in 32 bits.
        { "length wraps", Signature + LittleEndian(0xFFFFFFFC) + std::string("\x07\x00", 2) + last,
          false },
    };
    for (const auto& c : cases) {
        // A fresh plugin per case, so no state from an earlier Open carries over.
        TDataPlugin plugin;
        EXPECT_EQ(OpenBytes(plugin, c.Bytes), c.Valid) << c.What;
        if (c.Valid) {
            // Accepted files must expose an element list; for rejected ones the list is not
            // checked.
            EXPECT_NE(plugin.Elements(), nullptr) << c.What;
        }
    }
    TDataPlugin plugin;
    // A signature with nothing after it opens to an empty list, not a null one.
    ASSERT_TRUE(OpenBytes(plugin, Signature));
    EXPECT_TRUE(plugin.Elements()->Entries().empty());
}

TEST_F(DataPluginTest, RejectsFilesOfTwoGibibytesAndMore)
{
    // Offsets are signed 32-bit: a larger file could only be misread.
    const std::string file = Write("big.ozn", Signature + Element("A", "data"));
    std::error_code error;
    // Exactly 2^31 bytes, one more than the largest signed 32-bit value; the rest of the file is
    // zero bytes. Where the file system refuses the size, the test is skipped.
    std::filesystem::resize_file(file, int64_t { 1 } << 31, error);
    if (error)
        GTEST_SKIP() << "no sparse file here";
    TDataPlugin plugin;
    EXPECT_FALSE(plugin.Open(file, SoundSchemeSignature));
    std::filesystem::remove(file);
}

TEST_F(DataPluginTest, AMissingFileGivesUpOnCancel)
{
    // Quiet runs answer Cancel: the Retry question must not come back forever.
    TDataPlugin plugin;
    EXPECT_FALSE(plugin.Open(m_folders.Root().File("missing.ozn"), SoundSchemeSignature));
    // A failed open still records the path it was given and leaves no element list.
    EXPECT_EQ(plugin.PluginPath(), m_folders.Root().File("missing.ozn"));
    EXPECT_EQ(plugin.Elements(), nullptr);
}

TEST_F(DataPluginTest, UserDataFolderStandsInOnlyForMissingFiles)
{
    const std::string shipped = Write("Shipped.ozn", Signature);
    // The user's copy goes into the folder GetProgramFolder(4) returns, under the same file name.
    const std::string userCopy = GetProgramFolder(4) + "Shipped.ozn";
    std::ofstream(userCopy, std::ios::binary) << Signature;
    // A path that exists comes back unchanged, even though a user copy of that name exists too.
    EXPECT_EQ(ResolveDataPluginPath(shipped), shipped);
    // When the given folder lacks the file, only its name counts, and the user copy of that name
    // is found.
    EXPECT_EQ(ResolveDataPluginPath("/nowhere/Shipped.ozn"), userCopy);
    // With no copy anywhere, the path comes back exactly as given.
    EXPECT_EQ(ResolveDataPluginPath("/nowhere/Other.ozn"), "/nowhere/Other.ozn");
}

TEST_F(DataPluginTest, ShippedPluginsAreFoundBesideTheProgramWhenTheUserHasNone)
{
    // An installed program in <prefix>/bin/ and a build's program with its data folder.
    const std::string prefix = m_folders.Root().File("prefix");
    std::filesystem::create_directories(prefix + "/bin");
    std::filesystem::create_directories(prefix + "/share/pelorind");
    std::filesystem::create_directories(prefix + "/bin/data");
    TProgramPaths paths = GetProgramPaths();
    paths.Folder = prefix + "/bin/";
    // With the program folder at prefix/bin/, the shipped folders become the build's bin/data/
    // first, then the installed share/pelorind/.
    SetProgramPaths(paths);
    EXPECT_EQ(ShippedDataFolders(),
              (std::vector<std::string> { prefix + "/bin/data/", prefix + "/share/pelorind/" }));
    Write("prefix/share/pelorind/Installed.ozn", Signature);
    Write("prefix/bin/data/Built.ozn", Signature);
    // A bare file name is looked up in the shipped folders and found in the installed one.
    EXPECT_EQ(ResolveDataPluginPath("Installed.ozn"), prefix + "/share/pelorind/Installed.ozn");
    // A missing absolute path also falls back to the shipped folders by its file name.
    EXPECT_EQ(ResolveDataPluginPath("/nowhere/Built.ozn"), prefix + "/bin/data/Built.ozn");
    // The user's own copy stands before the shipped one.
    const std::string userCopy = GetProgramFolder(4) + "Installed.ozn";
    std::ofstream(userCopy, std::ios::binary) << Signature;
    EXPECT_EQ(ResolveDataPluginPath("Installed.ozn"), userCopy);
}
