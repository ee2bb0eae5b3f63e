/*
 * Writes a whole document as RTF text into the save state. TRtfWriter collects output in the
 * string Out, and the flag WordPending records whether a control word was just written, so that
 * text after it first gets a delimiting space. Flush passes the buffer to the save state in one
 * write. WriteRtf chooses the output mode and then writes, in fixed order, the font table, color
 * table, stylesheet, list table, info group, document properties and body. Color numbers, list
 * numbers and which fonts are used all come from the save state, so the tables and the body agree
 * on them.
 */
#include "io/RtfWriter.h"

#include "foundation/DateTime.h"
#include "foundation/FormatNames.h"
#include "foundation/Options.h"
#include "foundation/Versions.h"
#include "io/RtfWriterParts.h"
#include "io/SaveState.h"
#include "model/AutoList.h"
#include "model/Doc.h"
#include "model/DocObject.h"
#include "model/DocumentFormat.h"
#include "model/FontManager.h"
#include "model/OpenDocument.h"
#include "model/Section.h"
#include "model/Style.h"
#include "model/StyleList.h"

#include <cstdio>

namespace {
// Lowercase hex digits, indexed by a nibble, for "\'xx" escapes and hex dumps.
constexpr char HexDigits[] = "0123456789abcdef";

// True as soon as one character is above 7-bit ASCII; empty text gives false, so DestinationWide
// then writes only the 8-bit form.
bool NeedsUnicode(std::u16string_view text)
{
    for (char16_t c : text)
        if (c > 127)
            return true;
    return false;
}

// The ANSI stand-in of wide text: characters above 255 become "?".
std::string AnsiOf(std::u16string_view text)
{
    std::string ansi;
    for (char16_t c : text)
        ansi += c < 256 ? static_cast<char>(c) : '?';
    return ansi;
}
} // namespace

// Holds references only, so the document and the save state must outlive the writer.
TRtfWriter::TRtfWriter(TDoc& doc, TSaveState& save) : Doc_(doc), Save_(save) {}

// Appends a backslash and the word's spelling from RtfWordTable. It sets WordPending so that the
// next Text8 call puts a space first; without that space, text starting with a letter or digit
// would run into the word.
void TRtfWriter::Word(TRtfWordId id)
{
    Out += '\\';
    Out += RtfWordTable[static_cast<size_t>(id)];
    WordPending = true;
}

// The digits follow the word directly and WordPending stays set, so text after the number is still
// separated by a space.
void TRtfWriter::Word(TRtfWordId id, int32_t value)
{
    Word(id);
    Out += std::to_string(value);
}

// Writes the bare word when on and the word followed by 0 when off, as in "\b" and "\b0".
void TRtfWriter::WordFlag(TRtfWordId id, bool on)
{
    Word(id);
    if (!on)
        Out += '0';
}

// Copied verbatim with no escaping, and WordPending is cleared. A caller that writes a literal
// right after a word must begin it with its own delimiter, as the " " literals in this file do.
void TRtfWriter::Literal(std::string_view text)
{
    Out += text;
    WordPending = false;
}

// Escapes bytes for RTF text. "a{b" becomes "a\{b". Bytes below 32, such as a tab (9), always
// become "\'09". Bytes of 128 and up stay raw only in Compact mode when allowRaw is set; otherwise
// 0xE9 becomes "\'e9". Empty input writes nothing and leaves WordPending as it was.
void TRtfWriter::Text8(std::string_view bytes, bool allowRaw)
{
    if (bytes.empty())
        return;
    // RTF reads this space as the end of the control word, not as text.
    if (WordPending)
        Out += ' ';
    WordPending = false;
    for (char ch : bytes) {
        const auto b = static_cast<uint8_t>(ch);
        if (b == '\\' || b == '{' || b == '}') {
            Out += '\\';
            Out += ch;
        } else if (b >= 32 && b < 128) {
            Out += ch;
        } else if (Compact && allowRaw && b >= 128) {
            Out += ch;
        } else {
            Out += "\\'";
            Out += HexDigits[b >> 4];
            Out += HexDigits[b & 15];
        }
    }
}

void TRtfWriter::TextWide(std::u16string_view text)
{
    for (char16_t c : text) {
        if (c > 127) {
            Word(rwU, static_cast<int16_t>(c));
            Out += '?';
            // The '?' already ends the numeric word, so no delimiter is pending.
            WordPending = false;
        } else if (c == u'\t') {
            Literal("\\tab ");
        } else {
            const char ch = static_cast<char>(c);
            Text8(std::string_view(&ch, 1), false);
        }
    }
}

void TRtfWriter::DestinationWide(TRtfWordId id, std::u16string_view text)
{
    const std::string ansi = AnsiOf(text);
    if (ansi.empty())
        return;
    const bool wide = NeedsUnicode(text);
    if (wide) {
        Open();
        Word(rwUpr);
    }
    Open();
    Word(id);
    Literal(" ");
    Text8(ansi, false);
    Close();
    if (!wide)
        return;
    Literal("{\\*");
    Word(rwUd);
    Open();
    Word(id);
    Literal(" ");
    TextWide(text);
    Literal("}}}");
}

// Writes {\*\id text} with the text escaped; empty text writes nothing.
void TRtfWriter::IgnorableDestination(TRtfWordId id, std::string_view text)
{
    if (text.empty())
        return;
    Literal("{\\*");
    Word(id);
    Literal(" ");
    Text8(text, false);
    Close();
}

// Two lowercase hex digits per byte and no separators: {0x0A, 0xFF} becomes "0aff".
void TRtfWriter::HexDump(const uint8_t* data, size_t size)
{
    Out.reserve(Out.size() + 2 * size);
    for (size_t i = 0; i < size; ++i) {
        Out += HexDigits[data[i] >> 4];
        Out += HexDigits[data[i] & 15];
    }
    WordPending = false;
}

// The size is narrowed to int32_t for the save call. The method always returns true and empties
// the buffer afterwards.
bool TRtfWriter::Flush()
{
    if (!Out.empty())
        Save_.WriteSaveBytes(Out.data(), static_cast<int32_t>(Out.size()));
    Out.clear();
    return true;
}

// The save state's number for a color; WriteRtfColorTable writes Save().Colors in vector order, so
// these indices match the table.
int32_t TRtfWriter::ColorIndex(int32_t color) const
{
    return Save_.SaveColorIndex(static_cast<uint32_t>(color));
}

int32_t TRtfWriter::ListNumber(int32_t listId) const
{
    return Save_.ListNumberOf(listId);
}

// --- Header groups --------------------------------------------------------------

void WriteRtfFontTable(TRtfWriter& w)
{
    // Each font is numbered \fN by its registry index, so unused fonts leave gaps in the numbers.
    // The loop ends at the first index for which RegFont returns null.
    TFontManager& fonts = GetFontManager();
    w.Open();
    w.Word(rwFonttbl);
    for (int32_t i = 0; fonts.RegFont(i) != nullptr; ++i) {
        if (!w.Save().IsFontUsed(i))
            continue;
        w.Open();
        w.Word(rwF, i);
        w.Word(rwFcharset, fonts.GetFontRefCharset(i));
        w.Literal(" ");
        // Font names are always escaped: a reader must find the name byte for byte.
        w.Text8(fonts.GetFontRefName(i), false);
        w.Literal(";}");
    }
    w.Close();
}

void WriteRtfColorTable(TRtfWriter& w)
{
    // The leading ";" is entry 0, the automatic color, which is why the loop starts at 1. Colors
    // keep red in the low byte: 0x00FF8000 gives red 0, green 128, blue 255.
    w.Open();
    w.Word(rwColortbl);
    w.Literal(";");
    const std::vector<uint32_t>& colors = w.Save().Colors;
    for (size_t i = 1; i < colors.size(); ++i) {
        w.Word(rwRed, static_cast<int32_t>(colors[i] & 0xFF));
        w.Word(rwGreen, static_cast<int32_t>((colors[i] >> 8) & 0xFF));
        w.Word(rwBlue, static_cast<int32_t>((colors[i] >> 16) & 0xFF));
        w.Literal(";");
    }
    w.Close();
}

namespace {
// Writes every set character attribute except the character style. It then writes the paragraph
// attributes that differ from an all-unset format, with the paragraph style cleared so that no
// style number goes out inside a style.
void WriteStyleFormats(TRtfWriter& w, const TCharFormat& chars, const TParFormat& pars)
{
    for (int f = 0; f < TCharFormat::Count; ++f)
        if (chars[f] != NotSet && f != static_cast<int>(TCharAttr::CharStyle))
            w.CharProperty(f, chars[f]);
    TParFormat unset = UnsetParFormat();
    TParFormat own = pars;
    own[TParAttr::Style] = NotSet;
    w.ParDifferences(own, unset);
}

// Clears every field that equals the baseline a reader resolves styles over, so that a
// style lists only what it changes. The baselines leave font and size unset: a reader
// does not know the document's defaults while it reads the stylesheet, so those always
// go out.
void RemoveDefaults(const TStyle& style, TCharFormat& chars, TParFormat& pars)
{
    const TCharFormat& charBase = WritersCharBaseline();
    // Any field equal to its baseline is cleared; fields the baseline leaves unset still go out.
    for (int f = 0; f < TCharFormat::Count; ++f)
        if (chars[f] == charBase[f])
            chars[f] = NotSet;
    const TParFormat& parBase = RtfWritersParBaseline();
    for (int f = 0; f < TParFormat::Count; ++f)
        if (pars[f] == parBase[f])
            pars[f] = NotSet;
    // Outline level 9 and heading-type styles write no outline level.
    if (pars[TParAttr::OutlineLevel] == 9 || IsHeadingStyleType(style))
        pars[TParAttr::OutlineLevel] = NotSet;
}

// A style's hot key holds the shift state in its low byte (Shift 1, Alt 2, Ctrl 4) and
// the virtual key above it.
constexpr int32_t HotKeyShift = 1;
constexpr int32_t HotKeyAlt = 2;
constexpr int32_t HotKeyCtrl = 4;
constexpr int32_t VirtualKeyF1 = 112;
constexpr int32_t VirtualKeyF24 = 135;

// A key byte of 0 writes nothing. For example, hotKey (112 << 8) | 5 gives key 112 with Shift and
// Ctrl set, which writes "{\*\keycode \shift\ctrl \fn1}". The modifier words go out in the order
// shift, ctrl, alt, whatever their bit order.
void WriteHotKey(TRtfWriter& w, int32_t hotKey)
{
    const int32_t key = (hotKey >> 8) & 0xFF;
    if (key == 0)
        return;
    w.Literal("{\\*");
    w.Word(rwKeycode);
    w.Literal(" ");
    if (hotKey & HotKeyShift)
        w.Word(rwShift);
    if (hotKey & HotKeyCtrl)
        w.Word(rwCtrl);
    if (hotKey & HotKeyAlt)
        w.Word(rwAlt);
    w.Literal(" ");
    if (key >= VirtualKeyF1 && key <= VirtualKeyF24) {
        w.Word(rwFn, key - VirtualKeyF1 + 1);
    } else {
        // Letters and digits are their own virtual keys; other keys go out as the byte
        // of their virtual key, which is what the reader takes back.
        const char ch = static_cast<char>(key);
        w.Text8(std::string_view(&ch, 1), false);
    }
    w.Close();
}

// Style 0 writes no \s number, and every other style writes its index. The resolved format minus
// the baseline goes out first. Then the style's own differences go in a \stloverrides group.
void WriteStyle(TRtfWriter& w, const TStyle& style, int32_t index)
{
    w.Open();
    if (index > 0)
        w.Word(rwS, index);
    WriteHotKey(w, style.HotKey);
    if (style.BasedOn >= 0)
        w.Word(rwSbasedon, style.BasedOn);
    if (style.NextStyle >= 0)
        w.Word(rwSnext, style.NextStyle);
    TCharFormat chars;
    TParFormat pars;
    ResolveStyleFormat(style, &chars, &pars, 0);
    RemoveDefaults(style, chars, pars);
    WriteStyleFormats(w, chars, pars);
    w.Literal("{\\*");
    w.Word(rwStloverrides);
    WriteStyleFormats(w, style.CharDiffs, style.ParDiffs);
    // No space before the name: the reader keeps it as part of the name.
    w.Literal("}");
    // Only ASCII capitals are lowered; other bytes are left as they are.
    std::string name = style.Name;
    if (UsesLowerCaseRtfName(style))
        for (char& c : name)
            if (c >= 'A' && c <= 'Z')
                c = static_cast<char>(c - 'A' + 'a');
    w.Text8(name, false);
    w.Literal(";}");
}

// Each reference style is additive and based on the "Default Paragraph Font" style, which is
// numbered StyleCount; with 12 styles that gives \cs13\sbasedon12. WordPending is set by hand
// because the header ends in a number written as a literal, and the first property word still
// needs the delimiting rules.
void WriteReferenceStyle(TRtfWriter& w, int32_t number, const char* name,
                         const TCharFormat& reference)
{
    char head[64];
    std::snprintf(head, sizeof head, "{\\*\\cs%d\\additive\\sbasedon%d", number, w.StyleCount);
    w.Literal(head);
    w.WordPending = true;
    for (int f = 0; f < TCharFormat::Count; ++f)
        if (reference[f] != NotSet && f != static_cast<int>(TCharAttr::CharStyle))
            w.CharProperty(f, reference[f]);
    w.Literal(" ");
    w.Literal(name);
    w.Literal(";}");
}
} // namespace

// Numbers paragraph styles 0 to StyleCount-1, then \cs StyleCount for the default paragraph font
// and the next two numbers for the footnote and endnote reference styles. With no style list,
// StyleCount is 0 and only those three entries go out. InStylesheet is set only while this group
// is written.
void WriteRtfStylesheet(TRtfWriter& w)
{
    TStyleList* styles = w.Doc().Styles.get();
    w.StyleCount = styles ? styles->Count() : 0;
    w.InStylesheet = true;
    w.Open();
    w.Word(rwStylesheet);
    for (int32_t i = 0; i < w.StyleCount; ++i)
        WriteStyle(w, (*styles)[i], i);
    char defaultFont[80];
    std::snprintf(defaultFont, sizeof defaultFont, "{\\*\\cs%d\\additive Default Paragraph Font;}",
                  w.StyleCount);
    w.Literal(defaultFont);
    WriteReferenceStyle(w, w.StyleCount + 1, "Footnote Reference", w.Doc().FootnoteRefFormat);
    WriteReferenceStyle(w, w.StyleCount + 2, "Endnote Reference", w.Doc().EndnoteRefFormat);
    w.Close();
    w.InStylesheet = false;
}

namespace {
// "\'xx" whatever the output mode: the level groups are read byte by byte.
void HexByte(TRtfWriter& w, int32_t value)
{
    char text[8];
    // Only the low byte of the value is written.
    std::snprintf(text, sizeof text, "\\'%02x", value & 0xFF);
    w.Literal(text);
}

// The picture bullets of the list table in the order of "\listpicture"; a level's
// "\levelpicture" is the index of its picture here.
class TListPictures
{
public:
    // Adds the bullet unless a picture of the same bytes is already there.
    void Add(TDocObject* bullet)
    {
        if (IndexOf(bullet) < 0)
            m_pictures.push_back(bullet);
    }
    // -1 for a level without a picture bullet.
    int32_t IndexOf(const TDocObject* bullet) const
    {
        if (bullet == nullptr)
            return -1;
        // Two levels whose bullets have the same picture bytes share one index.
        for (size_t i = 0; i < m_pictures.size(); ++i)
            if (m_pictures[i] == bullet || SamePictureBullets(m_pictures[i], bullet))
                return static_cast<int32_t>(i);
        return -1;
    }
    const std::vector<TDocObject*>& Pictures() const { return m_pictures; }

private:
    std::vector<TDocObject*> m_pictures;
};

// Only a picture bullet with an image that the document holds can be written as a
// picture group; any other would leave an empty entry and shift the numbers after it.
TDocObject* WritableBullet(const TDoc& doc, const TListLevel& level)
{
    TDocObject* bullet = level.PictureBullet;
    if (bullet == nullptr || bullet->Image == nullptr)
        return nullptr;
    // The bullet is used only if the document returns this same object for its id.
    return doc.ObjectById(bullet->Id) == bullet ? bullet : nullptr;
}

TListPictures CollectListPictures(const TDoc& doc, const std::vector<const TAutoList*>& lists)
{
    // Lists are walked in order and then levels in order, so the first level that uses a picture
    // fixes its index.
    TListPictures pictures;
    for (const TAutoList* list : lists)
        for (int32_t level = 0; level < list->LevelsInUse(); ++level)
            if (TDocObject* bullet = WritableBullet(doc, list->Levels[static_cast<size_t>(level)]))
                pictures.Add(bullet);
    return pictures;
}

// Picture bullets are read back only by this program, so they always go out in their
// own format, whatever the output chooses for pictures in the text.
void WriteListPictures(TRtfWriter& w, const TListPictures& pictures)
{
    if (pictures.Pictures().empty())
        return;
    // The caller's picture setting is restored once the group is written.
    const bool nativePictures = w.NativePictures;
    w.NativePictures = true;
    w.Literal("{\\*");
    w.Word(rwListpicture);
    for (TDocObject* picture : pictures.Pictures()) {
        w.Literal("{\\*");
        w.Word(rwShppict);
        WriteRtfPicture(w, picture->Id);
        w.Close();
    }
    w.Close();
    w.NativePictures = nativePictures;
}

void WriteListLevel(TRtfWriter& w, const TListLevel& level, const TListPictures& pictures)
{
    w.Open();
    w.Word(rwListlevel);
    w.Word(rwLevelstartat, level.StartNumber);
    w.Word(rwLevelnfc, level.NumberingType);
    if (const int32_t picture = pictures.IndexOf(WritableBullet(w.Doc(), level)); picture >= 0)
        w.Word(rwLevelpicture, picture);
    w.Word(rwLeveljc, level.NumberAlignment);
    w.Open();
    w.Word(rwLeveltext);
    w.Literal(" ");
    HexByte(w, static_cast<int32_t>(level.LevelText.size()));
    std::string positions;
    for (size_t i = 0; i < level.LevelText.size(); ++i) {
        const char16_t c = level.LevelText[i];
        if (c < 32) {
            HexByte(w, c);
            positions += static_cast<char>(i + 1);
        } else if (c > 127) {
            w.Word(rwU, static_cast<int16_t>(c));
            w.Literal(" ?");
        } else {
            const char ch = static_cast<char>(c);
            w.Text8(std::string_view(&ch, 1), false);
        }
    }
    w.Literal(";}");
    w.Open();
    w.Word(rwLevelnumbers);
    w.Literal(" ");
    for (char position : positions)
        HexByte(w, position);
    w.Literal(";}");
    w.Word(rwLevelfollow, level.Follow);
    if (level.Continue)
        w.Word(rwLevelnorestart);
    if (level.Legal)
        w.Word(rwLevellegal);
    for (int f = 0; f < TCharFormat::Count; ++f)
        if (level.CharFormat[f] != NotSet && f != static_cast<int>(TCharAttr::CharStyle))
            w.CharProperty(f, level.CharFormat[f]);
    // The level's paragraph differences are applied over the defaults, and only what then differs
    // from the defaults goes out.
    TParFormat par = DefaultParFormat();
    ApplyParFormatDiffs(par, level.ParFormat);
    w.ParDifferences(par, DefaultParFormat());
    w.Close();
}
} // namespace

void WriteRtfListTable(TRtfWriter& w)
{
    TDoc& doc = w.Doc();
    std::vector<const TAutoList*> lists;
    // A list is written only if it exists and the save state gave it a number above 0.
    for (int32_t id = 1; id <= doc.ListTable.LastId(); ++id)
        if (const TAutoList* list = doc.ListTable.Find(id); list && w.ListNumber(id) > 0)
            lists.push_back(list);
    if (lists.empty())
        return;
    w.Literal("{\\*");
    w.Word(rwListtable);
    const TListPictures pictures = CollectListPictures(doc, lists);
    WriteListPictures(w, pictures);
    // InListLevel is set only while the list levels are written.
    w.InListLevel = true;
    for (const TAutoList* list : lists) {
        w.Open();
        w.Word(rwList);
        if (list->SingleLevel)
            w.Word(rwListsimple);
        for (int32_t level = 0; level < list->LevelsInUse(); ++level)
            WriteListLevel(w, list->Levels[static_cast<size_t>(level)], pictures);
        // A list with number 3 gets \listid65538, and its override below repeats that id with
        // \ls3. This is how the body's \ls numbers reach the list definitions.
        w.Word(rwListid, w.ListNumber(list->Id) + 65535);
        w.Close();
    }
    w.InListLevel = false;
    // The "}" closes the list table before the override table opens.
    w.Literal("}{\\*");
    w.Word(rwListoverridetable);
    for (const TAutoList* list : lists) {
        const int32_t k = w.ListNumber(list->Id);
        w.Open();
        w.Word(rwListoverride);
        w.Word(rwListid, k + 65535);
        w.Word(rwListoverridecount, 0);
        w.Word(rwLs, k);
        w.Close();
    }
    w.Close();
}

namespace {
void WriteTime(TRtfWriter& w, TRtfWordId id, TDateTime time)
{
    // Each of year, month, day, hour, minute and second goes out as its own word, in that order.
    const TDateTimeParts parts = DecodeDateTime(time);
    w.Open();
    w.Word(id);
    w.Word(rwYr, parts.Year);
    w.Word(rwMo, parts.Month);
    w.Word(rwDy, parts.Day);
    w.Word(rwHr, parts.Hour);
    w.Word(rwMin, parts.Minute);
    w.Word(rwSec, parts.Second);
    w.Close();
}

bool WritingSafeCopy(TRtfWriter& w)
{
    return w.Doc().Flag(dfWritingSafeCopy);
}

// A Safe Copy names the document it protects, so that restoring it at the next start
// gives back that document's name and format.
void WriteSafeCopyOrigin(TRtfWriter& w)
{
    const TDoc& doc = w.Doc();
    w.IgnorableDestination(rwAutosavedorigname, doc.FileName);
    w.IgnorableDestination(rwAutosavedorigfmt, FormatShortName(doc.FormatCode));
}

void WriteCaretPosition(TRtfWriter& w)
{
    // Nothing is written unless the save keeps the caret; a paragraph or offset of 0 is left out.
    if (!SaveKeepsCaret(w.Save()))
        return;
    const TTextPosition& caret = SavedCaretOf(w.Doc());
    if (caret.Paragraph > 0)
        w.Word(rwDskparnr, caret.Paragraph);
    if (caret.Offset > 0)
        w.Word(rwDskcharnr, caret.Offset);
}

void WriteWritingTarget(TRtfWriter& w)
{
    const TDoc& doc = w.Doc();
    // Kind, amount and start count go out together, or none of them.
    if (!SaveKeepsWritingTarget(w.Save()) || !doc.WritingTarget.IsSet())
        return;
    w.Word(rwWrttargtype, doc.WritingTarget.Kind);
    w.Word(rwWrttarg, doc.WritingTarget.Amount);
    w.Word(rwWrttargrelto, doc.WritingTarget.StartCount);
}
} // namespace

void WriteRtfInfo(TRtfWriter& w)
{
    // The generator group sits outside \info.
    w.IgnorableDestination(rwGenerator,
                           "Pelorind Word Processor " + std::string(ProgramVersionText) + ";");
    TDoc& doc = w.Doc();
    w.Open();
    w.Word(rwInfo);
    if (WritingSafeCopy(w))
        WriteSafeCopyOrigin(w);
    // The operator is written only when it differs from the author.
    if (doc.LastAuthor != doc.Author)
        w.DestinationWide(rwOperator, doc.LastAuthor);
    if (doc.CreationTime != 0)
        WriteTime(w, rwCreatim, doc.CreationTime);
    // A time of 0 is treated as unset; the revision time is also left out when it equals the
    // creation time.
    if (doc.ModificationTime != 0 && doc.ModificationTime != doc.CreationTime)
        WriteTime(w, rwRevtim, doc.ModificationTime);
    if (doc.PrintTime != 0)
        WriteTime(w, rwPrintim, doc.PrintTime);
    w.DestinationWide(rwTitle, doc.Title);
    w.DestinationWide(rwSubject, doc.Subject);
    w.DestinationWide(rwAuthor, doc.Author);
    w.DestinationWide(rwKeywords, doc.Keywords);
    w.DestinationWide(rwDoccomm, doc.Comments);
    // Written only for a Safe Copy.
    if (WritingSafeCopy(w) && doc.Flag(dfIsDuvaveZidu))
        w.Word(rwDuvavezidu);
    WriteCaretPosition(w);
    WriteWritingTarget(w);
    // What kind of table selection a copied selection was, for the paste that reads it;
    // 255 stands for none.
    if (doc.TableSelectionType != 255)
        w.Word(rwTblseltype, doc.TableSelectionType);
    w.Close();
}

namespace {
// Raw 8-bit text and short paragraph marks, for outputs that only this program reads
// back; a double-byte font would make raw bytes ambiguous, so it keeps escapes.
void ChooseOutputMode(TRtfWriter& w, const TSaveState& save)
{
    const bool compactOption = (GetOptions().LoadSave.Flags & TLoadSaveOptions::lsCompactSave) != 0;
    const bool internal = save.Doc.Flag(dfInternalDocument);
    const bool encrypted = save.Options.Format == fmtEncrypted;
    const bool safeCopy = save.Doc.Flag(dfWritingSafeCopy);
    // An internal document is always compact, even with a double-byte font. Otherwise compact mode
    // needs no double-byte font and one of three things: the compact option on a target that isn't
    // memory, encryption, or a Safe Copy. For example, the compact option with a memory target and
    // nothing else gives false.
    w.Compact = internal || (((compactOption && !save.IsMemoryTarget()) || encrypted || safeCopy) &&
                             !save.DoubleByte);
    // Native pictures ignore the memory target and the double-byte check.
    w.NativePictures = compactOption || internal || encrypted || safeCopy;
}

void WriteNoteSettings(TRtfWriter& w, const TNoteSettings& foot, const TNoteSettings& end)
{
    static constexpr TRtfWordId FootFormats[] = { rwFtnnar, rwFtnnruc, rwFtnnrlc, rwFtnnauc,
                                                  rwFtnnalc };
    static constexpr TRtfWordId EndFormats[] = { rwAftnnar, rwAftnnruc, rwAftnnrlc, rwAftnnauc,
                                                 rwAftnnalc };
    // Positions other than those named write no word, and neither does any number format outside 0
    // to 4 and 9. Only the low byte of Restart is tested, against 1 and 2.
    if (foot.Position == npPageBottom)
        w.Word(rwFtnbj);
    else if (foot.Position == npBeneathText)
        w.Word(rwFtntj);
    if (foot.NumberFormat >= 0 && foot.NumberFormat <= 4)
        w.Word(FootFormats[foot.NumberFormat]);
    else if (foot.NumberFormat == 9)
        w.Word(rwFtnnchi);
    if (foot.StartNumber != 1)
        w.Word(rwFtnstart, foot.StartNumber);
    if ((foot.Restart & 0xFF) == 1)
        w.Word(rwFtnrestart);
    else if ((foot.Restart & 0xFF) == 2)
        w.Word(rwFtnrstpg);
    if (end.Position == npEndOfSection)
        w.Word(rwAendnotes);
    else if (end.Position == npEndOfDocument)
        w.Word(rwAenddoc);
    if (end.NumberFormat >= 0 && end.NumberFormat <= 4)
        w.Word(EndFormats[end.NumberFormat]);
    else if (end.NumberFormat == 9)
        w.Word(rwAftnnchi);
    if (end.StartNumber != 1)
        w.Word(rwAftnstart, end.StartNumber);
    if ((end.Restart & 0xFF) == 1)
        w.Word(rwAftnrestart);
}
} // namespace

void WriteRtfDocumentProperties(TRtfWriter& w)
{
    TDoc& doc = w.Doc();
    if (doc.VertZoom != 100)
        w.Word(rwViewscale, doc.VertZoom);
    // Page width, text width, whole page (one or two pages).
    static constexpr int32_t ZoomKinds[] = { 0, 2, 3, 1, 1 };
    // Only modes 1 to 4 write \viewzk; mode 2, for example, writes \viewzk2.
    if (doc.ZoomMode > 0 && doc.ZoomMode < 5)
        w.Word(rwViewzk, ZoomKinds[doc.ZoomMode]);
    // Values equal to these constants are left out, and so is the zoom when it is 100.
    if (doc.DefaultTabStop != 720)
        w.Word(rwDeftab, doc.DefaultTabStop);
    w.Word(rwHtmautsp);
    w.Word(rwUseltbaln);
    w.Word(rwAlntblind);
    // Note settings come from the first section only; with no sections none are written.
    if (!doc.Sections.empty())
        WriteNoteSettings(w, doc.Sections.front()->FootnoteSettings,
                          doc.Sections.front()->EndnoteSettings);
    if (doc.AutoHyphenate)
        w.Word(rwHyphauto, 1);
    if (!doc.HyphenateCaps)
        w.Word(rwHyphcaps, 0);
    if (doc.HyphenationZone != 360)
        w.Word(rwHyphhotz, doc.HyphenationZone);
    if (doc.ConsecutiveHyphenLimit != 0)
        w.Word(rwHyphconsec, doc.ConsecutiveHyphenLimit);
}

uint8_t WriteRtf(TSaveState& save)
{
    // Returns 0 when the whole document is written. Any exception returns 2 after
    // NoteWriterFailure, without flushing the buffer.
    try {
        TRtfWriter w(save.Doc, save);
        ChooseOutputMode(w, save);
        w.Literal("{\\rtf1\\ansi");
        w.Word(rwDeflang, save.Doc.DefaultCharFormat[TCharAttr::Language]);
        if (save.Doc.ChosenDefaultLanguage != 0)
            w.Word(rwDeflangcoding, save.Doc.ChosenDefaultLanguage);
        WriteRtfFontTable(w);
        WriteRtfColorTable(w);
        WriteRtfStylesheet(w);
        WriteRtfListTable(w);
        WriteRtfInfo(w);
        WriteRtfDocumentProperties(w);
        WriteRtfBody(w);
        // Closes the group that the "{\rtf1" literal opened.
        w.Close();
        w.Flush();
        // Memory targets skip FlushSaveBuffer.
        if (!save.IsMemoryTarget())
            save.FlushSaveBuffer();
        return 0;
    } catch (...) {
        NoteWriterFailure(save);
        return 2;
    }
}
