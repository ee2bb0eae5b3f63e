#include "io/WordWriterText.h"

#include "foundation/ByteOrder.h"
#include "foundation/CodePages.h"
#include "io/SaveDocument.h"
#include "io/SaveState.h"
#include "io/WordWriterPictures.h"
#include "io/WordWriterSections.h"
#include "io/WordWriterStories.h"
#include "io/WordWriterTables.h"
#include "model/AutoList.h"
#include "model/Doc.h"
#include "model/Field.h"
#include "model/Par.h"
#include "model/ParagraphStream.h"
#include "model/Style.h"
#include "model/StyleList.h"
#include "model/TabManager.h"

#include <algorithm>
#include <map>
#include <optional>
#include <string>

namespace {

constexpr auto RunCountAt = static_cast<uint32_t>(WordFkpRunCountAt);
// The lowest place the property area may reach: above the run count, and a paragraph
// page keeps the byte below it free as well.
constexpr uint32_t ChpxAreaEnd = RunCountAt;
constexpr uint32_t PapxAreaEnd = RunCountAt - 1;
// A paragraph run's entry at the page's front: the offset byte, then layout hints that
// readers recompute (written as zeros).
constexpr uint32_t PapxFrontEntry = 13;

// The alignment of the stop a list label's tab goes to.
constexpr int32_t ListTabAlignment = 6;

constexpr uint8_t EuroSignByte = 0x80;
constexpr uint16_t FirstNonAscii = 0x80;

// The characters the file has for the paragraph codes.
constexpr uint16_t ParagraphEndChar = 13;
constexpr uint16_t PageBreakChar = 12;
constexpr uint16_t CellEndChar = 7;
constexpr uint16_t NoteNumberChar = 2;
constexpr uint16_t PictureChar = 1;
constexpr uint16_t SpaceChar = 32;

struct TSpecialChar
{
    uint16_t Narrow; // in 8-bit text
    uint16_t Wide;   // in UTF-16 text
};

// By paragraph code; zeros for the codes that are no character of their own here.
constexpr std::array<TSpecialChar, ccQuarterEmSpace + 1> SpecialChars = [] {
    std::array<TSpecialChar, ccQuarterEmSpace + 1> chars {};
    chars[ccParagraphMark] = { ParagraphEndChar, ParagraphEndChar };
    chars[ccCellEnd] = { CellEndChar, CellEndChar };
    chars[ccRowEnd] = { CellEndChar, CellEndChar };
    chars[ccColumnBreak] = { 14, 14 };
    chars[ccLineBreak] = { 11, 11 };
    chars[ccPageBreak] = { PageBreakChar, PageBreakChar };
    chars[ccTab] = { 9, 9 };
    chars[ccNoBreakSpace] = { 160, 160 };
    chars[ccNoBreakHyphen] = { 30, 30 };
    chars[ccEmDash] = { 0x97, 0x2014 };
    chars[ccEnDash] = { 0x96, 0x2013 };
    chars[ccOptionalHyphen] = { 31, 31 };
    chars[ccEnSpace] = { SpaceChar, 0x2002 };
    chars[ccEmSpace] = { SpaceChar, 0x2003 };
    chars[ccQuarterEmSpace] = { SpaceChar, 0x2005 };
    return chars;
}();

// The character a paragraph code is written as; nullopt for a code without one.
std::optional<TSpecialChar> SpecialCharOf(int code)
{
    if (code < 0 || code >= static_cast<int>(SpecialChars.size()) || SpecialChars[code].Wide == 0)
        return std::nullopt;
    return SpecialChars[static_cast<size_t>(code)];
}

bool IsTypographicSpace(int code)
{
    return code == ccEnSpace || code == ccEmSpace || code == ccQuarterEmSpace;
}

// --- Text mode ---------------------------------------------------------------------

// Whether one paragraph holds a character that 8-bit Western text cannot carry; font
// tags change the code page as the paragraph goes on.
bool ParagraphNeedsUnicode(TSaveState& save, TPar& par)
{
    NormalizeParagraphStream(par);
    int32_t codePage = save.GetFontCodePage(DefaultCharFormat()[TCharAttr::Font]);
    for (const TStreamItem& item : TStreamItems(par)) {
        if (item.IsRun()) {
            for (int32_t i = 0; i < item.Length; ++i) {
                const uint8_t byte = item.Bytes[i];
                if (byte >= FirstNonAscii && (codePage != WesternCodePage || byte == EuroSignByte))
                    return true;
            }
            continue;
        }
        const TParTag tag = item.Tag;
        if (tag.Kind == static_cast<uint8_t>(TCharAttr::Font))
            codePage = save.GetFontCodePage(tag.Value);
        else if (tag.Kind == tkUnicodeChar ||
                 (tag.Kind == tkSpecialChar && IsTypographicSpace(tag.Value)))
            return true;
    }
    return false;
}

} // namespace

// --- The text walk -----------------------------------------------------------------

TWordTextWriter::TWordTextWriter(TWordDocWriter& writer)
    : m_writer(writer), m_doc(writer.Doc()), m_save(writer.Save()), m_unicode(writer.UnicodeText),
      m_runStart(writer.Main.Position()), m_parStart(writer.Main.Position())
{}

uint32_t TWordTextWriter::WriteWordRange(const TTextRange& range)
{
    const uint32_t startCp = Cp();
    WriteParagraphs(range, true);
    const int32_t first = std::max(range.Start.Paragraph, 0);
    const int32_t last = std::min(range.End.Paragraph, m_doc.ParCount() - 1);
    if (last >= first)
        CloseRange(last, range.End.Offset >= m_doc.Par(last)->Length());
    return Cp() - startCp;
}

void TWordTextWriter::StartStory(TWordStoryKind story)
{
    m_writer.Marks.Story = story;
    m_storyStartCp = Cp();
}

uint32_t TWordTextWriter::WriteStoryRange(const TTextRange& range)
{
    const uint32_t startCp = Cp();
    WriteParagraphs(range, false);
    return Cp() - startCp;
}

void TWordTextWriter::WriteParagraphs(const TTextRange& range, bool mainText)
{
    m_range = range;
    m_openFieldsBefore = m_writer.Marks.OpenFields.size();
    const int32_t first = std::max(range.Start.Paragraph, 0);
    const int32_t last = std::min(range.End.Paragraph, m_doc.ParCount() - 1);
    for (int32_t p = first; p <= last; ++p) {
        const int32_t length = m_doc.Par(p)->Length();
        const int32_t from = p == range.Start.Paragraph ? range.Start.Offset : 0;
        const int32_t to = p == range.End.Paragraph ? std::min(range.End.Offset, length) : length;
        WriteWordParagraph(p, from, to, p == last);
        if (mainText) {
            ++m_save.ProgressCount;
            m_save.UpdateSaveProgress();
        }
    }
}

// A range that ends in a table cell takes the rest of the row along, so that the row is
// whole in the file; the text after a row, or an exported selection that ends with its
// paragraph, ends with a paragraph of its own. Copies and drags of a selection leave the
// row open for the text they join.
void TWordTextWriter::CloseRange(int32_t last, bool endsWithParagraph)
{
    const TPar& par = *m_doc.Par(last);
    const uint16_t flags = m_save.Options.Flags;
    const bool endsInCell = par.Length() > 0 && par.CodeAt(par.Length() - 1) == ccCellEnd;
    if (m_writer.Indexes.TablesAsTables && endsWithParagraph && endsInCell &&
        (flags & (sfNoParAfterRow | sfNoRowClose)) == 0) {
        for (int32_t p = last + 1; p < m_doc.ParCount(); ++p) {
            WriteWordParagraph(p, 0, m_doc.Par(p)->Length(), false);
            if (m_doc.IsRowMarkPar(p))
                break;
        }
        // Fields that start in the rest of the row end with it.
        CloseOpenFields();
        EndParagraphRuns(std::max(m_doc.StoryCounts[siMainText] - 1, 0));
    } else if (m_doc.Flag(dfExportingSelection) && endsWithParagraph) {
        EndParagraphRuns(last);
    }
}

void TWordTextWriter::EndParagraphRuns(int32_t paragraph)
{
    FlushCharRun();
    const TPar& par = *m_doc.Par(paragraph);
    m_base = StyleCharFormat(par.Format[TParAttr::Style]);
    TakeFormatAt(par, std::max(par.Length() - 1, 0));
    WriteChar(ParagraphEndChar, ParagraphEndChar);
    EndParagraph(paragraph);
}

void TWordTextWriter::WriteBlankParagraph()
{
    constexpr int32_t NormalStyle = 0;
    FlushCharRun();
    m_base = StyleCharFormat(NormalStyle);
    m_format = DefaultCharFormat();
    WriteChar(ParagraphEndChar, ParagraphEndChar);
    FlushCharRun();
    TParFormat format = DefaultParFormat();
    StripEqualParFormat(format, StyleParFormat(NormalStyle));
    format[TParAttr::Style] = NormalStyle;
    std::vector<uint8_t> papx;
    BuildPapSprms(format, m_writer.Indexes, TWordPapMode::Paragraph, papx);
    AddPapxRun(ParRuns, m_parStart, Fc(), papx);
    m_parStart = Fc();
}

// The stream's format tags hold whole values over the default format; those before the
// offset set the format the text from there begins with.
void TWordTextWriter::TakeFormatAt(const TPar& par, int32_t offset)
{
    TCharFormat format = DefaultCharFormat();
    for (const TStreamItem& item : TStreamItems(par)) {
        if (item.Position >= offset)
            break;
        if (item.IsTag() && item.Tag.Kind <= tkLastCharAttr)
            format[item.Tag.Kind] = item.Tag.Value;
    }
    if (format != m_format) {
        FlushCharRun();
        m_format = format;
    }
    m_codePage = m_save.GetFontCodePage(m_format[TCharAttr::Font]);
}

void TWordTextWriter::WriteWordParagraph(int32_t paragraph, int32_t from, int32_t to,
                                         bool lastOfRange)
{
    TPar& par = *m_doc.Par(paragraph);
    NormalizeParagraphStream(par);
    // A run's list is written against the style of the paragraph it lies in.
    if (const TCharFormat& base = StyleCharFormat(par.Format[TParAttr::Style]); base != m_base) {
        FlushCharRun();
        m_base = base;
    }
    TakeFormatAt(par, from);
    const bool holdsHidden = m_hidden != nullptr && !m_hiddenWritten &&
                             m_hidden->At.Paragraph == paragraph &&
                             m_writer.Marks.Story == TWordStoryKind::Main;

    bool endMarkWritten = false;
    uint32_t trailingFieldEnds = 0;
    for (const TStreamItem& item : TStreamItems(par)) {
        // Items wholly before the start; a run the start cuts is written from there.
        if (item.Position < from && item.Position + item.Positions() <= from)
            continue;
        if (holdsHidden && !m_hiddenWritten && item.Positions() > 0 &&
            item.Position >= m_hidden->At.Offset)
            WriteHiddenBookmarks();
        // Past the end only the field ends right behind the last character written.
        if (item.Position >= to) {
            if (item.IsRun() || item.Tag.Kind != tkFieldEnd)
                break;
        }
        if (item.IsRun()) {
            const int32_t start = std::max(item.Position, from);
            const int32_t stop = std::min(item.Position + item.Length, to);
            WriteBytes(item.Bytes + (start - item.Position), stop - start);
            endMarkWritten = false;
        } else if (item.Tag.Kind <= tkLastCharAttr) {
            SetFormatField(item.Tag.Kind, item.Tag.Value);
        } else if (item.Tag.Kind == tkFieldStart) {
            if (const TField* field = m_doc.FieldById(item.Tag.Value))
                WriteFieldStart(*field);
        } else if (item.Tag.Kind == tkFieldEnd) {
            const TField* field = m_doc.FieldById(item.Tag.Value);
            if (field != nullptr && WriteFieldEnd(*field) && endMarkWritten)
                ++trailingFieldEnds;
        } else if (item.TakesPosition()) {
            const int code = item.Code;
            endMarkWritten = code == ccParagraphMark || code == ccSectionBreak ||
                             code == ccCellEnd || code == ccRowEnd;
            trailingFieldEnds = 0;
            WriteTag(item, lastOfRange);
        }
    }
    if (holdsHidden && !m_hiddenWritten)
        WriteHiddenBookmarks();
    // The range stops inside these fields: they end with it.
    if (lastOfRange) {
        const uint32_t closed = CloseOpenFields();
        if (endMarkWritten)
            trailingFieldEnds += closed;
    }
    // A range that ends inside the paragraph still ends it in the file.
    if (!endMarkWritten) {
        WriteChar(ParagraphEndChar, ParagraphEndChar);
        trailingFieldEnds = 0;
    }
    EndParagraph(paragraph, trailingFieldEnds);
    // The text does not end with field characters outside a paragraph.
    if (lastOfRange && trailingFieldEnds > 0)
        EndParagraphRuns(paragraph);
}

void TWordTextWriter::WriteTag(const TStreamItem& item, bool lastOfRange)
{
    const TParTag tag = item.Tag;
    switch (tag.Kind) {
    case tkSpecialChar:
        if (tag.Value == ccNoteNumber) {
            // The note's own number, which readers compute.
            std::vector<uint8_t> special;
            AppendByteSprm(special, WordSprmCode::CFSpec, 1);
            WriteSpecialRun(NoteNumberChar, special);
        } else if (const auto special = SpecialCharOf(tag.Value)) {
            WriteChar(special->Narrow, special->Wide);
        }
        break;
    case tkUnicodeChar:
        WriteChar(static_cast<uint8_t>(tag.Value), static_cast<uint16_t>(tag.Value));
        break;
    case tkSectionBreak:
        // The range's last paragraph ends the text; its break would start an empty page.
        if (lastOfRange) {
            WriteChar(ParagraphEndChar, ParagraphEndChar);
        } else {
            WriteChar(PageBreakChar, PageBreakChar);
            m_writer.SectionEnds.push_back({ Cp(), tag.Value });
        }
        break;
    case tkCellEnd:
    case tkRowEnd:
        WriteChar(CellEndChar, CellEndChar);
        break;
    case tkPicture:
    case tkOleObject:
        if (TDocObject* object = m_doc.ObjectById(tag.Value))
            WritePicture(*object, false);
        break;
    default:
        break;
    }
}

// A picture is a character of its own whose list names its block in the data stream. A
// picture bullet's picture is kept in the text hidden.
void TWordTextWriter::WritePicture(const TDocObject& object, bool hidden)
{
    std::vector<uint8_t> extra;
    AppendLongSprm(extra, WordSprmCode::CPicLocation,
                   BuildPictureData(object, m_writer.Data.Bytes()));
    AppendByteSprm(extra, WordSprmCode::CFSpec, 1);
    if (hidden)
        AppendByteSprm(extra, WordSprmCode::CFVanish, 1);
    WriteSpecialRun(PictureChar, extra);
    m_writer.Fib.SetHasPictures();
}

void TWordTextWriter::WriteBytes(const uint8_t* bytes, int32_t count)
{
    TWordStream& main = m_writer.Main;
    int32_t i = 0;
    while (i < count) {
        int32_t stop = i;
        while (stop < count && bytes[stop] >= SpaceChar)
            ++stop;
        if (!m_unicode) {
            main.Append({ bytes + i, static_cast<size_t>(stop - i) });
        } else if (stop > i) {
            const std::u16string wide = AnsiToWide(
                { reinterpret_cast<const char*>(bytes + i), static_cast<size_t>(stop - i) },
                m_codePage);
            for (const char16_t unit : wide)
                main.AppendWord(static_cast<uint16_t>(unit));
        }
        // Control bytes inside a run carry no character.
        i = std::max(stop, i + 1);
        while (i < count && bytes[i] < SpaceChar)
            ++i;
    }
}

void TWordTextWriter::WriteChar(uint16_t narrow, uint16_t wide)
{
    if (m_unicode)
        m_writer.Main.AppendWord(wide);
    else
        m_writer.Main.AppendByte(static_cast<uint8_t>(narrow));
}

// Text the program made (field instructions): 8-bit text holds only ASCII of it.
void TWordTextWriter::WriteText(std::u16string_view text)
{
    for (const char16_t unit : text)
        WriteChar(unit < FirstNonAscii ? static_cast<uint8_t>(unit) : '?', unit);
}

void TWordTextWriter::SetFormatField(int field, int32_t value)
{
    if (m_format[field] == value)
        return;
    FlushCharRun();
    m_format[field] = value;
    if (field == static_cast<int>(TCharAttr::Font))
        m_codePage = m_save.GetFontCodePage(value);
}

std::vector<uint8_t> TWordTextWriter::CurrentCharList() const
{
    TCharFormat format = m_format;
    StripEqualCharFormat(format, m_base);
    // Character styles reach the text as its direct formatting.
    format[TCharAttr::CharStyle] = NotSet;
    std::vector<uint8_t> list;
    BuildChpSprms(format, m_writer.Indexes, list, m_writer.Marks.PendingReference);
    return list;
}

void TWordTextWriter::FlushCharRun()
{
    if (Fc() == m_runStart)
        return;
    AddChpxRun(CharRuns, m_runStart, Fc(), CurrentCharList());
    m_runStart = Fc();
}

void TWordTextWriter::WriteSpecialRun(uint16_t character, std::span<const uint8_t> extra)
{
    FlushCharRun();
    WriteChar(character, character);
    std::vector<uint8_t> list = CurrentCharList();
    list.insert(list.end(), extra.begin(), extra.end());
    AddChpxRun(CharRuns, m_runStart, Fc(), list);
    m_runStart = Fc();
}

void TWordTextWriter::EndParagraph(int32_t paragraph, uint32_t trailingFieldEnds)
{
    FlushCharRun();
    const TPar& par = *m_doc.Par(paragraph);
    const TListLevel* level = ListLevelOf(par);
    TParFormat own = par.Format;
    if (level != nullptr)
        AddListTabStop(own);
    TParFormat format = own;
    const int32_t style = par.Format[TParAttr::Style];
    StripEqualParFormat(format, StyleParFormat(style));
    // What the list level sets would override the style's value in a reader: the
    // paragraph's own value is written even when the style has it too.
    if (level != nullptr) {
        for (int field = 0; field < TParFormat::Count; ++field) {
            if (level->ParFormat[field] != NotSet)
                format[field] = own[field];
        }
    }
    // The list always starts with the paragraph's style.
    format[TParAttr::Style] = style != NotSet ? style : 0;
    std::vector<uint8_t> papx;
    BuildPapSprms(format, m_writer.Indexes, TWordPapMode::Paragraph, papx);
    AppendRowSprms(paragraph, papx);
    if (papx.size() > MaxInlinePapxSize)
        StoreHugePapx(papx, m_writer.Data.Bytes(), m_writer.HugePapx);
    const uint32_t end = Fc() - trailingFieldEnds * (m_unicode ? 2 : 1);
    AddPapxRun(ParRuns, m_parStart, end, papx);
    m_parStart = end;
}

// The paragraph that ends a table row carries the row's properties. The table indent
// looks at every row of the table: it is found once per table.
void TWordTextWriter::AppendRowSprms(int32_t paragraph, std::vector<uint8_t>& papx)
{
    if (!m_writer.Indexes.TablesAsTables || !m_doc.IsRowMarkPar(paragraph))
        return;
    const TTextRange& range = m_range;
    const TWordSavedParagraphs saved { range.Start.Paragraph, range.End.Paragraph };
    if (paragraph > m_tableIndentUntil)
        m_tableIndent = WordTableIndent(m_doc, paragraph, saved, &m_tableIndentUntil);
    BuildRowSprms(m_doc, paragraph, saved, m_tableIndent, m_writer.Indexes, papx);
}

const TListLevel* TWordTextWriter::ListLevelOf(const TPar& par) const
{
    const int32_t list = par.Format[TParAttr::List];
    if (list == NotSet || list == 0)
        return nullptr;
    const TAutoList* autoList = m_doc.ListById(list);
    return autoList != nullptr ? autoList->Level(par.Format[TParAttr::ListLevel]) : nullptr;
}

// A hanging list label is followed by a tab to the text's indent; readers that place the
// text at the next stop need a stop there. A list-tab stop is added unless the table has
// a stop of any kind at the indent.
void TWordTextWriter::AddListTabStop(TParFormat& format) const
{
    const int32_t indent = format[TParAttr::LeftIndent];
    if (format[TParAttr::FirstIndent] >= 0 || indent <= 0)
        return;
    TTabManager& tabs = GetTabManager();
    const TTabTable* table = tabs.Table(format[TParAttr::TabTable]);
    if (table != nullptr && table->Contains(indent))
        return;
    TTabTable withStop = table != nullptr ? *table : TTabTable();
    withStop.Add(PackTabStop(indent, ListTabAlignment, tlNone), TTabStopLimit::Lifted);
    withStop.Sort();
    format[TParAttr::TabTable] = tabs.FindOrAddTable(withStop);
}

void TWordTextWriter::ResolveStyle(int32_t style)
{
    if (m_styles.contains(style))
        return;
    TResolvedStyle& resolved = m_styles[style];
    resolved.Char = DefaultCharFormat();
    resolved.Par = DefaultParFormat();
    if (m_doc.Styles != nullptr && style >= 0 && style < m_doc.Styles->Count())
        ResolveStyleFormat((*m_doc.Styles)[style], &resolved.Char, &resolved.Par, 0);
}

const TCharFormat& TWordTextWriter::StyleCharFormat(int32_t style)
{
    ResolveStyle(style);
    return m_styles[style].Char;
}

const TParFormat& TWordTextWriter::StyleParFormat(int32_t style)
{
    ResolveStyle(style);
    return m_styles[style].Par;
}

namespace {

// --- The list cache ------------------------------------------------------------------

constexpr uint32_t ListCacheTextStartAt = 0;
constexpr uint32_t ListCacheTextEndAt = 4;
constexpr uint32_t ListCacheMarkAt = 8;
constexpr uint8_t ListCacheMark = 254;
constexpr uint32_t ListCacheTailAt = 508;
constexpr std::array<uint8_t, 4> ListCacheTail { 2, 1, 1, 1 };

// The one page of the list cache and its bin table: it says the numbering of the text
// is to be recomputed.
void WriteListCachePage(TWordDocWriter& writer, uint32_t textStart, uint32_t textEnd)
{
    TWordFkpPages::TPage page {};
    SetLE32(page.data() + ListCacheTextStartAt, textStart);
    SetLE32(page.data() + ListCacheTextEndAt, textEnd);
    page[ListCacheMarkAt] = ListCacheMark;
    std::copy(ListCacheTail.begin(), ListCacheTail.end(), page.begin() + ListCacheTailAt);
    writer.Main.PadTo(WordFkpSize);
    const uint32_t pageNumber = writer.Main.Position() / WordFkpSize;
    writer.Main.Append(page);
    const uint32_t fc = writer.Table.Position();
    writer.Table.AppendLong(textStart);
    writer.Table.AppendLong(textEnd);
    writer.Table.AppendLong(pageNumber);
    writer.Fib.MarkPair(fpPlcfBteLvc, fc, writer.Table);
    writer.Fib.Set(TWordFibCount::CpnBteLvc, 1);
}

} // namespace

// --- Formatted disk pages ------------------------------------------------------------

void TWordFkpPages::StartPage()
{
    m_page.fill(0);
    m_fcs.clear();
    m_offsets.clear();
    m_entries.clear();
    m_top = m_kind == TWordFkpKind::Chpx ? ChpxAreaEnd : PapxAreaEnd;
}

void TWordFkpPages::FinishPage()
{
    const auto runs = static_cast<uint32_t>(m_offsets.size());
    for (uint32_t i = 0; i < m_fcs.size(); ++i)
        SetLE32(m_page.data() + 4 * i, m_fcs[i]);
    const uint32_t offsetsAt = 4 * (runs + 1);
    const uint32_t stride = m_kind == TWordFkpKind::Chpx ? 1 : PapxFrontEntry;
    for (uint32_t i = 0; i < runs; ++i)
        m_page[offsetsAt + i * stride] = m_offsets[i];
    m_page[RunCountAt] = static_cast<uint8_t>(runs);
    m_pages.push_back(m_page);
    StartPage();
}

void TWordFkpPages::Finish(uint32_t emptyFc)
{
    if (!m_offsets.empty()) {
        FinishPage();
    } else if (m_pages.empty()) {
        m_fcs = { emptyFc };
        FinishPage();
    }
}

std::vector<uint8_t> TWordFkpPages::EntryBytes(std::span<const uint8_t> list) const
{
    std::vector<uint8_t> entry;
    if (m_kind == TWordFkpKind::Chpx) {
        if (list.empty())
            return entry;
        entry.push_back(static_cast<uint8_t>(list.size()));
    } else {
        // The long form: a zero, then the list's size in words.
        entry.push_back(0);
        entry.push_back(static_cast<uint8_t>((list.size() + 1) / 2));
    }
    entry.insert(entry.end(), list.begin(), list.end());
    if (entry.size() % 2 != 0)
        entry.push_back(0);
    return entry;
}

// The offset byte of an entry on the page with the same list, newest first; 0 for none.
uint8_t TWordFkpPages::FindEntry(std::span<const uint8_t> list) const
{
    for (auto entry = m_entries.rbegin(); entry != m_entries.rend(); ++entry) {
        if (std::equal(entry->List.begin(), entry->List.end(), list.begin(), list.end()))
            return entry->OffsetByte;
    }
    return 0;
}

// Runs follow one another: a run on a page with runs starts where the last one ended.
void TWordFkpPages::PutRun(uint32_t startFc, uint32_t endFc, uint8_t offsetByte)
{
    if (m_fcs.empty())
        m_fcs.push_back(startFc);
    m_fcs.push_back(endFc);
    m_offsets.push_back(offsetByte);
}

void TWordFkpPages::AddRun(uint32_t startFc, uint32_t endFc, std::span<const uint8_t> list)
{
    const bool emptyCharList = m_kind == TWordFkpKind::Chpx && list.empty();
    if (!m_offsets.empty()) {
        if (emptyCharList) {
            if (FrontSize(static_cast<uint32_t>(m_offsets.size()) + 1) > m_top)
                FinishPage();
        } else if (const uint8_t shared = FindEntry(list); shared != 0) {
            if (FrontSize(static_cast<uint32_t>(m_offsets.size()) + 1) <= m_top) {
                PutRun(startFc, endFc, shared);
                return;
            }
            FinishPage();
        }
    }
    if (emptyCharList) {
        PutRun(startFc, endFc, 0);
        return;
    }
    const std::vector<uint8_t> entry = EntryBytes(list);
    const auto size = static_cast<uint32_t>(entry.size());
    if (!m_offsets.empty() &&
        FrontSize(static_cast<uint32_t>(m_offsets.size()) + 1) > ((m_top - size) & ~1u))
        FinishPage();
    const uint32_t even = (m_top - size) & ~1u;
    std::copy(entry.begin(), entry.end(), m_page.begin() + even);
    m_top = even;
    m_entries.push_back(
        { std::vector<uint8_t>(list.begin(), list.end()), static_cast<uint8_t>(even / 2) });
    PutRun(startFc, endFc, static_cast<uint8_t>(even / 2));
}

void AddChpxRun(TWordFkpPages& pages, uint32_t startFc, uint32_t endFc,
                std::span<const uint8_t> list)
{
    pages.AddRun(startFc, endFc, list);
}

void AddPapxRun(TWordFkpPages& pages, uint32_t startFc, uint32_t endFc,
                std::span<const uint8_t> list)
{
    pages.AddRun(startFc, endFc, list);
}

void WriteFkpPages(const TWordFkpPages& pages, TWordDocWriter& writer)
{
    writer.Main.PadTo(WordFkpSize);
    const uint32_t firstPage = writer.Main.Position() / WordFkpSize;
    for (const TWordFkpPages::TPage& page : pages.Pages())
        writer.Main.Append(page);
    const uint32_t fc = writer.Table.Position();
    const std::vector<TWordFkpPages::TPage>& all = pages.Pages();
    if (!all.empty())
        writer.Table.AppendLong(GetLE32(all.front().data()));
    for (const TWordFkpPages::TPage& page : all)
        writer.Table.AppendLong(GetLE32(page.data() + 4 * page[RunCountAt]));
    for (uint32_t i = 0; i < all.size(); ++i)
        writer.Table.AppendLong(firstPage + i);
    const bool chars = pages.Kind() == TWordFkpKind::Chpx;
    writer.Fib.MarkPair(chars ? fpPlcfBteChpx : fpPlcfBtePapx, fc, writer.Table);
    writer.Fib.Set(chars ? TWordFibCount::CpnBteChp : TWordFibCount::CpnBtePap,
                   static_cast<uint32_t>(all.size()));
}

// --- Text mode, text and pieces ------------------------------------------------------

bool NeedsUnicodeText(TSaveState& save)
{
    TDoc& doc = save.Doc;
    const TTextRange& range = save.Options.Range;
    const int32_t mainEnd = std::min(doc.StoryCounts[siMainText], doc.ParCount());
    const int32_t last = std::min(range.End.Paragraph, doc.ParCount() - 1);
    for (int32_t p = std::max(range.Start.Paragraph, 0); p <= last; ++p) {
        if (ParagraphNeedsUnicode(save, *doc.Par(p)))
            return true;
    }
    for (int32_t p = mainEnd; p < doc.ParCount(); ++p) {
        if (ParagraphNeedsUnicode(save, *doc.Par(p)))
            return true;
    }
    doc.UpdateFieldList();
    return std::any_of(doc.FieldList.begin(), doc.FieldList.end(), [](const TField* field) {
        return field->Kind == fkField &&
               std::any_of(field->Instruction.begin(), field->Instruction.end(),
                           [](char16_t unit) { return unit >= FirstNonAscii; });
    });
}

namespace {

// The sections of the text: each break ends the section it names; the last part, up to
// the end of everything written, belongs to the section of the range's last paragraph.
void WriteSectionTable(TWordDocWriter& writer, uint32_t characters)
{
    TDoc& doc = writer.Doc();
    std::vector<TWordSectionPiece> pieces;
    for (const TWordSectionEnd& end : writer.SectionEnds)
        if (const TSection* section = doc.SectionById(end.SectionId))
            pieces.push_back({ end.Cp, section });
    const int32_t last =
        std::clamp(writer.Save().Options.Range.End.Paragraph, 0, doc.ParCount() - 1);
    pieces.push_back({ characters, doc.SectionOfParagraph(last) });
    const TWordTableBlock table =
        WriteSections(doc, pieces, writer.Main.Bytes(), writer.Table.Bytes());
    writer.Fib.Set(fpPlcfSed, table.Fc, table.Lcb);
}

} // namespace

void WriteWordText(TWordDocWriter& writer, const TWordHiddenBookmarks& hidden)
{
    TWordStream& main = writer.Main;
    writer.UnicodeText = NeedsUnicodeText(writer.Save());
    TWordTextWriter text(writer);
    if (!hidden.IsEmpty())
        text.SetHiddenBookmarks(&hidden);
    const TTextRange& range = writer.Save().Options.Range;
    const uint32_t characters = text.WriteWordRange(range);
    writer.StoryLengths[static_cast<size_t>(TWordStoryKind::Main)] = characters;
    const bool footnotes = WriteNotesStory(text, writer, TWordStoryKind::Footnotes);
    const bool headers = WriteHeadersStory(text, writer);
    const bool endnotes = WriteNotesStory(text, writer, TWordStoryKind::Endnotes);
    // Every story but the main text is followed by one more paragraph mark.
    if (footnotes || headers || endnotes)
        text.EndParagraphRuns(std::clamp(range.End.Paragraph, 0, writer.Doc().ParCount() - 1));

    const uint32_t textEnd = main.Position();
    writer.Fib.Set(TWordFibCount::FcMin, WordTextStart);
    writer.Fib.Set(TWordFibCount::FcMac, textEnd);
    writer.Fib.Set(TWordFibCount::CcpText, characters);
    writer.Fib.Set(TWordFibCount::CcpFtn, writer.StoryLengths[size_t(TWordStoryKind::Footnotes)]);
    writer.Fib.Set(TWordFibCount::CcpHdd, writer.StoryLengths[size_t(TWordStoryKind::Headers)]);
    writer.Fib.Set(TWordFibCount::CcpEdn, writer.StoryLengths[size_t(TWordStoryKind::Endnotes)]);
    writer.Piece.CpCount = text.Cp();
    writer.Piece.StoredFc =
        writer.UnicodeText ? WordTextStart : WordTextStart * 2 + WordCompressedPieceFlag;

    if (headers)
        WriteHeaderPlc(writer);
    text.CharRuns.Finish(WordTextStart);
    text.ParRuns.Finish(WordTextStart);
    WriteFkpPages(text.CharRuns, writer);
    WriteFkpPages(text.ParRuns, writer);
    WriteListCachePage(writer, WordTextStart, textEnd);
    WriteSectionTable(writer, characters);
}

void WriteClx(TWordDocWriter& writer)
{
    TWordStream& table = writer.Table;
    const uint32_t fc = table.Position();
    table.AppendByte(ClxPieceTableMarker);
    // Two character positions and one piece descriptor.
    constexpr uint32_t PieceTableSize = 2 * 4 + 8;
    table.AppendLong(PieceTableSize);
    table.AppendLong(0);
    table.AppendLong(writer.Piece.CpCount);
    table.AppendWord(0);
    table.AppendLong(writer.Piece.StoredFc);
    table.AppendWord(0);
    writer.Fib.MarkPair(fpClx, fc, table);
}
