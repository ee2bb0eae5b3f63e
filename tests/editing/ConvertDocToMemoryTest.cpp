#include "editing/InsertMemoryFormat.h"
#include "model/Doc.h"
#include "model/Field.h"
#include "model/Par.h"
#include "support/ParagraphBuilder.h"

#include <map>
#include <memory>
#include <string>
#include <string_view>

#include <gtest/gtest.h>

namespace {

// Paragraphs are written as marked text: "<A" is the start marker of field A, ">A" its
// end marker; everything else is text. Field names are capital letters.
class ConvertDocToMemoryTest : public testing::Test
{
protected:
    ConvertDocToMemoryTest()
    {
        for (TDoc* d : { &doc, source.get() }) {
            d->Par(0)->Format = DefaultParFormat();
            TParagraphBuilder(*d->Par(0)).End();
        }
        doc.TypingFormat = DefaultCharFormat();
        doc.TypingAfter = DefaultCharFormat();
    }

    TField* Make(TDoc& d, char name, uint8_t kind)
    {
        auto field = std::make_unique<TField>();
        field->Kind = kind;
        TField* made = field.get();
        d.FieldTable.Add(std::move(field));
        m_fields[name] = made;
        return made;
    }

    // A footnote: reference mark `reference` pointing at text container `container`.
    void Footnote(TDoc& d, char reference, char container)
    {
        TField* text = Make(d, container, fkNoteText);
        TField* mark = Make(d, reference, fkNoteReference);
        mark->NoteContainer = text;
        text->ReferenceMark = mark;
    }

    // Writes paragraph i of the story, adding paragraphs to the story as needed.
    void Write(TDoc& d, int32_t i, std::string_view marked, int32_t story = siMainText)
    {
        while (d.StoryCounts[static_cast<size_t>(story)] <= i) {
            TPar* par = NewParagraph(&d);
            par->Format = DefaultParFormat();
            d.Paragraphs.insert(d.Paragraphs.begin() + d.StoryFirst(story) +
                                    d.StoryCounts[static_cast<size_t>(story)],
                                par);
            ++d.StoryCounts[static_cast<size_t>(story)];
        }
        TParagraphBuilder builder(*d.Par(d.StoryFirst(story) + i));
        for (size_t at = 0; at < marked.size(); ++at) {
            const char c = marked[at];
            if (c == '<' || c == '>') {
                builder.Tag(c == '<' ? tkFieldStart : tkFieldEnd, m_fields.at(marked[++at])->Id);
            } else {
                builder.Text(std::string(1, c));
            }
        }
        builder.End();
        d.SetFlag(dfFieldListDirty, true); // as every edit of markers does
    }

    // The story's characters, "|" between paragraphs, without the marks.
    std::string StoryText(int32_t story)
    {
        std::string text;
        for (int32_t p = doc.StoryFirst(story); p <= doc.StoryLast(story); ++p) {
            const TPar& par = *doc.Par(p);
            if (!text.empty() || p > doc.StoryFirst(story))
                text += "|";
            text.append(reinterpret_cast<const char*>(par.Codes.Data()),
                        static_cast<size_t>(std::max(0, par.Length() - 1)));
        }
        return text;
    }

    // The text a field's range covers in the target, within one paragraph.
    std::string FieldText(char name)
    {
        TField* field = m_fields.at(name);
        if (doc.FieldById(field->Id) != field)
            return "not in the target";
        const TTextRange range = doc.GetFieldRange(field);
        if (range.Start.Paragraph != range.End.Paragraph)
            return "spans paragraphs";
        const TPar& par = *doc.Par(range.Start.Paragraph);
        return std::string(reinterpret_cast<const char*>(par.Codes.Data()) + range.Start.Offset,
                           static_cast<size_t>(range.End.Offset - range.Start.Offset));
    }

    int32_t StoryOf(char name)
    {
        const int32_t p = doc.GetFieldRange(m_fields.at(name)).Start.Paragraph;
        for (int32_t story = siMainText; story <= siEndnotes; ++story) {
            if (p >= doc.StoryFirst(story) && p <= doc.StoryLast(story))
                return story;
        }
        return -1;
    }

    static TTextPosition At(int32_t paragraph, int32_t offset)
    {
        TTextPosition position;
        MakePosition(paragraph, offset, position);
        return position;
    }

    TDoc doc;
    std::unique_ptr<TDoc> source { std::make_unique<TDoc>() };
    std::map<char, TField*> m_fields;
};

} // namespace

// The note texts of the taken references arrive in the target's note stories ahead
// of the caller's insertion, without moving the caller's caret or format; a note whose
// reference stays behind does not come along; once everything is in, the notes stand
// in the order of their references.
TEST_F(ConvertDocToMemoryTest, TakenNotesArriveWithTheirReferences)
{
    Footnote(doc, 'T', 'O');
    Write(doc, 0, "x<T1>Ty");
    Write(doc, 0, "<Oold>O", siFootnotes);

    Footnote(*source, 'R', 'N');
    Footnote(*source, 'S', 'M');
    Footnote(*source, 'E', 'F');
    m_fields.at('F')->Endnote = 1;
    Write(*source, 0, "a<R2>R<Ei>Eb");
    Write(*source, 1, "c");
    Write(*source, 2, "d<S3>S");
    Write(*source, 0, "<Nnew>N", siFootnotes);
    Write(*source, 1, "<Mother>M", siFootnotes);
    Write(*source, 0, "<Fend>F", siEndnotes);

    const TTextPosition caret = At(0, 4);
    doc.Caret = caret;
    doc.CurrentCharFormat = DefaultCharFormat();
    doc.CurrentCharFormat[TCharAttr::Bold] = 1;
    const TCharFormat format = doc.CurrentCharFormat;

    TMemory memory;
    doc.ConvertDocToMemory(*source, 1, memory);
    EXPECT_EQ(ComparePositions(doc.Caret, caret), 0);
    EXPECT_TRUE(doc.CurrentCharFormat == format) << "the caller's insertion keeps its format";
    EXPECT_FALSE(doc.Flag(dfLiftEveryStartMarker));
    EXPECT_FALSE(doc.Flag(dfNoNoteReordering));
    EXPECT_EQ(StoryText(siFootnotes), "new|old");
    EXPECT_EQ(StoryText(siEndnotes), "end");
    source.reset(); // consumed by the conversion

    doc.InsertMemory(memory, caret, CountParagraphEnds(memory), siMainText, 0);
    EXPECT_EQ(StoryText(siMainText), "x1ya2ib|c");
    EXPECT_EQ(StoryText(siFootnotes), "old|new") << "notes follow their references";
    EXPECT_EQ(FieldText('R'), "2");
    EXPECT_EQ(FieldText('N'), "new");
    EXPECT_EQ(StoryOf('N'), siFootnotes);
    EXPECT_EQ(m_fields.at('R')->NoteContainer, m_fields.at('N'));
    EXPECT_EQ(FieldText('O'), "old");
    EXPECT_EQ(FieldText('F'), "end");
    EXPECT_EQ(StoryOf('F'), siEndnotes);
}
