// The stories of a DOC file: the piece table, the walk over the pieces of each story,
// the character and paragraph property runs on their formatted disk pages, and the
// reading state that each run, paragraph and piece resets.
//
// All stories share one CP space; each piece lies somewhere in "WordDocument", in 8-bit
// or UTF-16 characters. Properties are kept by file offset on 512-byte pages that two bin
// tables list; a piece may add a property list of its own.

#include "foundation/CodePages.h"
#include "foundation/ScopeGuard.h"
#include "io/OpenState.h"
#include "io/ReaderRoutines.h"
#include "io/WordDocReader.h"
#include "model/Doc.h"
#include "model/FontManager.h"
#include "model/Par.h"
#include "model/Style.h"
#include "model/StyleList.h"
#include "model/TabManager.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <memory>
#include <span>
#include <string_view>

namespace {

// The most runs whose file offsets and entries a page can hold besides its count byte:
// character pages give each run one byte, paragraph pages 13 (Word 97) or 7 (Word 6).
constexpr int32_t MaxCharacterRuns = 101;
constexpr int32_t MaxParagraphRunsWord97 = 29;
constexpr int32_t MaxParagraphRunsWord6 = 46;
constexpr size_t ParagraphEntryWord97 = 13;
constexpr size_t ParagraphEntryWord6 = 7;
constexpr size_t PieceDescriptorSize = 8;
// Bin tables: Word 97 gives a page number in 22 bits of 4 bytes, Word 6 in 2 bytes.
constexpr uint32_t BinTablePageMask = 0x3FFFFF;
// Runs without properties are 10 points, not the model's default size.
constexpr int32_t WordDefaultFontSize = 20;
// A piece modifier with bit 0 set names a property-list block of the piece table.
constexpr uint16_t PrmNamesBlock = 0x0001;
// Positions a piece is walked at a time, at least; a part ends after the paragraph mark
// that follows, or as long again.
constexpr int64_t PiecePartSize = 32768;
constexpr uint32_t ParagraphMarkByte = 13;
// Style 0 and no properties: a paragraph run without a list of its own.
constexpr uint8_t PlainParagraphList[2] = { 0, 0 };

bool IsEastAsianCharset(int32_t charset)
{
    return charset == 128 || charset == 134 || charset == 136;
}

// Notes and headers end with a mark of their own that is no paragraph of theirs.
bool EndsWithExtraMark(TWordStory story)
{
    return story == wsFootnotes || story == wsHeaders || story == wsEndnotes;
}

} // namespace

int32_t TWordPieceText::CodePage() const
{
    return Run >= 0 && static_cast<size_t>(Run) < RunCodePages.size()
               ? RunCodePages[static_cast<size_t>(Run)]
               : NoCodePage;
}

// --- Stories ---------------------------------------------------------------------------

int32_t TWordDocReader::StoryStart(TWordStory story) const
{
    int64_t start = 0;
    for (int s = 0; s < story; ++s)
        start += std::max(m_fib.StoryLengths[static_cast<size_t>(s)], 0);
    return static_cast<int32_t>(std::min<int64_t>(start, INT32_MAX));
}

void TWordDocReader::ReadBinTables()
{
    m_charRuns = {};
    m_parRuns = {};
    m_charRuns.BinTable = ReadBlock(m_table, m_fib.PlcfBteChpx);
    m_parRuns.BinTable = ReadBlock(m_table, m_fib.PlcfBtePapx);
}

void TWordDocReader::ReadStories()
{
    m_plcfSed = ReadBlock(m_table, m_fib.PlcfSed);
    const int32_t sections = SectionDescriptorCount();
    m_sectionCps.clear();
    for (int32_t i = 0; sections > 0 && i <= sections; ++i)
        m_sectionCps.push_back(m_plcfSed.S32(4 * static_cast<size_t>(i)));
    ReadPieceTable();

    // Text boxes first: they are placed at their anchors in the text read after them.
    static constexpr TWordStory order[] = { wsTextBoxes, wsHeaderTextBoxes, wsMain,
                                            wsFootnotes, wsEndnotes,        wsHeaders };
    const bool fragment = m_doc.Flag(dfInsertOutsideMainText);
    for (const TWordStory story : order) {
        if (!fragment || story == wsTextBoxes || story == wsHeaderTextBoxes || story == wsMain)
            ReadStory(story);
    }
    FinishFields();
}

void TWordDocReader::ReadPieceTable()
{
    m_pieces.clear();
    m_propertyBlocks.clear();
    if (!m_word97 && !m_fib.Complex) {
        // One range of 8-bit text at fcMin holds every story.
        m_pieces.push_back({ 0, StoryStart(WordStoryCount), m_fib.FcMin, false, 0 });
        return;
    }
    const TCheckedBytes clx = ReadBlock(m_table, m_fib.Clx);
    size_t at = 0;
    while (clx.Has(at, 3) && clx.U8(at) == ClxPropertyBlockMarker) {
        const size_t size = clx.U16(at + 1);
        if (!clx.Has(at + 3, size))
            return;
        m_propertyBlocks.push_back(clx.Sub(at + 3, size));
        at += 3 + size;
    }
    if (!clx.Has(at, 5) || clx.U8(at) != ClxPieceTableMarker)
        return;
    const uint32_t size = clx.U32(at + 1);
    const TCheckedBytes plex = clx.Sub(at + 5, std::min<size_t>(size, clx.Size() - (at + 5)));
    const size_t count = size >= 4 ? (size - 4) / 12 : 0;
    for (size_t i = 0; i < count; ++i) {
        const size_t descriptor = 4 * (count + 1) + PieceDescriptorSize * i;
        if (!plex.Has(descriptor, PieceDescriptorSize))
            break;
        TWordPiece piece;
        piece.CpStart = plex.S32(4 * i);
        piece.CpEnd = plex.S32(4 * (i + 1));
        const uint32_t raw = plex.U32(descriptor + 2);
        piece.Prm = plex.U16(descriptor + 6);
        const bool eightBit = (raw & WordCompressedPieceFlag) != 0;
        const uint32_t fc = eightBit ? (raw & ~WordCompressedPieceFlag) / 2 : raw;
        piece.Wide = m_word97 && !eightBit;
        // A piece that ends before it starts or lies beyond any stream holds no text.
        if (piece.CpEnd <= piece.CpStart || fc > INT32_MAX)
            continue;
        piece.Fc = static_cast<int32_t>(fc);
        m_pieces.push_back(piece);
    }
}

void TWordDocReader::ReadStory(TWordStory story)
{
    m_story = story;
    const int32_t depth = m_doc.FlagDepth();
    const TScopeGuard popFlags([this, depth] { m_doc.PopFlags(m_doc.FlagDepth() - depth); });
    if (story != wsMain) {
        // Tables do not nest in text boxes: their cells become paragraphs.
        if (story == wsTextBoxes || story == wsHeaderTextBoxes)
            m_doc.PushFlagOn(dfFlattenTables);
        else
            m_doc.PushFlagOff(dfFlattenTables);
    }
    ReadFieldPlex(story);
    const int32_t parsBefore = m_doc.ParCount();
    int32_t start = 0;
    int32_t end = 0;
    StoryRange(story, start, end);
    ComputeNextEvent(start);
    for (const TWordPiece& piece : m_pieces) {
        if (piece.CpEnd <= start || piece.CpStart >= end)
            continue;
        SetPieceModifiers(piece.Prm);
        ReadPiece(story, piece.CpStart, piece.CpEnd, piece.Fc, piece.Wide);
        m_pieceSprms = {};
    }
    CloseTable();
    m_cellEnds.clear();
    EndStoryFields();
    // Notes, headers and footers end with a mark: text after the last one (a damaged
    // file) is a paragraph of the story all the same.
    if (EndsWithExtraMark(story) && m_fib.StoryLengths[story] > 0 &&
        CurrentParagraph().Length() > 0)
        StartNewParagraph(true);

    switch (story) {
    case wsMain:
        EndMainText();
        break;
    case wsFootnotes:
        m_doc.StoryCounts[siFootnotes] = m_doc.ParCount() - parsBefore;
        break;
    case wsEndnotes:
        m_doc.StoryCounts[siEndnotes] = m_doc.ParCount() - parsBefore;
        break;
    case wsHeaders:
        m_doc.StoryCounts[siHeadersFooters] = m_doc.ParCount() - parsBefore;
        break;
    default:
        break;
    }
}

void TWordDocReader::StoryRange(TWordStory story, int32_t& start, int32_t& end) const
{
    start = StoryStart(story);
    const int32_t length = m_fib.StoryLengths[story];
    end = start + length;
    if (EndsWithExtraMark(story) && length > 0)
        --end;
    // The note separators come before the first header.
    if (story == wsHeaders)
        start = std::clamp(HeaderStoriesCp(), start, end);
}

void TWordDocReader::EndMainText()
{
    DropTrailingSectionBreak();
    // The paragraph after the last mark is no paragraph of the main text, unless the text
    // does not end with a mark (a damaged file, a fragment) or is empty: then it is the
    // main text's last paragraph, ended when stories follow that need paragraphs of their
    // own, else left open for the open routine.
    int32_t paragraphs = m_doc.ParCount() - 1;
    if (CurrentParagraph().Length() > 0 || paragraphs == 0) {
        const bool storiesFollow =
            !m_doc.Flag(dfInsertOutsideMainText) &&
            (m_fib.StoryLengths[wsFootnotes] > 0 || m_fib.StoryLengths[wsEndnotes] > 0 ||
             m_fib.StoryLengths[wsHeaders] > 0);
        if (storiesFollow)
            StartNewParagraph(true);
        paragraphs = storiesFollow ? m_doc.ParCount() - 1 : m_doc.ParCount();
    }
    m_doc.StoryCounts[siMainText] = paragraphs;
    if (!m_doc.Sections.empty())
        ApplySectionDescriptor(*m_doc.Sections.back(), 0, true);
    if (m_fib.StoryLengths[wsHeaders] > 0)
        PrepareHeaderPlex();
}

void TWordDocReader::SetPieceModifiers(uint16_t prm)
{
    m_pieceSprms = {};
    if (prm == 0)
        return;
    if (prm & PrmNamesBlock) {
        const size_t block = prm >> 1;
        if (block < m_propertyBlocks.size())
            m_pieceSprms = m_propertyBlocks[block];
        return;
    }
    // One property: its index in bits 1-7, its operand in the high byte.
    const auto index = static_cast<uint8_t>((prm >> 1) & 0x7F);
    const auto operand = static_cast<uint8_t>(prm >> 8);
    if (m_word97) {
        const uint16_t code = Prm0PropertyCode(index);
        if (code == 0)
            return;
        m_prm0List = { static_cast<uint8_t>(code), static_cast<uint8_t>(code >> 8), operand };
    } else {
        m_prm0List = { index, operand };
    }
    m_pieceSprms = TCheckedBytes(m_prm0List);
}

// --- Pieces ----------------------------------------------------------------------------

void TWordDocReader::ReadPiece(TWordStory story, int32_t cpStart, int32_t cpEnd, int32_t fc,
                               bool wide)
{
    int32_t storyStart = 0;
    int32_t storyEnd = 0;
    StoryRange(story, storyStart, storyEnd);
    const int32_t width = wide ? 2 : 1;
    const int64_t start = std::max(cpStart, storyStart);
    const int64_t end = std::min(cpEnd, storyEnd);
    if (start >= end)
        return;
    const int64_t first = int64_t { fc } + (start - cpStart) * width;
    // Text outside "WordDocument" is not read.
    if (first < 0 || first > INT32_MAX ||
        !m_main.Has(static_cast<size_t>(first), static_cast<size_t>((end - start) * width)))
        return;

    LookUpParagraphProps(static_cast<int32_t>(first));
    LookUpCharProps(static_cast<int32_t>(first));
    TWordPieceText& piece = m_pieceText;
    m_piece = &piece;
    const TScopeGuard noPiece([this] { m_piece = nullptr; });
    ResetStateGroups(true, true, true);
    // Long pieces are walked a part at a time, so that the text converted for the walk
    // stays small; parts end after a paragraph mark where one comes soon.
    for (int64_t at = start; at < end;) {
        const int64_t partEnd = PiecePartEnd(at, end, first + (at - start) * width, wide);
        LoadPieceText(piece, at, partEnd, first + (at - start) * width, wide);
        if (at == start || LookUpParagraphProps(piece.FcStart)) {
            if (at != start)
                ResetParagraphState();
            CurrentParagraph().Format = m_par.Format;
        }
        WriteCharValues(false);
        if (m_nextEvent < piece.CpStart)
            ComputeNextEvent(piece.CpStart);
        WalkPiece(piece);
        at = partEnd;
    }
    if (story == wsFootnotes || story == wsEndnotes)
        EndNotePiece();
}

int64_t TWordDocReader::PiecePartEnd(int64_t cp, int64_t end, int64_t fc, bool wide) const
{
    if (end - cp <= PiecePartSize)
        return end;
    const int32_t width = wide ? 2 : 1;
    const int64_t last = std::min(end, cp + 2 * PiecePartSize);
    for (int64_t at = cp + PiecePartSize; at < last; ++at) {
        const size_t offset = static_cast<size_t>(fc + (at - cp) * width);
        const uint32_t c = wide ? m_main.U16(offset) : m_main.U8(offset);
        if (c == ParagraphMarkByte)
            return at + 1;
    }
    return last;
}

void TWordDocReader::LoadPieceText(TWordPieceText& piece, int64_t cpStart, int64_t cpEnd,
                                   int64_t fc, bool wide) const
{
    const auto count = static_cast<size_t>(cpEnd - cpStart);
    piece.CpStart = static_cast<int32_t>(cpStart);
    piece.FcStart = static_cast<int32_t>(fc);
    piece.Wide = wide;
    piece.Run = 0;
    piece.Position = 0;
    const TCheckedBytes bytes = m_main.Sub(static_cast<size_t>(fc), count * (wide ? 2 : 1));
    if (wide) {
        piece.Units.resize(count);
        const uint8_t* from = bytes.Data();
        char16_t* to = piece.Units.data();
        for (size_t i = 0; i < count; ++i)
            to[i] = static_cast<char16_t>(GetLE16(from + 2 * i));
        // No-break spaces and dashes stay characters of the default code page.
        const TWordReadersConversion conversion;
        piece.Bytes = WideToAnsiRuns(piece.Units, piece.RunEnds, piece.RunCodePages);
    } else {
        piece.Units.clear();
        piece.Bytes.assign(reinterpret_cast<const char*>(bytes.Data()), bytes.Size());
        piece.RunEnds.assign(1, static_cast<int32_t>(count));
        piece.RunCodePages.assign(1, GetDefaultCodePage());
    }
}

void TWordDocReader::WalkPiece(TWordPieceText& piece)
{
    while (piece.Position < piece.Count()) {
        if (LookUpCharProps(piece.Fc())) {
            ResetCharState();
            WriteCharValues(false);
        }
        if (piece.Cp() >= m_nextEvent)
            HandleEvents(piece);
        HandleCharacter(piece);
        ++piece.Position;
        const auto runs = static_cast<int32_t>(piece.RunEnds.size());
        if (piece.Run < runs && piece.Position >= piece.RunEnds[static_cast<size_t>(piece.Run)]) {
            while (piece.Run < runs &&
                   piece.Position >= piece.RunEnds[static_cast<size_t>(piece.Run)])
                ++piece.Run;
            if (piece.Position < piece.Count())
                WriteCharValues(false);
        }
    }
}

// --- Property runs ---------------------------------------------------------------------

bool TWordDocReader::LookUpParagraphProps(int32_t fc)
{
    if (!FindChangedRun(m_parRuns, fc, true))
        return false;
    LoadRunParagraphProps(ParagraphRunList(m_parRuns));
    m_parStyleChars = UnsetCharFormat();
    if (const TStyle* style =
            m_doc.Styles ? m_doc.Styles->Find(m_runPar.Format[TParAttr::Style]) : nullptr)
        ResolveStyleFormat(*style, &m_parStyleChars, nullptr, rsUnsetBase | rsKeepLanguage);
    m_parStyleChars[TCharAttr::VertPosition] = NotSet;
    return true;
}

bool TWordDocReader::LookUpCharProps(int32_t fc)
{
    if (!FindChangedRun(m_charRuns, fc, false))
        return false;
    LoadRunCharProps(CharacterRunList(m_charRuns));
    return true;
}

namespace {

constexpr size_t MaxCachedRecords = 64;

uint64_t ListHash(const TCheckedBytes& list)
{
    // FNV-1a.
    uint64_t hash = 0xCBF29CE484222325u;
    for (size_t i = 0; i < list.Size(); ++i)
        hash = (hash ^ list.Data()[i]) * 0x100000001B3u;
    return hash;
}

bool SameList(const std::vector<uint8_t>& cached, const TCheckedBytes& list)
{
    return cached.size() == list.Size() && std::equal(cached.begin(), cached.end(), list.Data());
}

// The entry to fill next: a new one until the cache is full, then the oldest.
template <typename TEntry>
TEntry& CacheSlot(std::vector<TEntry>& cache, size_t& next)
{
    if (cache.size() < MaxCachedRecords)
        return cache.emplace_back();
    TEntry& slot = cache[next];
    next = (next + 1) % MaxCachedRecords;
    return slot;
}

} // namespace

void TWordDocReader::LoadRunParagraphProps(const TCheckedBytes& papx)
{
    // Word 6 list definitions make a list each time they are read.
    if (!m_word97) {
        m_runPar = BuildParagraphProps(papx);
        return;
    }
    const uint64_t hash = ListHash(papx);
    for (const TWordCachedPar& entry : m_cachedPars) {
        if (entry.Hash == hash && SameList(entry.List, papx)) {
            m_runPar = entry.Props;
            return;
        }
    }
    TWordCachedPar& slot = CacheSlot(m_cachedPars, m_nextCachedPar);
    slot.Props = BuildParagraphProps(papx);
    slot.Hash = hash;
    slot.List.assign(papx.Data(), papx.Data() + papx.Size());
    m_runPar = slot.Props;
}

void TWordDocReader::LoadRunCharProps(const TCheckedBytes& chpx)
{
    const uint64_t hash = ListHash(chpx);
    const bool inToc = IsTocFieldOpen();
    for (const TWordCachedChar& entry : m_cachedChars) {
        if (entry.Hash == hash && entry.InToc == inToc && SameList(entry.List, chpx)) {
            m_runChar = entry.Props;
            return;
        }
    }
    TWordCachedChar& slot = CacheSlot(m_cachedChars, m_nextCachedChar);
    slot.Props = BuildCharProps(chpx);
    slot.Hash = hash;
    slot.InToc = inToc;
    slot.List.assign(chpx.Data(), chpx.Data() + chpx.Size());
    m_runChar = slot.Props;
}

bool TWordDocReader::FindChangedRun(TWordRunCache& cache, int32_t fc, bool paragraphs)
{
    if ((fc >= cache.FcStart && fc < cache.FcEnd) || !FindRun(cache, fc, paragraphs))
        return false;
    // A run of the page and offset parsed last has the record parsed then.
    if (cache.Page == cache.ParsedPage && cache.Offset == cache.ParsedOffset)
        return false;
    cache.ParsedPage = cache.Page;
    cache.ParsedOffset = cache.Offset;
    return true;
}

bool TWordDocReader::FindRun(TWordRunCache& cache, int32_t fc, bool paragraphs)
{
    const int32_t page = BinTablePage(cache, fc);
    if (page >= 0 && SearchPage(cache, page, fc, paragraphs))
        return true;
    // Fast-saved files keep the properties they had. Others may list fewer pages than
    // they use: the page held is searched, then the one after it, never past the
    // stream's last page.
    if (m_fib.Complex)
        return false;
    cache.Fallback = true;
    const int32_t held = std::max(cache.Page, 0);
    return SearchPage(cache, held, fc, paragraphs) || SearchPage(cache, held + 1, fc, paragraphs);
}

int32_t TWordDocReader::BinTablePage(const TWordRunCache& cache, int32_t fc) const
{
    const TCheckedBytes& table = cache.BinTable;
    const size_t pageSize = m_word97 ? 4 : 2;
    const size_t count = table.Size() >= 4 ? (table.Size() - 4) / (4 + pageSize) : 0;
    // The entry whose next offset is the first above fc.
    size_t low = 0;
    size_t high = count;
    while (low < high) {
        const size_t middle = low + (high - low) / 2;
        if (table.S32(4 * (middle + 1)) > fc)
            high = middle;
        else
            low = middle + 1;
    }
    if (low >= count)
        return -1;
    const size_t at = 4 * (count + 1) + pageSize * low;
    return m_word97 ? static_cast<int32_t>(table.U32(at) & BinTablePageMask) : table.U16(at);
}

bool TWordDocReader::SearchPage(TWordRunCache& cache, int32_t page, int32_t fc, bool paragraphs)
{
    const int64_t offset = int64_t { page } * WordFkpSize;
    if (page < 0 || !m_main.Has(static_cast<size_t>(offset), WordFkpSize))
        return false;
    const TCheckedBytes bytes = m_main.Sub(static_cast<size_t>(offset), WordFkpSize);
    const int32_t most = !paragraphs ? MaxCharacterRuns
                         : m_word97  ? MaxParagraphRunsWord97
                                     : MaxParagraphRunsWord6;
    const auto runs = static_cast<size_t>(std::min<int32_t>(bytes.U8(WordFkpRunCountAt), most));
    if (runs == 0 || fc < bytes.S32(0) || fc >= bytes.S32(4 * runs))
        return false;
    // The run whose next offset is the first above fc.
    size_t low = 0;
    size_t high = runs;
    while (low < high) {
        const size_t middle = low + (high - low) / 2;
        if (bytes.S32(4 * (middle + 1)) > fc)
            high = middle;
        else
            low = middle + 1;
    }
    if (low >= runs || bytes.S32(4 * low) > fc)
        return false;
    const size_t entry = !paragraphs ? 1 : m_word97 ? ParagraphEntryWord97 : ParagraphEntryWord6;
    cache.Page = page;
    cache.PageBytes = bytes;
    cache.FcStart = bytes.S32(4 * low);
    cache.FcEnd = bytes.S32(4 * (low + 1));
    cache.Offset = 2 * bytes.U8(4 * (runs + 1) + entry * low);
    return true;
}

TCheckedBytes TWordDocReader::CharacterRunList(const TWordRunCache& cache) const
{
    const auto offset = static_cast<size_t>(cache.Offset);
    const size_t runs = std::min<size_t>(cache.PageBytes.U8(WordFkpRunCountAt), MaxCharacterRuns);
    if (offset == 0 || offset < 5 * runs + 4 || offset + 1 >= WordFkpRunCountAt)
        return {};
    const size_t size = cache.PageBytes.U8(offset);
    return cache.PageBytes.Sub(offset + 1, std::min(size, WordFkpRunCountAt - (offset + 1)));
}

TCheckedBytes TWordDocReader::ParagraphRunList(const TWordRunCache& cache) const
{
    const TCheckedBytes plain { std::span<const uint8_t>(PlainParagraphList) };
    const TCheckedBytes& page = cache.PageBytes;
    const size_t entry = m_word97 ? ParagraphEntryWord97 : ParagraphEntryWord6;
    const size_t runs = std::min<size_t>(page.U8(WordFkpRunCountAt),
                                         m_word97 ? MaxParagraphRunsWord97 : MaxParagraphRunsWord6);
    size_t at = static_cast<size_t>(cache.Offset);
    if (at == 0 || at < 4 * (runs + 1) + entry * runs || at + 1 >= WordFkpRunCountAt)
        return plain;
    // The size in words of what follows; Word 97 writes 0 and the size in the next byte
    // where the style number and the list have an even length.
    size_t words = page.U8(at++);
    size_t size = 2 * words;
    if (m_word97 && words == 0) {
        words = page.U8(at++);
        size = 2 * words;
    } else if (m_word97) {
        size = 2 * words - 1;
    }
    size = std::min(size, WordFkpRunCountAt - std::min(at, WordFkpRunCountAt));
    if (size < sizeof(PlainParagraphList))
        return plain;
    return page.Sub(at, size);
}

// --- Reading state ---------------------------------------------------------------------

void TWordDocReader::ResetParagraphState()
{
    ResetStateGroups(true, true, false);
}

void TWordDocReader::ResetCharState()
{
    ResetStateGroups(false, true, false);
}

void TWordDocReader::ResetStateGroups(bool paragraph, bool character, bool picture)
{
    if (paragraph) {
        m_par = m_runPar;
        FillUnsetParFormat(m_par.Format, DefaultParFormat());
    }
    if (character) {
        TCharFormat& format = m_char.Format;
        format = m_doc.DefaultCharFormat;
        format[TCharAttr::Size] = WordDefaultFontSize;
        format[TCharAttr::Language] = NormalizeLanguageId(m_fib.Language);
        LayOverWithToggles(format, m_parStyleChars, m_parStyleChars);
        LayOverWithToggles(format, m_runChar.Format, m_parStyleChars);
        m_char.Extras = DefaultWordCharExtras();
        for (size_t i = 0; i < m_char.Extras.Values.size(); ++i) {
            if (m_runChar.Extras.Values[i] != NotSet)
                m_char.Extras.Values[i] = m_runChar.Extras.Values[i];
        }
        m_char.PictureBulletFlags = m_runChar.PictureBulletFlags;
        m_char.PictureBulletIndex = m_runChar.PictureBulletIndex;
    }
    if (picture)
        m_pictureScale = DefaultPictureScale;
    ApplyPieceModifiers(paragraph, character);
    if (picture && !m_pieceSprms.Empty())
        ApplyPictureSprms(m_pictureScale, m_pieceSprms);
    if (character)
        ApplyFontHint();
}

void TWordDocReader::ApplyPieceModifiers(bool paragraph, bool character)
{
    if (m_pieceSprms.Empty() || (!paragraph && !character))
        return;
    m_applyingPieceSprms = true;
    const TScopeGuard done([this] { m_applyingPieceSprms = false; });
    if (paragraph) {
        // Tab changes start from the paragraph's tabs.
        if (!m_state.ReadingTabs)
            m_state.ReadingTabs = std::make_unique<TTabTable>();
        const TTabTable* tabs = GetTabManager().Table(m_par.Format[TParAttr::TabTable]);
        *m_state.ReadingTabs = tabs != nullptr ? *tabs : TTabTable {};
        ApplyParSprms(m_par, m_pieceSprms, TWordSprmTarget::Piece);
    }
    if (character) {
        TWordCharProps own;
        ApplyCharSprms(own, m_pieceSprms);
        LayOverWithToggles(m_char.Format, own.Format, m_parStyleChars);
        for (size_t i = 0; i < own.Extras.Values.size(); ++i) {
            if (own.Extras.Values[i] != NotSet)
                m_char.Extras.Values[i] = own.Extras.Values[i];
        }
    }
}

void TWordDocReader::ApplyFontHint()
{
    if (m_char.Extras[wcFontHint] != 1)
        return;
    const TFontManager& fonts = GetFontManager();
    const int32_t eastAsian = m_char.Extras[wcEastAsianFont];
    if (eastAsian >= 0 && fonts.RegFont(eastAsian) != nullptr) {
        m_char.Format[TCharAttr::Font] = eastAsian;
        return;
    }
    const TRegFont* font = fonts.RegFont(m_char.Format[TCharAttr::Font]);
    if (font != nullptr && IsEastAsianCharset(font->Charset))
        return;
    const int32_t first = FirstEastAsianFont();
    if (first >= 0)
        m_char.Format[TCharAttr::Font] = first;
}

int32_t TWordDocReader::FirstEastAsianFont()
{
    if (m_eastAsianFont != -2)
        return m_eastAsianFont;
    m_eastAsianFont = -1;
    const TFontManager& fonts = GetFontManager();
    for (const int32_t index : m_fonts) {
        const TRegFont* font = fonts.RegFont(index);
        if (font != nullptr && IsEastAsianCharset(font->Charset)) {
            m_eastAsianFont = index;
            break;
        }
    }
    return m_eastAsianFont;
}

// --- Character values ------------------------------------------------------------------

void TWordDocReader::WriteCharValues(bool everything)
{
    TCharFormat values = m_char.Format;
    if (m_word97 && m_piece != nullptr)
        values[TCharAttr::Font] = FontForCodePage(values[TCharAttr::Font], m_piece->CodePage());
    for (int field = 0; field < TCharFormat::Count; ++field) {
        const int32_t value = values[field];
        if (value == NotSet || (!everything && value == m_lastWritten[field]))
            continue;
        AppendZeroWidthTag(field, value);
        m_lastWritten[field] = value;
    }
}

int32_t TWordDocReader::FontForCodePage(int32_t font, int32_t codePage)
{
    if (font == m_adjustedFrom && codePage == m_adjustedCodePage)
        return m_adjustedFont;
    TFontManager& fonts = GetFontManager();
    const TRegFont* registered = fonts.RegFont(font);
    int32_t adjusted = font;
    if (registered != nullptr) {
        // A font registered for any character set counts as one of the first.
        const auto charset =
            static_cast<uint8_t>(registered->Charset == NotSet ? 0 : registered->Charset);
        // Characters of no code page ask for the default character set.
        const int32_t wanted = codePage == NoCodePage ? 1
                               : CodePageOfCharset(charset) == codePage
                                   ? -1
                                   : CharsetOfCodePage(codePage);
        if (wanted >= 0) {
            const int32_t other = fonts.FindFontForCharset(registered->FontId, wanted);
            if (other >= 0)
                adjusted = other;
        }
    }
    m_adjustedFrom = font;
    m_adjustedCodePage = codePage;
    m_adjustedFont = adjusted;
    return adjusted;
}
