#include "io/WinWriteReader.h"

#include "formats/CheckedBytes.h"
#include "formats/ReaderLimits.h"
#include "foundation/Abort.h"
#include "foundation/CodePages.h"
#include "io/FormatDetection.h"
#include "io/OpenState.h"
#include "io/ReaderRoutines.h"
#include "model/Doc.h"
#include "model/DocObject.h"
#include "model/DocObjectImage.h"
#include "model/FontManager.h"
#include "model/MainFormServices.h"
#include "model/Par.h"
#include "model/TabManager.h"

#include <algorithm>
#include <array>
#include <exception>
#include <span>
#include <string>
#include <vector>

namespace {

// A Write file is a sequence of 128-byte pages; its text starts on the second one.
constexpr size_t WriPageSize = 128;
constexpr size_t WriTextStart = WriPageSize;

// Header fields.
constexpr size_t TextEndAt = 14;
constexpr size_t ParagraphPageAt = 18;
constexpr size_t FontTablePageAt = 28;
constexpr size_t PageCountAt = 96;

// A property page: its FODs (formatting descriptors) from byte 4, each the text offset
// one past its run and the offset of its property block from byte 4; their count in the
// last byte. Property blocks lie between the FODs and the count.
constexpr size_t FodsAt = 4;
constexpr size_t FodSize = 6;
constexpr size_t FodCountAt = 127;
constexpr size_t MaxFodsPerPage = (FodCountAt - FodsAt) / FodSize;
constexpr uint16_t DefaultPropertiesOffset = 0xFFFF;

// A property block replaces the leading bytes of its kind's default block.
constexpr size_t ChpSize = 6;
constexpr size_t PapSize = 78;
constexpr std::array<uint8_t, ChpSize> DefaultChp = { 0x01, 0x00, 0x18, 0x00, 0x00, 0x00 };
constexpr std::array<uint8_t, 12> DefaultPapStart = { 0x3D, 0x00, 0x1E, 0x00, 0x00, 0x00,
                                                      0x00, 0x00, 0x00, 0x00, 0xF0, 0x00 };

// Character properties.
constexpr size_t ChpStyleAt = 1; // bold, italic, the font number's low six bits
constexpr size_t ChpSizeAt = 2;
constexpr size_t ChpUnderlineAt = 3;
constexpr size_t ChpFontHighAt = 4;
constexpr size_t ChpPositionAt = 5;
constexpr uint8_t ChpBoldBit = 0x01;
constexpr uint8_t ChpItalicBit = 0x02;
constexpr int ChpFontLowShift = 2;
constexpr int ChpFontHighShift = 6;
constexpr uint8_t ChpFontHighMask = 0x07;
constexpr uint8_t FirstSubscriptPosition = 128;

// Paragraph properties.
constexpr size_t PapAlignmentAt = 1;
constexpr uint8_t PapAlignmentMask = 0x03;
constexpr size_t PapRightIndentAt = 4;
constexpr size_t PapLeftIndentAt = 6;
constexpr size_t PapFirstIndentAt = 8;
constexpr size_t PapLineSpacingAt = 10;
constexpr size_t PapFlagsAt = 16;
constexpr uint8_t PapHeaderFooterBits = 0x06;
constexpr uint8_t PapPictureBit = 0x10;
constexpr size_t PapTabsAt = 22;
constexpr size_t PapTabSize = 4;
constexpr size_t PapTabCount = 14;
constexpr uint8_t PapTabKindMask = 0x07;

// Font table: an entry count, then entries of a length, a family byte and a face name.
constexpr size_t FontEntriesAt = 2;
constexpr size_t FontLengthSize = 2;
constexpr size_t FontNameAt = 3; // after the length and the family byte
constexpr size_t MaxFontNameLength = 33;
constexpr uint16_t FontTableEnd = 0;
constexpr uint16_t FontTableGoesOn = 0xFFFF;
// The font number of a run has nine bits: entries past them cannot be used.
constexpr size_t MaxWriFonts = 512;

// The header at the first text byte of a picture paragraph.
constexpr size_t PictureModeAt = 0;
constexpr size_t PictureXExtentAt = 2;
constexpr size_t PictureYExtentAt = 4;
constexpr size_t PictureWidthAt = 10;
constexpr size_t PictureHeightAt = 12;
constexpr size_t PictureDataSizeAt = 32;
constexpr size_t PictureScaleXAt = 36;
constexpr size_t PictureScaleYAt = 38;
constexpr size_t PictureHeaderSize = 40;
constexpr uint16_t BitmapPictureMode = 0xE3;
constexpr uint16_t OlePictureMode = 0xE4;
constexpr uint16_t MappingModeMask = 0x0F;
constexpr int32_t ScaleTenthsPerPercent = 10;
constexpr int32_t UnscaledPercent = 100;

// Text bytes.
constexpr uint8_t TabByte = 9;
constexpr uint8_t PageBreakByte = 12;
constexpr uint8_t ParagraphEndByte = 13;
constexpr size_t ParagraphEndLength = 2; // carriage return and line feed
constexpr uint8_t FirstTextByte = 32;

// One walk over the FODs of a kind of property page: the character pages follow the text,
// the paragraph pages begin at the page the header names. Every page, count and block is
// checked: a walk that runs out of its pages before the text ends, a FOD count that does not
// fit a page, runs that go backwards or a block that leaves its page is a damaged file.
class TWriPropertyWalk
{
public:
    // The default block is its leading bytes, zeros to the block's size.
    TWriPropertyWalk(const TCheckedBytes& file, size_t firstPage, size_t endPage,
                     std::span<const uint8_t> defaultStart, size_t blockSize)
        : m_file(file), m_nextPage(firstPage), m_endPage(endPage), m_blockSize(blockSize)
    {
        m_default.assign(blockSize, 0);
        std::copy(defaultStart.begin(), defaultStart.end(), m_default.begin());
        m_block = m_default;
    }

    // Moves to the next run and takes its property block.
    void Next()
    {
        while (m_nextFod >= m_fodCount)
            LoadNextPage();
        const size_t at = FodsAt + m_nextFod++ * FodSize;
        const uint32_t end = m_page.U32(at);
        if (end < m_runEnd)
            throw EFormatError("Write property runs go backwards");
        m_runEnd = end;
        ReadBlock(m_page.U16(at + 4));
    }

    // The text offset one past the current run.
    size_t RunEnd() const { return m_runEnd; }
    // The run's FOD asks for the default properties.
    bool IsDefault() const { return m_isDefault; }
    // The default block with the run's own bytes laid over it.
    TCheckedBytes Block() const { return TCheckedBytes(m_block); }

private:
    void LoadNextPage()
    {
        if (m_nextPage >= m_endPage)
            throw EFormatError("Write property runs end before the text");
        m_page = m_file.Sub(m_nextPage * WriPageSize, WriPageSize);
        ++m_nextPage;
        m_fodCount = m_page.U8(FodCountAt);
        if (m_fodCount > MaxFodsPerPage)
            throw EFormatError("too many FODs in a Write property page");
        m_nextFod = 0;
    }

    void ReadBlock(uint16_t offset)
    {
        m_block = m_default;
        m_isDefault = offset == DefaultPropertiesOffset;
        if (m_isDefault)
            return;
        const size_t at = FodsAt + offset;
        if (at >= FodCountAt)
            throw EFormatError("a Write property block outside its page");
        const size_t count = m_page.U8(at);
        if (count > FodCountAt - at - 1)
            throw EFormatError("a Write property block leaves its page");
        const TCheckedBytes own = m_page.Sub(at + 1, std::min(count, m_blockSize));
        std::copy(own.Span().begin(), own.Span().end(), m_block.begin());
    }

    TCheckedBytes m_file;
    TCheckedBytes m_page;
    size_t m_nextPage;
    size_t m_endPage;
    size_t m_blockSize;
    size_t m_fodCount { 0 };
    size_t m_nextFod { 0 };
    size_t m_runEnd { 0 };
    bool m_isDefault { true };
    std::vector<uint8_t> m_default;
    std::vector<uint8_t> m_block;
};

// Reads one Write file, held whole in memory, into the open routine's document: the text
// walked in step with its character and paragraph runs. Headers, footers, footnotes and
// section properties are not read; any damage found throws EFormatError.
class TWriReader
{
public:
    TWriReader(TOpenState& state, const std::vector<uint8_t>& bytes)
        : m_state(state), m_doc(state.Doc), m_file(bytes), m_chp(m_file, 0, 0, DefaultChp, ChpSize),
          m_pap(m_file, 0, 0, DefaultPapStart, PapSize)
    {}

    void Read()
    {
        ReadHeader();
        ReadFontTable();
        ReadText();
    }

private:
    void ReadHeader();
    void ReadFontTable();
    void ReadFontEntries(size_t page);
    void AddFont(const TCheckedBytes& entry);
    void ReadText();
    void ReadTextStep();
    void StartParagraph();
    void EndParagraph();
    void AppendText();
    void NextPap();
    void NextChp();
    void AdvanceChp();
    void SkipSpecialParagraphs();
    void ReadPicture();
    void AppendFormatChanges();
    void DecodeTabs(const TCheckedBytes& pap);
    void ShowProgress() const;
    TPar& Paragraph() const { return *m_state.CurrentParagraph; }

    TOpenState& m_state;
    TDoc& m_doc;
    TCheckedBytes m_file;
    size_t m_textEnd { WriTextStart };
    size_t m_paragraphPage { 0 };
    size_t m_fontTablePage { 0 };
    size_t m_pageCount { 0 };
    size_t m_position { WriTextStart };
    // The registered fonts of the file's font numbers.
    std::vector<int32_t> m_fonts;
    TWriPropertyWalk m_chp;
    TWriPropertyWalk m_pap;
    TCharFormat m_charFormat;
    TParFormat m_parFormat;
    uint8_t m_parFlags { 0 };
    // What the tags of the current paragraph have set so far.
    TCharFormat m_written;
};

void TWriReader::ReadHeader()
{
    const size_t fileSize = m_file.Size();
    if (fileSize < WriPageSize || fileSize % WriPageSize != 0)
        throw EFormatError("no Write file");
    m_textEnd = m_file.U32(TextEndAt);
    if (m_textEnd < WriTextStart || m_textEnd > fileSize)
        throw EFormatError("the Write text ends outside the file");
    m_paragraphPage = m_file.U16(ParagraphPageAt);
    m_fontTablePage = m_file.U16(FontTablePageAt);
    m_pageCount = m_file.U16(PageCountAt);
    const size_t firstCharPage = (m_textEnd + WriPageSize - 1) / WriPageSize;
    if (m_paragraphPage <= firstCharPage)
        throw EFormatError("no Write character page before the paragraph pages");
    // Character pages run up to the paragraph pages, which run up to the end of the file.
    m_chp = TWriPropertyWalk(m_file, firstCharPage, m_paragraphPage, DefaultChp, ChpSize);
    m_pap = TWriPropertyWalk(m_file, m_paragraphPage, std::min(m_pageCount, fileSize / WriPageSize),
                             DefaultPapStart, PapSize);
}

void TWriReader::ReadFontTable()
{
    if (m_fontTablePage < m_pageCount)
        ReadFontEntries(m_fontTablePage);
}

void TWriReader::ReadFontEntries(size_t page)
{
    size_t at = page * WriPageSize + FontEntriesAt;
    while (m_fonts.size() < MaxWriFonts) {
        const uint16_t length = m_file.U16(at);
        if (length == FontTableEnd)
            return;
        if (length == FontTableGoesOn) {
            ++page;
            if (page >= m_pageCount)
                throw EFormatError("the Write font table passes the last page");
            at = page * WriPageSize;
            continue;
        }
        AddFont(m_file.Sub(at + FontLengthSize, length));
        at += FontLengthSize + length;
    }
}

// An entry's face: the registered font of that name, else one registered for it in the
// program's character set; an entry without a name stands for the default font.
void TWriReader::AddFont(const TCheckedBytes& entry)
{
    const size_t nameAt = FontNameAt - FontLengthSize;
    std::string name;
    for (size_t i = nameAt; i < entry.Size() && name.size() < MaxFontNameLength; ++i) {
        const uint8_t c = entry.U8(i);
        if (c == 0)
            break;
        name.push_back(static_cast<char>(c));
    }
    if (name.empty()) {
        m_fonts.push_back(m_state.DefaultCharFormat[TCharAttr::Font]);
        return;
    }
    TFontManager& fonts = GetFontManager();
    const int32_t registered = fonts.IndexOfFont(name);
    m_fonts.push_back(registered >= 0 ? registered
                                      : fonts.FindFont(name, GetDefaultCharset(), false));
}

void TWriReader::NextChp()
{
    m_chp.Next();
    m_charFormat = m_state.DefaultCharFormat;
    if (m_chp.IsDefault())
        return;
    const TCheckedBytes chp = m_chp.Block();
    const uint8_t style = chp.U8(ChpStyleAt);
    m_charFormat[TCharAttr::Bold] = (style & ChpBoldBit) != 0 ? 1 : 0;
    m_charFormat[TCharAttr::Italic] = (style & ChpItalicBit) != 0 ? 1 : 0;
    const size_t high = chp.U8(ChpFontHighAt) & ChpFontHighMask;
    const size_t font = (size_t { style } >> ChpFontLowShift) + (high << ChpFontHighShift);
    if (font < m_fonts.size())
        m_charFormat[TCharAttr::Font] = m_fonts[font];
    m_charFormat[TCharAttr::Size] =
        std::clamp<int32_t>(chp.U8(ChpSizeAt), MinImportFontSize, MaxImportFontSize);
    m_charFormat[TCharAttr::Underline] = chp.U8(ChpUnderlineAt) & 1;
    const uint8_t position = chp.U8(ChpPositionAt);
    m_charFormat[TCharAttr::VertPosition] =
        position == 0 ? 0 : (position < FirstSubscriptPosition ? 1 : 2);
}

void TWriReader::NextPap()
{
    m_pap.Next();
    const TCheckedBytes pap = m_pap.Block();
    m_parFormat = m_state.DefaultParFormat;
    m_parFormat[TParAttr::Alignment] = pap.U8(PapAlignmentAt) & PapAlignmentMask;
    m_parFormat[TParAttr::RightIndent] = ClampImportLength(pap.S16(PapRightIndentAt));
    m_parFormat[TParAttr::LeftIndent] = ClampImportLength(pap.S16(PapLeftIndentAt));
    m_parFormat[TParAttr::FirstIndent] = ClampImportLength(pap.S16(PapFirstIndentAt));
    // Spacing stays a multiple of the line; none at all would put every line on one.
    const int32_t spacing = pap.S16(PapLineSpacingAt);
    if (spacing > 0)
        m_parFormat[TParAttr::LineSpacing] = ClampImportLength(spacing);
    m_parFlags = pap.U8(PapFlagsAt);
    DecodeTabs(pap);
}

// Left stops, and decimal ones for any other kind, up to the first position 0.
void TWriReader::DecodeTabs(const TCheckedBytes& pap)
{
    if (pap.U16(PapTabsAt) == 0)
        return;
    if (!m_state.ReadingTabs)
        m_state.ReadingTabs = std::make_unique<TTabTable>();
    TTabTable& table = *m_state.ReadingTabs;
    table.Clear();
    for (size_t i = 0; i < PapTabCount; ++i) {
        const size_t at = PapTabsAt + i * PapTabSize;
        const int32_t position = pap.U16(at);
        if (position == 0)
            break;
        const int32_t alignment = (pap.U8(at + 2) & PapTabKindMask) == 0 ? taLeft : taDecimal;
        table.Add(PackTabStop(ClampImportLength(position, 0), alignment, tlNone));
    }
    table.Sort();
    m_parFormat[TParAttr::TabTable] = GetTabManager().FindOrAddTable(table);
}

// Tags for the attributes in which the current character format differs from what the
// paragraph's tags have set so far.
void TWriReader::AppendFormatChanges()
{
    TPar& par = Paragraph();
    for (int attr = tkLastCharAttr; attr >= 0; --attr) {
        if (m_charFormat[attr] != m_written[attr]) {
            AppendObjectItem(par.Stream, attr, m_charFormat[attr]);
            m_written[attr] = m_charFormat[attr];
        }
    }
    par.Flags &= static_cast<uint16_t>(~TPar::pfNormalized);
}

void TWriReader::AdvanceChp()
{
    if (m_chp.RunEnd() > m_position || m_chp.RunEnd() >= m_textEnd)
        return;
    do
        NextChp();
    while (m_chp.RunEnd() <= m_position && m_chp.RunEnd() < m_textEnd);
    AppendFormatChanges();
}

// Header and footer paragraphs are left out with their text; a picture paragraph gives its
// picture.
void TWriReader::SkipSpecialParagraphs()
{
    while (m_position < m_textEnd && (m_parFlags & (PapHeaderFooterBits | PapPictureBit)) != 0) {
        // A header's picture belongs to the header, which is not read.
        if ((m_parFlags & PapHeaderFooterBits) == 0)
            ReadPicture();
        m_position = std::max(m_position, m_pap.RunEnd());
        if (m_pap.RunEnd() < m_textEnd)
            NextPap();
        AdvanceChp();
    }
}

// A metafile picture; bitmaps and OLE objects are skipped, and so is a picture whose bytes
// cannot be stored. Data that pass the end of the file are damage.
void TWriReader::ReadPicture()
{
    const TCheckedBytes header = m_file.Sub(m_position, PictureHeaderSize);
    const uint16_t mode = header.U16(PictureModeAt);
    if (mode == BitmapPictureMode || mode == OlePictureMode)
        return;
    const TCheckedBytes data =
        m_file.Sub(m_position + PictureHeaderSize, header.U32(PictureDataSizeAt));
    if (data.Empty())
        return;
    auto picture = std::make_unique<TDocPicture>(&m_doc);
    TDocObjFormatParams& format = picture->Format;
    format.Width = std::clamp<int32_t>(header.U16(PictureWidthAt), 1, MaxImportLength);
    format.Height = std::clamp<int32_t>(header.U16(PictureHeightAt), 1, MaxImportLength);
    const auto percent = [&](size_t at) {
        const int32_t scale = header.U16(at) / ScaleTenthsPerPercent;
        return scale == 0 ? UnscaledPercent
                          : std::clamp(scale, MinImportPictureScale, MaxImportPictureScale);
    };
    format.HorzScale = percent(PictureScaleXAt);
    format.VertScale = percent(PictureScaleYAt);
    TDocObjectImage& image = *picture->Image;
    image.Kind = pkMetafile;
    image.MetafileInfo.MappingMode = mode & MappingModeMask;
    image.MetafileInfo.XExtent = header.S16(PictureXExtentAt);
    image.MetafileInfo.YExtent = header.S16(PictureYExtentAt);
    image.StoredMetafile = true;
    if (!image.SetStoredData(data.Data(), static_cast<int32_t>(data.Size()))) {
        ++m_state.PicturesNotKept;
        return;
    }
    const TDocObject* added = m_doc.AddObject(std::move(picture));
    AppendReadItem(Paragraph(), tkPicture, added->Id, ccPicture);
}

void TWriReader::StartParagraph()
{
    TPar* par = NewParagraph(&m_doc);
    par->Format = m_state.DefaultParFormat;
    m_doc.Paragraphs.push_back(par);
    m_state.CurrentParagraph = par;
}

void TWriReader::ShowProgress() const
{
    TMainFormServices* mainForm = GetMainForm();
    if (mainForm != nullptr && mainForm->IsProgressShown())
        mainForm->SetProgressPosition(static_cast<int32_t>(m_position));
}

void TWriReader::ReadText()
{
    if (m_state.CurrentParagraph == nullptr)
        StartParagraph();
    NextPap();
    NextChp();
    m_written = m_state.DefaultCharFormat;
    SkipSpecialParagraphs();
    AppendFormatChanges();
    while (m_position < m_textEnd) {
        ReadTextStep();
        AdvanceChp();
    }
    Paragraph().Format = m_parFormat;
}

void TWriReader::ReadTextStep()
{
    const uint8_t byte = m_file.U8(m_position);
    if (byte == ParagraphEndByte) {
        EndParagraph();
        return;
    }
    TPar& par = Paragraph();
    if (byte == TabByte)
        AppendReadItem(par, tkSpecialChar, ccTab, ccTab);
    else if (byte == PageBreakByte)
        AppendReadItem(par, tkSpecialChar, ccPageBreak, ccPageBreak);
    else if (const uint8_t special = WindowsSpecialCharCode(byte); special != 0)
        AppendReadItem(par, tkSpecialChar, special, special);
    else if (byte >= FirstTextByte) {
        AppendText();
        return;
    }
    // Other control bytes, a lone line feed among them, are dropped.
    ++m_position;
}

// The paragraph takes the format of its run; the next one starts with the run that holds
// its first byte. A run may cover several paragraphs.
void TWriReader::EndParagraph()
{
    AppendReadItem(Paragraph(), tkSpecialChar, ccParagraphMark, ccParagraphMark);
    Paragraph().Format = m_parFormat;
    StartParagraph();
    m_written = m_state.DefaultCharFormat;
    m_position += ParagraphEndLength;
    while (m_pap.RunEnd() <= m_position && m_pap.RunEnd() < m_textEnd)
        NextPap();
    SkipSpecialParagraphs();
    AppendFormatChanges();
    ShowProgress();
}

// Ordinary characters up to the end of the character run.
void TWriReader::AppendText()
{
    const size_t end = std::max(std::min(m_chp.RunEnd(), m_textEnd), m_position + 1);
    size_t length = 0;
    while (m_position + length < end) {
        const uint8_t c = m_file.U8(m_position + length);
        if (c < FirstTextByte || WindowsSpecialCharCode(c) != 0)
            break;
        ++length;
    }
    const char* text = reinterpret_cast<const char*>(m_file.Data()) + m_position;
    AppendReadText(Paragraph(), std::string_view(text, length));
    m_position += length;
}

} // namespace

bool ReadWinWrite(TOpenState& state)
{
    try {
        std::vector<uint8_t> bytes;
        if (!ReadWholeSource(state, bytes))
            throw EFormatError("the Write file cannot be read whole");
        TWriReader(state, bytes).Read();
    } catch (const EAbort&) {
        throw;
    } catch (const std::exception&) {
        ReportUnreadableFile(state);
        return false;
    }
    return true;
}
