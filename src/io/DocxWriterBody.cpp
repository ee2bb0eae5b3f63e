// The stories of a DOCX package: ranges of paragraphs, and each paragraph's content
// stream turned into runs of text and the special run elements.

#include "foundation/CodePages.h"
#include "io/DocxWriter.h"
#include "io/DocxWriterStory.h"
#include "io/SaveState.h"
#include "model/Doc.h"
#include "model/Field.h"
#include "model/Par.h"
#include "model/ParagraphStream.h"
#include "model/Section.h"
#include "model/Style.h"

#include <algorithm>

namespace {

// A run element that holds nothing, or nothing but its "w:rPr", has no content of its own.
// CurrentRun uses this test to drop such a run before it opens the next one.
bool IsRunOnlyProperties(const TXML& element)
{
    if (element.Name() != "w:r")
        return false;
    return element.ChildCount() == 0 ||
           (element.ChildCount() == 1 && element.Children().begin()->Name() == "w:rPr");
}

// True when at least one field of the format differs from NotSet. WriteMarkProperties uses it to
// decide whether the paragraph mark needs an "rPr" at all.
bool AnySet(const TCharFormat& format)
{
    return std::any_of(format.Values.begin(), format.Values.end(),
                       [](int32_t value) { return value != NotSet; });
}

// Characters that the stream keeps as special codes and the file as plain text.
char16_t SpecialCharacter(int32_t code)
{
    // Returns 0 for every code that is not a plain character. WriteSpecial takes that 0 as false
    // and tries the other kinds of code.
    switch (code) {
    case ccNoBreakSpace:
        return u'\u00A0';
    case ccEmDash:
        return u'\u2014';
    case ccEnDash:
        return u'\u2013';
    case ccEnSpace:
        return u'\u2002';
    case ccEmSpace:
        return u'\u2003';
    case ccQuarterEmSpace:
        return u'\u2005';
    default:
        return 0;
    }
}

// The end marks of a paragraph: what stands behind them belongs after the paragraph.
bool IsEndMarkCode(int32_t code)
{
    // The test relies on every end-mark code lying between ccParagraphMark and ccRowEnd in the
    // enumeration.
    return code >= ccParagraphMark && code <= ccRowEnd;
}

// The note-reference style the next runs carry; -1 for none.
int32_t PendingReferenceStyle(const TDocxWriter& writer)
{
    // The footnote flag is checked first, so its style wins when both flags are set.
    if (writer.FootnoteReferencePending)
        return writer.FootnoteReferenceStyle;
    if (writer.EndnoteReferencePending)
        return writer.EndnoteReferenceStyle;
    return -1;
}

bool IsBefore(const TTextPosition& a, const TTextPosition& b)
{
    // Strict: a position equal to b counts as not before it.
    return ComparePositions(a, b) < 0;
}

// Whether the paragraph is the last the story writes: a row's end mark, where a range
// may stop, is no paragraph of its own in the file.
bool IsLastWritten(const TDocxStory& story, int32_t paragraph)
{
    const int32_t last = story.Range.End.Paragraph;
    // For example, a range ending at paragraph 7 that is a row mark makes paragraph 6 the last one
    // written; paragraph 7 itself also counts.
    return paragraph == last || (paragraph + 1 == last && story.Doc.IsRowMarkPar(last));
}

// The main story's final section, unless the range stops short of its end or the
// selection becomes a document of its own (which takes the page setup it is put in).
void WriteFinalSection(TDocxStory& story)
{
    TDoc& doc = story.Doc;
    const TTextPosition& end = story.Range.End;
    // A range end outside the document's paragraphs writes no section.
    if (doc.Flag(dfExportingSelection) || end.Paragraph < 0 || end.Paragraph >= doc.ParCount())
        return;
    // The bounds are refreshed before the lookup, so LastParagraph matches the current paragraphs.
    doc.UpdateSectionBounds();
    const TSection* section = doc.SectionOfParagraph(end.Paragraph);
    // The section is written only when the range ends exactly at the end of the section's last
    // paragraph. An offset short of that paragraph's length writes nothing.
    if (section == nullptr || section->LastParagraph != end.Paragraph ||
        end.Offset != doc.Par(end.Paragraph)->Length())
        return;
    // The "sectPr" goes into the story's container after the last paragraph. EndBlock then closes
    // it like any other body block.
    WriteDocxSectPr(story.Writer, *section, story.Container());
    story.EndBlock();
}

} // namespace

// --- Stories ---------------------------------------------------------------------------

TDocxStory::TDocxStory(TDocxWriter& writer, const TTextRange& range, TXML& container)
    : Writer(writer), Doc(writer.Doc()), Range(range),
      StoryIndex(writer.Doc().StoryOfParagraph(range.Start.Paragraph)),
      OpenFieldsBefore(writer.OpenFields.size()), OwnContainer(&container)
{
    // WritesBody holds only for the main text written into the writer's body. In that case
    // Container() asks the writer for the body each time instead of using the stored pointer.
    // OpenFieldsBefore marks how many fields belong to outer stories, so that closing at the
    // story's end stops there.
    WritesBody = StoryIndex == siMainText && &container == &writer.Body();
}

TXML& TDocxStory::Container()
{
    // The body is fetched afresh from the writer on every call while WritesBody is set.
    return WritesBody ? Writer.Body() : *OwnContainer;
}

void TDocxStory::EndBlock()
{
    // Stories written elsewhere (notes, table cells) end no body block.
    if (WritesBody)
        Writer.EndBodyBlock();
}

void WriteDocxStory(TDocxWriter& writer, const TTextRange& range, TXML& part, TXML& container)
{
    // The current part is saved and restored around the story, so a note written in the middle of
    // a paragraph hands the outer part back afterwards.
    TXML* const outerPart = writer.CurrentPart;
    writer.CurrentPart = &part;
    TDocxStory story(writer, range, container);
    if (story.StoryIndex == siMainText)
        writer.Save().ProgressCount = 1;
    // TableDepth 0 lets WriteDocxRange hand table paragraphs to WriteDocxTable. With -1 (a range
    // within one cell) they are written as plain paragraphs.
    story.TableDepth = RangeExceedsCell(story.Doc, range) ? 0 : -1;
    WriteDocxRange(story, range, container);
    if (story.StoryIndex == siMainText)
        WriteFinalSection(story);
    writer.CurrentPart = outerPart;
}

void WriteDocxNestedStory(TDocxWriter& writer, const TTextRange& range, TXML& part, TXML& container)
{
    // A nested story such as a note's text must not inherit the field-code mode or a pending
    // reference style. The flags are cleared for it and restored afterwards, so the outer
    // paragraph carries on as before.
    const bool fieldCode = writer.FieldCodeRun;
    const bool footnoteReference = writer.FootnoteReferencePending;
    const bool endnoteReference = writer.EndnoteReferencePending;
    writer.FieldCodeRun = false;
    writer.FootnoteReferencePending = false;
    writer.EndnoteReferencePending = false;
    WriteDocxStory(writer, range, part, container);
    writer.FieldCodeRun = fieldCode;
    writer.FootnoteReferencePending = footnoteReference;
    writer.EndnoteReferencePending = endnoteReference;
}

void WriteDocxRange(TDocxStory& story, const TTextRange& range, TXML& container)
{
    TDoc& doc = story.Doc;
    // At a depth of zero or below, paragraphs go into the story's container and each ends a block.
    // At a positive depth they go into the given container without ending blocks.
    const bool topLevel = story.TableDepth <= 0;
    // The last paragraph is clamped to the document, so a range end past the final paragraph stops
    // at that paragraph.
    const int32_t last = std::min(range.End.Paragraph, doc.ParCount() - 1);
    TTextPosition at = range.Start;
    while (at.Paragraph <= last) {
        TPar& par = *doc.Par(at.Paragraph);
        TXML& target = topLevel ? story.Container() : container;
        if (story.TableDepth == 0 && par.IsTableParagraph()) {
            // WriteDocxTable returns the position just after what it wrote. The loop carries on
            // from there.
            at = WriteDocxTable(story, { at, range.End }, target);
            story.EndBlock();
            // A table that reaches or passes the range's end finishes the range.
            if (!IsBefore(at, range.End))
                break;
            // A position left at the end of its paragraph moves to the start of the next
            // paragraph, so no empty remainder is written as a paragraph.
            if (at.Offset >= doc.Par(at.Paragraph)->Length())
                at = { at.Paragraph + 1, 0 };
            continue;
        }
        // Only the range's final paragraph is cut at the end offset; the others run to their full
        // length. Only the first paragraph starts past offset 0.
        const int32_t to = at.Paragraph == range.End.Paragraph ? range.End.Offset : par.Length();
        WriteDocxParagraph(story, at.Paragraph, at.Offset, to, target);
        if (topLevel)
            story.EndBlock();
        if (story.StoryIndex == siMainText) {
            // Progress is counted per written paragraph of the main text only.
            ++story.Writer.Save().ProgressCount;
            story.Writer.Save().UpdateSaveProgress();
        }
        at = { at.Paragraph + 1, 0 };
    }
}

// --- Paragraphs ------------------------------------------------------------------------

int32_t DocxParagraphStyle(const TDocxWriter& writer, const TPar& par)
{
    const int32_t style = par.Format[TParAttr::Style];
    // An index outside the writer's style list, negative ones included, counts as no style (-1).
    return style >= 0 && style < writer.Styles.Count() ? style : -1;
}

void WriteDocxParagraph(TDocxStory& story, int32_t paragraph, int32_t from, int32_t to,
                        TXML& container)
{
    TDocxParagraphWriter(story, paragraph, from, to, container).Write();
}

// The "p" element is added as the object is built. The paragraph is therefore in the container
// even when it ends up empty.
TDocxParagraphWriter::TDocxParagraphWriter(TDocxStory& story, int32_t paragraph, int32_t from,
                                           int32_t to, TXML& container)
    : Story(story), Writer(story.Writer), Doc(story.Doc), Paragraph(container.AddChildW("p")),
      m_index(paragraph), m_par(*story.Doc.Par(paragraph)), m_from(from), m_to(to),
      m_lastOfStory(IsLastWritten(story, paragraph))
{}

void TDocxParagraphWriter::Write()
{
    // Properties come first because "pPr" must be the paragraph's first child. m_format is reset
    // before WriteItems because SkipToStart applies the formats that stand before the start offset
    // onto it.
    NormalizeParagraphStream(m_par);
    WriteParagraphProperties();
    m_format = DefaultCharFormat();
    WriteItems();
    if (m_lastOfStory) {
        // The range stops inside these fields: they end with it.
        while (Writer.OpenFields.size() > Story.OpenFieldsBefore)
            CloseField(*Writer.OpenFields.back());
    }
    // EndRun flushes the last pending text before the mark properties read the final m_format.
    EndRun();
    WriteMarkProperties();
    // The section properties are added last inside "pPr", after the mark's "rPr".
    if (m_endedSection != nullptr)
        WriteDocxSectPr(Writer, *m_endedSection, ParagraphProperties());
}

void TDocxParagraphWriter::WriteParagraphProperties()
{
    TParFormat format = m_par.Format;
    const int32_t style = DocxParagraphStyle(Writer, m_par);
    // Only the attributes that differ from the resolved style are written.
    if (style >= 0)
        StripEqualParFormat(format, Writer.Styles[style].ResolvedPar);
    // The style index is put back after the strip, so "pStyle" is still written when the rest
    // matches the style.
    format[TParAttr::Style] = m_par.Format[TParAttr::Style];
    m_pPr = WriteDocxParProps(Writer, format, Paragraph);
}

TXML& TDocxParagraphWriter::ParagraphProperties()
{
    // m_pPr is null when WriteDocxParProps found nothing to write. The element is then created
    // here, before the first child if there is one, so it still leads the paragraph.
    if (m_pPr == nullptr) {
        const TXML* first = Paragraph.ChildCount() > 0 ? &*Paragraph.Children().begin() : nullptr;
        m_pPr = &Paragraph.InsertChildW("pPr", first);
    }
    return *m_pPr;
}

// The paragraph mark's own formatting, where it differs from the paragraph style's. It
// stands in "pPr" before a section's properties, which the paragraph's end adds later.
void TDocxParagraphWriter::WriteMarkProperties()
{
    // m_format now holds the format in force after the paragraph's last item, which is the mark's
    // format.
    TCharFormat format = m_format;
    const int32_t style = DocxParagraphStyle(Writer, m_par);
    if (style >= 0)
        StripEqualCharFormat(format, Writer.Styles[style].ResolvedChar);
    // The mark never names a character style.
    format[TCharAttr::CharStyle] = NotSet;
    if (AnySet(format))
        WriteDocxRunProps(Writer, format, ParagraphProperties());
}

void TDocxParagraphWriter::WriteItems()
{
    // The items are copied into a vector so that WriteTag can look ahead from an index.
    std::vector<TStreamItem> items;
    for (const TStreamItem& item : TStreamItems(m_par))
        items.push_back(item);
    const size_t first = SkipToStart(items);
    const size_t end = EndOfWritten(items);
    // The code page follows the font in force at the start offset. SetFormatField updates it
    // afterwards.
    m_codePage = Writer.Save().GetFontCodePage(m_format[TCharAttr::Font]);

    // These are field ends deferred from the previous paragraph because they stood after its end
    // mark. They are closed here, before any of this paragraph's content.
    for (const TField* field : Story.PendingFieldEnds)
        CloseField(*field);
    Story.PendingFieldEnds.clear();

    for (size_t i = first; i < end; ++i) {
        const TStreamItem& item = items[i];
        if (item.IsTag()) {
            WriteTag(items, i, end);
            continue;
        }
        const int32_t start = std::max(item.Position, m_from);
        // Text items are clipped to [m_from, m_to); tags are not. For example, an item at position
        // 10 of length 8 with m_from 12 and m_to 15 writes bytes 2 to 4 of the item: start 12,
        // stop 15, three bytes.
        const int32_t stop = std::min(item.Position + item.Length, m_to);
        if (start < stop)
            WriteBytes(item.Bytes + (start - item.Position), stop - start);
    }
}

// The first item at or after the start offset; the formats before it only set the
// format the text starts with.
size_t TDocxParagraphWriter::SkipToStart(const std::vector<TStreamItem>& items)
{
    size_t first = 0;
    for (; first < items.size(); ++first) {
        const TStreamItem& item = items[first];
        // A tag with no positions counts as one wide. A tag at exactly m_from therefore stops the
        // scan and is written, and a text item stops the scan when its span reaches past m_from.
        if (item.Position + std::max(item.Positions(), 1) > m_from)
            break;
        // Only character-format tags before the start are applied, with the kind used as the
        // attribute index. Fields and objects before the start are skipped.
        if (item.IsTag() && item.Tag.Kind <= tkLastCharAttr)
            m_format[item.Tag.Kind] = item.Tag.Value;
    }
    return first;
}

// One past the last item of a position before the end offset, then over the field ends
// that follow it directly.
size_t TDocxParagraphWriter::EndOfWritten(const std::vector<TStreamItem>& items) const
{
    size_t end = 0;
    // end ends up one past the last positioned item that starts before m_to. Zero-width tags after
    // it are dropped, apart from the field ends that follow it directly.
    for (size_t i = 0; i < items.size(); ++i)
        if (items[i].Positions() > 0 && items[i].Position < m_to)
            end = i + 1;
    while (end < items.size() && items[end].IsTag() && items[end].Tag.Kind == tkFieldEnd)
        ++end;
    return end;
}

void TDocxParagraphWriter::WriteTag(const std::vector<TStreamItem>& items, size_t i, size_t end)
{
    const TParTag tag = items[i].Tag;
    switch (tag.Kind) {
    case tkSpecialChar:
        WriteSpecial(tag.Value);
        break;
    case tkUnicodeChar: {
        // Only the low 16 bits are kept, as one UTF-16 unit.
        const char16_t unit = static_cast<char16_t>(tag.Value & 0xFFFF);
        AppendText({ &unit, 1 });
        break;
    }
    case tkSectionBreak:
        // Content after a section break lies past the paragraph's end, so WriteFieldEnd defers
        // field ends from here on.
        m_endMarkPassed = true;
        // Only the main text has sections.
        if (Story.StoryIndex == siMainText)
            m_endedSection = Doc.SectionById(tag.Value);
        break;
    case tkCellEnd:
    case tkRowEnd:
        m_endMarkPassed = true;
        break;
    case tkPicture:
    case tkOleObject:
        if (TDocObject* object = Doc.ObjectById(tag.Value)) {
            // Flushing first closes the current "t". Text after the drawing then starts a new "t"
            // behind it instead of joining the earlier one.
            FlushText();
            WriteDocxDrawing(Writer, *object, CurrentRun());
        }
        break;
    case tkFieldStart:
        if (const TField* field = Doc.FieldById(tag.Value)) {
            // A reference mark's run carries the mark's own formatting.
            if (field->Kind == fkNoteReference)
                for (size_t k = i + 1;
                     k < end && items[k].IsTag() && items[k].Tag.Kind <= tkLastCharAttr; ++k)
                    SetFormatField(items[k].Tag.Kind, items[k].Tag.Value);
            WriteFieldStart(*field);
        }
        break;
    case tkFieldEnd:
        if (const TField* field = Doc.FieldById(tag.Value))
            WriteFieldEnd(*field);
        break;
    default:
        // Kinds up to tkLastCharAttr are format changes; any other unknown kind is ignored.
        if (tag.Kind <= tkLastCharAttr)
            SetFormatField(tag.Kind, tag.Value);
        break;
    }
}

// Bytes of the stream in the current font's code page; control bytes carry nothing.
void TDocxParagraphWriter::WriteBytes(const uint8_t* bytes, int32_t count)
{
    int32_t i = 0;
    while (i < count) {
        int32_t stop = i;
        // Each stretch of bytes of 32 or above is converted in one piece. For example, the bytes
        // "ab", then 9, then "c" append "ab", skip the 9 and append "c". Both pieces go into the
        // same "t".
        while (stop < count && bytes[stop] >= 32)
            ++stop;
        if (stop > i)
            AppendText(AnsiToWide(
                { reinterpret_cast<const char*>(bytes + i), static_cast<size_t>(stop - i) },
                m_codePage));
        // When bytes[i] is a control byte, stop equals i, and i + 1 keeps the loop moving.
        i = std::max(stop, i + 1);
        while (i < count && bytes[i] < 32)
            ++i;
    }
}

void TDocxParagraphWriter::SetFormatField(int32_t field, int32_t value)
{
    // An unchanged value returns early, so a repeated format tag does not split the run.
    if (m_format[field] == value)
        return;
    m_format[field] = value;
    // The next content then opens a new run with the new properties.
    EndRun();
    if (field == static_cast<int32_t>(TCharAttr::Font))
        m_codePage = Writer.Save().GetFontCodePage(value);
}

void TDocxParagraphWriter::WriteSpecial(int32_t code)
{
    if (const char16_t character = SpecialCharacter(code)) {
        AppendText({ &character, 1 });
        return;
    }
    // End marks write nothing; they only mark that later field ends belong after the paragraph.
    if (IsEndMarkCode(code)) {
        m_endMarkPassed = true;
        return;
    }
    switch (code) {
    case ccColumnBreak:
        AppendRunElement("br").AddWAttr("type", "column");
        break;
    case ccLineBreak:
        AppendRunElement("br").AddWAttr("type", "textWrapping");
        break;
    case ccPageBreak:
        AppendRunElement("br").AddWAttr("type", "page");
        break;
    case ccTab:
        AppendRunElement("tab");
        break;
    case ccNoBreakHyphen:
        AppendRunElement("noBreakHyphen");
        break;
    case ccOptionalHyphen:
        AppendRunElement("softHyphen");
        break;
    case ccNoteNumber:
        // The number a note's text starts with; in other stories it has no meaning.
        if (Story.StoryIndex == siFootnotes)
            AppendRunElement("footnoteRef");
        else if (Story.StoryIndex == siEndnotes)
            AppendRunElement("endnoteRef");
        break;
    default:
        // Codes not listed write nothing.
        break;
    }
}

// --- Runs ------------------------------------------------------------------------------

// What a run's properties are written against: the paragraph style's formatting, and
// over it a pending note-reference style's own.
TCharFormat TDocxParagraphWriter::RunBase() const
{
    const int32_t style = DocxParagraphStyle(Writer, m_par);
    // Without a valid paragraph style, the base is all unset and every set attribute of the run is
    // written.
    TCharFormat base = style >= 0 ? Writer.Styles[style].ResolvedChar : UnsetCharFormat();
    const int32_t reference = PendingReferenceStyle(Writer);
    // Only the reference style's own differences are laid over the base, so properties that style
    // supplies are not repeated on the run.
    if (reference >= 0 && reference < Writer.Styles.Count() &&
        Writer.Styles[reference].Style != nullptr) {
        const TCharFormat& own = Writer.Styles[reference].Style->CharDiffs;
        for (int i = 0; i < TCharFormat::Count; ++i)
            if (own[i] != NotSet)
                base[i] = own[i];
    }
    return base;
}

TXML& TDocxParagraphWriter::CurrentRun()
{
    if (m_run != nullptr)
        return *m_run;
    // A run left with nothing but its properties is removed before the new run is added.
    if (const TXML* last = Paragraph.LastChild(); last != nullptr && IsRunOnlyProperties(*last))
        Paragraph.RemoveLastChild();
    m_run = &Paragraph.AddChildW("r");
    TCharFormat format = m_format;
    // Only what differs from RunBase goes into the run's "rPr".
    StripEqualCharFormat(format, RunBase());
    // Character styles reach the run as its direct formatting; only the note-reference
    // styles are named.
    const int32_t reference = PendingReferenceStyle(Writer);
    // Any other character style is cleared here, so no "rStyle" is written for it.
    format[TCharAttr::CharStyle] = reference >= 0 ? reference : NotSet;
    // Runs of a field's code are written without a font.
    if (Writer.FieldCodeRun)
        format[TCharAttr::Font] = NotSet;
    WriteDocxRunProps(Writer, format, *m_run);
    return *m_run;
}

void TDocxParagraphWriter::AppendText(std::u16string_view text)
{
    // The "t" element is added at the first text, so it keeps its place among the run's elements.
    // Its text is set once, in FlushText.
    if (m_text == nullptr)
        m_text = &CurrentRun().AddChildW("t");
    m_pendingText += text;
}

TXML& TDocxParagraphWriter::AppendRunElement(std::string_view name)
{
    // Flushing first puts later text into a new "t" after this element.
    FlushText();
    return CurrentRun().AddChildW(name);
}

void TDocxParagraphWriter::FlushText()
{
    // With no open "t", there is nothing to set; the buffer is still cleared.
    if (m_text != nullptr)
        m_text->SetText(m_pendingText);
    m_text = nullptr;
    m_pendingText.clear();
}

void TDocxParagraphWriter::EndRun()
{
    FlushText();
    // The next content opens a fresh run through CurrentRun, which writes properties from the
    // current m_format.
    m_run = nullptr;
}
