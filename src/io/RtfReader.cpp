/*
 * Reads RTF bytes from the open state's buffer into the document. TRtfReader scans a window of the
 * buffer, refilling it as needed, walks nested groups recursively, inserts plain text, hex escapes
 * and Unicode characters into the current paragraph, and hands every other control word to the
 * dispatch routines with the format it should change. Each opened group pushes the character
 * format, paragraph format, Unicode fallback count and text-skipping flag onto GroupStack, and its
 * closing brace pops them, while m_depth bounds recursion through MaxRtfGroupDepth. Destination
 * groups found in a sorted word table go to ReadRtfDestination, whose handlers call back into the
 * text and hex readers here. ReadRtf builds the reader and runs Read, rethrowing an abort and
 * reporting any other standard exception as an unreadable file.
 */
#include "io/RtfReader.h"

#include "foundation/Abort.h"
#include "foundation/CharClasses.h"
#include "foundation/CodePages.h"
#include "foundation/HexText.h"
#include "foundation/ScopeGuard.h"
#include "foundation/StartupTables.h"
#include "io/Encryption.h"
#include "io/OpenState.h"
#include "io/ReaderRoutines.h"
#include "io/RtfActions.h"
#include "io/RtfActionsInternal.h"
#include "io/RtfDestinations.h"
#include "model/Doc.h"
#include "model/DocumentFormat.h"
#include "model/FontManager.h"
#include "model/OpenDocument.h"
#include "model/Par.h"
#include "model/Section.h"
#include "model/TabManager.h"

#include <algorithm>
#include <climits>
#include <cstring>

namespace {

// Thrown where a read of the document information alone reaches the body; no error.
struct TBodyTextReached
{
};


// Room for the longest word the scanner takes whole: 32 letters, a sign, ten digits
// and a space, with margin.
constexpr int32_t WordLookAhead = 64;

// The destination words, sorted by id for a binary search.
constexpr std::array<int32_t, 96> DestinationWords = {
    rwAftncn,
    rwAftnsep,
    rwAftnsepc,
    rwAnnotation,
    rwAtnauthor,
    rwAtnicn,
    rwAtnid,
    rwAtnref,
    rwAtntime,
    rwAtrfend,
    rwAtrfstart,
    rwAuthor,
    rwAutosavedorigfmt,
    rwAutosavedorigname,
    rwBkmkend,
    rwBkmkstart,
    rwBuptim,
    rwColortbl,
    rwComment,
    rwCompany,
    rwCreatim,
    rwDatafield,
    rwDo,
    rwDoccomm,
    rwDptxbxtext,
    rwFalt,
    rwField,
    rwFile,
    rwFiletbl,
    rwFldinst,
    rwFldrslt,
    rwFnetwork,
    rwFontemb,
    rwFontfile,
    rwFonttbl,
    rwFooter,
    rwFooterf,
    rwFooterl,
    rwFooterr,
    rwFootnote,
    rwFtncn,
    rwFtnsep,
    rwFtnsepc,
    rwGenerator,
    rwHeader,
    rwHeaderf,
    rwHeaderl,
    rwHeaderr,
    rwInfo,
    rwJpegdata,
    rwKeywords,
    rwLevelnumbers,
    rwLeveltext,
    rwLfolevel,
    rwList,
    rwListlevel,
    rwListoverride,
    rwListoverridetable,
    rwListpicture,
    rwListtable,
    rwListtext,
    rwNextfile,
    rwNonshppict,
    rwObjalias,
    rwObjclass,
    rwObjdata,
    rwObject,
    rwObjname,
    rwObjsect,
    rwObjtime,
    rwOperator,
    rwPicprop,
    rwPict,
    rwPn,
    rwPnseclvl,
    rwPntext,
    rwPntxta,
    rwPntxtb,
    rwPrintim,
    rwPrivate1,
    rwResult,
    rwRevtbl,
    rwRevtim,
    rwRxe,
    rwShpinst,
    rwShppict,
    rwSp,
    rwStylesheet,
    rwSubject,
    rwTc,
    rwTemplate,
    rwTitle,
    rwTxe,
    rwUd,
    rwUpr,
    rwXe,
};

bool IsDigit(uint8_t c)
{
    // Used when passing over the rest of an over-long word, which may carry a sign and digits.
    return c >= '0' && c <= '9';
}

// The word "bin" is no word of the table, yet its binary data must not be read as RTF.
bool IsBinaryWord(const TRtfWordScan& scan)
{
    // The length check comes first, so a longer word such as "binary" is not taken for "bin".
    return scan.Length == 3 && std::memcmp(scan.Start, "bin", 3) == 0;
}

// Typographic characters given by control words are bytes of this code page.
constexpr int32_t WindowsLatinCodePage = 1252;

// Narrow text takes the bytes as they are and ignores the code page. The wide overload converts
// them with AnsiToWide, so ReadDestinationTextInto is one template for both kinds of text.
void AppendBytes(std::string& text, const uint8_t* bytes, int32_t n, int32_t)
{
    text.append(reinterpret_cast<const char*>(bytes), static_cast<size_t>(n));
}

void AppendBytes(std::u16string& text, const uint8_t* bytes, int32_t n, int32_t codePage)
{
    text += AnsiToWide(
        std::string_view(reinterpret_cast<const char*>(bytes), static_cast<size_t>(n)), codePage);
}

// Narrow text receives the fallback byte and wide text the UTF-16 unit.
void AppendUnicode(std::string& text, uint8_t byte, char16_t)
{
    text += static_cast<char>(byte);
}

void AppendUnicode(std::u16string& text, uint8_t, char16_t wide)
{
    text += wide;
}

template <typename TText>
bool EndsWithStop(const TText& text, int stop)
{
    // A negative stop means no stop character. For example, with stop ';' the text "Arial;" ends
    // with it.
    return stop >= 0 && !text.empty() && static_cast<int>(text.back()) == stop;
}

// A file without a writing target leaves the document's alone.
void HandOverWritingTarget(const TRtfReader& reader, TDoc& doc)
{
    if (reader.WritingTarget <= 0)
        return;
    TWritingTarget& target = doc.WritingTarget;
    target.Amount = reader.WritingTarget;
    target.StartCount = reader.WritingTargetReference;
    // The kind is copied only when it lies in the known range. Otherwise the document keeps its
    // previous kind while the amount and start count change.
    if (reader.WritingTargetType >= TWritingTarget::wtCharsWithoutSpaces &&
        reader.WritingTargetType <= TWritingTarget::wtWords)
        target.Kind = static_cast<uint8_t>(reader.WritingTargetType);
    target.Progress = 0;
}

} // namespace

TRtfReader::TRtfReader(TOpenState& open) : Open(open), Doc(open.Doc)
{
    // Reading continues at the document's last paragraph when the open state names none.
    if (Open.CurrentParagraph == nullptr && !Doc.Paragraphs.empty())
        Open.CurrentParagraph = Doc.Paragraphs.back();
    CharFormat = Open.DefaultCharFormat;
    GroupStack.reserve(4);
    // The base entry holds the default formats with a fallback count of 1 and text not skipped.
    // PopRtfGroupState never removes it.
    GroupStack.push_back(
        TRtfGroupState { Open.DefaultCharFormat, Open.DefaultParFormat, 1, false });

    // The first list of the reading state is never matched by a list id.
    Open.ListsRead.push_back(std::make_unique<TAutoList>());

    TFontManager& fonts = GetFontManager();
    // When the font manager has no Times New Roman, the default character format's font is used
    // for the fallback entry.
    const int32_t defaultFont = fonts.TimesNewRomanIndex >= 0
                                    ? fonts.TimesNewRomanIndex
                                    : DefaultCharFormat()[TCharAttr::Font];
    Fonts.push_back(
        TDocFontInfo { INT32_MAX, "Times New Roman", GetDefaultCharset(), defaultFont });

    ResetCellRecord(CurrentCell);
    // The first section is flagged pfNoEndnotesHere, and reading continues in the last section.
    if (!Doc.Sections.empty()) {
        Doc.Sections.front()->PageParams[TPageParams::ppFlags] |= TPageParams::pfNoEndnotesHere;
        CurrentSection = Doc.Sections.back().get();
    }
}

TRtfReader::~TRtfReader() = default;

void TRtfReader::Read()
{
    // An encrypted document's body starts after the container's signature and key block.
    if (Doc.FormatCode == fmtEncrypted && Open.BufferFileOffset == 0 &&
        Open.Position < EncryptionHeaderSize)
        Open.Position = std::min(EncryptionHeaderSize, Open.Limit);
    for (;;) {
        EnsureLookAhead();
        if (AtEnd())
            return;
        // Bytes before the first '{' are skipped. A file with no brace returns here without
        // closing fields or passing on the writing target.
        if (PeekByte() == '{')
            break;
        Skip(1);
    }
    try {
        ReadRtfGroup(false);
    } catch (const TBodyTextReached&) {
        return;
    }
    CloseOpenFields(Open);
    HandOverWritingTarget(*this, Doc);
}

void TRtfReader::StopAtBodyText() const
{
    // Throws only when the document is read without content, no story is being captured, and text
    // is about to land in the document's last paragraph.
    if (Doc.Flag(dfNoContent) && CapturedStories == 0 && !Doc.Paragraphs.empty() &&
        Open.CurrentParagraph == Doc.Paragraphs.back())
        throw TBodyTextReached {};
}

// --- Read position -------------------------------------------------------------------

uint8_t* TRtfReader::Cursor() const
{
    return Open.Buffer + Open.Position;
}

const uint8_t* TRtfReader::BufferEnd() const
{
    return Open.Buffer + Open.Limit;
}

int32_t TRtfReader::Unread() const
{
    // Never negative, even if Position has passed Limit.
    return std::max(0, Open.Limit - Open.Position);
}

bool TRtfReader::AtEnd() const
{
    // An empty buffer is the end only once the source has marked its end. Before that, a refill
    // may still bring data.
    return Unread() == 0 && Open.EndOfData;
}

void TRtfReader::Skip(int32_t n)
{
    // Clamped, so Position never passes Limit and a negative count does nothing.
    Open.Position += std::clamp(n, 0, Unread());
}

uint8_t TRtfReader::PeekByte(int32_t offset) const
{
    // Past the unread data the result is 0, which matches none of the bytes callers look for.
    return offset >= 0 && offset < Unread() ? Cursor()[offset] : 0;
}

void TRtfReader::EnsureLookAhead()
{
    Open.EnsureLookAhead();
    // A source that cannot refill (a memory block) marks its end itself; a buffer that
    // stays empty must not keep a reader looping.
    if (Unread() == 0 && !Open.EndOfData) {
        Open.FillReadBuffer();
        if (Unread() == 0)
            Open.EndOfData = true;
    }
}

// --- Groups --------------------------------------------------------------------------

bool TRtfReader::GroupDepthExceeded() const
{
    // Compared before a group is entered, so nesting stops at MaxRtfGroupDepth levels.
    return m_depth >= MaxRtfGroupDepth;
}

bool TRtfReader::IsRtfDestinationWord(int32_t index)
{
    // Returns false for -1, the index of unknown words, since no table entry is negative.
    return std::binary_search(DestinationWords.begin(), DestinationWords.end(), index);
}

int32_t TRtfReader::FindRtfDestination()
{
    // The backslash of the word: "{\word" or "{\*\word".
    const int32_t at = IsRtfIgnorableDestination(Cursor(), BufferEnd()) ? 3 : 1;
    // Returns -1 unless the cursor is at "{\" or "{\*\" followed by a letter. Nothing is consumed,
    // and the scan is left in LastScan for the caller.
    if (PeekByte(0) != '{' || PeekByte(at) != '\\' || AsciiLetterKey(PeekByte(at + 1)) == 0)
        return -1;
    ScanRtfControlWord(Cursor() + at + 1, BufferEnd(), LastScan);
    const int32_t index = FindRtfControlWord(LastScan);
    return IsRtfDestinationWord(index) ? index : -1;
}

void TRtfReader::ReadRtfGroup(bool nested)
{
    EnsureLookAhead();
    // Without a brace at the cursor, the caller is already inside the group, so only its body is
    // read.
    if (PeekByte() != '{') {
        ReadGroupBody(nested);
        return;
    }
    // Beyond the depth limit a nested group is skipped whole instead of read.
    if (nested && GroupDepthExceeded()) {
        SkipRtfGroup();
        return;
    }
    // One level of the reader's nesting for the time the group is read.
    ++m_depth;
    TScopeGuard leaveGroup([this] { --m_depth; });
    const bool starred = IsRtfIgnorableDestination(Cursor(), BufferEnd());
    const int32_t wordAt = starred ? 3 : 1; // the word's backslash
    if (PeekByte(wordAt) == '\\' && AsciiLetterKey(PeekByte(wordAt + 1)) != 0) {
        // The buffer is refilled first so a whole word fits in view before it is scanned.
        if (!Open.EndOfData && Unread() < WordLookAhead)
            Open.FillReadBuffer();
        const int32_t index = FindRtfDestination();
        if (index >= 0) {
            const TRtfWordScan scan = LastScan;
            // Skips the brace, the optional "\*", the backslash and the word with its parameter
            // and delimiter, so the handler starts right after the word.
            Skip(wordAt + 1 + scan.End);
            ReadRtfDestination(*this, index);
            return;
        }
    }
    if (starred) {
        // A starred group that no handler knows is skipped whole.
        SkipRtfGroup();
        return;
    }
    Skip(1);
    // Only nested groups push state. The outermost group matches this: its closing brace pops
    // nothing.
    if (nested)
        PushRtfGroupState();
    ReadGroupBody(nested);
}

void TRtfReader::ReadRtfGroupContent()
{
    ReadGroupBody(false);
}

void TRtfReader::ReadGroupBody(bool nested)
{
    for (;;) {
        EnsureLookAhead();
        if (AtEnd())
            return; // a missing closing brace ends the group normally
        const uint8_t c = PeekByte();
        switch (c) {
        // Bytes 10 and 13 make no mark, since InsertRtfSpecialChar ignores them, and are only
        // skipped. Tab and the bytes 150, 151 and 160 become special marks.
        case 9:
        case 10:
        case 13:
        case 150:
        case 151:
        case 160:
            if (!SkipText)
                InsertRtfSpecialChar(c);
            Skip(1);
            break;
        case '\\':
            ReadControlSymbol();
            break;
        case '{':
            ReadRtfGroup(true);
            break;
        case '}':
            Skip(1);
            // Pops only for a nested group, matching the push in ReadRtfGroup.
            if (nested)
                PopRtfGroupState();
            Open.UpdateOpenProgress();
            return;
        default:
            ReadTextRun();
            break;
        }
    }
}

void TRtfReader::ReadControlSymbol()
{
    // A letter after the backslash starts a control word. Any other byte forms a two-byte control
    // symbol.
    const uint8_t next = PeekByte(1);
    if (AsciiLetterKey(next) != 0) {
        const int32_t index = ScanControlWord();
        DispatchWord(index, LastScan);
        return;
    }
    switch (next) {
    case 10:
    case 13:
        Skip(2);
        // A backslash before a line break acts as "\par".
        DispatchWord(rwPar, RtfParScan());
        return;
    case '\'':
        ReadHexRun();
        return;
    case '-':
    case '_':
    case '~': {
        Skip(2);
        if (SkipText)
            return;
        InsertSpecialCode(next == '-'   ? ccOptionalHyphen
                          : next == '_' ? ccNoBreakHyphen
                                        : ccNoBreakSpace);
        return;
    }
    case '\\':
    case '{':
    case '}':
        Skip(2);
        if (!SkipText)
            InsertText(&next, 1);
        return;
    default:
        Skip(2);
        return;
    }
}

void TRtfReader::ReadHexRun()
{
    // Rounded down to a multiple of four, so only whole "\'hh" escapes fit in the budget.
    const int32_t budget = Unread() & ~3;
    // The count is the budget minus what DecodeRtfHexEscapes returns, divided by four: a budget of
    // 8 with a return of 0 gives 2 bytes, read from the cursor, and a skip of 8.
    const int32_t decoded = (budget - DecodeRtfHexEscapes(Cursor(), budget)) / 4;
    if (decoded == 0) {
        // "\'" without two hexadecimal digits: an unknown symbol, ignored.
        Skip(2);
        return;
    }
    if (!SkipText)
        InsertBytes(Cursor(), decoded);
    Skip(decoded * 4);
}

void TRtfReader::ReadTextRun()
{
    const uint8_t* start = Cursor();
    // Text from the cursor up to the first byte that CountPlainTextBytes does not take as plain
    // text.
    const int32_t n = CountPlainTextBytes(start, Unread());
    if (n == 0) {
        // Without this skip the body loop would stop on the same byte forever.
        Skip(1); // a control byte that starts no run
        return;
    }
    if (!SkipText)
        InsertText(start, n);
    Skip(n);
}

void TRtfReader::SkipRtfGroup()
{
    // Depth starts at 1 when called inside a group whose brace is already consumed. At a '{' it
    // starts at 0, and that brace raises it to 1. For example, "{a{b}c}d" is skipped up to, not
    // including, "d".
    int64_t depth = 1;
    EnsureLookAhead();
    if (PeekByte() == '{')
        depth = 0;
    for (;;) {
        EnsureLookAhead();
        if (AtEnd())
            return;
        const uint8_t* p = Cursor();
        const int32_t unread = Unread();
        int32_t n = 0;
        while (n < unread && p[n] != '\\' && p[n] != '{' && p[n] != '}')
            ++n;
        if (n > 0) {
            Skip(n);
            continue;
        }
        switch (p[0]) {
        case '{':
            ++depth;
            Skip(1);
            break;
        case '}':
            Skip(1);
            if (--depth <= 0)
                return;
            break;
        default:
            // Control words are scanned whole so "\bin" data is passed over. A symbol such as "\{"
            // is skipped as two bytes and changes no depth.
            if (AsciiLetterKey(PeekByte(1)) != 0)
                ScanControlWord(); // passes over "\bin" data too
            else
                Skip(2);
            break;
        }
    }
}

void TRtfReader::PushRtfGroupState()
{
    // Tab stops gathered so far go into the current paragraph's format before that format is
    // saved.
    RegisterPendingTabs();
    GroupStack.push_back(TRtfGroupState { CharFormat, CurrentParFormat(), UcCount, SkipText });
}

void TRtfReader::PopRtfGroupState()
{
    // The first entry is the document's base state: an unbalanced "}" pops nothing.
    if (GroupStack.size() <= 1)
        return;
    const TRtfGroupState saved = GroupStack.back();
    GroupStack.pop_back();
    // Goes through SetCharAttr, so each attribute that differs from the saved one records a format
    // change in the paragraph's stream.
    for (int attr = TCharFormat::Count - 1; attr >= 0; --attr)
        SetCharAttr(CharFormat, attr, saved.CharFormat[attr]);
    CurrentParFormat() = saved.ParFormat;
    UcCount = saved.UcCount;
    SkipText = saved.SkipText;
}

int32_t TRtfReader::ScanControlWord()
{
    // The buffer is refilled so a whole word of up to WordLookAhead bytes is in view.
    if (!Open.EndOfData && Unread() < WordLookAhead)
        Open.FillReadBuffer();
    if (PeekByte() != '\\' || AsciiLetterKey(PeekByte(1)) == 0) {
        // Not a word: the scan is emptied and -1 returned, with nothing consumed.
        LastScan = TRtfWordScan { Cursor(), 0, 0 };
        return -1;
    }
    ScanRtfControlWord(Cursor() + 1, BufferEnd(), LastScan);
    // The scan touched the buffer's end while the source still has data.
    const bool reachedEnd = Cursor() + 1 + LastScan.End >= BufferEnd();
    int32_t index = FindRtfControlWord(LastScan);
    Skip(1 + LastScan.End);
    if (reachedEnd && !Open.EndOfData) {
        // Only an over-long word runs into the buffer's end before the data does: pass
        // over the rest of it and treat it as unknown.
        index = -1;
        for (;;) {
            EnsureLookAhead();
            const uint8_t c = PeekByte();
            if (AtEnd() || (AsciiLetterKey(c) == 0 && !IsDigit(c) && c != '-'))
                break;
            Skip(1);
        }
        if (PeekByte() == ' ')
            Skip(1);
        LastScan = TRtfWordScan { Cursor(), 0, 0 };
        return index;
    }
    // "\bin" is unknown to the word table. Its parameter counts bytes to skip across refills, with
    // a negative parameter read as 0.
    if (index < 0 && IsBinaryWord(LastScan)) {
        // Binary data never extends beyond the input.
        int64_t remaining = std::max(0, RtfControlWordParameter(LastScan));
        while (remaining > 0) {
            EnsureLookAhead();
            if (AtEnd())
                break;
            const int32_t n = static_cast<int32_t>(std::min<int64_t>(remaining, Unread()));
            Skip(n);
            remaining -= n;
        }
    }
    return index;
}

void TRtfReader::DispatchWord(int32_t index, const TRtfWordScan& scan)
{
    // Unicode characters and their fallback count belong to the lexer.
    if (index == rwUc) {
        // A negative count is taken as 0, so no fallback characters are skipped.
        UcCount = std::max(0, RtfControlWordParameter(scan));
        EnsureLookAhead();
        return;
    }
    if (index == rwU) {
        InsertRtfUnicodeChar(scan);
        EnsureLookAhead();
        return;
    }
    // While a style's formats are set, as in the stylesheet, words change those instead of the
    // current formats.
    if (StyleCharFormat != nullptr && StyleParFormat != nullptr)
        DispatchRtfControlWord(*this, index, scan, *StyleCharFormat, *StyleParFormat);
    else
        DispatchRtfControlWord(*this, index, scan, CharFormat, CurrentParFormat());
    EnsureLookAhead();
}

// --- Text ----------------------------------------------------------------------------

void TRtfReader::InsertText(const uint8_t* text, int32_t n)
{
    // Nothing happens for an empty run or when there is no paragraph.
    if (n <= 0 || Open.CurrentParagraph == nullptr)
        return;
    // May throw before anything is inserted.
    StopAtBodyText();
    const auto append = [this](const uint8_t* bytes, int32_t count) {
        TPar& par = *Open.CurrentParagraph;
        par.Stream.Append(bytes, count);
        par.Codes.Append(bytes, count);
        // Each append clears pfNormalized so the paragraph is normalised again later.
        par.Flags &= static_cast<uint16_t>(~TPar::pfNormalized);
    };
    if (!MacCharset) {
        append(text, n);
        return;
    }
    const std::string converted = MacRomanToAnsi(
        std::string_view(reinterpret_cast<const char*>(text), static_cast<size_t>(n)));
    const auto* bytes = reinterpret_cast<const uint8_t*>(converted.data());
    const auto size = static_cast<int32_t>(converted.size());
    // Conversion may yield a byte that the paragraph keeps as a special character; an
    // escaped backslash or brace stays text.
    for (int32_t i = 0; i < size;) {
        const int32_t run = CountPlainTextBytes(bytes + i, size - i);
        if (run > 0) {
            append(bytes + i, run);
            i += run;
            continue;
        }
        const uint8_t c = bytes[i++];
        // Converted bytes below 32 that make no mark are dropped.
        if (!InsertRtfSpecialChar(c) && c >= 32)
            append(&c, 1);
    }
}

void TRtfReader::InsertBytes(const uint8_t* bytes, int32_t n)
{
    // Bytes from hex escapes take the same path: "\'96" becomes an en dash mark, while "\'0d" is
    // dropped.
    for (int32_t i = 0; i < n;) {
        const int32_t run = CountPlainTextBytes(bytes + i, n - i);
        if (run > 0) {
            InsertText(bytes + i, run);
            i += run;
            continue;
        }
        const uint8_t c = bytes[i++];
        if (!InsertRtfSpecialChar(c) && c >= 32)
            InsertText(&c, 1);
    }
}

bool TRtfReader::InsertRtfSpecialChar(uint8_t code)
{
    // True only for the codes turned into marks. Any other code is left to the caller.
    switch (code) {
    case 9:
        InsertSpecialCode(ccTab);
        return true;
    case 150:
        InsertSpecialCode(ccEnDash);
        return true;
    case 151:
        InsertSpecialCode(ccEmDash);
        return true;
    case 160:
        InsertSpecialCode(ccNoBreakSpace);
        return true;
    default:
        return false;
    }
}

void TRtfReader::InsertSpecialCode(uint8_t code)
{
    AppendRtfMark(*this, tkSpecialChar, code, code);
}

void TRtfReader::InsertUnicodeTag(char16_t unit)
{
    if (Open.CurrentParagraph == nullptr)
        return;
    StopAtBodyText();
    TPar& par = *Open.CurrentParagraph;
    AppendReadItem(par, tkUnicodeChar, unit, ccUnicodeChar);
    // pfPerCharText is set on the paragraph once it holds a Unicode mark.
    par.Flags |= TPar::pfPerCharText;
}

uint8_t TRtfReader::ReadRtfUnicodeChar(const TRtfWordScan& scan, int32_t& codePage, char16_t& wide)
{
    // The parameter passes through uint16_t, so a negative value such as -3913 becomes 61623.
    wide = static_cast<char16_t>(static_cast<uint16_t>(RtfControlWordParameter(scan)));
    codePage = CodePageOfChar(wide, NoCodePage);
    // Characters below 128 that CodePageOfChar places in no code page are taken as code page 1252.
    if (codePage == NoCodePage && wide < 128)
        codePage = 1252;
    uint8_t byte = '?';
    // A code page of 0 tells the caller no single byte stands for the character, and the byte
    // stays '?'.
    if (codePage == NoCodePage) {
        codePage = 0;
    } else {
        const std::string converted = WideToAnsi(std::u16string_view(&wide, 1), codePage);
        if (converted.size() == 1)
            byte = static_cast<uint8_t>(converted[0]);
        else
            codePage = 0;
    }
    // The fallback is always skipped, whatever the conversion gave.
    SkipUnicodeFallback();
    return byte;
}

void TRtfReader::SkipUnicodeFallback()
{
    int32_t count = UcCount;
    while (count > 0) {
        EnsureLookAhead();
        if (AtEnd())
            return;
        const uint8_t c = PeekByte();
        if (c == '}')
            return; // the group ends before its fallback does
        if (c == '{') {
            SkipRtfGroup();
            continue;
        }
        if (c != '\\') {
            Skip(1);
            if (c >= 32)
                --count;
            continue;
        }
        const uint8_t next = PeekByte(1);
        if (AsciiLetterKey(next) != 0) {
            ScanControlWord();
            continue;
        }
        if (next == '\'' && HexDigitValue(PeekByte(2)) <= 15 && HexDigitValue(PeekByte(3)) <= 15)
            Skip(4);
        else
            Skip(2);
        --count;
    }
}

void TRtfReader::InsertRtfUnicodeChar(const TRtfWordScan& scan)
{
    int32_t codePage = 0;
    char16_t wide = 0;
    const uint8_t byte = ReadRtfUnicodeChar(scan, codePage, wide);
    // The fallback was already skipped, so skipped text stays aligned.
    if (SkipText)
        return;
    if (codePage == 0) {
        // MapSpecialChar gives 255 when the character has no special mark, and the character is
        // then stored as a Unicode mark.
        const uint8_t special = MapSpecialChar(wide);
        if (special != 255)
            InsertSpecialCode(special);
        else
            InsertUnicodeTag(wide);
        return;
    }
    const int32_t font = CharFormat[TCharAttr::Font];
    bool switched = false;
    // The font is switched to a variant for the character's charset so the byte shows in its code
    // page. It is switched back afterwards, and both changes go through SetCharAttr into the
    // stream.
    if (!StylesheetMode && RtfFontCodePage() != codePage) {
        TFontManager& fonts = GetFontManager();
        const std::optional<int32_t> fontId = fonts.FontIdOf(font);
        const int32_t variant =
            fontId ? fonts.FindFontForCharset(*fontId, CharsetOfCodePage(codePage)) : -1;
        if (variant >= 0 && variant != font) {
            SetCharAttr(CharFormat, static_cast<int>(TCharAttr::Font), variant);
            switched = true;
        }
    }
    // The byte goes straight into the stream, bypassing InsertText and its body-text check.
    if (!InsertRtfSpecialChar(byte) && byte >= 32 && Open.CurrentParagraph != nullptr) {
        TPar& par = *Open.CurrentParagraph;
        par.Stream.AppendByte(byte);
        par.Codes.AppendByte(byte);
        par.Flags &= static_cast<uint16_t>(~TPar::pfNormalized);
    }
    if (switched)
        SetCharAttr(CharFormat, static_cast<int>(TCharAttr::Font), font);
}

int32_t TRtfReader::RtfFontCodePage() const
{
    const TRegFont* font = GetFontManager().RegFont(CharFormat[TCharAttr::Font]);
    // A font with no charset reads with the default code page.
    if (font == nullptr || font->Charset == NotSet)
        return GetDefaultCodePage();
    if (font->Charset == 2)
        return 1252;
    return CodePageOfCharset(static_cast<uint8_t>(font->Charset));
}

void TRtfReader::SetCharAttr(TCharFormat& format, int attr, int32_t value)
{
    // Attribute numbers outside the format are ignored.
    if (attr < 0 || attr >= TCharFormat::Count)
        return;
    // Formats other than the reader's own, such as a style's, are written without touching any
    // paragraph.
    if (&format != &CharFormat) {
        format[attr] = value;
        return;
    }
    // The reader's format records a change item only when the value actually changes.
    if (CharFormat[attr] == value)
        return;
    CharFormat[attr] = value;
    if (Open.CurrentParagraph == nullptr)
        return;
    AppendObjectItem(Open.CurrentParagraph->Stream, attr, value);
    Open.CurrentParagraph->Flags &= static_cast<uint16_t>(~TPar::pfNormalized);
}

void TRtfReader::RegisterPendingTabs()
{
    // Without a paragraph the stops stay pending.
    if (!Open.ReadingTabs || Open.ReadingTabs->Count() == 0 || Open.CurrentParagraph == nullptr)
        return;
    // Sorted first, so equal sets of stops map to the same shared table through FindOrAddTable.
    Open.ReadingTabs->Sort();
    CurrentParFormat()[TParAttr::TabTable] = GetTabManager().FindOrAddTable(*Open.ReadingTabs);
    Open.ReadingTabs->Clear();
}

TParFormat& TRtfReader::CurrentParFormat()
{
    // Readers always have a paragraph; a stand-in keeps a broken document harmless.
    static thread_local TParFormat scratch;
    // Without a paragraph, writes go to a per-thread format that no paragraph reads.
    if (Open.CurrentParagraph == nullptr)
        return scratch;
    return Open.CurrentParagraph->Format;
}

// --- Destination text ----------------------------------------------------------------

template <typename TText>
void TRtfReader::ReadDestinationTextInto(TText& text, int stop)
{
    // Plain groups inside the text push state and depth, so formatting words in them do not
    // outlast them. closeOpened pops whatever is still open when reading stops early.
    int32_t opened = 0; // nested groups whose state was pushed here
    auto closeOpened = [&] {
        for (; opened > 0; --opened) {
            PopRtfGroupState();
            --m_depth;
        }
    };
    for (;;) {
        EnsureLookAhead();
        if (AtEnd())
            break;
        const uint8_t c = PeekByte();
        if (c == '}') {
            Skip(1);
            // The destination's own closing brace is consumed and ends the read.
            if (opened == 0)
                break;
            PopRtfGroupState();
            --m_depth;
            --opened;
            continue;
        }
        if (c == '{') {
            // Starred groups, groups past the depth limit and, inside a field instruction,
            // destination groups are skipped.
            const bool skip = IsRtfIgnorableDestination(Cursor(), BufferEnd()) ||
                              GroupDepthExceeded() ||
                              (InFieldInstruction && FindRtfDestination() >= 0);
            if (skip) {
                SkipRtfGroup();
                continue;
            }
            Skip(1);
            PushRtfGroupState();
            ++m_depth;
            ++opened;
            continue;
        }
        // Line breaks and other control bytes in the source are dropped.
        if (c < 32) {
            Skip(1);
            continue;
        }
        if (c != '\\') {
            const uint8_t* start = Cursor();
            const int32_t unread = Unread();
            int32_t n = 0;
            while (n < unread && start[n] >= 32 && start[n] != '\\' && start[n] != '{' &&
                   start[n] != '}') {
                ++n;
                // A run stops just after the stop byte, so "Arial;Times;" with stop ';' yields
                // "Arial;" and leaves "Times;" for the next call.
                if (stop >= 0 && start[n - 1] == stop)
                    break;
            }
            AppendBytes(text, start, n, RtfFontCodePage());
            Skip(n);
        } else {
            const uint8_t next = PeekByte(1);
            if (AsciiLetterKey(next) != 0) {
                const int32_t index = ScanControlWord();
                if (index == rwU) {
                    int32_t codePage = 0;
                    char16_t wide = 0;
                    const uint8_t byte = ReadRtfUnicodeChar(LastScan, codePage, wide);
                    AppendUnicode(text, byte, wide);
                } else if (index == rwTab && InFieldInstruction) {
                    text += '\t';
                } else if (IsRtfBreakWord(index)) {
                    // The characters go into the destination's text; neither they nor
                    // the marks may reach the paragraph being read around it.
                    if (const std::optional<uint8_t> byte = RtfDestinationTextByte(index))
                        AppendBytes(text, &*byte, 1, WindowsLatinCodePage);
                } else {
                    DispatchWord(index, LastScan);
                }
            } else if (next == '\'') {
                const int32_t budget = Unread() & ~3;
                int32_t decoded = (budget - DecodeRtfHexEscapes(Cursor(), budget)) / 4;
                if (decoded == 0) {
                    Skip(2);
                    continue;
                }
                // Stop inside a run at the stop character: what follows belongs to
                // the next entry.
                int32_t kept = 0;
                const uint8_t* bytes = Cursor();
                for (int32_t i = 0; i < decoded; ++i) {
                    // Counts the bytes of 32 or more that will be kept, for the reserve below.
                    if (bytes[i] >= 32)
                        ++kept;
                    if (stop >= 0 && bytes[i] == stop) {
                        decoded = i + 1;
                        break;
                    }
                }
                std::string visible;
                visible.reserve(static_cast<size_t>(kept));
                for (int32_t i = 0; i < decoded; ++i)
                    if (bytes[i] >= 32)
                        visible += static_cast<char>(bytes[i]);
                AppendBytes(text, reinterpret_cast<const uint8_t*>(visible.data()),
                            static_cast<int32_t>(visible.size()), RtfFontCodePage());
                Skip(decoded * 4);
            } else if (next == '\\' || next == '{' || next == '}') {
                // An escaped backslash or brace is kept as a literal character.
                text += static_cast<typename TText::value_type>(next);
                Skip(2);
            } else {
                Skip(2);
            }
        }
        // Each step appends nothing past the stop byte, so a check after each step ends the read
        // exactly there.
        if (EndsWithStop(text, stop)) {
            closeOpened();
            return;
        }
    }
    closeOpened();
}

void TRtfReader::ReadRtfDestinationText(std::string& text, int stop)
{
    ReadDestinationTextInto(text, stop);
}

void TRtfReader::ReadRtfDestinationText(std::u16string& text, int stop)
{
    ReadDestinationTextInto(text, stop);
}

int32_t TRtfReader::ReadRtfHexData(std::vector<uint8_t>& data)
{
    // Bytes are added after any already in data, and the return value counts only the added ones.
    const size_t first = data.size();
    for (;;) {
        EnsureLookAhead();
        if (AtEnd())
            break;
        // The group's closing brace is consumed and ends the read.
        if (PeekByte() == '}') {
            Skip(1);
            break;
        }
        const uint8_t* cursor = Cursor();
        // Sized to the digits ahead, not to the unread buffer: a memory source's buffer
        // is the whole document, and zero-filling it for every line of hex is quadratic.
        const uint8_t* digitsEnd = cursor;
        while (digitsEnd < BufferEnd() && HexDigitValue(*digitsEnd) <= 15)
            ++digitsEnd;
        // Pairs of digits ahead. An odd last digit is left for the byte-by-byte skip below.
        const auto most = static_cast<int32_t>((digitsEnd - cursor) / 2);
        if (most > 0) {
            const size_t at = data.size();
            data.resize(at + static_cast<size_t>(most));
            // The vector is sized to the pairs ahead and then cut back to the bytes HexTextToBytes
            // wrote.
            const int32_t n = HexTextToBytes(cursor, BufferEnd(), data.data() + at, most);
            data.resize(at + static_cast<size_t>(n));
            if (n > 0) {
                Skip(n * 2);
                continue;
            }
        }
        Skip(1); // a line break or any other character between pairs
    }
    Open.UpdateOpenProgress();
    return static_cast<int32_t>(data.size() - first);
}

// --- The reader ----------------------------------------------------------------------

bool ReadRtf(TOpenState& state)
{
    // A failure after the reader is built leaves whatever was read so far in the document.
    try {
        TRtfReader reader(state);
        reader.Read();
        return true;
    } catch (const EAbort&) {
        // The user gave up on a read error or the password: the open routine ends
        // quietly, with no second message.
        throw;
    } catch (const std::exception&) {
        // Allocation failures and the like: the document is reported as unreadable.
    }
    ReportUnreadableFile(state);
    return false;
}
