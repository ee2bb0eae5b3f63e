/*
 * Tests which header and footer container each page shows. Sections without their own slots
 * inherit them from earlier sections, and the facing-pages and title-page flags choose among the
 * six slots. The fixture makes pages that hold two lines. It writes each container as a paragraph
 * between field start and end markers in the header and footer story, and keeps its name. Shown
 * then reads back a "header/footer" string for every page through those names.
 */
#include "PaginationFixture.h"

#include <array>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

// Pages of two lines; header and footer containers written with their markers.
class HeaderFooterChoiceTest : public PaginationTest
{
protected:
    // The header and footer lines fit in the margins and leave the two lines alone.
    HeaderFooterChoiceTest()
    {
        PageHoldingLines(2);
        Params()[TPageParams::ppHeaderDistance] = 0;
        Params()[TPageParams::ppFooterDistance] = 0;
    }

    // The field goes into the table first so that its Id exists for the markers. Setting
    // dfFieldListDirty makes the document read the new markers again.
    TField* AddContainer(const std::string& text)
    {
        auto field = std::make_unique<TField>();
        field->Kind = fkHeaderFooter;
        TField* container = field.get();
        doc.FieldTable.Add(std::move(field));
        TParagraphBuilder(Add(siHeadersFooters))
            .Tag(tkFieldStart, container->Id)
            .Text(text)
            .Special(ccParagraphMark)
            .Tag(tkFieldEnd, container->Id)
            .Finish();
        m_names[container] = text;
        doc.SetFlag(dfFieldListDirty, true);
        return container;
    }

    // Six containers named after their slots, with a prefix.
    std::array<TField*, HeaderFooterSlotCount> AddAllSlots(const std::string& prefix)
    {
        std::array<TField*, HeaderFooterSlotCount> slots {};
        // A slot's index becomes the name's suffix. The tests expect s1/s3 on ordinary pages,
        // s0/s2 on even facing pages and s4/s5 on title pages.
        for (int slot = 0; slot < HeaderFooterSlotCount; ++slot)
            slots[static_cast<size_t>(slot)] = AddContainer(prefix + std::to_string(slot));
        return slots;
    }

    void AddLines(int32_t count, const std::string& text)
    {
        for (int32_t i = 0; i < count; ++i)
            AddText(text + " " + std::to_string(i));
    }

    // A first section of the lines, ended by a next-page break.
    TSection* FirstSection(int32_t lines)
    {
        // The lines written here and the paragraph carrying the section-break tag form the first
        // section. Text added later belongs to the following section, which is doc.Sections.back()
        // in the tests.
        TSection* first = doc.NewSection();
        first->Format.BreakKind = sbNextPage;
        first->PageParams = Params();
        AddLines(lines - 1, "first");
        TParagraphBuilder(Add()).Text("end of first").Tag(tkSectionBreak, first->Id).Finish();
        return first;
    }

    // "header/footer" of every page, by the names of the containers.
    std::vector<std::string> Shown() const
    {
        std::vector<std::string> shown;
        for (const TPage* page : doc.Pages) {
            const auto name = [&](const TField* field) {
                // at throws for a container not made by AddContainer, so a wrong choice fails
                // loudly; a page with none shows "-".
                return field ? m_names.at(field) : std::string("-");
            };
            shown.push_back(name(page->HeaderField) + "/" + name(page->FooterField));
        }
        return shown;
    }

private:
    std::map<const TField*, std::string> m_names;
};

TEST_F(HeaderFooterChoiceTest, ALaterSectionWithoutItsOwnShowsTheFirstSectionsOnEveryPage)
{
    TSection* first = FirstSection(3);
    first->HeadersFooters[hfHeader] = AddContainer("head");
    first->HeadersFooters[hfFooter] = AddContainer("foot");
    AddLines(4, "second");
    PaginateAll();

    // Three first-section lines take two pages, and four second-section lines take two more.
    ASSERT_EQ(doc.PageCount(), 4);
    ASSERT_EQ(doc.Pages[3]->Section, doc.Sections.back().get());
    for (const std::string& page : Shown())
        EXPECT_EQ(page, "head/foot");
    EXPECT_EQ(doc.ResolveHeaderFooter(doc.Sections.back().get(), hfHeader),
              first->HeadersFooters[hfHeader]);
    // A slot no section sets resolves to nothing, even when other slots are inherited.
    EXPECT_EQ(doc.ResolveHeaderFooter(doc.Sections.back().get(), hfEvenHeader), nullptr);
}

TEST_F(HeaderFooterChoiceTest, InheritedContainersFollowChangesBetweenPasses)
{
    TSection* first = FirstSection(2);
    first->HeadersFooters[hfHeader] = AddContainer("head1");
    first->HeadersFooters[hfFooter] = AddContainer("foot1");
    TSection* second = doc.NewSection();
    second->Format.BreakKind = sbNextPage;
    second->PageParams = Params();
    second->HeadersFooters[hfHeader] = AddContainer("head2");
    AddText("second");
    TParagraphBuilder(Add()).Text("end of second").Tag(tkSectionBreak, second->Id).Finish();
    AddLines(2, "third");
    TSection* final = doc.Sections.back().get();
    PaginateAll();
    // The second section sets only a header, so its pages take their footer from the first
    // section.
    EXPECT_EQ(Shown(), (std::vector<std::string> { "head1/foot1", "head2/foot1", "head2/foot1" }));

    {
        // Answers kept through a pass agree with those of a lone question.
        const TSectionPass pass(doc);
        EXPECT_EQ(doc.ResolveHeaderFooter(final, hfHeader), second->HeadersFooters[hfHeader]);
        EXPECT_EQ(doc.ResolveHeaderFooter(final, hfFooter), first->HeadersFooters[hfFooter]);
        EXPECT_EQ(doc.ResolveHeaderFooter(second, hfFooter), first->HeadersFooters[hfFooter]);
        EXPECT_EQ(doc.ResolveHeaderFooter(final, hfFirstHeader), nullptr);
    }
    // After the pass a changed slot shows at once, on the pages too.
    second->HeadersFooters[hfFooter] = AddContainer("foot2");
    EXPECT_EQ(doc.ResolveHeaderFooter(final, hfFooter), second->HeadersFooters[hfFooter]);
    PaginateAll();
    EXPECT_EQ(Shown(), (std::vector<std::string> { "head1/foot1", "head2/foot2", "head2/foot2" }));
}

TEST_F(HeaderFooterChoiceTest, FacingAndTitlePagesChooseTheirSlots)
{
    const std::array<TField*, HeaderFooterSlotCount> slots = AddAllSlots("s");
    doc.Sections.back()->HeadersFooters = slots;
    AddLines(6, "line");

    const struct
    {
        int32_t Flags;
        std::vector<std::string> Expected;
    } cases[] = {
        { 0, { "s1/s3", "s1/s3", "s1/s3" } },
        { TPageParams::pfFacingPages, { "s1/s3", "s0/s2", "s1/s3" } },
        { TPageParams::pfTitlePage, { "s4/s5", "s1/s3", "s1/s3" } },
        { TPageParams::pfTitlePage | TPageParams::pfFacingPages, { "s4/s5", "s0/s2", "s1/s3" } },
    };
    for (const auto& c : cases) {
        Params()[TPageParams::ppFlags] = c.Flags & 0x00010100;
        PaginateAll();
        EXPECT_EQ(Shown(), c.Expected) << c.Flags;
    }
}

TEST_F(HeaderFooterChoiceTest, AnEmptyFirstPageSlotInheritsTheEarlierSectionsOne)
{
    TSection* first = FirstSection(2);
    first->HeadersFooters = AddAllSlots("a");
    TSection* second = doc.Sections.back().get();
    second->HeadersFooters[hfHeader] = AddContainer("b1");
    second->PageParams[TPageParams::ppFlags] = 0x00010000; // title page
    AddLines(4, "second");
    PaginateAll();

    // The first section's two lines make one page, and the second section's four lines make two.
    ASSERT_EQ(doc.PageCount(), 3);
    // The title page of the second section has no first-page slots of its own, so it shows the
    // first section's a4/a5. Its next page shows its own b1 header with the inherited a3 footer.
    EXPECT_EQ(Shown(), (std::vector<std::string> { "a1/a3", "a4/a5", "b1/a3" }));
}

TEST_F(HeaderFooterChoiceTest, EachPageLaysItsHeaderOutWithItsOwnPageNumber)
{
    TSection& only = *doc.Sections.back();
    auto made = std::make_unique<TField>();
    made->Kind = fkHeaderFooter;
    TField* header = made.get();
    doc.FieldTable.Add(std::move(made));
    auto page = std::make_unique<TField>();
    page->TypeCode = ftPage;
    page->Instruction = u"PAGE";
    TField* number = page.get();
    doc.FieldTable.Add(std::move(page));
    // The PAGE field sits inside the container's markers, with "?" as its result until layout
    // computes it.
    TParagraphBuilder(Add(siHeadersFooters))
        .Tag(tkFieldStart, header->Id)
        .Tag(tkFieldStart, number->Id)
        .Text("?")
        .Tag(tkFieldEnd, number->Id)
        .Special(ccParagraphMark)
        .Tag(tkFieldEnd, header->Id)
        .Finish();
    doc.SetFlag(dfFieldListDirty, true);
    only.HeadersFooters[hfHeader] = header;
    AddLines(20, "line");
    PaginateAll();

    // The last page laid out was the tenth: the header holds its number.
    ASSERT_EQ(doc.PageCount(), 10);
    EXPECT_EQ(doc.GetRangeHeadTextW(doc.GetFieldRange(number), 0), u"10");
    // Field results written during pagination must leave nothing to undo.
    EXPECT_FALSE(doc.CanUndo());
}

} // namespace
