/*
 * Tests the insert, field, find and browse commands as run through a TCommandManager on a document
 * that has a window. The fixture routes the Edit command range to a real TEditCommands and every
 * other range to a recording stub. It also makes the document active and pins the date options.
 * Fake dialogs, panels, address books, browse toolbar and open dialogs record what they are asked
 * and hand back preset answers. Each test installs the fakes it needs, and the fixture's
 * destructor clears them. A test builds paragraphs, places the caret and runs a command id, then
 * reads back the text, the caret or selection, the fields, or what the fakes recorded.
 */
#include "commands/InsertCommands.h"

#include "commands/BrowseToolbarServices.h"
#include "commands/CommandManager.h"
#include "commands/EditCommands.h"
#include "commands/FieldDialogServices.h"
#include "commands/InsertCommandSteps.h"
#include "commands/PanelServices.h"
#include "documents/ClipLibrary.h"
#include "documents/DocDispatcher.h"
#include "documents/DocumentDialogServices.h"
#include "editing/Operation.h"
#include "editing/OperationRequests.h"
#include "foundation/CommandNumbers.h"
#include "foundation/DateFormatting.h"
#include "foundation/DateTime.h"
#include "foundation/Options.h"
#include "foundation/ScopeGuard.h"
#include "language/LanguageDialogServices.h"
#include "layout/CaretKeys.h"
#include "model/CompoundFragment.h"
#include "model/Doc.h"
#include "model/DocObject.h"
#include "model/DocumentFormat.h"
#include "model/Field.h"
#include "model/FieldInstructions.h"
#include "model/FieldResults.h"
#include "model/Notes.h"
#include "model/Style.h"
#include "model/StyleList.h"
#include "model/UndoNames.h"
#include "output/AddressBookServices.h"
#include "platform/Locale.h"
#include "support/DocumentSelection.h"
#include "support/IsolatedUserFolders.h"
#include "support/ParagraphBuilder.h"
#include "support/PictureFiles.h"
#include "support/RecordedMessages.h"
#include "support/TableBuilder.h"
#include "support/TempDir.h"

#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

namespace {

// Windows language identifiers, used wherever a date's language is chosen or checked.
constexpr int32_t EnglishUs = 1033;
constexpr int32_t French = 1036;

// ExpandDateTimeFormat needs the current user's locale formats, so expected date pictures are
// built from them just as the code under test builds its own.
TLocaleDateTimeFormats UserFormats()
{
    return GetLocaleDateTimeFormats(GetUserDefaultLangId());
}

// Claims every command it is given and only records its id. Commands outside the Edit range
// therefore have no effect on the document.
class TRecordingExecutor : public TCommandExecutor
{
public:
    bool Handles(int32_t) const override { return true; }
    void Execute(TCommandManager&, int32_t commandId) override { Ran.push_back(commandId); }
    std::vector<int32_t> Ran;
};

// Each dialog copies its preset fields into the out-parameters and returns Ok. Setting Ok to false
// makes every dialog report a cancel.
class TFakeFieldDialogs : public TFieldDialogServices
{
public:
    bool HasEditFieldDialog() const override { return true; }
    bool EditFieldDialog(TDoc&, int32_t& type, std::vector<std::u16string>& instructions) override
    {
        type = FieldType;
        instructions = { Instruction };
        return Ok;
    }
    bool HasChooseDateTimeFormat() const override { return true; }
    bool ChooseDateTimeFormat(int32_t& language) override
    {
        language = DateLanguage;
        return Ok;
    }
    bool HasEditHorizontalLine() const override { return true; }
    bool EditHorizontalLine(TDocObjFormatParams&, int32_t width) override
    {
        LineWidth = width;
        return Ok;
    }
    bool HasInsertSymbolDialog() const override { return true; }

    bool Ok { true };
    // The type EditFieldDialog hands back; the field-dialog test expects the inserted field to
    // carry it.
    int32_t FieldType { 33 };
    std::u16string Instruction;
    // Stays -1 until EditHorizontalLine records the width the command passed in.
    int32_t LineWidth { -1 };
    // French differs from the document's typing language, so the date-dialog test can tell whether
    // the chosen language was applied.
    int32_t DateLanguage { French };
};

// Records each call as a short string, so a test can compare both which calls were made and their
// order.
class TFakePanels : public TPanelServices
{
public:
    bool HasFindReplace() const override { return true; }
    void ShowFindReplace(int32_t tab) override { Calls.push_back("show " + std::to_string(tab)); }
    void RepeatLastFindReplace(int32_t kind) override
    {
        Calls.push_back("repeat " + std::to_string(kind));
    }
    // The return value tells the browse code whether the search pattern was usable. False makes
    // browse-by-Find open the find window instead (see the find test).
    bool BrowseFindOnce(bool backwards) override
    {
        Calls.push_back(backwards ? "search back" : "search on");
        return PatternUsable;
    }

    bool PatternUsable { true };
    std::vector<std::string> Calls;
};

// Records each (page, step) pair the browse commands request from the window.
class TFakeOverusedWords : public TLanguageDialogServices
{
public:
    bool HasOverusedWords() const override { return true; }
    void ShowOverusedWords(int32_t page, int32_t step) override
    {
        Pressed.push_back({ page, step });
    }
    std::vector<std::pair<int32_t, int32_t>> Pressed;
};

// ChooseAddresses hands back Chosen and always reports success.
class TFakeAddressBooks : public TAddressBookServices
{
public:
    bool HasAddressBooks() const override { return true; }
    bool EnsureAddressBooks() override { return true; }
    bool ChooseAddresses(std::vector<std::u16string>& addresses) override
    {
        addresses = Chosen;
        return true;
    }
    std::vector<std::u16string> Chosen;
};

class TFakeBrowseToolbar : public TBrowseToolbarServices
{
public:
    bool HasBrowseToolbar() const override { return true; }
    void ShowBrowseToolbar() override { Shown = true; }
    void HideBrowseToolbar() override { Shown = false; }
    bool Shown { false };
};

// ShowOpenDialog returns the preset file list and reports DetectFormat + 1 as the chosen filter.
// The picture dialog records the folder it was opened at and returns no files.
class TFakeOpenDialog : public TDocumentDialogServices
{
public:
    std::vector<std::string> ShowOpenDialog(int32_t& filterIndex, bool&) override
    {
        filterIndex = DetectFormat + 1;
        return Files;
    }
    bool HasPictureOpenDialog() const override { return true; }
    std::vector<std::string> ShowPictureOpenDialog(const std::string& initialFolder) override
    {
        PictureFolders.push_back(initialFolder);
        return {};
    }
    std::vector<std::string> Files;
    std::vector<std::string> PictureFolders;
};

// The main text, "|" between paragraphs, "#" for an object.
std::string MainText(TDoc& doc)
{
    std::string text;
    for (int32_t p = 0; p <= doc.StoryLast(siMainText); ++p) {
        const TPar& par = *doc.Par(p);
        // Stopping one code short skips each paragraph's final code. A paragraph built as "ab"
        // therefore reads back as "ab".
        for (int32_t at = 0; at + 1 < par.Length(); ++at) {
            const uint8_t code = par.CodeAt(at);
            // Each code is a byte cast straight to a char. Only the picture and OLE codes are
            // replaced, by '#'.
            text += code == ccPicture || code == ccOleObject ? '#' : static_cast<char>(code);
        }
        text += '|';
    }
    // Drops the '|' added after the last paragraph, so a single paragraph "on " reads "on ".
    text.pop_back();
    return text;
}

// Keeps only the low byte of each UTF-16 unit. That is enough to print readable differences for
// the ASCII instructions and formats the tests compare.
std::string Narrow(const std::u16string& text)
{
    return std::string(text.begin(), text.end());
}

class InsertCommandsTest : public testing::Test
{
protected:
    // The date and internal options are global and the tests change them, so they are saved here
    // and put back in the destructor.
    InsertCommandsTest()
        : m_savedDates(GetOptions().DateTimeFormats.CaseFormat,
                       GetOptions().DateTimeFormats.AutoUpdate),
          m_savedInternal(GetOptions().Internal)
    {
        // Every range from 1 up gets the recorder. The Edit range is set afterwards, which
        // replaces the recorder there with the real executor.
        for (int range = 1; range < CommandRangeCount; ++range)
            manager.SetExecutor(static_cast<TCommandRange>(range), &others);
        manager.SetExecutor(TCommandRange::Edit, &executor);
        // Paragraph 0 gets a default format and is closed before the document becomes active, so
        // commands never see an unformatted, unfinished paragraph.
        doc.Par(0)->Format = DefaultParFormat();
        TParagraphBuilder(*doc.Par(0)).End();
        SetActiveDoc(&doc);
        // With no case change and no auto-update, an inserted date is plain text. The field test
        // turns auto-update on to get fields instead.
        GetOptions().DateTimeFormats.CaseFormat = dcNone;
        GetOptions().DateTimeFormats.AutoUpdate = 0;
    }
    // The services hold raw pointers to fakes that live in the test bodies. Clearing them keeps
    // later tests from reaching a fake that no longer exists.
    ~InsertCommandsTest() override
    {
        SetActiveDoc(nullptr);
        SetFieldDialogServices(nullptr);
        SetPanelServices(nullptr);
        SetAddressBookServices(nullptr);
        SetBrowseToolbarServices(nullptr);
        SetDocumentDialogServices(nullptr);
        GetOptions().DateTimeFormats.CaseFormat = m_savedDates.first;
        GetOptions().DateTimeFormats.AutoUpdate = m_savedDates.second;
        GetOptions().Internal = m_savedInternal;
    }

    void Build(std::initializer_list<std::string> paragraphs)
    {
        BuildMainParagraphs(doc, paragraphs);
    }

    void Caret(int32_t paragraph, int32_t offset) { PlaceCaret(doc, paragraph, offset); }

    // Goes through ExecuteCommand, so a command reaches its executor by its range, as in the
    // application.
    void Run(int32_t commandId) { manager.ExecuteCommand(commandId); }

    // Inserts a field of the type at the caret; its result is the placeholder "?".
    TField* Field(uint8_t type, const std::u16string& instruction)
    {
        // UpdateFieldList must run before FieldList is read; the result is the list's last entry,
        // or nullptr when the list is empty.
        doc.Perform(TInsertFieldOfTypeRequest { .TypeCode = type, .Instruction = instruction });
        doc.UpdateFieldList();
        return doc.FieldList.empty() ? nullptr : doc.FieldList.back();
    }

    // Gives "paragraph:offset" for a caret, or the first selection range as "p:o-p:o". For
    // example, the sentence "One two three." in paragraph 0 gives "0:7-0:21".
    std::string Where()
    {
        if (!doc.HasSelection())
            return std::to_string(doc.Caret.Paragraph) + ":" + std::to_string(doc.Caret.Offset);
        const TTextRange& range = doc.Selection->Item(0);
        return std::to_string(range.Start.Paragraph) + ":" + std::to_string(range.Start.Offset) +
               "-" + std::to_string(range.End.Paragraph) + ":" + std::to_string(range.End.Offset);
    }

    // Sets the global kind that browse next and previous move by. The destructor restores it with
    // the rest of the internal options.
    void BrowseBy(uint8_t kind) { GetOptions().Internal.NavigationObjectType = kind; }

    // Members are built in declaration order, so both executors exist before the manager that
    // points at them and are destroyed after it.
    TRecordingExecutor others;
    TEditCommands executor;
    TCommandManager manager;
    TDoc doc { TDocVisibility::WithWindow };

private:
    // first holds the case format and second the auto-update setting.
    std::pair<uint8_t, uint8_t> m_savedDates;
    TInternalOptions m_savedInternal;
};

// IsInsertCommand answers by the services installed. The first list needs none. The second is
// refused until a dialog, panel, address book, toolbar or open dialog is present, and then
// accepted.
TEST_F(InsertCommandsTest, CommandsWaitForTheirDialogs)
{
    // Without any dialog only what works alone is handled.
    for (int32_t id : { 3540, 3560, 4260, 4300, 3570, 3571, 3620, 4220, 4225, 4226, 4230, 4242 })
        EXPECT_TRUE(IsInsertCommand(id)) << id;
    for (int32_t id : { 3520, 3580, 3590, 3600, 3605, 3630, 3640, 3641, 3645, 3649, 4500, 4227,
                        5100, 5105, 4301, 4243 })
        EXPECT_FALSE(IsInsertCommand(id)) << id;

    // The horizontal line goes without its dialog when the options say so.
    GetOptions().Internal.Flags |= TInternalOptions::ifOmitHRDialog;
    EXPECT_TRUE(IsInsertCommand(3590));

    TFakeFieldDialogs dialogs;
    TFakePanels panels;
    TFakeAddressBooks books;
    TFakeBrowseToolbar toolbar;
    SetFieldDialogServices(&dialogs);
    SetPanelServices(&panels);
    SetAddressBookServices(&books);
    SetBrowseToolbarServices(&toolbar);
    TFakeOpenDialog pictures;
    SetDocumentDialogServices(&pictures);
    for (int32_t id : { 3600, 3605, 3520, 3580, 3630, 3640, 3641, 3645, 3649, 4227, 5100, 5105 })
        EXPECT_TRUE(IsInsertCommand(id)) << id;
}

// The typing language's date pattern is overridden so that the expected text can be built with
// snprintf. The pattern is restored right after Run, before any expectation can end the test.
TEST_F(InsertCommandsTest, InsertDatePutsTodaysDateAtTheCaret)
{
    Build({ "on " });
    Caret(0, 3);
    TLangDateTimeFormatInfo& info = GetOptions().DateTimeFormats.LangInfo(doc.GetTypingLanguage());
    const std::vector<std::u16string> savedOverrides = info.Overrides;
    ASSERT_GT(info.Overrides.size(), static_cast<size_t>(info.DateIndex));
    info.Overrides[static_cast<size_t>(info.DateIndex)] = u"yyyy-MM-dd";

    Run(cmInsertDate);
    info.Overrides = savedOverrides;

    const TDateTimeParts today = DecodeDateTime(Now());
    char expected[16];
    std::snprintf(expected, sizeof expected, "%04d-%02d-%02d", today.Year, today.Month, today.Day);
    EXPECT_EQ(MainText(doc), std::string("on ") + expected);
    // 3 for "on " plus 10 for the yyyy-MM-dd date puts the caret at offset 13.
    EXPECT_EQ(Where(), "0:13");
    ASSERT_NE(doc.LastStep(), nullptr);
    // A single undo removes the whole date, so the insertion is one step.
    doc.Undo(true);
    EXPECT_EQ(MainText(doc), "on ");
}

// With auto-update on and Caps case, the date and time commands insert fields instead of text:
// type 31 with a DATE instruction or 32 with TIME. The instruction holds the expanded format in
// quotes after \@, and "\* Caps".
TEST_F(InsertCommandsTest, UpdatableDatesAndTimesBecomeFields)
{
    GetOptions().DateTimeFormats.AutoUpdate = 1;
    GetOptions().DateTimeFormats.CaseFormat = dcCaps;
    const int32_t language = doc.GetTypingLanguage();
    const TLangDateTimeFormatInfo& info = GetOptions().DateTimeFormats.LangInfo(language);
    const std::vector<TDateTimeFormatItem> times = info.FormatList(dtkTimes, false);
    ASSERT_FALSE(times.empty());

    struct Case
    {
        int32_t Command;
        uint8_t Type;
        std::u16string Format;
    };
    const std::vector<Case> cases {
        { cmInsertDate, 31, info.Format(info.DateIndex) },
        { cmFirstFormatIndex + times.front().Index, 32, times.front().Format },
    };
    for (const Case& c : cases) {
        Build({ "" });
        Run(c.Command);
        doc.UpdateFieldList();
        ASSERT_EQ(doc.FieldList.size(), 1u) << c.Command;
        const TField& field = *doc.FieldList.front();
        EXPECT_EQ(field.TypeCode, c.Type) << c.Command;
        EXPECT_EQ(Narrow(field.Instruction),
                  Narrow(std::u16string(c.Type == 31 ? u"DATE" : u"TIME") + u" \\@ \"" +
                         ExpandDateTimeFormat(c.Format, UserFormats()) + u"\" \\* Caps"));
    }
}

// For every format and case option, a DATE field must print exactly what typing the date would.
// FieldDatePicture must also read back the expanded format that DateTimeFieldInstruction wrote.
// The fixed moment keeps the results deterministic.
TEST_F(InsertCommandsTest, DateFieldShowsWhatTheTypedDateShows)
{
    const TDateTime moment =
        EncodeDateTime({ .Year = 2026, .Month = 3, .Day = 5, .Hour = 14, .Minute = 7 });
    // Quotes and backslashes in a format survive the trip through the instruction.
    const std::vector<std::u16string> formats { u"dddd, MMMM d, yyyy", u"HH:mm 'o''clock'",
                                                u"d\\M\"y", u"ddddd" };
    for (const std::u16string& format : formats) {
        for (uint8_t caseOption : { dcNone, dcUpper, dcLower, dcCaps }) {
            TField field;
            field.TypeCode = ftDate;
            field.Instruction = u"DATE " + DateTimeFieldInstruction(format, caseOption);
            // The picture carries the user's own patterns and separators.
            EXPECT_EQ(Narrow(FieldDatePicture(field.Instruction)),
                      Narrow(ExpandDateTimeFormat(format, UserFormats())));
            EXPECT_EQ(FormatFieldDate(field, EnglishUs, moment),
                      DateTimeInsertionText(format, EnglishUs, moment, caseOption, false))
                << Narrow(format) << " case " << int(caseOption);
        }
    }
}

TEST_F(InsertCommandsTest, CaseOptionsOfTypedDates)
{
    // Monday, 14 December 2026.
    const TDateTime monday = EncodeDateTime({ .Year = 2026, .Month = 12, .Day = 14 });
    struct Case
    {
        uint8_t CaseOption;
        bool NoBreakSpaces;
        std::u16string Expected;
    };
    // French day and month names are lower case: FirstCap raises only the first letter,
    // Caps every word's.
    const std::vector<Case> cases {
        { dcNone, false, u"lundi 14 décembre" },  { dcUpper, false, u"LUNDI 14 DÉCEMBRE" },
        { dcLower, false, u"lundi 14 décembre" }, { dcFirstCap, false, u"Lundi 14 décembre" },
        { dcCaps, false, u"Lundi 14 Décembre" },  { dcNone, true, u"lundi\u00A014\u00A0décembre" },
    };
    for (const Case& c : cases)
        EXPECT_EQ(
            DateTimeInsertionText(u"dddd d MMMM", French, monday, c.CaseOption, c.NoBreakSpaces),
            c.Expected)
            << int(c.CaseOption);
    // "FirstCap" leaves the rest of the text as the format wrote it.
    EXPECT_EQ(DateTimeInsertionText(u"'the' d 'of' MMMM", EnglishUs, monday, dcFirstCap, false),
              u"The 14 of December");
    EXPECT_EQ(DateTimeInsertionText(u"MMMM 'THE' d", EnglishUs, monday, dcFirstCap, false),
              u"December THE 14");
}

// The fake dialog chooses French, and the inserted text at offset 1 carries French. The document's
// default language and its typing flag are back to their former values afterwards.
TEST_F(InsertCommandsTest, DateFromTheDialogTakesTheChosenLanguage)
{
    TFakeFieldDialogs dialogs;
    SetFieldDialogServices(&dialogs);
    Build({ "" });
    const int32_t documentLanguage = doc.DefaultCharFormat[TCharAttr::Language];
    Run(cmDateTimeDialog);
    ASSERT_GT(doc.Par(0)->Length(), 1);
    EXPECT_EQ(doc.GetLanguageAt(0, 1), French);
    // The document's own language is only borrowed for the command.
    EXPECT_EQ(doc.DefaultCharFormat[TCharAttr::Language], documentLanguage);
    EXPECT_FALSE(doc.Flag(dfDocumentLanguageTyping));

    // Cancelled, nothing is inserted.
    dialogs.Ok = false;
    Build({ "text" });
    Run(cmDateTimeDialog);
    EXPECT_EQ(MainText(doc), "text");
    // A cancelled dialog leaves no undo step, not even an empty one.
    EXPECT_EQ(doc.LastStep(), nullptr);
}

// The field type comes from the fake dialog (33). The insertion is a single undo step named
// unInsertField, so one undo restores "ab".
TEST_F(InsertCommandsTest, FieldDialogInsertsTheChosenFieldAsOneStep)
{
    TFakeFieldDialogs dialogs;
    SetFieldDialogServices(&dialogs);
    Build({ "ab" });
    Caret(0, 1);
    Run(cmField);
    doc.UpdateFieldList();
    ASSERT_EQ(doc.FieldList.size(), 1u);
    EXPECT_EQ(doc.FieldList.front()->TypeCode, 33);
    ASSERT_NE(doc.LastStep(), nullptr);
    EXPECT_EQ(doc.LastStep()->UndoName, unInsertField);
    doc.Undo(true);
    EXPECT_EQ(MainText(doc), "ab");

    dialogs.Ok = false;
    Run(cmField);
    doc.UpdateFieldList();
    EXPECT_TRUE(doc.FieldList.empty());
}

// Splitting mid-paragraph gives three paragraphs. At either end of the paragraph only the line's
// own paragraph is added, with no empty one beside it.
TEST_F(InsertCommandsTest, HorizontalLineStandsInAParagraphOfItsOwn)
{
    TFakeFieldDialogs dialogs;
    SetFieldDialogServices(&dialogs);
    struct Case
    {
        int32_t Offset;
        std::string Expected;
    };
    const std::vector<Case> cases {
        { 3, "abc|#|def" },
        { 0, "#|abcdef" },
        { 6, "abcdef|#" },
    };
    for (const Case& c : cases) {
        Build({ "abcdef" });
        Caret(0, c.Offset);
        Run(cmHorizontalLine);
        EXPECT_EQ(MainText(doc), c.Expected) << c.Offset;
        ASSERT_NE(doc.LastStep(), nullptr);
        EXPECT_EQ(doc.LastStep()->UndoName, unHorizontalLine);
    }
    const TPageParams page = doc.GetPageParams();
    // The width offered to the dialog is the page width less both margins; this reads the value
    // from the last run of the loop.
    EXPECT_EQ(dialogs.LineWidth, page[TPageParams::ppWidth] - page[TPageParams::ppLeftMargin] -
                                     page[TPageParams::ppRightMargin]);

    // A cancelled dialog leaves the text alone.
    dialogs.Ok = false;
    Build({ "abcdef" });
    Caret(0, 3);
    Run(cmHorizontalLine);
    EXPECT_EQ(MainText(doc), "abcdef");
}

// Three 4-by-4 PNG files are written so the command has real pictures to load. At a caret, all
// three files are inserted in order.
TEST_F(InsertCommandsTest, MultipleSelectionTakesOnlyTheFirstFile)
{
    TempDir dir;
    TFakeOpenDialog dialog;
    for (const char* name : { "a.png", "b.png", "c.png" }) {
        dialog.Files.push_back(dir.File(name));
        WriteTestPng(dialog.Files.back(),
                     MakeTestBitmap(4, 4, [](int32_t, int32_t) { return 0u; }));
    }
    SetDocumentDialogServices(&dialog);

    Build({ "one two three" });
    Caret(0, 3);
    Run(cmFile);
    EXPECT_EQ(MainText(doc), "one### two three");

    Build({ "one two three" });
    // The saved selection "one" and the added range "three" give two ranges. Each range is then
    // replaced by the first file only.
    doc.SetCursorPos(0, 3, 0, 0);
    doc.SetSelection(0, 0, 0, 3, 0);
    doc.SaveSelection();
    doc.SetSelection(0, 8, 0, 13, TDoc::ssAddRange);
    ASSERT_EQ(doc.Selection->Count(), 2);
    Run(cmFile);
    // The one file takes the place of each range; the other files are left out.
    EXPECT_EQ(MainText(doc), "# two #");
}

// Command 3600 opens the picture dialog at no folder, and 3605 at the clip library's Images
// folder, which must exist afterwards.
TEST_F(InsertCommandsTest, ClipartGalleryStartsInTheClipLibrarysPictures)
{
    IsolatedUserFolders folders;
    TFakeOpenDialog dialog;
    SetDocumentDialogServices(&dialog);
    Build({ "text" });
    Run(3600);
    Run(3605);
    const std::string clipart = GetClipLibraryFolder() + "Images";
    EXPECT_EQ(dialog.PictureFolders, (std::vector<std::string> { "", clipart }));
    EXPECT_TRUE(std::filesystem::is_directory(clipart));
}

// A document 2000 wide in a view 801 wide leaves 1199 over; centring puts the X origin at 599,
// about half of that. The vertical origin must not move.
TEST_F(InsertCommandsTest, CenteringTheWindowMovesOnlyTheHorizontalOrigin)
{
    Build({ "text" });
    doc.DocWidth = 2000;
    doc.DocHeight = 5000;
    doc.ViewRect = { 0, 0, 801, 600 };
    doc.SetScrollPos({ 0, 300 });
    const int32_t y = doc.ScrollOrigin.Y;
    Run(4220);
    EXPECT_EQ(doc.ScrollOrigin.X, 599);
    EXPECT_EQ(doc.ScrollOrigin.Y, y);
}

// The "\n\r" inside an address starts a new paragraph, and an empty paragraph separates the two
// addresses. The final "|" is the empty paragraph the caret stood in.
TEST_F(InsertCommandsTest, ChosenAddressesAreSeparatedByAnEmptyParagraph)
{
    TFakeAddressBooks books;
    books.Chosen = { u"Ann\n\rMain Street", u"Bob" };
    SetAddressBookServices(&books);
    Build({ "" });
    Run(cmAddresses);
    EXPECT_EQ(MainText(doc), "Ann|Main Street||Bob|");
}

// cmFind and 3641 open the window at tabs 0 and 1, while cmReplaceNext and 3649 repeat with kinds
// 1 and 4.
TEST_F(InsertCommandsTest, FindCommandsReachTheFindWindow)
{
    TFakePanels panels;
    SetPanelServices(&panels);
    Build({ "text" });
    Run(cmFind);
    Run(3641);
    Run(cmReplaceNext);
    Run(3649);
    EXPECT_EQ(panels.Calls,
              (std::vector<std::string> { "show 0", "show 1", "repeat 1", "repeat 4" }));

    // Browsing by Find searches once; an unusable pattern opens the window instead.
    panels.Calls.clear();
    BrowseBy(boFind);
    Run(cmBrowsePrevious);
    panels.PatternUsable = false;
    Run(cmBrowseNext);
    EXPECT_EQ(panels.Calls, (std::vector<std::string> { "search back", "search on", "show 0" }));
    // The browsing flag is set only while a browse runs and must be clear again afterwards.
    EXPECT_EQ(manager.Flags & TCommandManager::cfBrowsing, 0u);
}

// Both kinds are handed to the overused-words window as (page, step): repetitions on page 1, going
// back, and long sentences on page 2, going forward. The caret does not move.
TEST_F(InsertCommandsTest, RepetitionsAndLongSentencesAreBrowsedInTheirWindow)
{
    TFakeOverusedWords window;
    SetLanguageDialogServices(&window);
    Build({ "text" });
    BrowseBy(boRepetition);
    Run(cmBrowsePrevious);
    BrowseBy(boOverlongSentence);
    Run(cmBrowseNext);
    // Cleared here because the fixture's destructor does not reset the language services.
    SetLanguageDialogServices(nullptr);
    EXPECT_EQ(window.Pressed, (std::vector<std::pair<int32_t, int32_t>> { { 1, -1 }, { 2, 1 } }));
    EXPECT_EQ(Where(), "0:0");
}

TEST_F(InsertCommandsTest, LongSentencesAreBrowsedWithoutTheWindow)
{
    const int32_t savedSize = GetOptions().OverusedWords.SentenceSize;
    // With a limit of 3, "One two three." counts as overlong while "Go on." and "Yes." do not.
    // Offsets 7 to 21 cover that sentence.
    GetOptions().OverusedWords.SentenceSize = 3;
    Build({ "Go on. One two three.", "Yes." });
    BrowseBy(boOverlongSentence);
    Run(cmBrowseNext);
    EXPECT_EQ(Where(), "0:7-0:21");
    TRecordedMessages messages;
    Run(cmBrowseNext);
    EXPECT_EQ(Where(), "0:7-0:21") << "nothing further: the selection stays";
    EXPECT_TRUE(messages.Texts().empty()) << "browsing says nothing";
    GetOptions().OverusedWords.SentenceSize = savedSize;
}

TEST_F(InsertCommandsTest, ChoosingTheBrowseKindHidesTheToolbar)
{
    TFakeBrowseToolbar toolbar;
    SetBrowseToolbarServices(&toolbar);
    Build({ "text" });
    // cmSelectBrowseObject shows the toolbar; picking a kind hides it and stores that kind.
    Run(cmSelectBrowseObject);
    EXPECT_TRUE(toolbar.Shown);
    Run(cmBrowseByHeading);
    EXPECT_FALSE(toolbar.Shown);
    EXPECT_EQ(GetOptions().Internal.NavigationObjectType, boHeading);
    Run(cmBrowseByTable);
    EXPECT_EQ(GetOptions().Internal.NavigationObjectType, boTable);
}

// The index entry and the symbol field are skipped when browsing by field. The last check expects
// the caret to stay when no earlier hyperlink exists.
TEST_F(InsertCommandsTest, BrowseByFieldSkipsIndexEntriesAndSymbols)
{
    Build({ "a b c d e" });
    Caret(0, 1);
    Field(ftIndexEntry, u"\"entry\"");
    Caret(0, 4);
    Field(ftSymbol, u"183");
    Caret(0, 7);
    Field(ftPage, u"");
    Caret(0, 10);
    Field(ftHyperlink, u"\"http://example.com\"");
    Caret(0, 13);
    Field(ftPage, u"");
    doc.UpdateFieldList();
    ASSERT_EQ(doc.FieldList.size(), 5u);
    // Entries 2 to 4 are the page, link and last page fields, matching the order in which they
    // were placed along the paragraph.
    const TTextRange page = doc.GetFieldRange(doc.FieldList[2]);
    const TTextRange link = doc.GetFieldRange(doc.FieldList[3]);
    const TTextRange lastPage = doc.GetFieldRange(doc.FieldList[4]);
    const auto rangeText = [](const TTextRange& r) {
        return std::to_string(r.Start.Paragraph) + ":" + std::to_string(r.Start.Offset) + "-" +
               std::to_string(r.End.Paragraph) + ":" + std::to_string(r.End.Offset);
    };

    // From one selected field to the next, passing over the hyperlink between them.
    BrowseBy(boField);
    Caret(0, 0);
    Run(cmBrowseNext);
    EXPECT_EQ(Where(), rangeText(page));
    Run(cmBrowseNext);
    EXPECT_EQ(Where(), rangeText(lastPage));
    // Nothing further: the selection stays.
    Run(cmBrowseNext);
    EXPECT_EQ(Where(), rangeText(lastPage));
    Run(cmBrowsePrevious);
    EXPECT_EQ(Where(), rangeText(page));

    BrowseBy(boHyperlink);
    Caret(0, 0);
    Run(cmBrowseNext);
    EXPECT_EQ(Where(), rangeText(link));
    Caret(0, 9);
    Run(cmBrowsePrevious);
    EXPECT_EQ(Where(), "0:9");
}

// Each object goes in before the previous one, at 12, then 7, then 2, so every offset still refers
// to the original text when it is used.
TEST_F(InsertCommandsTest, BrowseByMarksFindsBookmarksNotesAndPictures)
{
    TempDir dir;
    const std::string picture = dir.File("dot.png");
    WriteTestPng(picture, MakeTestBitmap(4, 4, [](int32_t, int32_t) { return 0u; }));
    Build({ "aaaa bbbb cccc" });
    Caret(0, 12);
    doc.InsertPictureFile(picture, DetectFormat);
    Caret(0, 7);
    TInsertNote_Options footnote;
    doc.Perform(TInsertNoteRequest { .Options = footnote });
    Caret(0, 2);
    const std::u16string name = u"mark";
    doc.Perform(TInsertBookmarkRequest { .Name = name });
    doc.UpdateFieldList();

    std::optional<TTextRange> reference;
    for (TField* field : doc.FieldList) {
        if (field->Kind == fkNoteReference)
            reference = doc.GetFieldRange(field);
    }
    ASSERT_TRUE(reference);
    // The text has one paragraph with one code per character, so the index of '#' in MainText is
    // the picture's offset.
    const int32_t pictureAt = static_cast<int32_t>(MainText(doc).find('#'));
    const auto span = [](const TTextPosition& start, const TTextPosition& end) {
        return std::to_string(start.Paragraph) + ":" + std::to_string(start.Offset) + "-" +
               std::to_string(end.Paragraph) + ":" + std::to_string(end.Offset);
    };
    struct Case
    {
        uint8_t Kind;
        std::string Next;
    };
    // A bookmark leaves a caret at its position, a footnote selects its reference, and a picture
    // selects its single code. With no endnote, the caret stays at 0:0.
    const std::vector<Case> cases {
        { boBookmark, "0:2" },
        { boFootnote, span(reference->Start, reference->End) },
        { boEndnote, "0:0" },
        { boGraphic, "0:" + std::to_string(pictureAt) + "-0:" + std::to_string(pictureAt + 1) },
    };
    for (const Case& c : cases) {
        BrowseBy(c.Kind);
        Caret(0, 0);
        Run(cmBrowseNext);
        EXPECT_EQ(Where(), c.Next) << int(c.Kind);
        // The only one of its kind: going on finds nothing further and stays.
        Run(cmBrowseNext);
        EXPECT_EQ(Where(), c.Next) << int(c.Kind);
    }

    // From one bookmark on to the next.
    Caret(0, 9);
    const std::u16string second = u"later";
    doc.Perform(TInsertBookmarkRequest { .Name = second });
    BrowseBy(boBookmark);
    Caret(0, 0);
    Run(cmBrowseNext);
    Run(cmBrowseNext);
    EXPECT_EQ(Where(), "0:9");
    Run(cmBrowsePrevious);
    EXPECT_EQ(Where(), "0:2");

    // From inside the only footnote's text there is no other note to go to.
    const int32_t noteParagraph = doc.StoryFirst(siFootnotes);
    BrowseBy(boFootnote);
    Caret(noteParagraph, 0);
    Run(cmBrowseNext);
    EXPECT_EQ(Where(), std::to_string(noteParagraph) + ":0");
}

// Only paragraph 1 uses the style of built-in type 2, and the expectations treat it as the only
// heading. Browsing finds it from either side, and with no heading beyond, the caret stays at 1:0.
TEST_F(InsertCommandsTest, BrowseByHeadingWithNoneFurtherLeavesTheCaret)
{
    Build({ "intro", "Title", "body", "end" });
    const auto addStyle = [this](int32_t type) {
        auto style = std::make_unique<TStyle>(doc.Styles.get());
        style->BuiltInType = type;
        return doc.Styles->Add(std::move(style));
    };
    const int32_t plain = addStyle(0);
    const int32_t heading = addStyle(2);
    for (int32_t p = 0; p < 4; ++p)
        doc.Par(p)->Format[TParAttr::Style] = p == 1 ? heading : plain;
    BrowseBy(boHeading);

    Caret(2, 2);
    Run(cmBrowsePrevious);
    EXPECT_EQ(Where(), "1:0");
    Run(cmBrowseNext);
    EXPECT_EQ(Where(), "1:0");
    Caret(0, 3);
    Run(cmBrowseNext);
    EXPECT_EQ(Where(), "1:0");
    Run(cmBrowsePrevious);
    EXPECT_EQ(Where(), "1:0");
}

TEST_F(InsertCommandsTest, BrowseByPageStopsAtTheLastPageAndNotInDraft)
{
    Build({ "one", "two", "three" });
    // A page break before each later paragraph: three pages.
    for (int32_t p : { 1, 2 })
        doc.Par(p)->Format[TParAttr::PageBreakBefore] = 1;
    doc.ResetPagination();
    doc.PaginateAll();
    ASSERT_EQ(doc.PageCount(), 3);
    BrowseBy(boPage);

    Caret(0, 1);
    Run(cmBrowseNext);
    EXPECT_EQ(Where(), "1:0");
    Run(cmBrowseNext);
    EXPECT_EQ(Where(), "2:0");
    Run(cmBrowseNext);
    EXPECT_EQ(Where(), "2:0");
    Run(cmBrowsePrevious);
    EXPECT_EQ(Where(), "1:0");

    // After SwitchViewMode(1), browsing by page must leave the caret where it is; the command is
    // run directly with RunInsertCommand.
    doc.SwitchViewMode(1);
    Caret(0, 1);
    RunInsertCommand(manager, doc, cmBrowseNext);
    EXPECT_EQ(Where(), "0:1");
}

// In whole-page view Page Down and Page Up go a page on, whatever object the browse
// buttons are set to; that choice stays.
TEST_F(InsertCommandsTest, PageKeysOfWholePageViewBrowseByPage)
{
    Build({ "one", "two", "three" });
    for (int32_t p : { 1, 2 })
        doc.Par(p)->Format[TParAttr::PageBreakBefore] = 1;
    doc.ResetPagination();
    doc.PaginateAll();
    doc.ArrangePages();
    ASSERT_EQ(doc.PageCount(), 3);
    doc.ZoomMode = 3;
    // Key handling reaches commands through the global command manager, so it is installed here.
    // The guard clears it on any exit from the test.
    SetCommandManager(&manager);
    const TScopeGuard noManager([] { SetCommandManager(nullptr); });
    BrowseBy(boHeading);
    TKeyMovement keys(doc);

    Caret(0, 1);
    keys.KeyDown(vkPageDown, 0);
    EXPECT_EQ(Where(), "1:0");
    keys.KeyDown(vkPageDown, 0);
    EXPECT_EQ(Where(), "2:0");
    keys.KeyDown(vkPageUp, 0);
    EXPECT_EQ(Where(), "1:0");
    EXPECT_EQ(GetOptions().Internal.NavigationObjectType, boHeading);
}

TEST_F(InsertCommandsTest, BrowseBySectionGoesToTheNeighbouringSectionsStart)
{
    Build({ "one", "two", "three" });
    // A section break at the end of "one" starts a second section.
    Caret(0, 3);
    // Command 3080 inserts the section break at the end of "one", as the expectations that follow
    // show.
    Run(3080);
    doc.UpdateSectionBounds();
    ASSERT_EQ(doc.SortedSections.size(), 2u);
    const int32_t secondStart = doc.SortedSections[1]->FirstParagraph;
    BrowseBy(boSection);

    Caret(0, 1);
    Run(cmBrowseNext);
    EXPECT_EQ(Where(), std::to_string(secondStart) + ":0");
    // In the last section: to the start of the caret's own paragraph.
    Caret(secondStart + 1, 2);
    Run(cmBrowseNext);
    EXPECT_EQ(Where(), std::to_string(secondStart + 1) + ":0");
    Run(cmBrowsePrevious);
    EXPECT_EQ(Where(), "0:0");
    Caret(0, 2);
    Run(cmBrowsePrevious);
    EXPECT_EQ(Where(), "0:0");
}

TEST_F(InsertCommandsTest, BrowseByTableGoesToTheNextTablesFirstParagraph)
{
    // Only the first paragraph is kept and the table cache is cleared before the tables are built,
    // so no stale table data is used. The text "before" fills paragraph 0, which puts the first
    // table at paragraph 1.
    KeepOnlyFirstMainParagraph(doc);
    doc.ClearTableCache();
    TParagraphBuilder(*doc.Par(0)).Text("before").End();
    TTableBuilder builder(doc);
    builder.Row({ { "a" }, { "b" } });
    builder.Text("between");
    builder.Row({ { "c" }, { "d" } });
    builder.Text("after");
    doc.ResetPagination();
    BrowseBy(boTable);

    Caret(0, 2);
    Run(cmBrowseNext);
    EXPECT_EQ(Where(), "1:0");
    Run(cmBrowseNext);
    const int32_t second = doc.Caret.Paragraph;
    // The first table, the "between" paragraph and the second table come before it, so its first
    // paragraph lies beyond 3.
    EXPECT_GT(second, 3);
    EXPECT_TRUE(doc.Par(second)->IsTableParagraph());
    Run(cmBrowseNext);
    EXPECT_EQ(doc.Caret.Paragraph, second);
    Run(cmBrowsePrevious);
    EXPECT_EQ(Where(), "1:0");
}

} // namespace
