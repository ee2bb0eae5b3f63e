/*
 * Tests how header and footer containers (fields of kind fkHeaderFooter in the headers/footers
 * story) are created, linked to the previous section, copied, filled with page numbers and handed
 * on when a section break is deleted. The fixture builds a two-section, two-page document and
 * installs a message presenter that logs each prompt and answers with g_answer. It can also append
 * containers by hand to the end of the story. Each operation is checked for a single history step
 * and for undo bringing back slot assignments, container text and story counts.
 */
#include "model/HeaderFooters.h"

#include "EditingTestSupport.h"
#include "editing/OperationRequests.h"
#include "foundation/MessageDialog.h"
#include "layout/Page.h"
#include "model/PageNumbersDialog.h"
#include "model/UndoNames.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace {

// Every prompt's text is logged here, and every prompt returns g_answer, which each test starts at
// mrYes.
std::vector<std::string> g_messages;
int32_t g_answer = mrYes;

int32_t Answer(TMsgDlgType, const std::string& text, TMsgDlgButtons)
{
    g_messages.push_back(text);
    return g_answer;
}

// A document of two sections ("first" on page 1, "second" on page 2), shown in the page
// view.
class HeaderFootersTest : public EditingTest
{
protected:
    // Paragraph 0 is rewritten to end in a section break tag naming the new section's id. The
    // section bounds are marked dirty, then the document is settled and paginated so the two
    // sections fall on two pages.
    HeaderFootersTest()
    {
        SetMessagePresenter(Answer);
        g_messages.clear();
        g_answer = mrYes;
        Paragraphs({ "first", "second" });
        first = doc.NewSection();
        first->Format.BreakKind = sbNextPage;
        second = doc.Sections.back().get();
        TPar& end = *doc.Par(0);
        end.Stream.Clear();
        TParagraphBuilder(end).Text("first").Tag(tkSectionBreak, first->Id).Finish();
        doc.SetFlag(dfSectionBoundsDirty, true);
        Settle();
        doc.PaginateAll();
    }
    // Removes the presenter and any page numbers dialog a test installed, since both are global.
    ~HeaderFootersTest() override
    {
        SetMessagePresenter(nullptr);
        SetPageNumbersDialog(nullptr);
    }

    // A container of one paragraph, put at the end of the header/footer story by hand;
    // what writes the stream between its markers is up to the caller.
    TField* AddContainer(const std::string& text, TField* pageField = nullptr)
    {
        // The container field has an empty instruction, and its paragraph starts from the default
        // format.
        TField* container = NewTestField(doc, fkHeaderFooter, 0, u"");
        TPar* par = NewParagraph(&doc);
        par->Format = DefaultParFormat();
        TParagraphBuilder builder(*par);
        builder.Tag(tkFieldStart, container->Id).Text(text);
        if (pageField)
            builder.Tag(tkFieldStart, pageField->Id).Text("1").Tag(tkFieldEnd, pageField->Id);
        builder.Special(ccParagraphMark).Tag(tkFieldEnd, container->Id).Finish();
        // Appending to Paragraphs while raising the story count puts the container at the end of
        // the headers/footers story only while that story comes last in the paragraph list.
        doc.Paragraphs.push_back(par);
        ++doc.StoryCounts[siHeadersFooters];
        // The field list is rebuilt so FieldById and GetFieldRange see the new fields at once.
        doc.SetFlag(dfFieldListDirty, true);
        doc.UpdateFieldList();
        return container;
    }

    void Toggle()
    {
        // A position with no paragraph, together with null arguments, toggles without aiming at
        // any page or place.
        TTextPosition none;
        none.Paragraph = NoParagraph;
        doc.ToggleHeaderFooterEdit(nullptr, 0, none);
    }

    void SameAsPrevious() { doc.Perform(THeadersFootersSameAsPreviousRequest {}); }

    std::string ContainerText(TField* container)
    {
        const TTextRange range = doc.GetFieldRange(container);
        const std::u16string text = doc.GetRangeHeadTextW(range, 0);
        // Without the paragraph mark's line end.
        return std::string(text.begin(), text.end() - std::min<ptrdiff_t>(2, text.size()));
    }

    // The PAGE fields inside the container.
    int32_t PageFields(TField* container)
    {
        const TTextRange range = doc.GetFieldRange(container);
        int32_t count = 0;
        for (const TField* field : doc.FieldList) {
            // Each comparison adds 0 or 1, counting only PAGE fields whose start lies inside the
            // container.
            count += field->Kind == fkField && field->TypeCode == ftPage &&
                     PositionInRangeInclusive(field->Range.Start, range);
        }
        return count;
    }

    TSection* first { nullptr };
    TSection* second { nullptr };
};

TEST_F(HeaderFootersTest, EnteringCreatesTheFirstSectionsContainersAsOneUndoableStep)
{
    ASSERT_EQ(doc.PageCount(), 2);
    // Entering a document with no containers creates them, but only for the first section.
    Toggle();

    // Slot n's container starts at paragraph StoryFirst + n, while the second section's slots stay
    // null.
    ASSERT_EQ(doc.StoryCounts[siHeadersFooters], 6);
    for (int slot = 0; slot < HeaderFooterSlotCount; ++slot) {
        const TField* container = first->HeadersFooters[static_cast<size_t>(slot)];
        ASSERT_NE(container, nullptr) << slot;
        EXPECT_EQ(container->Kind, fkHeaderFooter);
        EXPECT_EQ(container->Range.Start.Paragraph, doc.StoryFirst(siHeadersFooters) + slot);
        EXPECT_EQ(second->HeadersFooters[static_cast<size_t>(slot)], nullptr);
    }
    ASSERT_EQ(doc.History.size(), 1u);
    // All the creation is one step named unHeaderAndFooter, and editing starts in the first
    // section's header.
    EXPECT_EQ(doc.LastStep()->UndoName, unHeaderAndFooter);
    EXPECT_EQ(doc.EditedHeaderFooter, first->HeadersFooters[hfHeader]);
    EXPECT_EQ(doc.StoryOfParagraph(doc.Caret.Paragraph), siHeadersFooters);

    // Leaving puts the caret back; entering again has nothing to create.
    Toggle();
    EXPECT_EQ(doc.EditedHeaderFooter, nullptr);
    EXPECT_EQ(doc.StoryOfParagraph(doc.Caret.Paragraph), siMainText);
    // Entering again finds the containers in place, so no new step is recorded.
    Toggle();
    EXPECT_EQ(doc.History.size(), 1u);
    EXPECT_EQ(doc.StoryCounts[siHeadersFooters], 6);

    // Leaving before the undo makes the undo of the creation step remove all six containers and
    // clear the slots.
    Toggle();
    doc.Undo(true);
    EXPECT_EQ(doc.StoryCounts[siHeadersFooters], 0);
    for (const TField* container : first->HeadersFooters)
        EXPECT_EQ(container, nullptr);
}

TEST_F(HeaderFootersTest, LinkingDeletesTheSectionsOwnContainerAndEditsThePreviousOne)
{
    // The second section gets containers of its own before entering, which then adds the first
    // section's six, making 8.
    TField* header = AddContainer("own header");
    TField* footer = AddContainer("own footer");
    second->HeadersFooters[hfHeader] = header;
    second->HeadersFooters[hfFooter] = footer;
    Toggle();
    ASSERT_EQ(doc.StoryCounts[siHeadersFooters], 8);

    // The header stands between containers, the footer ends the story.
    const struct
    {
        TField* Own;
        int Slot;
    } cases[] = { { header, hfHeader }, { footer, hfFooter } };
    for (const auto& c : cases) {
        doc.BeginHeaderFooterEdit(c.Own, 1);
        ASSERT_EQ(doc.EditedHeaderFooter, c.Own);
        g_messages.clear();
        // Linking a section that has its own container asks once, and g_answer answers it with
        // mrYes.
        ASSERT_TRUE(ConfirmSameAsPrevious(doc));
        EXPECT_EQ(g_messages.size(), 1u) << "linking asks first";
        const int32_t id = c.Own->Id;
        // Linking deletes the own container and clears the slot, then moves editing and the caret
        // into the first section's container, as a step named unSameAsPrevious.
        SameAsPrevious();

        EXPECT_EQ(second->HeadersFooters[static_cast<size_t>(c.Slot)], nullptr);
        EXPECT_EQ(doc.FieldById(id), nullptr);
        TField* inherited = first->HeadersFooters[static_cast<size_t>(c.Slot)];
        EXPECT_EQ(doc.EditedHeaderFooter, inherited);
        EXPECT_TRUE(PositionInRangeInclusive(doc.Caret, doc.GetFieldRange(inherited)));
        EXPECT_EQ(doc.LastStep()->UndoName, unSameAsPrevious);
    }
    // Both own containers are gone, and the first section's containers are still empty.
    EXPECT_EQ(doc.StoryCounts[siHeadersFooters], 6);
    for (TField* container : first->HeadersFooters)
        EXPECT_EQ(ContainerText(container), "");

    // One undo per link step brings back both own containers with their text.
    doc.Undo(true);
    doc.Undo(true);
    EXPECT_EQ(second->HeadersFooters[hfHeader], header);
    EXPECT_EQ(second->HeadersFooters[hfFooter], footer);
    EXPECT_EQ(ContainerText(header), "own header");
    EXPECT_EQ(ContainerText(footer), "own footer");
}

TEST_F(HeaderFootersTest, UnlinkingGivesTheSectionACopyOfItsOwn)
{
    Toggle();
    TField* inherited = first->HeadersFooters[hfHeader];
    doc.BeginHeaderFooterEdit(inherited, 1);
    ASSERT_EQ(doc.EditedHeaderFooter, inherited);
    g_messages.clear();
    // The edited container is the first section's, so unlinking needs no confirmation.
    EXPECT_TRUE(ConfirmSameAsPrevious(doc));
    EXPECT_TRUE(g_messages.empty()) << "unlinking asks nothing";

    const size_t steps = doc.History.size();
    // Unlinking gives the second section a new container while the first keeps its own, moves
    // editing to the copy and adds exactly one step.
    SameAsPrevious();
    TField* own = second->HeadersFooters[hfHeader];
    ASSERT_NE(own, nullptr);
    EXPECT_NE(own, inherited);
    EXPECT_EQ(own->Kind, fkHeaderFooter);
    EXPECT_EQ(first->HeadersFooters[hfHeader], inherited);
    EXPECT_EQ(doc.EditedHeaderFooter, own);
    EXPECT_EQ(doc.History.size(), steps + 1);

    // Undo empties the second section's slot again.
    doc.Undo(true);
    EXPECT_EQ(second->HeadersFooters[hfHeader], nullptr);
}

TEST_F(HeaderFootersTest, PageNumbersGoOnlyIntoHeadersThatHoldNothingElse)
{
    // The dialog stub chooses top, centre and no number on the first page, and accepts.
    SetPageNumbersDialog([](TPageNumbersOptions& options) {
        options.Position = TPageNumbersOptions::ppTop;
        options.Alignment = TPageNumbersOptions::paCentre;
        options.ShowOnFirstPage = 0;
        return true;
    });
    const struct
    {
        const char* Text;
        bool Accepted;
    } cases[] = { { "Page ", false }, { "", true } };
    // A header holding "Page " besides its PAGE field counts as nonempty and is refused; one
    // holding only the PAGE field is accepted.
    for (const auto& c : cases) {
        // Each case undoes what an earlier case left, then makes its fresh container the first
        // section's only one and clears its page flags and history.
        while (doc.CanUndo())
            doc.Undo(true);
        TField* page = NewTestField(doc, fkField, ftPage, u"PAGE");
        TField* header = AddContainer(c.Text, page);
        first->HeadersFooters = {};
        first->HeadersFooters[hfHeader] = header;
        first->PageParams[TPageParams::ppFlags] = 0;
        doc.FreeHistory();
        g_messages.clear();
        const std::string streams = Streams();

        doc.InsertPageNumbers();

        if (!c.Accepted) {
            // The refusal shows one message starting with that sentence, changes no stream and
            // leaves nothing to undo.
            ASSERT_EQ(g_messages.size(), 1u);
            EXPECT_EQ(g_messages[0].rfind("This document contains one or more nonempty headers "
                                          "or footers.",
                                          0),
                      0u);
            EXPECT_EQ(Streams(), streams);
            EXPECT_FALSE(doc.CanUndo());
            continue;
        }
        EXPECT_TRUE(g_messages.empty());
        // The existing PAGE field is not doubled. An even-page header is made with one, and the
        // first-page header is made without, since ShowOnFirstPage is 0, which also sets the title
        // page flag.
        EXPECT_EQ(PageFields(header), 1);
        EXPECT_EQ(doc.Par(header->Range.Start.Paragraph)->Format[TParAttr::Alignment], 1);
        EXPECT_EQ(PageFields(first->HeadersFooters[hfEvenHeader]), 1);
        EXPECT_EQ(PageFields(first->HeadersFooters[hfFirstHeader]), 0);
        EXPECT_TRUE(first->PageParams.Flag(TPageParams::pfTitlePage));

        // The containers made on the way and the numbers go back in one undo.
        doc.Undo(true);
        // A single undo empties the history and takes away the even-page header and the title page
        // flag.
        EXPECT_FALSE(doc.CanUndo());
        EXPECT_EQ(first->HeadersFooters[hfEvenHeader], nullptr);
        EXPECT_FALSE(first->PageParams.Flag(TPageParams::pfTitlePage));
    }
}

TEST_F(HeaderFootersTest, PageNumberFormatOfTheCaretsSectionIsUndone)
{
    // The caret in paragraph 1 lies in the second section, so only that section's numbering
    // changes.
    PlaceCaret(1, 0);
    const TPageNumbering before { second->PageNumberFormat, second->PageNumberStart };
    TPageNumbering numbering { pnUpperRoman, 5 };
    doc.Perform(TFormatPageNumbersRequest { .Numbering = numbering });
    EXPECT_EQ(second->PageNumberFormat, pnUpperRoman);
    EXPECT_EQ(second->PageNumberStart, 5);
    EXPECT_EQ(first->PageNumberStart, before.Start);
    EXPECT_EQ(doc.LastStep()->UndoName, unPageNumbers);

    // Undo restores both format and start; redo brings the start of 5 back.
    doc.Undo(true);
    EXPECT_EQ(second->PageNumberFormat, before.Format);
    EXPECT_EQ(second->PageNumberStart, before.Start);
    doc.Redo();
    EXPECT_EQ(second->PageNumberStart, 5);
}

} // namespace

namespace {

TEST_F(HeaderFootersTest, DeletingASectionBreakHandsOnOrDeletesItsHeadersAndFooters)
{
    constexpr uint16_t dlKeepSectionsFlag = 0x1000;
    struct TCase
    {
        const char* Name;
        bool SecondHasHeader;
        uint16_t Flags;
        bool HandedOn;
    };
    // Deleting the break joins the first section into the second. The first section's header moves
    // over only when the second's slot is empty and the keep flag is absent; otherwise it is
    // deleted and the story is one paragraph shorter.
    const TCase cases[] = {
        { "an empty slot takes the header", false, 0, true },
        { "a slot of its own keeps its header", true, 0, false },
        { "assignments kept", false, dlKeepSectionsFlag, false },
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        TField* kept = c.SecondHasHeader ? AddContainer("own") : nullptr;
        TField* header = AddContainer("head");
        first->HeadersFooters[hfHeader] = header;
        second->HeadersFooters[hfHeader] = kept;
        doc.FreeHistory();
        const std::string before = Streams();
        const int32_t stories = doc.StoryCounts[siHeadersFooters];

        // From offset 5 of "first" to offset 0 of "second" spans exactly the section break.
        Delete(At(0, 5), At(1, 0), c.Flags);
        EXPECT_EQ(Text(), "firstsecond");
        // The section left is the one second points at, so that pointer stays usable for the
        // checks.
        ASSERT_EQ(doc.Sections.size(), 1u);
        if (c.HandedOn) {
            EXPECT_EQ(second->HeadersFooters[hfHeader], header);
            EXPECT_EQ(ContainerText(header), "head");
        } else {
            EXPECT_EQ(second->HeadersFooters[hfHeader], kept);
            EXPECT_EQ(doc.FieldById(header->Id), nullptr);
            EXPECT_EQ(doc.StoryCounts[siHeadersFooters], stories - 1);
        }

        // Undo brings back both sections, their slot assignments and the header's text.
        doc.Undo(true);
        EXPECT_EQ(Streams(), before);
        ASSERT_EQ(doc.Sections.size(), 2u);
        EXPECT_EQ(first->HeadersFooters[hfHeader], header);
        EXPECT_EQ(second->HeadersFooters[hfHeader], kept);
        EXPECT_EQ(ContainerText(header), "head");

        // Back to no headers or footers for the next case.
        first->HeadersFooters = {};
        second->HeadersFooters = {};
        // Containers sit at the end of Paragraphs, so popping while the story count is positive
        // removes exactly them; the dirty flag keeps freed fields out of later lookups.
        while (doc.StoryCounts[siHeadersFooters] > 0) {
            FreeParagraph(doc.Paragraphs.back());
            doc.Paragraphs.pop_back();
            --doc.StoryCounts[siHeadersFooters];
        }
        doc.SetFlag(dfFieldListDirty, true);
        doc.FreeHistory();
    }
}

TEST_F(HeaderFootersTest, DeletingToTheEndFromTheFirstSectionKeepsItsPageSetup)
{
    constexpr uint16_t dlKeepSectionsFlag = 0x1000;
    first->PageParams[TPageParams::ppLeftMargin] = 2000;
    const int32_t secondMargin = second->PageParams[TPageParams::ppLeftMargin];
    ASSERT_NE(secondMargin, 2000);
    for (const uint16_t flags : { uint16_t { 0 }, dlKeepSectionsFlag }) {
        SCOPED_TRACE(flags);
        const std::string before = Streams();
        // Deleting from "fi" to the end of "second" leaves one section. Without the flag it takes
        // the first section's left margin of 2000; with the flag it keeps its own.
        Delete(At(0, 2), At(1, 6), flags);
        EXPECT_EQ(Text(), "fi");
        ASSERT_EQ(doc.Sections.size(), 1u);
        EXPECT_EQ(second->PageParams[TPageParams::ppLeftMargin], flags ? secondMargin : 2000);
        doc.Undo(true);
        EXPECT_EQ(Streams(), before);
        // Undo restores both margins, and the next flag value starts from the same document.
        EXPECT_EQ(second->PageParams[TPageParams::ppLeftMargin], secondMargin);
        EXPECT_EQ(first->PageParams[TPageParams::ppLeftMargin], 2000);
    }
}

} // namespace
