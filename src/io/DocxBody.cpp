// Paragraphs, runs, text, breaks and symbols of a DOCX package, and the walk over the
// elements of a body, a header, a footer, a note or a text box.

#include "formats/ReaderLimits.h"
#include "foundation/CodePages.h"
#include "foundation/HexText.h"
#include "foundation/ScopeGuard.h"
#include "foundation/StartupTables.h"
#include "io/DocxReader.h"
#include "io/OpenState.h"
#include "io/ReaderRoutines.h"
#include "model/AutoList.h"
#include "model/Doc.h"
#include "model/FontManager.h"
#include "model/MainFormServices.h"
#include "model/Par.h"
#include "model/Section.h"
#include "model/Style.h"
#include "model/StyleList.h"

#include <algorithm>
#include <string>
#include <utility>

namespace {

constexpr std::string_view DocxWordPrefix = "w:";

bool HasDocxWordPrefix(std::string_view name)
{
    return name.size() > DocxWordPrefix.size() &&
           name.substr(0, DocxWordPrefix.size()) == DocxWordPrefix;
}

} // namespace

// --- The walk ------------------------------------------------------------------------

void TDocxReader::ReadDocxBlock(const TXML& element, bool progress)
{
    TMainFormServices* mainForm = progress ? GetMainForm() : nullptr;
    const int64_t count = static_cast<int64_t>(element.ChildCount());
    // The bar was begun over the file's bytes; the body's children share its length.
    const int64_t total = mainForm != nullptr ? m_state.OpenProgressTotal() : 0;
    int64_t read = 0;
    for (const TXML& child : element.Children()) {
        ReadDocxElement(child);
        ++read;
        if (mainForm != nullptr && count > 0)
            mainForm->SetProgressPosition(static_cast<int32_t>(total * read / count));
    }
}

void TDocxReader::ReadDocxElement(const TXML& element)
{
    const std::string_view name = element.Name();
    if (HasDocxWordPrefix(name)) {
        switch (LookupDocxElementName(name)) {
        case TDocxElement::P:
            ReadDocxParagraph(element);
            return;
        case TDocxElement::R:
            ReadDocxRun(element);
            return;
        case TDocxElement::T:
            ReadDocxText(element);
            return;
        case TDocxElement::Tbl:
            ReadDocxTable(element);
            return;
        case TDocxElement::SectPr:
            ReadDocxSectionProps(element);
            return;
        case TDocxElement::FldChar:
            ReadDocxFieldChar(element);
            return;
        case TDocxElement::InstrText:
            ReadDocxInstrText(element);
            return;
        case TDocxElement::PgNum:
            ReadDocxPageNumber(element);
            return;
        case TDocxElement::FldSimple:
            ReadDocxSimpleField(element);
            return;
        case TDocxElement::Hyperlink:
            ReadDocxHyperlink(element);
            return;
        case TDocxElement::BookmarkStart:
            ReadDocxBookmarkStart(element);
            return;
        case TDocxElement::BookmarkEnd:
            ReadDocxBookmarkEnd(element);
            return;
        case TDocxElement::FootnoteReference:
            ReadDocxNoteReference(element, 1);
            return;
        case TDocxElement::EndnoteReference:
            ReadDocxNoteReference(element, 2);
            return;
        case TDocxElement::PPr:
        case TDocxElement::RPr:
            // Properties outside their paragraph or run hold no text.
            return;
        default:
            break;
        }
        // Deleted text and deleted moves keep their words in w:delText, which is no
        // text of the document.
        if (name == "w:del" || name == "w:moveFrom")
            return;
    } else if (name == "mc:AlternateContent") {
        ReadDocxAlternateContent(element);
        return;
    }
    // Wrappers (content controls, smart tags, insertions...) are transparent.
    for (const TXML& child : element.Children())
        ReadDocxElement(child);
}

void TDocxReader::ReadDocxAlternateContent(const TXML& alternate)
{
    // The fallback's VML shape holds the text of a text box; producers use rectangles
    // and other shapes for it as well as v:shape.
    for (const TXML& shape : alternate.FindChild("mc:Fallback").FindChild("w:pict").Children()) {
        const TXML& content = shape.FindChild("v:textbox").FindChild("w:txbxContent");
        if (!content.IsEmpty()) {
            ReadDocxTextBox(content);
            return;
        }
    }
    for (const TXML& child : alternate.Children())
        ReadDocxElement(child);
}

// --- Paragraphs ----------------------------------------------------------------------

bool TDocxReader::BreaksAreConfined() const
{
    return m_currentPart != m_mainPart || m_inStory || m_doc.Flag(dfInsertOutsideMainText) ||
           m_doc.Flag(dfInsertIntoTable) || InsideTable();
}

void TDocxReader::ReadDocxParagraph(const TXML& paragraph)
{
    // A paragraph inside a paragraph (a text box's content in a drawing, say) has no
    // place of its own in the text flow.
    if (m_inParagraph)
        return;
    const bool outerParagraph = std::exchange(m_inParagraph, true);
    const TScopeGuard leaveParagraph([this, outerParagraph] { m_inParagraph = outerParagraph; });
    const std::string savedCnfStyle = m_cnfStyle;
    const TXML& pPr = paragraph.FindChild("w:pPr");
    const bool firstLevelTable = InFirstLevelTable();

    TParFormat format = UnsetParFormat();
    ReadDocxParProps(format, pPr, true);

    const int32_t styleIndex = ParagraphStyleIndex(format[TParAttr::Style]);
    const TStyle* style = styleIndex >= 0 ? &(*m_doc.Styles)[styleIndex] : nullptr;
    if (style != nullptr) {
        MergeParFormat(format, style->ResolvedParFormat);
        const int32_t listId = style->ParDiffs[TParAttr::List];
        const int32_t level = style->ParDiffs[TParAttr::ListLevel];
        if (listId != 0 && listId != NotSet && level >= 0 && level <= MaxImportListLevel) {
            if (const TAutoList* list = m_doc.ListById(listId))
                MergeParFormat(format, list->Levels[static_cast<size_t>(level)].ParFormat);
        }
    }
    if (firstLevelTable) {
        MergeCnfStyle(pPr);
        const std::vector<const TXML*> sources = TableStyleSources();
        for (auto source = sources.rbegin(); source != sources.rend(); ++source) {
            TParFormat fromTable = UnsetParFormat();
            ReadDocxParProps(fromTable, (*source)->FindChild("w:pPr"), false);
            MergeParFormat(format, fromTable);
        }
    }
    MergeParFormat(format, m_state.DefaultParFormat);
    FillUnsetParFormat(format, DefaultParFormat());
    DropClearTabs(format);
    format[TParAttr::Style] = std::max(styleIndex, 0);

    TPar& par = CurrentParagraph();
    // The table reader marks the paragraphs of its cells; the mark is not the file's.
    format[TParAttr::InTable] = std::max(par.Format[TParAttr::InTable], 0);
    par.Format = format;

    BeginParagraphRunFormats(std::max(styleIndex, 0));
    EmitRunFormat();

    for (const TXML& child : paragraph.Children()) {
        if (&child != &pPr)
            ReadDocxElement(child);
    }

    // The paragraph mark has properties of its own.
    m_runFormat = UnsetCharFormat();
    if (firstLevelTable)
        ApplyTableStyleRunProps();
    ReadDocxRunProps(m_runFormat, pPr.FindChild("w:rPr"));
    EmitRunFormat();
    ClosePendingNoteReference();

    const TXML& sectPr = pPr.FindChild("w:sectPr");
    if (!sectPr.IsEmpty() && m_currentPart == m_mainPart && !m_inStory &&
        !m_doc.Flag(dfInsertOutsideMainText) && !m_doc.Flag(dfInsertIntoTable) && !InsideTable())
        EndDocxSection(sectPr);
    else
        AppendSpecialChar(ccParagraphMark);
    StartNewParagraph();
    m_cnfStyle = savedCnfStyle;
}

int32_t TDocxReader::ParagraphStyleIndex(int32_t index) const
{
    if (!m_doc.Styles || m_doc.Styles->Count() == 0)
        return -1;
    return index >= 0 && index < m_doc.Styles->Count() ? index : 0;
}

// The section read so far ends with this paragraph: its settings go to a section of
// its own that the break names, and the final section starts afresh for the text after.
void TDocxReader::EndDocxSection(const TXML& sectPr)
{
    ReadDocxSectionProps(sectPr);
    TSection& final = *m_doc.Sections.back();
    TSection* ended = m_doc.NewSection();
    ended->Assign(final);
    ended->HeadersFooters = final.HeadersFooters;
    ended->FullySaved = final.FullySaved;
    final.SetDefaults();
    final.HeadersFooters = {};
    final.FullySaved = 0;
    m_doc.SetFlag(dfSectionBoundsDirty, true);
    AppendItem(tkSectionBreak, ended->Id, ccSectionBreak);
}

// --- Runs ----------------------------------------------------------------------------

void TDocxReader::ApplyTableStyleRunProps()
{
    const std::vector<const TXML*> sources = TableStyleSources();
    for (auto source = sources.rbegin(); source != sources.rend(); ++source)
        ReadDocxRunProps(m_runFormat, (*source)->FindChild("w:rPr"));
}

void TDocxReader::ReadDocxRun(const TXML& run)
{
    const bool firstLevelTable = InFirstLevelTable();
    m_runFormat = m_parBase;
    if (firstLevelTable)
        ApplyTableStyleRunProps();
    EmitRunFormat();

    for (const TXML& child : run.Children()) {
        const std::string_view name = child.Name();
        if (!HasDocxWordPrefix(name)) {
            ReadDocxRunObject(child);
            continue;
        }
        switch (LookupDocxElementName(name)) {
        case TDocxElement::RPr:
            m_runFormat = UnsetCharFormat();
            if (firstLevelTable)
                ApplyTableStyleRunProps();
            ReadDocxRunProps(m_runFormat, child);
            EmitRunFormat();
            break;
        case TDocxElement::Br:
            ReadDocxBreak(child);
            break;
        case TDocxElement::Tab:
        case TDocxElement::Ptab:
            AppendSpecialChar(ccTab);
            break;
        case TDocxElement::NoBreakHyphen:
            AppendSpecialChar(ccNoBreakHyphen);
            break;
        case TDocxElement::SoftHyphen:
            AppendSpecialChar(ccOptionalHyphen);
            break;
        case TDocxElement::FootnoteRef:
        case TDocxElement::EndnoteRef:
            AppendSpecialChar(ccNoteNumber);
            break;
        case TDocxElement::Sym:
            ReadDocxSymbol(child);
            break;
        default:
            ReadDocxRunObject(child);
            break;
        }
    }
}

void TDocxReader::ReadDocxBreak(const TXML& br)
{
    uint8_t code = ccLineBreak;
    switch (LookupDocxValueName(br.Attr("w:type"))) {
    case TDocxValue::Column:
        code = ccColumnBreak;
        break;
    case TDocxValue::Page:
        code = ccPageBreak;
        break;
    default:
        break;
    }
    // Page and column breaks only mean something in the main text outside tables.
    if (code != ccLineBreak && BreaksAreConfined())
        code = ccLineBreak;
    AppendSpecialChar(code);
}

// --- Text ----------------------------------------------------------------------------

void TDocxReader::ReadDocxText(const TXML& text)
{
    const std::u16string_view content = text.Text();
    if (content.empty())
        return;
    // Control characters never reach a content stream as bytes: below 32 a byte is a
    // code there. A tab is the tab item; the others have no meaning in text.
    size_t start = 0;
    for (size_t i = 0; i <= content.size(); ++i) {
        if (i < content.size() && content[i] >= 32)
            continue;
        AppendDocxText(content.substr(start, i - start));
        if (i < content.size() && content[i] == u'\t')
            AppendSpecialChar(ccTab);
        start = i + 1;
    }
    ClosePendingNoteReference();
}

void TDocxReader::AppendDocxText(std::u16string_view text)
{
    if (text.empty())
        return;
    TFontManager& fonts = GetFontManager();
    const auto codePageRun = [&](size_t start, size_t end, int32_t codePage,
                                 std::string_view bytes) {
        // The same face in the character set of the run's script.
        const std::optional<int32_t> fontId = fonts.FontIdOf(m_formatInForce[TCharAttr::Font]);
        if (fontId) {
            const int32_t font = fonts.FindFontForCharset(*fontId, CharsetOfCodePage(codePage));
            if (font >= 0) {
                m_runFormat[TCharAttr::Font] = font;
                EmitRunFormat();
            }
        }
        AppendCodePageRun(text, bytes, start, end);
    };
    const auto item = [this](int kind, int32_t value, uint8_t code) {
        AppendItem(kind, value, code);
    };
    SplitReadTextIntoRuns(text, m_textRunEnds, m_textRunCodePages, codePageRun, item);
}

// A character that the run's code page cannot hold comes out as "?"; it stays itself as
// a Unicode item instead of turning into a question mark.
void TDocxReader::AppendCodePageRun(std::u16string_view text, std::string_view bytes, size_t start,
                                    size_t end)
{
    size_t plain = start;
    for (size_t i = start; i < end; ++i) {
        const auto byte = static_cast<uint8_t>(bytes[i]);
        if (byte >= 32 && (byte != '?' || text[i] == u'?'))
            continue;
        AppendCharacters(bytes.substr(plain, i - plain));
        AppendItem(tkUnicodeChar, text[i], ccUnicodeChar);
        plain = i + 1;
    }
    AppendCharacters(bytes.substr(plain, end - plain));
}

void TDocxReader::ReadDocxSymbol(const TXML& sym)
{
    const std::string_view fontName = sym.Attr("w:font");
    if (fontName.empty())
        return;
    TFontManager& fonts = GetFontManager();
    const int32_t font = fonts.FindFont(std::string(fontName), NotSet, false);
    if (font < 0)
        return;
    AppendZeroWidthTag(static_cast<int>(TCharAttr::Font), font);
    const int32_t code = ParseHexNumber(sym.Attr("w:char"));
    if (code != NotSet && code > 0 && code <= 0xFFFF)
        AppendItem(tkUnicodeChar, code, ccUnicodeChar);
    AppendZeroWidthTag(static_cast<int>(TCharAttr::Font), m_formatInForce[TCharAttr::Font]);
    ClosePendingNoteReference();
}

// --- Text boxes ----------------------------------------------------------------------

namespace {

// Reads into a paragraph list of its own: the document's list and current paragraph
// wait aside and come back with Restore, or, when a damaged part ends the read, with
// the paragraphs read so far after them, so that the document frees them all.
class TDocxSeparateParagraphs
{
public:
    TDocxSeparateParagraphs(TDoc& doc, TOpenState& state)
        : m_doc(doc), m_state(state), m_current(state.CurrentParagraph),
          m_mainCount(doc.StoryCounts[siMainText])
    {
        m_saved.swap(doc.Paragraphs);
        TPar* first = NewParagraph(&doc);
        first->Format = DefaultParFormat();
        doc.Paragraphs.push_back(first);
        state.CurrentParagraph = first;
    }
    TDocxSeparateParagraphs(const TDocxSeparateParagraphs&) = delete;
    TDocxSeparateParagraphs& operator=(const TDocxSeparateParagraphs&) = delete;
    ~TDocxSeparateParagraphs()
    {
        if (m_restored)
            return;
        std::vector<TPar*> read = Restore();
        m_doc.Paragraphs.insert(m_doc.Paragraphs.end(), read.begin(), read.end());
    }

    // The paragraphs read; the document's own list is current again.
    std::vector<TPar*> Restore()
    {
        std::vector<TPar*> read;
        read.swap(m_doc.Paragraphs);
        m_doc.Paragraphs.swap(m_saved);
        m_doc.StoryCounts[siMainText] = m_mainCount;
        m_state.CurrentParagraph = m_current;
        m_restored = true;
        return read;
    }

private:
    TDoc& m_doc;
    TOpenState& m_state;
    TPar* m_current;
    int32_t m_mainCount;
    std::vector<TPar*> m_saved;
    bool m_restored { false };
};

// Appends what another paragraph holds: its stream was written over the default format,
// so every attribute is reset to that first, and afterwards to the format in force when
// text follows.
void AppendOverDefaultFormat(TPar& into, const TPar& source, const TCharFormat* inForce)
{
    const TCharFormat& defaults = DefaultCharFormat();
    for (int kind = 0; kind < TCharFormat::Count; ++kind)
        AppendObjectItem(into.Stream, kind, defaults[kind]);
    into.Stream.AppendMemory(source.Stream);
    into.Codes.AppendMemory(source.Codes);
    if (inForce != nullptr) {
        for (int kind = 0; kind < TCharFormat::Count; ++kind)
            AppendObjectItem(into.Stream, kind, (*inForce)[kind]);
    }
    into.Flags &= static_cast<uint16_t>(~TPar::pfNormalized);
}

} // namespace

// A text box stands in the text flow where it is anchored: the anchor paragraph ends
// with the box's first paragraph, the box's other paragraphs follow, and the text after
// the anchor goes on in a paragraph of its own.
void TDocxReader::ReadDocxTextBox(const TXML& content)
{
    const bool flattening = m_doc.Flag(dfFlattenTables);
    m_doc.SetFlag(dfFlattenTables, true);
    const TScopeGuard restoreFlattening(
        [this, flattening] { m_doc.SetFlag(dfFlattenTables, flattening); });
    TPar* anchor = m_state.CurrentParagraph;
    const TParFormat anchorFormat = anchor->Format;
    const TCharFormat parBase = m_parBase;
    const TCharFormat runFormat = m_runFormat;
    const TCharFormat formatInForce = m_formatInForce;
    const bool inParagraph = m_inParagraph;

    std::vector<TPar*> read;
    {
        TDocxSeparateParagraphs list(m_doc, m_state);
        m_inParagraph = false;
        const TScopeGuard restoreParagraph([this, inParagraph] { m_inParagraph = inParagraph; });
        ReadDocxBlock(content, false);
        read = list.Restore();
    }
    // The last paragraph is the unfinished one after the box's last mark.
    TPar* rest = read.back();
    read.pop_back();
    m_parBase = parBase;
    m_runFormat = runFormat;
    m_formatInForce = formatInForce;

    if (!read.empty()) {
        const int32_t inTable = anchor->Format[TParAttr::InTable];
        for (TPar* par : read)
            par->Format[TParAttr::InTable] = inTable;
        TPar* first = read.front();
        AppendOverDefaultFormat(*anchor, *first, nullptr);
        anchor->Format = first->Format;
        anchor->Format[TParAttr::InTable] = inTable;
        FreeParagraph(first);
        m_doc.Paragraphs.insert(m_doc.Paragraphs.end(), read.begin() + 1, read.end());
        StartNewParagraph();
        CurrentParagraph().Format = anchorFormat;
        m_formatInForce = DefaultCharFormat();
    }
    // What stands after the box's last paragraph mark (a run outside any paragraph)
    // goes on where the box stood rather than being lost.
    if (rest->Stream.Size() > 0)
        AppendOverDefaultFormat(CurrentParagraph(), *rest, &m_formatInForce);
    FreeParagraph(rest);
    // The run that held the box goes on in the new paragraph in its own format.
    if (!read.empty() && inParagraph)
        EmitRunFormat();
}
