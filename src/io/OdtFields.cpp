// Notes and fields of an ODT package. A note's text stands inline in the file; here it
// becomes a story of its own, tied to its reference in the text by fields. Field elements
// become fields whose result is the text the file shows. After the body, the links of
// tables of contents find their headings, and chapter fields the styles that headings
// of their level use most.

#include "formats/ReaderLimits.h"
#include "foundation/CodePages.h"
#include "io/OdtReader.h"
#include "io/OpenState.h"
#include "io/ReaderRoutines.h"
#include "model/Doc.h"
#include "model/Field.h"
#include "model/FieldInstructions.h"
#include "model/FieldResults.h"
#include "model/Par.h"
#include "model/Section.h"
#include "model/Style.h"
#include "model/StyleList.h"

#include <algorithm>
#include <array>
#include <string>
#include <utility>

namespace {

constexpr int FootnoteClass = 1;
constexpr int32_t HeadingLevels = 9; // outline levels 0..8; 9 is body text
constexpr int32_t MaxTocLevel = 9;
constexpr int32_t Superscript = 1;
constexpr int32_t NormalPosition = 0;
constexpr std::string_view OutlineLinkSuffix = "|outline";
// A link of a table of contents to a heading names more than its suffix.
constexpr size_t MinOutlineLinkLength = OutlineLinkSuffix.size() + 1;
constexpr std::string_view FullFileName = "full";
constexpr std::string_view CitationLabelAttr = "text:label";

// The position of value in names; -1 when it is none of them.
template <size_t N>
int32_t IndexOf(const std::array<std::string_view, N>& names, std::string_view value)
{
    const auto found = std::find(names.begin(), names.end(), value);
    return found == names.end() ? -1 : static_cast<int32_t>(found - names.begin());
}

// One class's "text:notes-configuration": what it does not say, or says in words not
// known, stays as it was.
void ReadNoteSettings(const TXML& configuration, TNoteSettings& settings)
{
    constexpr std::string_view NumberFormats = "1IiAa";
    constexpr std::array<std::string_view, 4> Positions { "section", "page", "text", "document" };
    constexpr std::array<std::string_view, 3> Restarts { "document", "chapter", "page" };

    const std::string_view format = configuration.Attr("style:num-format");
    if (!format.empty()) {
        const size_t index = NumberFormats.find(format.front());
        if (index != std::string_view::npos)
            settings.NumberFormat = static_cast<int32_t>(index);
    }
    if (const int32_t position = IndexOf(Positions, configuration.Attr("text:footnotes-position"));
        position >= 0)
        settings.Position = position;
    if (const int32_t restart = IndexOf(Restarts, configuration.Attr("text:start-numbering-at"));
        restart >= 0)
        settings.Restart = restart;
    // The file counts from 0, the document from 1.
    if (configuration.HasAttr("text:start-value")) {
        const int64_t start =
            int64_t { OdfIntegerOr(configuration.Attr("text:start-value"), 0) } + 1;
        settings.StartNumber = static_cast<int32_t>(
            std::clamp<int64_t>(start, MinImportNoteStart, MaxImportNoteStart));
    }
}

// The switch words of number formats, by TOdfNumFormat.
constexpr std::array<std::u16string_view, 5> NumberSwitchWords { u"Arabic", u"alphabetic",
                                                                 u"ALPHABETIC", u"roman",
                                                                 u"ROMAN" };

// The switch a field element's attributes give its instruction.
enum class TFieldSwitch : uint8_t
{
    None,
    Number, // "style:num-format"
    Date,   // "style:data-style-name"
};

struct TOdtFieldType
{
    TOdfKeyword Keyword;
    uint8_t Type;
    TFieldSwitch Switch;
};

// The field elements that are their field's name and at most one switch.
constexpr std::array<TOdtFieldType, 18> FieldTypes { {
    { TOdfKeyword::TextPageNumber, ftPage, TFieldSwitch::Number },
    { TOdfKeyword::TextPageCount, ftNumPages, TFieldSwitch::Number },
    { TOdfKeyword::TextWordCount, ftNumWords, TFieldSwitch::Number },
    { TOdfKeyword::TextCharacterCount, ftNumChars, TFieldSwitch::Number },
    { TOdfKeyword::TextTitle, ftTitle, TFieldSwitch::None },
    { TOdfKeyword::TextSubject, ftSubject, TFieldSwitch::None },
    { TOdfKeyword::TextInitialCreator, ftAuthor, TFieldSwitch::None },
    { TOdfKeyword::TextKeywords, ftKeywords, TFieldSwitch::None },
    { TOdfKeyword::TextDescription, ftComments, TFieldSwitch::None },
    { TOdfKeyword::TextCreator, ftLastSavedBy, TFieldSwitch::None },
    { TOdfKeyword::TextCreationDate, ftCreateDate, TFieldSwitch::Date },
    { TOdfKeyword::TextCreationTime, ftCreateDate, TFieldSwitch::Date },
    { TOdfKeyword::TextModificationDate, ftSaveDate, TFieldSwitch::Date },
    { TOdfKeyword::TextModificationTime, ftSaveDate, TFieldSwitch::Date },
    { TOdfKeyword::TextPrintDate, ftPrintDate, TFieldSwitch::Date },
    { TOdfKeyword::TextPrintTime, ftPrintDate, TFieldSwitch::Date },
    { TOdfKeyword::TextDate, ftDate, TFieldSwitch::Date },
    { TOdfKeyword::TextTime, ftTime, TFieldSwitch::Date },
} };

std::u16string Quoted(std::u16string_view text)
{
    return u"\"" + EscapeFieldArgument(text) + u"\"";
}

// A hyperlink that a table of contents made to a heading: its bookmark is the heading's
// text followed by the suffix, and no bookmark of the document has that name.
bool IsOutlineLink(const std::string& bookmark, const std::vector<std::u16string>& bookmarkNames)
{
    return bookmark.size() >= MinOutlineLinkLength && bookmark.ends_with(OutlineLinkSuffix) &&
           !std::binary_search(bookmarkNames.begin(), bookmarkNames.end(),
                               AnsiToWide(bookmark, GetDefaultCodePage()));
}

void MarkChanged(TPar& par)
{
    par.Flags &= static_cast<uint16_t>(~(TPar::pfNormalized | TPar::pfWideTextValid));
}

} // namespace

// --- Notes configuration -----------------------------------------------------------------

void TOdtReader::ReadOdtNotesConfiguration()
{
    if (m_doc.Sections.empty())
        return;
    TSection& section = *m_doc.Sections.front();
    const TXML& styles = m_stylesRoot->FindChild("office:styles");
    ReadNoteSettings(
        styles.FindChildWithAttr("text:notes-configuration", "text:note-class", u"footnote"),
        section.FootnoteSettings);
    ReadNoteSettings(
        styles.FindChildWithAttr("text:notes-configuration", "text:note-class", u"endnote"),
        section.EndnoteSettings);
}

// --- Notes -------------------------------------------------------------------------------

void TOdtReader::AppendOdtNoteCitation(const TXML& citation, bool automatic)
{
    if (automatic) {
        AppendOdtSpecialChar(ccNoteNumber);
        return;
    }
    const TPar* paragraph = m_state.CurrentParagraph;
    const int32_t length = paragraph->Length();
    WalkOdtElements(citation);
    // A mark must show something to be found and clicked.
    if (m_state.CurrentParagraph == paragraph && paragraph->Length() == length)
        AppendOdtCharacters(u"?");
}

void TOdtReader::ReadOdtNote(const TXML& element, int noteClass)
{
    // Notes hold no notes, and neither headers, footers nor fragments hold any.
    if (m_context != TOdtContext::MainText || m_doc.Flag(dfInsertOutsideMainText))
        return;
    const bool endnote = noteClass != FootnoteClass;
    const TXML& citation = element.FindChild("text:note-citation");
    const bool automatic = !citation.HasAttr(CitationLabelAttr);
    const bool insideParagraph = std::exchange(m_insideParagraph, false);

    TField* reference = AddReadField(m_doc, fkNoteReference);
    if (automatic)
        reference->Flags |= TField::ffAutoNumbered;
    constexpr int VertPosition = static_cast<int>(TCharAttr::VertPosition);
    const bool raised = m_lastWrittenFormat[TCharAttr::VertPosition] == Superscript;
    AppendOdtZeroWidthTag(tkFieldStart, reference->Id);
    if (!raised)
        AppendOdtZeroWidthTag(VertPosition, Superscript);
    AppendOdtNoteCitation(citation, automatic);
    if (!raised)
        AppendOdtZeroWidthTag(VertPosition, NormalPosition);
    AppendOdtZeroWidthTag(tkFieldEnd, reference->Id);

    TField* noteText = AddReadField(m_doc, fkNoteText);
    noteText->ReferenceMark = reference;
    noteText->Endnote = endnote ? 1 : 0;
    reference->NoteContainer = noteText;
    const std::vector<TPar*> pars = ReadOdtNoteStory(
        element, *noteText, automatic, endnote ? TOdtContext::Endnote : TOdtContext::Footnote);
    std::vector<TPar*>& story = endnote ? m_state.EndnoteParagraphs : m_state.FootnoteParagraphs;
    story.insert(story.end(), pars.begin(), pars.end());
    m_insideParagraph = insideParagraph;
}

std::vector<TPar*> TOdtReader::ReadOdtNoteStory(const TXML& note, TField& noteText, bool automatic,
                                                TOdtContext context)
{
    // The note's paragraphs go to a list of their own.
    TOdtWalkState outer = SuspendOdtWalk(context);
    WriteOdtNotePrefix(noteText, note.FindChild("text:note-citation"), automatic);
    WalkOdtElements(note.FindChild("text:note-body"));
    EndOdtNoteStory(noteText);
    return ResumeOdtWalk(outer);
}

// The note text field's start and the citation repeated in its own field wait for the
// first paragraph of the body, which puts them before its text.
void TOdtReader::WriteOdtNotePrefix(const TField& noteText, const TXML& citation, bool automatic)
{
    constexpr int VertPosition = static_cast<int>(TCharAttr::VertPosition);
    TField* number = AddReadField(m_doc, fkNoteNumber);
    AppendOdtZeroWidthTag(tkFieldStart, noteText.Id);
    AppendOdtZeroWidthTag(tkFieldStart, number->Id);
    AppendOdtZeroWidthTag(VertPosition, Superscript);
    AppendOdtNoteCitation(citation, automatic);
    AppendOdtZeroWidthTag(VertPosition, NormalPosition);
    AppendOdtZeroWidthTag(tkFieldEnd, number->Id);

    TPar& par = CurrentParagraph();
    m_notePrefixContent.assign(reinterpret_cast<const char*>(par.Stream.Data()),
                               static_cast<size_t>(par.Stream.Size()));
    m_notePrefixCodes.assign(reinterpret_cast<const char*>(par.Codes.Data()),
                             static_cast<size_t>(par.Codes.Size()));
    m_notePrefixPending = true;
    par.Stream.Clear();
    par.Codes.Clear();
    MarkChanged(par);
    m_afterWhiteSpace = true;
}

void TOdtReader::EndOdtNoteStory(const TField& noteText)
{
    TPar* open = m_state.CurrentParagraph;
    if (m_notePrefixPending) {
        // A body without a paragraph still shows its citation, in a paragraph of its own.
        open->Stream.Insert(m_notePrefixContent.data(), 0,
                            static_cast<int32_t>(m_notePrefixContent.size()));
        open->Codes.Insert(m_notePrefixCodes.data(), 0,
                           static_cast<int32_t>(m_notePrefixCodes.size()));
        MarkChanged(*open);
        AppendReadText(*open, " ");
        AppendReadItem(*open, tkSpecialChar, ccParagraphMark, ccParagraphMark);
    } else if (open->Stream.Size() > 0) {
        // What followed the last paragraph, outside any, ends as one.
        AppendReadItem(*open, tkSpecialChar, ccParagraphMark, ccParagraphMark);
    } else {
        m_doc.Paragraphs.pop_back();
        FreeParagraph(open);
        m_state.CurrentParagraph = m_doc.Paragraphs.back();
    }
    m_notePrefixPending = false;
    m_notePrefixContent.clear();
    m_notePrefixCodes.clear();

    // Bookmarks the note began and never ended end with it; the note text field
    // encloses them.
    TPar& last = *m_doc.Paragraphs.back();
    for (auto field = m_state.OpenFields.rbegin(); field != m_state.OpenFields.rend(); ++field) {
        if (*field != nullptr)
            AppendObjectItem(last.Stream, tkFieldEnd, (*field)->Id);
    }
    m_state.OpenFields.clear();
    m_openBookmarks.clear();
    AppendObjectItem(last.Stream, tkFieldEnd, noteText.Id);
    MarkChanged(last);
}

// --- Fields ------------------------------------------------------------------------------

TField* TOdtReader::StartOdtField(uint8_t type)
{
    TField* field = AddReadField(m_doc, fkField);
    field->TypeCode = type;
    field->Instruction = Utf8ToWide(FieldTypeKeyword(type));
    AppendOdtZeroWidthTag(tkFieldStart, field->Id);
    return field;
}

void TOdtReader::FinishOdtField(const TXML& element, TField& field)
{
    const TPar* paragraph = m_state.CurrentParagraph;
    const int32_t length = paragraph->Length();
    WalkOdtElements(element);
    // A field needs a result to be seen.
    if (m_state.CurrentParagraph == paragraph && paragraph->Length() == length)
        AppendOdtCharacters(u" ");
    AppendOdtFieldEnd(field);
}

void TOdtReader::ReadOdtSimpleField(const TXML& element, uint8_t type)
{
    FinishOdtField(element, *StartOdtField(type));
}

void TOdtReader::ReadOdtNumberField(const TXML& element, uint8_t type)
{
    TField* field = StartOdtField(type);
    if (element.HasAttr("style:num-format")) {
        field->Instruction += u" \\* ";
        field->Instruction += NumberSwitchWords[static_cast<size_t>(
            OdfNumFormatKind(element.Attr("style:num-format")))];
    }
    FinishOdtField(element, *field);
}

void TOdtReader::ReadOdtDateField(const TXML& element, uint8_t type)
{
    TField* field = StartOdtField(type);
    if (element.HasAttr("style:data-style-name")) {
        // A data style the package lacks leaves the field to its default picture.
        const std::u16string picture = OdfDataStyleToFormat(
            Utf8ToWide(element.Attr("style:data-style-name")), *m_contentRoot, *m_stylesRoot);
        if (!picture.empty())
            field->Instruction += u" \\@ " + Quoted(picture);
    }
    FinishOdtField(element, *field);
}

void TOdtReader::ReadOdtTableOfContents(const TXML& element)
{
    // Headers, footers and notes hold no tables of contents: there the entries are plain
    // paragraphs.
    if (m_context != TOdtContext::MainText || m_doc.Flag(dfHeaderFooterTarget)) {
        WalkOdtElements(element);
        return;
    }
    const TXML& source = element.FindChild("text:table-of-content-source");
    if (source.HasAttr("text:outline-level"))
        m_tocLevel =
            std::min(OdfIntegerOr(source.Attr("text:outline-level"), MaxTocLevel), MaxTocLevel);
    TField* field = StartOdtField(ftToc);
    field->Instruction += u" \\h \\o \"1-9\"";
    const bool insideToc = std::exchange(m_insideToc, true);
    FinishOdtField(element, *field);
    m_insideToc = insideToc;
}

void TOdtReader::ReadOdtField(const TXML& element, TOdfKeyword keyword)
{
    switch (keyword) {
    case TOdfKeyword::TextFileName: {
        TField* field = StartOdtField(ftFileName);
        if (element.Attr("text:display") == FullFileName)
            field->Instruction += u" \\p";
        FinishOdtField(element, *field);
        return;
    }
    case TOdfKeyword::TextChapter: {
        TField* field = StartOdtField(ftStyleRef);
        const std::u16string level = element.HasAttr("text:outline-level")
                                         ? Utf8ToWide(element.Attr("text:outline-level"))
                                         : u"1";
        field->Instruction += u" " + Quoted(u"Heading " + level);
        m_chapterFieldsSeen = true;
        FinishOdtField(element, *field);
        return;
    }
    case TOdfKeyword::TextTableOfContent:
        ReadOdtTableOfContents(element);
        return;
    default:
        break;
    }
    const auto found =
        std::find_if(FieldTypes.begin(), FieldTypes.end(),
                     [keyword](const TOdtFieldType& f) { return f.Keyword == keyword; });
    if (found == FieldTypes.end()) {
        WalkOdtElements(element);
        return;
    }
    switch (found->Switch) {
    case TFieldSwitch::Number:
        ReadOdtNumberField(element, found->Type);
        break;
    case TFieldSwitch::Date:
        ReadOdtDateField(element, found->Type);
        break;
    case TFieldSwitch::None:
        ReadOdtSimpleField(element, found->Type);
        break;
    }
}

// --- After the body ----------------------------------------------------------------------

// The k-th link of the tables of contents goes to the k-th heading within its table's
// levels: by position, since the heading's text may have changed since the table was made.
void TOdtReader::BindOdtOutlineLinks()
{
    std::vector<std::u16string> bookmarkNames;
    for (const TField* field : m_doc.FieldList) {
        if (field->Kind == fkBookmark)
            bookmarkNames.push_back(field->Instruction);
    }
    std::sort(bookmarkNames.begin(), bookmarkNames.end());
    std::vector<TField*> links;
    for (TField* field : m_doc.FieldList) {
        if (field->Kind == fkField && field->TypeCode == ftHyperlink &&
            IsOutlineLink(ParseHyperlinkInstruction(field->Instruction).Bookmark, bookmarkNames))
            links.push_back(field);
    }

    size_t next = 0;
    int32_t number = 0;
    const int32_t mainText = std::min(m_doc.StoryCounts[siMainText], m_doc.ParCount());
    for (int32_t i = 0; i < mainText && next < links.size(); ++i) {
        TPar& par = *m_doc.Par(i);
        TField& link = *links[next];
        const auto limit = m_linkLevelLimits.find(&link);
        const int32_t levelLimit = limit == m_linkLevelLimits.end() ? MaxTocLevel : limit->second;
        if (par.Format[TParAttr::OutlineLevel] >= levelLimit)
            continue;
        TField* bookmark = nullptr;
        std::u16string name;
        while (bookmark == nullptr) {
            name = u"h" + Utf8ToWide(std::to_string(++number));
            bookmark = AddOdtBookmark(name);
        }
        InsertObjectItem(par.Stream, 0, tkFieldStart, bookmark->Id);
        InsertObjectItem(par.Stream, ParTagSize, tkFieldEnd, bookmark->Id);
        MarkChanged(par);
        const THyperlinkParts parts = ParseHyperlinkInstruction(link.Instruction);
        link.Instruction = BuildHyperlinkInstruction(
            parts.Target, WideToAnsi(name, GetDefaultCodePage()), parts.Tooltip);
        ++next;
    }
}

// A chapter field names the heading style of its level; the document's headings of that
// level may use another style of the level most, which the field then names.
void TOdtReader::FixOdtChapterFields()
{
    TStyleList* styles = m_doc.Styles.get();
    if (styles == nullptr)
        return;
    const auto levelOf = [&](int32_t index) {
        return (*styles)[index].ResolvedParFormat[TParAttr::OutlineLevel];
    };
    for (int32_t index = 0; index < styles->Count(); ++index)
        (*styles)[index].StyleUseCount = 0;
    const int32_t mainText = std::min(m_doc.StoryCounts[siMainText], m_doc.ParCount());
    for (int32_t i = 0; i < mainText; ++i) {
        const int32_t index = m_doc.Par(i)->Format[TParAttr::Style];
        if (index >= 0 && index < styles->Count() && levelOf(index) >= 0 &&
            levelOf(index) < HeadingLevels)
            ++(*styles)[index].StyleUseCount;
    }
    // On equal counts the later style wins.
    std::array<int32_t, HeadingLevels> chosen;
    chosen.fill(-1);
    for (int32_t index = 0; index < styles->Count(); ++index) {
        const int32_t level = levelOf(index);
        if (level < 0 || level >= HeadingLevels)
            continue;
        int32_t& best = chosen[static_cast<size_t>(level)];
        if (best < 0 || (*styles)[index].StyleUseCount >= (*styles)[best].StyleUseCount)
            best = index;
    }

    for (TField* field : m_doc.FieldList) {
        if (field->Kind != fkField || field->TypeCode != ftStyleRef)
            continue;
        const TStyleRefParts parts = ParseStyleRefInstruction(*styles, field->Instruction);
        // A style without a level digit at the end of its name names no level: the
        // field keeps the style it was read with.
        if (parts.StyleIndex < 0 || parts.StyleName.empty() || parts.StyleName.back() < '1' ||
            parts.StyleName.back() > '9')
            continue;
        const int32_t style = chosen[static_cast<size_t>(parts.StyleName.back() - '1')];
        if (style < 0)
            continue;
        field->Instruction = Utf8ToWide(FieldTypeKeyword(ftStyleRef)) + u" " +
                             Quoted(AnsiToWide((*styles)[style].Name, GetDefaultCodePage()));
    }
}
