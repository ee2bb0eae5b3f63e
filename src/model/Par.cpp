/*
 * Keeps every TPar in one program-wide free list and writes the 8-byte tags of a paragraph's
 * content stream. NewParagraph takes a pooled paragraph or allocates one, and FreeParagraph
 * empties it and pools it again; TParagraphReleaser lets a unique_ptr do the latter, so a list
 * label goes back to the pool with its paragraph. The tag writers leave the codes array to the
 * caller, as InsertPictureAtStart shows by adding ccPicture and clearing pfNormalized itself.
 * DeriveCharCodes rebuilds the codes from a stream, and the remaining functions classify codes.
 */
#include "model/Par.h"

#include "foundation/FreeList.h"
#include "model/ParSpellingState.h"
#include "model/ParWordLists.h"

#include <cstring>

namespace {

// One paragraph pool for the whole program.
TFreeList<TPar>& ParagraphPool()
{
    // Made with new and never deleted, so the pool stays usable while static objects are
    // destroyed.
    static auto* pool = new TFreeList<TPar>(32768);
    return *pool;
}

// Writes every byte but byte 2: 0 to mark a tag, the kind, the value low byte first, and a closing
// 1 that TStreamTagsBefore looks for when walking backwards. E.g. kind 28 with value 0x01020304
// gives 0, 28, (byte 2), 4, 3, 2, 1, 1.
void WriteTag(uint8_t* p, int kind, int32_t value)
{
    const auto u = static_cast<uint32_t>(value);
    p[0] = 0;
    p[1] = static_cast<uint8_t>(kind);
    p[3] = static_cast<uint8_t>(u);
    p[4] = static_cast<uint8_t>(u >> 8);
    p[5] = static_cast<uint8_t>(u >> 16);
    p[6] = static_cast<uint8_t>(u >> 24);
    p[7] = 1;
}

} // namespace

TPar::TPar() = default;

TPar::~TPar()
{
    ReleaseParagraphLines(*this);
}

TPar* NewParagraph(TDoc* owner)
{
    // An empty pool gives nullptr, and a fresh paragraph is allocated instead.
    TPar* par = ParagraphPool().Take();
    if (!par) {
        par = new TPar;
    } else {
        // Everything but the buffers starts afresh: a recycled paragraph must not carry
        // the spacing or numbering of its last life into another document.
        par->Flags = 0;
        par->Format = TParFormat {};
        par->SpaceBeforeApplied = 0;
        par->SpaceAfterApplied = 0;
        par->ListLevelInEffect = 0;
        par->ListNumber = 0;
        par->LabelShift = 0;
        par->LabelPictureScale = 0;
        par->LabelNumberAlignment = 0;
        par->LabelOwner = nullptr;
        par->ParagraphIndex = 0;
    }
    par->Owner = owner;
    return par;
}

void FreeParagraph(TPar* par)
{
    // The buffers are emptied but their objects kept, while the optional parts are released;
    // resetting ListLabel hands the label to FreeParagraph as well.
    par->Stream.Clear();
    if (par->WideText)
        par->WideText->Clear();
    par->Codes.Clear();
    ReleaseParagraphLines(*par);
    par->ListLabel.reset();
    par->Spelling.reset();
    par->WordLists.reset();
    // Flags and Format are left as they are here; NewParagraph resets them when it hands the
    // paragraph out again.
    par->Owner = nullptr;
    ParagraphPool().Release(par);
}

void TParagraphReleaser::operator()(TPar* par) const
{
    FreeParagraph(par);
}

int32_t ParagraphPoolCount()
{
    return ParagraphPool().Count();
}

void AppendObjectItem(TMemory& stream, int kind, int32_t value)
{
    const int32_t offset = stream.Size();
    // The buffer may move when it grows, so p is taken after SetSize. Byte 2 is zeroed here,
    // unlike in InsertObjectItem.
    stream.SetSize(offset + ParTagSize);
    uint8_t* p = stream.Data() + offset;
    p[2] = 0;
    WriteTag(p, kind, value);
}

void InsertObjectItem(TMemory& stream, int32_t offset, int kind, int32_t value)
{
    const int32_t oldSize = stream.Size();
    stream.SetSize(oldSize + ParTagSize);
    uint8_t* p = stream.Data() + offset;
    // Shifts everything from offset on by one tag; an offset equal to the old size simply appends.
    std::memmove(p + ParTagSize, p, oldSize - offset);
    WriteTag(p, kind, value);
}

void InsertPictureAtStart(TPar& par, int32_t pictureId)
{
    InsertObjectItem(par.Stream, 0, tkPicture, pictureId);
    const uint8_t code = ccPicture;
    par.Codes.Insert(&code, 0, 1);
    par.Flags |= TPar::pfHasObject;
    // Clearing pfNormalized makes the next normalisation recompute the flags, which tells a
    // horizontal rule from another object.
    par.Flags &= static_cast<uint16_t>(~TPar::pfNormalized);
}

void DeriveCharCodes(const TMemory& stream, TMemory& codes)
{
    codes.Clear();
    // Runs give their bytes unchanged, position tags their CharCodeOfTag code, and zero-width tags
    // nothing; a cut-off tag at the end ends the walk.
    for (const TStreamItem& item : TStreamItems(stream)) {
        if (item.IsRun())
            codes.Append(item.Bytes, item.Length);
        else if (item.Code >= 0)
            codes.AppendByte(static_cast<uint8_t>(item.Code));
    }
}

// Unlike HasPaginationBreakCodes, this counts line breaks but not section breaks.
bool HasBreakCodes(const uint8_t* codes, int32_t count)
{
    for (int32_t i = 0; i < count; ++i) {
        const uint8_t c = codes[i];
        if (c == ccColumnBreak || c == ccLineBreak || c == ccPageBreak)
            return true;
    }
    return false;
}

bool HasPaginationBreakCodes(const uint8_t* codes, int32_t count)
{
    for (int32_t i = 0; i < count; ++i) {
        const uint8_t c = codes[i];
        if (c == ccPageBreak || c == ccColumnBreak || c == ccSectionBreak)
            return true;
    }
    return false;
}

bool SameCharacterCodes(const TPar& a, const TPar& b)
{
    // Lengths are compared first, so memcmp reads only when both hold that many codes; two empty
    // paragraphs match.
    return a.Length() == b.Length() &&
           (a.Length() == 0 ||
            std::memcmp(a.Codes.Data(), b.Codes.Data(), static_cast<size_t>(a.Length())) == 0);
}

uint8_t ControlCharCode(uint16_t c)
{
    switch (c) {
    case 9:
        return ccTab;
    case 11:
        return ccLineBreak;
    case 12:
        return ccPageBreak;
    case 15:
        return ccColumnBreak;
    case 16:
        return ccNoBreakHyphen;
    case 31:
        return ccOptionalHyphen;
    default:
        // The other control characters below 32 give 0 and the rest 255: 13 gives 0, 65 gives 255.
        return c < 32 ? 0 : 255;
    }
}
