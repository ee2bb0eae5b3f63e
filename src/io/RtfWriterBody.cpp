#include "io/RtfWriter.h"
#include "io/RtfWriterParts.h"
#include "io/SaveDocument.h"
#include "io/SaveState.h"
#include "model/Doc.h"
#include "model/Field.h"
#include "model/FieldInstructions.h"
#include "model/Par.h"
#include "model/ParagraphStream.h"
#include "model/Section.h"
#include "model/Style.h"
#include "model/StyleList.h"
#include "model/TabManager.h"
#include "model/TableRow.h"

#include <algorithm>

namespace {
bool IsSet(int32_t v)
{
    return v != NotSet;
}

TRtfWordId UnderlineWord(int32_t kind)
{
    switch (kind) {
    case 0:
        return rwUlnone;
    case 1:
        return rwUl;
    case 2:
        return rwUlw;
    case 3:
        return rwUldb;
    case 4:
        return rwUld;
    case 6:
        return rwUlth;
    case 7:
        return rwUldash;
    case 9:
        return rwUldashd;
    case 10:
        return rwUldashdd;
    case 11:
        return rwUlwave;
    case 20:
        return rwUlthd;
    case 23:
        return rwUlthdash;
    case 25:
        return rwUlthdashd;
    case 26:
        return rwUlthdashdd;
    case 27:
        return rwUlhwave;
    case 39:
        return rwUlldash;
    case 43:
        return rwUluldbwave;
    default:
        return rwUlthldash;
    }
}

// The sixteen colours a highlight can take as such; others go out as shading.
bool IsHighlightColor(int32_t color)
{
    static constexpr int32_t Colors[] = { 0x000000, 0xFF0000, 0xFFFF00, 0x00FF00,
                                          0xFF00FF, 0x0000FF, 0x00FFFF, 0xFFFFFF,
                                          0x800000, 0x808000, 0x008000, 0x800080,
                                          0x000080, 0x008080, 0x808080, 0xC0C0C0 };
    return std::find(std::begin(Colors), std::end(Colors), color) != std::end(Colors);
}
} // namespace

void TRtfWriter::CharProperty(int field, int32_t value)
{
    static constexpr TRtfWordId Toggles[] = { rwScaps, rwCaps, rwShad, rwOutl, rwEmbo, rwImpr };
    switch (static_cast<TCharAttr>(field)) {
    case TCharAttr::Font:
        Word(rwF, value);
        break;
    case TCharAttr::Size:
        Word(rwFs, value);
        break;
    case TCharAttr::Bold:
        WordFlag(rwB, value != 0);
        break;
    case TCharAttr::Italic:
        WordFlag(rwI, value != 0);
        break;
    case TCharAttr::Strike:
        WordFlag(rwStrike, value != 0);
        break;
    case TCharAttr::DoubleStrike:
        Word(rwStriked, value);
        break;
    case TCharAttr::Underline:
        Word(UnderlineWord(value));
        break;
    case TCharAttr::UnderlineColor:
        Word(rwUlc, ColorIndex(value));
        break;
    case TCharAttr::CharStyle:
        break;
    case TCharAttr::SmallCaps:
    case TCharAttr::AllCaps:
    case TCharAttr::Shadow:
    case TCharAttr::Outline:
    case TCharAttr::Emboss:
    case TCharAttr::Engrave:
        WordFlag(Toggles[field - static_cast<int>(TCharAttr::SmallCaps)], value != 0);
        break;
    case TCharAttr::Color:
        Word(rwCf, ColorIndex(value));
        break;
    case TCharAttr::Highlight:
        Word(rwChshdng, 0);
        Word(rwChcfpat, 0);
        if (IsHighlightColor(value)) {
            Word(rwChcbpat, 0);
            Word(rwHighlight, ColorIndex(value));
        } else {
            Word(rwChcbpat, ColorIndex(value));
        }
        break;
    case TCharAttr::VertPosition:
        Word(value == 1 ? rwSuper : value == 2 ? rwSub : rwNosupersub);
        break;
    case TCharAttr::HorzScale:
        Word(rwCharscalex, value);
        break;
    case TCharAttr::CharSpacing:
        Word(rwExpnd, value * 4 / 20);
        Word(rwExpndtw, value);
        break;
    case TCharAttr::VertOffset:
        if (value < 0)
            Word(rwDn, -2 * value);
        else
            Word(rwUp, 2 * value);
        break;
    case TCharAttr::KerningThreshold:
        Word(rwKerning, value);
        break;
    case TCharAttr::Language:
        Word(rwLang, value);
        break;
    }
}

void TRtfWriter::CharDifferences(const TCharFormat& f, int firstField)
{
    for (int i = firstField; i < TCharFormat::Count; ++i)
        if (IsSet(f[i]) && f[i] != CurChar[i])
            CharProperty(i, f[i]);
    for (int i = firstField; i < TCharFormat::Count; ++i)
        CurChar[i] = f[i];
}

namespace {
void WriteTabStops(TRtfWriter& w, int32_t tableIndex)
{
    const TTabTable* table = tableIndex >= 0 ? GetTabManager().Table(tableIndex) : nullptr;
    if (!table)
        return;
    for (uint32_t packed : table->Stops()) {
        const TTabStop stop = UnpackTabStop(packed);
        if (w.InListLevel)
            w.Word(rwJclisttab);
        if (stop.Alignment == 4) {
            w.Word(rwTb, stop.Position);
            continue;
        }
        switch (stop.Alignment) {
        case 1:
            w.Word(rwTqc);
            break;
        case 2:
            w.Word(rwTqr);
            break;
        case 3:
            w.Word(rwTqdec);
            break;
        case RtfListTabKind:
            if (!w.InListLevel)
                w.Word(rwJclisttab);
            break;
        default:
            break;
        }
        if (stop.Leader == 1)
            w.Word(rwTldot);
        else if (stop.Leader == 2)
            w.Word(rwTlhyph);
        else if (stop.Leader == 3)
            w.Word(rwTlul);
        w.Word(rwTx, stop.Position);
    }
}

void WriteSpace(TRtfWriter& w, TRtfWordId word, TRtfWordId autoWord, int32_t now, int32_t other)
{
    if (now == -20) {
        w.Word(word, 280);
        w.Word(autoWord, 1);
        return;
    }
    w.Word(word, now);
    if (other == -20)
        w.Word(autoWord, 0);
}

bool IsHeadingStyle(TDoc& doc, int32_t style)
{
    const TStyle* s = doc.Styles && IsSet(style) ? doc.Styles->Find(style) : nullptr;
    return s && IsHeadingStyleType(*s);
}
} // namespace

void TRtfWriter::ParDifferences(const TParFormat& now, const TParFormat& against)
{
    using A = TParAttr;
    auto differs = [&](A a) { return IsSet(now[a]) && now[a] != against[a]; };
    if (differs(A::FirstIndent))
        Word(rwFi, now[A::FirstIndent]);
    if (differs(A::LeftIndent))
        Word(rwLi, now[A::LeftIndent]);
    if (differs(A::LineSpacing) || differs(A::LineSpacingMultiple)) {
        // The two words go together; a value neither format knows (a style's partial
        // format) is left out rather than written as the unset marker.
        const auto known = [&](A a) { return IsSet(now[a]) ? now[a] : against[a]; };
        if (IsSet(known(A::LineSpacing)))
            Word(rwSl, known(A::LineSpacing));
        if (IsSet(known(A::LineSpacingMultiple)))
            Word(rwSlmult, known(A::LineSpacingMultiple));
    }
    if (differs(A::RightIndent))
        Word(rwRi, now[A::RightIndent]);
    if (differs(A::Alignment)) {
        static constexpr TRtfWordId Words[] = { rwQl, rwQc, rwQr, rwQj };
        Word(Words[std::clamp(now[A::Alignment], 0, 3)]);
    }
    if (differs(A::KeepWithNext))
        Word(now[A::KeepWithNext] ? rwKeepn : rwKeepnoff);
    if (differs(A::KeepTogether))
        Word(now[A::KeepTogether] ? rwKeep : rwKeepoff);
    if (differs(A::PageBreakBefore))
        Word(now[A::PageBreakBefore] ? rwPagebb : rwPagebboff);
    if (differs(A::WidowControl)) {
        if (InStylesheet) {
            Word(now[A::WidowControl] ? rwWidctlpar : rwNowidctlpar);
        } else {
            Word(rwNowidctlpar);
            if (now[A::WidowControl])
                Word(rwWidctlpar);
        }
    }
    if (differs(A::NoHyphenate))
        Word(rwHyphpar, now[A::NoHyphenate] ? 0 : 1);
    if (differs(A::SpaceBefore))
        WriteSpace(*this, rwSb, rwSbauto, now[A::SpaceBefore], against[A::SpaceBefore]);
    if (differs(A::SpaceAfter))
        WriteSpace(*this, rwSa, rwSaauto, now[A::SpaceAfter], against[A::SpaceAfter]);
    if (differs(A::ContextualSpacing))
        WordFlag(rwContextualspace, now[A::ContextualSpacing] != 0);
    if (differs(A::Style))
        Word(rwS, now[A::Style]);
    if (differs(A::OutlineLevel) && !IsHeadingStyle(Doc(), now[A::Style]))
        Word(rwOutlinelevel, now[A::OutlineLevel]);
    if (differs(A::TabTable))
        WriteTabStops(*this, now[A::TabTable]);
    if ((differs(A::List) || differs(A::ListLevel)) && IsSet(now[A::List]) && now[A::List] != 0) {
        Word(rwLs, ListNumber(now[A::List]));
        Word(rwIlvl, IsSet(now[A::ListLevel]) ? now[A::ListLevel] : 0);
    }
    if (differs(A::InTable) && now[A::InTable] > 0 && Save().CellFlag)
        Word(rwIntbl);
}

void TRtfWriter::ParFormatChange(const TParFormat& now)
{
    if (now == CurPar)
        return;
    const TParFormat& defaults = DefaultParFormat();
    int againstCurrent = 0;
    int againstDefault = 0;
    for (int i = 0; i < TParFormat::Count; ++i) {
        againstCurrent += now[i] != CurPar[i];
        againstDefault += now[i] != defaults[i];
    }
    // Switching a property off needs its own word, which some have not: those go
    // through \pard instead.
    bool removes = false;
    using A = TParAttr;
    for (A a : { A::List, A::KeepWithNext, A::KeepTogether, A::PageBreakBefore,
                 A::ContextualSpacing, A::InTable })
        removes |= now[a] != CurPar[a] && now[a] == 0;
    removes |= now[A::OutlineLevel] != CurPar[A::OutlineLevel] && now[A::OutlineLevel] == 9;
    removes |= now[A::TabTable] != CurPar[A::TabTable] && CurPar[A::TabTable] >= 0;
    if (againstCurrent <= againstDefault && !removes) {
        ParDifferences(now, CurPar);
    } else {
        Word(rwPard);
        ParDifferences(now, defaults);
    }
    CurPar = now;
}

// --- Paragraphs -----------------------------------------------------------------

namespace {
// Whether the text being written is the result of a field that only links to its picture.
bool InLinkedPictureField(TRtfWriter& w)
{
    return std::any_of(w.OpenFields.begin(), w.OpenFields.end(), [&w](int32_t id) {
        const TField* field = w.Doc().FieldById(id);
        return field != nullptr && IsLinkedPictureField(*field);
    });
}

struct TWriterItem
{
    bool IsTag { false };
    TParTag Tag;
    int32_t At { 0 };       // byte offset in the stream
    int32_t Position { 0 }; // text position
};

std::vector<TWriterItem> WriterItems(const TPar& par)
{
    std::vector<TWriterItem> items;
    items.reserve(static_cast<size_t>(par.Stream.Size()));
    for (const TStreamItem& item : TStreamItems(par)) {
        if (item.IsTag()) {
            items.push_back({ true, item.Tag, item.Offset, item.Position });
            continue;
        }
        for (int32_t i = 0; i < item.Length; ++i)
            items.push_back({ false, {}, item.Offset + i, item.Position + i });
    }
    return items;
}

bool IsFormatTag(const TWriterItem& item)
{
    return item.IsTag && item.Tag.Kind <= tkLastCharAttr;
}

class TParagraphWriter
{
public:
    TParagraphWriter(TRtfWriter& w, int32_t index, int32_t from, int32_t to, bool lastOfRange)
        : W(w), Doc(w.Doc()), Index(index), Par(*w.Doc().Par(index)), From(from), To(to),
          LastOfRange(lastOfRange), StreamBase(w.Doc().DefaultCharFormat), Items(WriterItems(Par))
    {}
    // The list label of the paragraph at index, written whole; its stream states its
    // formats against the standard character format.
    TParagraphWriter(TRtfWriter& w, int32_t index, TPar& label)
        : W(w), Doc(w.Doc()), Index(index), Par(label), From(0), To(label.Length()),
          LastOfRange(false), StreamBase(DefaultCharFormat()), Items(WriterItems(Par))
    {}

    void Write();

private:
    void WriteRowProperties();
    void WriteListLabel();
    TParFormat FormatForWriting() const;
    void WriteStartFormat(size_t& first);
    size_t EndOfPart() const;
    void WriteText(size_t& i, size_t end);
    void WriteFormatRun(size_t& i, size_t end);
    bool RunIsUndoneLater(size_t runEnd, size_t end, const TCharFormat& after) const;
    void WriteTag(size_t i, size_t end);
    TCharFormat FormatInsideField(size_t fieldStart, size_t end) const;
    void WriteSpecial(int32_t code);
    void AfterCharacter();

    TRtfWriter& W;
    TDoc& Doc;
    int32_t Index;
    TPar& Par;
    int32_t From;
    int32_t To;
    bool LastOfRange;
    const TCharFormat& StreamBase; // what the stream's format tags change
    std::vector<TWriterItem> Items;
    bool GroupOpen { false };
    TCharFormat GroupSaved {};
};

void TParagraphWriter::Write()
{
    W.CurrentPar = Index;
    WriteRowProperties();
    WriteListLabel();
    W.ParFormatChange(FormatForWriting());
    size_t i = 0;
    WriteStartFormat(i);
    const size_t end = EndOfPart();
    while (i < end) {
        const TWriterItem& item = Items[i];
        if (!item.IsTag) {
            WriteText(i, end);
        } else if (IsFormatTag(item)) {
            WriteFormatRun(i, end);
        } else {
            WriteTag(i, end);
            ++i;
            if (CharCodeOfTag(item.Tag) >= 0)
                AfterCharacter();
        }
    }
    if (GroupOpen) {
        W.Close();
        W.CurChar = GroupSaved;
        GroupOpen = false;
    }
    if (!W.Compact && !W.InListLabel)
        W.Literal("\r\n");
}

// The label goes along for readers that do not number lists themselves, as the label
// paragraph shows it: its own format, the picture of a picture bullet, the follow tab.
// This program's reader numbers the paragraph again.
void TParagraphWriter::WriteListLabel()
{
    const int32_t list = Par.Format[TParAttr::List];
    if (From != 0 || W.InListLabel || list == 0 || list == NotSet || !Par.ListLabel)
        return;
    if (ParagraphListLabel(Par).empty())
        return;
    const TCharFormat savedChar = W.CurChar;
    const TParFormat savedPar = W.CurPar;
    const int32_t savedCurrent = W.CurrentPar;
    W.InListLabel = true;
    W.Open();
    W.Word(rwListtext);
    W.Word(rwPard);
    W.Word(rwPlain);
    W.Word(rwF, Doc.DefaultCharFormat[TCharAttr::Font]);
    W.Word(rwFs, Doc.DefaultCharFormat[TCharAttr::Size]);
    W.CurChar = Doc.DefaultCharFormat;
    // The paragraph's own format stands for the label's, unwritten: only where the
    // label differs (its alignment) does a word go out.
    W.CurPar = Par.Format;
    TParagraphWriter(W, Index, *Par.ListLabel).Write();
    W.Close();
    W.InListLabel = false;
    W.CurChar = savedChar;
    W.CurPar = savedPar;
    W.CurrentPar = savedCurrent;
}

// A hanging list paragraph gets a list tab stop at its left indent, where other readers
// put the text after the label; the stop is only written, and this program's reader
// leaves it out again.
TParFormat TParagraphWriter::FormatForWriting() const
{
    TParFormat format = Par.Format;
    const int32_t list = format[TParAttr::List];
    const int32_t firstIndent = format[TParAttr::FirstIndent];
    const int32_t leftIndent = format[TParAttr::LeftIndent];
    if (W.InListLabel || list == 0 || list == NotSet || !IsSet(firstIndent) || !IsSet(leftIndent) ||
        firstIndent >= 0 || leftIndent <= 0)
        return format;
    TTabManager& tabs = GetTabManager();
    TTabTable table;
    if (const TTabTable* own = tabs.Table(format[TParAttr::TabTable])) {
        if (own->Contains(leftIndent))
            return format;
        table = *own;
    }
    table.Add(PackTabStop(leftIndent, RtfListTabKind, tlNone), TTabStopLimit::Lifted);
    table.Sort();
    format[TParAttr::TabTable] = tabs.FindOrAddTable(table);
    return format;
}

// The first items up to the start offset only set the format the text starts with.
void TParagraphWriter::WriteStartFormat(size_t& first)
{
    TCharFormat start = StreamBase;
    for (; first < Items.size(); ++first) {
        const TWriterItem& item = Items[first];
        if (item.Position >= From && !(From == 0 && IsFormatTag(item) == false && false))
            break;
        if (IsFormatTag(item))
            start[item.Tag.Kind] = item.Tag.Value;
    }
    // Leading format tags at offset 0 belong to the start format too.
    while (first < Items.size() && IsFormatTag(Items[first]) && Items[first].Position == From) {
        start[Items[first].Tag.Kind] = Items[first].Tag.Value;
        ++first;
    }
    W.CharDifferences(start);
}

// One past the element at offset To - 1, then over the field ends that follow it.
size_t TParagraphWriter::EndOfPart() const
{
    size_t end = 0;
    for (size_t i = 0; i < Items.size(); ++i)
        if (Items[i].Position < To && (!Items[i].IsTag || CharCodeOfTag(Items[i].Tag) >= 0))
            end = i + 1;
    while (end < Items.size() && Items[end].IsTag && Items[end].Tag.Kind == tkFieldEnd)
        ++end;
    return end;
}

void TParagraphWriter::WriteText(size_t& i, size_t end)
{
    const uint8_t* data = Par.Stream.Data();
    size_t last = i;
    while (last < end && !Items[last].IsTag)
        ++last;
    // While a note waits, one character at a time so that it follows the first.
    if (W.PendingNoteField != 0)
        last = i + 1;
    const std::string_view run(reinterpret_cast<const char*>(data + Items[i].At), last - i);
    if (!W.SuppressText)
        W.Text8(run);
    i = last;
    AfterCharacter();
}

void WriteNote(TRtfWriter& w, TField& reference);

void TParagraphWriter::AfterCharacter()
{
    if (W.PendingNoteField == 0)
        return;
    TField* reference = Doc.FieldById(W.PendingNoteField);
    W.PendingNoteField = 0;
    if (reference)
        WriteNote(W, *reference);
}

// A run of format tags undone by the next run (with only text between) goes out as a
// group: "{\b word}" instead of "\b word\b0".
bool TParagraphWriter::RunIsUndoneLater(size_t runEnd, size_t end, const TCharFormat& after) const
{
    size_t i = runEnd;
    while (i < end && !IsFormatTag(Items[i])) {
        if (Items[i].IsTag && CharCodeOfTag(Items[i].Tag) < 0)
            return false; // a field tag in between
        ++i;
    }
    if (i >= end)
        return false;
    TCharFormat back = after;
    for (; i < end && IsFormatTag(Items[i]); ++i) {
        const int kind = Items[i].Tag.Kind;
        if (after[kind] == W.CurChar[kind])
            return false; // sets something this run did not change
        back[kind] = Items[i].Tag.Value;
    }
    return back == W.CurChar;
}

void TParagraphWriter::WriteFormatRun(size_t& i, size_t end)
{
    size_t runEnd = i;
    while (runEnd < end && IsFormatTag(Items[runEnd]))
        ++runEnd;
    if (GroupOpen) {
        W.Close();
        W.CurChar = GroupSaved;
        GroupOpen = false;
        i = runEnd;
        return;
    }
    TCharFormat after = W.CurChar;
    for (size_t k = i; k < runEnd; ++k)
        after[Items[k].Tag.Kind] = Items[k].Tag.Value;
    if (RunIsUndoneLater(runEnd, end, after)) {
        GroupSaved = W.CurChar;
        W.Open();
        GroupOpen = true;
    }
    W.CharDifferences(after);
    i = runEnd;
}

void TParagraphWriter::WriteSpecial(int32_t code)
{
    switch (code) {
    case ccParagraphMark:
        if (W.Compact)
            W.Literal("\\\r");
        else
            W.Word(rwPar);
        break;
    case ccColumnBreak:
        W.Word(rwColumn);
        break;
    case ccLineBreak:
        W.Word(rwLine);
        break;
    case ccPageBreak:
        W.Word(rwPage);
        break;
    case ccTab:
        W.Word(rwTab);
        break;
    case ccNoBreakSpace:
        W.Literal("\\~");
        break;
    case ccNoBreakHyphen:
        W.Literal("\\_");
        break;
    case ccEmDash:
        W.Word(rwEmdash);
        break;
    case ccEnDash:
        W.Word(rwEndash);
        break;
    case ccOptionalHyphen:
        W.Literal("\\-");
        break;
    case ccNoteNumber:
        W.Word(rwChftn);
        break;
    case ccEnSpace:
    case ccEmSpace:
    case ccQuarterEmSpace: {
        static constexpr int32_t Values[] = { 8194, 8195, 8197 };
        W.Word(rwU, Values[code - ccEnSpace]);
        // The delimiter, then a space as what a reader without Unicode shows.
        W.Literal("  ");
        break;
    }
    default:
        break;
    }
}

void WriteFieldStart(TRtfWriter& w, TField& field, const TCharFormat& inside);
void WriteFieldEnd(TRtfWriter& w, TField& field, int32_t paragraphAfter);

// The character format at the field's first character: the current one changed by the
// format tags that follow the field start.
TCharFormat TParagraphWriter::FormatInsideField(size_t fieldStart, size_t end) const
{
    TCharFormat inside = W.CurChar;
    for (size_t k = fieldStart + 1; k < end && IsFormatTag(Items[k]); ++k)
        inside[Items[k].Tag.Kind] = Items[k].Tag.Value;
    return inside;
}

void TParagraphWriter::WriteTag(size_t i, size_t end)
{
    const TWriterItem& item = Items[i];
    const int32_t value = item.Tag.Value;
    switch (item.Tag.Kind) {
    case tkSpecialChar:
        WriteSpecial(value);
        break;
    case tkUnicodeChar:
        if (!W.SuppressText) {
            W.Word(rwU, static_cast<int16_t>(value & 0xFFFF));
            W.Literal("?");
        }
        break;
    case tkSectionBreak:
        // Only the main text has sections; a break elsewhere would write the headers
        // and footers into themselves.
        if (Index >= Doc.StoryCounts[siMainText]) {
            WriteSpecial(ccParagraphMark);
            break;
        }
        W.Word(rwSect);
        W.Word(rwSectd);
        if (TSection* next = Doc.SectionOfParagraph(Index + 1))
            WriteRtfSectionProperties(W, next->Id);
        WriteRtfSectionBreakKind(W, value);
        break;
    case tkCellEnd:
        W.Word(rwCell);
        if (LastOfRange && !(W.Save().Options.Flags & sfNoRowClose)) {
            W.Word(rwRow);
            W.Word(rwPard);
            W.CurPar = DefaultParFormat();
            if (!(W.Save().Options.Flags & sfNoParAfterRow))
                WriteSpecial(ccParagraphMark);
        }
        break;
    case tkRowEnd:
        W.Word(rwRow);
        break;
    case tkPicture:
        // A picture a field only links to is shown from its file, never stored.
        if (!InLinkedPictureField(W))
            WriteRtfPicture(W, value);
        break;
    case tkOleObject:
        WriteRtfObject(W, value);
        break;
    case tkFieldStart:
        if (TField* field = Doc.FieldById(value))
            WriteFieldStart(W, *field, FormatInsideField(i, end));
        break;
    case tkFieldEnd:
        // An end after the paragraph's last mark is followed by the next paragraph.
        if (TField* field = Doc.FieldById(value))
            WriteFieldEnd(W, *field, item.Position >= Par.Length() ? Index + 1 : Index);
        break;
    default:
        break;
    }
}

// --- Table rows -----------------------------------------------------------------------

TRtfWordId BorderWord(int32_t style)
{
    static constexpr TRtfWordId Words[] = {
        rwBrdrs,      rwBrdrs,        rwBrdrth,     rwBrdrdb,     rwBrdrs,        rwBrdrhair,
        rwBrdrdot,    rwBrdrdash,     rwBrdrdashd,  rwBrdrdashdd, rwBrdrtriple,   rwBrdrtnthsg,
        rwBrdrthtnsg, rwBrdrtnthtnsg, rwBrdrtnthmg, rwBrdrthtnmg, rwBrdrtnthtnmg, rwBrdrtnthlg,
        rwBrdrthtnlg, rwBrdrtnthtnlg, rwBrdrwavy,   rwBrdrwavydb, rwBrdrdashsm,   rwBrdrdashdotstr,
        rwBrdremboss, rwBrdrengrave,  rwBrdroutset, rwBrdrinset,
    };
    if (style == 255)
        return rwBrdrnone;
    if (style < 0 || style >= static_cast<int32_t>(std::size(Words)))
        return rwBrdrs;
    return Words[style];
}

void WriteCellBorder(TRtfWriter& w, TRtfWordId side, const TBorder& border)
{
    // A side without a border is left out: written as a single border of width 0 it
    // would come back as a visible one, which readers draw at their least width.
    if (border.Style == BorderStyleNone || border.Style == NotSet)
        return;
    w.Word(side);
    const TRtfWordId style = BorderWord(border.Style);
    w.Word(style);
    if (style == rwBrdrnone)
        return;
    w.Word(rwBrdrw, border.Width);
    if (border.Color != ColorAuto)
        w.Word(rwBrdrcf, w.ColorIndex(border.Color));
}

// The sides whose padding the cell sets itself, each with its unit (twips); an unset
// side takes the row's and is left out.
void WriteCellPadding(TRtfWriter& w, const TTableCell& cell)
{
    static constexpr std::pair<TRtfWordId, TRtfWordId> Words[] = {
        { rwClpadl, rwClpadfl }, // pdLeft
        { rwClpadt, rwClpadft }, // pdTop
        { rwClpadr, rwClpadfr }, // pdRight
        { rwClpadb, rwClpadfb }, // pdBottom
    };
    for (int side = pdLeft; side <= pdBottom; ++side) {
        const int32_t padding = cell.Padding[static_cast<size_t>(side)];
        if (!IsSet(padding))
            continue;
        w.Word(Words[side].first, padding);
        w.Word(Words[side].second, 3);
    }
}

// Cell-end tags before the paragraph within its row: the paragraph's cell index.
int32_t CellIndexOf(TDoc& doc, int32_t paragraph, int32_t rowFirst)
{
    int32_t cell = 0;
    for (int32_t p = rowFirst; p < paragraph; ++p) {
        for (const TStreamItem& item : TStreamItems(*doc.Par(p)))
            cell += item.IsTag() && item.Tag.Kind == tkCellEnd;
    }
    return cell;
}

void TParagraphWriter::WriteRowProperties()
{
    if (!W.Save().CellFlag || W.InListLabel || !Par.IsTableParagraph())
        return;
    TTextRange rowRange;
    if (!Doc.GetRowRange(Index, rowRange))
        return;
    const TTextRange& range = W.Save().Options.Range;
    if (Index != range.Start.Paragraph && Index != rowRange.Start.Paragraph)
        return;
    const TTableRow* row = Doc.GetTableRow(Index);
    if (!row)
        return;
    const int32_t firstCell = CellIndexOf(Doc, Index, rowRange.Start.Paragraph);
    int32_t lastCell = row->CellsInUse() - 1;
    if (range.End.Paragraph <= rowRange.End.Paragraph)
        lastCell =
            std::min(lastCell, CellIndexOf(Doc, range.End.Paragraph, rowRange.Start.Paragraph));
    TTextRange tableRange;
    const bool wholeTable = Doc.GetTableRange(Index, tableRange) &&
                            tableRange.Start.Paragraph >= range.Start.Paragraph &&
                            tableRange.End.Paragraph <= range.End.Paragraph;
    W.Word(rwTrowd);
    if (row->HeaderRow)
        W.Word(rwTrhdr);
    if (row->KeepTogether)
        W.Word(rwTrkeep);
    if (row->Alignment == taTableCentre)
        W.Word(rwTrqc);
    else if (row->Alignment == taTableRight)
        W.Word(rwTrqr);
    W.Word(rwTrgaph, row->Padding[pdLeft]);
    W.Word(rwTrleft, row->Left);
    if (row->Height != 0)
        W.Word(rwTrrh, row->Height);
    if (wholeTable && row->RelativeWidth != 0) {
        W.Literal("\\trftsWidth2\\trwWidth");
        W.Out += std::to_string(row->RelativeWidth);
        W.WordPending = true;
    }
    W.Word(rwTrpaddfb, 3);
    W.Word(rwTrpaddb, row->Padding[pdBottom]);
    W.Word(rwTrpaddfl, 3);
    W.Word(rwTrpaddl, row->Padding[pdLeft]);
    W.Word(rwTrpaddfr, 3);
    W.Word(rwTrpaddr, row->Padding[pdRight]);
    W.Word(rwTrpaddft, 3);
    W.Word(rwTrpaddt, row->Padding[pdTop]);
    // The cells before the written ones are left out; the rest keep their widths.
    const int32_t shift =
        firstCell > 0 ? row->Cells[static_cast<size_t>(firstCell - 1)].Right - row->Left : 0;
    for (int32_t c = firstCell; c <= lastCell; ++c) {
        const TTableCell& cell = row->Cells[static_cast<size_t>(c)];
        if (cell.MergeStart)
            W.Word(rwClvmgf);
        else if (cell.MergeContinuation)
            W.Word(rwClvmrg);
        WriteCellBorder(W, rwClbrdrt, cell.Borders.Top);
        WriteCellBorder(W, rwClbrdrl, cell.Borders.Left);
        WriteCellBorder(W, rwClbrdrb, cell.Borders.Bottom);
        WriteCellBorder(W, rwClbrdrr, cell.Borders.Right);
        WriteCellPadding(W, cell);
        if (cell.VertAlign == cvaCentre)
            W.Word(rwClvertalc);
        else if (cell.VertAlign == cvaBottom)
            W.Word(rwClvertalb);
        if (cell.Shading != ColorAuto)
            W.Word(rwClcbpat, W.ColorIndex(cell.Shading));
        W.Word(rwCellx, (IsSet(cell.Right) ? cell.Right : 0) - shift);
    }
}

// --- Fields, bookmarks, notes ------------------------------------------------------

bool IsDateField(int32_t type)
{
    return type == 21 || type == 22 || type == 23 || type == 31 || type == 32;
}

void WriteFieldStart(TRtfWriter& w, TField& field, const TCharFormat& inside)
{
    if (w.Save().Options.Flags & sfFieldsAsText)
        return;
    switch (field.Kind) {
    case fkField: {
        const int32_t outerLanguage = w.CurChar[TCharAttr::Language];
        w.SavedChar.push_back(w.CurChar);
        w.SavedPar.push_back(w.CurPar);
        w.FieldStartParagraphs.push_back(w.CurrentPar);
        w.Open();
        // The field's own formats, the font apart: the instruction and the result each
        // name it in their groups.
        w.CharDifferences(inside, static_cast<int>(TCharAttr::Size));
        w.CurChar[TCharAttr::Font] = inside[TCharAttr::Font];
        w.Literal("{");
        w.Word(rwField);
        w.Literal("{\\*");
        w.Word(rwFldinst);
        w.Open();
        w.Word(rwF, inside[TCharAttr::Font]);
        // A date or time takes its language from the instruction.
        if (IsDateField(field.TypeCode) && inside[TCharAttr::Language] != outerLanguage)
            w.Word(rwLang, inside[TCharAttr::Language]);
        w.Literal("  ");
        w.TextWide(field.Instruction);
        w.Literal(" }}{");
        w.Word(rwFldrslt);
        w.Open();
        w.Word(rwF, inside[TCharAttr::Font]);
        w.SuppressText = field.TypeCode == ftSymbol;
        break;
    }
    case fkBookmark:
        if (field.Flags & TField::ffHiddenBookmark)
            return;
        w.Literal("{\\*");
        w.Word(rwBkmkstart);
        w.Literal(" ");
        w.TextWide(field.Instruction);
        w.Close();
        break;
    case fkNoteReference:
        w.Word(rwCs, w.StyleCount + (field.NoteContainer && field.NoteContainer->Endnote ? 2 : 1));
        w.PendingNoteField = field.Id;
        break;
    case fkNoteNumber: {
        const bool endnote = field.EnclosingAtStart && field.EnclosingAtStart->Endnote;
        w.Word(rwCs, w.StyleCount + (endnote ? 2 : 1));
        break;
    }
    default:
        return;
    }
    w.OpenFields.push_back(field.Id);
}

// A field that spans a section break closes its groups after the break, and readers
// drop what was set inside them: the section the text goes on in is stated again.
void RestateSectionAfterField(TRtfWriter& w, int32_t startParagraph, int32_t paragraphAfter)
{
    TDoc& doc = w.Doc();
    if (paragraphAfter < 0 || paragraphAfter >= doc.StoryCounts[siMainText] || startParagraph < 0 ||
        startParagraph >= doc.StoryCounts[siMainText])
        return;
    TSection* start = doc.SectionOfParagraph(startParagraph);
    TSection* after = doc.SectionOfParagraph(paragraphAfter);
    if (!start || !after || start == after || start->LastParagraph >= paragraphAfter)
        return;
    w.Word(rwSectd);
    WriteRtfSectionProperties(w, after->Id);
    WriteRtfSectionBreakKind(w, start->Id);
}

// paragraphAfter: the paragraph the text after the field's end belongs to; -1 when no
// section can follow (stories other than the main text, fields closed at the end).
void WriteFieldEnd(TRtfWriter& w, TField& field, int32_t paragraphAfter)
{
    const auto open = std::find(w.OpenFields.rbegin(), w.OpenFields.rend(), field.Id);
    if (open == w.OpenFields.rend())
        return;
    w.OpenFields.erase(std::next(open).base());
    switch (field.Kind) {
    case fkField: {
        w.SuppressText = false;
        w.Literal("}}}}");
        const TCharFormat inside = w.CurChar;
        const TParFormat insidePar = w.CurPar;
        w.CurChar = w.SavedChar.back();
        w.CurPar = w.SavedPar.back();
        w.SavedChar.pop_back();
        w.SavedPar.pop_back();
        const int32_t startParagraph = w.FieldStartParagraphs.back();
        w.FieldStartParagraphs.pop_back();
        w.CharDifferences(inside);
        w.ParFormatChange(insidePar);
        RestateSectionAfterField(w, startParagraph, paragraphAfter);
        break;
    }
    case fkBookmark:
        w.Literal("{\\*");
        w.Word(rwBkmkend);
        w.Literal(" ");
        w.TextWide(field.Instruction);
        w.Close();
        break;
    case fkNoteReference:
        if (w.PendingNoteField == field.Id) {
            w.PendingNoteField = 0;
            WriteNote(w, field);
        }
        w.Word(rwCs, w.StyleCount);
        break;
    case fkNoteNumber:
        w.Word(rwCs, w.StyleCount);
        break;
    default:
        break;
    }
}

void WriteParagraphs(TRtfWriter& w, const TTextRange& range, bool dropLastMark);

// Closes, innermost first, the fields opened after the first depth ones. A story is
// written without its final paragraph mark, so a field that ends after that mark is
// closed here: left open, its group would swallow everything written after the story.
void CloseFieldsOpenedSince(TRtfWriter& w, size_t depth)
{
    while (w.OpenFields.size() > depth)
        if (TField* field = w.Doc().FieldById(w.OpenFields.back()))
            WriteFieldEnd(w, *field, -1);
        else
            w.OpenFields.pop_back();
}

void WriteNote(TRtfWriter& w, TField& reference)
{
    TField* container = reference.NoteContainer;
    if (!container)
        return;
    const TCharFormat outerChar = w.CurChar;
    const TParFormat outerPar = w.CurPar;
    const int32_t outerCurrent = w.CurrentPar;
    w.Open();
    w.Word(rwFootnote);
    if (container->Endnote)
        w.Word(rwFtnalt);
    w.Word(rwPard);
    w.Word(rwPlain);
    w.Word(rwF, w.Doc().DefaultCharFormat[TCharAttr::Font]);
    w.Word(rwFs, w.Doc().DefaultCharFormat[TCharAttr::Size]);
    w.CurChar = w.Doc().DefaultCharFormat;
    w.CurPar = DefaultParFormat();
    const size_t openFields = w.OpenFields.size();
    WriteParagraphs(w, container->Range, true);
    CloseFieldsOpenedSince(w, openFields);
    w.CharDifferences(outerChar);
    w.Close();
    w.CurChar = outerChar;
    w.CurPar = outerPar;
    w.CurrentPar = outerCurrent;
}

void WriteParagraphs(TRtfWriter& w, const TTextRange& range, bool dropLastMark)
{
    TDoc& doc = w.Doc();
    const int32_t first = range.Start.Paragraph;
    const int32_t last = std::min(range.End.Paragraph, doc.ParCount() - 1);
    for (int32_t p = first; p <= last; ++p) {
        const int32_t from = p == first ? range.Start.Offset : 0;
        int32_t to = p == last ? range.End.Offset : doc.Par(p)->Length();
        if (p == last && dropLastMark)
            to = std::min(to, doc.Par(p)->Length() - 1);
        TParagraphWriter(w, p, from, to, p == last).Write();
        // Handed on in pieces: a long document's text would otherwise sit whole in the
        // writer and again in the output, and regrow the writer's buffer on the way.
        if (w.Out.size() >= static_cast<size_t>(SaveBufferMinimum))
            w.Flush();
        if (p < last) {
            w.Save().ProgressCount = p - first + 1;
            w.Save().UpdateSaveProgress();
        }
    }
}
} // namespace

namespace {
// The separator lines above notes; a bit of the document's setting switches off the
// lines of one kind of note.
void WriteNoteSeparators(TRtfWriter& w)
{
    const uint8_t setting = w.Doc().NoteSeparatorFlags;
    if (!w.Save().Footnotes && !w.Save().Endnotes && setting == 3)
        return;
    const struct
    {
        TRtfWordId Destination;
        TRtfWordId Character;
        uint8_t Bit;
    } separators[] = {
        { rwFtnsep, rwChftnsep, 1 },
        { rwFtnsepc, rwChftnsepc, 1 },
        { rwAftnsep, rwChftnsep, 2 },
        { rwAftnsepc, rwChftnsepc, 2 },
    };
    for (const auto& s : separators) {
        w.Literal("{\\*");
        w.Word(s.Destination);
        w.Word(rwPard);
        w.Word(rwPlain);
        if (setting & s.Bit)
            w.Word(s.Character);
        if (w.Compact)
            w.Literal("\\\r");
        else
            w.Word(rwPar);
        w.Close();
    }
}

// A range that holds the end of its first section carries that section's properties;
// one that stops inside it leaves them to the document it is pasted into.
void WriteStartSection(TRtfWriter& w, const TTextRange& range)
{
    TDoc& doc = w.Doc();
    const int32_t first = range.Start.Paragraph;
    if (first < 0 || first >= doc.StoryCounts[siMainText] || doc.Flag(dfExportingSelection))
        return;
    TSection* section = doc.SectionOfParagraph(first);
    if (!section)
        return;
    const int32_t last = section->LastParagraph;
    const bool coversEnd =
        range.End.Paragraph > last || (range.End.Paragraph == last && last < doc.ParCount() &&
                                       range.End.Offset >= doc.Par(last)->Length());
    if (coversEnd)
        WriteRtfSectionProperties(w, section->Id);
}
} // namespace

void WriteRtfContainerText(TRtfWriter& w, const TField& container)
{
    const TCharFormat outerChar = w.CurChar;
    const TParFormat outerPar = w.CurPar;
    const int32_t outerCurrent = w.CurrentPar;
    w.CurChar = w.Doc().DefaultCharFormat;
    w.CurPar = DefaultParFormat();
    const size_t openFields = w.OpenFields.size();
    WriteParagraphs(w, container.Range, true);
    CloseFieldsOpenedSince(w, openFields);
    w.CurChar = outerChar;
    w.CurPar = outerPar;
    w.CurrentPar = outerCurrent;
}

void WriteRtfBody(TRtfWriter& w)
{
    TDoc& doc = w.Doc();
    const TTextRange& range = w.Save().Options.Range;
    WriteStartSection(w, range);
    w.Word(rwFet, w.Save().Endnotes ? 1 : 0);
    WriteNoteSeparators(w);
    w.Word(rwPard);
    w.Word(rwPlain);
    w.Word(rwF, doc.DefaultCharFormat[TCharAttr::Font]);
    w.Word(rwFs, doc.DefaultCharFormat[TCharAttr::Size]);
    w.CurPar = DefaultParFormat();
    w.CurChar = doc.DefaultCharFormat;
    WriteParagraphs(w, range, false);
    // Fields the range cuts off are closed, innermost first.
    CloseFieldsOpenedSince(w, 0);
    if (w.Save().IsMemoryTarget())
        return;
    const int32_t last = std::min(range.End.Paragraph, doc.ParCount() - 1);
    if (last < 0)
        return;
    // A saved selection becomes a document of its own, whose text ends with a mark.
    const bool endsWithMark = doc.Flag(dfExportingSelection)
                                  ? !doc.Par(last)->IsTableParagraph()
                                  : range.End.Offset < doc.Par(last)->Length();
    if (endsWithMark)
        w.Word(rwPar);
}
