#include "model/DocumentHost.h"

#include "model/Doc.h"

#include <gtest/gtest.h>

// Without a document manager the engine still asks its questions: it gets the answers of a
// manager with no documents, and its requests to open or show something do nothing.
TEST(DocumentHostTest, AHostOfNoDocumentsAnswersAsAnEmptyManager)
{
    TDocumentHost host;
    EXPECT_EQ(host.FindDoc("/docs/a.rtf"), nullptr);
    EXPECT_FALSE(host.IsDocOpen("/docs/a.rtf"));
    EXPECT_FALSE(host.OpenFile("/docs/a.rtf"));
    EXPECT_FALSE(host.OpenDocument("/docs/a.rtf", 7, 0));
    EXPECT_EQ(host.OpenTemplate("").Doc, nullptr);
    EXPECT_FALSE(host.IsInTemplatesFolder("/docs/a.rtf"));
    host.HandleDroppedFiles({ "/docs/a.rtf" }, TDocumentHost::TDropMode::Open);
    host.ReformatAllDocuments();
    host.ApplyDocDisplayOptions(nullptr);
    // The picture budget is there all the same, so that pictures are still unloaded.
    EXPECT_GT(host.PictureMemoryLimit, 0);
    EXPECT_FALSE(host.MemoryBudgetExceeded());
    EXPECT_TRUE(host.FreeImageMemoryFor(nullptr));
}

// A stand-in (a test's) installed over the manager takes over while it is installed and
// gives the earlier host back when it is taken out, in whatever order they go.
TEST(DocumentHostTest, TheLatestInstalledHostAnswersUntilItIsTakenOut)
{
    TDocumentHost& before = GetDocumentHost();
    {
        TDocumentHost first;
        TDocumentHost second;
        InstallDocumentHost(&first);
        EXPECT_EQ(&GetDocumentHost(), &first);
        InstallDocumentHost(&second);
        EXPECT_EQ(&GetDocumentHost(), &second);
        RemoveDocumentHost(&first);
        EXPECT_EQ(&GetDocumentHost(), &second);
        RemoveDocumentHost(&first);
        EXPECT_EQ(&GetDocumentHost(), &second);
        RemoveDocumentHost(&second);
    }
    EXPECT_EQ(&GetDocumentHost(), &before);
}
