/*
 * Tests how the shared document dispatcher's list is reordered. MoveDocument moves one document to
 * another index and reports whether anything moved. SortDocumentsByName orders the list by file
 * name, ignoring case, and reports whether the order changed. The fixture fills the dispatcher's
 * list with windowless TDoc objects under one directory and reads them back as bare file names.
 */
#include "documents/DocDispatcher.h"
#include "model/Doc.h"

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

// The dispatcher's list as the Document Bar reorders and sorts it: windowless documents
// named by their files.
class DocBarOrderTest : public testing::Test
{
protected:
    explicit DocBarOrderTest() = default;
    // The dispatcher is reached by reference through GetDocDispatcher and is not owned by the
    // fixture, so its list is cleared here; otherwise one test's documents would still be in the
    // list for the next.
    ~DocBarOrderTest() override { dispatcher.Documents.clear(); }

    void Open(const std::vector<std::string>& names)
    {
        for (const std::string& name : names) {
            auto doc = std::make_unique<TDoc>();
            doc->FileName = "/home/user/" + name;
            dispatcher.Documents.push_back(std::move(doc));
        }
    }

    std::vector<std::string> Names() const
    {
        std::vector<std::string> names;
        for (const auto& doc : dispatcher.Documents)
            names.push_back(doc->FileName.substr(doc->FileName.rfind('/') + 1));
        return names;
    }

    TDocDispatcher& dispatcher = GetDocDispatcher();
};

} // namespace

TEST_F(DocBarOrderTest, MovingADocumentShiftsTheOnesBetween)
{
    Open({ "a", "b", "c", "d" });
    struct Case
    {
        size_t From, To;
        bool Moved;
        std::vector<std::string> Expected;
    };
    const Case cases[] {
        { 3, 0, true, { "d", "a", "b", "c" } },
        { 0, 3, true, { "a", "b", "c", "d" } },
        { 1, 2, true, { "a", "c", "b", "d" } },
        { 2, 2, false, { "a", "c", "b", "d" } }, // onto itself
        { 4, 0, false, { "a", "c", "b", "d" } }, // outside the list
        { 0, 9, false, { "a", "c", "b", "d" } },
    };
    // The cases run in order on the same list, so each expected order builds on the one before. A
    // move onto itself, or from index 4 or to index 9 past the four entries, returns false and
    // leaves the order as the previous case left it.
    for (const Case& c : cases) {
        EXPECT_EQ(dispatcher.MoveDocument(c.From, c.To), c.Moved) << c.From << "->" << c.To;
        EXPECT_EQ(Names(), c.Expected) << c.From << "->" << c.To;
    }
}

TEST_F(DocBarOrderTest, SortingOrdersByFileNameIgnoringCaseAndReportsAChange)
{
    Open({ "charlie.rtf", "Alpha.doc", "bravo.txt", "alpha.rtf" });
    const TDoc* upperAlpha = dispatcher.Documents[1].get();
    EXPECT_TRUE(dispatcher.SortDocumentsByName());
    const std::vector<std::string> names = Names();
    ASSERT_EQ(names.size(), 4u);
    // "Alpha.doc" and "alpha.rtf" differ after the dot only; both come first.
    EXPECT_EQ(names[2], "bravo.txt");
    EXPECT_EQ(names[3], "charlie.rtf");
    // The two alpha names may tie in either order, so the test checks only that the upper-case one
    // stays among the first two.
    EXPECT_TRUE(dispatcher.Documents[0].get() == upperAlpha ||
                dispatcher.Documents[1].get() == upperAlpha);
    // Already in order: nothing changes.
    EXPECT_FALSE(dispatcher.SortDocumentsByName());
    EXPECT_EQ(Names(), names);
}
