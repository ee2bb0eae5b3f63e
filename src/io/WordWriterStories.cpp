/*
 * Writes the footnote, endnote and header stories that follow the main text, records where each
 * note and each header or footer starts within its story, and builds the hidden bookmarks the main
 * text ends with. WriteNotesStory fills the notes' TextCps, and WriteHeadersStory fills
 * Marks.HeaderCps. Both also set the writer's StoryLengths entry for their story. WriteHeaderPlc
 * only copies HeaderCps into the table stream, so it must run after WriteHeadersStory.
 * MakeHiddenBookmarks composes bookmark names and a position and writes nothing.
 */
#include "io/WordWriterStories.h"

#include "io/SaveState.h"
#include "io/WordDocWriter.h"
#include "io/WordWriterStyles.h"
#include "io/WordWriterText.h"
#include "model/Doc.h"
#include "model/Field.h"
#include "model/Par.h"
#include "model/Section.h"

#include <algorithm>
#include <string>

namespace {

// The six note separator stories come first in the header story: the footnotes' three
// (separator, continuation separator, continuation notice), then the endnotes'.
constexpr int32_t NoteSeparatorStories = 6;
constexpr int32_t StoriesPerSeparatorKind = 3;
constexpr uint8_t FootnoteSeparatorShown = 1;
constexpr uint8_t EndnoteSeparatorShown = 2;
// A hidden separator is stored as a story of two empty paragraphs.
constexpr int BlankParagraphsOfHiddenSeparator = 2;

// Past the last character of the notes story, a position readers ignore.
constexpr uint32_t NotesFinalCpBeyondStory = 3;

// Stories 0 to 2 test the footnote bit (1) and stories 3 to 5 the endnote bit (2). With flags 1,
// only stories 3 to 5 count as hidden.
bool SeparatorHidden(const TDoc& doc, int32_t story)
{
    const uint8_t shown =
        story < StoriesPerSeparatorKind ? FootnoteSeparatorShown : EndnoteSeparatorShown;
    return (doc.NoteSeparatorFlags & shown) == 0;
}

// The header or footer of each section and slot that the file keeps; nullptr for the
// others.
std::vector<std::array<TField*, HeaderFooterSlotCount>>
SavedHeadersFooters(const TSaveState& save, const std::vector<TSection*>& sections)
{
    // One slot array per section, in the order of sections. A slot stays null where the section
    // has no container or SavesHeaderFooter declines it.
    std::vector<std::array<TField*, HeaderFooterSlotCount>> saved;
    for (const TSection* section : sections) {
        std::array<TField*, HeaderFooterSlotCount>& slots = saved.emplace_back();
        for (size_t slot = 0; slot < slots.size(); ++slot) {
            TField* container = section->HeadersFooters[slot];
            if (container != nullptr && SavesHeaderFooter(save, *section, *container))
                slots[slot] = container;
        }
    }
    return saved;
}

std::u16string Decimal(int32_t value)
{
    // Each ASCII digit, or a leading '-', is widened to one char16_t, so 12 becomes u"12".
    const std::string digits = std::to_string(value);
    return { digits.begin(), digits.end() };
}

} // namespace

bool WriteNotesStory(TWordTextWriter& text, TWordDocWriter& writer, TWordStoryKind story)
{
    const bool endnotes = story == TWordStoryKind::Endnotes;
    TWordNotes& notes = writer.Marks.NotesOf(endnotes);
    if (notes.IsEmpty())
        return false;
    TDoc& doc = writer.Doc();
    text.StartStory(story);
    uint32_t written = 0;
    for (TField* container : notes.Containers) {
        // Start CPs are relative to the story and summed from WriteStoryRange's counts. Notes of 5
        // and 8 characters give TextCps 0, 5, 13, then 16. StoryLengths gets 14, one more than the
        // notes' text.
        notes.TextCps.push_back(written);
        written += text.WriteStoryRange(doc.GetFieldRange(container));
    }
    notes.TextCps.push_back(written);
    text.EndParagraphRuns(doc.StoryLast(endnotes ? siEndnotes : siFootnotes));
    notes.TextCps.push_back(written + NotesFinalCpBeyondStory);
    writer.StoryLengths[static_cast<size_t>(story)] = written + 1;
    return true;
}

bool WriteHeadersStory(TWordTextWriter& text, TWordDocWriter& writer)
{
    TDoc& doc = writer.Doc();
    const TSaveState& save = writer.Save();
    // When a selection is exported while a header or footer is being edited, no header story is
    // written.
    if (doc.Flag(dfExportingSelection) && doc.EditedHeaderFooter != nullptr)
        return false;
    doc.UpdateSectionBounds();
    doc.UpdateFieldList();
    const std::vector<TSection*> sections = doc.SectionsOfRange(save.Options.Range);
    const auto saved = SavedHeadersFooters(save, sections);
    const bool anySaved = std::any_of(saved.begin(), saved.end(), [](const auto& slots) {
        return std::any_of(slots.begin(), slots.end(), [](TField* f) { return f != nullptr; });
    });
    // Stories 0 and 5 stand for the footnote and endnote bits, since each kind's three stories
    // share one bit.
    const bool separatorHidden =
        SeparatorHidden(doc, 0) || SeparatorHidden(doc, NoteSeparatorStories - 1);
    if (!anySaved && !separatorHidden)
        return false;

    text.StartStory(TWordStoryKind::Headers);
    std::vector<uint32_t>& cps = writer.Marks.HeaderCps;
    // The CP is taken relative to the story start. A shown separator writes nothing, so two equal
    // consecutive CPs mark it as an empty story.
    const auto record = [&] { cps.push_back(text.Cp() - text.StoryStartCp()); };
    for (int32_t story = 0; story < NoteSeparatorStories; ++story) {
        record();
        if (SeparatorHidden(doc, story)) {
            for (int mark = 0; mark < BlankParagraphsOfHiddenSeparator; ++mark)
                text.WriteBlankParagraph();
        }
    }
    // This record marks the start of the first slot, and every slot records its end, empty or not.
    // With s sections, HeaderCps ends up with 8 + s × HeaderFooterSlotCount entries.
    record();
    for (const auto& slots : saved) {
        for (TField* container : slots) {
            if (container != nullptr) {
                const TTextRange range = doc.GetFieldRange(container);
                text.WriteStoryRange(range);
                // The end paragraph is clamped into the document, so a range ending past the last
                // paragraph uses the last one.
                text.EndParagraphRuns(std::clamp(range.End.Paragraph, 0, doc.ParCount() - 1));
            }
            record();
        }
    }
    // The story ends with a paragraph of its own.
    text.EndParagraphRuns(doc.StoryLast(siHeadersFooters));
    record();
    // The last recorded CP, taken after the closing paragraph, is the story's length.
    writer.StoryLengths[static_cast<size_t>(TWordStoryKind::Headers)] = cps.back();
    return true;
}

void WriteHeaderPlc(TWordDocWriter& writer)
{
    // The position is taken before appending; MarkPair records it against fpPlcfHdd with the table
    // as it stands after the CPs.
    const uint32_t fc = writer.Table.Position();
    for (const uint32_t cp : writer.Marks.HeaderCps)
        writer.Table.AppendLong(cp);
    writer.Fib.MarkPair(fpPlcfHdd, fc, writer.Table);
}

TWordHiddenBookmarks MakeHiddenBookmarks(TSaveState& save, const TWordPictureBullets& bullets)
{
    TWordHiddenBookmarks hidden;
    TDoc& doc = save.Doc;
    hidden.Pictures = bullets.Pictures;
    if (SaveKeepsCaret(save)) {
        const TTextPosition& caret = SavedCaretOf(doc);
        // A caret at paragraph 0, offset 0 gets no bookmark. A caret at paragraph 3, offset 7 is
        // named _CursorPos_3_7.
        if (caret.Paragraph > 0 || caret.Offset > 0)
            hidden.Caret = u"_CursorPos_" + Decimal(caret.Paragraph) + u"_" + Decimal(caret.Offset);
    }
    if (SaveKeepsWritingTarget(save) && doc.WritingTarget.IsSet()) {
        const TWritingTarget& target = doc.WritingTarget;
        hidden.WritingTarget = u"_WritingTarget_" + Decimal(target.Kind) + u"_" +
                               Decimal(target.Amount) + u"_" + Decimal(target.StartCount);
    }
    // With no bookmarks, or no paragraphs to place them in, At keeps its default.
    if (hidden.IsEmpty() || doc.ParCount() == 0)
        return hidden;
    const TTextRange& range = save.Options.Range;
    const int32_t last = std::clamp(range.End.Paragraph, 0, doc.ParCount() - 1);
    const int32_t lastPosition = std::max(doc.Par(last)->Length() - 1, 0);
    // The bookmarks go at the saved range's end, clamped to the last paragraph's last position. A
    // 10-character paragraph with End.Offset 15 gives offset 9.
    hidden.At = { last, std::min(lastPosition, range.End.Offset) };
    return hidden;
}
