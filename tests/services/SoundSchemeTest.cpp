/*
 * Tests the sound-scheme reader, the event name table and the sound settings. Schemes are built in
 * memory with the scheme and wave image helpers, written into a per-test temporary folder and then
 * loaded by path, so every load reads a real file. TSoundSettings is saved to and loaded from
 * TMemoryStore, whose keys spell out prefix, section and name. That lets a test look up or plant
 * single values and count how many reads a load made.
 */
#include "services/SoundScheme.h"

#include "foundation/MessageDialog.h"
#include "foundation/OptionsHolder.h"
#include "foundation/SettingsStorage.h"
#include "services/SoundEvents.h"
#include "services/SoundSettings.h"

#include "SchemeWriter.h"
#include "support/TempDir.h"
#include "support/WaveImages.h"

#include <fstream>
#include <map>
#include <string>

#include <gtest/gtest.h>

namespace {

class SoundSchemeTest : public ::testing::Test
{
protected:
    // Message suppression is on for each fixture test, and the destructor puts back the earlier
    // state, so the global setting is the same after the test as before it.
    SoundSchemeTest() { m_wasSuppressed = SetMessagesSuppressed(true); }
    ~SoundSchemeTest() override { SetMessagesSuppressed(m_wasSuppressed); }

    std::string Write(const std::string& name, const std::string& bytes)
    {
        const std::string file = m_folder.File(name);
        // The stream is a temporary that closes at the end of this statement, so the bytes are on
        // disk before the path is returned and loaded.
        std::ofstream(file, std::ios::binary) << bytes;
        return file;
    }

    // Copies a sample's bytes into a string so it compares directly with the wave images, which
    // the helpers build as strings.
    static std::string Span(std::span<const uint8_t> bytes) { return { bytes.begin(), bytes.end() }; }

    TempDir m_folder;

private:
    bool m_wasSuppressed { false };
};

// Values by key prefix, section and name; counts the reads.
class TMemoryStore : public TSettingsStorage
{
public:
    // The section key carries whatever KeyPrefix holds at that moment, which is how the tests see
    // the prefix the settings code uses while it saves or loads.
    void OpenSection(std::string_view section) override { m_section = KeyPrefix + std::string(section); }
    int32_t ReadInteger(std::string_view name, int32_t min, int32_t max, int32_t defaultValue) const override
    {
        ++Reads;
        const auto found = Values.find(Key(name));
        // Stored text is converted with std::stoi and clamped to the caller's range, so a Count of
        // 2147483647 comes back as at most the caller's maximum.
        return found == Values.end() ? defaultValue : std::clamp(std::stoi(found->second), min, max);
    }
    std::string ReadString(std::string_view name, std::string_view defaultValue) const override
    {
        ++Reads;
        const auto found = Values.find(Key(name));
        return found == Values.end() ? std::string(defaultValue) : found->second;
    }
    void WriteInteger(std::string_view name, int32_t value) override { Values[Key(name)] = std::to_string(value); }
    void WriteString(std::string_view name, std::string_view value) override { Values[Key(name)] = value; }

    std::string Key(std::string_view name) const { return m_section + "|" + std::string(name); }
    // Builds the full key that Save and Load must produce below the sounds key, whatever KeyPrefix
    // held before, so tests can check and plant values by section and name.
    static std::string SoundsKey(std::string_view section, std::string_view name)
    {
        return std::string(SettingsKeyPrefix) + "Sounds\\" + std::string(section) + "|" + std::string(name);
    }

    std::map<std::string, std::string> Values;
    // Mutable because the read methods are const; the load test puts a bound on this count.
    mutable int64_t Reads { 0 };

private:
    std::string m_section;
};

} // namespace

// The table must hold 108 rows in strictly increasing byte order, so no name appears twice, and
// looking up each row's name must give that row's id.
TEST(SoundEventsTest, TableIsSortedByBytesAndEveryNameIsFound)
{
    const std::span<const TEventName> names = EventNames();
    ASSERT_EQ(names.size(), 108u);
    for (size_t i = 1; i < names.size(); ++i)
        EXPECT_LT(names[i - 1].Name, names[i].Name) << names[i].Name;
    for (const TEventName& row : names)
        EXPECT_EQ(EventIdOfName(row.Name), row.Id) << row.Name;
    // Names that once sat out of order, the ranges, and what is no name.
    const std::pair<const char*, int32_t> cases[] = {
        { "CLOSEDOC", 2040 }, { "DUVAVEZIDU_CUT", 2385 }, { "PRINTDOC", 2080 }, { "RODUZIDOD", 2190 },
        { "TYPE_CAPSLOCK", 12420 }, { "TYPE_CAPS_NUM_LOCK_WARNING", 12470 }, { "TYPE_KEY_0", 12200 },
        { "TYPE_KEY_Z", 12125 }, { "type_key_a", -1 }, { "", -1 }, { "TYPE_KEY_", -1 }, { "ZZZ", -1 },
    };
    // The lookup is exact and case-sensitive: a lowercase name, the empty name, a bare prefix such
    // as TYPE_KEY_ and a name sorting past the table's end all give -1.
    for (const auto& [name, id] : cases)
        EXPECT_EQ(EventIdOfName(name), id) << name;
}

TEST_F(SoundSchemeTest, SamplesAreFoundByEventAndTheLaterOneWins)
{
    const std::string first = wave::Pcm(1, 8000, 8, "first");
    const std::string second = wave::Pcm(1, 8000, 8, "second");
    const std::string file = Write(
        "a.ozn", scheme::File(scheme::Sound("COPY", first) + scheme::Element("OTHER", "ignored") +
                              scheme::Sound("COPY", second) + scheme::Sound("NO_SUCH_EVENT", first) +
                              scheme::Element("SOUND", scheme::Element("EVENT", "PASTE")) +
                              scheme::Sound("TYPE_KEY_A", first)));
    TSoundScheme s(file);
    ASSERT_TRUE(s.Valid());
    // Five samples: each SOUND element counts, even one with an unknown event or no wave, while
    // the OTHER element is skipped.
    ASSERT_EQ(s.Samples().size(), 5u);
    // Two samples name COPY (2320) and the index is 1, the second, so the later one in the file
    // wins.
    EXPECT_EQ(s.IndexOfEvent(2320), 1);
    EXPECT_EQ(Span(s.GetSample(2320)), second);
    EXPECT_EQ(Span(s.GetSample(12100)), first);
    // An unknown name is kept but never matched; a known one without a wave has no id.
    EXPECT_EQ(s.Samples()[2]->EventName(), "NO_SUCH_EVENT");
    EXPECT_EQ(s.Samples()[2]->EventId(), -1);
    // The PASTE sample has no wave and carries id -1, so PASTE (2340) has no sample and gives
    // empty data.
    EXPECT_EQ(s.Samples()[3]->EventId(), -1);
    EXPECT_FALSE(s.HasSample(2340));
    // Id -1 is refused outright, though both the unknown sample and the waveless one carry it.
    EXPECT_FALSE(s.HasSample(-1));
    EXPECT_TRUE(s.GetSample(2340).empty());
    // Inflated once, then kept.
    EXPECT_FALSE(s.Samples()[0]->Inflated());
    const std::span<const uint8_t> data = s.GetSample(2320);
    // The second call returns the same buffer, so the wave is inflated only on the first call.
    EXPECT_EQ(s.GetSample(2320).data(), data.data());
}

TEST_F(SoundSchemeTest, EmptyPathIsAValidEmptySchemeAndBadFilesAreInvalid)
{
    // An empty path is no error: it gives a valid scheme with no samples, unlike the missing file
    // below.
    const TSoundScheme empty("");
    EXPECT_TRUE(empty.Valid());
    EXPECT_FALSE(empty.HasSample(12000));
    const std::string good = scheme::Sound("COPY", wave::Pcm(1, 8000, 8, "x"));
    struct TCase
    {
        const char* Name;
        std::string Bytes;
    } cases[] = {
        { "wrong signature", "\x05\x4C\xE5\xAF" + good },
        { "element longer than the file", scheme::File(good + scheme::Element("SOUND", "abc", 10)) },
        // A damaged "SOUND" stops the reading: the scheme is not valid.
        { "damaged sound", scheme::File(good + scheme::Element("SOUND", scheme::Element("EVENT", "COPY", 50))) },
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        // Every case overwrites the same file name before it is loaded.
        EXPECT_FALSE(TSoundScheme(Write("bad.ozn", c.Bytes)).Valid());
    }
    EXPECT_FALSE(TSoundScheme(m_folder.File("missing.ozn")).Valid());
}

TEST_F(SoundSchemeTest, WavesThatDoNotInflateGiveNoData)
{
    // 64 MiB and one byte of zeros deflate to some 65 KB: too much once inflated.
    const std::string bomb = scheme::Deflate(std::string(TSoundSample::MaxWaveSize + 1, '\0'));
    const std::string file = Write(
        "bombs.ozn",
        scheme::File(scheme::Element("SOUND", scheme::Element("EVENT", "COPY") + scheme::Element("WAVE", bomb)) +
                     scheme::Element("SOUND", scheme::Element("EVENT", "PASTE") + scheme::Element("WAVE", "not zlib")) +
                     scheme::Element("SOUND", scheme::Element("EVENT", "CUT") +
                                                  scheme::Element("WAVE", scheme::Deflate("whole").substr(0, 6)))));
    TSoundScheme s(file);
    ASSERT_TRUE(s.Valid());
    // Each of the three waves fails in its own way: over the size limit, not zlib at all, or a
    // stream cut after six bytes. The sample is still there, but its data is empty.
    for (int32_t id : { 2320, 2340, 2360 }) {
        SCOPED_TRACE(id);
        EXPECT_TRUE(s.HasSample(id));
        EXPECT_TRUE(s.GetSample(id).empty());
    }
}

TEST(SoundSettingsTest, OverridesMapClicksAndTypingSounds)
{
    TSoundSettings settings;
    // Two id ranges fold onto one entry: 13100 takes 13000's file, and 12100 and 12450 take
    // 12000's, but 12460, 12500 and 11999 do not. Other ids match exactly, so 2320 finds nothing
    // although 2300 has a file.
    settings.Overrides = { { 13000, "click.wav" }, { 12000, "key.wav" }, { 2300, "delete.wav" } };
    const std::pair<int32_t, const char*> cases[] = {
        { 13000, "click.wav" }, { 13100, "click.wav" }, { 12000, "key.wav" }, { 12100, "key.wav" },
        { 12450, "key.wav" },   { 12460, "" },          { 12500, "" },        { 11999, "" },
        { 2300, "delete.wav" }, { 2320, "" },
    };
    for (const auto& [id, file] : cases)
        EXPECT_EQ(settings.GetOverride(id), file) << id;
}

TEST(SoundSettingsTest, SaveAndLoadKeepTheChoicesBelowTheSoundsKey)
{
    TMemoryStore store;
    store.KeyPrefix = "before";
    TSoundSettings saved;
    saved.SchemePath = "/schemes/Basic.ozn";
    saved.DisabledEvents = { 12000, 2300, 9000, 1, 2 };
    saved.Overrides = { { 2320, "/a/copy.wav" }, { 13000, "/a/click.wav" } };
    // Save must leave the store's KeyPrefix as it found it, though it writes below the sounds key
    // in between.
    saved.Save(store);
    EXPECT_EQ(store.KeyPrefix, "before");
    EXPECT_EQ(store.Values.at(TMemoryStore::SoundsKey("General Settings", "SoundScheme")), "/schemes/Basic.ozn");
    // Overrides are written in list order, so the second one, the click, is stored as Wav1.
    EXPECT_EQ(store.Values.at(TMemoryStore::SoundsKey("Overrides", "Wav1")), "/a/click.wav");

    TSoundSettings loaded;
    // Load replaces the list rather than adding to it, and it keeps the saved order, which is not
    // sorted.
    loaded.DisabledEvents = { 77 };
    loaded.Load(store);
    EXPECT_EQ(loaded, saved);
    EXPECT_EQ(store.KeyPrefix, "before");

    // A shorter list leaves the old values "2" to "4" behind, unread.
    TSoundSettings shorter = saved;
    shorter.DisabledEvents = { 5, 6 };
    // Only the new count and the first two entries are overwritten.
    shorter.Save(store);
    EXPECT_EQ(store.Values.at(TMemoryStore::SoundsKey("Disabled Events", "4")), "2");
    // Load reads only as many entries as Count says, so the stale ones never come back.
    loaded.Load(store);
    EXPECT_EQ(loaded.DisabledEvents, (std::vector<int32_t> { 5, 6 }));
}

TEST(SoundSettingsTest, LoadSkipsEmptyFilesAndBoundsTheCounts)
{
    TMemoryStore store;
    const auto set = [&](std::string_view section, std::string_view name, std::string value) {
        store.Values[TMemoryStore::SoundsKey(section, name)] = std::move(value);
    };
    set("Disabled Events", "Count", "2147483647");
    set("Disabled Events", "0", "2300");
    set("Overrides", "Count", "3");
    set("Overrides", "0", "2320");
    set("Overrides", "Wav0", "");
    set("Overrides", "1", "2340");
    set("Overrides", "Wav1", "paste.wav");
    TSoundSettings loaded;
    // Disabled Events claims 2147483647 entries but holds one. Overrides claims three, with an
    // empty file in entry 0 and nothing at entry 2.
    loaded.Load(store);
    // Missing entries read as -1 and are left out; the count stops at the bound.
    EXPECT_EQ(loaded.DisabledEvents, (std::vector<int32_t> { 2300 }));
    EXPECT_EQ(loaded.Overrides, (std::vector<TSoundOverride> { { 2340, "paste.wav" } }));
    // Load clamps each count to MaxCount, so the huge Disabled Events count costs at most MaxCount
    // reads instead of about two thousand million.
    EXPECT_LE(store.Reads, 2 * int64_t { TSoundSettings::MaxCount } + 20);
}
