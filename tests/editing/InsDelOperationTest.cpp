/*
 * Tests the insert/delete operation and its sibling sort, move and fast-replace operations
 * directly on paragraph streams, without going through requests. Paragraphs are built with
 * TParagraphBuilder, each getting a distinct left indent, and Snapshot records each paragraph's
 * normalised stream text plus that indent, so tests can see which paragraph's format survives a
 * join. Each test runs Redo, Undo and often Redo again, comparing snapshots to show the operation
 * restores streams, story counts, section lists and positions exactly. Snapshot also checks that
 * each paragraph's character codes stay the length derived from its stream.
 */
#include "editing/InsDelOperation.h"

#include "editing/TextSubOperations.h"
#include "model/Doc.h"
#include "model/ParagraphStream.h"
#include "support/ParagraphBuilder.h"

#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

// The attribute as an int, for indexing a TCharFormat.
constexpr int Bold = static_cast<int>(TCharAttr::Bold);

// The main text as normalised stream texts with each paragraph's left indent.
std::vector<std::string> Snapshot(TDoc& doc)
{
    std::vector<std::string> texts;
    for (int32_t p = 0; p < doc.ParCount(); ++p) {
        TPar& par = *doc.Par(p);
        // Normalising first lets streams with the same content compare equal as text.
        NormalizeParagraphStream(par);
        std::string codes(reinterpret_cast<const char*>(par.Codes.Data()),
                          static_cast<size_t>(par.Codes.Size()));
        TMemory derived;
        DeriveCharCodes(par.Stream, derived);
        // Codes derived afresh from the stream must match the stored codes in size, or the
        // operation left them out of step.
        EXPECT_EQ(par.Codes.Size(), derived.Size()) << "codes out of step in " << p;
        // E.g. "ab<23:2> |100" for the first paragraph; the indent shows whose format a joined
        // paragraph kept.
        texts.push_back(StreamText(par) + " |" + std::to_string(par.Format[TParAttr::LeftIndent]));
    }
    return texts;
}

class InsDelOperationTest : public testing::Test
{
protected:
    void Build(const std::vector<std::function<void(TParagraphBuilder&)>>& paragraphs)
    {
        BuildIn(doc, paragraphs);
    }

    // Paragraphs of the main text, each built by a function; left indents 100, 200...
    static void BuildIn(TDoc& doc,
                        const std::vector<std::function<void(TParagraphBuilder&)>>& paragraphs)
    {
        for (size_t i = 0; i < paragraphs.size(); ++i) {
            // The document starts with one paragraph, which is reused; later paragraphs are new
            // and appended.
            TPar* par = i == 0 ? doc.Par(0) : NewParagraph(&doc);
            par->Format = DefaultParFormat();
            // Indents 100, 200, 300 and so on, one per paragraph, so formats can be told apart
            // after joins and moves.
            par->Format[TParAttr::LeftIndent] = static_cast<int32_t>(100 * (i + 1));
            TParagraphBuilder builder(*par);
            paragraphs[i](builder);
            if (i > 0) {
                doc.Paragraphs.push_back(par);
                // The main story count must grow with each appended paragraph, or the story would
                // end before them.
                ++doc.StoryCounts[siMainText];
            }
        }
    }

    static TTextPosition At(int32_t paragraph, int32_t offset)
    {
        TTextPosition position;
        MakePosition(paragraph, offset, position);
        return position;
    }

    TDoc doc;
};

} // namespace

TEST_F(InsDelOperationTest, DeletionRoundTripsRestoreTheSameStreams)
{
    struct Case
    {
        const char* name;
        TTextPosition start;
        TTextPosition end;
        std::vector<std::string> afterDeletion;
    };
    const std::vector<Case> cases = {
        { "within",
          At(0, 1),
          At(0, 5),
          { "ab<23:2> |100", "second<23:2> |200", "third<23:2> |300" } },
        { "across", At(0, 1), At(1, 3), { "aond<23:2> |200", "third<23:2> |300" } },
        { "to the story end", At(1, 0), At(3, 0), { "a<2:1>bold<2:0>b<23:2> |100" } },
        { "over a mark",
          At(1, 6),
          At(2, 0),
          { "a<2:1>bold<2:0>b<23:2> |100", "secondthird<23:2> |300" } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TDoc doc;
        BuildIn(doc, { [](TParagraphBuilder& b) {
                          b.Text("a")
                              .Attr(TCharAttr::Bold, 1)
                              .Text("bold")
                              .Attr(TCharAttr::Bold, 0)
                              .Text("b")
                              .End();
                      },
                       [](TParagraphBuilder& b) { b.Text("second").End(); },
                       [](TParagraphBuilder& b) { b.Text("third").End(); } });
        const std::vector<std::string> before = Snapshot(doc);
        const int32_t count = doc.StoryCounts[siMainText];

        // The paragraph count given is the number of paragraph boundaries the deletion crosses.
        auto op = TInsDelOperation::ForDeletion(
            doc, c.start, c.end, c.end.Paragraph - c.start.Paragraph, siMainText, true);
        op->Redo();
        const std::vector<std::string> deleted = Snapshot(doc);
        EXPECT_EQ(deleted, c.afterDeletion);
        // After deleting, the main story still counts exactly the paragraphs left.
        EXPECT_EQ(doc.StoryCounts[siMainText], doc.ParCount());

        op->Undo();
        EXPECT_EQ(Snapshot(doc), before);
        EXPECT_EQ(doc.StoryCounts[siMainText], count);
        // Undo also restores the operation's end position to the deletion's end.
        EXPECT_EQ(ComparePositions(op->GetEndPosition(), c.end), 0);

        op->Redo();
        EXPECT_EQ(Snapshot(doc), deleted);
    }
}

TEST_F(InsDelOperationTest, BoldStartComesBackBoldAndTheRestStaysPlain)
{
    Build({ [](TParagraphBuilder& b) {
        b.Attr(TCharAttr::Bold, 1).Text("bold").Attr(TCharAttr::Bold, 0).Text("plain").End();
    } });
    // Offsets 0 to 6 remove "bold" and "pl", so "ain" is left and must read as plain.
    auto op = TInsDelOperation::ForDeletion(doc, At(0, 0), At(0, 6), 0, siMainText, true);
    op->Redo();
    TCharFormat format;
    // The flag is held on around all format reads and popped before Snapshot.
    doc.PushFlagOn(dfPlainStreamFormat);
    doc.GetCharFormatInPar(0, 1, format);
    EXPECT_EQ(format[Bold], 0) << "the text after the deletion point stays plain";

    op->Undo();
    doc.GetCharFormatInPar(0, 1, format);
    EXPECT_EQ(format[Bold], 1);
    // Position 1 reads the first character, back in bold; position 5 reads "p", plain.
    doc.GetCharFormatInPar(0, 5, format);
    EXPECT_EQ(format[Bold], 0);
    doc.PopFlag();
    EXPECT_EQ(Snapshot(doc)[0], "<2:1>bold<2:0>plain<23:2> |100");
}

TEST_F(InsDelOperationTest, InsertingThenUndoingLeavesTheParagraphsAsTheyWere)
{
    Build({ [](TParagraphBuilder& b) { b.Text("head tail").End(); } });
    const std::vector<std::string> before = Snapshot(doc);
    // Two paragraph ends, the first with its own format, the second without.
    TMemory memory;
    // Inserted content is "x", a mark whose format sets indent 555, "y", a mark without a format,
    // then "z".
    memory.AppendString("x");
    AppendObjectItem(memory, tkSpecialChar, ccParagraphMark);
    memory.AppendByte(29);
    memory.AppendByte(30);
    TParFormat format = DefaultParFormat();
    format[TParAttr::LeftIndent] = 555;
    for (int i = 0; i < TParFormat::Count; ++i)
        memory.AppendInteger(format[i]);
    memory.AppendString("y");
    AppendObjectItem(memory, tkSpecialChar, ccParagraphMark);
    memory.AppendByte(29);
    memory.AppendString("z");

    // Inserted at offset 4 of "head tail", just after "head", crossing two paragraph boundaries.
    auto op = TInsDelOperation::ForInsertion(doc, memory, At(0, 4), 2, siMainText, true);
    op->Redo();
    // Both new paragraphs show indent 555, and the tail keeps the original paragraph's 100; the
    // end position lies just after "z".
    EXPECT_EQ(Snapshot(doc), (std::vector<std::string> { "headx<23:2> |555", "y<23:2> |555",
                                                         "z tail<23:2> |100" }));
    EXPECT_EQ(ComparePositions(op->GetEndPosition(), At(2, 1)), 0);
    op->Undo();
    EXPECT_EQ(Snapshot(doc), before);
}

TEST_F(InsDelOperationTest, SectionBreakLeavesTheListAndComesBackInOrder)
{
    TSection* first = doc.NewSection();
    TSection* second = doc.NewSection();
    const int32_t firstId = first->Id;
    const int32_t secondId = second->Id;
    Build({ [&](TParagraphBuilder& b) { b.Text("one").Tag(tkSectionBreak, firstId).Finish(); },
            [&](TParagraphBuilder& b) { b.Text("two").Tag(tkSectionBreak, secondId).Finish(); },
            [](TParagraphBuilder& b) { b.Text("three").End(); } });
    // The bounds are marked dirty so UpdateSectionBounds rebuilds the section list from the breaks
    // in the text.
    doc.SetFlag(dfSectionBoundsDirty, true);
    doc.UpdateSectionBounds();
    // Two sections from the breaks plus the final one.
    ASSERT_EQ(doc.Sections.size(), 3u);

    // From the end of "one" to the start of "two" removes only the first section's break.
    auto op = TInsDelOperation::ForDeletion(doc, At(0, 3), At(1, 0), 1, siMainText, true);
    op->Redo();
    EXPECT_EQ(doc.SectionById(firstId), nullptr);
    EXPECT_EQ(doc.Sections.size(), 2u);

    op->Undo();
    ASSERT_EQ(doc.Sections.size(), 3u);
    EXPECT_EQ(doc.Sections[0]->Id, firstId);
    EXPECT_EQ(doc.Sections[1]->Id, secondId);
}

TEST_F(InsDelOperationTest, SectionsFoundByIdThroughDeletionUndoAndRedo)
{
    // Five sections before the final one; deleting from the second paragraph into the
    // fifth takes the breaks of sections 1 to 3 out together.
    std::vector<int32_t> ids;
    for (int i = 0; i < 5; ++i)
        ids.push_back(doc.NewSection()->Id);
    std::vector<std::function<void(TParagraphBuilder&)>> paragraphs;
    for (const int32_t id : ids)
        paragraphs.push_back(
            [id](TParagraphBuilder& b) { b.Text("s").Tag(tkSectionBreak, id).Finish(); });
    paragraphs.push_back([](TParagraphBuilder& b) { b.Text("last").End(); });
    Build(paragraphs);
    doc.SetFlag(dfSectionBoundsDirty, true);
    doc.UpdateSectionBounds();

    const auto expectIndexed = [&](const std::vector<int32_t>& present,
                                   const std::vector<int32_t>& absent) {
        // The final section is always there in addition to the ones still found.
        ASSERT_EQ(doc.Sections.size(), present.size() + 1);
        for (size_t i = 0; i < present.size(); ++i) {
            EXPECT_EQ(doc.Sections[i]->Id, present[i]);
            EXPECT_EQ(doc.SectionById(present[i]), doc.Sections[i].get());
        }
        for (const int32_t id : absent)
            EXPECT_EQ(doc.SectionById(id), nullptr) << id;
        doc.UpdateSectionBounds();
        // The sorted list must hold the same number of sections as the list in text order.
        EXPECT_EQ(doc.SortedSections.size(), doc.Sections.size());
    };

    auto op = TInsDelOperation::ForDeletion(doc, At(1, 0), At(4, 0), 1, siMainText, true);
    op->Redo();
    expectIndexed({ ids[0], ids[4] }, { ids[1], ids[2], ids[3] });
    op->Undo();
    expectIndexed(ids, {});
    op->Redo();
    expectIndexed({ ids[0], ids[4] }, { ids[1], ids[2], ids[3] });
    op->Undo();
    expectIndexed(ids, {});
    // After the last undo each of the first five paragraphs is in the section of its own break.
    for (int32_t p = 0; p < 5; ++p)
        EXPECT_EQ(doc.SectionOfParagraph(p)->Id, ids[static_cast<size_t>(p)]);
}

TEST_F(InsDelOperationTest, SortingUndoesAndRedoesWithoutComparing)
{
    Build({ [](TParagraphBuilder& b) { b.Text("pear").End(); },
            [](TParagraphBuilder& b) { b.Text("Apple").End(); },
            [](TParagraphBuilder& b) { b.Text("fig").End(); } });
    const std::vector<std::string> before = Snapshot(doc);
    // Paragraphs 0 to 2 are sorted; the indents travel with their paragraphs.
    TSortParsOperation op(doc, 0, 2, false);
    op.Redo();
    const std::vector<std::string> sorted = Snapshot(doc);
    EXPECT_EQ(sorted, (std::vector<std::string> { "Apple<23:2> |200", "fig<23:2> |300",
                                                  "pear<23:2> |100" }));
    op.Undo();
    EXPECT_EQ(Snapshot(doc), before);
    // Replaying must not compare again: a changed text would otherwise sort differently.
    doc.Par(2)->Stream.Data()[0] = 'a';
    op.Redo();
    EXPECT_EQ(StreamText(*doc.Par(0)), "Apple<23:2>");
    // Redo still puts it second, so the order recorded by the first Redo is what gets replayed.
    EXPECT_EQ(StreamText(*doc.Par(1)), "aig<23:2>");
}

TEST_F(InsDelOperationTest, MovedBlockGoesBackOnUndoAndForwardOnRedo)
{
    Build({ [](TParagraphBuilder& b) { b.Text("a").End(); },
            [](TParagraphBuilder& b) { b.Text("b").End(); },
            [](TParagraphBuilder& b) { b.Text("c").End(); },
            [](TParagraphBuilder& b) { b.Text("d").End(); } });
    const std::vector<std::string> before = Snapshot(doc);
    TMoveParsOperation::TMove move;
    // Paragraphs c and d move to the front, giving c, d, a, b.
    move.First = 2;
    move.Count = 2;
    move.Target = 0;
    TMoveParsOperation op(doc, move);
    op.Redo();
    const std::vector<std::string> moved = Snapshot(doc);
    EXPECT_EQ(moved.front(), "c<23:2> |300");
    EXPECT_EQ(moved.back(), "b<23:2> |200");
    op.Undo();
    EXPECT_EQ(Snapshot(doc), before);
    op.Redo();
    EXPECT_EQ(Snapshot(doc), moved);
}

TEST_F(InsDelOperationTest, FastReplaceExchangesCharactersAcrossTags)
{
    Build({ [](TParagraphBuilder& b) { b.Text("ab").Attr(TCharAttr::Bold, 1).Text("cd").End(); } });
    // Three characters from offset 1 of "abcd" are replaced in place, the bold tag staying where
    // it was.
    TFastReplaceTextOperation op(doc, 0, 1, "XYZ");
    op.Redo();
    EXPECT_EQ(StreamText(*doc.Par(0)), "aX<2:1>YZ<23:2>");
    // The tag is not in the codes, so codes "aXYZ" have Y at index 2.
    EXPECT_EQ(doc.Par(0)->CodeAt(2), 'Y');
    op.Undo();
    EXPECT_EQ(StreamText(*doc.Par(0)), "ab<2:1>cd<23:2>");
}
