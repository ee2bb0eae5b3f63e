// The body of an ODT package: the walker over the elements of the text, paragraphs and
// headings, spans, character data, spaces, tabs and breaks, hyperlinks, frames with their
// pictures and text boxes, and bookmarks. Tables arrive as their cells' paragraphs.

#include "formats/ReaderLimits.h"
#include "formats/ZipPackage.h"
#include "foundation/CodePages.h"
#include "foundation/MulDiv.h"
#include "foundation/Options.h"
#include "foundation/StartupTables.h"
#include "io/OdtReader.h"
#include "io/OpenState.h"
#include "io/ReaderRoutines.h"
#include "model/Doc.h"
#include "model/DocObject.h"
#include "model/Field.h"
#include "model/FieldInstructions.h"
#include "model/FontManager.h"
#include "model/MainFormServices.h"
#include "model/Par.h"
#include "model/Style.h"
#include "model/StyleList.h"

#include <algorithm>
#include <optional>
#include <string>
#include <utility>

namespace {

// Reads the body XML of an ODT package into the document's paragraphs. WalkOdtElements passes each
// child to ReadOdtElement, which dispatches on the element's keyword. Text always goes into
// m_state.CurrentParagraph; FinishOdtParagraph closes that paragraph with a mark and makes a fresh
// one current. Character formatting is written as zero-width tags: the wanted format
// (m_spanFormat, filled from m_paragraphCharFormat) is compared with m_lastWrittenFormat, and a
// tag is written only for an attribute that changed. Spans and hyperlinks save both formats and
// restore them afterwards. A paragraph met inside another is deferred until the outer one ends.
// Bookmarks and hyperlinks add fields whose end tags are placed later, and starts left without an
// end are closed by CloseOdtFieldsLeftOpen.
constexpr int32_t BodyTextLevel = 9;
// Fallback for an unreadable text:outline-level. After the minus one and the clamp, it becomes
// BodyTextLevel.
constexpr int32_t NotANumberLevel = 10;
// A text:s count above this is dropped entirely, not cut down to the cap.
constexpr int32_t MaxRepeatedSpaces = 65535;
// The value of TParAttr::Alignment that ReadOdtLineBreak treats as justified.
constexpr int32_t JustifiedAlignment = 3;

// The white space of ODF text, which collapses to one blank.
bool IsOdfWhiteSpace(char16_t c)
{
    return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r';
}

// What the options give hyperlinks: their underline and colour, nothing else.
TCharFormat OptionsHyperlinkFormat()
{
    // Every other attribute stays unset, so applying this format changes only the underline and
    // the colour.
    TCharFormat format = UnsetCharFormat();
    format[TCharAttr::Underline] = GetOptions().Edit.HLinkULine;
    format[TCharAttr::Color] = GetOptions().Edit.HLinkColor;
    return format;
}

std::string ToAnsi(std::u16string_view text)
{
    return WideToAnsi(text, GetDefaultCodePage());
}

// A picture scale in percent: the frame's length over the picture's own; none for a
// picture without a size.
void ScalePicture(int32_t& scale, int32_t frameLength, int32_t naturalLength)
{
    // A zero or negative natural size leaves the scale as it was. For example, a frame of 2880
    // twips over a picture of 1440 gives 200 percent, kept within the import scale limits.
    if (naturalLength <= 0)
        return;
    scale = std::clamp(MulDiv(frameLength, 100, naturalLength), MinImportPictureScale,
                       MaxImportPictureScale);
}

} // namespace

// --- Paragraph primitives --------------------------------------------------------------

TPar& TOdtReader::CurrentParagraph() const
{
    // Precondition: a current paragraph exists before anything is read.
    return *m_state.CurrentParagraph;
}

TPar* TOdtReader::PreviousParagraph() const
{
    // Searches from the end, where the current paragraph normally sits. The result is null when
    // the current paragraph is not listed or is the first one.
    const std::vector<TPar*>& pars = m_doc.Paragraphs;
    const auto current = std::find(pars.rbegin(), pars.rend(), m_state.CurrentParagraph);
    if (current == pars.rend() || std::next(current) == pars.rend())
        return nullptr;
    return *std::next(current);
}

void TOdtReader::AppendOdtItem(int kind, int32_t value, uint8_t code)
{
    AppendReadItem(CurrentParagraph(), kind, value, code);
    // After any item, such as a tab or a picture, the next white space becomes a blank again.
    m_afterWhiteSpace = false;
}

void TOdtReader::AppendOdtSpecialChar(uint8_t code)
{
    AppendOdtItem(tkSpecialChar, code, code);
}

// Unlike AppendOdtItem, this leaves m_afterWhiteSpace alone, so a format change between two blanks
// does not stop them collapsing into one.
void TOdtReader::AppendOdtZeroWidthTag(int kind, int32_t value)
{
    TPar& par = CurrentParagraph();
    AppendObjectItem(par.Stream, kind, value);
    par.Flags &= static_cast<uint16_t>(~TPar::pfNormalized);
}

void TOdtReader::FinishOdtParagraph()
{
    // The new paragraph starts with the default format. ReadOdtParagraph overwrites it when an
    // element opens it.
    AppendOdtSpecialChar(ccParagraphMark);
    TPar* next = NewParagraph(&m_doc);
    next->Format = DefaultParFormat();
    m_doc.Paragraphs.push_back(next);
    // Only the main text updates the count of its story.
    if (m_context == TOdtContext::MainText)
        m_doc.StoryCounts[siMainText] = m_doc.ParCount();
    m_state.CurrentParagraph = next;
    // Text outside any paragraph goes on in the new one, over no tags yet.
    m_lastWrittenFormat = DefaultCharFormat();
    m_repeatedSpaces = 0;
    m_afterWhiteSpace = true;
    // The tab scan points at the finished paragraph, so it is reset along with the per-paragraph
    // space count.
    m_tabScan = {};
}

void TOdtReader::EmitOdtCharFormat()
{
    // Goes from the last attribute to the first. An unset span attribute is copied from the
    // paragraph into m_spanFormat, and a tag is written only when the value is set and differs
    // from m_lastWrittenFormat. For example, span Bold unset, paragraph Bold 1 and last written 0
    // give a Bold=1 tag.
    for (int n = TCharFormat::Count - 1; n >= 0; --n) {
        if (m_spanFormat[n] == NotSet)
            m_spanFormat[n] = m_paragraphCharFormat[n];
        const int32_t value = m_spanFormat[n];
        if (value == NotSet || value == m_lastWrittenFormat[n])
            continue;
        AppendOdtZeroWidthTag(n, value);
        m_lastWrittenFormat[n] = value;
    }
}

// --- The walker --------------------------------------------------------------------------

void TOdtReader::UpdateWalkProgress(int64_t read, int64_t count)
{
    TMainFormServices* mainForm = GetMainForm();
    if (mainForm == nullptr || count <= 0)
        return;
    // The bar was begun over the file's bytes; the body's children share its length.
    const int64_t total = m_state.OpenProgressTotal();
    // Multiplied in 64 bits before dividing: with a total of 10000 and 25 of 100 children read,
    // the position is 2500.
    mainForm->SetProgressPosition(static_cast<int32_t>(total * read / count));
}

void TOdtReader::WalkOdtElements(const TXML& element)
{
    ++m_walkerDepth;
    // Only the outermost walk moves the bar. Nested walks run with a depth above 1, so the bar
    // follows the body's top-level children.
    const bool progress = m_showProgress && m_walkerDepth == 1;
    const auto count = static_cast<int64_t>(element.ChildCount());
    int64_t read = 0;
    for (const TXML& child : element.Children()) {
        ReadOdtElement(child);
        if (progress)
            UpdateWalkProgress(++read, count);
    }
    --m_walkerDepth;
}

void TOdtReader::ReadOdtElement(const TXML& child)
{
    const TOdfKeyword keyword = OdfKeywordIndex(child.Name());
    switch (keyword) {
    case TOdfKeyword::ContentQvx:
        AppendOdtText(child.Text());
        break;
    case TOdfKeyword::TextP:
    case TOdfKeyword::TextH:
        ReadOdtParagraph(child);
        break;
    case TOdfKeyword::TextSpan:
        ReadOdtSpan(child);
        break;
    case TOdfKeyword::TextS:
        ReadOdtSpaces(child);
        break;
    case TOdfKeyword::TextTab:
        AppendOdtSpecialChar(ccTab);
        break;
    case TOdfKeyword::TextLineBreak:
        ReadOdtLineBreak();
        break;
    case TOdfKeyword::TextA:
    case TOdfKeyword::DrawA:
        ReadOdtHyperlink(child);
        break;
    case TOdfKeyword::DrawFrame:
        ReadOdtFrame(child);
        break;
    case TOdfKeyword::TextBookmark:
    case TOdfKeyword::TextBookmarkStart:
    case TOdfKeyword::TextBookmarkEnd:
        ReadOdtBookmark(child, keyword);
        break;
    case TOdfKeyword::TextList:
        ReadOdtList(child);
        break;
    case TOdfKeyword::TextListItem:
        ReadOdtListItem(child);
        break;
    case TOdfKeyword::TextListHeader:
        ReadOdtListHeader(child);
        break;
    case TOdfKeyword::TextSection:
        ReadOdtSection(child);
        break;
    case TOdfKeyword::TableTable:
    case TOdfKeyword::TableTableRow:
    case TOdfKeyword::TableTableCell:
    case TOdfKeyword::TableTableColumn:
    case TOdfKeyword::TableTableHeaderRows:
        ReadOdtTableElement(child);
        break;
    // A note-class of "footnote" gives kind 1; any other class gives kind 2.
    case TOdfKeyword::TextNote:
        // A note of no class is no note.
        if (child.HasAttr("text:note-class"))
            ReadOdtNote(child, child.Attr("text:note-class") == "footnote" ? 1 : 2);
        break;
    case TOdfKeyword::TextPageNumber:
    case TOdfKeyword::TextPageCount:
    case TOdfKeyword::TextWordCount:
    case TOdfKeyword::TextCharacterCount:
    case TOdfKeyword::TextTitle:
    case TOdfKeyword::TextSubject:
    case TOdfKeyword::TextInitialCreator:
    case TOdfKeyword::TextKeywords:
    case TOdfKeyword::TextDescription:
    case TOdfKeyword::TextCreator:
    case TOdfKeyword::TextCreationDate:
    case TOdfKeyword::TextCreationTime:
    case TOdfKeyword::TextModificationDate:
    case TOdfKeyword::TextModificationTime:
    case TOdfKeyword::TextPrintDate:
    case TOdfKeyword::TextPrintTime:
    case TOdfKeyword::TextDate:
    case TOdfKeyword::TextTime:
    case TOdfKeyword::TextFileName:
    case TOdfKeyword::TextChapter:
    case TOdfKeyword::TextTableOfContent:
        ReadOdtField(child, keyword);
        break;
    default:
        // Elements whose text is the value the file last showed: it stays plain text.
        if (WalksThrough(keyword))
            WalkOdtElements(child);
        // Everything else (soft page breaks, annotations, tracked changes, forms, shapes,
        // declarations) is skipped with its content.
        break;
    }
}

// The elements whose children are read as ordinary content: their displayed text is kept and
// nothing else of the element.
bool TOdtReader::WalksThrough(TOdfKeyword keyword)
{
    switch (keyword) {
    case TOdfKeyword::DrawG:
    case TOdfKeyword::TextAuthorInitials:
    case TOdfKeyword::TextAuthorName:
    case TOdfKeyword::TextBibliographyMark:
    case TOdfKeyword::TextBookmarkRef:
    case TOdfKeyword::TextConditionalText:
    case TOdfKeyword::TextDropDown:
    case TOdfKeyword::TextEditingCycles:
    case TOdfKeyword::TextEditingDuration:
    case TOdfKeyword::TextImageCount:
    case TOdfKeyword::TextIndexBody:
    case TOdfKeyword::TextIndexTitle:
    case TOdfKeyword::TextNoteRef:
    case TOdfKeyword::TextNumberedParagraph:
    case TOdfKeyword::TextObjectCount:
    case TOdfKeyword::TextPageContinuation:
    case TOdfKeyword::TextParagraphCount:
    case TOdfKeyword::TextPrintedBy:
    case TOdfKeyword::TextReferenceRef:
    case TOdfKeyword::TextSenderCity:
    case TOdfKeyword::TextSenderCompany:
    case TOdfKeyword::TextSenderCountry:
    case TOdfKeyword::TextSenderEmail:
    case TOdfKeyword::TextSenderFax:
    case TOdfKeyword::TextSenderFirstname:
    case TOdfKeyword::TextSenderInitials:
    case TOdfKeyword::TextSenderLastname:
    case TOdfKeyword::TextSenderPhonePrivate:
    case TOdfKeyword::TextSenderPhoneWork:
    case TOdfKeyword::TextSenderPosition:
    case TOdfKeyword::TextSenderPostalCode:
    case TOdfKeyword::TextSenderStateOrProvince:
    case TOdfKeyword::TextSenderStreet:
    case TOdfKeyword::TextSenderTitle:
    case TOdfKeyword::TextSequence:
    case TOdfKeyword::TextSequenceRef:
    case TOdfKeyword::TextTableCount:
    case TOdfKeyword::TextTableIndex:
    case TOdfKeyword::TextTemplateName:
    case TOdfKeyword::TextTextInput:
    case TOdfKeyword::TextUserDefined:
    case TOdfKeyword::TextUserFieldGet:
        return true;
    default:
        return false;
    }
}

// --- Paragraphs ----------------------------------------------------------------------------

const TStyle* TOdtReader::ParagraphStyleOf(std::u16string_view name) const
{
    // Common styles are searched before automatic paragraph styles, so a common style wins over an
    // automatic style with the same name.
    if (const TStyleList* common = m_doc.Styles.get()) {
        const int32_t index = FindOdtStyle(*common, false, name);
        if (index >= 0)
            return &(*common)[index];
    }
    if (m_autoParagraphStyles) {
        const int32_t index = FindOdtStyle(*m_autoParagraphStyles, true, name);
        if (index >= 0)
            return &(*m_autoParagraphStyles)[index];
    }
    const TStyleList* common = m_doc.Styles.get();
    // A name found in neither list falls back to the first common style. The result is null only
    // when there is no common style list or it is empty.
    return common != nullptr && common->Count() > 0 ? &(*common)[0] : nullptr;
}

void TOdtReader::ReadOdtParagraph(const TXML& element)
{
    // A paragraph nested in a paragraph (a text box's) follows it.
    if (m_insideParagraph) {
        // The outer paragraph is still open, so the nested element is read after
        // FinishOdtParagraph, through ReadOdtDeferredElements.
        m_deferredElements.push_back(&element);
        m_itemPending = false;
        return;
    }
    const bool heading = OdfKeywordIndex(element.Name()) == TOdfKeyword::TextH;
    int32_t level = heading ? 0 : BodyTextLevel;
    // The attribute is one-based: "3" gives level 2 and "0" clamps to 0. A value that is not an
    // integer, or any level past 9, gives body text.
    if (element.HasAttr("text:outline-level"))
        level = std::clamp(OdfIntegerOr(element.Attr("text:outline-level"), NotANumberLevel) - 1, 0,
                           BodyTextLevel);
    std::u16string styleName = Utf8ToWide(element.Attr("text:style-name"));
    // Only levels 0 to 8 get here, so the digit is '1' to '9', naming "Heading 1" to "Heading 9".
    if (heading && styleName.empty() && level < BodyTextLevel)
        styleName = u"Heading " + std::u16string(1, static_cast<char16_t>(u'1' + level));

    const TStyle* style = ParagraphStyleOf(styleName);
    // Unset attributes are filled in order from the style, the file's default paragraph format and
    // then the built-in default.
    TParFormat format = style != nullptr ? style->ResolvedParFormat : UnsetParFormat();
    FillUnsetParFormat(format, m_state.DefaultParFormat);
    FillUnsetParFormat(format, DefaultParFormat());
    const int32_t styleCount = m_doc.Styles ? m_doc.Styles->Count() : 0;
    // A style index outside the common list falls back to style 0.
    if (format[TParAttr::Style] < 0 || format[TParAttr::Style] >= styleCount)
        format[TParAttr::Style] = 0;
    format[TParAttr::OutlineLevel] = level;
    format[TParAttr::InTable] = 0;
    ApplyOdtListState(format, style != nullptr ? style->ParDiffs[TParAttr::LeftIndent] : NotSet);
    CurrentParagraph().Format = format;

    m_paragraphCharFormat = style != nullptr ? style->ResolvedCharFormat : UnsetCharFormat();
    FillUnsetCharFormat(m_paragraphCharFormat, m_state.DefaultCharFormat);
    FillUnsetCharFormat(m_paragraphCharFormat, DefaultCharFormat());
    // Tags are written relative to the built-in default, so only the attributes where the
    // paragraph's character format differs get tags.
    m_lastWrittenFormat = DefaultCharFormat();
    m_spanFormat = m_paragraphCharFormat;
    EmitOdtCharFormat();

    // The pending note prefix is copied straight into the stream and codes, so the normalized and
    // wide-text flags are cleared. A non-zero first-line indent adds a tab after the prefix.
    if (m_notePrefixPending) {
        TPar& par = CurrentParagraph();
        par.Stream.AppendString(m_notePrefixContent);
        par.Codes.AppendString(m_notePrefixCodes);
        par.Flags &= static_cast<uint16_t>(~(TPar::pfNormalized | TPar::pfWideTextValid));
        if (format[TParAttr::FirstIndent] != 0)
            AppendOdtSpecialChar(ccTab);
        m_notePrefixContent.clear();
        m_notePrefixCodes.clear();
        m_notePrefixPending = false;
    }
    if (m_context == TOdtContext::MainText && !m_doc.Flag(dfInsertOutsideMainText))
        ApplyOdtMasterPageAtParagraph(style, format);

    // White space at the start of a paragraph's text is none.
    m_afterWhiteSpace = true;
    // While this is set, nested paragraphs are deferred.
    m_insideParagraph = true;
    WalkOdtElements(element);
    m_insideParagraph = false;
    FinishOdtParagraph();
    ReadOdtDeferredElements();
}

void TOdtReader::ReadOdtDeferredElements()
{
    // A call made while deferred elements are being read returns at once; the running loop below
    // picks up whatever that call would have read.
    if (m_deferredElements.empty() || m_processingDeferred)
        return;
    m_processingDeferred = true;
    // Deferred paragraphs and lists do not continue the enclosing list; it is restored once they
    // are read.
    TAutoList* const list = std::exchange(m_currentList, nullptr);
    // By index: reading one may defer more, which join the end of the list.
    for (size_t i = 0; i < m_deferredElements.size(); ++i) {
        // The reference is to the node itself, not to the vector slot, so it stays valid while
        // push_back grows the vector.
        const TXML& element = *m_deferredElements[i];
        if (OdfKeywordIndex(element.Name()) == TOdfKeyword::TextList)
            ReadOdtList(element);
        else
            ReadOdtParagraph(element);
    }
    m_currentList = list;
    m_deferredElements.clear();
    m_processingDeferred = false;
}

// --- Spans, text, spaces and breaks ------------------------------------------------------

void TOdtReader::ReadOdtSpan(const TXML& element)
{
    // A span without a known text style changes no formatting, and its content is read as if it
    // stood alone.
    const TStyle* style = OdtTextStyleOf(Utf8ToWide(element.Attr("text:style-name")));
    if (style == nullptr) {
        WalkOdtElements(element);
        return;
    }
    // Both formats are saved because EmitOdtCharFormat writes paragraph values back into
    // m_spanFormat. Restoring them and emitting again writes the tags that return to the outer
    // format.
    const TCharFormat spanFormat = m_spanFormat;
    const TCharFormat paragraphFormat = m_paragraphCharFormat;
    ApplyOdtTextStyle(m_spanFormat, *style);
    EmitOdtCharFormat();
    WalkOdtElements(element);
    m_spanFormat = spanFormat;
    m_paragraphCharFormat = paragraphFormat;
    EmitOdtCharFormat();
}

void TOdtReader::AppendOdtText(std::u16string_view text)
{
    // Runs of white space count as one blank, and none at the start of a paragraph;
    // other control characters have no meaning in text.
    std::u16string collapsed;
    collapsed.reserve(text.size());
    // The state is carried across calls, so text split over several elements collapses as one run.
    // For example, "  a \n b" at the start of a paragraph gives "a b".
    bool afterWhiteSpace = m_afterWhiteSpace;
    for (const char16_t c : text) {
        if (IsOdfWhiteSpace(c)) {
            if (!afterWhiteSpace)
                collapsed += u' ';
            afterWhiteSpace = true;
        } else if (c >= u' ') {
            collapsed += c;
            afterWhiteSpace = false;
        }
    }
    AppendOdtCharacters(collapsed);
    m_afterWhiteSpace = afterWhiteSpace;
}

void TOdtReader::AppendOdtCharacters(std::u16string_view text)
{
    if (text.empty())
        return;
    TFontManager& fonts = GetFontManager();
    const int32_t spanFont = m_spanFormat[TCharAttr::Font];
    // Called once for each run of one code page. When the font manager has the span's face in that
    // code page's character set, the run gets that font between two font tags, and the span's font
    // is restored after it.
    const auto codePageRun = [&](size_t start, size_t end, int32_t codePage,
                                 std::string_view bytes) {
        // The same face in the character set of the run's script, for this run only.
        int32_t runFont = spanFont;
        if (const std::optional<int32_t> fontId = fonts.FontIdOf(spanFont)) {
            const int32_t found = fonts.FindFontForCharset(*fontId, CharsetOfCodePage(codePage));
            if (found >= 0)
                runFont = found;
        }
        if (runFont != spanFont)
            AppendOdtZeroWidthTag(static_cast<int>(TCharAttr::Font), runFont);
        AppendOdtCodePageRun(text, bytes, start, end);
        if (runFont != spanFont)
            AppendOdtZeroWidthTag(static_cast<int>(TCharAttr::Font), spanFont);
    };
    // Lets the splitter append its own items through AppendOdtItem, so they clear
    // m_afterWhiteSpace too.
    const auto item = [this](int kind, int32_t value, uint8_t code) {
        AppendOdtItem(kind, value, code);
    };
    SplitReadTextIntoRuns(text, m_runEnds, m_runCodePages, codePageRun, item);
}

// Bytes go in as one block; a soft hyphen becomes the optional hyphen item, and a
// character that the run's code page gave as "?" stays itself as a Unicode item.
void TOdtReader::AppendOdtCodePageRun(std::u16string_view text, std::string_view bytes,
                                      size_t start, size_t end)
{
    constexpr uint8_t SoftHyphenByte = 0xAD;
    // The same index i is used for bytes and text, so each UTF-16 unit has one byte.
    size_t plain = start;
    const auto flush = [&](size_t upTo) {
        if (upTo > plain)
            AppendReadText(CurrentParagraph(), bytes.substr(plain, upTo - plain));
        m_afterWhiteSpace = false;
    };
    for (size_t i = start; i < end && i < bytes.size(); ++i) {
        const auto byte = static_cast<uint8_t>(bytes[i]);
        // Plain bytes stay in the current block. A control byte, 0xAD, or a '?' that stands for
        // some other character ends the block. For example, "a?b" where '?' came from a character
        // outside the code page gives "a", one Unicode item, then "b".
        if (byte >= 32 && byte != SoftHyphenByte && (byte != '?' || text[i] == u'?'))
            continue;
        flush(i);
        // Only a real U+00AD becomes an optional hyphen; a byte 0xAD from another character
        // becomes a Unicode item.
        if (byte == SoftHyphenByte && text[i] == 0xAD)
            AppendOdtSpecialChar(ccOptionalHyphen);
        else
            AppendOdtItem(tkUnicodeChar, text[i], ccUnicodeChar);
        plain = i + 1;
    }
    flush(std::min(end, bytes.size()));
}

void TOdtReader::ReadOdtSpaces(const TXML& element)
{
    int64_t count = 1;
    if (element.HasAttr("text:c")) {
        // An unreadable count gives 0, so the element adds nothing; so does a count over
        // MaxRepeatedSpaces.
        count = OdfIntegerOr(element.Attr("text:c"), 0);
        if (count < 1 || count > MaxRepeatedSpaces)
            return;
    }
    // A small file must not ask for billions of characters: neither in one paragraph nor,
    // paragraph by paragraph, in the whole text.
    count =
        std::min({ count, MaxRepeatedSpacesPerParagraph - m_repeatedSpaces, m_repeatedSpacesLeft });
    // The per-paragraph count is reset by FinishOdtParagraph. The count for the whole text only
    // goes down, so once it reaches 0 every later text:s adds nothing.
    if (count <= 0)
        return;
    m_repeatedSpaces += count;
    m_repeatedSpacesLeft -= count;
    AppendReadText(CurrentParagraph(), std::string(static_cast<size_t>(count), ' '));
    // Spaces asked for are no white space to collapse.
    m_afterWhiteSpace = false;
}

void TOdtReader::ReadOdtLineBreak()
{
    // A justified line that ends in a tab is not stretched: a paragraph without tab stops
    // gets one before its first line break.
    const TPar& par = CurrentParagraph();
    // A TabTable of -1 is taken as "no tab stops". The tab is added only when the paragraph has no
    // tab yet, so at most one is added before its line breaks.
    if (par.Format[TParAttr::Alignment] == JustifiedAlignment &&
        par.Format[TParAttr::TabTable] == -1 && !CurrentParagraphHasTab())
        AppendOdtSpecialChar(ccTab);
    AppendOdtSpecialChar(ccLineBreak);
}

// Each position is looked at once, however many line breaks a paragraph has.
bool TOdtReader::CurrentParagraphHasTab()
{
    const TPar& par = CurrentParagraph();
    // The scan restarts when the paragraph changed or became shorter. Otherwise it resumes at
    // Scanned, and once a tab is found the result stays true.
    if (m_tabScan.Paragraph != &par || m_tabScan.Scanned > par.Length())
        m_tabScan = { &par, 0, false };
    const uint8_t* codes = par.Codes.Data();
    for (; !m_tabScan.Found && m_tabScan.Scanned < par.Length(); ++m_tabScan.Scanned)
        m_tabScan.Found = codes[m_tabScan.Scanned] == ccTab;
    return m_tabScan.Found;
}

// --- Hyperlinks ----------------------------------------------------------------------------

void TOdtReader::ReadOdtHyperlink(const TXML& element)
{
    const std::string_view reference = element.Attr("xlink:href");
    // Without an address the link's content is read as plain text.
    if (reference.empty()) {
        WalkOdtElements(element);
        return;
    }
    const std::u16string wide = Utf8ToWide(reference);
    // Split at the first '#': "doc.odt#intro" gives address "doc.odt" and bookmark "intro"; "#top"
    // gives an empty address; no '#' gives no bookmark.
    const size_t hash = wide.find(u'#');
    const std::u16string_view address = std::u16string_view(wide).substr(0, hash);
    const std::u16string_view bookmark = hash == std::u16string::npos
                                             ? std::u16string_view()
                                             : std::u16string_view(wide).substr(hash + 1);
    TField* field = AddReadField(m_doc, fkField);
    field->TypeCode = ftHyperlink;
    field->Instruction = BuildHyperlinkInstruction(ToAnsi(address), ToAnsi(bookmark), u"");
    // The table-of-contents level current at the link's start is kept with its field.
    m_linkLevelLimits[field] = m_tocLevel;
    AppendOdtZeroWidthTag(tkFieldStart, field->Id);

    const TCharFormat spanFormat = m_spanFormat;
    const TCharFormat paragraphFormat = m_paragraphCharFormat;
    // A table of contents keeps its own look.
    if (!m_insideToc)
        ApplyCharFormatDiffs(m_spanFormat, OptionsHyperlinkFormat());
    EmitOdtCharFormat();
    const TPar* startParagraph = m_state.CurrentParagraph;
    const int32_t startLength = CurrentParagraph().Length();
    WalkOdtElements(element);
    // A link needs a result to be clicked.
    if (m_state.CurrentParagraph == startParagraph && CurrentParagraph().Length() == startLength)
        AppendOdtCharacters(u" ");
    // Formats are restored before the end tag, so the tags that undo the link's look are written
    // inside the field.
    m_spanFormat = spanFormat;
    m_paragraphCharFormat = paragraphFormat;
    EmitOdtCharFormat();
    AppendOdtZeroWidthTag(tkFieldEnd, field->Id);
}

// --- Frames: pictures and text boxes -----------------------------------------------------

void TOdtReader::ReadOdtFrame(const TXML& element)
{
    // A picture is placed only when the frame has both a width and a height; the text box below is
    // read either way.
    if (element.HasAttr("svg:width") && element.HasAttr("svg:height")) {
        const int32_t width = OdfLengthToTwips(element.Attr("svg:width"));
        const int32_t height = OdfLengthToTwips(element.Attr("svg:height"));
        // A frame may offer its picture in several forms: the first one that loads.
        for (const TXML& child : element.Children()) {
            if (child.Name() != "draw:image")
                continue;
            if (TDocPicture* picture = LoadOdtPicture(child.Attr("xlink:href"))) {
                TDocObjFormatParams& params = picture->Format;
                // The scale is the frame's size over the picture's own size in each direction, so
                // a picture without its own size keeps its scale.
                ScalePicture(params.HorzScale, width, params.Width);
                ScalePicture(params.VertScale, height, params.Height);
                AppendOdtItem(tkPicture, picture->Id, ccPicture);
                break;
            }
        }
    }
    // The text box's paragraphs follow the paragraph that anchors the frame.
    WalkOdtElements(element.FindChild("draw:text-box"));
}

TDocPicture* TOdtReader::LoadOdtPicture(std::string_view reference)
{
    if (reference.empty())
        return nullptr;
    // References are relative to the package's root: "./" before them says so again.
    std::string member = NormalizePartPath(std::string(reference));
    // Every leading "./" is removed, not just the first one.
    while (member.starts_with("./"))
        member.erase(0, 2);
    const std::string path = m_state.ZipFolder + member;
    std::vector<uint8_t> bytes;
    // A missing member and an empty one are both treated as no picture.
    if (!m_state.Zip->ReadMember(path, bytes) || bytes.empty())
        return nullptr;
    return LoadReadPicture(m_state, member, bytes);
}

// --- Bookmarks -----------------------------------------------------------------------------

TField* TOdtReader::AddOdtBookmark(const std::u16string& name)
{
    // The names already in the document are loaded into the set once, on first use, so duplicates
    // are found across earlier content too.
    if (!m_bookmarkNamesLoaded) {
        m_bookmarkNamesLoaded = true;
        const int32_t codePage = GetDefaultCodePage();
        for (const TBookmarkName& entry : m_doc.BookmarkNames)
            m_bookmarkNames.insert(AnsiToWide(entry.Name, codePage));
    }
    // A name used twice names the first bookmark only.
    if (!m_bookmarkNames.insert(name).second)
        return nullptr;
    TField* field = AddReadField(m_doc, fkBookmark);
    field->Instruction = name;
    m_doc.BookmarkNames.push_back(TBookmarkName { ToAnsi(name), field });
    return field;
}

void TOdtReader::ReadOdtBookmark(const TXML& element, TOdfKeyword kind)
{
    std::u16string name;
    // A bookmark without a name, or with an empty name, is ignored.
    if (!element.FindAttrW("text:name", name) || name.empty())
        return;
    // Ends are handled in every context. One that matches no open start, such as a start skipped
    // in a header, is ignored by EndOdtBookmark.
    if (kind == TOdfKeyword::TextBookmarkEnd) {
        EndOdtBookmark(name);
        return;
    }
    // Headers and footers hold no bookmarks.
    if (m_context == TOdtContext::HeaderFooter)
        return;
    TField* field = AddOdtBookmark(name);
    if (field == nullptr)
        return;
    AppendOdtZeroWidthTag(tkFieldStart, field->Id);
    // A text:bookmark marks a point, so its start and end tags are written together.
    if (kind == TOdfKeyword::TextBookmark) {
        AppendOdtZeroWidthTag(tkFieldEnd, field->Id);
        return;
    }
    // A start with no end stays in m_state.OpenFields, where CloseOdtFieldsLeftOpen ends it.
    m_openBookmarks.push_back(field);
    m_state.OpenFields.push_back(field);
}

void TOdtReader::EndOdtBookmark(const std::u16string& name)
{
    // The most recently opened bookmark of that name is matched.
    const auto open =
        std::find_if(m_openBookmarks.rbegin(), m_openBookmarks.rend(),
                     [&name](const TField* field) { return field->Instruction == name; });
    if (open == m_openBookmarks.rend())
        return;
    TField* field = *open;
    // std::next(open).base() is the forward iterator to the matched element; the same is done for
    // OpenFields below.
    m_openBookmarks.erase(std::next(open).base());
    std::vector<TField*>& fields = m_state.OpenFields;
    const auto listed = std::find(fields.rbegin(), fields.rend(), field);
    if (listed != fields.rend())
        fields.erase(std::next(listed).base());

    AppendOdtFieldEnd(*field);
}

void TOdtReader::AppendOdtFieldEnd(const TField& field)
{
    // An end at the start of an empty paragraph belongs to the paragraph before, unless
    // the field also starts here or there is none before.
    TPar* target = m_state.CurrentParagraph;
    // HasLeadingFieldStart keeps the end in the current paragraph when the field's start is also
    // there. Without a previous paragraph the end stays where it is.
    if (target->Length() == 0 && !HasLeadingFieldStart(m_state, field)) {
        if (TPar* previous = PreviousParagraph())
            target = previous;
    }
    AppendObjectItem(target->Stream, tkFieldEnd, field.Id);
    target->Flags &= static_cast<uint16_t>(~TPar::pfNormalized);
}

void TOdtReader::CloseOdtFieldsLeftOpen()
{
    std::vector<TField*>& open = m_state.OpenFields;
    // Popped from the back, so the most recently opened fields are ended first. Null entries are
    // skipped.
    while (!open.empty()) {
        TField* field = open.back();
        open.pop_back();
        if (field != nullptr)
            AppendOdtFieldEnd(*field);
    }
    // Every open bookmark was also in OpenFields, so each has already been ended above.
    m_openBookmarks.clear();
}
