#pragma once

// What the DOCX writer's story parts share: the state of one story being written, the
// paragraph writer that turns a content stream into runs, and the walkers of ranges,
// tables and sections.

#include "io/DocxWriter.h"
#include "model/Formats.h"
#include "model/TextPosition.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class TDoc;
class TField;
class TPar;
class TSection;
struct TStreamItem;

// One story (the main text, a note, a header or footer) being written.
struct TDocxStory
{
    TDocxStory(TDocxWriter& writer, const TTextRange& range, TXML& container);

    // Where the next top-level paragraph or table goes: the body is fetched anew for
    // every block, as a finished batch of blocks leaves it.
    TXML& Container();
    // After each top-level paragraph or table: the body may turn it into bytes.
    void EndBlock();

    TDocxWriter& Writer;
    TDoc& Doc;
    TTextRange Range;
    int32_t StoryIndex;
    // 0, 1 inside a table's cell, or -1 when the whole range lies inside one cell and no
    // table is written as a table.
    int32_t TableDepth { 0 };
    // Fields whose end stood behind a paragraph's last mark: closed in the next paragraph.
    std::vector<const TField*> PendingFieldEnds;
    // The open fields of the writer before this story began: only those opened since are
    // this story's to close.
    size_t OpenFieldsBefore { 0 };
    bool WritesBody { false };
    TXML* OwnContainer { nullptr };
};

// The paragraphs of a range of the story into container; table rows start a table
// unless the story is already inside one.
void WriteDocxRange(TDocxStory& story, const TTextRange& range, TXML& container);
// The paragraph's positions [from, to) as a "p" in container.
void WriteDocxParagraph(TDocxStory& story, int32_t paragraph, int32_t from, int32_t to,
                        TXML& container);
// The rows of the table that holds range.Start, as far as the range reaches, as a
// "tbl" in container; returns where the range goes on after the table.
TTextPosition WriteDocxTable(TDocxStory& story, const TTextRange& range, TXML& container);

// The section's "sectPr", with its header and footer parts, appended to parent.
void WriteDocxSectPr(TDocxWriter& writer, const TSection& section, TXML& parent);
// The nested story of a note, header or footer: the writer's run state is the outer
// paragraph's again afterwards.
void WriteDocxNestedStory(TDocxWriter& writer, const TTextRange& range, TXML& part,
                          TXML& container);

// Turns one paragraph's content stream into runs, keeping the run that the next text
// goes to.
class TDocxParagraphWriter
{
public:
    TDocxParagraphWriter(TDocxStory& story, int32_t paragraph, int32_t from, int32_t to,
                         TXML& container);
    void Write();

    // The run the next item goes to, made with the current format when there is none.
    TXML& CurrentRun();
    // Text for the current run's last "t"; set on the element when the run ends.
    void AppendText(std::u16string_view text);
    // An element of its own in the current run ("tab", "br").
    TXML& AppendRunElement(std::string_view name);
    // The next item starts a new run.
    void EndRun();

    // --- Fields (DocxWriterFields.cpp).
    void WriteFieldStart(const TField& field);
    // The end mark of a field; carried into the next paragraph when it stands behind this
    // one's mark.
    void WriteFieldEnd(const TField& field);
    // Closes the field now, by kind, and takes it out of the open fields.
    void CloseField(const TField& field);

    TDocxStory& Story;
    TDocxWriter& Writer;
    TDoc& Doc;
    TXML& Paragraph;

private:
    void WriteParagraphProperties();
    void WriteItems();
    size_t SkipToStart(const std::vector<TStreamItem>& items);
    size_t EndOfWritten(const std::vector<TStreamItem>& items) const;
    void WriteTag(const std::vector<TStreamItem>& items, size_t i, size_t end);
    void WriteBytes(const uint8_t* bytes, int32_t count);
    void WriteSpecial(int32_t code);
    void SetFormatField(int32_t field, int32_t value);
    void WriteMarkProperties();
    TXML& ParagraphProperties();
    void FlushText();
    TCharFormat RunBase() const;
    void WriteNote(const TField& reference);
    void AddFieldCharRun(std::string_view type);
    void AddInstructionRun(std::u16string_view instruction);

    int32_t m_index;
    TPar& m_par;
    int32_t m_from;
    int32_t m_to;
    bool m_lastOfStory;
    TCharFormat m_format;
    // Past a mark that ends the paragraph (its mark, a section break, a cell's end):
    // field ends behind it belong to the next paragraph.
    bool m_endMarkPassed { false };
    int32_t m_codePage { 1252 };
    TXML* m_pPr { nullptr };
    TXML* m_run { nullptr };
    TXML* m_text { nullptr };
    std::u16string m_pendingText;
    const TSection* m_endedSection { nullptr };
};

// A paragraph's style as an index into the writer's styles; -1 when it names none.
int32_t DocxParagraphStyle(const TDocxWriter& writer, const TPar& par);
