/*
 * Checks that footnotes and endnotes of a document just opened from RTF are placed on the first
 * page once the document is paginated. Each case is opened either from a string made of a shared
 * font-table header plus a body, or from a fixture file through OpenFixture. PaginateAll must run
 * before ExpectNotesOnFirstPage, because the check reads layout results that only pagination fills
 * in.
 */
#include "DocumentIoSupport.h"
#include "layout/Box.h"
#include "layout/Line.h"
#include "layout/Page.h"
#include "model/Doc.h"
#include "model/DocumentFormat.h"
#include "model/OpenDocument.h"
#include "model/Par.h"
#include "support/TestData.h"

#include <string>

#include <gtest/gtest.h>

namespace {

bool OpenFixture(TDoc& doc, const std::string& name)
{
    TDocOpeningOptions options;
    options.FileName = TestDataCopy("io/" + name);
    // The format is detected from the file's content rather than fixed, as it would be for a file
    // opened by name.
    options.Format = DetectDocumentFormatCode;
    return doc.OpenDocument(options);
}

// Every paragraph of the note story lies in that story's area on the first page.
void ExpectNotesOnFirstPage(TDoc& doc, int32_t story)
{
    // A failed ASSERT here only returns from this helper; the SCOPED_TRACE in the caller still
    // names the case.
    ASSERT_GT(doc.StoryCounts[story], 0);
    ASSERT_GE(doc.PageCount(), 1);
    for (int32_t p = doc.StoryFirst(story); p <= doc.StoryLast(story); ++p) {
        SCOPED_TRACE(p);
        const TPar& par = *doc.Par(p);
        ASSERT_FALSE(par.Lines.empty());
        // Only the first line of each paragraph is checked: it holds the box that places the
        // paragraph in an area of a page.
        const TBox* box = par.Lines.front()->Box;
        ASSERT_NE(box, nullptr);
        // The story index is compared directly with the box's area kind, so siFootnotes or
        // siEndnotes must also be the note area's kind.
        EXPECT_EQ(box->AreaKind, story);
        EXPECT_EQ(box->Page, doc.Pages[0]);
    }
}

} // namespace

// A document just opened has never had its field list refreshed; its notes must be
// placed all the same, as a window or the printout of a hidden document shows them.
TEST(RtfNoteLayout, NotesOfAnOpenedDocumentArePlacedWithTheirReferences)
{
    struct TCase
    {
        const char* Name;
        const char* Body;
        int32_t Story;
    };
    // Every body is appended to this header, so each case starts with the same default font and
    // size.
    const std::string header = "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Times New Roman;}}\\f0\\fs24 ";
    const TCase cases[] = {
        { "footnote", "Body\\chftn{\\footnote\\pard\\plain\\fs20 \\chftn  Note text.}\\par}",
          siFootnotes },
        { "footnote of two paragraphs",
          "Body\\chftn{\\footnote\\pard\\plain \\chftn  One.\\par Two.}\\par More\\par}",
          siFootnotes },
        { "endnote at the end of the document",
          "\\aenddoc Body\\chftn{\\footnote\\ftnalt\\pard\\plain \\chftn  End.}\\par}",
          siEndnotes },
        { "endnote at the end of its section",
          "\\aendnotes\\endnhere Body\\chftn{\\footnote\\ftnalt\\pard\\plain \\chftn  End.}"
          "\\par\\sect Second section\\par}",
          siEndnotes },
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        TDoc doc;
        ASSERT_TRUE(OpenFromMemory(doc, header + c.Body));
        doc.PaginateAll();
        ExpectNotesOnFirstPage(doc, c.Story);
    }
    for (const char* name : { "libreoffice-footnote.rtf", "abiword-footnote.rtf" }) {
        SCOPED_TRACE(name);
        TDoc doc;
        ASSERT_TRUE(OpenFixture(doc, name));
        doc.PaginateAll();
        ExpectNotesOnFirstPage(doc, siFootnotes);
    }
}
