#include "UndoCheckingTest.h"
#include "editing/PasteData.h"
#include "foundation/Options.h"
#include "model/Par.h"
#include "support/PictureFiles.h"
#include "support/TempDir.h"

#include <fstream>
#include <string>

#include <gtest/gtest.h>

namespace {

class PasteTest : public UndoCheckingTest
{
protected:
    void SetSmartCutAndPaste(bool on)
    {
        uint16_t& flags = GetOptions().Edit.Flags;
        flags = on ? (flags | TEditOptions::efWiseCutAndPaste)
                   : (flags & static_cast<uint16_t>(~TEditOptions::efWiseCutAndPaste));
    }

    // Pastes the data as one step and checks that undo and redo take it back and forth;
    // returns whether anything was pasted.
    bool Paste(TPasteData& data)
    {
        const bool recorded = RunAndUndo([&] { doc.Perform(TPasteRequest { data }); });
        EXPECT_EQ(TableFaults(doc), std::vector<std::string> {});
        return recorded;
    }

    bool PasteRtf(const std::string& rtf, int32_t flags = 0)
    {
        TPasteData data;
        data.SourceKind = TPasteData::psMemory;
        data.Command = TPasteData::pcPaste;
        data.Flags = flags;
        data.Memory.AppendString(rtf);
        return Paste(data);
    }

    bool PasteFile(const std::string& path)
    {
        TPasteData data;
        data.SourceKind = TPasteData::psFile;
        data.Command = TPasteData::pcPaste;
        data.FileName = path;
        data.Option = DetectFormatOption;
        return Paste(data);
    }

    static constexpr int32_t DetectFormatOption = 7;
    TempDir folder;
};

TEST_F(PasteTest, FormattedDataJoinTheTextAtTheCaret)
{
    SetSmartCutAndPaste(false);
    struct TCase
    {
        const char* Name;
        const char* Rtf;
        const char* Result;
    };
    const TCase cases[] = {
        { "text", "{\\rtf1\\ansi xy}", "axyb" },
        { "paragraphs", "{\\rtf1\\ansi x\\par y}", "ax|yb" },
        // A table cannot begin inside a paragraph: the paragraph ends first.
        { "a table", "{\\rtf1\\ansi\\trowd\\cellx1000\\cellx2000 \\intbl 1\\cell 2\\cell\\row}",
          "a|1]2]#b" },
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        Paragraphs({ "ab" });
        PlaceCaret(0, 1);
        EXPECT_TRUE(PasteRtf(c.Rtf));
        EXPECT_EQ(Text(), c.Result);
    }
}

TEST_F(PasteTest, SmartSpacingSetsWholeWordsApart)
{
    SetSmartCutAndPaste(true);
    struct TCase
    {
        const char* Name;
        int32_t Flags;
        const char* Result;
    };
    const TCase cases[] = {
        { "whole words", 0, "one new two" },
        { "part of a word", TPasteData::pfNotWholeWords, "one newtwo" },
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        Paragraphs({ "one two" });
        PlaceCaret(0, 4);
        EXPECT_TRUE(PasteRtf("{\\rtf1\\ansi new}", c.Flags));
        EXPECT_EQ(Text(), c.Result);
    }
}

TEST_F(PasteTest, EmptyOrUnreadableDataPasteNothing)
{
    Paragraphs({ "ab" });
    PlaceCaret(0, 1);
    EXPECT_FALSE(PasteRtf("{\\rtf1\\ansi }"));
    TPasteData none;
    none.SourceKind = TPasteData::psMemory;
    none.Command = TPasteData::pcPaste;
    EXPECT_FALSE(Paste(none));
    EXPECT_FALSE(PasteFile(folder.File("missing.txt")));
    EXPECT_EQ(Text(), "ab");
}

// A text file comes as plain text: each CR LF, LF CR, lone CR and lone LF ends a paragraph.
TEST_F(PasteTest, TextFilesArePlainTextWithTheirLineEnds)
{
    SetSmartCutAndPaste(false);
    const std::string path = folder.File("lines.txt");
    std::ofstream(path, std::ios::binary) << "x\r\ny\n\rz\rw\nv";
    Paragraphs({ "ab" });
    PlaceCaret(0, 1);
    EXPECT_TRUE(PasteFile(path));
    EXPECT_EQ(Text(), "ax|y|z|w|vb");
}

TEST_F(PasteTest, PictureFilesBecomeAPictureAtTheCaret)
{
    const std::string path = folder.File("dot.png");
    WriteTestPng(path, MakeTestBitmap(4, 3, [](int32_t, int32_t) { return 0x00FF0000u; }));
    Paragraphs({ "ab" });
    PlaceCaret(0, 1);
    EXPECT_TRUE(PasteFile(path));
    ASSERT_EQ(doc.Par(0)->Length(), 4);
    EXPECT_EQ(doc.Par(0)->CodeAt(1), ccPicture);
}

TEST_F(PasteTest, TextAtACaretInATableGoesIntoTheCell)
{
    Paragraphs({ "" });
    TTableBuilder table(doc);
    table.Row({ { "a" }, { "b" } });
    table.Text("after");
    Settle();
    PlaceCaret(2, 1);
    EXPECT_TRUE(PasteRtf("{\\rtf1\\ansi x\\par y}"));
    EXPECT_EQ(Text(), "|a]bx|y]#after");
}

} // namespace
