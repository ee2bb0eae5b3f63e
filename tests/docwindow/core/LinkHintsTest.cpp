/*
 * Checks the hover hints of links in a document: LinkHintText reads a HYPERLINK or PAGEREF
 * instruction, BookmarkHintText picks a sentence from bookmarked text, NoteHintText gathers a
 * footnote's text, and DocHintAt turns a hit into a TDocHint with its text and reshow timeout. The
 * fixture builds fields and paragraphs directly with TParagraphBuilder, so each test controls
 * exactly which tags surround which text. The fixture saves the whole set of edit options when it
 * is built and restores them when it is destroyed, because tests toggle efCtrlClickFollowsLinks.
 */
#include "docwindow/LinkHints.h"

#include "DocFormCoreFixture.h"
#include "docwindow/HitTest.h"
#include "foundation/CodePages.h"
#include "foundation/Options.h"
#include "model/AutoList.h"
#include "model/EditingHelpers.h"
#include "model/Field.h"

#include <memory>
#include <string>
#include <vector>

namespace {

class LinkHintsTest : public DocFormCoreTest
{
protected:
    // The whole Edit block is saved, not just its flags.
    LinkHintsTest() { m_savedEdit = GetOptions().Edit; }
    ~LinkHintsTest() override { GetOptions().Edit = m_savedEdit; }

    TField* NewField(uint8_t kind, uint8_t type = 0, std::u16string instruction = {})
    {
        // The document's field list is marked dirty each time a field is created.
        doc.SetFlag(dfFieldListDirty, true);
        return ::NewField(doc, kind, type, std::move(instruction));
    }

    // A paragraph of before + bookmarked + after, the bookmark around its middle part.
    TPar& AddBookmarked(const std::u16string& name, const std::string& before,
                        const std::string& bookmarked, const std::string& after)
    {
        // The bookmark's name is its instruction; start and end tags with its Id bracket only the
        // middle text.
        TField* bookmark = NewField(fkBookmark, 0, name);
        TPar& par = Add();
        TParagraphBuilder(par)
            .Text(before)
            .Tag(tkFieldStart, bookmark->Id)
            .Text(bookmarked)
            .Tag(tkFieldEnd, bookmark->Id)
            .Text(after)
            .End();
        return par;
    }

    // A note of the paragraphs in the footnote story, its reference mark in a main-text
    // paragraph; symbolMark puts a SYMBOL field with the character "*" before the text.
    TField* AddNote(const std::vector<std::string>& paragraphs, bool symbolMark = false)
    {
        // The note's container and its reference mark point at each other, and a note-number field
        // wraps the mark at the start of the note.
        TField* container = NewField(fkNoteText);
        TField* reference = NewField(fkNoteReference);
        reference->NoteContainer = container;
        container->ReferenceMark = reference;
        TField* number = NewField(fkNoteNumber);
        for (size_t i = 0; i < paragraphs.size(); ++i) {
            TParagraphBuilder builder(Add(siFootnotes));
            // Only the first note paragraph opens the container and number fields, and it holds
            // either the SYMBOL field or the note-number character.
            if (i == 0) {
                builder.Tag(tkFieldStart, container->Id).Tag(tkFieldStart, number->Id);
                if (symbolMark) {
                    TField* symbol = NewField(fkField, ftSymbol, u"SYMBOL 42 \\f \"Symbol\"");
                    builder.Tag(tkFieldStart, symbol->Id).Text("*").Tag(tkFieldEnd, symbol->Id);
                } else {
                    builder.Special(ccNoteNumber);
                }
                builder.Tag(tkFieldEnd, number->Id);
            }
            builder.Text(paragraphs[i]);
            if (i + 1 < paragraphs.size()) {
                builder.End();
                continue;
            }
            // The last paragraph gets an explicit paragraph mark, and then the container is closed
            // inside that same paragraph.
            builder.Special(ccParagraphMark).Tag(tkFieldEnd, container->Id).Finish();
        }
        // The paragraph with the reference is added to the main text after the note's paragraphs,
        // so it is the document's last paragraph at that point.
        TParagraphBuilder(Add())
            .Text("see ")
            .Tag(tkFieldStart, reference->Id)
            .Special(ccNoteNumber)
            .Tag(tkFieldEnd, reference->Id)
            .End();
        return reference;
    }

    // What the hint of a point over the field's text says.
    TDocHint HintOver(TField* field, int32_t paragraph = 0)
    {
        // Offset 1 in the given paragraph; which hit-info field carries the field depends on its
        // kind: note reference, hyperlink, or any other field.
        TDocHitInfo info;
        info.CaretPos = { paragraph, 1, 0, 0 };
        if (field->Kind == fkNoteReference)
            info.NoteRefField = field;
        else if (field->TypeCode == ftHyperlink)
            info.HyperlinkField = field;
        else
            info.Field = field;
        return DocHintAt(doc, info);
    }

    void CtrlClickFollowsLinks(bool on)
    {
        uint16_t& flags = GetOptions().Edit.Flags;
        flags = on ? flags | TEditOptions::efCtrlClickFollowsLinks
                   : flags & ~TEditOptions::efCtrlClickFollowsLinks;
    }

private:
    TEditOptions m_savedEdit;
};

TEST_F(LinkHintsTest, LinkTextsComeFromTheInstruction)
{
    AddBookmarked(u"intro", "", "Intro sentence here.", " More text.");
    const struct
    {
        uint8_t Type;
        std::u16string Instruction;
        std::u16string Text;
    } cases[] = {
        { ftHyperlink, u"HYPERLINK \"http://a.example/\"", u"http://a.example/" },
        { ftHyperlink, u"HYPERLINK \"doc.rtf\" \\l \"sec\"", u"doc.rtf#sec" },
        { ftHyperlink, u"HYPERLINK \"x\" \\l \"intro\" \\o \"Tip <b>here</b>\"",
          u"Tip <b>here</b>" },
        { ftHyperlink, u"HYPERLINK \\l \"intro\"", u"Intro sentence here." },
        { ftHyperlink, u"HYPERLINK \\l \"gone\"", u"#gone" },
        { ftPageRef, u"PAGEREF intro \\h", u"Intro sentence here." },
        { ftPageRef, u"PAGEREF gone \\h", u"#gone" },
    };
    for (const auto& c : cases) {
        TField* field = NewField(fkField, c.Type, c.Instruction);
        EXPECT_EQ(LinkHintText(doc, *field), c.Text) << WideToUtf8(c.Instruction);
    }
}

TEST_F(LinkHintsTest, BookmarkSentenceRules)
{
    const std::string longSentence(200, 'x');
    AddBookmarked(u"middle", "First one. ", "Second", " one here.");
    AddBookmarked(u"numbered", "", "1.", " Numbered start. Tail.");
    AddBookmarked(u"long", "", longSentence, ".");
    AddBookmarked(u"blank", "", "   ", "");
    TPar& listed = AddBookmarked(u"listed", "", "Item text.", " Next.");
    auto list = std::make_unique<TAutoList>();
    // Level 0 has NumberingType 0 with a tab after the label, and AttachListLabel gives the
    // paragraph the label text "7.".
    list->Levels[0].NumberingType = 0;
    list->Levels[0].Follow = lfTab;
    listed.Format[TParAttr::List] = doc.ListTable.Add(std::move(list));
    listed.Format[TParAttr::ListLevel] = 0;
    AttachListLabel(listed, "7.");
    AddBookmarked(u"inside", "Lead in. ", "Later", " part.");

    const struct
    {
        std::u16string Name;
        std::u16string Text;
    } cases[] = {
        { u"middle", u"Second one here." },
        { u"numbered", u"Numbered start." }, // the list number is skipped
        { u"long", Utf8ToWide(longSentence.substr(0, BookmarkHintLength)) },
        { u"blank", u"#blank" },         // nothing left after trimming
        { u"listed", u"7. Item text." }, // the sentence starts the paragraph
        { u"inside", u"Later part." },   // it does not
        { u"absent", u"#absent" },
        { u"MIDDLE", u"Second one here." }, // names ignore case
    };
    for (const auto& c : cases)
        EXPECT_EQ(BookmarkHintText(doc, c.Name), c.Text) << WideToUtf8(c.Name);
}

TEST_F(LinkHintsTest, CtrlClickLineFollowsNonEmptyLinkTextsOnly)
{
    TField* link = NewField(fkField, ftHyperlink, u"HYPERLINK \"http://a.example/\"");
    TField* empty = NewField(fkField, ftHyperlink, u"HYPERLINK \"\"");
    AddText("link text");

    CtrlClickFollowsLinks(true);
    TDocHint hint = HintOver(link);
    EXPECT_TRUE(hint.Show);
    EXPECT_EQ(hint.Field, link);
    EXPECT_EQ(hint.ReshowTimeout, LinkHintReshowMs);
    // The address, two \r characters, then the Ctrl+Click advice; a HYPERLINK with an empty
    // address gets no text at all.
    EXPECT_EQ(hint.Text, u"http://a.example/\r\rUse Ctrl+Click to follow hyperlink");
    EXPECT_EQ(HintOver(empty).Text, u"");

    CtrlClickFollowsLinks(false);
    EXPECT_EQ(HintOver(link).Text, u"http://a.example/");

    // With a selection a click extends it: the hint stays, without text.
    AddText("more text");
    // The selection runs from 0:0 to 1:2, so a click would extend it: the hint still shows but has
    // no text.
    doc.SetSelection(0, 0, 1, 2, 0);
    hint = HintOver(link);
    EXPECT_TRUE(hint.Show);
    EXPECT_EQ(hint.Text, u"");
}

TEST_F(LinkHintsTest, NoteHintShowsSixteenParagraphsCutAt1024)
{
    std::vector<std::string> forty;
    for (int i = 0; i < 40; ++i)
        forty.push_back("p" + std::to_string(i));
    TField* many = AddNote(forty);
    std::u16string expected = u"p0";
    // Of the 40 note paragraphs, only the first NoteHintParagraphs are joined with \r, so p0 to
    // the last one kept appear.
    for (int i = 1; i < NoteHintParagraphs; ++i)
        expected += u"\rp" + Utf8ToWide(std::to_string(i));
    EXPECT_EQ(NoteHintText(doc, *many), expected);

    TField* symbol = AddNote({ " Starred note. " }, true);
    // The SYMBOL field's "*" is left out and the note's leading and trailing spaces are trimmed.
    EXPECT_EQ(NoteHintText(doc, *symbol), u"Starred note.") << "the symbol mark is dropped";

    TField* huge = AddNote({ std::string(1500, 'y') });
    // 1500 characters are cut to NoteHintLength and followed by "...".
    EXPECT_EQ(NoteHintText(doc, *huge), std::u16string(NoteHintLength, u'y') + u"...");

    // AddNote adds the "see" paragraph last, so ParCount() - 1 is the paragraph holding the symbol
    // note's reference.
    const TDocHint hint = HintOver(symbol, doc.ParCount() - 1);
    EXPECT_TRUE(hint.Show);
    EXPECT_EQ(hint.Field, symbol);
    EXPECT_EQ(hint.ReshowTimeout, LinkHintReshowMs);

    // A reference mark whose note is gone gives no hint.
    TField* orphan = NewField(fkNoteReference);
    // This reference has no NoteContainer, so it gives no hint.
    EXPECT_FALSE(HintOver(orphan).Show);
}

TEST_F(LinkHintsTest, PageGapTellsHowToToggleWhiteSpace)
{
    TDocHitInfo gap;
    gap.InPageGap = true;
    uint16_t& flags = GetOptions().View.Flags;
    // The cast is needed because ~ promotes the flag to int.
    flags &= static_cast<uint16_t>(~TViewOptions::vfHideWhiteSpace);
    TDocHint hint = DocHintAt(doc, gap);
    EXPECT_TRUE(hint.Show);
    EXPECT_EQ(hint.Text, u"Double-click to hide white space");
    EXPECT_EQ(hint.ReshowTimeout, PageGapHintReshowMs);
    flags |= TViewOptions::vfHideWhiteSpace;
    EXPECT_EQ(DocHintAt(doc, gap).Text, u"Double-click to show white space");

    TDocHitInfo nothing;
    // A default TDocHitInfo, neither in a page gap nor over a field.
    EXPECT_FALSE(DocHintAt(doc, nothing).Show) << "outside pages and gaps";
}

} // namespace
