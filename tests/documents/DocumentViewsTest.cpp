/*
 * Tests how the shared document dispatcher orders, refreshes and sets up the views of its open
 * documents, using fake windows. Documents are made untitled and then given file names directly,
 * so no file is read. The destructor detaches each document's form pointer before closing
 * everything, because some tests point DocForm at forms that live on the test's stack and are
 * already gone by then.
 */
#include "documents/DocDispatcher.h"

#include "FakeDocWindows.h"
#include "foundation/Options.h"
#include "foundation/OptionsHolder.h"
#include "model/Doc.h"

#include <gtest/gtest.h>

namespace {

class DocumentViewsTest : public ::testing::Test
{
protected:
    DocumentViewsTest()
    {
        GetOptions() = TOptions();
        dispatcher.WindowFactory = &windows;
    }
    ~DocumentViewsTest() override
    {
        for (const auto& doc : dispatcher.Documents)
            doc->DocForm = nullptr;
        dispatcher.CloseAll();
        dispatcher.WindowFactory = nullptr;
        dispatcher.OpenedCount = 0;
        SetActiveDoc(nullptr);
    }

    TDoc& New(const std::string& fileName)
    {
        EXPECT_TRUE(dispatcher.NewDocument("", 0, false));
        TDoc& doc = *dispatcher.Documents.back();
        doc.FileName = fileName;
        return doc;
    }

    TDocDispatcher& dispatcher { GetDocDispatcher() };
    TFakeWindows windows;
};

} // namespace

TEST_F(DocumentViewsTest, DocumentsCompareByFileNameIgnoringCase)
{
    New("/z/b.rtf");
    New("/a/C.rtf");
    New("/y/B.RTF");
    struct TCase
    {
        size_t I;
        size_t J;
        int Sign;
    };
    for (const TCase& test : { TCase { 0, 1, -1 }, TCase { 1, 0, 1 }, TCase { 1, 2, 1 },
                               TCase { 0, 0, 0 } }) {
        // Names are compared without regard to case: b.rtf sorts before C.rtf, and C.rtf after
        // B.RTF. The sign alone is checked, since only it is fixed.
        const int order = dispatcher.CompareDocumentsByName(test.I, test.J);
        EXPECT_EQ((order > 0) - (order < 0), test.Sign) << test.I << " against " << test.J;
    }
    // Equal names keep a fixed order, the same both ways round.
    const int order = dispatcher.CompareDocumentsByName(0, 2);
    EXPECT_NE(order, 0);
    EXPECT_EQ(dispatcher.CompareDocumentsByName(2, 0), -order);
}

TEST_F(DocumentViewsTest, RefreshingLeavesMinimizedWindowsAlone)
{
    TDoc& shown = New("/a/shown.rtf");
    TDoc& minimized = New("/a/minimized.rtf");
    TFakeDocForm shownForm(shown, 400, 300);
    TFakeDocForm minimizedForm(minimized, 400, 300);
    minimizedForm.Minimized = true;
    shown.DocForm = &shownForm;
    minimized.DocForm = &minimizedForm;

    // Only windows that are not minimized are rearranged and have their rulers refreshed.
    dispatcher.RefreshAllViews();
    EXPECT_GT(shownForm.Arrangements, 0);
    EXPECT_GT(shownForm.RulerRefreshes, 0);
    EXPECT_EQ(minimizedForm.Arrangements, 0);
    EXPECT_EQ(minimizedForm.RulerRefreshes, 0);
}

TEST_F(DocumentViewsTest, DisplayOptionsFollowTheDocumentsView)
{
    TDoc& doc = New("/a/doc.rtf");
    TOptionsHolder& holder = GetOptionsHolder();
    // The holder keeps separate settings for each view. ApplyDocDisplayOptions copies the set for
    // the document's current view, preview or normal, into the global options, and a null document
    // leaves them as they were.
    holder.NormalView = { 1, 1, 3, 1, 0 };
    holder.PreviewView = { 0, 0, 2, 0, 0 };
    ApplyDocDisplayOptions(&doc);
    EXPECT_EQ(GetOptions().View.ScrollBars, 3);
    EXPECT_EQ(GetOptions().View.Ruler, 1);
    doc.PrintPreview = 1;
    ApplyDocDisplayOptions(&doc);
    EXPECT_EQ(GetOptions().View.ScrollBars, 2);
    EXPECT_EQ(GetOptions().View.Ruler, 0);
    ApplyDocDisplayOptions(nullptr);
    EXPECT_EQ(GetOptions().View.ScrollBars, 2);
    doc.PrintPreview = 0;
}
