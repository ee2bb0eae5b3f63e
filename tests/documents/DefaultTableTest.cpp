/*
 * Tests saving, replacing and restoring the default table file, using a fake window factory,
 * isolated user folders and recorded message boxes. The fixture builds a two-row table in a
 * document and copies its row records, which the tests alter before calling SaveDefaultTable;
 * StoredRows reads the saved file back. When the default table is open in the program, saving or
 * restoring closes it, and asks first if it was modified. A No answer leaves both the file and the
 * open document as they were.
 */
#include "documents/DefaultTable.h"

#include "FakeDocWindows.h"
#include "documents/DocDispatcher.h"
#include "foundation/MessageDialog.h"
#include "foundation/Options.h"
#include "foundation/ProgramPaths.h"
#include "model/Doc.h"
#include "model/DocumentHost.h"
#include "model/OpenDocument.h"
#include "model/TableCache.h"
#include "support/IsolatedUserFolders.h"
#include "support/RecordedMessages.h"
#include "support/TableBuilder.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

std::string ReadAll(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    // The file is read in binary so that the before-and-after comparison sees every byte.
    return { std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>() };
}

class DefaultTableTest : public testing::Test
{
protected:
    DefaultTableTest()
    {
        dispatcher.WindowFactory = &windows;
        // A table of two rows of two cells, from paragraph 1 on.
        source.InitNew();
        TTableBuilder builder(source);
        builder.Row({ { "a" }, { "b" } });
        builder.Row({ { "c" }, { "d" } });
        builder.Text("after");
        source.ResetPagination();
        std::vector<TTableRow*> records;
        source.GetTableRowsOf(1, records);
        // The rows are copied by value, so tests can change them without touching the source
        // document.
        for (const TTableRow* record : records)
            rows.push_back(*record);
    }
    ~DefaultTableTest() override
    {
        // Closing every document and resetting the dispatcher's factory and count keeps one test's
        // open documents from reaching the next.
        dispatcher.CloseAll();
        dispatcher.WindowFactory = nullptr;
        dispatcher.OpenedCount = 0;
        SetActiveDoc(nullptr);
    }

    // The rows of the first table of the stored default table.
    static std::vector<TTableRow> StoredRows()
    {
        std::vector<TTableRow> stored;
        // A file that cannot be read gives an empty list.
        std::unique_ptr<TDoc> doc = ReadHiddenDocument(GetDefaultTablePath());
        if (!doc)
            return stored;
        for (int32_t p = 0; p < doc->ParCount(); ++p) {
            if (!doc->Par(p)->IsTableParagraph())
                continue;
            for (const TTableRowSpan& span : doc->GetTableInfo(p)->Rows)
                stored.push_back(*span.Row);
            // Only the first table is collected.
            break;
        }
        return stored;
    }

    IsolatedUserFolders folders;
    TRecordedMessages messages;
    TDocDispatcher& dispatcher { GetDocDispatcher() };
    TFakeWindows windows;
    TDoc source;
    std::vector<TTableRow> rows;
};

} // namespace

TEST_F(DefaultTableTest, SavesTheRowsAndReplacesTheFileWhole)
{
    rows[0].Height = -500;
    rows[1].Cells[1].Right = 4000;
    ASSERT_TRUE(SaveDefaultTable(source, 1, rows));
    ASSERT_TRUE(DefaultTableExists());
    std::vector<TTableRow> stored = StoredRows();
    ASSERT_EQ(stored.size(), 2u);
    EXPECT_EQ(stored[0].Height, -500);
    EXPECT_EQ(stored[1].CellCount, 2);
    EXPECT_EQ(stored[1].Cells[1].Right, 4000);

    rows[0].Height = 300;
    ASSERT_TRUE(SaveDefaultTable(source, 1, rows));
    stored = StoredRows();
    ASSERT_EQ(stored.size(), 2u);
    EXPECT_EQ(stored[0].Height, 300);
    // Nothing left beside it.
    const auto folder = std::filesystem::path(GetDefaultTablePath()).parent_path();
    // The default table file scores 1, any other regular file 100 and a folder 0, so a total of 1
    // means the file stands alone in its folder.
    int files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        files += entry.path().filename() == "Default Table.rtf" ? 1
                 : entry.is_regular_file()                      ? 100
                                                                : 0;
    EXPECT_EQ(files, 1);
    EXPECT_TRUE(TRecordedMessages::Texts().empty());
}

TEST_F(DefaultTableTest, AnOpenChangedDefaultTableIsClosedOnlyWhenTheUserAgrees)
{
    const std::string path = GetDefaultTablePath();
    ASSERT_TRUE(SaveDefaultTable(source, 1, rows));
    const std::string before = ReadAll(path);
    ASSERT_TRUE(dispatcher.OpenDocument(path, DetectDocumentFormatCode, 0));
    TDoc* open = dispatcher.FindDoc(path);
    ASSERT_NE(open, nullptr);
    open->Modified = 1;

    rows[0].Height = 999;
    // The recorded message box answers No, so the modified open document stays open and the save
    // fails without writing.
    TRecordedMessages::Answer() = mrNo;
    EXPECT_FALSE(SaveDefaultTable(source, 1, rows));
    EXPECT_EQ(dispatcher.FindDoc(path), open);
    EXPECT_EQ(ReadAll(path), before);
    EXPECT_FALSE(RestoreBuiltInDefaultTable());
    EXPECT_TRUE(DefaultTableExists());
    // One message comes from each refusal, the save and the restore, and the first one names the
    // file.
    ASSERT_EQ(TRecordedMessages::Texts().size(), 2u);
    EXPECT_NE(TRecordedMessages::Texts()[0].find(path), std::string::npos);

    TRecordedMessages::Answer() = mrYes;
    // Answering Yes closes the open document and writes the new rows.
    EXPECT_TRUE(SaveDefaultTable(source, 1, rows));
    EXPECT_EQ(dispatcher.FindDoc(path), nullptr);
    EXPECT_EQ(StoredRows().at(0).Height, 999);
}

TEST_F(DefaultTableTest, RestoreDeletesTheStoredTableAndAnUnchangedOpenOneClosesQuietly)
{
    // With nothing stored, restoring succeeds at once.
    EXPECT_TRUE(RestoreBuiltInDefaultTable()); // nothing stored: nothing to do
    const std::string path = GetDefaultTablePath();
    ASSERT_TRUE(SaveDefaultTable(source, 1, rows));
    ASSERT_TRUE(dispatcher.OpenDocument(path, DetectDocumentFormatCode, 0));
    EXPECT_TRUE(IsDefaultTableDocument(*dispatcher.FindDoc(path)));
    // The open document is unmodified, so it closes without a message.
    EXPECT_TRUE(RestoreBuiltInDefaultTable());
    EXPECT_FALSE(DefaultTableExists());
    EXPECT_EQ(dispatcher.FindDoc(path), nullptr);
    EXPECT_TRUE(TRecordedMessages::Texts().empty());
    // Another letter case is another file.
    TDoc other;
    // Only the letter case of the extension differs, yet the document is not taken for the default
    // table.
    other.FileName = path.substr(0, path.size() - 4) + ".RTF";
    EXPECT_FALSE(IsDefaultTableDocument(other));
}
