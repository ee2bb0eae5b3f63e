/*
 * Turns the bytes of a destination group into items for the resource readers, and sends each
 * destination word to its handler. NextRtfItem loops over the look-ahead, passing over bytes below
 * 32, and classes the byte at the read position. A closing brace ends the group. An opening brace
 * becomes a Group item through GroupItem. A backslash before a letter becomes a Word item through
 * ScanWordItem. Any other backslash becomes escaped text, a "\'hh" byte or a Symbol.
 * ReadRtfDestination is one switch from the word's id to a handler, and words without a case have
 * the rest of their group skipped.
 */
#include "io/RtfDestinations.h"

#include "foundation/CharClasses.h"
#include "foundation/HexText.h"
#include "io/RtfContentHandlers.h"
#include "io/RtfDestinationHandlers.h"
#include "io/RtfReader.h"
#include "io/RtfWords.h"

namespace {

// Scans the control word at the read position and copies its id, parameter and value into an item
// of the given kind, which is Word or Group.
TRtfItem ScanWordItem(TRtfReader& reader, TRtfItemKind kind)
{
    TRtfItem item;
    item.Kind = kind;
    item.HasWord = true;
    item.Word = reader.ScanControlWord();
    // The scan points into the read buffer: take its values before anything refills.
    item.Parameter = RtfControlWordParameter(reader.LastScan);
    item.Value = RtfControlWordValue(reader.LastScan);
    return item;
}

TRtfItem GroupItem(TRtfReader& reader)
{
    // Consumes the "{". A following "\*" is consumed too and only marked on the item, so a starred
    // group's first word is scanned like any other.
    reader.Skip(1);
    const bool starred = reader.PeekByte() == '\\' && reader.PeekByte(1) == '*';
    if (starred)
        reader.Skip(2);
    TRtfItem item;
    // Only a backslash before a letter counts as a word. "{\~" or "{text" gives a Group with
    // HasWord false and Word -1, and the read position stays at that byte.
    if (reader.PeekByte() == '\\' && AsciiLetterKey(reader.PeekByte(1)) != 0)
        item = ScanWordItem(reader, TRtfItemKind::Group);
    // Set after the scan because, when no word was scanned, the default item would otherwise keep
    // Kind End.
    item.Kind = TRtfItemKind::Group;
    item.Starred = starred;
    return item;
}

TRtfItem TextItem(uint8_t byte)
{
    TRtfItem item;
    item.Kind = TRtfItemKind::Text;
    item.Byte = byte;
    return item;
}

TRtfItem SymbolItem(TRtfReader& reader)
{
    // The read position is at the backslash, so byte 1 is the symbol's character.
    const uint8_t next = reader.PeekByte(1);
    if (next == '\\' || next == '{' || next == '}') {
        reader.Skip(2);
        return TextItem(next);
    }
    // Both digits must be hex; the check treats a value above 15 as no digit. For example "\'e9"
    // gives high 14 and low 9, so the byte is 14*16+9 = 233. With a bad digit it falls through,
    // and "'" is returned as a Symbol.
    if (next == '\'') {
        const uint8_t high = HexDigitValue(reader.PeekByte(2));
        const uint8_t low = HexDigitValue(reader.PeekByte(3));
        if (high <= 15 && low <= 15) {
            reader.Skip(4);
            return TextItem(static_cast<uint8_t>(high * 16 + low));
        }
    }
    // Any other symbol consumes two bytes and reports the second; for example "\~" gives a Symbol
    // with Byte '~'.
    reader.Skip(2);
    TRtfItem item;
    item.Kind = TRtfItemKind::Symbol;
    item.Byte = next;
    return item;
}

} // namespace

// The loop repeats only to pass over bytes below 32. Every other byte yields an item.
TRtfItem NextRtfItem(TRtfReader& reader)
{
    for (;;) {
        reader.EnsureLookAhead();
        // Running out of data returns a default item, whose Kind is End, just as the closing brace
        // does. Callers' loops stop either way.
        if (reader.AtEnd())
            return TRtfItem {};
        const uint8_t c = reader.PeekByte();
        switch (c) {
        case '}':
            reader.Skip(1);
            return TRtfItem {};
        case '{':
            return GroupItem(reader);
        case '\\':
            if (AsciiLetterKey(reader.PeekByte(1)) != 0)
                return ScanWordItem(reader, TRtfItemKind::Word);
            return SymbolItem(reader);
        default:
            // Consumed before the check, so a passed-over control byte still moves the loop
            // forward.
            reader.Skip(1);
            if (c >= 32)
                return TextItem(c);
            break; // line breaks and other control bytes carry nothing here
        }
    }
}

// Each handler takes the group from past the word up to its closing brace. In the container cases,
// ReadRtfGroupContent does the same.
void ReadRtfDestination(TRtfReader& reader, int32_t index)
{
    switch (index) {
    case rwFonttbl:
        ReadRtfFontTable(reader);
        return;
    case rwColortbl:
        ReadRtfColorTable(reader);
        return;
    case rwStylesheet:
        ReadRtfStylesheet(reader);
        return;
    case rwListtable:
        ReadRtfListTable(reader);
        return;
    case rwList:
        ReadRtfList(reader);
        return;
    case rwListlevel:
        ReadRtfListLevel(reader);
        return;
    case rwLeveltext:
        ReadRtfLevelText(reader);
        return;
    case rwLfolevel:
        ReadRtfOverrideLevel(reader);
        return;
    case rwListpicture:
        ReadRtfListPicture(reader);
        return;
    case rwListoverride:
        ReadRtfListOverride(reader);
        return;
    case rwListoverridetable:
    case rwInfo:
    case rwShppict:
        // Containers whose words and destinations act one by one; what they set is
        // meant to stay after the group.
        reader.ReadRtfGroupContent();
        return;
    case rwPn:
        // Numbering met while a style is being defined goes to that style's paragraph format;
        // otherwise it goes to the format of the paragraph being read.
        ReadRtfParagraphNumbering(reader, reader.StyleParFormat != nullptr
                                              ? *reader.StyleParFormat
                                              : reader.CurrentParFormat());
        return;
    case rwPntxta:
    case rwPntxtb:
        ReadRtfNumberText(reader, index);
        return;
    case rwAuthor:
    case rwOperator:
    case rwTitle:
    case rwSubject:
    case rwKeywords:
    case rwDoccomm:
        ReadRtfDocumentProperty(reader, index);
        return;
    case rwCreatim:
    case rwRevtim:
    case rwPrintim:
        ReadRtfDocumentTime(reader, index);
        return;
    case rwAutosavedorigfmt:
    case rwAutosavedorigname:
        ReadRtfSafeCopyWord(reader, index);
        return;
    case rwField:
        ReadRtfField(reader);
        return;
    case rwFldinst:
        ReadRtfFieldInstruction(reader);
        return;
    case rwFldrslt:
        ReadRtfFieldResult(reader);
        return;
    case rwBkmkstart:
        ReadRtfBookmarkStart(reader);
        return;
    case rwBkmkend:
        ReadRtfBookmarkEnd(reader);
        return;
    case rwFootnote:
        ReadRtfFootnote(reader);
        return;
    case rwFtnsep:
    case rwAftnsep:
        ReadRtfNoteSeparator(reader, index);
        return;
    case rwHeader:
    case rwHeaderl:
    case rwHeaderr:
    case rwHeaderf:
    case rwFooter:
    case rwFooterl:
    case rwFooterr:
    case rwFooterf:
        ReadRtfHeaderFooter(reader, index);
        return;
    case rwPict:
        ReadRtfPicture(reader);
        return;
    case rwObject:
        ReadRtfObject(reader);
        return;
    case rwXe:
        ReadRtfIndexEntry(reader);
        return;
    case rwShpinst:
        ReadRtfShapeInstruction(reader);
        return;
    case rwUpr:
        ReadRtfUnicodeAlternative(reader);
        return;
    case rwUd:
        ReadRtfUnicodeText(reader);
        return;
    default:
        // The remaining destinations carry nothing the program keeps: their groups are
        // passed over whole, also when a nested group follows the word at once.
        SkipRestOfRtfGroup(reader);
        return;
    }
}
