/*
 * Runs each options section through a real settings file, once with the registry-style store and
 * once with the INI store, and checks what loading makes of stored values. Each case writes its
 * own numbered file through Writer, then flushes and reopens it with ReopenFile before loading
 * with the section functions. RoundTrip chains save, reopen and load for a whole TOptions. The
 * fixture points HOME and the XDG folders at a temporary folder and clears the program-folder
 * cache before each test. It restores program paths and command-line arguments afterwards, because
 * several tests change them.
 */
#include "documents/DocDispatcher.h"
#include "documents/DocProject.h"
#include "foundation/CommandLine.h"
#include "foundation/IniFile.h"
#include "foundation/OptionKeys.h"
#include "foundation/OptionLists.h"
#include "foundation/Options.h"
#include "foundation/OptionsHolder.h"
#include "foundation/ProgramFolders.h"
#include "foundation/ProgramPaths.h"
#include "foundation/RegistryEx.h"
#include "foundation/ScopeGuard.h"
#include "model/Doc.h"
#include "support/TempDir.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <variant>

#include <gtest/gtest.h>

namespace {

// Selects which TSettingsStorage the parameterised suite uses, for writing and for reading alike.
enum class Backend
{
    Registry,
    Ini,
};

using TStored = std::variant<int32_t, std::string>;

// Every section of this group, loaded and saved in the holder's order.
void LoadSections(TSettingsStorage& store, TOptions& options, TOptionsHolder& holder)
{
    LoadLoadSaveSection(store, options, holder);
    LoadPrintSection(store, options);
    LoadPageNumSection(store, options);
    LoadColorSchemeSection(store, options);
    LoadUserColorSchemesSection(store, options);
    LoadSpellcheckSection(store, options);
    LoadAutocorrectSection(store, options);
    LoadSaveAsWebSection(store, options);
    LoadClipLibSection(store, options);
    LoadDateTimeSection(store, options);
    LoadOverusedWordsSection(store, options);
    LoadWritingDataSection(store, options);
    LoadEbookMetaSection(store, options);
}

// Saving also writes the list gallery, which LoadSections does not read back;
// ListGalleryIsCopiedIntoIniFiles reads that key directly.
void SaveSections(TSettingsStorage& store, const TOptions& options, TOptionsHolder& holder)
{
    SaveLoadSaveSection(store, options, holder);
    SavePrintSection(store, options);
    SavePageNumSection(store, options);
    SaveColorSchemeSection(store, options);
    SaveUserColorSchemesSection(store, options);
    SaveSpellcheckSection(store, options);
    SaveAutocorrectSection(store, options);
    SaveSaveAsWebSection(store, options);
    SaveClipLibSection(store, options);
    SaveDateTimeSection(store, options);
    SaveListGallerySection(store, options, holder);
    SaveOverusedWordsSection(store, options);
    SaveWritingDataSection(store, options);
    SaveEbookMetaSection(store, options);
}

// The settings of each test live in a fresh folder, written through one back end and
// read again from the file.
class OptionSectionsTest : public ::testing::TestWithParam<Backend>
{
protected:
    void SetUp() override
    {
        // Set before the folder cache is cleared, so that folders resolved afterwards are looked
        // up under m_home.
        for (const char* variable : { "HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME" })
            setenv(variable, m_home.Path().c_str(), 1);
        // Kept so TearDown can undo tests that call SetProgramPaths.
        m_programPaths = GetProgramPaths();
        ClearProgramFolderCache();
        // Resets the global options so nothing from an earlier test reaches one that reads them.
        GetOptions() = TOptions {};
        // The user language for date and time entries in round trips; EverySectionRoundTrips
        // expects an entry for 2057, the user's own, to be saved.
        m_options.DateTimeFormats.UserLangIdOverride = 2057;
    }
    void TearDown() override
    {
        SetProgramPaths(m_programPaths);
        SetCommandLineArguments({});
        // Cleared again so the next test does not see folders resolved with this test's paths.
        ClearProgramFolderCache();
    }

    std::string SettingsFile(int number) const
    {
        // Each number gives a separate file, so cases within one test never read each other's
        // keys; the extension follows the back end.
        return m_home.File("settings" + std::to_string(number) +
                           (GetParam() == Backend::Ini ? ".ini" : ".txt"));
    }

    std::unique_ptr<TSettingsStorage> Writer(const std::string& fileName) const
    {
        std::unique_ptr<TSettingsStorage> store;
        if (GetParam() == Backend::Ini)
            store = std::make_unique<TIniFile>(fileName, IniFileMode::Write);
        else
            store = std::make_unique<TRegistryEx>(fileName);
        // Writer and reader use the same prefix, so keys are found again under the same names.
        store->KeyPrefix = SettingsKeyPrefix;
        return store;
    }

    // Saves the options and loads them into a fresh record through the file.
    TOptions RoundTrip(const TOptions& options, int number = 0)
    {
        std::unique_ptr<TSettingsStorage> writer = Writer(SettingsFile(number));
        SaveSections(*writer, options, m_holder);
        // Moving the writer in lets ReopenFile flush and close it before the file is read.
        std::unique_ptr<TSettingsStorage> reader = ReopenFile(std::move(writer), number);
        TOptions loaded;
        // The date and time load works against the user-language override, so the loaded record
        // gets the same override the saved one had.
        loaded.DateTimeFormats.UserLangIdOverride = options.DateTimeFormats.UserLangIdOverride;
        LoadSections(*reader, loaded, m_holder);
        return loaded;
    }

    // Writes the store's file and opens it again for reading.
    std::unique_ptr<TSettingsStorage> ReopenFile(std::unique_ptr<TSettingsStorage> writer,
                                                 int number) const
    {
        // Only the two store types Writer creates are handled: anything that is not an INI file is
        // flushed as a TRegistryEx.
        if (auto* ini = dynamic_cast<TIniFile*>(writer.get()))
            ini->Flush();
        else
            static_cast<TRegistryEx&>(*writer).Flush();
        // The writer is destroyed before the reader opens the same file.
        writer.reset();
        std::unique_ptr<TSettingsStorage> reader;
        if (GetParam() == Backend::Ini)
            reader = std::make_unique<TIniFile>(SettingsFile(number), IniFileMode::Read);
        else
            reader = std::make_unique<TRegistryEx>(SettingsFile(number));
        reader->KeyPrefix = SettingsKeyPrefix;
        return reader;
    }

    // Paths under this folder are saved with a leading % in place of the folder, as the
    // reopen-list cases expect.
    std::string UserDataFile(const std::string& name) const { return GetProgramFolder(4) + name; }

    // Creates the parent folders and a one-byte file, because the document lists drop entries
    // whose files are gone.
    std::string MakeFile(const std::string& fileName) const
    {
        std::filesystem::create_directories(std::filesystem::path(fileName).parent_path());
        std::ofstream(fileName) << "x";
        return fileName;
    }

    TempDir m_home;
    TProgramPaths m_programPaths;
    TOptionsHolder m_holder;
    TOptions m_options;
};

std::string Repeat(std::string_view text, size_t times)
{
    std::string result;
    for (size_t i = 0; i < times; ++i)
        result += text;
    return result;
}

} // namespace

TEST_P(OptionSectionsTest, StoredValuesAsLoaded)
{
    using TCheck = std::function<void(const TOptions&)>;
    struct Case
    {
        const char* section;
        const char* key;
        std::optional<TStored> stored; // none: the value is absent
        TCheck check;
    };
    const std::vector<uint32_t> defaultPalette = DefaultPaletteColorsWithAutomatic();
    // Each case stores one key, or none, and checks the field it loads into: out-of-range numbers
    // are clamped or replaced, BookletSize stays within 4 to 64 with 10 read as 8, and an absent
    // key gives the value shown.
    const Case cases[] = {
        { "Print", "BookletSize", 10, [](auto& o) { EXPECT_EQ(o.Print.BookletSize, 8); } },
        { "Print", "BookletSize", 100, [](auto& o) { EXPECT_EQ(o.Print.BookletSize, 64); } },
        { "Print", "BookletSize", 1, [](auto& o) { EXPECT_EQ(o.Print.BookletSize, 4); } },
        { "Print", "BookletSize", std::nullopt,
          [](auto& o) { EXPECT_EQ(o.Print.BookletSize, INT32_MAX); } },
        { "Print", "TwoSided", 1, [](auto& o) { EXPECT_EQ(o.Print.Flags, 7); } },
        { "Print", "Flags", 2, [](auto& o) { EXPECT_EQ(o.Print.Flags, 2); } },
        { "PageNum", "PageNumAlign", 9, [](auto& o) { EXPECT_EQ(o.PageNumbers.Alignment, 4); } },
        { "ColorScheme", "ColPal", std::string("?"),
          [](auto& o) {
              // A single "?" yields only the leading 0xFF000000 entry.
              EXPECT_EQ(o.ColorScheme.PaletteColors, std::vector<uint32_t> { 0xFF000000 });
          } },
        { "ColorScheme", "ColPal", std::string("123456789"),
          [&](auto& o) { EXPECT_EQ(o.ColorScheme.PaletteColors, defaultPalette); } },
        { "ColorScheme", "ColPal",
          std::string("FF000000"
                      "00112233"),
          [](auto& o) {
              // Each eight hex digits are four bytes in little-endian order, so FF000000 reads as
              // 0x000000FF, and the 0xFF000000 entry comes before them; in the next case, 5000
              // colors stop at 1024 after that entry, 1025 in all.
              EXPECT_EQ(o.ColorScheme.PaletteColors,
                        (std::vector<uint32_t> { 0xFF000000, 0x000000FF, 0x33221100 }));
          } },
        { "ColorScheme", "ColPal", Repeat("00FF0000", 5000),
          [](auto& o) { EXPECT_EQ(o.ColorScheme.PaletteColors.size(), 1025u); } },
        { "ColorScheme", "ColDlg_CustCols", std::string(127, '0'),
          [](auto& o) { EXPECT_EQ(o.ColorScheme.CustomColors, UnsetCustomColors); } },
        { "ColorScheme", "ColDlg_CustCols", "01000000" + std::string(120, '0'),
          [](auto& o) {
              // 128 digits make the 16 custom colors, with 01000000 read as 1; the 127 digits of
              // the case before leave all of them unset.
              EXPECT_EQ(o.ColorScheme.CustomColors[0], 1u);
              EXPECT_EQ(o.ColorScheme.CustomColors[15], 0u);
          } },
        { "ColorScheme", "MoreCols", -5,
          [](auto& o) { EXPECT_EQ(o.ColorScheme.MoreColorsColor, 0); } },
        // Without checking as you type, word completion goes off and is marked as
        // switched off for it; bit 5 is always on.
        { "Spellcheck", "Flags2", 0,
          [](auto& o) {
              EXPECT_EQ(o.SpellCheck.Flags2, 0x20);
              EXPECT_EQ(o.Edit.Flags & 0x3000, 0x2000);
          } },
        { "Spellcheck", "Flags2", 0x80,
          [](auto& o) {
              EXPECT_EQ(o.SpellCheck.Flags2, 0xA0);
              EXPECT_EQ(o.Edit.Flags & 0x3000, 0x1000);
          } },
        { "Autocorrect", "HR", 0, [](auto& o) { EXPECT_EQ(o.Autocorrect.Flags, 7167 - 4096); } },
        { "Autocorrect", "FileExts", std::string("zip||doc\r\nabc||zip"),
          [](auto& o) {
              // The extensions are split on both || and line breaks; the repeated zip is dropped
              // and the rest are sorted.
              EXPECT_EQ(o.Autocorrect.FileExts, (std::vector<std::string> { "abc", "doc", "zip" }));
          } },
        { "SaveAsWeb", "BkClr", std::nullopt,
          [](auto& o) { EXPECT_EQ(o.SaveAsWeb.BackgroundColor, INT32_MIN); } },
        { "ClipLib", "Preview", 0, [](auto& o) { EXPECT_EQ(o.ClipLibrary.Flags, 1); } },
        { "ClipLib", "AddGraphicClip_RecentFolder", std::nullopt,
          [](auto& o) { EXPECT_EQ(o.ClipLibrary.RecentGraphicClipFolder, "Images"); } },
        { "DateTime", "LastUsedDateTimeCaseFormat", 7,
          [](auto& o) { EXPECT_EQ(o.DateTimeFormats.CaseFormat, 4); } },
        { "OverusedWords", "AlphaSort", 1, [](auto& o) { EXPECT_EQ(o.OverusedWords.Flags, 95); } },
        { "OverusedWords", "x", std::nullopt,
          [](auto& o) { EXPECT_EQ(o.OverusedWords.X, TOverusedWordsOptions::NoPosition); } },
        { "OverusedWords", "SentSize", 1,
          [](auto& o) { EXPECT_EQ(o.OverusedWords.SentenceSize, 2); } },
        { "LoadSave", "ReloadDocs", 1,
          [](auto& o) { EXPECT_TRUE(o.LoadSave.Flags & TLoadSaveOptions::lsReopenDocuments); } },
    };
    // Cases run in turn through one loop, each with a fresh file number.
    int number = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.section) + " " + c.key);
        std::unique_ptr<TSettingsStorage> writer = Writer(SettingsFile(++number));
        writer->OpenSection(c.section);
        writer->WriteString("Unrelated", "1"); // the section exists either way
        // The variant picks WriteInteger or WriteString; a case with no value writes only the
        // unrelated key.
        if (c.stored && std::holds_alternative<int32_t>(*c.stored))
            writer->WriteInteger(c.key, std::get<int32_t>(*c.stored));
        else if (c.stored)
            writer->WriteString(c.key, std::get<std::string>(*c.stored));
        std::unique_ptr<TSettingsStorage> reader = ReopenFile(std::move(writer), number);
        TOptions options;
        // All sections are loaded, so a stored key may also change fields of another section, as
        // Flags2 does for the edit flags.
        LoadSections(*reader, options, m_holder);
        c.check(options);
    }
}

TEST_P(OptionSectionsTest, EverySectionRoundTrips)
{
    TOptions& o = m_options;
    o.LoadSave.Flags = TLoadSaveOptions::lsCreateBackups;
    o.Print = { 3, "duplex", 16 };
    o.PageNumbers = { 0, 3, 0 };
    o.ColorScheme.Colors = "000000FFFFFFFFFF00FF0000";
    o.ColorScheme.SmartColors = 0;
    o.ColorScheme.UserSchemes = { { "red", "000000FF" }, { "blue", "00FF0000" } };
    o.ColorScheme.PaletteColors = { 0xFF000000, 0x00123456, 0x00FFFFFF };
    o.ColorScheme.MoreColorsColor = 0x00ABCDEF;
    o.ColorScheme.CustomColors[3] = 0x00010203;
    o.SpellCheck.Flags2 = 0x1A0;
    o.Autocorrect.Flags = 5;
    o.Autocorrect.FileExts = { "a", "b" };
    o.SaveAsWeb = { "key words", "Jo", 0, 0x00112233, UserDataFile("back.png") };
    o.ClipLibrary = { 4, UserDataFile("Clips/one.rtf"), "texts", "pictures" };
    o.DateTimeFormats.CaseFormat = 3;
    o.DateTimeFormats.AutoUpdate = 1;
    // LangInfo gives the entry for a language; only entries marked Stored are saved, so French is
    // dropped while the German entry and the user's own come back.
    TLangDateTimeFormatInfo& german = o.DateTimeFormats.LangInfo(1031);
    // The override mixes quoted text with a non-ASCII character, and it must come back unchanged.
    german.Overrides[3] = u"yy ''\u00e9''";
    german.LastIndex = 19;
    german.Stored = 1;
    TLangDateTimeFormatInfo& french = o.DateTimeFormats.LangInfo(1036);
    french.DateIndex = 27; // not marked as stored: not saved
    TLangDateTimeFormatInfo& own = o.DateTimeFormats.LangInfo(2057);
    own.Stored = 1;
    o.OverusedWords.Flags = 1;
    o.OverusedWords.X = 40;
    o.OverusedWords.Y = 50;
    o.OverusedWords.MinDistance = 100;
    o.OverusedWords.SentenceSize = 30;
    const std::vector<TLangCustomData> words { { 1033, { "a", "b", "", "c" } } };
    // The word lists are held in packed form here; after loading, DecodeLangCustomData unpacks
    // them for comparison.
    o.OverusedWords.RawLangCustomData = WriteLangCustomData(words);
    const int32_t today = WritingDataDay(Now());
    // Real files are needed, since entries whose files are gone are dropped; both days lie well
    // within the 180-day limit checked further down.
    o.WritingData = { { MakeFile(UserDataFile("Letters/b.rtf")), { 1, 2, today } },
                      { MakeFile(UserDataFile("Letters/a.rtf")), { 3, 4, today - 10 } } };
    o.EbookMeta = { { MakeFile(m_home.File("book.rtf")), { 9, 8, 7 } } };

    const TOptions read = RoundTrip(o);
    EXPECT_EQ(read.LoadSave.Flags, TLoadSaveOptions::lsCreateBackups);
    EXPECT_EQ(read.Print.Flags, 3);
    EXPECT_EQ(read.Print.DuplexInfo, "duplex");
    EXPECT_EQ(read.Print.BookletSize, 16);
    EXPECT_EQ(read.PageNumbers.Position, 0);
    EXPECT_EQ(read.PageNumbers.Alignment, 3);
    EXPECT_EQ(read.PageNumbers.ShowOnFirstPage, 0);
    EXPECT_EQ(read.ColorScheme.Colors, o.ColorScheme.Colors);
    EXPECT_EQ(read.ColorScheme.SmartColors, 0);
    EXPECT_EQ(read.ColorScheme.UserSchemes, o.ColorScheme.UserSchemes);
    EXPECT_EQ(read.ColorScheme.PaletteColors, o.ColorScheme.PaletteColors);
    EXPECT_EQ(read.ColorScheme.MoreColorsColor, 0x00ABCDEF);
    EXPECT_EQ(read.ColorScheme.CustomColors, o.ColorScheme.CustomColors);
    EXPECT_EQ(read.SpellCheck.Flags2, 0x1A0);
    EXPECT_EQ(read.Autocorrect.Flags, 5);
    EXPECT_EQ(read.Autocorrect.FileExts, o.Autocorrect.FileExts);
    EXPECT_EQ(read.SaveAsWeb.Keywords, "key words");
    EXPECT_EQ(read.SaveAsWeb.Author, "Jo");
    EXPECT_EQ(read.SaveAsWeb.SeparateFolder, 0);
    EXPECT_EQ(read.SaveAsWeb.BackgroundColor, 0x00112233);
    EXPECT_EQ(read.SaveAsWeb.BackgroundImage, o.SaveAsWeb.BackgroundImage);
    EXPECT_EQ(read.ClipLibrary.Flags, 4);
    EXPECT_EQ(read.ClipLibrary.RecentClip, o.ClipLibrary.RecentClip);
    EXPECT_EQ(read.ClipLibrary.RecentTextClipFolder, "texts");
    EXPECT_EQ(read.ClipLibrary.RecentGraphicClipFolder, "pictures");
    EXPECT_EQ(read.DateTimeFormats.CaseFormat, 3);
    EXPECT_EQ(read.DateTimeFormats.AutoUpdate, 1);
    ASSERT_EQ(read.DateTimeFormats.Entries.size(), 2u);
    const TLangDateTimeFormatInfo& readGerman = read.DateTimeFormats.Entries[0];
    EXPECT_EQ(readGerman.LangId, 1031);
    EXPECT_EQ(readGerman.Overrides, german.Overrides);
    EXPECT_EQ(readGerman.LastIndex, 19);
    EXPECT_EQ(readGerman.Stored, 1);
    EXPECT_EQ(read.DateTimeFormats.Entries[1].LangId, 2057);
    // The user's own entry keeps its default DateIndex of 0.
    EXPECT_EQ(read.DateTimeFormats.Entries[1].DateIndex, 0);
    EXPECT_EQ(read.OverusedWords.Flags, 1);
    EXPECT_EQ(read.OverusedWords.X, 40);
    EXPECT_EQ(read.OverusedWords.Y, 50);
    EXPECT_EQ(read.OverusedWords.MinDistance, 100);
    EXPECT_EQ(read.OverusedWords.SentenceSize, 30);
    TOverusedWordsOptions words2 = read.OverusedWords;
    DecodeLangCustomData(words2);
    EXPECT_EQ(words2.LangData, words);
    // Written from the sorted list.
    const std::vector<TWritingDataEntry> sorted { o.WritingData[1], o.WritingData[0] };
    EXPECT_EQ(read.WritingData, sorted);
    EXPECT_EQ(read.EbookMeta, o.EbookMeta);
}

TEST_P(OptionSectionsTest, UserColorSchemesKeepTheirOrderAndSurviveDamagedCounts)
{
    struct Case
    {
        const char* what;
        int32_t count;
        std::vector<std::pair<int, std::string>> names;
        std::vector<std::string> expected;
    };
    // Names are read from Name0 upward: a count far above the entries is harmless, an empty name
    // is skipped and nine missing indexes in a row are crossed, but 39 missing indexes end the
    // list, and a count of 1 stops after the first entry.
    const Case cases[] = {
        { "stored order", 2, { { 0, "red" }, { 1, "blue" } }, { "red", "blue" } },
        { "count far too large", INT32_MAX, { { 0, "red" }, { 1, "blue" } }, { "red", "blue" } },
        { "an empty name is skipped",
          3,
          { { 0, "red" }, { 1, "" }, { 2, "blue" } },
          { "red", "blue" } },
        { "a short gap", 50, { { 0, "red" }, { 10, "blue" } }, { "red", "blue" } },
        { "a long run of missing entries ends the list",
          50,
          { { 0, "red" }, { 40, "blue" } },
          { "red" } },
        { "count below the entries", 1, { { 0, "red" }, { 1, "blue" } }, { "red" } },
    };
    int number = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::unique_ptr<TSettingsStorage> writer = Writer(SettingsFile(++number));
        // User schemes live in their own subsection, with a Count and pairs of NameN and DataN
        // keys.
        writer->OpenSection("ColorScheme\\UsrSchemes2");
        writer->WriteInteger("Count", c.count);
        for (const auto& [index, name] : c.names) {
            writer->WriteString("Name" + std::to_string(index), name);
            writer->WriteString("Data" + std::to_string(index), "000000" + name);
        }
        std::unique_ptr<TSettingsStorage> reader = ReopenFile(std::move(writer), number);
        TOptions options;
        LoadUserColorSchemesSection(*reader, options);
        std::vector<std::string> names;
        for (const TUserColorScheme& scheme : options.ColorScheme.UserSchemes) {
            names.push_back(scheme.Name);
            EXPECT_EQ(scheme.Colors, "000000" + scheme.Name);
        }
        EXPECT_EQ(names, c.expected);
        // Saving the loaded schemes and loading them again keeps their order; the file number is
        // set apart from the case files.
        EXPECT_EQ(RoundTrip(options, 1000 + number).ColorScheme.UserSchemes,
                  options.ColorScheme.UserSchemes);
    }
}

TEST_P(OptionSectionsTest, DateTimeSubsectionsAreBounded)
{
    std::unique_ptr<TSettingsStorage> writer = Writer(SettingsFile(1));
    writer->OpenSection("DateTime");
    // Count claims 65535 subsections, but only those actually found are read.
    writer->WriteInteger("Count", 65535);
    writer->OpenSection("DateTime\\0");
    writer->WriteInteger("Lang", 1033);
    writer->WriteInteger("DefTimeFmt", 3);
    // Split on || this gives two empty fields, x, a 1000-character field and 100 y fields, 104 in
    // all; 22 are kept and the long one is cut to MaxOverrideLength.
    writer->WriteString("Overrides", "||||x||" + std::string(1000, 'd') + Repeat("||y", 100));
    writer->OpenSection("DateTime\\5");
    writer->WriteInteger("Lang", 1036);
    writer->OpenSection("DateTime\\100"); // after a long run of missing ones
    writer->WriteInteger("Lang", 1031);
    std::unique_ptr<TSettingsStorage> reader = ReopenFile(std::move(writer), 1);
    TOptions options;
    options.DateTimeFormats.UserLangIdOverride = 2057;
    LoadDateTimeSection(*reader, options);
    const std::deque<TLangDateTimeFormatInfo>& entries = options.DateTimeFormats.Entries;
    // Subsection 5 is reached across four missing ones, but subsection 100 is not.
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].LangId, 1033);
    EXPECT_EQ(entries[0].TimeIndex, 18);
    EXPECT_EQ(entries[0].DateIndex, 2);
    EXPECT_EQ(entries[0].Overrides.size(), 22u);
    EXPECT_EQ(entries[0].Overrides[2], u"x");
    EXPECT_EQ(entries[0].Overrides[3].size(), TLangDateTimeFormatInfo::MaxOverrideLength);
    EXPECT_EQ(entries[1].LangId, 1036);
    // A loaded entry is marked as stored, so a later save writes it again.
    EXPECT_EQ(entries[1].Stored, 1);
    // Probing for the next subsection does not create it in the store.
    EXPECT_FALSE(reader->SectionExists("DateTime\\6"));
}

TEST_P(OptionSectionsTest, MissingDocumentsFolderFallsBackForThisRunOnly)
{
    const std::string present = m_home.File("Present");
    std::filesystem::create_directories(present);
    const std::string away = m_home.File("Away/Docs/");
    struct Case
    {
        const char* what;
        std::string stored;
        std::string expectedFolder;
        std::string expectedSaved;
    };
    // A stored folder that does not exist is replaced by the Documents folder for this run, but
    // the save writes back what was stored; an existing folder gains a trailing slash, and an
    // empty value stays empty while the run uses Documents.
    const Case cases[] = {
        { "a folder that is away", away, UserDataFile("Documents/"), away },
        { "a stored path that is away", "%Elsewhere/", UserDataFile("Documents/"), "%Elsewhere/" },
        { "a folder that is there", present, present + "/", present + "/" },
        { "the default", "", UserDataFile("Documents/"), "" },
    };
    int number = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::unique_ptr<TSettingsStorage> writer = Writer(SettingsFile(++number));
        writer->OpenSection("LoadSave");
        writer->WriteString("DocFolder", c.stored);
        std::unique_ptr<TSettingsStorage> reader = ReopenFile(std::move(writer), number);
        TOptions options;
        LoadLoadSaveSection(*reader, options, m_holder);
        EXPECT_EQ(options.LoadSave.DocFolder, c.expectedFolder);
        // Loading does not create the missing folder.
        EXPECT_FALSE(std::filesystem::exists(away));

        std::unique_ptr<TSettingsStorage> saved = Writer(SettingsFile(100 + number));
        SaveLoadSaveSection(*saved, options, m_holder);
        std::unique_ptr<TSettingsStorage> check = ReopenFile(std::move(saved), 100 + number);
        check->OpenSection("LoadSave");
        // The "-" default would show if the save had left the key out.
        EXPECT_EQ(check->ReadString("DocFolder", "-"), c.expectedSaved);
    }
}

TEST_P(OptionSectionsTest, DocumentListsDropGoneAndOldEntries)
{
    const std::string homeDrive = ExtractFileDrive(m_home.Path().string());
    struct Case
    {
        const char* what;
        bool portable;
        std::string programDrive;
        bool goneKept;
    };
    // Only a non-portable program on a drive other than the home's keeps entries whose files are
    // gone.
    const Case cases[] = {
        { "another drive, not portable", false, homeDrive + "/elsewhere", true },
        { "another drive, portable", true, homeDrive + "/elsewhere", false },
        { "the program's drive", false, homeDrive, false },
    };
    const std::string gone = m_home.File("gone.rtf");
    const std::string there = MakeFile(m_home.File("there.rtf"));
    const int32_t today = WritingDataDay(Now());
    int number = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TProgramPaths paths = m_programPaths;
        paths.Portable = c.portable;
        paths.Drive = c.programDrive;
        // The paths are changed and the cache cleared before the round trip, so load and save see
        // this case's drive and portable flag.
        SetProgramPaths(paths);
        ClearProgramFolderCache();
        TOptions options;
        // Age is counted in WritingDataDay numbers: 180 days old is kept and 181 is dropped, in
        // every case.
        options.WritingData = { { gone, { 1, 1, today } },
                                { there, { 2, 2, today - 180 } },
                                { MakeFile(m_home.File("old.rtf")), { 3, 3, today - 181 } } };
        // The e-book list must give the same names for the missing and the existing file.
        options.EbookMeta = { { gone, { 1 } }, { there, { 2 } } };
        const TOptions read = RoundTrip(options, ++number);
        std::vector<std::string> writing, ebooks;
        for (const TWritingDataEntry& entry : read.WritingData)
            writing.push_back(entry.FileName);
        for (const TEbookMetaEntry& entry : read.EbookMeta)
            ebooks.push_back(entry.FileName);
        // Expected names are in sorted order, gone before there.
        const std::vector<std::string> expected = c.goneKept
                                                      ? std::vector<std::string> { gone, there }
                                                      : std::vector<std::string> { there };
        EXPECT_EQ(writing, expected);
        EXPECT_EQ(ebooks, expected);
    }
}

TEST_P(OptionSectionsTest, EmptyListsAreWrittenEmpty)
{
    // A registry keeps values a save leaves out: emptied lists must overwrite them.
    TOptions options;
    options.WritingData = { { MakeFile(m_home.File("a.rtf")), { 1, 1, WritingDataDay(Now()) } } };
    options.EbookMeta = { { m_home.File("a.rtf"), { 1 } } };
    options.OverusedWords.LangData = { { 1033, { "a", "", "", "" } } };
    // LangData is filled directly here, so it is flagged as decoded.
    options.OverusedWords.LangDataDecoded = true;
    TOptions read = RoundTrip(options, 1);
    EXPECT_EQ(read.WritingData.size(), 1u);
    EXPECT_EQ(read.EbookMeta.size(), 1u);
    DecodeLangCustomData(read.OverusedWords);
    EXPECT_EQ(read.OverusedWords.LangData, options.OverusedWords.LangData);

    options.WritingData.clear();
    options.EbookMeta.clear();
    options.OverusedWords.LangData.clear(); // no language has lists of its own left
    // The same file number is saved over, so an empty list that wrote nothing would leave the
    // first save's values in the registry store.
    read = RoundTrip(options, 1);
    EXPECT_TRUE(read.WritingData.empty());
    EXPECT_TRUE(read.EbookMeta.empty());
    DecodeLangCustomData(read.OverusedWords);
    EXPECT_TRUE(read.OverusedWords.LangData.empty());
}

TEST_P(OptionSectionsTest, ListGalleryIsCopiedIntoIniFiles)
{
    // A settings file holding a gallery, named with -sfn on the command line below, is the source
    // an INI save copies from.
    const std::string loadFile = m_home.File("load.ini");
    {
        TIniFile load(loadFile, IniFileMode::Write);
        load.KeyPrefix = SettingsKeyPrefix;
        load.WriteLongString("ListGallery", "{\\rtf1 stored}");
        load.Flush();
    }
    SetCommandLineArguments({ "-lsi", "-sfn", loadFile });
    struct Case
    {
        const char* what;
        std::string document;
        bool toIni;
        std::string expected;
    };
    // Without a gallery nothing is written for the registry, while an INI save copies the stored
    // one; a backslash before a line break is written as \par followed by a space.
    const Case cases[] = {
        { "no gallery, to the registry", "", false, "-" },
        { "no gallery, to an INI file", "", true, "{\\rtf1 stored}" },
        { "a gallery", "{\\rtf1 a\\\rb}", false, "{\\rtf1 a\\par b}" },
    };
    int number = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TOptions options;
        options.ListGalleryRtf = c.document;
        TOptionsHolder holder;
        // osSavingToIni marks the save as going to an INI file, whichever back end is under test.
        holder.StateFlags = c.toIni ? TOptionsHolder::osSavingToIni : 0;
        std::unique_ptr<TSettingsStorage> writer = Writer(SettingsFile(++number));
        SaveListGallerySection(*writer, options, holder);
        std::unique_ptr<TSettingsStorage> reader = ReopenFile(std::move(writer), number);
        EXPECT_EQ(reader->ReadLongString("ListGallery", "-"), c.expected);
    }
}

TEST_P(OptionSectionsTest, ReopenListNamesTheDocumentsThatCanBeReopened)
{
    TDocDispatcher& dispatcher = GetDocDispatcher();
    auto addDoc = [&](const std::string& fileName, TDocFlag flag) {
        TDoc& doc = *dispatcher.Documents.emplace_back(std::make_unique<TDoc>());
        doc.FileName = fileName;
        doc.SetFlag(flag, true);
        return &doc;
    };
    const std::string letter = MakeFile(UserDataFile("Letters/a.rtf"));
    const std::string restored = MakeFile(m_home.File("restored.rtf"));
    // Four documents: a new one under the user folder, an untitled one, a restored copy whose file
    // is gone and a restored copy whose file exists.
    addDoc(letter, TDocFlag::dfStartedNew);
    TDoc* untitled = addDoc("", TDocFlag::dfUntitled);
    addDoc(m_home.File("lost.rtf"), TDocFlag::dfRestoredSafeCopy);
    addDoc(restored, TDocFlag::dfRestoredSafeCopy);
    // Clears the global documents, active document and command line when the test body ends.
    const TScopeGuard cleanUp([&] {
        dispatcher.Documents.clear();
        SetActiveDoc(nullptr);
        SetCommandLineArguments({});
        ParseCommandLine();
    });
    struct Case
    {
        const char* what;
        bool reopen;
        bool printing;
        TDoc* active;
        std::string list;
        std::string toActivate;
    };
    TDoc* first = dispatcher.Documents.front().get();
    // Each listed name is preceded by ; and names under the user folder take %, while untitled
    // documents and files that are gone are left out; printing from the command line keeps the old
    // list and active document.
    const Case cases[] = {
        { "reopening on", true, false, first, ";%Letters/a.rtf;" + restored, "%Letters/a.rtf" },
        { "an untitled document active", true, false, untitled, ";%Letters/a.rtf;" + restored, "" },
        { "reopening off", false, false, first, "", "" },
        { "printing from the command line", true, true, first, ";old", "%old" },
    };
    int number = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetCommandLineArguments(c.printing ? std::vector<std::string> { "-p", letter }
                                           : std::vector<std::string> {});
        ParseCommandLine();
        SetActiveDoc(c.active);
        TOptions options;
        options.LoadSave.Flags = c.reopen ? TLoadSaveOptions::lsReopenDocuments : 0;
        // The old values show which cases rewrite the list and which keep it.
        options.LoadSave.DocsToReload = ";old";
        options.LoadSave.DocToActivate = "%old";
        const TOptions read = RoundTrip(options, ++number);
        EXPECT_EQ(read.LoadSave.DocsToReload, c.list);
        EXPECT_EQ(read.LoadSave.DocToActivate, c.toActivate);
    }

    // An open project with documents reopens as a whole; an empty one reopens nothing.
    SetCommandLineArguments({});
    ParseCommandLine();
    // With a project open, the list names only the project file.
    auto project = std::make_unique<TDocProject>();
    project->FileName = UserDataFile("Plan.vzdj");
    SetCurrentDocProject(std::move(project));
    const TScopeGuard noProject([] { SetCurrentDocProject(nullptr); });
    TOptions options;
    options.LoadSave.Flags = TLoadSaveOptions::lsReopenDocuments;
    EXPECT_EQ(RoundTrip(options, ++number).LoadSave.DocsToReload, ";%Plan.vzdj");
    // Once no documents are open, the project is not listed either.
    dispatcher.Documents.clear();
    SetActiveDoc(nullptr);
    EXPECT_EQ(RoundTrip(options, ++number).LoadSave.DocsToReload, "");
}

// Every test runs once per back end and is named Registry or Ini in the test output.
INSTANTIATE_TEST_SUITE_P(Backends, OptionSectionsTest,
                         ::testing::Values(Backend::Registry, Backend::Ini), [](const auto& info) {
                             return info.param == Backend::Ini ? "Ini" : "Registry";
                         });
