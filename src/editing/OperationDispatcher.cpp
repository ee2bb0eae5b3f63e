#include "commands/MainFormServices.h"
#include "documents/DuvaveZidu.h"
#include "docwindow/DocFormServices.h"
#include "editing/Operation.h"
#include "foundation/CodePages.h"
#include "foundation/Memory.h"
#include "foundation/MessageDialog.h"
#include "foundation/Options.h"
#include "model/Doc.h"
#include "model/DocObject.h"
#include "model/Field.h"
#include "model/FieldInstructions.h"
#include "model/Formats.h"
#include "model/PostActions.h"
#include "model/Section.h"

#include <algorithm>
#include <array>
#include <optional>
#include <stdexcept>
#include <string>

namespace {

constexpr uint8_t LastOperationCode = 84;
constexpr uint8_t NoNameOverride = 255;


// A rebuilt index moves the text after it, so its entries can land on other pages
// than the ones it lists; each re-run fixes that, but a page boundary can make the
// entries flip back and forth between two layouts for ever. A few re-runs settle every
// ordinary case; past them the index stands as built.
constexpr int32_t MaxIndexReruns = 3;

// The argument array of one call. Each element points at one argument; a missing or
// nil element where the operation needs one ends the operation with an exception,
// never a read through a bad pointer.
class TArguments
{
public:
    explicit TArguments(std::span<void* const> elements) : m_elements(elements) {}

    void* At(size_t i) const { return i < m_elements.size() ? m_elements[i] : nullptr; }
    template <class T>
    T* Ptr(size_t i) const
    {
        return static_cast<T*>(At(i));
    }
    template <class T>
    T& Ref(size_t i) const
    {
        T* element = Ptr<T>(i);
        if (!element)
            throw std::invalid_argument("operation argument missing");
        return *element;
    }
    int32_t Int(size_t i) const { return Ref<int32_t>(i); }
    uint8_t Byte(size_t i) const { return Ref<uint8_t>(i); }
    uint16_t Word(size_t i) const { return Ref<uint16_t>(i); }
    const std::u16string& String(size_t i) const { return Ref<std::u16string>(i); }
    size_t Count() const { return m_elements.size(); }

private:
    std::span<void* const> m_elements;
};

// The index is built in page view, where its page numbers mean something; the user's
// own view comes back afterwards, also when the build fails.
class TPageViewScope
{
public:
    explicit TPageViewScope(TDoc& doc) : m_doc(doc) { doc.BeginTemporaryView(0); }
    TPageViewScope(const TPageViewScope&) = delete;
    TPageViewScope& operator=(const TPageViewScope&) = delete;
    ~TPageViewScope() { m_doc.EndTemporaryView(); }

private:
    TDoc& m_doc;
};

// What one call keeps between running the editing method and its follow-ups.
struct TCallState
{
    bool NoScroll { false };
    uint8_t Result { 1 }; // codes 5 and 21: the method's answer
    int32_t First { 0 };  // code 21: the sorted run
    int32_t Last { -1 };
    std::vector<TIndexEntryPage> IndexEntries; // code 81: before the build
    std::optional<TPageViewScope> PageView;    // code 81
    int32_t Count { 0 };                       // code 38: entries made
    TField* NewField { nullptr };
    TCharFormat FormatBefore;              // code 47
    std::vector<std::u16string> Bookmarks; // code 39
};

// Holds a state flag on for the methods an operation calls.
class TFlagScope
{
public:
    TFlagScope(TDoc& doc, TDocFlag flag) : m_doc(doc) { doc.PushFlagOn(flag); }
    TFlagScope(const TFlagScope&) = delete;
    TFlagScope& operator=(const TFlagScope&) = delete;
    ~TFlagScope() { m_doc.PopFlag(); }

private:
    TDoc& m_doc;
};

using TMethod = void (*)(TDoc&, const TArguments&, TCallState&, TOperation&);

TCompoundFragment* SelectionOf(TDoc& doc)
{
    return doc.Selection.get();
}

std::u16string WideName(const std::string& name)
{
    return AnsiToWide(name, GetDefaultCodePage());
}

bool AddName(std::vector<std::u16string>& names, const std::u16string& name)
{
    if (name.empty() || std::find(names.begin(), names.end(), name) != names.end())
        return false;
    names.push_back(name);
    return true;
}

// The bookmarks that belong to the table of contents at the selection: those its
// entries link to, and those that start exactly where it starts.
std::vector<std::u16string> CollectTocBookmarks(TDoc& doc)
{
    std::vector<std::u16string> names;
    TField* toc = doc.FieldAtSelection(fkField, ftToc);
    if (!toc)
        return names;
    const TTextRange range = toc->Range;
    TPooledFragment set(NewFragment());
    set->SetRange(range.Start.Paragraph, range.Start.Offset, range.End.Paragraph, range.End.Offset);
    std::vector<TField*> links;
    doc.CollectFieldsInFragment(*set, fkField, links, ftHyperlink);
    for (const TField* link : links) {
        if (!PositionInRange(link->Range.Start, range))
            continue;
        const THyperlinkParts target = ParseHyperlinkInstruction(link->Instruction);
        const std::u16string bookmark = WideName(target.Bookmark);
        if (target.Target.empty() && doc.FindBookmark(bookmark))
            AddName(names, bookmark);
    }
    std::vector<TField*> bookmarks;
    doc.CollectFieldsInFragment(*set, fkBookmark, bookmarks, -1);
    for (const TField* bookmark : bookmarks) {
        if (ComparePositions(bookmark->Range.Start, range.Start) == 0)
            AddName(names, bookmark->Instruction);
    }
    return names;
}

// The index entries with the pages their starts lie on, the whole text paginated.
std::vector<TIndexEntryPage> SnapshotIndexEntries(TDoc& doc)
{
    doc.PaginateAll();
    doc.UpdateIndexEntryList();
    std::vector<TIndexEntryPage> entries;
    entries.reserve(doc.IndexEntries.size());
    for (TField* entry : doc.IndexEntries) {
        TTextPosition start = entry->Range.Start;
        doc.LocatePosition(start);
        entries.push_back({ entry, start.Page });
    }
    return entries;
}

// The table of codes: each entry names its step and runs its editing method.
const std::array<TMethod, LastOperationCode + 1>& CodeTable()
{
    static const std::array<TMethod, LastOperationCode + 1> table = {
        // 0
        [](TDoc& d, const TArguments& a, TCallState& s, TOperation& op) {
            op.UndoName = 1;
            s.NoScroll = true;
            d.ChangePageSettings(a.Ref<TPageParams>(0), a.Ref<TTextRange>(1));
        },
        [](TDoc& d, const TArguments& a, TCallState&, TOperation& op) {
            op.UndoName = 5;
            d.FormatParagraphs(a.Ptr<TCompoundFragment>(0), a.Ptr<TTextRange>(1),
                               a.Ref<TParFormat>(2));
        },
        [](TDoc& d, const TArguments& a, TCallState&, TOperation& op) {
            op.UndoName = 9;
            d.FormatFont(a.Ptr<TCompoundFragment>(0), a.Ptr<TTextRange>(1), a.Ref<TCharFormat>(2),
                         a.Byte(3));
        },
        [](TDoc& d, const TArguments& a, TCallState&, TOperation& op) {
            op.UndoName = 9;
            d.StepCharAttribute(SelectionOf(d), nullptr, a.Int(0), a.Int(1));
        },
        [](TDoc& d, const TArguments&, TCallState&, TOperation& op) {
            op.UndoName = 10;
            d.ApplyFormatBrush();
        },
        // 5
        [](TDoc& d, const TArguments&, TCallState& s, TOperation& op) {
            op.UndoName = 4;
            s.NoScroll = true;
            s.Result = d.ShrinkPageCount();
        },
        [](TDoc& d, const TArguments& a, TCallState&, TOperation& op) {
            op.UndoName = 6;
            const TTabsRequest& tabs = a.Ref<TTabsRequest>(0);
            d.FormatTabs(tabs.DefaultTabInterval, tabs.TabTableIndex);
        },
        [](TDoc& d, const TArguments& a, TCallState&, TOperation& op) {
            const uint8_t character = a.Byte(2);
            op.UndoName = character == 0 ? 5 : 9;
            d.ResetToStyle(a.Ptr<TCompoundFragment>(0), a.Ptr<TTextRange>(1), character);
        },
        [](TDoc& d, const TArguments& a, TCallState&, TOperation& op) {
            const uint8_t kind = a.Byte(2);
            op.UndoName = kind == 6 || kind == 7 ? 58 : 5;
            d.StepParagraphFormat(a.Ptr<TCompoundFragment>(0), a.Ptr<TTextRange>(1), kind,
                                  a.Int(3));
        },
        [](TDoc& d, const TArguments& a, TCallState&, TOperation& op) {
            op.UndoName = 7;
            d.ApplyStyle(SelectionOf(d), nullptr, a.Int(0), a.Byte(1), nullptr, nullptr);
        },
        // 10
        [](TDoc& d, const TArguments& a, TCallState&, TOperation& op) {
            TFormatStyleListInfo& info = a.Ref<TFormatStyleListInfo>(0);
            op.UndoName = CarriesNewStyleList(info) ? 8 : 7;
            d.FormatStyleList(SelectionOf(d), nullptr, info);
        },
        [](TDoc& d, const TArguments& a, TCallState& s, TOperation& op) {
            op.UndoName = 27;
            s.NoScroll = true;
            d.UpdateStyleFromSelection(a.Int(0));
        },
        [](TDoc& d, const TArguments& a, TCallState&, TOperation& op) {
            op.UndoName = 15;
            d.PrepareTypingFormat(d.Caret, TDoc::TForceTyping::No);
            d.InsertMemoryAtCaret(a.Ref<TMemory>(0), a.Int(1), a.Word(2));
        },
        [](TDoc& d, const TArguments& a, TCallState&, TOperation& op) {
            op.UndoName = 15;
            d.PrepareTypingFormat(d.Caret, TDoc::TForceTyping::No);
            d.InsertAtCaret(a.Ref<TMemory>(0), a.Word(1));
        },
        [](TDoc& d, const TArguments& a, TCallState&, TOperation& op) {
            op.UndoName = 13;
            d.Paste(a.Ref<TPasteData>(0));
        },
        // 15
        [](TDoc& d, const TArguments&, TCallState&, TOperation& op) {
            op.UndoName = 13;
            TDuvaveZidu& zidu = GetDuvaveZidu();
            if (zidu.IsEmpty())
                return;
            TFlagScope flag(d, dfPastingDuvaveZidu);
            zidu.PasteInto(d);
        },
        [](TDoc& d, const TArguments& a, TCallState&, TOperation& op) {
            op.UndoName = 20;
            TFlagScope flag(d, dfWholeCellsDeletion);
            d.DeleteRange(a.Ptr<TCompoundFragment>(0), a.Ref<TTextPosition>(1),
                          a.Ref<TTextPosition>(2), a.Word(3));
        },
        [](TDoc& d, const TArguments& a, TCallState&, TOperation& op) {
            op.UndoName = 15;
            d.ReplaceRange(a.Ref<TTextPosition>(0), a.Ref<TTextPosition>(1), a.Ref<TMemory>(2),
                           a.Word(3));
        },
        [](TDoc& d, const TArguments& a, TCallState&, TOperation& op) {
            op.UndoName = 13;
            d.MoveOrCopyFragment(a.Ptr<TCompoundFragment>(0), a.Ref<TTextPosition>(1),
                                 a.Ref<TTextPosition>(2), a.Ref<TTextPosition>(3), a.Word(4));
        },
        [](TDoc& d, const TArguments& a, TCallState&, TOperation& op) {
            op.UndoName = 24;
            d.JoinParagraphs(a.Int(0), a.Int(1));
        },
        // 20
        [](TDoc& d, const TArguments& a, TCallState&, TOperation& op) {
            op.UndoName = 25;
            d.SplitParagraphsAtLines(a.Int(0), a.Int(1));
        },
        [](TDoc& d, const TArguments& a, TCallState& s, TOperation& op) {
            op.UndoName = 26;
            s.First = a.Int(0);
            s.Last = a.Int(1);
            s.Result = d.SortParagraphs(s.First, s.Last, a.Byte(2));
        },
        [](TDoc& d, const TArguments& a, TCallState&, TOperation& op) {
            op.UndoName = 59;
            d.MoveParagraphs(a.Int(0));
        },
        [](TDoc& d, const TArguments& a, TCallState&, TOperation& op) {
            op.UndoName = 36;
            d.FormatObjects(a.Ref<std::vector<TDocObjFormatParams>>(0),
                            a.Ptr<std::vector<TDocObject*>>(1));
        },
        [](TDoc& d, const TArguments& a, TCallState&, TOperation& op) {
            const uint8_t kind = a.Byte(2);
            op.UndoName = static_cast<uint8_t>(28 + std::min<uint8_t>(kind, 6));
            d.SetFlag(dfPaintDeferred, false);
            d.ConvertSelectionText(a.At(0), a.At(1), kind, a.Word(3), a.At(4));
        },
        // 25
        [](TDoc& d, const TArguments& a, TCallState&, TOperation& op) {
            op.UndoName = 40;
            d.ChangeDefaultLanguage(a.Int(0));
        },
        [](TDoc& d, const TArguments& a, TCallState&, TOperation& op) {
            op.UndoName = 41;
            d.AutocorrectTypedWord(a.Byte(0), a.At(1));
        },
        [](TDoc& d, const TArguments& a, TCallState&, TOperation& op) {
            op.UndoName = 41;
            d.AutocorrectRangeRule(a.Ref<TTextRange>(0), a.Byte(1));
        },
        [](TDoc& d, const TArguments& a, TCallState&, TOperation& op) {
            op.UndoName = 42;
            d.ChangeSectionFormat(a.Ref<TTextRange>(0), a.Ref<TSectionFormat>(1));
        },
        [](TDoc& d, const TArguments& a, TCallState&, TOperation& op) {
            op.UndoName = 43;
            d.InsertBookmark(a.String(0));
        },
        // 30
        [](TDoc& d, const TArguments& a, TCallState&, TOperation& op) {
            op.UndoName = 43;
            d.UpdateFieldList();
            if (TField* bookmark = d.FindBookmark(a.String(0)))
                d.DeleteField(bookmark);
        },
        [](TDoc& d, const TArguments& a, TCallState&, TOperation& op) {
            op.UndoName = 64;
            d.InsertIndexEntries(a.String(0));
        },
        [](TDoc& d, const TArguments& a, TCallState&, TOperation& op) {
            op.UndoName = 64;
            d.AutoMarkIndexEntries(a.Ref<std::vector<std::u16string>>(0),
                                   a.Ref<std::vector<std::u16string>>(1));
        },
        [](TDoc& d, const TArguments& a, TCallState&, TOperation& op) {
            op.UndoName = 0;
            d.EditFieldCode(a.Ref<TField>(0), a.String(1));
        },
        [](TDoc& d, const TArguments&, TCallState&, TOperation& op) {
            op.UndoName = 44;
            if (TField* link = d.FieldAtSelection(fkField, ftHyperlink))
                d.RemoveHyperlink(link);
        },
        // 35
        [](TDoc& d, const TArguments&, TCallState&, TOperation& op) {
            op.UndoName = 45;
            d.DeactivateHyperlinks();
        },
        [](TDoc& d, const TArguments& a, TCallState&, TOperation& op) {
            op.UndoName = 44;
            std::vector<TField*> links;
            d.CollectFieldsInFragment(*d.Selection, fkField, links, ftHyperlink);
            for (auto link = links.rbegin(); link != links.rend(); ++link)
                d.DeleteField(*link);
            d.InsertHyperlink(a.String(0), a.String(1));
        },
        [](TDoc& d, const TArguments&, TCallState&, TOperation& op) {
            op.UndoName = 44;
            d.ConvertHyperlinksToText();
        },
        [](TDoc& d, const TArguments& a, TCallState& s, TOperation& op) {
            op.UndoName = 46;
            s.Count = d.GenerateTOC(a.Ref<TGenerateTOC_Options>(0));
        },
        [](TDoc& d, const TArguments&, TCallState& s, TOperation& op) {
            op.UndoName = 48;
            s.Bookmarks = CollectTocBookmarks(d);
            d.RemoveTocField();
        },
        // 40
        [](TDoc& d, const TArguments& a, TCallState&, TOperation& op) {
            op.UndoName = 47;
            d.InsertFieldAtCaret(a.Ref<TField>(0));
        },
        [](TDoc& d, const TArguments& a, TCallState& s, TOperation& op) {
            op.UndoName = 47;
            s.NewField = d.InsertFieldOfType(a.Byte(0), a.String(1));
        },
        [](TDoc& d, const TArguments& a, TCallState&, TOperation& op) {
            op.UndoName = 49;
            d.UpdateFieldResults(a.Ptr<TCompoundFragment>(0), a.Ref<TTextRange>(1),
                                 a.Ref<TFieldTypeSet>(2));
        },
        [](TDoc& d, const TArguments& a, TCallState&, TOperation& op) {
            op.UndoName = 48;
            std::vector<TField*>& fields = a.Ref<std::vector<TField*>>(0);
            for (auto field = fields.rbegin(); field != fields.rend(); ++field)
                d.DeleteField(*field);
        },
        [](TDoc& d, const TArguments& a, TCallState&, TOperation& op) {
            op.UndoName = 50;
            d.ChangeSectionBreak(a.Int(0), a.Byte(1));
        },
        // 45
        [](TDoc& d, const TArguments&, TCallState&, TOperation& op) {
            op.UndoName = 52;
            d.HeadersFootersSameAsPrevious();
        },
        [](TDoc& d, const TArguments& a, TCallState&, TOperation& op) {
            op.UndoName = 42;
            d.AssignSectionFormat(a.Ref<TSection>(0), a.Ref<TSection>(1));
        },
        [](TDoc& d, const TArguments& a, TCallState& s, TOperation& op) {
            op.UndoName = 16;
            s.FormatBefore = d.CurrentCharFormat;
            d.InsertSymbol(a.Int(0), a.String(1), a.Byte(2));
        },
        [](TDoc& d, const TArguments& a, TCallState&, TOperation& op) {
            op.UndoName = 53;
            d.FormatPageNumbers(a.Ref<TPageNumbering>(0));
        },
        [](TDoc& d, const TArguments& a, TCallState&, TOperation& op) {
            op.UndoName = 54;
            d.AppendEnvelope(a.String(0), a.String(1), a.Byte(2));
        },
        // 50
        [](TDoc& d, const TArguments& a, TCallState&, TOperation& op) {
            op.UndoName = 57;
            d.SetHyphenationOptions(a.At(0));
        },
        [](TDoc& d, const TArguments& a, TCallState&, TOperation& op) {
            op.UndoName = 49;
            d.ChangeFieldFormats(a.At(0), a.Byte(1), a.At(2));
        },
        [](TDoc& d, const TArguments& a, TCallState&, TOperation& op) {
            op.UndoName = 58;
            d.ApplyListToSelection(a.Ref<TAutoList>(0));
        },
        [](TDoc& d, const TArguments&, TCallState&, TOperation& op) {
            op.UndoName = 58;
            d.RemoveListFromSelection();
        },
        [](TDoc& d, const TArguments& a, TCallState&, TOperation& op) {
            op.UndoName = 58;
            d.DeleteList(a.Ref<TAutoList>(0));
        },
        // 55
        [](TDoc& d, const TArguments& a, TCallState&, TOperation& op) {
            op.UndoName = 58;
            d.ApplyListCopy(a.Ref<TAutoList>(0));
        },
        [](TDoc& d, const TArguments& a, TCallState&, TOperation& op) {
            op.UndoName = 58;
            d.ConvertToManualList(a.Ref<TAutoList>(0));
        },
        [](TDoc& d, const TArguments& a, TCallState&, TOperation& op) {
            op.UndoName = 36;
            d.ProcessImages(a.Byte(0));
        },
        [](TDoc& d, const TArguments& a, TCallState&, TOperation& op) {
            op.UndoName = 58;
            d.StepListNumberSize(a.Byte(0) != 0, a.Ref<bool>(1), true);
        },
        [](TDoc& d, const TArguments& a, TCallState&, TOperation& op) {
            op.UndoName = 58;
            d.ChangeListFormat(a.Ref<TAutoList>(0), a.Ref<TAutoList>(1));
        },
        // 60
        [](TDoc& d, const TArguments& a, TCallState&, TOperation& op) {
            op.UndoName = 60;
            d.InsertNote(a.Ref<TInsertNote_Options>(0));
        },
        [](TDoc& d, const TArguments& a, TCallState&, TOperation& op) {
            op.UndoName = 60;
            d.ConvertNotes(a.Ref<std::vector<TField*>>(0));
        },
        [](TDoc& d, const TArguments& a, TCallState&, TOperation& op) {
            op.UndoName = 62;
            d.InsertTable(a.Int(0), a.Int(1), a.At(2), 0);
        },
        [](TDoc& d, const TArguments&, TCallState&, TOperation& op) {
            op.UndoName = 62;
            d.GoToNextCell();
        },
        [](TDoc& d, const TArguments& a, TCallState&, TOperation& op) {
            op.UndoName = 62;
            d.FormatRows(a.At(0));
        },
        // 65
        [](TDoc& d, const TArguments&, TCallState&, TOperation& op) {
            op.UndoName = 62;
            d.MergeCells();
        },
        [](TDoc& d, const TArguments&, TCallState&, TOperation& op) {
            op.UndoName = 62;
            d.SplitCells();
        },
        [](TDoc& d, const TArguments&, TCallState&, TOperation& op) {
            op.UndoName = 62;
            d.SplitTable();
        },
        [](TDoc& d, const TArguments& a, TCallState&, TOperation& op) {
            op.UndoName = 62;
            d.DeleteTablePart(a.Byte(0));
        },
        [](TDoc& d, const TArguments&, TCallState&, TOperation& op) {
            op.UndoName = 62;
            d.DistributeRows();
        },
        // 70
        [](TDoc& d, const TArguments&, TCallState&, TOperation& op) {
            op.UndoName = 62;
            d.DistributeColumns();
        },
        [](TDoc& d, const TArguments&, TCallState&, TOperation& op) {
            op.UndoName = 62;
            d.InsertRowOrColumnAt();
        },
        [](TDoc& d, const TArguments&, TCallState&, TOperation& op) {
            op.UndoName = 62;
            d.InsertRows(1);
        },
        [](TDoc& d, const TArguments&, TCallState&, TOperation& op) {
            op.UndoName = 62;
            d.InsertRows(0);
        },
        [](TDoc& d, const TArguments&, TCallState&, TOperation& op) {
            op.UndoName = 62;
            d.InsertColumns(1);
        },
        // 75
        [](TDoc& d, const TArguments&, TCallState&, TOperation& op) {
            op.UndoName = 62;
            d.InsertColumns(0);
        },
        [](TDoc& d, const TArguments& a, TCallState&, TOperation& op) {
            op.UndoName = 62;
            d.InsertCells(a.Byte(0));
        },
        [](TDoc& d, const TArguments& a, TCallState&, TOperation& op) {
            op.UndoName = 41;
            d.JoinWithPrecedingTable(a.Int(0));
        },
        [](TDoc& d, const TArguments&, TCallState&, TOperation& op) {
            op.UndoName = 62;
            d.TableToText();
        },
        [](TDoc& d, const TArguments& a, TCallState&, TOperation& op) {
            op.UndoName = 62;
            d.TextToTable(a.Int(0), a.Int(1), a.Int(2));
        },
        // 80
        [](TDoc& d, const TArguments& a, TCallState&, TOperation& op) {
            op.UndoName = 63;
            d.ChangeDocumentProperties(a.Ref<TDocProps>(0));
        },
        [](TDoc& d, const TArguments& a, TCallState& s, TOperation& op) {
            op.UndoName = 64;
            const std::u16string& instruction = a.String(0);
            s.IndexEntries = SnapshotIndexEntries(d);
            d.GenerateIndex(instruction, s.IndexEntries);
        },
        [](TDoc& d, const TArguments& a, TCallState&, TOperation& op) {
            op.UndoName = 65;
            d.ToggleSelectionLock(a.At(0));
        },
        [](TDoc& d, const TArguments& a, TCallState&, TOperation& op) {
            op.UndoName = 42;
            d.SetNoteSeparator(a.Byte(0));
        },
        [](TDoc& d, const TArguments&, TCallState&, TOperation& op) {
            op.UndoName = 0;
            d.OvertypeMultipleSelection();
        },
    };
    return table;
}

// Undoes what the step recorded so far, the last change first, so that a failing
// editing method leaves the text as it found it.
void RollBack(TOperation& step)
{
    while (!step.SubOperations.empty()) {
        try {
            step.SubOperations.back()->Undo();
        } catch (...) {
            // The earlier changes may lean on this one: leave them alone. The
            // sensitive-operation mark lets the application offer an emergency save.
            return;
        }
        step.SubOperations.pop_back();
    }
}

// Runs a nested operation as a part of the step just recorded: one undo takes both
// back.
void PerformJoined(TDoc& doc, uint8_t code, uint8_t undoName, std::span<void* const> arguments)
{
    doc.UndoNameOverride = undoName;
    doc.PerformOperation(code, arguments);
    doc.UndoNameOverride = NoNameOverride;
    if (doc.Flag(dfStepRecorded)) {
        if (TOperation* last = doc.LastStep())
            last->Join = 1;
    } else {
        doc.SetFlag(dfStepRecorded, true);
    }
}

void UpdateFieldsJoined(TDoc& doc, TTextRange range, TFieldTypeSet types, uint8_t undoName)
{
    // The fragment element is nil: the method works on the range.
    void* arguments[] = { nullptr, &range, &types };
    PerformJoined(doc, 42, undoName, arguments);
}

void FollowUpToc(TDoc& doc, const TCallState& state)
{
    if (state.Count <= 0)
        return;
    TTextPosition before = doc.Caret;
    before.Offset = std::max(0, before.Offset - 1);
    TTextRange tocRange;
    if (!doc.FindFieldAt(before, &tocRange, ftToc, fkField))
        return;
    std::vector<TField*> fields;
    TPooledFragment set(NewFragment());
    set->SetRange(tocRange.Start.Paragraph, tocRange.Start.Offset, tocRange.End.Paragraph,
                  tocRange.End.Offset);
    doc.CollectFieldsInFragment(*set, fkField, fields, ftPageRef);
    if (fields.empty())
        return;
    if (TField* bookmark = doc.FindBookmark(
            WideName(ParsePageRefInstruction(fields.back()->Instruction).Bookmark)))
        doc.EnsureParagraphLaidOut(bookmark->Range.Start.Paragraph);
    TFieldTypeSet types;
    types.set(ftPageRef);
    UpdateFieldsJoined(doc, tocRange, types, 46);
}

void FollowUpNewField(TDoc& doc, const TCallState& state)
{
    if (!state.NewField)
        return;
    TTextRange range = state.NewField->Range;
    TFieldTypeSet types;
    types.set(state.NewField->TypeCode);
    UpdateFieldsJoined(doc, range, types, 47);
    range = state.NewField->Range;
    if (TOperation* last = doc.LastStep())
        last->CaretAfter = range.End;
    doc.SetCursorPos(range.End.Paragraph, range.End.Offset, 0, 0);
}

void FollowUpSymbol(TDoc& doc, TCallState& state)
{
    TEditOptions& options = GetOptions().Edit;
    const uint16_t saved = options.Flags;
    options.Flags &= static_cast<uint16_t>(~TEditOptions::efFmtWithoutSel);
    struct TRestore
    {
        TEditOptions& Options;
        uint16_t Flags;
        ~TRestore() { Options.Flags = Flags; }
    } restore { options, saved };
    TCompoundFragment* fragment = doc.Selection.get();
    uint8_t flags = 0;
    void* arguments[] = { fragment, nullptr, &state.FormatBefore, &flags };
    PerformJoined(doc, 2, 16, arguments);
}

// The sections whose page numbers follow a change of the page-number format.
void FollowUpPageNumbers(TDoc& doc)
{
    TSection* first = nullptr;
    TSection* last = nullptr;
    if (doc.EditedHeaderFooter && doc.EditedPage >= 0) {
        first = last = doc.SectionOfPage(doc.EditedPage);
    } else if (doc.HasSelection()) {
        first = doc.SectionOfParagraph(doc.Selection->Item(0).Start.Paragraph);
        last = doc.SectionOfParagraph(doc.Selection->Item(0).End.Paragraph);
    } else {
        first = last = doc.SectionOfParagraph(doc.Caret.Paragraph);
    }
    if (!first || !last)
        return;
    doc.UpdateSectionBounds();
    TTextRange range;
    const int32_t lastParagraph = std::min(last->LastParagraph, doc.ParCount() - 1);
    MakeRange(first->FirstParagraph, 0, lastParagraph,
              std::max(0, doc.Par(lastParagraph)->Length() - 1), range);
    TFieldTypeSet types;
    types.set(ftPage);
    types.set(ftPageRef);
    UpdateFieldsJoined(doc, range, types, 53);
}

void RunFollowUps(TDoc& doc, uint8_t code, TCallState& state)
{
    switch (code) {
    case 2:
    case 25:
        doc.InvalidateSpellState();
        break;
    case 38:
        FollowUpToc(doc, state);
        break;
    case 41:
        FollowUpNewField(doc, state);
        break;
    case 47:
        FollowUpSymbol(doc, state);
        break;
    case 48:
        FollowUpPageNumbers(doc);
        break;
    default:
        break;
    }
}

void OfferBookmarkRemoval(TDoc& doc, const TCallState& state)
{
    if (state.Bookmarks.empty())
        return;
    const int32_t answer = MessageDialogOptional(
        "Pelorind is removing a Table of Contents.\r\rWould you like the corresponding "
        "bookmarks to be removed too?",
        mtConfirm, 16);
    if (answer != mrYes)
        return;
    for (std::u16string name : state.Bookmarks) {
        void* arguments[] = { &name };
        PerformJoined(doc, 30, 48, arguments);
    }
}

// The paragraphs of the sorted run, from the second on, whose text repeats the one
// before them.
std::vector<int32_t> CollectDuplicateParagraphs(const TDoc& doc, int32_t first, int32_t last)
{
    std::vector<int32_t> duplicates;
    first = std::max(first, 0);
    last = std::min(last, doc.ParCount() - 1);
    for (int32_t p = first + 1; p <= last; ++p) {
        if (SameCharacterCodes(*doc.Par(p - 1), *doc.Par(p)))
            duplicates.push_back(p);
    }
    return duplicates;
}

void OfferDuplicateSelection(TDoc& doc, const TCallState& state)
{
    if (state.Result != 1)
        return;
    const std::vector<int32_t> duplicates =
        CollectDuplicateParagraphs(doc, state.First, state.Last);
    if (duplicates.empty())
        return;
    const int32_t answer = MessageDialogOptional(
        "The current selection includes several paragraphs with identical text. Would you "
        "like Pelorind to select all the duplicate items?",
        mtConfirm, 43);
    if (answer != mrYes)
        return;
    doc.SetCursorPos(duplicates.front(), 0, 0, TDoc::scRemoveSelection);
    TCompoundFragment& selection = *doc.Selection;
    for (size_t i = 0; i < duplicates.size(); ++i) {
        const int32_t p = duplicates[i];
        TTextRange range;
        MakeRange(p, 0, p, doc.Par(p)->Length(), range);
        if (i == 0)
            selection.SetRange(p, 0, p, doc.Par(p)->Length());
        else
            selection.Insert(selection.Count(), range);
    }
    doc.NormalizeSelection(selection);
    doc.UpdateCurrentFormat();
    if (TMainFormServices* mainForm = GetMainForm())
        mainForm->RequestUpdate();
    doc.Repaint();
}

// Nested re-runs of the index build: each runs inside the after-step of the one before.
int32_t g_indexRerunDepth = 0;

void RebuildMovedIndex(TDoc& doc, TCallState& state, std::span<void* const> arguments)
{
    const bool moved = SnapshotIndexEntries(doc) != state.IndexEntries;
    state.IndexEntries.clear();
    state.PageView.reset();
    doc.ArrangePages();
    doc.Repaint();
    if (!moved || g_indexRerunDepth >= MaxIndexReruns)
        return;
    // The caret stands after the index: the re-run finds the index there and
    // replaces it.
    const int32_t before = std::max(0, doc.Caret.Paragraph - 1);
    doc.SetCursorPos(before, std::max(0, doc.Par(before)->Length() - 1), 0,
                     TDoc::scRemoveSelection);
    ++g_indexRerunDepth;
    struct TDepth
    {
        ~TDepth() { --g_indexRerunDepth; }
    } depth;
    // The re-run's own re-run comes back before this one could mark its step as
    // joined, so the step is found by its place, not as the last of the history.
    const auto place = static_cast<size_t>(doc.UndoPosition + 1);
    doc.UndoNameOverride = 64;
    doc.PerformOperation(81, arguments.first(std::min<size_t>(arguments.size(), 1)));
    doc.UndoNameOverride = NoNameOverride;
    if (place < doc.History.size() && doc.Flag(dfStepRecorded))
        doc.History[place]->Join = 1;
    doc.SetFlag(dfStepRecorded, true);
}

void RunAfterSteps(TDoc& doc, uint8_t code, TCallState& state, std::span<void* const> arguments)
{
    switch (code) {
    case 2:
    case 3:
    case 7:
        if (doc.Flag(dfCaretFollowsFont)) {
            if (doc.DocForm)
                doc.DocForm->RecreateCaret();
            if (TMainFormServices* mainForm = GetMainForm())
                mainForm->UpdateUI();
        }
        break;
    case 5:
        if (state.Result == 0) {
            doc.Repaint();
            ShowInformation("Cannot shrink page count.");
        }
        break;
    case 14:
    case 18:
        if (!doc.Flag(dfKeepStatusText)) {
            if (TMainFormServices* mainForm = GetMainForm())
                mainForm->ClearStatusText();
        }
        break;
    case 38:
        if (state.Count <= 0)
            ShowInformation(
                "Pelorind found no paragraph associated with \"Heading\" styles in this "
                "document.\rThe Table Of Contents for this document could not be created.\r\r"
                "Note: Pelorind scans for \"Heading\" styles starting from current cursor "
                "position\rdown to end of documents, or till another Table Of Contents is "
                "encountered.\rYou might need to re-position the cursor to a proper location,\r"
                "or create \"Heading\" style associations for this document.");
        break;
    case 39:
        OfferBookmarkRemoval(doc, state);
        break;
    case 21:
        OfferDuplicateSelection(doc, state);
        break;
    case 66:
        PerformJoined(doc, 69, 62, {});
        break;
    case 81:
        RebuildMovedIndex(doc, state, arguments);
        break;
    default:
        break;
    }
}

// Restores on every path what the call changed of the document's state flags, and
// ends the sensitive-operation mark.
class TCallScope
{
public:
    explicit TCallScope(TDoc& doc) : m_doc(doc), m_flagDepth(doc.FlagDepth())
    {
        BeginSensitiveOperation(&doc);
        doc.PushFlagOn(dfOperationRunning);
        doc.PushFlagOn(dfPaintDeferred);
    }
    TCallScope(const TCallScope&) = delete;
    TCallScope& operator=(const TCallScope&) = delete;
    ~TCallScope()
    {
        // Whatever the editing method pushed and could not pop goes too.
        m_doc.PopFlags(m_doc.FlagDepth() - m_flagDepth);
        m_doc.SetFlag(dfRepaintDeferred, false);
        EndSensitiveOperation();
    }

private:
    TDoc& m_doc;
    int32_t m_flagDepth;
};

// Opens the step as the document's open operation until it is closed.
class TOpenStep
{
public:
    TOpenStep(TDoc& doc, TOperation& step) : m_doc(doc) { doc.BeginOperation(&step); }
    TOpenStep(const TOpenStep&) = delete;
    TOpenStep& operator=(const TOpenStep&) = delete;
    ~TOpenStep() { Close(); }
    void Close()
    {
        if (m_open)
            m_doc.EndOperation();
        m_open = false;
    }

private:
    TDoc& m_doc;
    bool m_open { true };
};

} // namespace

void TDoc::PerformOperation(uint8_t code, std::span<void* const> arguments)
{
    TCallState state;
    // Taken now, so that an operation nested in the editing method cannot take the
    // caller's name for its own step.
    const uint8_t nameOverride = UndoNameOverride;
    UndoNameOverride = NoNameOverride;
    // Begun before the call's own flags, so that it outlasts them until the after-step.
    if (code == 81 && ViewMode != 0)
        state.PageView.emplace(*this);
    {
        TCallScope scope(*this);
        SetFlag(dfStepRecorded, false);
        SetFlag(dfRecreateCaret, false);
        if (!Flag(dfKeepLabelSelection))
            SetFlag(dfSelectionCoversLabels, false);

        auto step = std::make_unique<TOperation>(*this, 0);
        {
            TOpenStep open(*this, *step);
            try {
                if (code <= LastOperationCode)
                    CodeTable()[code](*this, TArguments(arguments), state, *step);
            } catch (...) {
                open.Close();
                RollBack(*step);
                // The step is freed with what remains of it; the rolled-back text
                // needs laying out again like any change.
                step.reset();
                throw;
            }
        }
        if (Flag(dfRepaintDeferred)) {
            if (DocForm)
                DocForm->RefreshRulers();
            if (TMainFormServices* mainForm = GetMainForm())
                mainForm->RequestDeferredRepaint();
        }
        if (!step->IsEmpty() && !Flag(dfHidden)) {
            step->SnapshotFieldResultsAfter();
            if (state.NoScroll)
                PushFlagOn(dfNoCaretScroll);
            FinishOperation();
            if (state.NoScroll)
                PopFlag();
            if (nameOverride != NoNameOverride)
                step->UndoName = nameOverride;
            PushOperation(std::move(step));
            SetFlag(dfStepRecorded, true);
            SetFlag(dfUntouched, false);
            RunFollowUps(*this, code, state);
            SetFlag(dfStepRecorded, true);
        }
        // Otherwise the step is dropped: it is empty, or the document is hidden and
        // keeps no history (its changes stand).
    }
    RunAfterSteps(*this, code, state, arguments);
    if (Flag(dfRecreateCaret) && DocForm)
        DocForm->RecreateCaret();
}
