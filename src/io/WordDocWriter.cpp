#include "io/WordDocWriter.h"

#include "formats/CompoundFile.h"
#include "formats/PropertySet.h"
#include "formats/WinWord.h"
#include "foundation/ByteOrder.h"
#include "io/SaveState.h"
#include "io/WordWriterDocument.h"
#include "io/WordWriterStories.h"
#include "io/WordWriterStyles.h"
#include "io/WordWriterText.h"
#include "model/Doc.h"
#include "model/StyleList.h"

namespace {

constexpr uint8_t WordWritten = 0;

// The values every file of this writer has, by their offsets in the block.
constexpr size_t IdentOffset = 0;
constexpr uint16_t WordIdent = 0xA5EC;
constexpr size_t FibVersionOffset = 2;
constexpr uint16_t FibVersion = 193;
constexpr size_t LanguageOffset = 6;
constexpr uint16_t UsEnglish = 1033;
constexpr size_t FlagsOffset = 10;
constexpr uint16_t TableStreamOneFlag = 0x0200;
constexpr uint16_t ExtendedCharactersFlag = 0x1000;
constexpr uint16_t HasPicturesFlag = 0x0008;
constexpr size_t FibBackOffset = 12;
constexpr uint16_t FibBackVersion = 101;
constexpr size_t ShortCountOffset = 32;
constexpr uint16_t ShortCount = 14;
constexpr size_t LongCountOffset = 62;
constexpr uint16_t LongCount = 22;
constexpr size_t PairCountOffset = 152;
constexpr uint16_t PairCount = 164;
// The pairs follow the count, eight bytes each (fc, then lcb).
constexpr size_t FirstPairOffset = 154;
constexpr size_t PairSize = 8;
// Where a block of 108 pairs would keep its newer counts: readers of such blocks find them
// there, inside the 109th pair's fc, which readers of 164 pairs pass over.
constexpr size_t ShortBlockNewCountOffset = 1018;
constexpr uint8_t ShortBlockNewCount = 2;
constexpr size_t ShortBlockNewVersionOffset = 1020;
constexpr uint8_t ShortBlockNewVersion = 0xD9;
constexpr size_t NewCountOffset = 1466;
constexpr uint16_t NewCount = 2;
constexpr size_t NewVersionOffset = 1468;
constexpr uint16_t NewVersion = 0x010C;

} // namespace

void TWordStream::Append(std::span<const uint8_t> bytes)
{
    m_bytes.insert(m_bytes.end(), bytes.begin(), bytes.end());
}

void TWordStream::AppendWord(uint16_t value)
{
    PutLE16(m_bytes, value);
}

void TWordStream::AppendLong(uint32_t value)
{
    PutLE32(m_bytes, value);
}

void TWordStream::PadTo(uint32_t alignment)
{
    if (alignment > 1 && Position() % alignment != 0)
        m_bytes.resize(m_bytes.size() + alignment - Position() % alignment, 0);
}

TWordFibBlock::TWordFibBlock()
{
    SetWord(IdentOffset, WordIdent);
    SetWord(FibVersionOffset, FibVersion);
    SetWord(LanguageOffset, UsEnglish);
    SetWord(FlagsOffset, TableStreamOneFlag | ExtendedCharactersFlag);
    SetWord(FibBackOffset, FibBackVersion);
    SetWord(ShortCountOffset, ShortCount);
    SetWord(LongCountOffset, LongCount);
    SetWord(PairCountOffset, PairCount);
    m_bytes[ShortBlockNewCountOffset] = ShortBlockNewCount;
    m_bytes[ShortBlockNewVersionOffset] = ShortBlockNewVersion;
    SetWord(NewCountOffset, NewCount);
    SetWord(NewVersionOffset, NewVersion);
    Set(TWordFibCount::FcMin, WordTextStart);
    Set(TWordFibCount::FcMac, WordTextStart);
}

void TWordFibBlock::Set(TWordFibCount field, uint32_t value)
{
    SetLong(static_cast<size_t>(field), value);
}

void TWordFibBlock::Set(TWordFibPair pair, uint32_t fc, uint32_t lcb)
{
    const size_t offset = FirstPairOffset + PairSize * static_cast<size_t>(pair);
    SetLong(offset, fc);
    SetLong(offset + PairSize / 2, lcb);
}

void TWordFibBlock::SetHasPictures()
{
    SetWord(FlagsOffset, GetLE16(m_bytes.data() + FlagsOffset) | HasPicturesFlag);
}

void TWordFibBlock::SetWord(size_t offset, uint16_t value)
{
    SetLE16(m_bytes.data() + offset, value);
}

void TWordFibBlock::SetLong(size_t offset, uint32_t value)
{
    SetLE32(m_bytes.data() + offset, value);
}

TWordDocWriter::TWordDocWriter(TSaveState& save) : Styles(*save.Doc.Styles), m_save(save)
{
    // The block is written last, in the room kept for it here.
    Main.Bytes().resize(TWordFibBlock::Size, 0);
}

TDoc& TWordDocWriter::Doc()
{
    return m_save.Doc;
}

void TWordDocWriter::FinishMainStream()
{
    Fib.Set(TWordFibCount::CbMac, Main.Position());
    const std::span<const uint8_t> block = Fib.Bytes();
    std::copy(block.begin(), block.end(), Main.Bytes().begin());
}

std::vector<uint8_t> TWordDocWriter::TakeContainer()
{
    TCompoundFileWriter file;
    file.AddStream(WordMainStreamName, std::move(Main.Bytes()));
    file.AddStream(WordTable1StreamName, std::move(Table.Bytes()));
    if (!Data.IsEmpty())
        file.AddStream(WordDataStreamName, std::move(Data.Bytes()));
    if (!Summary.empty())
        file.AddStream(SummaryInformationStreamName, std::move(Summary));
    return file.Finish();
}

uint8_t WriteWordDoc(TSaveState& save)
{
    TWordDocWriter writer(save);
    const TWordFontIndexes fonts = AssignFontIndexes(save);
    writer.Indexes.FontIndexes = fonts.Indexes;
    writer.Indexes.Census = &save;
    writer.Indexes.TablesAsTables = RangeExceedsCell(save.Doc, save.Options.Range);
    const TWordStyleIdentifiers styles = AssignIstds(writer.Styles, save.Doc, writer.Indexes);
    const TWordPictureBullets bullets = IndexPictureBullets(save);
    const TWordTableExtent sheet = WriteStylesheet(styles, writer.Indexes, writer.Table.Bytes());
    writer.Fib.Set(fpStshf, sheet.Fc, sheet.Lcb);
    const TWordHiddenBookmarks hidden = MakeHiddenBookmarks(save, bullets);
    WriteWordText(writer, hidden);
    WriteNotePlcs(writer);
    WriteBookmarks(writer);
    WriteFieldPlcs(writer);
    const TWordListTables lists = WriteLists(save, bullets, writer.Indexes, writer.Table.Bytes());
    writer.Fib.Set(fpPlfLst, lists.PlfLst.Fc, lists.PlfLst.Lcb);
    writer.Fib.Set(fpPlfLfo, lists.PlfLfo.Fc, lists.PlfLfo.Lcb);
    writer.Fib.Set(fpSttbListNames, lists.SttbListNames.Fc, lists.SttbListNames.Lcb);
    WriteClx(writer);

    uint32_t fc = writer.Table.Position();
    WriteFontTable(fonts, writer.Table.Bytes());
    writer.Fib.MarkPair(fpSttbfFfn, fc, writer.Table);
    fc = writer.Table.Position();
    WriteDop(save.Doc, writer.Table.Bytes());
    writer.Fib.MarkPair(fpDop, fc, writer.Table);
    fc = writer.Table.Position();
    WriteAssocAndSummary(save.Doc, writer.Table.Bytes(), writer.Summary);
    writer.Fib.MarkPair(fpSttbfAssoc, fc, writer.Table);

    writer.FinishMainStream();
    const std::vector<uint8_t> file = writer.TakeContainer();
    save.WriteSaveBytes(file.data(), static_cast<int32_t>(file.size()));
    return WordWritten;
}
