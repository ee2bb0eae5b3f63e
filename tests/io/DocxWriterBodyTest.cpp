/*
 * Builds small RTF stories, writes them to a DOCX package with WriteDocxPackage and checks the
 * body and other parts through TWrittenDocx. Most tests compare compact traces of each paragraph's
 * runs: "t:" marks text, and other entries name run elements such as field characters, breaks and
 * note references, so one string states both content and order. An optional text range limits what
 * is written, and a pushed export flag changes how the final section is treated. The last test
 * reads the written bytes back through the program's own DOCX reader to check that text, fields,
 * notes, sections and bookmarks survive.
 */
#include "DocxWriterStorySupport.h"
#include "model/Field.h"
#include "model/PushedFlags.h"
#include "model/Section.h"

#include <gtest/gtest.h>

namespace {

using Traces = std::vector<std::string>;

// Builds a range from two paragraph/offset pairs. For example, RangeOf(0, 0, 1, 2) runs from the
// start of paragraph 0 to offset 2 of paragraph 1, so a second paragraph "two" contributes only
// "tw".
TTextRange RangeOf(int32_t startParagraph, int32_t startOffset, int32_t endParagraph,
                   int32_t endOffset)
{
    TTextRange range;
    range.Start = { startParagraph, startOffset };
    range.End = { endParagraph, endOffset };
    return range;
}

// --- Text and runs ---------------------------------------------------------------------

TEST(DocxWriterText, BytesAreReadInTheirFontsCodePageAndSymbolFontsIn1252)
{
    TDoc doc;
    // Bytes under \f1 come out as U+00B7 and U+00D7, the characters those byte values have in
    // 1252. Bytes under \f2 come out as Cyrillic letters, and the unfonted \'e9 becomes U+00E9.
    ASSERT_TRUE(OpenFromMemory(doc, StoryRtf("{\\f1 \\'b7\\'d7}{\\f2 \\'c0\\'e1}\\'e9\\par")));
    TWrittenDocx written(WriteDocxPackage(doc));
    written.ExpectWellFormed();
    EXPECT_EQ(ParagraphTraces(written.Body()),
              Traces({ "t:\u00B7\u00D7|t:\u0410\u0431|t:\u00E9" }));
}

TEST(DocxWriterText, AFormatChangeInsideAWordMakesTwoRunsAndNoEmptyOne)
{
    TDoc doc;
    // Bold on and italic on at one place, then both off at one place.
    ASSERT_TRUE(OpenFromMemory(doc, StoryRtf("Wo{\\b\\i rd}s\\par")));
    TWrittenDocx written(WriteDocxPackage(doc));
    written.ExpectWellFormed();
    const TXML& paragraph = written.Body().FindChild("w:p");
    // "Wo", "rd" and "s" must be exactly three runs. The loop below fails if the bold and italic
    // toggles leave an extra run with no w:t child.
    EXPECT_EQ(ParagraphTrace(paragraph), "t:Wo|t:rd|t:s");
    for (const TXML* run : Descendants(paragraph, "w:r"))
        EXPECT_FALSE(run->FindChild("w:t").IsEmpty()) << "a run without text";
}

TEST(DocxWriterText, SpecialCharactersBecomeRunElementsOrTheirCharacters)
{
    TDoc doc;
    ASSERT_TRUE(OpenFromMemory(
        doc, StoryRtf("a\\tab b\\line c\\page d\\column e\\~f\\_g\\-h\\emdash\\endash i\\par")));
    TWrittenDocx written(WriteDocxPackage(doc));
    written.ExpectWellFormed();
    // Most control words become their own run element: tab, text-wrapping, page and column breaks,
    // and the non-breaking and soft hyphens. \~, \emdash and \endash instead become the characters
    // U+00A0, U+2014 and U+2013 inside the surrounding text.
    EXPECT_EQ(ParagraphTrace(written.Body().FindChild("w:p")),
              "t:a|tab|t:b|br:textWrapping|t:c|br:page|t:d|br:column|t:e\u00A0f|noBreakHyphen|"
              "t:g|softHyphen|t:h\u2014\u2013i");
}

TEST(DocxWriterText, ALongBodyKeepsEveryBlockInOrderAcrossItsBatches)
{
    // More paragraphs than one batch of body blocks, with tables and a section break
    // among them.
    std::string body;
    // A one-cell table follows paragraphs 49, 99 and 149 (i % 50 == 49). A section ended by the
    // text "S" follows paragraph 99.
    constexpr int Paragraphs = 150;
    for (int i = 0; i < Paragraphs; ++i) {
        body += "P" + std::to_string(i) + "\\par ";
        if (i % 50 == 49)
            body += "\\trowd\\cellx2000\\pard\\intbl T" + std::to_string(i) + "\\cell\\row\\pard ";
        if (i == 99)
            body += "S\\sect\\sectd ";
    }
    TDoc doc;
    ASSERT_TRUE(OpenFromMemory(doc, StoryRtf(body + "End\\par")));
    TWrittenDocx written(WriteDocxPackage(doc));
    written.ExpectWellFormed();
    std::vector<std::string> texts;
    // Each body child is reduced to a trace. A table is named by the trace of its first paragraph,
    // and other children, such as the final w:sectPr, are skipped.
    for (const TXML& block : written.Body().Children()) {
        if (block.Name() == "w:p")
            texts.push_back(ParagraphTrace(block));
        else if (block.Name() == "w:tbl")
            texts.push_back("table " + ParagraphTrace(*Descendants(block, "w:p").front()));
    }
    std::vector<std::string> expected;
    for (int i = 0; i < Paragraphs; ++i) {
        expected.push_back("t:P" + std::to_string(i));
        if (i % 50 == 49)
            expected.push_back("table t:T" + std::to_string(i));
        if (i == 99)
            expected.push_back("t:S");
    }
    expected.push_back("t:End");
    EXPECT_EQ(texts, expected);
    // There are two section property sets: one for the section that "S" closes, and the final one,
    // which must be the body's last child.
    EXPECT_EQ(Descendants(written.Body(), "w:sectPr").size(), 2u);
    EXPECT_EQ(DocxChildNames(written.Body()).back(), "w:sectPr");
}

// --- Fields and bookmarks ---------------------------------------------------------------

TEST(DocxWriterFields, FieldsAreComplexFieldsAndAnIndexEntryHasNoResultPart)
{
    TDoc doc;
    ASSERT_TRUE(
        OpenFromMemory(doc, StoryRtf("P {\\field{\\*\\fldinst PAGE}{\\fldrslt 7}}"
                                     "{\\field{\\*\\fldinst XE \"entry\"}{\\fldrslt }}\\par")));
    TWrittenDocx written(WriteDocxPackage(doc));
    written.ExpectWellFormed();
    // PAGE gets begin, instruction, separate, result and end. The XE field's empty result leaves
    // no separate character. Each instruction is written with a space on both sides.
    EXPECT_EQ(ParagraphTraces(written.Body()),
              Traces({ "t:P |fld:begin|instr: PAGE |fld:separate|t:7|fld:end|"
                       "fld:begin|instr: XE \"entry\" |fld:end" }));
}

TEST(DocxWriterFields, AnEndBehindAParagraphMarkClosesInTheNextParagraph)
{
    TDoc doc;
    ASSERT_TRUE(
        OpenFromMemory(doc, StoryRtf("{\\field{\\*\\fldinst REF x}{\\fldrslt one\\par}}two\\par")));
    TWrittenDocx written(WriteDocxPackage(doc));
    written.ExpectWellFormed();
    // The result "one\par" ends a paragraph, so the field's end character opens the following
    // paragraph, before "two".
    EXPECT_EQ(ParagraphTraces(written.Body()),
              Traces({ "fld:begin|instr: REF x |fld:separate|t:one", "fld:end|t:two" }));
}

TEST(DocxWriterFields, ARangeStoppingInsideAFieldOrBookmarkClosesThemAtItsEnd)
{
    TDoc doc;
    ASSERT_TRUE(OpenFromMemory(
        doc, StoryRtf("a{\\*\\bkmkstart m}{\\field{\\*\\fldinst REF x}{\\fldrslt one\\par "
                      "two}}{\\*\\bkmkend m}\\par")));
    // The range stops at offset 2 of the second paragraph, inside both the field result and the
    // bookmark. The text is cut to "tw", and the field end and the bookmark end ("]") follow it in
    // that paragraph.
    const TTextRange range = RangeOf(0, 0, 1, 2);
    TWrittenDocx written(WriteDocxPackage(doc, {}, &range));
    written.ExpectWellFormed();
    EXPECT_EQ(ParagraphTraces(written.Body()),
              Traces({ "t:a|[|fld:begin|instr: REF x |fld:separate|t:one", "t:tw|fld:end|]" }));
}

TEST(DocxWriterFields, AFieldStartedBeforeTheRangeWritesNoEnd)
{
    TDoc doc;
    ASSERT_TRUE(
        OpenFromMemory(doc, StoryRtf("{\\field{\\*\\fldinst REF x}{\\fldrslt one}} two\\par")));
    // The range starts at offset 1, inside the result "one", so no begin is written. The end is
    // dropped with it, leaving the plain text "ne two".
    const TTextRange range = RangeOf(0, 1, 0, 7);
    TWrittenDocx written(WriteDocxPackage(doc, {}, &range));
    written.ExpectWellFormed();
    EXPECT_EQ(ParagraphTraces(written.Body()), Traces({ "t:ne two" }));
}

TEST(DocxWriterFields, BookmarkNamesKeepEveryScriptAndIdsAreTheirFieldIndexes)
{
    TDoc doc;
    ASSERT_TRUE(OpenFromMemory(doc, StoryRtf("{\\*\\bkmkstart \\u1047?\\u1072?}x{\\*\\bkmkend "
                                             "\\u1047?\\u1072?} {\\*\\bkmkstart two}y{\\*\\bkmkend "
                                             "two}\\par")));
    TWrittenDocx written(WriteDocxPackage(doc));
    written.ExpectWellFormed();
    const std::vector<const TXML*> starts = Descendants(written.Body(), "w:bookmarkStart");
    const std::vector<const TXML*> ends = Descendants(written.Body(), "w:bookmarkEnd");
    ASSERT_EQ(starts.size(), 2u);
    ASSERT_EQ(ends.size(), 2u);
    EXPECT_EQ(starts[0]->Attr("w:name"), "\u0417\u0430");
    EXPECT_EQ(starts[1]->Attr("w:name"), "two");
    // After UpdateFieldList, each bookmark's w:id is the index of its field in doc.FieldList, and
    // that field's Instruction holds the bookmark name. A bookmark's start and end share one id.
    doc.UpdateFieldList();
    for (size_t i = 0; i < starts.size(); ++i) {
        const std::string id(starts[i]->Attr("w:id"));
        EXPECT_EQ(ends[i]->Attr("w:id"), id);
        const TField* field = doc.FieldList.at(static_cast<size_t>(std::stoi(id)));
        EXPECT_EQ(WideToUtf8(field->Instruction), starts[i]->Attr("w:name"));
    }
}

// --- Notes -------------------------------------------------------------------------------

TEST(DocxWriterNotesText, NotesGoToTheirPartsWithReferencesInTheText)
{
    TDoc doc;
    ASSERT_TRUE(OpenFromMemory(
        doc, StoryRtf("One{\\chftn{\\footnote\\pard{\\chftn} auto}} two*{\\footnote\\pard * "
                      "custom} three{\\chftn{\\footnote\\ftnalt\\pard{\\chftn} end}}\\par")));
    TWrittenDocx written(WriteDocxPackage(doc, { .Footnotes = true, .Endnotes = true }));
    written.ExpectWellFormed();
    // Only the two footnotes appear here, with ids 2 and 3. The \ftnalt note is an endnote and has
    // its own reference element.
    const std::vector<const TXML*> references = Descendants(written.Body(), "w:footnoteReference");
    ASSERT_EQ(references.size(), 2u);
    EXPECT_FALSE(references[0]->HasAttr("w:customMarkFollows"));
    EXPECT_EQ(references[0]->Attr("w:id"), "2");
    // The custom-marked note carries customMarkFollows="1", and its "*" follows as a separate text
    // run in the body.
    EXPECT_EQ(references[1]->Attr("w:customMarkFollows"), "1");
    EXPECT_EQ(references[1]->Attr("w:id"), "3");
    EXPECT_EQ(ParagraphTraces(written.Body()),
              Traces({ "t:One|footnoteReference|t: two|footnoteReference|t:*|t: "
                       "three|endnoteReference" }));

    const TXML& footnotes = written.Part("word/footnotes.xml");
    // The custom note's text keeps its literal "*", while the automatic one begins with a
    // footnoteRef element. The endnote also has id 2, because endnotes are numbered apart from
    // footnotes.
    const TXML& custom = footnotes.FindChildWithAttr("w:footnote", "w:id", u"3");
    EXPECT_EQ(ParagraphTraces(custom), Traces({ "t:* custom" }));
    const TXML& automatic = footnotes.FindChildWithAttr("w:footnote", "w:id", u"2");
    EXPECT_EQ(ParagraphTraces(automatic), Traces({ "footnoteRef|t: auto" }));
    const TXML& endnote =
        written.Part("word/endnotes.xml").FindChildWithAttr("w:endnote", "w:id", u"2");
    EXPECT_EQ(ParagraphTraces(endnote), Traces({ "endnoteRef|t: end" }));
}

// --- Sections, headers and footers -------------------------------------------------------

std::vector<const TXML*> SectionProperties(TWrittenDocx& written)
{
    // Collects section properties in document order, whether they stand in a paragraph's pPr or as
    // the body's last child.
    return Descendants(written.Body(), "w:sectPr");
}

TEST(DocxWriterSections, ChildrenStandInTheSchemasOrderAndTheFirstSectionHasNoType)
{
    TDoc doc;
    // There are three sections. "One" keeps the defaults. "Two" is continuous, with a title page,
    // upper-roman numbering restarting at 3, and two columns 500 twips apart with a line between.
    // "Three" starts on an odd page in landscape. The second argument supplies the default and
    // first-page headers.
    ASSERT_TRUE(OpenFromMemory(
        doc, StoryRtf("One\\sect\\sectd\\sbknone\\titlepg\\pgnucrm\\pgnrestart\\pgnstarts3\\cols2"
                      "\\colsx500\\linebetcol Two\\sect\\sectd\\sbkodd\\lndscpsxn Three\\par",
                      "{\\header\\pard Head\\par}{\\headerf\\pard First\\par}")));
    TWrittenDocx written(WriteDocxPackage(doc));
    written.ExpectWellFormed();
    const std::vector<const TXML*> sections = SectionProperties(written);
    ASSERT_EQ(sections.size(), 3u);
    // The first paragraph's section properties stand in its pPr, after the mark's rPr.
    const TXML& firstProperties = written.Body().FindChild("w:p").FindChild("w:pPr");
    EXPECT_EQ(DocxChildNames(firstProperties).back(), "w:sectPr");

    EXPECT_TRUE(sections[0]->FindChild("w:type").IsEmpty());
    EXPECT_EQ(sections[1]->FindChild("w:type").Attr("w:val"), "continuous");
    EXPECT_EQ(sections[2]->FindChild("w:type").Attr("w:val"), "oddPage");
    EXPECT_EQ(sections[2]->FindChild("w:pgSz").Attr("w:orient"), "landscape");

    const TXML& second = *sections[1];
    const std::vector<std::string> order = { "w:footnotePr", "w:endnotePr", "w:type", "w:pgSz",
                                             "w:pgMar",      "w:pgNumType", "w:cols" };
    std::vector<std::string> names = DocxChildNames(second);
    // Header and footer references, w:noEndnote and w:titlePg are removed before the comparison,
    // so the remaining children can be checked against the fixed schema order. w:titlePg is
    // checked separately to stand last.
    names.erase(std::remove_if(names.begin(), names.end(),
                               [](const std::string& name) {
                                   return name.ends_with("Reference") || name == "w:noEndnote" ||
                                          name == "w:titlePg";
                               }),
                names.end());
    EXPECT_EQ(names, order);
    EXPECT_EQ(DocxChildNames(second).back(), "w:titlePg");
    EXPECT_EQ(DocxChildNames(second.FindChild("w:footnotePr")),
              std::vector<std::string>({ "w:pos", "w:numFmt", "w:numStart", "w:numRestart" }));
    EXPECT_EQ(second.FindChild("w:pgNumType").Attr("w:fmt"), "upperRoman");
    EXPECT_EQ(second.FindChild("w:pgNumType").Attr("w:start"), "3");
    const TXML& columns = second.FindChild("w:cols");
    EXPECT_EQ(columns.Attr("w:num"), "2");
    EXPECT_EQ(columns.Attr("w:space"), "500");
    EXPECT_EQ(columns.Attr("w:sep"), "1");

    // The first section's header and first-page header, references first.
    const std::vector<std::string> firstNames = DocxChildNames(*sections[0]);
    // The first section's two header references must be its first two children.
    ASSERT_GE(firstNames.size(), 2u);
    EXPECT_EQ(firstNames[0], "w:headerReference");
    EXPECT_EQ(firstNames[1], "w:headerReference");
    EXPECT_EQ(sections[0]->FindChild("w:headerReference").Attr("w:type"), "default");
}

TEST(DocxWriterSections, AnEmptyHeaderIsWrittenForALaterSectionOnly)
{
    TDoc doc;
    // Both the document-level header and the second section's own header hold only an empty
    // paragraph.
    ASSERT_TRUE(OpenFromMemory(
        doc, StoryRtf("One\\sect\\sectd{\\header\\pard\\par}Two\\par", "{\\header\\pard\\par}")));
    TWrittenDocx written(WriteDocxPackage(doc));
    written.ExpectWellFormed();
    const std::vector<const TXML*> sections = SectionProperties(written);
    ASSERT_EQ(sections.size(), 2u);
    // The first section gets no reference for its empty header, but the later section does. So
    // exactly one header part exists, holding one empty paragraph, and its content-type override
    // and its relationship, whose Id the reference names through r:id, are checked next.
    EXPECT_TRUE(sections[0]->FindChild("w:headerReference").IsEmpty());
    const TXML& reference = sections[1]->FindChild("w:headerReference");
    ASSERT_FALSE(reference.IsEmpty());
    EXPECT_TRUE(written.HasMember("word/header1.xml"));
    EXPECT_FALSE(written.HasMember("word/header2.xml"));
    const TXML& header = written.Part("word/header1.xml");
    EXPECT_EQ(header.Name(), "w:hdr");
    EXPECT_EQ(ParagraphTraces(header), Traces({ "" }));
    const TXML& type = written.Part("[Content_Types].xml")
                           .FindChildWithAttr("Override", "PartName", u"/word/header1.xml");
    EXPECT_EQ(type.Attr("ContentType"), DocxOfficeType(DocxHeaderType));
    const TXML& relationship = written.Part("word/_rels/document.xml.rels")
                                   .FindChildWithAttr("Relationship", "Target", u"header1.xml");
    EXPECT_EQ(relationship.Attr("Id"), reference.Attr("r:id"));
}

TEST(DocxWriterSections, TheFinalSectionIsLeftToWhereAnExportedSelectionGoes)
{
    TDoc doc;
    ASSERT_TRUE(OpenFromMemory(doc, StoryRtf("One\\par Two\\par")));
    {
        // A plain write first confirms that the final w:sectPr is present while the flag is off.
        TWrittenDocx whole(WriteDocxPackage(doc));
        EXPECT_EQ(DocxChildNames(whole.Body()).back(), "w:sectPr");
    }
    // With dfExportingSelection pushed, this one-section document gets no section properties at
    // all.
    TPushedFlags exporting(doc, { dfExportingSelection });
    TWrittenDocx written(WriteDocxPackage(doc));
    written.ExpectWellFormed();
    EXPECT_TRUE(SectionProperties(written).empty());
}

TEST(DocxWriterSections, ARangeEndingInsideTheSectionHasNoFinalSection)
{
    TDoc doc;
    ASSERT_TRUE(OpenFromMemory(doc, StoryRtf("One\\par Two\\par")));
    // The range ends at "Tw" in the second paragraph, before the section ends, so no w:sectPr is
    // written.
    const TTextRange range = RangeOf(0, 0, 1, 2);
    TWrittenDocx written(WriteDocxPackage(doc, {}, &range));
    EXPECT_TRUE(SectionProperties(written).empty());
    EXPECT_EQ(ParagraphTraces(written.Body()), Traces({ "t:One", "t:Tw" }));
}

// --- Round trips through the program's own reader ------------------------------------------

TEST(DocxWriterRoundTrip, TextFieldsNotesSectionsAndBookmarksComeBack)
{
    TDoc doc;
    ASSERT_TRUE(OpenFromMemory(
        doc, StoryRtf("{\\*\\bkmkstart \\u1047?\\u1072?}Main{\\*\\bkmkend \\u1047?\\u1072?} "
                      "text{\\chftn{\\footnote\\pard{\\chftn} The note}}\\sect\\sectd\\sbknone "
                      "Second\\par",
                      "{\\footer\\pard Page {\\field{\\*\\fldinst PAGE}{\\fldrslt 1}}\\par}")));
    // Only footnotes are enabled for this write. The footer with its PAGE field comes from the
    // second StoryRtf argument.
    const std::vector<uint8_t> bytes = WriteDocxPackage(doc, { .Footnotes = true });
    TDoc back;
    ASSERT_TRUE(OpenWrittenDocx(back, bytes));

    // The two main-text paragraphs are the one ended by the section break and "Second".
    ASSERT_EQ(back.StoryCounts[siMainText], 2);
    TTextSpan first;
    first.Start = { 0, 0 };
    // Leaving out the paragraph's last character, only the first nine characters are compared,
    // because a footnote reference follows "Main text".
    first.Length = back.Par(0)->Length() - 1;
    EXPECT_EQ(WideToUtf8(back.GetSpanTextW(first, 0)).substr(0, 9), "Main text");

    back.UpdateSectionBounds();
    ASSERT_EQ(back.SortedSections.size(), 2u);
    EXPECT_EQ(back.SortedSections[0]->Format.BreakKind, sbContinuous);

    back.UpdateFieldList();
    bool bookmark = false;
    bool page = false;
    bool note = false;
    // Each flag must be set by some field in the read-back list: the Cyrillic bookmark, a PAGE
    // field whose paragraph lies in the headers-and-footers story, and a note whose Endnote is 0.
    for (const TField* field : back.FieldList) {
        bookmark |= field->Kind == fkBookmark && field->Instruction == u"\u0417\u0430";
        page |= field->Kind == fkField && field->TypeCode == ftPage &&
                back.StoryOfParagraph(field->Range.Start.Paragraph) == siHeadersFooters;
        note |= field->Kind == fkNoteText && field->Endnote == 0;
    }
    EXPECT_TRUE(bookmark) << "the Cyrillic bookmark";
    EXPECT_TRUE(page) << "the footer's PAGE field";
    EXPECT_TRUE(note) << "the footnote";
    ASSERT_GE(back.StoryCounts[siFootnotes], 1);
    // The footnote text is searched for in the first paragraph of the footnotes story.
    const int32_t noteParagraph = back.StoryFirst(siFootnotes);
    TTextSpan noteSpan;
    noteSpan.Start = { noteParagraph, 0 };
    noteSpan.Length = back.Par(noteParagraph)->Length();
    EXPECT_NE(WideToUtf8(back.GetSpanTextW(noteSpan, 0)).find("The note"), std::string::npos);
}

} // namespace
