// Fields with their instructions and results, index entries and Unicode alternatives.

#include "foundation/CodePages.h"
#include "foundation/ScopeGuard.h"
#include "foundation/Stream.h"
#include "imaging/PngImage.h"
#include "io/OpenState.h"
#include "io/ReaderRoutines.h"
#include "io/RtfActionsInternal.h"
#include "io/RtfContentHandlers.h"
#include "io/RtfDestinationHandlers.h"
#include "io/RtfReader.h"
#include "model/Doc.h"
#include "model/DocObject.h"
#include "model/DocObjectImage.h"
#include "model/Field.h"
#include "model/FieldInstructions.h"
#include "model/FontManager.h"
#include "model/Par.h"

#include <algorithm>
#include <memory>

namespace {

constexpr uint8_t ftIncludePicture = 67;
constexpr uint8_t ftPrivate = 77;
constexpr int32_t PlaceholderTwips = 1440;
constexpr int32_t MaxIndexEntryText = 4096;

// Field groups being read; nesting beyond MaxRtfFieldNesting is skipped.
thread_local int32_t fieldNesting = 0;

// Keeps ASCII units and turns every other unit into one '?'; for example "é" becomes "?".
std::string Narrow(const std::u16string& text)
{
    std::string narrow;
    for (char16_t c : text)
        narrow += c < 128 ? static_cast<char>(c) : '?';
    return narrow;
}

// Removes every occurrence of the field from the open-field list.
void ForgetOpenField(TOpenState& state, TField* field)
{
    auto& open = state.OpenFields;
    open.erase(std::remove(open.begin(), open.end(), field), open.end());
}

// Takes the field's start tag out and the field off the document's lists.
void DropField(TRtfReader& reader, TField* field)
{
    // Only the current paragraph is searched for the start tag.
    TPar* par = reader.Open.CurrentParagraph;
    if (par != nullptr) {
        const int32_t at = FindStreamTag(*par, tkFieldStart, field->Id);
        if (at >= 0)
            par->Stream.Delete(at, ParTagSize);
    }
    ForgetOpenField(reader.Open, field);
    reader.Doc.RemoveFromFieldList(field);
}

// The font a SYMBOL field names: the font table's font of that name when the file has
// one (not the reader's stand-in for a missing table), so that the symbol keeps the
// character set the file gave it.
int32_t SymbolFont(const TRtfReader& reader, const std::string& name)
{
    for (const TDocFontInfo& font : reader.Fonts)
        if (font.Number != INT32_MAX && font.Name == name)
            return font.Font;
    // When no font-table entry has that name, the font manager looks the name up.
    return GetFontManager().FindFont(name, NotSet, false);
}

void InsertSymbol(TRtfReader& reader, const TField& field)
{
    std::string fontName;
    const int32_t code = ParseSymbolInstruction(Narrow(field.Instruction), fontName);
    // Any code outside 32..0xFFFF inserts a single '?' instead.
    if (code < 32 || code > 0xFFFF) {
        reader.InsertText(reinterpret_cast<const uint8_t*>("?"), 1);
        return;
    }
    // The font is switched only for the inserted character and put back afterwards, so text after
    // the field keeps its run's font.
    const int32_t previousFont = reader.CharFormat[TCharAttr::Font];
    if (!fontName.empty())
        reader.SetCharAttr(reader.CharFormat, static_cast<int>(TCharAttr::Font),
                           SymbolFont(reader, fontName));
    // Codes from 256 up need a Unicode tag. Lower codes go in as one byte in the switched font's
    // character set; for example code 61 becomes byte 61.
    if (code >= 256) {
        reader.InsertUnicodeTag(static_cast<char16_t>(code));
    } else {
        const auto byte = static_cast<uint8_t>(code);
        reader.InsertBytes(&byte, 1);
    }
    reader.SetCharAttr(reader.CharFormat, static_cast<int>(TCharAttr::Font), previousFont);
}

// A linked picture's stand-in until the linked pictures are fetched: one white pixel.
void InsertPicturePlaceholder(TRtfReader& reader)
{
    if (reader.Open.CurrentParagraph == nullptr)
        return;
    TPNGImage png;
    png.SetSize(1, 1, TPixelFormat::pf24bit);
    png.SetPixel(0, 0, 0xFFFFFF);
    TMemoryStream bytes;
    png.SaveToStream(bytes);
    auto picture = std::make_unique<TDocPicture>(&reader.Doc);
    picture->Image->Kind = pkPng;
    // If the image refuses the data, the picture is not added and is only counted as not kept.
    if (!picture->Image->SetData(std::string(), bytes.Bytes().data(),
                                 static_cast<int32_t>(bytes.Bytes().size()))) {
        ++reader.Open.PicturesNotKept;
        return;
    }
    picture->Format.Width = PlaceholderTwips;
    picture->Format.Height = PlaceholderTwips;
    // AddObject takes the picture over; the paragraph's mark refers to it by id.
    TDocObject* added = reader.Doc.AddObject(std::move(picture));
    AppendRtfMark(reader, tkPicture, added->Id, ccPicture);
}

// An empty hyperlink right behind a picture takes the picture as its result; one that
// has nothing to wrap is dropped.
bool WrapPrecedingPicture(TRtfReader& reader, TField* field)
{
    TPar* par = reader.Open.CurrentParagraph;
    if (par == nullptr)
        return false;
    const int32_t start = FindStreamTag(*par, tkFieldStart, field->Id);
    // The tag ParTagSize bytes before the start tag is the candidate. No start tag means there is
    // no candidate.
    const auto before = start >= 0 ? StreamTagAt(par->Stream, start - ParTagSize) : std::nullopt;
    if (!before || before->Kind != tkPicture)
        return false;
    uint8_t* data = par->Stream.Data();
    // The picture tag and the field start change places: the picture becomes the result.
    std::swap_ranges(data + start - ParTagSize, data + start, data + start);
    return true;
}

// A result that ended with a paragraph mark leaves its end tag to the paragraph before.
void EndField(TRtfReader& reader, TField* field)
{
    ForgetOpenField(reader.Open, field);
    TPar* par = reader.Open.CurrentParagraph;
    if (par == nullptr)
        return;
    TPar* target = par;
    // Index entries keep their end tag in the current paragraph even when it is empty.
    if (par->Length() == 0 && reader.Doc.ParCount() > 1 && field->TypeCode != ftIndexEntry) {
        if (TPar* before = ParagraphBeforeCurrent(reader.Open))
            target = before;
    }
    AppendObjectItem(target->Stream, tkFieldEnd, field->Id);
    // Marks the paragraph as no longer normalized, since a tag was just appended.
    target->Flags &= static_cast<uint16_t>(~TPar::pfNormalized);
}

// Gives an empty result its stand-in; false when the field was dropped instead.
bool FillEmptyResult(TRtfReader& reader, TField* field)
{
    // Index entries need no result. Symbols and linked pictures get their content. Private fields
    // are dropped, and so are hyperlinks with no picture. Any other type gets "?".
    switch (field->TypeCode) {
    case ftIndexEntry:
        return true;
    case ftSymbol:
        InsertSymbol(reader, *field);
        return true;
    case ftIncludePicture:
        InsertPicturePlaceholder(reader);
        return true;
    case ftPrivate:
        DropField(reader, field);
        return false;
    case ftHyperlink:
        if (WrapPrecedingPicture(reader, field))
            return true;
        DropField(reader, field);
        return false;
    default:
        reader.InsertText(reinterpret_cast<const uint8_t*>("?"), 1);
        return true;
    }
}

} // namespace

void ReadRtfField(TRtfReader& reader)
{
    // A field in deleted text, inside an instruction, or nested past the limit is skipped whole
    // and creates nothing.
    if (reader.SkipText || reader.InFieldInstruction || fieldNesting >= MaxRtfFieldNesting) {
        SkipRestOfRtfGroup(reader);
        return;
    }
    ++fieldNesting;
    // The guard undoes the count on every way out, including an exception.
    TScopeGuard leaveField([] { --fieldNesting; });
    // The outer field and TOC state are saved because the nested read replaces them; both are
    // restored at the end.
    TField* const outerField = reader.CurrentField;
    const bool outerToc = reader.InTocResult;
    // Paragraph count, current paragraph and its length are taken now, so that after the read the
    // result can be judged empty.
    const int32_t parCount = reader.Doc.ParCount();
    TPar* const par = reader.Open.CurrentParagraph;
    const int32_t length = par != nullptr ? par->Length() : 0;
    // Cleared so that only an instruction read inside this group sets CurrentField;
    // ReadRtfFieldInstruction refuses to start a second one.
    reader.CurrentField = nullptr;

    reader.PushRtfGroupState();
    reader.ReadRtfGroupContent();
    reader.PopRtfGroupState();

    // CurrentField stays null when no instruction began a field; then nothing is ended.
    if (TField* field = reader.CurrentField) {
        // Empty means no paragraph was added, the same paragraph is still current, and its length
        // is unchanged.
        const bool empty = reader.Doc.ParCount() == parCount &&
                           reader.Open.CurrentParagraph == par && par != nullptr &&
                           par->Length() == length;
        // A dropped field gets no end tag, because FillEmptyResult has already taken its start tag
        // out.
        if (!empty || FillEmptyResult(reader, field))
            EndField(reader, field);
    }
    reader.InTocResult = outerToc;
    reader.CurrentField = outerField;
}

void ReadRtfFieldInstruction(TRtfReader& reader)
{
    // An instruction outside a field group, or a second one, has nothing to start.
    if (fieldNesting == 0 || reader.CurrentField != nullptr || reader.InFieldInstruction) {
        SkipRestOfRtfGroup(reader);
        return;
    }
    std::u16string instruction;
    // While set, fields and index entries met in the instruction text are skipped.
    reader.InFieldInstruction = true;
    reader.ReadRtfDestinationText(instruction);
    reader.InFieldInstruction = false;
    TField* field =
        BeginImportedField(reader.Open, instruction, UnknownFieldType, reader.InHeaderFooter);
    reader.CurrentField = field;
    // A TOC field marks its result as table-of-contents text, until ReadRtfField puts the outer
    // state back.
    if (field != nullptr && field->TypeCode == ftToc)
        reader.InTocResult = true;
}

void ReadRtfFieldResult(TRtfReader& reader)
{
    // Keeps the result's formatting inside the result.
    reader.PushRtfGroupState();
    reader.ReadRtfGroupContent();
    reader.PopRtfGroupState();
}

// --- Index entries -----------------------------------------------------------------------

namespace {

struct TIndexEntryRead
{
    std::u16string Text;
    std::u16string CrossReference;
    std::u16string Bookmark;
    std::u16string Switches;
    bool Reading { false };
};

void AppendUnit(std::u16string& text, char16_t unit)
{
    // The entry's text is capped at MaxIndexEntryText units; further units are dropped.
    if (text.size() < MaxIndexEntryText)
        text += unit;
}

// The entry's own text; "\:" and escaped braces are literal, \u and \'hh are decoded.
void ReadIndexEntryItems(TRtfReader& reader, TIndexEntryRead& entry)
{
    int32_t fallback = 0; // bytes still to skip after a \u character
    for (;;) {
        const TRtfItem item = NextRtfItem(reader);
        if (item.Kind == TRtfItemKind::Text && fallback > 0) {
            --fallback;
            continue;
        }
        switch (item.Kind) {
        case TRtfItemKind::End:
            return;
        case TRtfItemKind::Text: {
            const std::u16string wide =
                AnsiToWide(std::string(1, static_cast<char>(item.Byte)), reader.RtfFontCodePage());
            if (!wide.empty())
                AppendUnit(entry.Text, wide.front());
            break;
        }
        case TRtfItemKind::Symbol:
            // Only "\:" adds a literal colon; other symbols add nothing.
            if (item.Byte == ':')
                AppendUnit(entry.Text, u':');
            break;
        case TRtfItemKind::Word:
            if (item.Word == rwBxe)
                entry.Switches += u" \\b";
            else if (item.Word == rwIxe)
                entry.Switches += u" \\i";
            else if (item.Word == rwYxe)
                entry.Reading = true;
            else if (item.Word == rwU) {
                AppendUnit(entry.Text,
                           static_cast<char16_t>(static_cast<uint16_t>(item.Parameter)));
                fallback = reader.UcCount;
            }
            break;
        case TRtfItemKind::Group:
            // "\txe" and "\rxe" groups fill the cross-reference and the bookmark; any other nested
            // group is skipped.
            if (item.HasWord && item.Word == rwTxe)
                reader.ReadRtfDestinationText(entry.CrossReference);
            else if (item.HasWord && item.Word == rwRxe)
                reader.ReadRtfDestinationText(entry.Bookmark);
            else
                SkipRestOfRtfGroup(reader);
            break;
        }
    }
}

// Appends the name and the quoted, escaped text. Empty text appends nothing.
void AppendArgument(std::u16string& instruction, std::u16string_view name,
                    const std::u16string& text)
{
    if (text.empty())
        return;
    instruction += name;
    instruction += u" \"";
    instruction += EscapeFieldArgument(text);
    instruction += u'"';
}

} // namespace

void ReadRtfIndexEntry(TRtfReader& reader)
{
    // Entries in deleted text, in field instructions, or in headers and footers are skipped.
    if (reader.SkipText || reader.InFieldInstruction || reader.InHeaderFooter) {
        SkipRestOfRtfGroup(reader);
        return;
    }
    TIndexEntryRead entry;
    ReadIndexEntryItems(reader, entry);
    // An entry without text makes no field, even when it had a bookmark or cross-reference.
    if (entry.Text.empty())
        return;
    // For example, text that needs no escaping such as "Cat", with bookmark "b1" and "\bxe", gives
    // XE "Cat" \r "b1" \b.
    std::u16string instruction = u"XE \"" + EscapeFieldArgument(entry.Text) + u'"';
    AppendArgument(instruction, u" \\r", entry.Bookmark);
    AppendArgument(instruction, u" \\t", entry.CrossReference);
    if (entry.Reading)
        instruction += u" \\y";
    instruction += entry.Switches;
    // The field is begun and ended at once with no result. False stands where
    // ReadRtfFieldInstruction passes InHeaderFooter, since entries in headers and footers were
    // skipped above.
    TField* field = BeginImportedField(reader.Open, instruction, ftIndexEntry, false);
    if (field != nullptr)
        EndField(reader, field);
}

// --- Unicode alternatives ----------------------------------------------------------------

void ReadRtfUnicodeAlternative(TRtfReader& reader)
{
    reader.EnsureLookAhead();
    // Passes over whatever comes before the first nested group or the closing brace.
    while (!reader.AtEnd() && reader.PeekByte() != '{' && reader.PeekByte() != '}')
        reader.Skip(1);
    if (reader.PeekByte() == '{')
        reader.SkipRtfGroup(); // the ANSI text
    // Then the Unicode group, normally "{\*\ud ...}", and the closing brace.
    reader.ReadRtfGroupContent();
}

void ReadRtfUnicodeText(TRtfReader& reader)
{
    // Pushed so that formatting set in the Unicode text ends with the group.
    reader.PushRtfGroupState();
    for (;;) {
        reader.EnsureLookAhead();
        if (reader.AtEnd())
            break;
        const uint8_t c = reader.PeekByte();
        if (c == '}') {
            reader.Skip(1);
            break;
        }
        if (c == '{') {
            reader.ReadRtfGroup(true);
        } else if (c == '\\' && reader.PeekByte(1) >= 'a' && reader.PeekByte(1) <= 'z') {
            const int32_t word = reader.ScanControlWord();
            reader.DispatchWord(word, reader.LastScan);
        } else {
            reader.Skip(c == '\\' ? 2 : 1); // plain text and symbols are the ANSI copy
        }
    }
    reader.PopRtfGroupState();
}
