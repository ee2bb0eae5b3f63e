// Paragraph formatting words and tab stops.

#include "io/OpenState.h"
#include "io/ReaderRoutines.h"
#include "io/RtfActionsInternal.h"
#include "io/RtfReader.h"
#include "model/AutoList.h"
#include "model/Doc.h"
#include "model/Par.h"
#include "model/StyleList.h"
#include "model/TabManager.h"

#include <algorithm>
#include <cstdint>

namespace {

// Marker value kept in SpaceBefore or SpaceAfter for automatic spacing. SetAutoSpacing writes it,
// and clears it only when it is the value present.
constexpr int32_t AutoSpacing = -20;
// Stored by SetLineSpacing when a file gives 0 or 1000.
constexpr int32_t SingleLineSpacing = 240;
// Highest outline level kept. Any level outside 0 to 9 is stored as this value.
constexpr int32_t BodyTextLevel = 9;

// Every paragraph attribute this file sets is written here, so changing how attributes are stored
// needs one place.
void SetPar(TParFormat& format, TParAttr attr, int32_t value)
{
    format[attr] = value;
}

// "ls" outside the stylesheet names a list override number; the list that took it is
// the last one of the document that did.
void SetListFromOverride(TRtfReader& reader, TParFormat& format, int32_t number)
{
    // Walks ids downward from LastId so the latest list that took the number wins. Ids with no
    // list are skipped. When no list took the number, the format keeps its previous list.
    const TIdTable<TAutoList>& lists = reader.Doc.ListTable;
    for (int32_t id = lists.LastId(); id >= 1; --id) {
        const TAutoList* list = lists.Find(id);
        if (list == nullptr)
            continue;
        const std::vector<int32_t>& numbers = list->SourceNumbers;
        if (std::find(numbers.begin(), numbers.end(), number) != numbers.end()) {
            // The list's own id is stored, not the override number: override 3, taken by the list
            // with id 5, gives List 5.
            SetPar(format, TParAttr::List, list->Id);
            return;
        }
    }
}

void SetList(TRtfReader& reader, TParFormat& format, int32_t n)
{
    // Inside a list override definition the number is the override's own, at least 1 (0 or a
    // negative number becomes 1). The stylesheet keeps the raw number. Body text resolves it
    // through the lists read so far.
    if (reader.InListOverride)
        reader.OverrideNumber = std::max(1, n);
    else if (reader.StylesheetMode)
        SetPar(format, TParAttr::List, n);
    else
        SetListFromOverride(reader, format, n);
}

void SetStyle(TRtfReader& reader, TParFormat& format, int32_t n)
{
    // The stylesheet keeps the file's style number as given; body text maps it through
    // FindStyleByNumber to the document's style.
    if (reader.StylesheetMode)
        SetPar(format, TParAttr::Style, n);
    else
        SetPar(format, TParAttr::Style, FindStyleByNumber(*reader.Doc.Styles, n));
}

void ResetParagraph(TRtfReader& reader, TParFormat& format)
{
    // Widow control is then taken from the reader's document-wide default instead of the default
    // format.
    format = DefaultParFormat();
    format[TParAttr::WidowControl] = reader.WidowControlDefault;
    // Pending tab stops are dropped so that stops given before "\pard" do not reach the reset
    // paragraph.
    if (reader.Open.ReadingTabs)
        reader.Open.ReadingTabs->Clear();
}

void AddTabStop(TRtfReader& reader, int32_t position, int32_t kind, int32_t leader)
{
    // Without a ReadingTabs list the stop is dropped.
    if (reader.Open.ReadingTabs)
        reader.Open.ReadingTabs->Add(PackTabStop(position, kind, leader));
}

bool DispatchTabWord(TRtfReader& reader, const TRtfWordArgs& word)
{
    // Kind and leader words come before the position word and wait in PendingTabKind and
    // PendingTabLeader until "\tx" uses them.
    switch (word.Index) {
    case rwTqc:
        reader.PendingTabKind = taCenter;
        return true;
    case rwTqr:
        reader.PendingTabKind = taRight;
        return true;
    case rwTqdec:
        reader.PendingTabKind = taDecimal;
        return true;
    case rwJclisttab:
        reader.PendingTabKind = RtfListTabKind;
        return true;
    case rwTldot:
        reader.PendingTabLeader = tlDots;
        return true;
    case rwTlhyph:
        reader.PendingTabLeader = tlHyphens;
        return true;
    case rwTlul:
        reader.PendingTabLeader = tlUnderline;
        return true;
    case rwTx:
        // A list tab kind adds no stop. In every case kind and leader return to left and none, so
        // "\tqr\tldot\tx720\tx1440" gives a right stop with dots at 720 and a plain left stop at
        // 1440.
        if (reader.PendingTabKind != RtfListTabKind)
            AddTabStop(reader, word.N, reader.PendingTabKind, reader.PendingTabLeader);
        reader.PendingTabKind = taLeft;
        reader.PendingTabLeader = tlNone;
        return true;
    case rwTb:
        // A bar stop leaves the pending kind and leader in place for the next "\tx".
        AddTabStop(reader, word.N, taBar, tlNone);
        return true;
    default:
        return false;
    }
}

// The words that only switch a flag of the paragraph format on or off.
bool DispatchParFlagWord(const TRtfWordArgs& word, TParFormat& format)
{
    switch (word.Index) {
    case rwKeepn:
    case rwKeepnoff:
        // Each on/off pair shares a case, and the word's index picks 1 or 0.
        SetPar(format, TParAttr::KeepWithNext, word.Index == rwKeepn ? 1 : 0);
        return true;
    case rwKeep:
    case rwKeepoff:
        SetPar(format, TParAttr::KeepTogether, word.Index == rwKeep ? 1 : 0);
        return true;
    case rwPagebb:
    case rwPagebboff:
        SetPar(format, TParAttr::PageBreakBefore, word.Index == rwPagebb ? 1 : 0);
        return true;
    case rwWidctlpar:
    case rwNowidctlpar:
        SetPar(format, TParAttr::WidowControl, word.Index == rwWidctlpar ? 1 : 0);
        return true;
    case rwHyphpar:
        // The attribute is the inverse of the word: a value of 0 turns hyphenation off, so
        // NoHyphenate becomes 1.
        SetPar(format, TParAttr::NoHyphenate, word.V == 0 ? 1 : 0);
        return true;
    case rwContextualspace:
        SetPar(format, TParAttr::ContextualSpacing, word.V);
        return true;
    case rwQl:
    case rwQc:
    case rwQr:
    case rwQj:
        // Alignment codes: 0 left, 1 centred, 2 right, 3 justified.
        SetPar(format, TParAttr::Alignment,
               word.Index == rwQl   ? 0
               : word.Index == rwQc ? 1
               : word.Index == rwQr ? 2
                                    : 3);
        return true;
    default:
        return false;
    }
}

void SetAutoSpacing(TParFormat& format, TParAttr attr, int32_t n)
{
    // A value of 1 sets the marker. Any other value removes the marker but keeps an explicit
    // length, so "\sb120\sbauto0" keeps 120.
    if (n == 1)
        SetPar(format, attr, AutoSpacing);
    else if (format[attr] == AutoSpacing)
        SetPar(format, attr, 0);
}

void SetLineSpacing(TParFormat& format, int32_t n)
{
    // 0 and 1000 are how files say "single".
    const int32_t spacing = n == 0 || n == 1000 ? SingleLineSpacing : ClampImportLength(n);
    // Every other length passes through ClampImportLength.
    SetPar(format, TParAttr::LineSpacing, spacing);
    // The multiple is cleared so only an "\slmult" after this "\sl" can set it. The two words must
    // come in that order.
    SetPar(format, TParAttr::LineSpacingMultiple, 0);
}

void SetLineSpacingMultiple(TParFormat& format, int32_t n)
{
    // An exact spacing (negative) cannot be a multiple of lines.
    const bool exact = format[TParAttr::LineSpacing] < 0;
    // Reads the line spacing already set, so "\sl-240\slmult1" keeps the multiple at 0 while
    // "\sl360\slmult1" stores 1.
    SetPar(format, TParAttr::LineSpacingMultiple, n != 0 && exact ? 0 : n);
}

void SetInTable(TRtfReader& reader, TParFormat& format)
{
    // With tables flattened, "\intbl" is ignored and the paragraph stays ordinary.
    if (reader.Doc.Flag(dfFlattenTables))
        return;
    SetPar(format, TParAttr::InTable, 1);
    // The document is flagged so its tables are normalised once reading ends.
    reader.Doc.SetFlag(dfTablesNeedNormalisation, true);
}

} // namespace

bool DispatchRtfParWord(TRtfReader& reader, const TRtfWordArgs& word, TParFormat& format)
{
    // Tab words and flag words are tried first. A false return means the word is no paragraph
    // word, so the caller can try other groups of words.
    if (DispatchTabWord(reader, word) || DispatchParFlagWord(word, format))
        return true;
    const int32_t n = word.N;
    switch (word.Index) {
    case rwPard:
        ResetParagraph(reader, format);
        return true;
    case rwFi:
        // Indents and spaces all go through ClampImportLength.
        SetPar(format, TParAttr::FirstIndent, ClampImportLength(n));
        return true;
    case rwLi:
        SetPar(format, TParAttr::LeftIndent, ClampImportLength(n));
        return true;
    case rwRi:
        SetPar(format, TParAttr::RightIndent, ClampImportLength(n));
        return true;
    case rwSb:
        SetPar(format, TParAttr::SpaceBefore, ClampImportLength(n));
        return true;
    case rwSa:
        SetPar(format, TParAttr::SpaceAfter, ClampImportLength(n));
        return true;
    case rwSbauto:
        SetAutoSpacing(format, TParAttr::SpaceBefore, n);
        return true;
    case rwSaauto:
        SetAutoSpacing(format, TParAttr::SpaceAfter, n);
        return true;
    case rwSl:
        SetLineSpacing(format, n);
        return true;
    case rwSlmult:
        SetLineSpacingMultiple(format, n);
        return true;
    case rwS:
        SetStyle(reader, format, n);
        return true;
    case rwOutlinelevel:
        // For example, "\outlinelevel12" and "\outlinelevel-1" both store 9.
        SetPar(format, TParAttr::OutlineLevel, n >= 0 && n <= BodyTextLevel ? n : BodyTextLevel);
        return true;
    case rwLs:
        SetList(reader, format, n);
        return true;
    case rwIlvl:
        // Kept within 0 to ListLevelCount - 1, so "\ilvl20" stores the last level.
        SetPar(format, TParAttr::ListLevel, std::clamp(n, 0, ListLevelCount - 1));
        return true;
    case rwIntbl:
        SetInTable(reader, format);
        return true;
    default:
        return false;
    }
}
