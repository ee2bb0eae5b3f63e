// The entry of the DOC reader: streams, the file header, the order of the reading steps,
// the document properties and the summary texts.

#include "io/WordDocReader.h"

#include "formats/CompoundFile.h"
#include "formats/PropertySet.h"
#include "foundation/Abort.h"
#include "foundation/CodePages.h"
#include "foundation/MessageDialog.h"
#include "io/OpenState.h"
#include "io/ReaderRoutines.h"
#include "model/Doc.h"
#include "model/MainFormServices.h"
#include "model/OpenDocument.h"
#include "model/Section.h"

#include <algorithm>
#include <exception>
#include <limits>

namespace {

// --- The FIB ------------------------------------------------------------------------------

constexpr size_t FibBaseSize = 0x20;
constexpr size_t FibFlagsOffset = 0x0A;
constexpr uint16_t FibComplexFlag = 0x0004;
constexpr uint16_t FibEncryptedFlag = 0x0100;
constexpr uint16_t FibTableStream1Flag = 0x0200;
constexpr size_t FibLanguageOffset = 0x06;
constexpr size_t FibFcMinOffset = 0x18;

// Word 97: the 16-bit and 32-bit arrays follow the base with their counts; the story
// lengths are longs 3 to 10 of the second.
constexpr size_t Word97CswOffset = 0x20;
// The story lengths start at long 3 of the 32-bit array, so with 4 bytes per long the main text
// length sits 12 bytes past the array's start.
constexpr size_t Word97CcpTextLong = 3;
// The smallest long count accepted: the last story read is long 3 + 7 = 10, so 11 longs must be
// present.
constexpr size_t Word97CcpLongs = 11;
// Word 6: fixed positions.
constexpr size_t Word6CcpTextOffset = 0x34;
// Here each pair is 8 bytes, an offset long followed by a length long, in the same order as the
// Word 97 pair array up to LastSharedWord6Pair.
constexpr size_t Word6PairsOffset = 0x58;
// A Word 6 FIB must hold this many bytes, which ends exactly after the last moved pair: 0x23A + 8
// = 0x242.
constexpr size_t Word6Size = 0x242;

// Where the Word 6 FIB keeps the pairs it moved.
struct TWord6Pair
{
    // The pair index as Word 97 numbers it, and the byte offset in the Word 6 FIB where its offset
    // and length longs start.
    TWordFibPair Pair;
    size_t Offset;
};
// Pairs past LastSharedWord6Pair that Word6Pair finds by a linear search; a pair missing from this
// table reads as an empty block.
constexpr TWord6Pair Word6MovedPairs[] = {
    { fpPlcfendRef, 0x1D2 },     { fpPlcfendTxt, 0x1DA },  { fpPlcfFldEdn, 0x1E2 },
    { fpPlcftxbxTxt, 0x222 },    { fpPlcfFldTxbx, 0x22A }, { fpPlcfHdrtxbxTxt, 0x232 },
    { fpPlcffldHdrTxbx, 0x23A },
};

// Reads the offset long at the given position and the length long right after it, as the Fc and
// Lcb of a block; ReadWordFib checks the byte ranges before any call.
TWordFib::TBlock BlockAt(const TCheckedBytes& main, size_t offset)
{
    return { main.U32(offset), main.U32(offset + 4) };
}

// The pair of that index; zero when the FIB does not hold it.
TWordFib::TBlock Word97Pair(const TCheckedBytes& main, size_t pairs, size_t count,
                            TWordFibPair pair)
{
    // A pair array shorter than the requested index gives a zero block, which ReadBlock later
    // turns into an empty view; otherwise index 5, for example, is read at pairs + 40.
    if (static_cast<size_t>(pair) >= count)
        return {};
    return BlockAt(main, pairs + static_cast<size_t>(pair) * 8);
}

TWordFib::TBlock Word6Pair(const TCheckedBytes& main, TWordFibPair pair)
{
    // Shared indices are found by position from 0x58; the rest come from the moved table, and any
    // other index yields a zero block.
    if (pair <= LastSharedWord6Pair)
        return BlockAt(main, Word6PairsOffset + static_cast<size_t>(pair) * 8);
    for (const TWord6Pair& moved : Word6MovedPairs) {
        if (moved.Pair == pair)
            return BlockAt(main, moved.Offset);
    }
    return {};
}

// --- The DOP ------------------------------------------------------------------------------

constexpr int32_t MinDefaultTabStop = 15;
constexpr int32_t DefaultZoom = 100;

// Reads a little-endian 16-bit value from the copied DOP; the offset has to leave two bytes inside
// DopSize.
uint16_t DopWord(const std::array<uint8_t, DopSize>& dop, size_t offset)
{
    return GetLE16(dop.data() + offset);
}

// --- Summary information ------------------------------------------------------------------

constexpr int32_t FirstSummaryCodePage = 1250;
constexpr int32_t LastSummaryCodePage = 1257;

} // namespace

// Returns false rather than throwing when the ident, the version or the sizes do not fit; on
// success every field not read for the version is zero.
bool ReadWordFib(const TCheckedBytes& main, TWordFib& fib)
{
    // The base must cover the ident, version, language, flags and the FcMin long at 0x18.
    if (!main.Has(0, FibBaseSize))
        return false;
    // Reset after the first check, so that Word 97-only pairs stay zero for Word 6 files.
    fib = {};
    fib.Ident = main.U16(0);
    fib.Version = main.U16(2);
    if ((fib.Ident != WordIdentWord97 && fib.Ident != WordIdentWord6) ||
        fib.Version < MinWordFibVersion)
        return false;
    fib.Language = main.U16(FibLanguageOffset);
    const uint16_t flags = main.U16(FibFlagsOffset);
    fib.Complex = (flags & FibComplexFlag) != 0;
    fib.Encrypted = (flags & FibEncryptedFlag) != 0;
    fib.TableStream1 = (flags & FibTableStream1Flag) != 0;
    fib.FcMin = main.S32(FibFcMinOffset);

    const bool word97 = fib.Ident == WordIdentWord97;
    // The defaults are the Word 6 positions; pairCount stays zero there because Word6Pair does not
    // use it.
    size_t ccpText = Word6CcpTextOffset;
    size_t pairs = Word6PairsOffset;
    size_t pairCount = 0;
    if (word97) {
        if (!main.Has(Word97CswOffset, 2))
            return false;
        // Worked example: with a csw of 14 at 0x20, the 16-bit array fills 28 bytes from 0x22, the
        // long count is at 0x3E, and the longs start at 0x20 + 2 + 28 + 2 = 0x40.
        const size_t longs = Word97CswOffset + 2 + main.U16(Word97CswOffset) * size_t { 2 } + 2;
        if (!main.Has(longs - 2, 2))
            return false;
        const size_t longCount = main.U16(longs - 2);
        // The range checked covers the longs plus the 16-bit pair count that follows them.
        if (longCount < Word97CcpLongs || !main.Has(longs, longCount * 4 + 2))
            return false;
        ccpText = longs + Word97CcpTextLong * 4;
        pairCount = main.U16(longs + longCount * 4);
        // The pair array starts right after its 2-byte count; each entry is 8 bytes, so the check
        // below covers pairCount * 8.
        pairs = longs + longCount * 4 + 2;
        if (!main.Has(pairs, pairCount * 8))
            return false;
    } else if (!main.Has(0, Word6Size)) {
        return false;
    }
    // Text, notes, headers, annotations (after the macro story's unused long), endnotes,
    // text boxes, header text boxes.
    constexpr size_t storyLongs[WordStoryCount] = { 0, 1, 2, 4, 5, 6, 7 };
    // Lengths are kept signed here; Read rejects negative values and totals past the CP range.
    for (int story = 0; story < WordStoryCount; ++story)
        fib.StoryLengths[story] = main.S32(ccpText + storyLongs[story] * 4);

    // Picks the lookup for the version, so each field below is filled the same way for both
    // formats.
    const auto pair = [&](TWordFibPair index) {
        return word97 ? Word97Pair(main, pairs, pairCount, index) : Word6Pair(main, index);
    };
    fib.Stshf = pair(fpStshf);
    fib.SttbfFfn = pair(fpSttbfFfn);
    fib.PlcfBteChpx = pair(fpPlcfBteChpx);
    fib.PlcfBtePapx = pair(fpPlcfBtePapx);
    fib.Clx = pair(fpClx);
    fib.PlcfSed = pair(fpPlcfSed);
    fib.PlcfFld[wsMain] = pair(fpPlcfFldMom);
    fib.PlcfFld[wsFootnotes] = pair(fpPlcfFldFtn);
    fib.PlcfFld[wsHeaders] = pair(fpPlcfFldHdr);
    fib.PlcfFld[wsEndnotes] = pair(fpPlcfFldEdn);
    fib.PlcfFld[wsTextBoxes] = pair(fpPlcfFldTxbx);
    fib.PlcfFld[wsHeaderTextBoxes] = pair(fpPlcffldHdrTxbx);
    fib.SttbfBkmk = pair(fpSttbfBkmk);
    fib.PlcfBkf = pair(fpPlcfBkf);
    fib.PlcfBkl = pair(fpPlcfBkl);
    fib.PlcffndRef = pair(fpPlcffndRef);
    fib.PlcffndTxt = pair(fpPlcffndTxt);
    fib.PlcfendRef = pair(fpPlcfendRef);
    fib.PlcfendTxt = pair(fpPlcfendTxt);
    fib.PlcfHdd = pair(fpPlcfHdd);
    fib.PlcftxbxTxt = pair(fpPlcftxbxTxt);
    fib.PlcfHdrtxbxTxt = pair(fpPlcfHdrtxbxTxt);
    fib.Dop = pair(fpDop);
    fib.SttbfAssoc = pair(fpSttbfAssoc);
    if (word97) {
        // Lists and drawings exist from Word 97 on.
        fib.PlfLst = pair(fpPlfLst);
        fib.PlfLfo = pair(fpPlfLfo);
        fib.PlcSpaMom = pair(fpPlcSpaMom);
        fib.PlcSpaHdr = pair(fpPlcSpaHdr);
        fib.DggInfo = pair(fpDggInfo);
    }
    return true;
}

// Keeps references only, so the open state, its document and the streams must outlive the reader.
TWordDocReader::TWordDocReader(TOpenState& state, TWordStreams& streams)
    : m_state(state), m_doc(state.Doc), m_streams(streams)
{}

TWordDocReader::~TWordDocReader() = default;

// Returns false only for an encrypted file, after telling the user; every other failure is thrown
// for ReadWordStreams to report. The DOP is read first because the dfNoContent check right after
// it can end the read with success before any text or tables are touched.
bool TWordDocReader::Read()
{
    // The FIB is parsed again from the streams given, and a failure here throws instead of
    // returning false.
    m_main = TCheckedBytes(m_streams.Main);
    if (!ReadWordFib(m_main, m_fib))
        throw EFormatError("no Word document");
    // No exception here, so the caller does not also report the file as unreadable; ReadWordDoc
    // loads no table stream for such files.
    if (m_fib.Encrypted) {
        ShowInformation(FormatMessageText("Document \"%s\" cannot be opened because Pelorind "
                                          "does not support MS Word encrypted documents.",
                                          { m_state.Options.FileName }));
        return false;
    }
    m_word97 = m_fib.Ident == WordIdentWord97;
    // Word 6 files keep everything in the main stream.
    m_table = m_word97 ? TCheckedBytes(m_streams.Table) : m_main;
    // A Word 97 file without a data stream gets an empty view, while Word 6 reads its data from
    // the main stream.
    m_data =
        m_word97 ? (m_streams.HasData ? TCheckedBytes(m_streams.Data) : TCheckedBytes()) : m_main;
    // Summed in 64 bits, so seven 32-bit lengths cannot overflow; for example, two lengths of 2^30
    // each total 2^31, one past the int32 maximum, and are rejected.
    int64_t characters = 0;
    for (const int32_t length : m_fib.StoryLengths) {
        if (length < 0)
            throw EFormatError("negative story length");
        characters += length;
    }
    if (characters > std::numeric_limits<int32_t>::max())
        throw EFormatError("story lengths beyond the CP range");

    ReadDop();
    // With dfNoContent set on the document, bookmarks, fonts, styles and all stories are skipped.
    if (m_doc.Flag(dfNoContent))
        return true;
    ReadBookmarkNames();
    ReadPlexes();
    ReadFonts();
    // Lists exist only in Word 97 files; the other steps run for both versions.
    if (m_word97)
        ReadLists();
    ReadSummaryTexts();
    ReadStyles();
    ReadBinTables();

    const TMainFormServices* mainForm = GetMainForm();
    // Progress is only tracked when a main form exists and shows progress.
    m_progress = mainForm != nullptr && mainForm->IsProgressShown();
    // Counts only the main text, notes, headers and endnotes; this int32 sum fits because Read has
    // checked that all the story lengths together stay within int32.
    m_progressTotal = m_fib.StoryLengths[wsMain] + m_fib.StoryLengths[wsFootnotes] +
                      m_fib.StoryLengths[wsHeaders] + m_fib.StoryLengths[wsEndnotes];
    ReadStories();
    return true;
}

// A zero or negative length yields an empty view without looking at the offset; a negative offset
// or a block running past the stream throws. For example, Fc 0x400 with Lcb 0x80 needs the stream
// to hold bytes up to 0x480.
TCheckedBytes TWordDocReader::ReadBlock(const TCheckedBytes& stream,
                                        const TWordFib::TBlock& block) const
{
    if (block.Lcb <= 0)
        return {};
    if (block.Fc < 0 || !stream.Has(static_cast<size_t>(block.Fc), static_cast<size_t>(block.Lcb)))
        throw EFormatError("a block beyond its stream");
    return stream.Sub(static_cast<size_t>(block.Fc), static_cast<size_t>(block.Lcb));
}

TCheckedBytes TWordDocReader::ReadListBlock() const
{
    // The level records follow the list table without a length of their own: the block
    // runs up to the override table.
    if (m_fib.PlfLst.Lcb <= 0 || m_fib.PlfLfo.Lcb <= 0)
        return {};
    // The length is the distance between the two offsets, for example 0x1300 - 0x1000 = 0x300;
    // when the override table lies at or before the list table, this is not positive and the
    // result is empty.
    return ReadBlock(m_table, { m_fib.PlfLst.Fc, m_fib.PlfLfo.Fc - m_fib.PlfLst.Fc });
}

void TWordDocReader::ReadPlexes()
{
    // Each block comes from the table stream, which is the main stream for Word 6, and is empty
    // when the FIB holds no such pair.
    m_plcBkf = ReadBlock(m_table, m_fib.PlcfBkf);
    m_plcBkl = ReadBlock(m_table, m_fib.PlcfBkl);
    m_plcFndRef = ReadBlock(m_table, m_fib.PlcffndRef);
    m_plcFndTxt = ReadBlock(m_table, m_fib.PlcffndTxt);
    m_plcEndRef = ReadBlock(m_table, m_fib.PlcfendRef);
    m_plcEndTxt = ReadBlock(m_table, m_fib.PlcfendTxt);
    m_plcHdd = ReadBlock(m_table, m_fib.PlcfHdd);
    m_plcTxbxTxt = ReadBlock(m_table, m_fib.PlcftxbxTxt);
    m_plcHdrTxbxTxt = ReadBlock(m_table, m_fib.PlcfHdrtxbxTxt);
}

// --- Document properties ------------------------------------------------------------------

void TWordDocReader::ReadDop()
{
    // Without a DOP, the sections and the document settings below keep what they had.
    if (m_fib.Dop.Lcb <= 0)
        return;
    // At most DopSize bytes are copied; a shorter DOP fills only the start of m_dop and leaves the
    // rest as it was.
    const TCheckedBytes block = ReadBlock(
        m_table, { m_fib.Dop.Fc, std::min<int64_t>(static_cast<int64_t>(DopSize), m_fib.Dop.Lcb) });
    std::copy(block.Data(), block.Data() + block.Size(), m_dop.begin());

    // Page and note settings go to the first section only; a document without sections gets only
    // the document-wide settings.
    if (!m_doc.Sections.empty()) {
        TSection& first = *m_doc.Sections.front();
        first.PageParams.SetFlag(TPageParams::pfFacingPages,
                                 (m_dop[DopFlags0] & DopFacingPages) != 0);
        first.PageParams.SetFlag(TPageParams::pfMirrorMargins,
                                 (m_dop[DopFlags6] & DopMirrorMargins) != 0);

        // The notes keep the file's codes: they are the model's.
        const uint16_t footnotes = DopWord(m_dop, DopFootnoteNumbering);
        const uint16_t endnotes = DopWord(m_dop, DopEndnoteNumbering);
        const uint16_t endnoteFlags = DopWord(m_dop, DopEndnoteFlags);
        TNoteSettings& footnote = first.FootnoteSettings;
        footnote.Position = (m_dop[DopFlags0] >> DopFootnotePositionShift) & DopNoteBitsMask;
        // Word 6 packs both number formats in the endnote flag word, bits 2-5 for footnotes and
        // 6-9 for endnotes: 0x0144 gives (0x144 >> 2) & 0x0F = 1 and (0x144 >> 6) & 0x0F = 5.
        footnote.NumberFormat =
            m_word97 ? DopWord(m_dop, Dop97FootnoteFormat) : (endnoteFlags >> 2) & 0x0F;
        // The start number sits above the restart bits and is clamped to the import range.
        footnote.StartNumber = std::clamp<int32_t>(footnotes >> DopNoteStartShift,
                                                   MinImportNoteStart, MaxImportNoteStart);
        footnote.Restart = footnotes & DopNoteBitsMask;
        TNoteSettings& endnote = first.EndnoteSettings;
        endnote.Position = endnoteFlags & DopNoteBitsMask;
        endnote.NumberFormat =
            m_word97 ? DopWord(m_dop, Dop97EndnoteFormat) : (endnoteFlags >> 6) & 0x0F;
        endnote.StartNumber = std::clamp<int32_t>(endnotes >> DopNoteStartShift, MinImportNoteStart,
                                                  MaxImportNoteStart);
        endnote.Restart = endnotes & DopNoteBitsMask;
    }

    // A zero tab keeps the document's existing default; any other value is clamped to between 15
    // and MaxImportLength.
    if (const uint16_t tab = DopWord(m_dop, DopDefaultTab); tab != 0)
        m_doc.DefaultTabStop = std::clamp<int32_t>(tab, MinDefaultTabStop, MaxImportLength);
    const uint16_t zoom = DopWord(m_dop, DopZoom);
    int32_t percent = (zoom >> DopZoomPercentShift) & DopZoomPercentMask;
    // A percentage outside the import range falls back to 100.
    if (percent < MinImportZoom || percent > MaxImportZoom)
        percent = DefaultZoom;
    // The masked kind bits index DopZoomKindModes to choose the zoom mode stored with the
    // percentage.
    m_doc.SetZoomState(percent, DopZoomKindModes[(zoom >> DopZoomKindShift) & DopZoomKindMask]);
    m_doc.ChosenDefaultLanguage = DopWord(m_dop, DopDefaultLanguage);
    // Each of the three times is a 32-bit DTTM value converted by DttmToDateTime.
    m_doc.CreationTime = DttmToDateTime(GetLE32(m_dop.data() + DopCreated));
    m_doc.ModificationTime = DttmToDateTime(GetLE32(m_dop.data() + DopRevised));
    m_doc.PrintTime = DttmToDateTime(GetLE32(m_dop.data() + DopPrinted));
    // Stored as 1 or 0 rather than as a bool.
    m_doc.AutoHyphenate = (m_dop[DopHyphenationFlags] & DopAutoHyphenate) != 0 ? 1 : 0;
    m_doc.HyphenateCaps = (m_dop[DopHyphenationFlags] & DopHyphenateCaps) != 0 ? 1 : 0;
    m_doc.HyphenationZone = ClampImportLength(DopWord(m_dop, DopHyphenationZone), 0);
    m_doc.ConsecutiveHyphenLimit = DopWord(m_dop, DopHyphenLimit);
}

// --- String tables and summary texts ------------------------------------------------------

std::vector<std::u16string> TWordDocReader::ReadStringTable(const TCheckedBytes& block) const
{
    // Two layouts are handled: Word 6 has a total size and length-prefixed 8-bit strings; Word 97
    // has a count, a per-entry extra size, and either 8-bit or UTF-16 strings. An empty block
    // gives no strings.
    std::vector<std::u16string> strings;
    if (block.Empty())
        return strings;
    // 8-bit strings are converted with the default code page, in both layouts.
    const int32_t codePage = GetDefaultCodePage();
    if (!m_word97) {
        // A 16-bit total size, then strings with a length byte.
        const size_t end = std::min<size_t>(block.U16(0), block.Size());
        for (size_t pos = 2; pos < end;) {
            const size_t length = block.U8(pos);
            const TCheckedBytes text = block.Sub(pos + 1, length);
            strings.push_back(AnsiToWide(
                std::string_view(reinterpret_cast<const char*>(text.Data()), text.Size()),
                codePage));
            pos += 1 + length;
        }
        return strings;
    }
    // A leading marker word selects UTF-16 strings and moves the count two bytes further in.
    const bool extended = block.U16(0) == WordStringTableExtended;
    size_t pos = extended ? 2 : 0;
    const size_t count = block.U16(pos);
    const size_t extra = block.U16(pos + 2);
    pos += 4;
    // Stops after count strings or at the end of the block, whichever comes first.
    for (size_t i = 0; i < count && pos < block.Size(); ++i) {
        if (extended) {
            const size_t length = block.U16(pos);
            const TCheckedBytes units = block.Sub(pos + 2, length * 2);
            // The length counts 16-bit units, so the string takes length * 2 bytes after its
            // 2-byte length.
            std::u16string text(length, u'\0');
            for (size_t k = 0; k < length; ++k)
                text[k] = static_cast<char16_t>(units.U16(k * 2));
            strings.push_back(std::move(text));
            // The extra bytes after each string are skipped; a 3-unit string with 2 extra bytes
            // moves pos by 2 + 6 + 2 = 10.
            pos += 2 + length * 2 + extra;
        } else {
            const size_t length = block.U8(pos);
            const TCheckedBytes text = block.Sub(pos + 1, length);
            strings.push_back(AnsiToWide(
                std::string_view(reinterpret_cast<const char*>(text.Data()), text.Size()),
                codePage));
            pos += 1 + length + extra;
        }
    }
    return strings;
}

void TWordDocReader::ReadSummaryTexts()
{
    // An empty or missing association table yields no strings, leaving every text as it was.
    const std::vector<std::u16string> strings =
        ReadStringTable(ReadBlock(m_table, m_fib.SttbfAssoc));
    std::u16string* const targets[] = { &m_doc.Title,    &m_doc.Subject, &m_doc.Keywords,
                                        &m_doc.Comments, &m_doc.Author,  &m_doc.LastAuthor };
    // Entries 2 to 7 map, in order, to title, subject, keywords, comments, author and last author;
    // an empty entry does not overwrite its text.
    constexpr size_t FirstSummaryString = 2;
    for (size_t i = 0; i < std::size(targets); ++i) {
        const size_t index = FirstSummaryString + i;
        if (index < strings.size() && !strings[index].empty())
            *targets[i] = strings[index];
    }
    // For Word 97 the summary information can then replace these texts.
    if (m_word97)
        ReadSummaryInformation();
}

// The summary information replaces the texts of the string table, but only where its code
// page is one the reader can trust to convert.
void TWordDocReader::ReadSummaryInformation()
{
    // Without a compound file, only the string table texts are used.
    if (m_streams.File == nullptr)
        return;
    try {
        const auto stream = m_streams.File->ReadStream(SummaryInformationStreamName);
        if (!stream)
            return;
        const auto properties = ReadPropertySet(*stream, SummaryInformationFormatId);
        if (!properties)
            return;
        const auto codePageProperty = properties->find(spCodePage);
        if (codePageProperty == properties->end())
            return;
        // Stored as a signed 16-bit value: 65001 reads as negative.
        const int32_t codePage = static_cast<uint16_t>(codePageProperty->second.Integer);
        // Any other code page keeps the string table texts unchanged.
        if (codePage != SummaryUtf8CodePage &&
            (codePage < FirstSummaryCodePage || codePage > LastSummaryCodePage))
            return;
        const struct
        {
            TSummaryPropertyId Id;
            std::u16string* Text;
        } targets[] = { { spTitle, &m_doc.Title },       { spSubject, &m_doc.Subject },
                        { spAuthor, &m_doc.Author },     { spKeywords, &m_doc.Keywords },
                        { spComments, &m_doc.Comments }, { spLastAuthor, &m_doc.LastAuthor } };
        for (const auto& target : targets) {
            const auto found = properties->find(target.Id);
            // Only string-typed properties replace a text, and an empty string property does
            // replace it, unlike an empty string table entry.
            if (found == properties->end() || found->second.Type != PropertyTypeString)
                continue;
            const std::string& bytes = found->second.Bytes;
            *target.Text =
                codePage == SummaryUtf8CodePage ? Utf8ToWide(bytes) : AnsiToWide(bytes, codePage);
        }
    } catch (const std::exception&) {
        // A damaged summary leaves the texts of the string table.
    }
}

// --- Entries ------------------------------------------------------------------------------

bool ReadWordStreams(TOpenState& state, TWordStreams& streams)
{
    // CloseOpenFields runs on every path: before an abort is rethrown, and after a normal read or
    // an error report.
    bool read = false;
    try {
        TWordDocReader reader(state, streams);
        read = reader.Read();
    } catch (const EAbort&) {
        CloseOpenFields(state);
        throw;
    } catch (const std::exception&) {
        ReportUnreadableFile(state);
        read = false;
    }
    CloseOpenFields(state);
    return read;
}

// Takes the compound file out of the open state; it stays alive until this function returns, which
// covers ReadWordStreams, since streams.File points into it.
bool ReadWordDoc(TOpenState& state)
{
    // The compound file is the detection's; it is released with the read.
    const std::unique_ptr<TCompoundFile> file = std::move(state.CompoundFile);
    if (!file) {
        ReportUnreadableFile(state);
        return false;
    }
    TWordStreams streams;
    streams.File = file.get();
    try {
        auto main = file->ReadStream(WordMainStreamName);
        TWordFib fib;
        // The FIB is read here only to choose which streams to load; Read parses it again.
        if (!main || !ReadWordFib(TCheckedBytes(*main), fib))
            throw EFormatError("no Word document");
        streams.Main = std::move(*main);
        // Only unencrypted Word 97 files load a table stream, picked by the FIB's table flag; Word
        // 6 files and encrypted files go on with the main stream alone.
        if (fib.Ident == WordIdentWord97 && !fib.Encrypted) {
            auto table =
                file->ReadStream(fib.TableStream1 ? WordTable1StreamName : WordTable0StreamName);
            // A missing table stream makes the file unreadable, while a missing data stream does
            // not.
            if (!table)
                throw EFormatError("no table stream");
            streams.Table = std::move(*table);
            // A file without pictures may have no data stream.
            if (auto data = file->ReadStream(WordDataStreamName)) {
                streams.Data = std::move(*data);
                streams.HasData = true;
            }
        }
    } catch (const EAbort&) {
        // An abort is rethrown without a report, so the user sees no unreadable-file message for
        // it.
        throw;
    } catch (const std::exception&) {
        ReportUnreadableFile(state);
        return false;
    }
    return ReadWordStreams(state, streams);
}
