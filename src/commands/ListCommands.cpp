#include "commands/CommandManager.h"
#include "commands/PanelServices.h"
#include "commands/ParagraphCommandRun.h"
#include "commands/ParagraphDialogServices.h"
#include "commands/ValueCommandActions.h"
#include "documents/CommandTarget.h"
#include "editing/OperationRequests.h"
#include "foundation/CommandNumbers.h"
#include "foundation/MessageDialog.h"
#include "foundation/Options.h"
#include "io/ListGallery.h"
#include "model/AutoList.h"
#include "model/Doc.h"
#include "model/DocObject.h"
#include "model/ListFormatDialog.h"
#include "model/ListSupport.h"
#include "model/MainFormServices.h"
#include "model/Par.h"
#include "model/PushedFlags.h"
#include "model/Style.h"
#include "model/StyleList.h"
#include "services/SoundManager.h"

#include <algorithm>
#include <array>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace {

constexpr std::array<int32_t, 29> ListCommandIds {
    9315, 9320, 9321, 9322, 9330, 9331, 9332, 9333, 9334, 9335, 9350, 9351, 9370, 9371, 9372,
    9373, 9380, 9381, 9530, 9531, 9532, 9535, 9536, 9560, 9561, 9562, 9563, 9564, 9565,
};

constexpr int32_t BulletsSound = 4100;

// Flags of the list format dialog (TListFormatRequest): the List dialog shows the gallery
// part and the "Apply changes to:" choice; the Lists page's dialogs show the gallery part,
// kept to the list's own kind unless the page shows every kind.
constexpr int32_t ListDialogFlags = 11;
constexpr int32_t AllKindsDialogFlags = 1;
constexpr int32_t OwnKindDialogFlags = 5;
// The item of "Apply changes to:" after the selected or current paragraph: the whole list.
constexpr int32_t ApplyToWholeList = 1;
// "LstMan_ShowLists": the Lists page shows every kind.
constexpr uint8_t ShowAllLists = 3;

// The list highlighted on the Control Board's Lists page, or nullptr.
TAutoList* HighlightedList(const TDoc& doc)
{
    return doc.ListById(GetPanelServices().SelectedList());
}

int32_t SelectedParagraphCount(const TDoc& doc)
{
    int32_t count = 0;
    for (const TParagraphSpan& span : SelectedParagraphSpans(doc))
        count += span.Last - span.First + 1;
    return count;
}

// The list of the nearest paragraph before the selection, in its story, that paragraphs
// formatted like the given list may continue; nullptr when none.
TAutoList* FindPrecedingList(const TDoc& doc, const TAutoList& list)
{
    return FindListBeforeSelection(doc, [&doc, &list](const TAutoList& candidate) {
        return AutoListsEqual(candidate, list, 0) && !doc.ListUsedByStyle(candidate);
    });
}

void AddAndApplyList(TDoc& doc, std::unique_ptr<TAutoList> list)
{
    TAutoList& added = *list;
    doc.ListTable.Add(std::move(list));
    doc.Perform(TApplyListRequest { .List = added });
}

// Continues the list above when it looks the same, else gives the selection the list.
void ContinueOrApplyList(TDoc& doc, std::unique_ptr<TAutoList> list)
{
    if (TAutoList* preceding = FindPrecedingList(doc, *list)) {
        doc.Perform(TApplyListRequest { .List = *preceding });
        return;
    }
    AddAndApplyList(doc, std::move(list));
}

// The List Gallery's current list of a kind; nullptr when the kind has none.
const TAutoList* DefaultGalleryList(int32_t kind)
{
    TParagraphDialogServices& gallery = GetParagraphDialogServices();
    gallery.LoadListGallery();
    return gallery.GalleryList(kind, CurrentGalleryIndex(kind));
}

// A copy of a gallery list for the document: bullet pictures become the document's own.
std::unique_ptr<TAutoList> CopyGalleryList(TDoc& doc, const TAutoList& gallery, int32_t kind)
{
    auto copy = std::make_unique<TAutoList>();
    if (kind == TParagraphDialogServices::lgBullets)
        copy->AssignToDoc(gallery, doc);
    else
        copy->Assign(gallery);
    return copy;
}

// Whether Bullets, Numbering or Outline list takes the list off rather than applying one:
// the paragraphs already show the kind, or mix lists or levels.
bool TakesListOff(const TCommandManager& manager, const TDoc& doc, int32_t id,
                  const TAutoList* gallery)
{
    if (!gallery)
        return true;
    if (manager.Flags & TCommandManager::cfApplyingListGallery)
        return false;
    const int32_t listId = doc.CurrentParFormat[TParAttr::List];
    if (listId == NotSet)
        return true;
    const TAutoList* list = doc.ListById(listId);
    if (!list)
        return false;
    const int32_t level = doc.CurrentParFormat[TParAttr::ListLevel];
    switch (id) {
    case cmBullets:
        return level == NotSet || list->LevelIsBullet(level);
    case cmBullets + 1:
        return level == NotSet || list->LevelIsNumbered(level);
    default:
        return !list->SingleLevel;
    }
}

void ToggleGalleryList(TParagraphCommandRun& run)
{
    TDoc& doc = run.Doc;
    if (!doc.CheckStyleControlledList())
        return;
    const int32_t kind = run.Id - cmBullets;
    const TAutoList* gallery = DefaultGalleryList(kind);
    if (TakesListOff(run.Manager, doc, run.Id, gallery)) {
        doc.Perform(TRemoveListRequest {});
    } else if (TAutoList* preceding = FindPrecedingList(doc, *gallery)) {
        doc.Perform(TApplyListRequest { .List = *preceding });
    } else {
        AddAndApplyList(doc, CopyGalleryList(doc, *gallery, kind));
    }
    if (run.Id == cmBullets)
        PlayEventSound(BulletsSound);
}

// The paragraphs of the list that the list dialog starts from: the selected ones, or
// without a selection all of them.
std::vector<int32_t> ConcernedListParagraphs(const TDoc& doc, const TAutoList& list)
{
    std::vector<int32_t> paragraphs;
    const auto take = [&](int32_t p) {
        if (doc.Par(p)->Format[TParAttr::List] == list.Id)
            paragraphs.push_back(p);
    };
    if (doc.HasSelection()) {
        for (const TParagraphSpan& span : SelectedParagraphSpans(doc))
            for (int32_t p = span.First; p <= span.Last; ++p)
                take(p);
    } else {
        for (int32_t p = 0; p < doc.ParCount(); ++p)
            take(p);
    }
    return paragraphs;
}

// The dialog starts from the indents seen in the text: a level whose paragraphs agree
// on both indents takes them.
void TakeIndentsFromText(const TDoc& doc, TAutoList& list)
{
    const std::vector<int32_t> paragraphs = ConcernedListParagraphs(doc, list);
    for (int32_t level = 0; level < list.LevelsInUse(); ++level) {
        std::optional<std::pair<int32_t, int32_t>> seen;
        bool agree = true;
        for (int32_t p : paragraphs) {
            const TPar& par = *doc.Par(p);
            if (ListLevelOfParagraph(list, par) != level)
                continue;
            const std::pair<int32_t, int32_t> indents { par.Format[TParAttr::FirstIndent],
                                                        par.Format[TParAttr::LeftIndent] };
            agree = agree && (!seen || *seen == indents);
            seen = indents;
        }
        if (!seen || !agree)
            continue;
        TParFormat& format = list.Levels[static_cast<size_t>(level)].ParFormat;
        format[TParAttr::FirstIndent] = seen->first;
        format[TParAttr::LeftIndent] = seen->second;
    }
}

std::unique_ptr<TAutoList> CopyOf(const TAutoList& list)
{
    auto copy = std::make_unique<TAutoList>();
    copy->Assign(list);
    return copy;
}

// The list format dialog on the current list. What the dialog was shown of the text
// is taken back from the list before anything changes.
void RunListDialog(TParagraphCommandRun& run)
{
    TDoc& doc = run.Doc;
    TAutoList* list = CurrentList(doc);
    std::unique_ptr<TAutoList> backup;
    if (list) {
        backup = CopyOf(*list);
        TakeIndentsFromText(doc, *list);
    }
    const auto restore = [&] {
        if (list)
            list->Assign(*backup);
    };
    if (!doc.CheckStyleControlledList()) {
        restore();
        return;
    }
    TListFormatRequest request;
    if (list) {
        request.List = CopyOf(*list);
        request.DocumentListId = list->Id;
    }
    // An unset list field means the selection holds several lists or unlisted text too.
    request.Mixed = !list && doc.CurrentParFormat[TParAttr::List] == NotSet;
    const int32_t level = doc.CurrentParFormat[TParAttr::ListLevel];
    request.Level = level == NotSet ? 0 : std::clamp(level, 0, ListLevelCount - 1);
    request.Document = &doc;
    request.Caption = "List";
    request.Flags = ListDialogFlags;
    const bool accepted = EditListFormat(request);
    restore();
    if (!accepted)
        return;
    std::unique_ptr<TAutoList> chosen = std::move(request.List);
    if (!chosen) {
        // A mixed selection loses its lists as well.
        doc.Perform(TRemoveListRequest {});
        return;
    }
    if (list && AutoListsEqual(*chosen, *list, 0))
        return;
    if (list && request.ApplyChoice == ApplyToWholeList) {
        doc.Perform(TChangeListFormatRequest { .List = *list, .Definition = *chosen });
        return;
    }
    ContinueOrApplyList(doc, std::move(chosen));
}

// A list that a style carries is formatted through the style: the user may open the
// style's list format instead.
void OfferStyleListFormat(TParagraphCommandRun& run, const TAutoList& list, int32_t paragraph)
{
    TDoc& doc = run.Doc;
    int32_t style = doc.Par(paragraph)->Format[TParAttr::Style];
    const TStyle* record = doc.Styles->Find(style);
    if (!record || record->ParDiffs[TParAttr::List] != list.Id) {
        for (int32_t s = 0; s < doc.Styles->Count(); ++s) {
            if ((*doc.Styles)[s].ParDiffs[TParAttr::List] == list.Id) {
                style = s;
                break;
            }
        }
    }
    static const std::string question =
        "The \"%s\" command formats lists directly. Accordingly, it cannot be used on the "
        "selected bullets/numbers because these are style-controlled. In Pelorind, direct "
        "list formatting cannot be used to override the list formatting characteristics of "
        "a style.\r\rIf you want to change the list formatting characteristics of the "
        "selected paragraphs, please open the \"Format | Style...\" dialog, select the "
        "associated \"%s\" style, click \"Modify > List\", and adjust the list formatting "
        "characteristics of this style to your liking.\r\rWould you like to adjust the list "
        "formatting characteristics of the \"%s\" style right now?";
    const std::string name = StyleNameToUtf8((*doc.Styles)[style].DisplayName);
    const std::string text = FormatMessageText(
        question, { run.Manager.GetCommandHint(run.Id, false, false, true), name, name });
    if (MessageDialog(text, mtConfirm, ButtonSet({ mbYes, mbNo })) == mrYes)
        doc.EditStyleListFormat(style);
}

// A new bullet symbol or picture for the level: the list itself changes when all of its
// paragraphs on the level are selected, else the selection gets a changed copy.
void ChooseBullet(TDoc& doc, TAutoList& list, int32_t level, bool picture)
{
    std::unique_ptr<TAutoList> copy = CopyOf(list);
    TListLevel& record = copy->Levels[static_cast<size_t>(level)];
    TParagraphDialogServices& dialogs = GetParagraphDialogServices();
    const bool chosen =
        picture ? dialogs.ChooseBulletPicture(record, doc) : dialogs.ChooseBulletSymbol(record);
    if (!chosen)
        return;
    if (doc.SelectionInList(list, level))
        doc.Perform(TChangeListFormatRequest { .List = list, .Definition = *copy });
    else
        AddAndApplyList(doc, std::move(copy));
}

void RunListPopupCommand(TParagraphCommandRun& run)
{
    TDoc& doc = run.Doc;
    TAutoList* list = CurrentList(doc);
    const int32_t paragraph = FirstSelectedParagraph(doc);
    if (list && doc.ListUsedByStyle(*list)) {
        OfferStyleListFormat(run, *list, paragraph);
        return;
    }
    {
        TPushedFlags labels(doc, { dfKeepLabelSelection });
        const int32_t level = list ? ListLevelOfParagraph(*list, *doc.Par(paragraph)) : 0;
        switch (run.Id) {
        case 9370:
        case 9371:
        case 9372:
        case 9373: {
            bool possible = false;
            doc.Perform(TStepListNumberSizeRequest { .Grow = run.Id == 9371 || run.Id == 9373,
                                                     .Possible = possible });
            break;
        }
        case 9530:
        case 9531:
            if (list)
                ChooseBullet(doc, *list, level, run.Id == 9531);
            break;
        case 9535:
        case 9536:
            doc.Perform(TRemoveListRequest {});
            break;
        default:
            run.Manager.ExecuteCommand(cmListFormat);
            break;
        }
    }
    // The caret no longer stands on list labels that are gone.
    const int32_t now = doc.CurrentParFormat[TParAttr::List];
    if (doc.Flag(dfSelectionCoversLabels) && (now == 0 || now == NotSet)) {
        doc.SetCursor(doc.Caret, 0);
        doc.Repaint();
    }
}

// Copies the picture bullet of the first selected paragraph's level: the picture alone
// in a scratch document, copied from there as a selection.
void SendBulletPictureToClipboard(TCommandManager& manager, TDoc& doc)
{
    const TAutoList* list = CurrentList(doc);
    if (!list)
        return;
    const TListLevel* level =
        list->Level(ListLevelOfParagraph(*list, *doc.Par(FirstSelectedParagraph(doc))));
    if (!level || !level->PictureBullet)
        return;
    TDoc scratch(TDocVisibility::Hidden);
    scratch.InitNew();
    const TDocObject* picture = scratch.CopyObject(*level->PictureBullet);
    const int32_t paragraph = scratch.StoryLast(siMainText);
    InsertPictureAtStart(*scratch.Par(paragraph), picture->Id);
    scratch.SetSelection(paragraph, 0, paragraph, 1, TDoc::ssNoInterfaceRefresh);
    const TCommandTargetScope scratchTarget(&scratch);
    manager.ExecuteCommand(cmEditCopy);
}

// Start new list (9350) puts the paragraphs on a copy of their list; Resume previous
// list (9351) moves them onto an earlier list. From a caret the change reaches every
// later paragraph of the list in the story (9351: all of them).
bool RestartOrResumeList(TParagraphCommandRun& run)
{
    TDoc& doc = run.Doc;
    TAutoList* list = CurrentList(doc);
    if (!list)
        return false;
    if (run.Id == cmStartNewList) {
        run.Change[TParAttr::List] = doc.ListTable.Add(CopyOf(*list));
    } else if (const TAutoList* earlier =
                   FindListBeforeSelection(doc, OtherListOfSameKind(*list))) {
        run.Change[TParAttr::List] = earlier->Id;
    }
    if (SelectedParagraphCount(doc) > 1)
        return true;
    const int32_t caretParagraph = FirstSelectedParagraph(doc);
    const int32_t story = doc.StoryOfParagraph(caretParagraph);
    const int32_t first = run.Id == cmStartNewList ? caretParagraph : doc.StoryFirst(story);
    std::vector<int32_t> paragraphs;
    for (int32_t p = std::max(first, 0); p <= doc.StoryLast(story); ++p) {
        if (doc.Par(p)->Format[TParAttr::List] == list->Id)
            paragraphs.push_back(p);
    }
    TPooledFragment set(NewFragment());
    SelectParagraphs(doc, paragraphs, *set);
    StripEqualParFormat(run.Change, run.Current);
    doc.Perform(TFormatParagraphsRequest { .Fragment = set.get(), .Format = run.Change });
    return false;
}

// Whether a list paragraph that ends a table cell may take the cell's mark with it: only
// when every paragraph of the cell is taken.
bool TakesCellMark(TDoc& doc, int32_t paragraph, const std::vector<bool>& taken)
{
    TTextRange cell;
    if (!doc.GetCellRange(paragraph, cell) || cell.End.Paragraph != paragraph)
        return true;
    for (int32_t p = cell.Start.Paragraph; p <= paragraph; ++p)
        if (!taken[static_cast<size_t>(p)])
            return false;
    return true;
}

// Selects every paragraph of the caret's story on the current list (and level).
void SelectListParagraphs(TDoc& doc, bool byLevel)
{
    const TAutoList* list = CurrentList(doc);
    if (!list)
        return;
    const int32_t level = doc.CurrentParFormat[TParAttr::ListLevel];
    const int32_t story = doc.StoryOfParagraph(doc.Caret.Paragraph);
    const int32_t first = std::max(doc.StoryFirst(story), 0);
    const int32_t last = doc.StoryLast(story);
    std::vector<bool> taken(static_cast<size_t>(doc.ParCount()), false);
    for (int32_t p = first; p <= last; ++p) {
        const TParFormat& format = doc.Par(p)->Format;
        taken[static_cast<size_t>(p)] =
            format[TParAttr::List] == list->Id &&
            (!byLevel || list->SingleLevel || format[TParAttr::ListLevel] == level);
    }
    TPooledFragment set(NewFragment());
    int32_t count = 0;
    for (int32_t p = first; p <= last; ++p) {
        if (!taken[static_cast<size_t>(p)])
            continue;
        const int32_t length = doc.Par(p)->Length();
        const int32_t end = TakesCellMark(doc, p, taken) ? length : std::max(length - 1, 0);
        set->SetCount(count + 1);
        MakeRange(p, 0, p, end, set->Item(count++));
    }
    if (count == 0)
        return;
    doc.NormalizeSelection(*set);
    doc.RepaintRanges(*doc.Selection);
    doc.Selection->CopyRanges(*set);
    doc.Selection->Block = false;
    doc.UpdateCurrentFormat();
    doc.Repaint();
    RequestMainFormUpdate();
}

// The list format dialog on a list of the Lists page's kind, new for the selection.
void SpecifyNewList(TDoc& doc)
{
    if (!doc.CheckStyleControlledList())
        return;
    const uint8_t shown = GetOptions().View.ListManagerShowLists;
    int32_t kind = shown;
    if (shown == ShowAllLists) {
        const TAutoList* highlighted = HighlightedList(doc);
        kind = highlighted ? highlighted->Kind() : 0;
    }
    TListFormatRequest request;
    if (const TAutoList* gallery = DefaultGalleryList(kind))
        request.List = CopyGalleryList(doc, *gallery, kind);
    request.Document = &doc;
    request.Caption = "New List Format";
    request.Flags = shown == ShowAllLists ? AllKindsDialogFlags : OwnKindDialogFlags;
    if (EditListFormat(request) && request.List)
        AddAndApplyList(doc, std::move(request.List));
}

// The list format dialog on the highlighted list, starting from the indents in use.
void EditHighlightedList(TDoc& doc, TAutoList& list)
{
    const std::unique_ptr<TAutoList> backup = CopyOf(list);
    TakeIndentsInUse(doc, list);
    TListFormatRequest request;
    request.List = CopyOf(list);
    request.DocumentListId = list.Id;
    request.Document = &doc;
    request.Caption = "Edit List Format";
    request.Flags = GetOptions().View.ListManagerShowLists == ShowAllLists ? AllKindsDialogFlags
                                                                           : OwnKindDialogFlags;
    const bool accepted = EditListFormat(request);
    list.Assign(*backup);
    if (accepted && request.List)
        doc.Perform(TChangeListFormatRequest { .List = list, .Definition = *request.List });
}

void RunListsPageCommand(TDoc& doc, int32_t id)
{
    if (id == 9332) {
        SpecifyNewList(doc);
        return;
    }
    TAutoList* list = HighlightedList(doc);
    if (!list)
        return;
    switch (id) {
    case 9330:
        GetParagraphDialogServices().SelectListInDocument();
        return;
    case 9331:
        if (!doc.CheckStyleControlledList())
            return;
        if (doc.ListUsedByStyle(*list))
            ShowInformation("Sorry but you cannot include the document selection in a "
                            "style-controlled list.");
        else
            doc.Perform(TApplyListRequest { .List = *list });
        break;
    case 9333:
        if (!doc.CheckStyleControlledList())
            return;
        doc.Perform(TApplyListCopyRequest { .List = *list });
        GetParagraphDialogServices().ForgetListSelection(doc);
        break;
    case 9334:
        EditHighlightedList(doc, *list);
        return;
    default:
        doc.Perform(TDeleteListRequest { .List = *list });
        break;
    }
    FocusDocumentWindow(doc);
}

} // namespace

bool IsListCommand(int32_t id)
{
    return std::find(ListCommandIds.begin(), ListCommandIds.end(), id) != ListCommandIds.end();
}

bool ListCommandHandled(int32_t id)
{
    const TParagraphDialogServices& dialogs = GetParagraphDialogServices();
    switch (id) {
    // A new list starts from the gallery's default list of its kind.
    case 9332:
        return HasListFormatEditor() && dialogs.HasListGallery();
    case 9315:
    case 9334:
    case 9560:
    case 9561:
        return HasListFormatEditor();
    case 9320:
    case 9321:
    case 9322:
        return dialogs.HasListGallery();
    case 9530:
        return dialogs.HasBulletSymbolDialog();
    case 9531:
        return dialogs.HasBulletPictureDialog();
    default:
        return IsListCommand(id);
    }
}

bool PrepareListCommand(TParagraphCommandRun& run)
{
    TDoc& doc = run.Doc;
    switch (run.Id) {
    case 9315:
        RunListDialog(run);
        return false;
    case 9320:
    case 9321:
    case 9322:
        ToggleGalleryList(run);
        return false;
    case 9350:
    case 9351:
        return RestartOrResumeList(run);
    case 9380:
    case 9381:
        if (TAutoList* list = CurrentList(doc))
            doc.Perform(TConvertToManualListRequest { .List = *list });
        return false;
    case 9532:
        SendBulletPictureToClipboard(run.Manager, doc);
        return false;
    case 9562:
    case 9563:
    case 9564:
    case 9565:
        SelectListParagraphs(doc, run.Id >= 9564);
        return false;
    default:
        if (run.Id >= 9330 && run.Id <= 9335)
            RunListsPageCommand(doc, run.Id);
        else
            RunListPopupCommand(run);
        return false;
    }
}
