/*
 * Tests how toolbar layouts are stored and read back, what each layout kind starts with, and which
 * toolbar widths follow from that. A stored layout is a run of records. Each record is a 16-bit
 * tag, then a 16-bit byte length, then its payload, all little-endian. The helpers build such
 * records byte by byte, including damaged ones, and load them over freshly reset settings. The
 * fixture fixes the screen, the toolbar metrics, the scroll bar width and a toolbar manager before
 * each test and restores them afterwards, so the widths below depend on these numbers alone.
 */
#include "commandbars/ToolbarSettings.h"

#include "commandbars/ToolbarManager.h"
#include "commandbars/ToolbarMetrics.h"
#include "foundation/CommandNumbers.h"
#include "foundation/IniFile.h"
#include "foundation/Options.h"
#include "platform/Screen.h"
#include "support/TempDir.h"

#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

using TBytes = std::vector<uint8_t>;

// Writes the low byte first; bits above 16 are dropped, so 0x1234 becomes 34 12 and 0x12345
// becomes 45 23.
void PutU16(TBytes& out, uint32_t value)
{
    out.push_back(static_cast<uint8_t>(value));
    out.push_back(static_cast<uint8_t>(value >> 8));
}

// Splits the value into its low half and its high half, so 0x00C0C0C0 is written as C0 C0 C0 00.
void PutU32(TBytes& out, uint32_t value)
{
    PutU16(out, value & 0xFFFF);
    PutU16(out, value >> 16);
}

// One stored record whose payload is the 32-bit values.
TBytes Record(uint16_t tag, std::initializer_list<uint32_t> values)
{
    // The length field counts bytes, four per value. Record(20, { 4 }) is 14 00 04 00 04 00 00 00,
    // and Record(40, {}) is a header with length 0 and no payload.
    TBytes out;
    PutU16(out, tag);
    PutU16(out, static_cast<uint32_t>(values.size() * 4));
    for (const uint32_t value : values)
        PutU32(out, value);
    return out;
}

// A record whose stated length is not that of its payload.
TBytes RawRecord(uint16_t tag, uint16_t length, const TBytes& payload)
{
    // The stated length is written as given, so tests can build records that are cut short, too
    // long or of unknown size.
    TBytes out;
    PutU16(out, tag);
    PutU16(out, length);
    out.insert(out.end(), payload.begin(), payload.end());
    return out;
}

TBytes Join(std::initializer_list<TBytes> parts)
{
    // Concatenates the parts in order, giving a stream of records that a reader walks one header
    // at a time.
    TBytes out;
    for (const TBytes& part : parts)
        out.insert(out.end(), part.begin(), part.end());
    return out;
}

TToolbarSettings ResetSettings(uint8_t layoutKind)
{
    // LayoutKind has to be set before Reset, because Reset picks defaults by kind (tool bands and
    // classic differ in brightness, rows, hidden bars and colour).
    TToolbarSettings settings;
    settings.LayoutKind = layoutKind;
    settings.Reset();
    return settings;
}

TToolbarSettings Loaded(uint8_t layoutKind, const TBytes& value)
{
    // Records are applied over the defaults, so any field whose record is missing or rejected
    // keeps its reset value.
    TToolbarSettings settings = ResetSettings(layoutKind);
    settings.LoadRecords(value);
    return settings;
}

void ExpectSameSettings(const TToolbarSettings& a, const TToolbarSettings& b)
{
    // Compares field by field. This includes the optional command lists, so an empty stored list
    // and an absent one count as different.
    EXPECT_EQ(a.LayoutKind, b.LayoutKind);
    EXPECT_EQ(a.Customized, b.Customized);
    EXPECT_EQ(a.CustomizeContextBars, b.CustomizeContextBars);
    EXPECT_EQ(a.IconBrightness, b.IconBrightness);
    EXPECT_EQ(a.CommandRows, b.CommandRows);
    EXPECT_EQ(a.CompactSpacing, b.CompactSpacing);
    EXPECT_EQ(a.ButtonSize, b.ButtonSize);
    EXPECT_EQ(a.HiddenBars, b.HiddenBars);
    EXPECT_EQ(a.ShowBanners, b.ShowBanners);
    EXPECT_EQ(a.AdvancedTooltips, b.AdvancedTooltips);
    EXPECT_EQ(a.BarLengths, b.BarLengths);
    EXPECT_EQ(a.VerticalRows, b.VerticalRows);
    EXPECT_EQ(a.CommandLists, b.CommandLists);
    EXPECT_EQ(a.BackgroundColor, b.BackgroundColor);
    EXPECT_EQ(a.VerticalBandWidth, b.VerticalBandWidth);
    EXPECT_EQ(a.ControlWidths, b.ControlWidths);
}

// Keys as stored, for the toolbars the tests name.
constexpr uint32_t FileKey = 1;
// Stored keys are not indexes. Index (index 13) is stored as key 28 and Horizontal Line (index 21)
// as key 29.
constexpr uint32_t FontKey = 3;
constexpr uint32_t IndexKey = 28;
constexpr uint32_t HorizontalLineKey = 29;
constexpr uint32_t HelpKey = 26;
constexpr uint32_t DocumentBarKey = 27;
constexpr uint32_t CustomKey = 8;
constexpr size_t tbIndex = 13;
constexpr size_t tbHorizontalLine = 21;

// A known screen, metrics and scroll bar, and a toolbar manager, for every test.
class ToolbarSettingsTest : public testing::Test
{
protected:
    // A width of 1600 gives the bounds used below: 4 × 1600 = 6400 for lengths, and 1600 / 4 = 400
    // for control widths.
    static constexpr TScreenRect Screen { 0, 0, 1600, 900 };
    // In the order image, button, gap, drop-down, arrow: 30-pixel buttons, 2-pixel gaps and
    // 11-pixel drop-down parts enter every width computed below.
    static constexpr TToolbarMetrics Metrics { 24, 30, 2, 11, 9 };
    static constexpr int32_t ScrollBarWidth = 16;

    // Installs the fixed values and the manager. Global functions such as GetToolbarMinWidth read
    // their settings through that manager.
    void SetUp() override
    {
        SetCurrentScreen(Screen);
        SetToolbarMetrics(Metrics);
        SetSystemScrollBarWidth(ScrollBarWidth);
        SetToolbarManager(&m_manager);
    }
    // Restores in reverse order of setup. It also restores the style option, which one test
    // switches, and clears any desktop screens a test installed.
    void TearDown() override
    {
        SetToolbarManager(nullptr);
        GetOptions().View.ToolbarStyle = m_styleBefore;
        SetSystemScrollBarWidth(m_scrollBarBefore);
        SetToolbarMetrics(m_metricsBefore);
        SetCurrentScreen(m_screenBefore);
        SetDesktopScreensForTesting({});
    }

    // The settings the global width functions read, so changes made here show up in
    // GetToolbarWidth and the other global functions.
    TToolbarSettings& Current() { return m_manager.CurrentSettings(); }

private:
    // These members are captured when the fixture is constructed, before SetUp replaces the
    // values, which is why TearDown can put them back.
    TScreenRect m_screenBefore { CurrentScreen() };
    TToolbarMetrics m_metricsBefore { ToolbarMetrics() };
    int32_t m_scrollBarBefore { SystemScrollBarWidth() };
    uint8_t m_styleBefore { GetOptions().View.ToolbarStyle };
    TToolbarManager m_manager;
};

// The last two loops check that the mapping is one-to-one both ways and that the keys 0, 31 and
// the largest 32-bit value map to no toolbar.
TEST_F(ToolbarSettingsTest, KeysAreNotAlwaysIndexPlusOne)
{
    EXPECT_EQ(ToolbarKey(tbIndex), IndexKey);
    EXPECT_EQ(ToolbarKey(tbHorizontalLine), HorizontalLineKey);
    EXPECT_EQ(ToolbarKey(14), 14u); // the toolbar after Index takes Index's place
    EXPECT_EQ(ToolbarKey(tbDocumentBar), DocumentBarKey);
    for (size_t index = 0; index < ToolbarCount; ++index)
        EXPECT_EQ(ToolbarIndexFromKey(ToolbarKey(index)), index) << index;
    for (const uint32_t unknown : { 0u, 31u, 0xFFFFFFFFu })
        EXPECT_EQ(ToolbarIndexFromKey(unknown), NoToolbarIndex) << unknown;
}

// Each default row is cut at its first zero. The count is the number of buttons before that zero,
// and the last button checked is the one just before it.
TEST_F(ToolbarSettingsTest, DefaultButtonRowsEndAtTheirFirstZero)
{
    struct Case
    {
        size_t Toolbar;
        size_t Count;
        int32_t First;
        int32_t Last;
    };
    const Case cases[] = {
        { tbFile, 22, 100, 160 },       { tbEdit, 27, 3840, 3485 }, // every slot
        { tbFont, 25, 212100, 12000 },  { tbParagraph, 24, 209050, 9000 },
        { tbInsert, 21, 3580, 5100 },   { tbView, 12, 6000, 90040 },
        { tbTools, 10, 800, 4120 },     { tbHelp, 3, 100000, 640 },
        { tbLastContext, 2, 703, 291 },
    };
    for (const Case& c : cases) {
        const auto buttons = DefaultToolbarButtons(c.Toolbar);
        ASSERT_EQ(buttons.size(), c.Count) << c.Toolbar;
        EXPECT_EQ(buttons.front(), c.First) << c.Toolbar;
        EXPECT_EQ(buttons.back(), c.Last) << c.Toolbar;
    }
    // ToolbarCount is one past the last valid index, so it also checks that an out-of-range index
    // gives an empty row and not a fault.
    for (const size_t empty :
         { size_t { tbCustom1 }, size_t { tbCustom3 }, size_t { tbDocumentBar }, ToolbarCount })
        EXPECT_TRUE(DefaultToolbarButtons(empty).empty()) << empty;

    // The classic layout has one combined default row of 46 entries, with a row break at position
    // 25.
    const auto classic = ClassicDefaultButtons();
    ASSERT_EQ(classic.size(), 46u);
    EXPECT_EQ(classic[25], cmToolbarRowBreak);
    EXPECT_EQ(classic.back(), 705);
}

TEST_F(ToolbarSettingsTest, ResetGivesEachLayoutKindItsDefaults)
{
    TToolbarSettings bands = ResetSettings(lkToolBands);
    TToolbarSettings classic = ResetSettings(lkClassic);
    EXPECT_EQ(bands.IconBrightness, 1);
    EXPECT_EQ(classic.IconBrightness, 4);
    EXPECT_EQ(bands.CommandRows, 3);
    EXPECT_EQ(classic.CommandRows, 2);
    EXPECT_EQ(bands.HiddenBars, (std::vector<uint8_t> { 7, 8, 9 }));
    EXPECT_TRUE(classic.HiddenBars.empty());
    EXPECT_EQ(bands.BackgroundColor, 0xFFFFFFu);
    EXPECT_EQ(classic.BackgroundColor, 0xC0C0C0u);
    EXPECT_EQ(classic.ButtonSize, bsSmall);

    // Reset undoes every change, including the lists.
    classic.Customized = true;
    classic.CommandLists[tbFile] = std::vector<int32_t> {};
    classic.ControlWidths.push_back({ FontKey, vcFontName, 200 });
    classic.BarLengths[tbFile] = 300;
    classic.Reset();
    ExpectSameSettings(classic, ResetSettings(lkClassic));
    // With the classic kind, the first custom toolbar falls back to the whole classic default row.
    // With tool bands it has no default buttons.
    EXPECT_EQ(classic.ToolbarButtons(tbCustom1).size(), ClassicDefaultButtons().size());
    EXPECT_TRUE(bands.ToolbarButtons(tbCustom1).empty());
}

TEST_F(ToolbarSettingsTest, ToolBandButtonSizeFollowsTheScreenWidthAt96Dpi)
{
    struct Case
    {
        int32_t Width;
        int32_t PixelsPerInch;
        uint8_t Expected;
    };
    // The cases fit a width measured at 96 dpi. 2620 at 192 dpi is 1310 and gives Normal, while
    // 2600 (1300) and 1920 at 144 dpi (1280) give Small, as 1300 does at 96 dpi. The classic kind
    // is Small at every width.
    const Case cases[] = {
        { 1366, 96, bsNormal }, { 1300, 96, bsSmall },   { 1024, 96, bsSmall },
        { 2600, 192, bsSmall }, { 2620, 192, bsNormal }, { 1920, 144, bsSmall },
    };
    for (const Case& c : cases) {
        SetDesktopScreensForTesting({ { 0, 0, c.Width, 800 } }, c.PixelsPerInch);
        SetCurrentScreen({ 0, 0, c.Width, 800 });
        EXPECT_EQ(ResetSettings(lkToolBands).ButtonSize, c.Expected)
            << c.Width << " " << c.PixelsPerInch;
        EXPECT_EQ(ResetSettings(lkClassic).ButtonSize, bsSmall);
    }
}

TEST_F(ToolbarSettingsTest, UntouchedLayoutIsStoredEmptyAndLoadsUncustomized)
{
    for (const uint8_t kind : { lkToolBands, lkClassic }) {
        // A layout that has not been customized writes no records. Loading an empty value leaves
        // Customized false and every default in place.
        EXPECT_TRUE(ResetSettings(kind).SaveRecords().empty());
        const TToolbarSettings loaded = Loaded(kind, {});
        ExpectSameSettings(loaded, ResetSettings(kind));
    }
}

TEST_F(ToolbarSettingsTest, CustomizedLayoutRoundTripsEveryField)
{
    for (const uint8_t kind : { lkToolBands, lkClassic }) {
        TToolbarSettings settings = ResetSettings(kind);
        settings.Customized = true;
        settings.CustomizeContextBars = true;
        settings.IconBrightness = 3;
        settings.CommandRows = 5;
        settings.CompactSpacing = false;
        settings.ButtonSize = bsLarge;
        settings.HiddenBars = { 1, tbIndex, tbHorizontalLine, tbHelp };
        settings.ShowBanners = false;
        settings.AdvancedTooltips = false;
        settings.BarLengths[tbFile] = 400;
        settings.BarLengths[tbIndex] = 90;
        settings.BarLengths[tbDocumentBar] = 500;
        settings.VerticalRows[tbHorizontalLine] = 4;
        settings.CommandLists[tbFont] =
            std::vector<int32_t> { vcFontName, cmToolbarSeparator, cmToolbarRowBreak, 12120 };
        settings.CommandLists[tbIndex] = std::vector<int32_t> {};
        settings.BackgroundColor = 0x00123456;
        settings.VerticalBandWidth = 210;
        settings.ControlWidths = { { FontKey, vcFontName, 150 }, { FontKey, vcFontSize, 60 } };

        const TToolbarSettings loaded = Loaded(kind, settings.SaveRecords());
        ExpectSameSettings(loaded, settings);
        // Saving again gives the same bytes, so the output depends only on the field values and
        // not on how they were loaded.
        EXPECT_EQ(loaded.SaveRecords(), settings.SaveRecords());
    }
}

TEST_F(ToolbarSettingsTest, SaveAndLoadGoThroughTheSettingsFile)
{
    TempDir folder;
    const std::string file = folder.File("settings.ini");
    TToolbarSettings settings = ResetSettings(lkClassic);
    settings.Customized = true;
    settings.CommandRows = 1;
    settings.CommandLists[tbCustom1] = std::vector<int32_t> { cmNewDocument, cmToolbarSeparator };
    {
        TIniFile ini(file, IniFileMode::Write);
        ini.OpenSection("Internal");
        settings.Save(ini, "ToolbarsClassic");
        ini.Flush();
    }
    TIniFile ini(file, IniFileMode::Read);
    ini.OpenSection("Internal");
    TToolbarSettings loaded = ResetSettings(lkClassic);
    loaded.Load(ini, "ToolbarsClassic");
    ExpectSameSettings(loaded, settings);
}

TEST_F(ToolbarSettingsTest, StoredLayoutKeepsItsRecordOrderAndKeys)
{
    TToolbarSettings settings = ResetSettings(lkClassic);
    settings.Customized = true;
    settings.BarLengths[tbHorizontalLine] = 80;
    settings.CommandLists[tbIndex] = std::vector<int32_t> {};
    // Records follow ascending tags. Every flag and scalar is written, including a hidden list
    // with no entries. Bar lengths are key/value pairs, and a command list is its key followed by
    // its commands. Here 20 carries rows 2, 30 compact spacing, 35 button size (0 for Small) and
    // 90 the colour. No 100 or 110 records appear: the band width is left at its reset value and
    // there are no control widths.
    const TBytes expected = Join({
        Record(5, { 0 }),
        Record(10, { 4 }),
        Record(20, { 2 }),
        Record(30, { 1 }),
        Record(35, { 0 }),
        Record(40, {}), // written also with no hidden toolbar
        Record(50, { 1 }),
        Record(60, { 1 }),
        Record(70, { HorizontalLineKey, 80 }),
        Record(80, { IndexKey }), // an empty list, not the default buttons
        Record(90, { 0xC0C0C0 }),
    });
    EXPECT_EQ(settings.SaveRecords(), expected);

    const TToolbarSettings loaded = Loaded(lkClassic, expected);
    // An empty stored list comes back as a present, empty list, so the toolbar shows no buttons
    // instead of its defaults.
    ASSERT_TRUE(loaded.CommandLists[tbIndex].has_value());
    EXPECT_TRUE(loaded.ToolbarButtons(tbIndex).empty());
    EXPECT_EQ(loaded.BarLengths[tbHorizontalLine], 80);
}

// One stored value and what loading it over the defaults must give.
struct LoadCase
{
    const char* Name;
    uint8_t Kind;
    TBytes Value;
    std::function<void(const TToolbarSettings&)> Check;
};

// Each case loads its bytes over the defaults of its kind. The trace names the case when a check
// inside its lambda fails.
void RunLoadCases(const std::vector<LoadCase>& cases)
{
    for (const LoadCase& c : cases) {
        SCOPED_TRACE(c.Name);
        c.Check(Loaded(c.Kind, c.Value));
    }
}

TEST_F(ToolbarSettingsTest, OutOfRangeNumbersFallBackOrAreClamped)
{
    // Rows outside 1 to 5 fall back to the kind's default (3 or 2). Rows come from the low byte,
    // so 0x104 gives 4. Brightness 5 falls back to the default, but 0 is kept. Button size 7 is
    // lowered to Large. A flag is true whenever the whole 32-bit value is non-zero, so 0x100 is
    // true. A band width of 5 is raised to 36.
    RunLoadCases({
        { "rows 0, tool bands", lkToolBands, Record(20, { 0 }),
          [](const auto& s) { EXPECT_EQ(s.CommandRows, 3); } },
        { "rows 6, classic", lkClassic, Record(20, { 6 }),
          [](const auto& s) { EXPECT_EQ(s.CommandRows, 2); } },
        { "rows 5", lkClassic, Record(20, { 5 }),
          [](const auto& s) { EXPECT_EQ(s.CommandRows, 5); } },
        { "rows from the first byte", lkToolBands, Record(20, { 0x104 }),
          [](const auto& s) { EXPECT_EQ(s.CommandRows, 4); } },
        { "brightness 5, tool bands", lkToolBands, Record(10, { 5 }),
          [](const auto& s) { EXPECT_EQ(s.IconBrightness, 1); } },
        { "brightness 5, classic", lkClassic, Record(10, { 5 }),
          [](const auto& s) { EXPECT_EQ(s.IconBrightness, 4); } },
        { "brightness 0", lkClassic, Record(10, { 0 }),
          [](const auto& s) { EXPECT_EQ(s.IconBrightness, 0); } },
        { "button size 7", lkToolBands, Record(35, { 7 }),
          [](const auto& s) { EXPECT_EQ(s.ButtonSize, bsLarge); } },
        { "flags compare the whole value", lkToolBands,
          Join({ Record(5, { 0x100 }), Record(30, { 0 }), Record(50, { 0 }), Record(60, { 0 }) }),
          [](const auto& s) {
              EXPECT_TRUE(s.CustomizeContextBars);
              EXPECT_FALSE(s.CompactSpacing);
              EXPECT_FALSE(s.ShowBanners);
              EXPECT_FALSE(s.AdvancedTooltips);
          } },
        { "band width below the minimum toolbar length", lkToolBands, Record(100, { 5 }),
          [](const auto& s) { EXPECT_EQ(s.VerticalBandWidth, 36); } },
    });
}

TEST_F(ToolbarSettingsTest, ListRecordsSkipWhatTheyCannotPlace)
{
    // Hidden bars drop the Document Bar key, unknown key 99 and the repeated Index key. A bar
    // length of 35 is dropped, not raised, while 36 is kept. Help and key 0 are ignored. Vertical
    // rows of 0 and Help's rows are skipped. Only the first command list for a key is used. A
    // 13-byte control width record is not a multiple of 12 and is dropped whole, while its
    // neighbours load. An unknown tag is stepped over by its length and still marks the layout as
    // customized.
    RunLoadCases({
        { "hidden: Document Bar and unknown keys dropped", lkToolBands,
          Record(40, { DocumentBarKey, 99, IndexKey, IndexKey }),
          [](const auto& s) { EXPECT_EQ(s.HiddenBars, (std::vector<uint8_t> { tbIndex })); } },
        { "hidden: an empty record shows every toolbar", lkToolBands, Record(40, {}),
          [](const auto& s) { EXPECT_TRUE(s.HiddenBars.empty()); } },
        { "lengths: below the minimum, Help and unknown keys ignored", lkToolBands,
          Join({ Record(70, { FileKey, 35, HelpKey, 300, 0, 300, HorizontalLineKey, 36 }) }),
          [](const auto& s) {
              EXPECT_EQ(s.BarLengths[tbFile], 0);
              EXPECT_EQ(s.BarLengths[tbHelp], 0);
              EXPECT_EQ(s.BarLengths[tbHorizontalLine], 36);
          } },
        { "rows: Help and rows of 0 ignored", lkToolBands,
          Record(75, { HelpKey, 3, FileKey, 0, IndexKey, 2 }),
          [](const auto& s) {
              EXPECT_EQ(s.VerticalRows[tbHelp], 0);
              EXPECT_EQ(s.VerticalRows[tbFile], 0);
              EXPECT_EQ(s.VerticalRows[tbIndex], 2);
          } },
        { "command lists: the first for a key wins, unknown keys ignored", lkToolBands,
          Join({ Record(80, { 99, 1, 2 }), Record(80, { FontKey, cmNewDocument }),
                 Record(80, { FontKey, 12120, 12140 }) }),
          [](const auto& s) {
              EXPECT_EQ(s.ToolbarButtons(tbFont), (std::vector<int32_t> { cmNewDocument }));
              for (size_t index = 0; index < ToolbarCount; ++index)
                  EXPECT_EQ(s.CommandLists[index].has_value(), index == tbFont) << index;
          } },
        { "control widths: a record not of 12-byte entries ignored whole", lkToolBands,
          Join({ Record(110, { FontKey, vcFontName, 150 }), RawRecord(110, 13, TBytes(13, 1)),
                 Record(110, { FontKey, vcFontSize, 50 }) }),
          [](const auto& s) {
              EXPECT_EQ(s.ControlWidths,
                        (std::vector<TControlWidthRecord> { { FontKey, vcFontName, 150 },
                                                            { FontKey, vcFontSize, 50 } }));
          } },
        { "unknown tags skipped by their length", lkToolBands,
          Join({ RawRecord(999, 3, { 7, 7, 7 }), Record(20, { 4 }) }),
          [](const auto& s) {
              EXPECT_TRUE(s.Customized);
              EXPECT_EQ(s.CommandRows, 4);
          } },
    });
}

// Stored values come from a file anyone can edit: numbers the band multiplies or adds
// up are bounded, and a record too short for its fields is never read past its end.
TEST_F(ToolbarSettingsTest, DamagedValuesAreBoundedAndShortRecordsIgnored)
{
    // 4 × 1600 = 6400, the cap for stored lengths, band widths and control widths.
    const int32_t maxLength = 4 * Screen.Width;
    TBytes longList = Record(80, { CustomKey });
    // Pads the list with 5000 extra commands, each 0x01010101.
    longList.resize(longList.size() + 5000 * 4, 1);
    // Rewrites the header length to 4 + 20000 = 20004, so the record covers the key and all 5000
    // commands.
    longList[2] = static_cast<uint8_t>((4 + 5000 * 4) & 0xFF);
    longList[3] = static_cast<uint8_t>((4 + 5000 * 4) >> 8);

    // Huge lengths and widths are capped at 6400, rows at 30, and a command list at 4096 entries.
    // A number record shorter than 4 bytes is ignored, and so is a command list too short for its
    // key. A last record cut short, or a header shorter than 4 bytes, is skipped while earlier
    // records keep their values. Any non-empty value, even one stray byte, counts as customized.
    RunLoadCases({
        { "huge length", lkToolBands, Record(70, { FileKey, 0x7FFFFFFF }),
          [=](const auto& s) { EXPECT_EQ(s.BarLengths[tbFile], maxLength); } },
        { "huge rows", lkToolBands, Record(75, { FileKey, 1000000 }),
          [](const auto& s) { EXPECT_EQ(s.VerticalRows[tbFile], 30); } },
        { "huge band width", lkToolBands, Record(100, { 0x7FFFFFFF }),
          [=](const auto& s) { EXPECT_EQ(s.VerticalBandWidth, maxLength); } },
        { "huge control width", lkToolBands, Record(110, { FontKey, vcFontName, 0x7FFFFFFF }),
          [=](const auto& s) { EXPECT_EQ(s.ControlWidths.at(0).Width, maxLength); } },
        { "long command list", lkToolBands, longList,
          [](const auto& s) { EXPECT_EQ(s.CommandLists[tbCustom1]->size(), 4096u); } },
        { "short number records", lkClassic,
          Join({ RawRecord(20, 2, { 4, 0 }), RawRecord(90, 3, { 1, 2, 3 }), RawRecord(100, 0, {}),
                 RawRecord(35, 1, { 2 }), RawRecord(5, 0, {}) }),
          [](const auto& s) {
              EXPECT_EQ(s.CommandRows, 2);
              EXPECT_EQ(s.BackgroundColor, 0xC0C0C0u);
              EXPECT_EQ(s.VerticalBandWidth, 0);
              EXPECT_EQ(s.ButtonSize, bsSmall);
              EXPECT_FALSE(s.CustomizeContextBars);
          } },
        { "command list without its key", lkToolBands, RawRecord(80, 2, { FontKey, 0 }),
          [](const auto& s) { EXPECT_FALSE(s.CommandLists[tbFont].has_value()); } },
        { "cut-off last record keeps the earlier ones", lkToolBands,
          Join({ Record(20, { 4 }), RawRecord(10, 4, { 2, 0 }) }),
          [](const auto& s) {
              EXPECT_EQ(s.CommandRows, 4);
              EXPECT_EQ(s.IconBrightness, 1);
          } },
        { "a partial record header at the end", lkToolBands,
          Join({ Record(20, { 4 }), TBytes { 10, 0, 4 } }),
          [](const auto& s) { EXPECT_EQ(s.CommandRows, 4); } },
        { "one stray byte still counts as customized", lkToolBands, TBytes { 0 },
          [](const auto& s) { EXPECT_TRUE(s.Customized); } },
    });
}

TEST_F(ToolbarSettingsTest, DefaultWidthFollowsTheSizeColumn)
{
    struct Case
    {
        uint8_t Kind;
        uint8_t ButtonSize;
        bool Compact;
        size_t Toolbar;
        int32_t Expected;
    };
    // The classic toolbar: 20 buttons, 15 drop-down parts, 26 gaps and the border.
    constexpr int32_t classicWidth = 20 * 30 + 15 * 11 + 26 * 2 + 2;
    const Case cases[] = {
        { lkToolBands, bsNormal, true, tbFile, 134 },
        { lkToolBands, bsSmall, false, tbEdit, 114 },
        { lkToolBands, bsLarge, true, tbHelp, 53 },
        { lkToolBands, bsLarge, false, tbIndex, 86 },
        { lkToolBands, bsSmall, true, tbHorizontalLine, 32 },
        { lkToolBands, bsNormal, false, tbDocumentBar, 270 },
        { lkToolBands, bsNormal, true, tbCustom1, 150 },
        { lkClassic, bsSmall, true, tbCustom1, classicWidth },
        { lkClassic, bsSmall, true, tbCustom3, 125 },
    };
    for (const Case& c : cases) {
        TToolbarSettings settings = ResetSettings(c.Kind);
        settings.ButtonSize = c.ButtonSize;
        settings.CompactSpacing = c.Compact;
        // Only the size and spacing are changed after Reset, so the expected widths come from the
        // default rows of each toolbar under those settings.
        EXPECT_EQ(GetDefaultToolbarWidth(settings, c.Toolbar), c.Expected) << c.Toolbar;
    }
}

TEST_F(ToolbarSettingsTest, ControlWidthIsBoundedByScrollBarAndScreen)
{
    struct Case
    {
        int32_t Stored;
        int32_t Expected;
    };
    // The lower bound is 2 × 16 = 32, which negative values also take. The upper bound is 1600 / 4
    // = 400.
    const Case cases[] = {
        { 10, 2 * ScrollBarWidth },
        { -5, 2 * ScrollBarWidth },
        { 150, 150 },
        { 1000, Screen.Width / 4 },
    };
    for (const Case& c : cases) {
        TToolbarSettings settings = ResetSettings(lkToolBands);
        settings.ControlWidths = { { FontKey, vcFontName, c.Stored } };
        EXPECT_EQ(GetToolbarControlWidth(settings, tbFont, vcFontName), c.Expected) << c.Stored;
    }
}

TEST_F(ToolbarSettingsTest, ControlWidthRecordsBelongToOneToolbarAndTheLastWins)
{
    TToolbarSettings settings = ResetSettings(lkToolBands);
    settings.ButtonSize = bsNormal;
    settings.CompactSpacing = true;
    // The font name combo's default at normal compact size.
    constexpr int32_t defaultWidth = 93;
    // With no record for this toolbar and control, the width comes from its default at this size
    // and spacing.
    EXPECT_EQ(GetToolbarControlWidth(settings, tbFont, vcFontName), defaultWidth);

    // Records are matched on toolbar key and control together. Of the two Font records the later
    // one (140) is used, and the File record applies to File alone.
    settings.ControlWidths = { { FontKey, vcFontName, 120 },
                               { FileKey, vcFontName, 200 },
                               { FontKey, vcFontName, 140 } };
    EXPECT_EQ(GetToolbarControlWidth(settings, tbFont, vcFontName), 140);
    EXPECT_EQ(GetToolbarControlWidth(settings, tbFile, vcFontName), 200);
    // The font size control has no record, so it takes its own default of 42.
    EXPECT_EQ(GetToolbarControlWidth(settings, tbFont, vcFontSize), 42);

    // Setting a width removes the earlier records for that toolbar and control and appends the new
    // one at the end. The File record stays where it was.
    SetToolbarControlWidth(settings, tbFont, vcFontName, 170);
    EXPECT_EQ(settings.ControlWidths,
              (std::vector<TControlWidthRecord> { { FileKey, vcFontName, 200 },
                                                  { FontKey, vcFontName, 170 } }));
    // A width of 0 removes the record, and the width returns to its default.
    SetToolbarControlWidth(settings, tbFont, vcFontName, 0);
    EXPECT_EQ(GetToolbarControlWidth(settings, tbFont, vcFontName), defaultWidth);
    EXPECT_EQ(settings.ControlWidths.size(), 1u);
}

TEST_F(ToolbarSettingsTest, MinimumWidthIsTheWidestEntryPlusMargins)
{
    // Twice the 2-pixel gap plus 2, that is 6 pixels added to the widest entry.
    constexpr int32_t margins = 2 * 2 + 2;
    TToolbarSettings& settings = Current();
    settings.ButtonSize = bsNormal;
    settings.CompactSpacing = true;
    struct Case
    {
        const char* Name;
        std::vector<int32_t> Commands;
        int32_t Expected;
    };
    // A separator or row break is as wide as one 30-pixel button. A split button adds its 11-pixel
    // drop-down part, giving 47. The font name combo is 93, giving 99. A 0 ends the scan, so the
    // combo after it is not counted.
    const Case cases[] = {
        { "no buttons", {}, 30 + margins },
        { "marks count as buttons", { cmToolbarSeparator, cmToolbarRowBreak }, 30 + margins },
        { "split button", { 12120, cmNewDocument }, 30 + 11 + margins },
        { "combo", { cmNewDocument, vcFontSize, vcFontName }, 93 + margins },
        { "scan stops at a 0", { 12120, 0, vcFontName }, 30 + margins },
    };
    for (const Case& c : cases) {
        settings.CommandLists[tbFont] = c.Commands;
        EXPECT_EQ(GetToolbarMinWidth(tbFont), c.Expected) << c.Name;
    }
    // The Document Bar minimum is 100 whatever its buttons.
    EXPECT_EQ(GetToolbarMinWidth(tbDocumentBar), 100);
}

TEST_F(ToolbarSettingsTest, StoredLengthIsRaisedToTheWidestControl)
{
    TToolbarSettings& settings = Current();
    settings.ButtonSize = bsNormal;
    settings.CompactSpacing = true;
    // Font's stored length of 40 is below its widest control, a 250-pixel font name combo, so the
    // width is raised to 250 + 6 = 256. File has no control, so its 300 stands.
    settings.LoadRecords(Join(
        { Record(70, { FontKey, 40, FileKey, 300 }), Record(110, { FontKey, vcFontName, 250 }) }));
    EXPECT_EQ(GetToolbarWidth(tbFont), 250 + 2 * 2 + 2);
    EXPECT_EQ(GetToolbarWidth(tbFile), 300);
    // Without a stored length the default stands, even below the minimum.
    settings.CommandLists[tbHelp] = std::vector<int32_t> { vcFontName };
    // Help has no stored length, so its default of 47 stands even though the combo's minimum would
    // be 99.
    EXPECT_EQ(GetToolbarWidth(tbHelp), 47);
}

TEST_F(ToolbarSettingsTest, VerticalBandReadsTheCurrentStyle)
{
    // Under the tool-band style this is the set the vertical band reads. At Small and not compact
    // the band is 146 wide. File defaults to 3 rows and the Document Bar to 2.
    TToolbarSettings& bands = Current();
    bands.ButtonSize = bsSmall;
    bands.CompactSpacing = false;
    EXPECT_EQ(GetVerticalToolbarBandWidth(), 146);
    EXPECT_EQ(GetVerticalToolbarValue(tbFile), 3);
    EXPECT_EQ(GetVerticalToolbarValue(tbDocumentBar), 2);
    bands.VerticalRows[tbFile] = 5;
    bands.VerticalBandWidth = 220;
    EXPECT_EQ(GetVerticalToolbarValue(tbFile), 5);
    EXPECT_EQ(GetVerticalToolbarBandWidth(), 220);

    // After switching to classic, the edits above no longer apply. Rows go back to 3 and the width
    // to the classic defaults' 126. TearDown restores the style.
    GetOptions().View.ToolbarStyle = lkClassic;
    EXPECT_EQ(GetVerticalToolbarValue(tbFile), 3);
    EXPECT_EQ(GetVerticalToolbarBandWidth(), 126); // small compact
}

TEST_F(ToolbarSettingsTest, WidthsWithoutAManagerUseToolBandDefaults)
{
    // Without a manager, the functions still answer from the tool-band defaults: 1 vertical row
    // for Help, a minimum of 100 for the Document Bar, and positive widths.
    SetToolbarManager(nullptr);
    EXPECT_EQ(GetVerticalToolbarValue(tbHelp), 1);
    EXPECT_GT(GetToolbarWidth(tbFile), 0);
    EXPECT_EQ(GetToolbarMinWidth(tbDocumentBar), 100);
    EXPECT_GT(GetVerticalToolbarBandWidth(), 0);
}

} // namespace
