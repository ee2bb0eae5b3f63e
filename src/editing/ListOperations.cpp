/*
 * Carries out list commands on a document. These apply a list to the selected paragraphs, remove
 * it, delete it from paragraphs and styles, apply a copy of it, turn labels into typed text, step
 * label sizes, change a list's definition, join the lists in AddedLists with neighbouring lists,
 * and edit a style's list through an editor callback. Paragraph changes go through
 * FormatParagraphRun, which gives a format to whole paragraphs, and adjacent paragraphs sharing a
 * style and level get one call. Commands that select paragraphs for their own steps hold the
 * user's caret and selection in TSavedSelection, then end with KeepCaretAndSelection or set the
 * post actions. The editor callback is global state set by SetListFormatEditor.
 */
#include "editing/ListSubOperations.h"
#include "editing/OperationRequests.h"
#include "editing/StyleListOperation.h"
#include "foundation/Memory.h"
#include "foundation/NumberTexts.h"
#include "foundation/ScopeGuard.h"
#include "model/AutoList.h"
#include "model/Doc.h"
#include "model/DocObject.h"
#include "model/EditingFlags.h"
#include "model/EditingHelpers.h"
#include "model/FontManager.h"
#include "model/ListFormatDialog.h"
#include "model/ListSupport.h"
#include "model/PostActions.h"
#include "model/PushedFlags.h"
#include "model/Style.h"
#include "model/StyleList.h"
#include "platform/Fonts.h"
#include "platform/Locale.h"

#include <algorithm>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace {

// Longest typed label (characters before its tab or blank) that is recognised.
constexpr int32_t MaxTypedLabelLength = 12;

TListFormatEditor g_listFormatEditor = nullptr;

// The range runs from offset 0 of first to the full length of last, so every paragraph in the run
// is covered up to its end.
void FormatParagraphRun(TDoc& doc, int32_t first, int32_t last, const TParFormat& format)
{
    TTextRange range;
    MakeRange(first, 0, last, doc.Par(last)->Length(), range);
    doc.FormatParagraphs(nullptr, &range, format);
}

// A symbol font, or a font of a family whose installed face is a symbol font.
bool IsSymbolFontOrFamily(int32_t font)
{
    // A font whose registered family has the symbol charset also counts, even when the font itself
    // is not a symbol font.
    if (IsSymbolFont(font))
        return true;
    const TRegFont* registered = GetFontManager().RegFont(font);
    const TFontFamily* family = registered ? GetFontManager().FamilyOf(*registered) : nullptr;
    return family && family->Charset == csSymbol;
}

bool IsSeparatorCode(uint8_t code)
{
    return code == ccTab || code == ' ';
}

bool IsTypedBullet(TDoc& doc, int32_t paragraph)
{
    const TPar& par = *doc.Par(paragraph);
    // A paragraph of length 1 or less holds only its mark and has no label.
    if (par.Length() <= 1)
        return false;
    TCharFormat format;
    doc.GetCharFormatInPar(paragraph, 0, format);
    if (IsSymbolFontOrFamily(format[TCharAttr::Font]))
        return true;
    switch (par.CodeAt(0)) {
    case ccEmDash:
    case ccEnDash:
    case '*':
    case '-':
    case '>':
        return true;
    case ccUnicodeChar: {
        // A Unicode character counts as a bullet only when it lies in the private-use range 0xE000
        // to 0xF8FF.
        const char16_t c = doc.WideCharAt(paragraph, 0);
        return c >= 0xE000 && c <= 0xF8FF;
    }
    default:
        return false;
    }
}

// How many positions at the paragraph's start are a typed list label with its
// separator; 0 when there is none.
int32_t TypedLabelLength(TDoc& doc, int32_t paragraph)
{
    const TPar& par = *doc.Par(paragraph);
    const int32_t textLength = par.Length() - 1;
    // The bullet case is a bullet, a tab or blank, and then an alphanumeric character, which gives
    // a label length of 2. At least three characters are needed for this.
    if (IsTypedBullet(doc, paragraph) && textLength >= 3 && IsSeparatorCode(par.CodeAt(1)) &&
        IsAlphaNumericW(doc.WideCharAt(paragraph, 2)))
        return 2;
    int32_t separator = -1;
    // Looks for the first separator within positions 0 to MaxTypedLabelLength. A separator at
    // position 0 has no label in front of it and gives 0.
    for (int32_t p = 0; p < textLength && p <= MaxTypedLabelLength; ++p) {
        if (IsSeparatorCode(par.CodeAt(p))) {
            separator = p;
            break;
        }
    }
    if (separator <= 0)
        return 0;
    std::u16string label;
    for (int32_t p = 0; p < separator; ++p)
        label.push_back(doc.WideCharAt(paragraph, p));
    TTypedListLabel parsed;
    // The result includes the separator. For example, if ParseTypedListLabel accepts "1." in "1.
    // Text", the blank at position 2 gives 3.
    return ParseTypedListLabel(label, parsed) ? separator + 1 : 0;
}

// After count positions at the start of the paragraph went: positions in it move back.
void ShiftForDeletion(TTextPosition& position, int32_t paragraph, int32_t count)
{
    // Clamps at 0, so a position inside the deleted label moves to the paragraph start.
    if (position.Paragraph == paragraph)
        position.Offset = std::max(0, position.Offset - count);
}

// The typed label of a paragraph that becomes a list paragraph goes: the list shows
// its own label. Caret and selection follow the text.
void RemoveTypedLabel(TDoc& doc, int32_t paragraph, TTextPosition& caret,
                      TCompoundFragment& selection)
{
    const int32_t count = TypedLabelLength(doc, paragraph);
    if (count == 0)
        return;
    doc.DeleteRange(nullptr, PositionAt(paragraph, 0), PositionAt(paragraph, count), 0);
    ShiftForDeletion(caret, paragraph, count);
    for (int32_t i = 0; i < selection.Count(); ++i) {
        ShiftForDeletion(selection.Item(i).Start, paragraph, count);
        ShiftForDeletion(selection.Item(i).End, paragraph, count);
    }
    // The shifted caret and selection are written back at once, so the next paragraph's deletion
    // and the caller work from current positions.
    doc.Caret = caret;
    doc.Selection->CopyRanges(selection);
    doc.UpdateCurrentFormat();
}

// A nine-level list turns distinct indentation steps of unlisted paragraphs into
// outline levels, provided there are at least two steps and no more than the levels
// below the last.
void AssignLevelsByIndent(TDoc& doc, const std::vector<TParagraphSpan>& spans)
{
    // Only paragraphs that are not listed and whose style carries no list count. Each paragraph's
    // indent is its first indent plus its left indent.
    std::vector<int32_t> paragraphs;
    std::set<int32_t> indents;
    for (const TParagraphSpan& span : spans) {
        for (int32_t p = span.First; p <= span.Last; ++p) {
            if (ListOfParagraph(doc, p) || ParagraphStyleCarriesList(doc, p))
                continue;
            const TParFormat& format = doc.Par(p)->Format;
            paragraphs.push_back(p);
            indents.insert(format[TParAttr::FirstIndent] + format[TParAttr::LeftIndent]);
        }
    }
    // Fewer than two distinct indents, or more than eight, leave all levels unchanged.
    if (indents.size() < 2 || indents.size() > 8)
        return;
    const std::vector<int32_t> sorted(indents.begin(), indents.end());
    for (int32_t p : paragraphs) {
        const TParFormat& format = doc.Par(p)->Format;
        const auto at =
            std::lower_bound(sorted.begin(), sorted.end(),
                             format[TParAttr::FirstIndent] + format[TParAttr::LeftIndent]);
        TParFormat level = UnsetParFormat();
        // The level is the indent's rank among the distinct indents. For example, indents 0, 720
        // and 1440 give levels 0, 1 and 2.
        level[TParAttr::ListLevel] = static_cast<int32_t>(at - sorted.begin());
        FormatParagraphRun(doc, p, p, level);
    }
}

// The story range that the neighbour searches of a paragraph go through: the header or
// footer being edited when the caret is in it.
void ListStoryBounds(TDoc& doc, int32_t paragraph, int32_t& first, int32_t& last)
{
    const int32_t story = doc.StoryOfParagraph(paragraph);
    // GetStoryRange is used only when the paragraph shares the caret's story and lies inside that
    // range. Otherwise the bounds are the whole story.
    if (story == doc.StoryOfParagraph(doc.Caret.Paragraph)) {
        const TTextRange range = doc.GetStoryRange();
        first = range.Start.Paragraph;
        last = range.End.Paragraph;
        if (paragraph >= first && paragraph <= last)
            return;
    }
    first = doc.StoryFirst(story);
    last = doc.StoryLast(story);
}

// The list format of a run: the list, and the indents that the list's paragraphs
// already agree on, else those of the list level.
TParFormat RunFormat(TDoc& doc, const TAutoList& list, int32_t level)
{
    TParFormat format = UnsetParFormat();
    format[TParAttr::List] = list.Id;
    const TListLevel& record = *list.Level(level);
    format[TParAttr::FirstIndent] = record.ParFormat[TParAttr::FirstIndent];
    format[TParAttr::LeftIndent] = record.ParFormat[TParAttr::LeftIndent];

    int32_t first = 0;
    int32_t last = -1;
    // The neighbour search uses the caret's story. The caret paragraph is clamped, so a caret past
    // the last paragraph still names a valid one.
    ListStoryBounds(doc, std::clamp(doc.Caret.Paragraph, 0, doc.ParCount() - 1), first, last);
    bool found = false;
    int32_t firstIndent = 0;
    int32_t leftIndent = 0;
    for (int32_t p = first; p <= last; ++p) {
        const TPar& par = *doc.Par(p);
        if (par.Format[TParAttr::List] != list.Id || ListLevelOfParagraph(list, par) != level)
            continue;
        const int32_t f = par.Format[TParAttr::FirstIndent];
        const int32_t l = par.Format[TParAttr::LeftIndent];
        // At the first disagreement, the level's own indents are returned. Indents are taken from
        // the paragraphs only when every paragraph of this list and level agrees.
        if (found && (f != firstIndent || l != leftIndent))
            return format;
        found = true;
        firstIndent = f;
        leftIndent = l;
    }
    if (found) {
        format[TParAttr::FirstIndent] = firstIndent;
        format[TParAttr::LeftIndent] = leftIndent;
    }
    return format;
}

// The indents a paragraph run gets back when it leaves its list: those of an unlisted
// neighbour of the same style, else the style's own.
void NeighbourIndents(TDoc& doc, int32_t firstPar, int32_t lastPar, TParFormat& format)
{
    const int32_t style = doc.Par(firstPar)->Format[TParAttr::Style];
    int32_t first = 0;
    int32_t last = -1;
    ListStoryBounds(doc, firstPar, first, last);
    const auto qualifies = [&](int32_t p) {
        return p >= first && p <= last && !ListOfParagraph(doc, p) &&
               doc.Par(p)->Format[TParAttr::Style] == style;
    };
    int32_t neighbour = -1;
    // The nearest qualifying paragraph before the run is taken first.
    for (int32_t p = firstPar - 1; p >= first && neighbour < 0; --p) {
        if (qualifies(p))
            neighbour = p;
    }
    // A match before the run that is not directly adjacent gives way to the paragraph directly
    // after the run, when that one qualifies.
    if (neighbour >= 0 && neighbour != firstPar - 1 && qualifies(lastPar + 1))
        neighbour = lastPar + 1;
    for (int32_t p = lastPar + 1; p <= last && neighbour < 0; ++p) {
        if (qualifies(p))
            neighbour = p;
    }
    if (neighbour >= 0) {
        format[TParAttr::FirstIndent] = doc.Par(neighbour)->Format[TParAttr::FirstIndent];
        format[TParAttr::LeftIndent] = doc.Par(neighbour)->Format[TParAttr::LeftIndent];
        return;
    }
    // With no neighbour, the indents come from the resolved style. With no style either, format
    // keeps the indents it already had.
    const TStyle* record = doc.Styles ? doc.Styles->Find(style) : nullptr;
    if (!record)
        return;
    TParFormat resolved;
    ResolveStyleFormat(*record, nullptr, &resolved, 0);
    format[TParAttr::FirstIndent] = resolved[TParAttr::FirstIndent];
    format[TParAttr::LeftIndent] = resolved[TParAttr::LeftIndent];
}

std::vector<int32_t> ParagraphsOfListAtLevel(const TDoc& doc, const TAutoList& list, int32_t level,
                                             int32_t first, int32_t last)
{
    std::vector<int32_t> paragraphs;
    for (int32_t p = first; p <= last; ++p) {
        const TPar& par = *doc.Par(p);
        // A list Id of 0 matches no paragraph. A negative level matches every level.
        if (list.Id != 0 && par.Format[TParAttr::List] == list.Id &&
            (level < 0 || ListLevelOfParagraph(list, par) == level))
            paragraphs.push_back(p);
    }
    return paragraphs;
}

// Selection and caret of the user, kept while an operation selects paragraphs of its
// own, and given back on every way out.
class TSavedSelection
{
public:
    // The caret and ranges are copied now and put back in the destructor, on every way out of the
    // scope. Copying is deleted, so the state is restored only once.
    explicit TSavedSelection(TDoc& doc) : m_doc(doc), m_caret(doc.Caret)
    {
        m_selection->CopyRanges(*doc.Selection);
    }
    TSavedSelection(const TSavedSelection&) = delete;
    TSavedSelection& operator=(const TSavedSelection&) = delete;
    ~TSavedSelection()
    {
        m_doc.Caret = m_caret;
        m_doc.Selection->CopyRanges(*m_selection);
    }

private:
    TDoc& m_doc;
    TTextPosition m_caret;
    TPooledFragment m_selection { NewFragment() };
};

// A style-sheet change that re-applies the changed styles, so that their paragraphs
// follow; the other styles stay as they are.
TFormatStyleListInfo StyleChange(TDoc& doc, const std::vector<int32_t>& changed)
{
    // NewStyles is a copy of the whole sheet. KeptStyles lists every style index that is not in
    // changed.
    TFormatStyleListInfo info;
    info.NewStyles = std::make_unique<TStyleList>(nullptr);
    info.NewStyles->Assign(*doc.Styles);
    for (int32_t s = 0; s < doc.Styles->Count(); ++s) {
        if (std::find(changed.begin(), changed.end(), s) == changed.end())
            info.KeptStyles.push_back(s);
    }
    info.ReapplyStyles = changed;
    return info;
}

// Styles that carry the list lose it, as one style-sheet change.
void DetachListFromStyles(TDoc& doc, const TAutoList& list)
{
    if (!doc.Styles)
        return;
    std::vector<int32_t> changed;
    for (int32_t s = 0; s < doc.Styles->Count(); ++s) {
        if ((*doc.Styles)[s].ParDiffs[TParAttr::List] == list.Id)
            changed.push_back(s);
    }
    // When no style carries the list, no style-sheet change is made.
    if (changed.empty())
        return;
    TFormatStyleListInfo info = StyleChange(doc, changed);
    for (int32_t s : changed) {
        TStyle& style = (*info.NewStyles)[s];
        // The level becomes NotSet along with the list, so the style keeps no list level.
        style.ParDiffs[TParAttr::List] = 0;
        style.ParDiffs[TParAttr::ListLevel] = NotSet;
    }
    doc.FormatStyleList(doc.Selection.get(), nullptr, info);
}

// The list level a style's list starts from: its own, a heading's by its number, else
// its outline level.
int32_t StyleListLevel(const TStyle& style)
{
    int32_t level = style.ParDiffs[TParAttr::ListLevel];
    if (level == NotSet)
        level = IsHeadingStyleType(style) ? style.BuiltInType - 1
                                          : style.ParDiffs[TParAttr::OutlineLevel];
    return level == NotSet ? 0 : std::clamp(level, 0, ListLevelCount - 1);
}

} // namespace

bool EditListFormat(TListFormatRequest& request)
{
    return g_listFormatEditor && g_listFormatEditor(request);
}

bool HasListFormatEditor()
{
    return g_listFormatEditor != nullptr;
}

void SetListFormatEditor(TListFormatEditor editor)
{
    g_listFormatEditor = editor;
}

void TDoc::ApplyListToSelection(TAutoList& list)
{
    // The list must be the table's own entry for its Id, not a copy with the same Id.
    if (list.Id == 0 || ListById(list.Id) != &list)
        return;
    const std::vector<TParagraphSpan> spans = SelectedParagraphSpans(*this);
    // allEmpty decides whether empty paragraphs take part. They take part only when every selected
    // paragraph is empty; otherwise they take part only if they are already listed. The inner loop
    // stops at the first paragraph with text.
    bool allEmpty = true;
    for (const TParagraphSpan& span : spans) {
        for (int32_t p = span.First; p <= span.Last && allEmpty; ++p)
            allEmpty = Par(p)->Length() <= 1;
    }
    // Levels are assigned by indent before the runs read each paragraph's level below.
    if (!list.SingleLevel)
        AssignLevelsByIndent(*this, spans);

    TTextPosition caret = Caret;
    TPooledFragment selection(NewFragment());
    selection->CopyRanges(*Selection);
    const auto takesPart = [&](int32_t p) {
        const TPar& par = *Par(p);
        return (par.Length() > 1 || allEmpty || ListOfParagraph(*this, p)) &&
               !ParagraphStyleCarriesList(*this, p) && !IsRowMarkPar(p);
    };
    for (auto span = spans.rbegin(); span != spans.rend(); ++span) {
        for (int32_t p = span->First; p <= span->Last;) {
            if (!takesPart(p)) {
                ++p;
                continue;
            }
            const int32_t style = Par(p)->Format[TParAttr::Style];
            const int32_t level = ListLevelOfParagraph(list, *Par(p));
            int32_t last = p;
            // A run grows while the next paragraph takes part and has the same style and list
            // level. This allows one format call per run.
            while (last < span->Last && takesPart(last + 1) &&
                   Par(last + 1)->Format[TParAttr::Style] == style &&
                   ListLevelOfParagraph(list, *Par(last + 1)) == level)
                ++last;
            // The run's indents are computed before its labels are removed.
            const TParFormat format = RunFormat(*this, list, level);
            for (int32_t r = p; r <= last; ++r)
                RemoveTypedLabel(*this, r, caret, *selection);
            FormatParagraphRun(*this, p, last, format);
            p = last + 1;
        }
    }
    TPostActions& post = GetPostActions();
    // The caret and selection, shifted for the removed labels, become the post actions.
    post.Caret = caret;
    post.Selection->CopyRanges(*selection);
}

void TDoc::RemoveListFromSelection()
{
    for (const TParagraphSpan& span : SelectedParagraphSpans(*this)) {
        for (int32_t p = span.First; p <= span.Last;) {
            const int32_t list = Par(p)->Format[TParAttr::List];
            const int32_t style = Par(p)->Format[TParAttr::Style];
            // Unlisted paragraphs are skipped. So are paragraphs whose style carries a list, since
            // their list comes from the style.
            if (list == 0 || StyleCarriesList(*this, style)) {
                ++p;
                continue;
            }
            int32_t last = p;
            while (last < span.Last && Par(last + 1)->Format[TParAttr::List] == list &&
                   Par(last + 1)->Format[TParAttr::Style] == style)
                ++last;
            TParFormat format = UnsetParFormat();
            format[TParAttr::List] = 0;
            format[TParAttr::ListLevel] = 0;
            // During a conversion to a typed list, the list indents stay in place. Otherwise the
            // run takes its neighbours' or its style's indents.
            if (!Flag(dfConvertingToManualList))
                NeighbourIndents(*this, p, last, format);
            FormatParagraphRun(*this, p, last, format);
            p = last + 1;
        }
    }
    KeepCaretAndSelection(*this);
}

void TDoc::DeleteList(TAutoList& list)
{
    if (list.Id == 0)
        return;
    // Styles lose the list first, in one style-sheet change, before any paragraph changes.
    DetachListFromStyles(*this, list);
    int32_t first = NoParagraph;
    {
        TSavedSelection saved(*this);
        // Header and footer paragraphs are handled before the body paragraphs. Each scope is
        // selected in turn and runs through RemoveListFromSelection.
        for (int32_t scope : { plHeadersFooters, plBody }) {
            const TPooledFragment paragraphs = ParagraphsOfList(list, scope);
            if (IsCaretOnly(*paragraphs))
                continue;
            // The post caret goes to the start of the first paragraph found, which is a header or
            // footer paragraph when there are any.
            if (first == NoParagraph)
                first = paragraphs->Item(0).Start.Paragraph;
            Selection->CopyRanges(*paragraphs);
            RemoveListFromSelection();
        }
    }
    KeepCaretAndSelection(*this);
    if (first != NoParagraph)
        GetPostActions().Caret = PositionAt(first, 0);
}

void TDoc::ApplyListCopy(TAutoList& list)
{
    std::array<TParFormat, ListLevelCount> parFormats;
    std::array<TCharFormat, ListLevelCount> charFormats;
    // The level formats are read from the original list before the copy is applied and laid out.
    GetListLevelFormats(list, parFormats, charFormats);
    auto created = std::make_unique<TAutoList>();
    created->Assign(list);
    // The reference stays valid after ownership passes to ListTable, because the object itself
    // does not move.
    TAutoList& copy = *created;
    ListTable.Add(std::move(created));
    ApplyListToSelection(copy);
    // Only body paragraphs, those before the headers-and-footers story, receive the level formats.
    const int32_t bodyLast = StoryFirst(siHeadersFooters) - 1;
    for (int32_t level = 0; level < copy.LevelsInUse(); ++level) {
        TParFormat parFormat = parFormats[static_cast<size_t>(level)];
        // Table membership belongs to the paragraphs, not to the look of the list.
        parFormat[TParAttr::InTable] = NotSet;
        for (int32_t p : ParagraphsOfListAtLevel(*this, copy, level, 0, bodyLast)) {
            FormatParagraphRun(*this, p, p, parFormat);
            const int32_t length = Par(p)->Length();
            TTextRange mark;
            // The range covers only the last position, the paragraph mark, which receives the
            // level's character format.
            MakeRange(p, length - 1, p, length, mark);
            FormatFont(nullptr, &mark, charFormats[static_cast<size_t>(level)], 0);
        }
    }
}

namespace {

// The label stream of a paragraph for insertion as typed text, with a picture bullet
// pointed at a copy of its own in the label's scale.
void AppendLabelStream(TDoc& doc, const TPar& label, TMemory& memory)
{
    // walked follows the end of the last whole item, so bytes after it can be copied afterwards.
    int32_t walked = 0;
    for (const TStreamItem& item : TStreamItems(label)) {
        walked = item.End();
        TDocObject* picture =
            item.IsTag() && item.Tag.Kind == tkPicture ? doc.ObjectById(item.Tag.Value) : nullptr;
        if (!picture) {
            memory.Append(item.Bytes, item.Length);
            continue;
        }
        // A picture bullet is copied and not shared, so the scale set on it leaves the label's own
        // picture unchanged.
        TDocObject* copy = doc.CopyObject(*picture);
        copy->Format.HorzScale = label.LabelPictureScale;
        copy->Format.VertScale = label.LabelPictureScale;
        AppendObjectItem(memory, tkPicture, copy->Id);
    }
    // A cut-off tag at the end is copied as it stands.
    memory.Append(label.Stream.Data() + walked, label.Stream.Size() - walked);
}

} // namespace

void TDoc::ConvertToManualList(TAutoList& list)
{
    if (list.Id == 0)
        return;
    // Renumbering first makes the labels that are copied current.
    if (Flag(dfRenumberLists))
        RenumberLists();
    TTextPosition caret = Caret;
    for (int32_t p = 0; p < ParCount(); ++p) {
        TPar& par = *Par(p);
        if (par.Format[TParAttr::List] != list.Id || IsCellMergedAway(p) || !par.ListLabel ||
            par.ListLabel->Stream.Size() == 0)
            continue;
        TMemory memory;
        // The default character format comes first, so the typed label is not written in the
        // paragraph's text format.
        for (int a = 0; a < TCharFormat::Count; ++a)
            AppendObjectItem(memory, a, DefaultCharFormat[a]);
        AppendLabelStream(*this, *par.ListLabel, memory);
        const int32_t inserted = par.ListLabel->Length();
        {
            // InsertMemory moves Caret to the end of the inserted text. The guard puts it back at
            // the end of this block.
            TScopeGuard restoreCaret([this, saved = Caret] { Caret = saved; });
            // The restoring tags after the label give the text back its own format.
            PrepareTypingFormat(PositionAt(p, 0), TForceTyping::Yes);
            InsertMemory(memory, PositionAt(p, 0), 0, StoryOfParagraph(p), 0);
        }
        // The user's caret moves by the label's length when it is in this paragraph, whatever its
        // offset.
        if (caret.Paragraph == p)
            caret.Offset += inserted;
    }
    {
        // The flag makes RemoveListFromSelection keep the indents, so the typed labels stay
        // aligned.
        TPushedFlags converting(*this, { dfConvertingToManualList });
        DeleteList(list);
    }
    CollapseAt(*this, caret);
}

void TDoc::StepListNumberSize(bool grow, bool& possible, bool apply)
{
    possible = false;
    // Clears Mark on every level of every list, then marks only the levels used by selected
    // paragraphs.
    ForEachDocList(*this, [](TAutoList& list) {
        for (TListLevel& level : list.Levels)
            level.Mark = 0;
    });
    std::vector<TAutoList*> lists;
    for (const TParagraphSpan& span : SelectedParagraphSpans(*this)) {
        for (int32_t p = span.First; p <= span.Last; ++p) {
            TAutoList* list = ListOfParagraph(*this, p);
            if (!list)
                continue;
            list->Levels[static_cast<size_t>(ListLevelOfParagraph(*list, *Par(p)))].Mark = 1;
            if (std::find(lists.begin(), lists.end(), list) == lists.end())
                lists.push_back(list);
        }
    }
    for (TAutoList* list : lists) {
        for (int32_t level = 0; level < list->LevelsInUse(); ++level) {
            TListLevel& record = list->Levels[static_cast<size_t>(level)];
            if (!record.Mark)
                continue;
            int32_t size = record.CharFormat[TCharAttr::Size];
            // A level with no size of its own takes the largest end-of-paragraph size among its
            // paragraphs when growing, and the smallest when shrinking.
            if (size == NotSet) {
                for (int32_t p : ParagraphsOfListAtLevel(*this, *list, level, 0, ParCount() - 1)) {
                    TCharFormat end;
                    GetCharFormatInPar(p, Par(p)->Length(), end);
                    const int32_t endSize = end[TCharAttr::Size];
                    if (endSize != NotSet &&
                        (size == NotSet || (grow ? endSize > size : endSize < size)))
                        size = endSize;
                }
            }
            if (size == NotSet)
                continue;
            // The step is 15 percent of the size, at least 4, and the result is kept between 8 and
            // 144. For example, 20 grows by 4 to 24 and 40 grows by 6 to 46. A size of 8 cannot
            // shrink, so that level does not set possible.
            const int32_t step = std::max(4, size * 15 / 100);
            const int32_t resized = grow ? std::min(144, size + step) : std::max(8, size - step);
            if (resized == size)
                continue;
            possible = true;
            // With apply false, only possible is worked out and nothing changes.
            if (!apply)
                continue;
            TCharFormat format = record.CharFormat;
            format[TCharAttr::Size] = resized;
            auto change = std::make_unique<TFormatListLevelOperation>(*this, *list, level, format);
            change->Redo();
            AddSubOperation(std::move(change));
        }
    }
    if (apply)
        KeepCaretAndSelection(*this);
}

void TDoc::ChangeListFormat(TAutoList& list, const TAutoList& definition)
{
    if (list.Id == 0)
        return;
    // The old definition is kept so that levels whose indents changed can be found.
    TAutoList previous;
    previous.Assign(list);
    auto change = std::make_unique<TFormatAutoListOperation>(*this, list, definition);
    change->Redo();
    AddSubOperation(std::move(change));
    {
        TSavedSelection saved(*this);
        const TPooledFragment paragraphs = ParagraphsOfList(list, plAll);
        if (!IsCaretOnly(*paragraphs)) {
            Selection->CopyRanges(*paragraphs);
            // The list is applied again to all its paragraphs so that they follow the new
            // definition.
            ApplyListToSelection(list);
        }
    }
    KeepCaretAndSelection(*this);

    // When SingleLevel flips, every level in use is reformatted. Otherwise, only the levels whose
    // first or left indent changed are reformatted.
    const bool levelsChanged = previous.SingleLevel != list.SingleLevel;
    for (int32_t level = 0; level < list.LevelsInUse(); ++level) {
        const TParFormat& before = previous.Levels[static_cast<size_t>(level)].ParFormat;
        const TParFormat& after = list.Levels[static_cast<size_t>(level)].ParFormat;
        if (!levelsChanged && before[TParAttr::FirstIndent] == after[TParAttr::FirstIndent] &&
            before[TParAttr::LeftIndent] == after[TParAttr::LeftIndent])
            continue;
        const TParFormat format =
            WithoutListPlacement(list.Levels[static_cast<size_t>(level)].ParFormat);
        // A single-level list passes -1, so every paragraph of the list gets the format.
        const int32_t which = list.SingleLevel ? -1 : level;
        for (int32_t p : ParagraphsOfListAtLevel(*this, list, which, 0, ParCount() - 1))
            FormatParagraphRun(*this, p, p, format);
    }
}

void TDoc::JoinInsertedLists()
{
    if (AddedLists.empty())
        return;
    int32_t first = 0;
    int32_t last = StoryLast(siMainText);
    // The search range is the body, or the header or footer being edited.
    if (EditedHeaderFooter) {
        const TTextRange range = GetHeaderFooterRange();
        first = range.Start.Paragraph;
        last = range.End.Paragraph;
    }
    TPostActions& post = GetPostActions();
    // ApplyListToSelection overwrites the post actions, so they are kept here and restored after
    // the loop.
    const TTextPosition postCaret = post.Caret;
    TPooledFragment postSelection(NewFragment());
    postSelection->CopyRanges(*post.Selection);
    {
        TSavedSelection saved(*this);
        for (TAutoList* added : AddedLists) {
            const std::vector<int32_t> paragraphs =
                ParagraphsOfListAtLevel(*this, *added, -1, first, last);
            if (paragraphs.empty())
                continue;
            TPooledFragment set(NewFragment());
            SelectParagraphs(*this, paragraphs, *set);
            TAutoList* neighbour = FindNeighbourList(*added, *set);
            // An added list joins its neighbour only when the neighbour is not itself one of the
            // added lists.
            if (!neighbour ||
                std::find(AddedLists.begin(), AddedLists.end(), neighbour) != AddedLists.end())
                continue;
            Selection->CopyRanges(*set);
            ApplyListToSelection(*neighbour);
        }
    }
    post.Caret = postCaret;
    post.Selection->CopyRanges(*postSelection);
    // AddedLists is emptied even when no list was joined.
    AddedLists.clear();
}

void TDoc::EditStyleListFormat(int32_t style)
{
    const TStyle* record = Styles ? Styles->Find(style) : nullptr;
    if (!record)
        return;
    TAutoList* current = record->HasList() ? ListById(record->ParDiffs[TParAttr::List]) : nullptr;
    TListFormatRequest request;
    // The editor works on a copy, so cancelling leaves the current list untouched.
    if (current) {
        request.List = std::make_unique<TAutoList>();
        request.List->Assign(*current);
    }
    request.Level = StyleListLevel(*record);
    request.Document = this;
    request.Caption = "\"" + StyleNameToUtf8(record->DisplayName) + "\" Style - List Format";
    request.Preview.PreviewStyle = record;
    request.Preview.PreviewStyleIndex = style;
    request.Flags = 3;
    ForEachDocList(*this, [&request](const TAutoList& list) {
        auto copy = std::make_unique<TAutoList>();
        copy->Assign(list);
        request.Choices.push_back(std::move(copy));
    });
    // A missing editor, or an editor that returns false, changes nothing.
    if (!EditListFormat(request))
        return;

    TAutoList* chosen = nullptr;
    if (request.List) {
        TAutoList* associated = ListById(request.AssociatedListId);
        // An unchanged current list is kept. Any other changed definition becomes a new entry in
        // ListTable.
        if (current && AutoListsEqual(*current, *request.List, 0)) {
            chosen = current;
        } else if (associated && AutoListsEqual(*associated, *request.List, 0)) {
            // A list other styles use, chosen unchanged, is shared with them.
            chosen = associated;
        } else {
            chosen = request.List.get();
            ListTable.Add(std::move(request.List));
        }
    }
    TFormatStyleListInfo info = StyleChange(*this, { style });
    TStyle& changed = (*info.NewStyles)[style];
    // A request whose List was cleared detaches the list from the style, with its level set to
    // NotSet.
    changed.ParDiffs[TParAttr::List] = chosen ? chosen->Id : 0;
    changed.ParDiffs[TParAttr::ListLevel] =
        chosen ? std::clamp(request.Level, 0, ListLevelCount - 1) : NotSet;
    Perform(TFormatStyleListRequest { .Info = info });
}
