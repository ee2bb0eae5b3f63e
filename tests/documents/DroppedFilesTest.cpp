#include "FakeDocWindows.h"
#include "documents/DocDispatcher.h"
#include "editing/Operation.h"
#include "editing/UndoNames.h"
#include "foundation/Links.h"
#include "foundation/Options.h"
#include "foundation/TempFiles.h"
#include "model/Doc.h"
#include "model/Field.h"
#include "support/IsolatedUserFolders.h"
#include "support/RecordedMessages.h"

#include <fstream>

#include <gtest/gtest.h>

namespace {

class DroppedFilesTest : public ::testing::Test
{
protected:
    DroppedFilesTest()
    {
        ClearTempFolderCache();
        GetOptions() = TOptions();
        dispatcher.WindowFactory = &windows;
    }
    ~DroppedFilesTest() override
    {
        dispatcher.CloseAll();
        dispatcher.WindowFactory = nullptr;
        dispatcher.OpenedCount = 0;
        SetActiveDoc(nullptr);
        ClearTempFolderCache();
    }

    std::string WriteFile(const std::string& name, const std::string& text)
    {
        const std::string path = folders.Root().File(name);
        std::ofstream(path, std::ios::binary) << text;
        return path;
    }

    // The main text's first paragraph without its mark.
    static std::string FirstParagraph(const TDoc& doc)
    {
        const TPar& par = *doc.Par(0);
        const auto* codes = reinterpret_cast<const char*>(par.Codes.Data());
        return std::string(codes, static_cast<size_t>(std::max(0, par.Length() - 1)));
    }

    IsolatedUserFolders folders;
    TRecordedMessages messages;
    TDocDispatcher& dispatcher { GetDocDispatcher() };
    TFakeWindows windows;
};

} // namespace

TEST_F(DroppedFilesTest, HyperlinksToSeveralFilesUndoAsOneStep)
{
    ASSERT_TRUE(dispatcher.NewDocument("", 0, false));
    TDoc& doc = *dispatcher.Documents.back();
    const std::vector<std::string> files { WriteFile("a.rtf", "{\\rtf1 a}"),
                                           WriteFile("b.rtf", "{\\rtf1 b}"),
                                           WriteFile("c.rtf", "{\\rtf1 c}") };
    dispatcher.HandleDroppedFiles(files, TDocDispatcher::TDropMode::InsertHyperlinks);

    EXPECT_EQ(FirstParagraph(doc), files[0] + " " + files[1] + " " + files[2]);
    EXPECT_EQ(doc.FieldList.size(), 3u);
    // The history names the step after what the user sees done to the links.
    ASSERT_NE(doc.LastStep(), nullptr);
    EXPECT_STREQ(UndoName(doc.LastStep()->UndoName), "format hyperlinks");
    doc.Undo(true);
    EXPECT_EQ(FirstParagraph(doc), "");
    EXPECT_FALSE(doc.CanUndo());
    EXPECT_TRUE(messages.Texts().empty());
}

TEST_F(DroppedFilesTest, DroppedShortcutsOpenTheFilesTheyPointTo)
{
    const std::string target = WriteFile("letter.txt", "Dear reader");
    const std::string link = folders.Root().File("letter.LNK");
    ASSERT_TRUE(CreateShellLink(link, target, "", "", ""));
    dispatcher.HandleDroppedFiles({ "", link }, TDocDispatcher::TDropMode::Open);
    ASSERT_EQ(dispatcher.Documents.size(), 1u);
    EXPECT_EQ(dispatcher.Documents[0]->FileName, target);
    EXPECT_TRUE(messages.Texts().empty());
}
