/*
 * Checks paragraph layout from several sides. Relaying out from any line must give the full layout
 * again. Two documents laid out in turn must not disturb each other's measurements. Released lines
 * must come back from the pool with their boundary buffers, interned character formats must be
 * shared and scaled, and a saved layout must restore unchanged. Each test fills par through the
 * fixture's builder, lays it out at a width in twips and compares the per-line snapshots that
 * Images takes.
 */
#include "LayoutFixture.h"
#include "layout/LineGeometry.h"
#include "layout/LinePool.h"
#include "model/CharFormatCache.h"

#include <algorithm>

namespace {

// What a line holds after layout, for comparing two layouts.
struct TLineImage
{
    int32_t FirstPosition;
    int32_t Count;
    int32_t StreamOffset;
    int32_t StreamLength;
    int32_t StartFormat;
    int32_t Ascent;
    int32_t Descent;
    int32_t TextAscent;
    int32_t Height;
    uint8_t Flags;
    // Holds Count + 1 entries, one per position plus the end, copied out of the line's own buffer
    // so a later relayout cannot change the snapshot.
    std::vector<int32_t> Boundaries;

    // The defaulted member-wise comparison lets EXPECT_EQ compare whole layouts, boundary vectors
    // included.
    bool operator==(const TLineImage&) const = default;
};

// Snapshots every line in order, so one layout can be compared with another even when the relayout
// reuses the same TLine objects.
std::vector<TLineImage> Images(const TPar& paragraph)
{
    std::vector<TLineImage> images;
    for (const TLine* line : paragraph.Lines)
        images.push_back({ line->FirstPosition, line->Count, line->StreamOffset, line->StreamLength,
                           line->StartFormat, line->Ascent, line->Descent, line->TextAscent,
                           line->Height, line->Flags,
                           std::vector<int32_t>(line->Boundaries.get(),
                                                line->Boundaries.get() + line->Count + 1) });
    return images;
}

// Runs in several fonts, sizes and styles, tabs and a format change right at a line's
// break point, justified so that finishing matters too.
void BuildMixedParagraph(TParagraphBuilder builder, int32_t arial)
{
    // Attributes stay in force until changed, so later runs combine earlier settings; "AVATAR
    // Wave", for example, is Arial, size 36, italic, not bold, with kerning threshold 16.
    builder.Text("The quick brown fox ")
        .Attr(TCharAttr::Bold, 1)
        .Text("jumps over the ")
        .Attr(TCharAttr::Size, 36)
        .Text("lazy dog, ")
        .Attr(TCharAttr::Bold, 0)
        .Attr(TCharAttr::Font, arial)
        .Text("then a tab")
        .Tab()
        .Text("and more words ")
        .Attr(TCharAttr::Italic, 1)
        .Attr(TCharAttr::KerningThreshold, 16)
        .Text("AVATAR Wave ")
        .Attr(TCharAttr::Size, 20)
        .Text("small text that wraps around ")
        .Attr(TCharAttr::CharSpacing, 20)
        .Text("spaced out ")
        .Attr(TCharAttr::Italic, 0)
        .Text("extraordinarily ")
        .Attr(TCharAttr::Bold, 1)
        .Text("long words here.")
        .End();
}

TEST_F(LayoutTest, LayoutFromAnyLineGivesTheLinesOfAFullLayout)
{
    par->Format[TParAttr::Alignment] = 3;
    par->Format[TParAttr::FirstIndent] = 360;
    BuildMixedParagraph(Build(), GetFontManager().ArialIndex);
    Layout(2600);
    // At width 2600 the mixed text needs at least eight lines; fewer would leave the loop below
    // too few restart points to test.
    ASSERT_GE(LineCount(), 8);
    ExpectLinesCoverParagraph();
    // The reference layout is taken once, and every restart below must reproduce it exactly, flags
    // and boundaries included.
    const std::vector<TLineImage> full = Images(*par);
    // The width is read from the laid-out first line and handed to every restart, so all of them
    // lay out at the same width.
    const int32_t width = Line(0).AvailableWidth;
    for (int32_t n = 1; n < LineCount(); ++n) {
        LayoutParagraphFrom(*par, n, width);
        // The snapshot is of the whole paragraph, so lines before n and lines rebuilt from n are
        // checked alike.
        EXPECT_EQ(Images(*par), full) << "from line " << n;
    }
}

// The zoom widths of every line of a paragraph, measuring each line first.
std::vector<std::vector<int32_t>> ZoomWidths(const TPar& paragraph)
{
    // Each line is measured before its widths are read, and Count widths are copied per line, one
    // fewer than the boundaries.
    std::vector<std::vector<int32_t>> widths;
    for (TLine* line : paragraph.Lines) {
        line->Measure();
        widths.emplace_back(line->ZoomWidths.get(), line->ZoomWidths.get() + line->Count);
    }
    return widths;
}

// Each document measures with its own state: two documents whose line builds and zoom
// passes take turns get the lines and zoom widths that each gets alone.
TEST_F(LayoutTest, DocumentsLaidOutInTurnGetTheLinesTheyGetAlone)
{
    par->Format[TParAttr::Alignment] = 3;
    BuildMixedParagraph(Build(), GetFontManager().ArialIndex);
    // This second document has its own zoom and resolution, so its measurements differ from the
    // fixture document's and state leaking between the two would show up.
    TDoc other;
    other.BaseResolution = 96;
    other.HorzZoom = other.VertZoom = 150;
    // 144 is the base of 96 scaled by the zoom of 150.
    other.HorzResolution = other.VertResolution = 144;
    TPar& otherPar = *other.Par(0);
    otherPar.Format = DefaultParFormat();
    otherPar.Format[TParAttr::FirstIndent] = 720;
    // Its own size, style and font change give it break points unlike those of the main paragraph.
    TParagraphBuilder(otherPar)
        .Attr(TCharAttr::Size, 28)
        .Attr(TCharAttr::Italic, 1)
        .Text("Words of another document, in another size and width, ")
        .Attr(TCharAttr::Font, GetFontManager().ArialIndex)
        .Text("break at other places.")
        .End();

    // Both documents are laid out and measured alone first, before any interleaving, to give the
    // reference results.
    Layout(2600);
    const std::vector<TLineImage> alone = Images(*par);
    const std::vector<std::vector<int32_t>> zoomAlone = ZoomWidths(*par);
    // The other paragraph is laid out through ReformatParagraph at its own width of 3400.
    ReformatParagraph(otherPar, TRelayout::Yes, 3400);
    const std::vector<TLineImage> otherAlone = Images(otherPar);
    const std::vector<std::vector<int32_t>> otherZoomAlone = ZoomWidths(otherPar);
    ASSERT_GE(LineCount(), 8);
    ASSERT_GE(otherPar.Lines.size(), 3u);

    const int32_t width = Line(0).AvailableWidth;
    const int32_t otherWidth = otherPar.Lines.front()->AvailableWidth;
    const auto otherLines = static_cast<int32_t>(otherAlone.size());
    for (int32_t n = LineCount() - 1; n >= 0; --n) {
        LayoutParagraphFrom(*par, n, width);
        LayoutParagraphFrom(otherPar, n % otherLines, otherWidth);
        // Zoom widths are checked only after both documents have been rebuilt, so a build of one
        // that changed state used by the other would show here.
        EXPECT_EQ(ZoomWidths(otherPar), otherZoomAlone) << "from line " << n;
        EXPECT_EQ(ZoomWidths(*par), zoomAlone) << "from line " << n;
    }
    // After all the interleaved restarts, the final lines of both documents still match their solo
    // layouts.
    EXPECT_EQ(Images(*par), alone);
    EXPECT_EQ(Images(otherPar), otherAlone);
}

TEST_F(LayoutTest, LinesComeBackFromThePoolWithTheirBuffers)
{
    Build().Text("one two three four five six seven eight nine ten").End();
    Layout(1500);
    const int32_t lines = LineCount();
    ASSERT_GT(lines, 2);
    std::vector<TLine*> before(par->Lines.begin(), par->Lines.end());
    std::vector<int32_t*> buffers;
    for (const TLine* line : before)
        buffers.push_back(line->Boundaries.get());
    // The pool may already hold lines before this test, so the counts below are taken relative to
    // this value.
    const int32_t pooled = LinePoolCount();

    // TRelayout::No with width 0 only drops the layout: per the checks, every line goes to the
    // pool and both the laid-out and normalised flags are cleared.
    ReformatParagraph(*par, TRelayout::No, 0);
    EXPECT_EQ(LinePoolCount(), pooled + lines);
    EXPECT_EQ(par->Flags & (TPar::pfLaidOut | TPar::pfNormalized), 0);
    Layout(1500);
    // Laying out again at the same width takes exactly as many lines back, which leaves the pool
    // at its starting count.
    EXPECT_EQ(LinePoolCount(), pooled);
    // The lines released last are taken first, and keep their boundary buffers.
    std::vector<TLine*> after(par->Lines.begin(), par->Lines.end());
    std::vector<int32_t*> reused;
    for (const TLine* line : after)
        reused.push_back(line->Boundaries.get());
    // Only the sets of lines and buffers are compared, so both sides are sorted first.
    std::sort(before.begin(), before.end());
    std::sort(after.begin(), after.end());
    EXPECT_EQ(after, before);
    std::sort(buffers.begin(), buffers.end());
    std::sort(reused.begin(), reused.end());
    // Each line must still own the very boundary array it had before the pool round trip.
    EXPECT_EQ(reused, buffers);
}

TEST_F(LayoutTest, InternedFormatsAreStoredOnceInLayoutUnits)
{
    TCharFormat measured = DefaultCharFormat();
    // 192 and 80 are expected back as 24 and 10, each divided by 8 on the way into layout units.
    measured[TCharAttr::Size] = 192;
    measured[TCharAttr::KerningThreshold] = 80;
    TCharFormat bold = measured;
    bold[TCharAttr::Bold] = 1;

    // Interning returns an offset into doc.CharFormatCache; formats that differ get different
    // offsets, and an equal format gets the same offset back.
    const int32_t first = InternCharFormat(doc, measured);
    const int32_t second = InternCharFormat(doc, bold);
    EXPECT_NE(first, second);
    EXPECT_EQ(InternCharFormat(doc, measured), first);
    EXPECT_EQ(InternCharFormat(doc, bold), second);

    TCharFormat cached;
    // Fills cached from the record that starts at the given offset.
    GetCachedCharFormat(doc, cached, second);
    TCharFormat expected = bold;
    expected[TCharAttr::Size] = 24;
    expected[TCharAttr::KerningThreshold] = 10;
    EXPECT_EQ(cached, expected);

    // An offset that starts no record gives the default format.
    for (const int32_t offset : { -92, 1, second + 1, doc.CharFormatCache.Size() }) {
        GetCachedCharFormat(doc, cached, offset);
        EXPECT_EQ(cached, DefaultCharFormat()) << offset;
    }
}

TEST_F(LayoutTest, SavedLayoutComesBackWithItsStream)
{
    Build().Text("original text of the paragraph").End();
    Layout(1500);
    // These are everything the restore must bring back: the same TLine objects, their images, the
    // stream text, the length and the flags.
    const std::vector<TLineImage> original = Images(*par);
    const std::vector<TLine*> lines(par->Lines.begin(), par->Lines.end());
    const std::string stream = StreamText(*par);
    const int32_t length = par->Length();
    const uint16_t flags = par->Flags;

    TSavedParagraphLayout saved;
    // Saving moves the lines out of the paragraph and leaves it not laid out, so the paragraph can
    // be rebuilt and laid out in the meantime.
    SaveParagraphLayout(*par, saved);
    EXPECT_TRUE(par->Lines.empty());
    EXPECT_FALSE(par->Flags & TPar::pfLaidOut);
    // The temporary text and a wide layout overwrite both the stream and the lines, so the checks
    // below show that restoring replaces them.
    Build().Text("temporary").End();
    Layout(9000);

    RestoreParagraphLayout(*par, saved);
    // Compares pointers: the restore gives back the very lines that were saved.
    EXPECT_EQ(std::vector<TLine*>(par->Lines.begin(), par->Lines.end()), lines);
    EXPECT_EQ(Images(*par), original);
    EXPECT_EQ(StreamText(*par), stream);
    EXPECT_EQ(par->Length(), length);
    EXPECT_EQ(par->Flags, flags);
}

TEST_F(LayoutTest, DocumentDropsEveryLayoutAndRenumbersFromTheNotes)
{
    // With the fixture's own paragraph these three make paragraphs 0 to 3.
    for (int i = 0; i < 3; ++i) {
        TPar* added = NewParagraph(&doc);
        added->Format = DefaultParFormat();
        doc.Paragraphs.push_back(added);
    }
    doc.StoryCounts = { 2, 2, 0, 0 };
    for (TPar* paragraph : doc.Paragraphs) {
        TParagraphBuilder(*paragraph).Text("text").End();
        ReformatParagraph(*paragraph, TRelayout::Yes, 9000);
        // Every index is set to -1 first, so any other value afterwards can only come from
        // RenumberParagraphs.
        paragraph->ParagraphIndex = -1;
    }
    // The label is a separate paragraph owned through ListLabel, and the renumber must give it its
    // owner's index.
    doc.Par(3)->ListLabel.reset(NewParagraph(&doc));

    doc.RenumberParagraphs(0);
    EXPECT_EQ(doc.Par(0)->ParagraphIndex, -1) << "box layout numbers the main text";
    EXPECT_EQ(doc.Par(1)->ParagraphIndex, -1);
    EXPECT_EQ(doc.Par(2)->ParagraphIndex, 2);
    EXPECT_EQ(doc.Par(3)->ParagraphIndex, 3);
    EXPECT_EQ(doc.Par(3)->ListLabel->ParagraphIndex, 3);

    // Dropping all layouts leaves each paragraph in the same state that a TRelayout::No reformat
    // leaves.
    doc.InvalidateAllLayouts();
    for (const TPar* paragraph : doc.Paragraphs) {
        EXPECT_TRUE(paragraph->Lines.empty());
        EXPECT_EQ(paragraph->Flags & (TPar::pfLaidOut | TPar::pfNormalized), 0);
    }
}

TEST_F(LayoutTest, SpaceBeforeGoesBelowALeadingPageBreak)
{
    // 240 twips of space show as 16 pixels at 15 twips a pixel, all on the line after the break
    // and none on the break's own line.
    par->SpaceBeforeApplied = 240;
    Build().Special(ccPageBreak).Text("text").End();
    Layout(9000);
    ASSERT_EQ(LineCount(), 2);
    EXPECT_EQ(LineSpaceBeforePixels(Line(0)), 0);
    EXPECT_EQ(LineSpaceBeforePixels(Line(1)), 16);
}

TEST_F(LayoutTest, FirstLineStartsAfterItsListLabel)
{
    // A left indent of 720 with a first indent of -360 puts the first line at 360, where the label
    // stands, with the text after it.
    par->Format[TParAttr::LeftIndent] = 720;
    par->Format[TParAttr::FirstIndent] = -360;
    TPar* label = NewParagraph(&doc);
    label->Format = par->Format;
    label->Flags = TPar::pfListLabel;
    label->LabelOwner = par;
    par->ListLabel.reset(label);
    TParagraphBuilder(*label).Text("1.").Tab().End(0);
    ReformatParagraph(*label, TRelayout::Yes, 9000);
    const TLine& labelLine = *label->Lines.front();
    // The label's width runs from its first boundary to its last, its tab included.
    const int32_t labelWidth = labelLine.LastBoundary() - labelLine.Boundary(0);

    Build().Text("first line of the item, then the second").End();
    // The width is sized to the first clause plus the 720 indent, so the text needs at least two
    // lines.
    Layout(TwipsFor(Measure("first line of the item,")) + 720);
    ASSERT_GE(LineCount(), 2);
    EXPECT_EQ(Line(0).Boundary(0), Units(360) + labelWidth);
    // Later lines start at the left indent alone, with no label before them.
    EXPECT_EQ(Line(1).Boundary(0), Units(720));
}

} // namespace
