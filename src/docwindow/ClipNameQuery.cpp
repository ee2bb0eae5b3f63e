/*
 * Turns the text typed before a document's caret into a query (one to three stars, then a name),
 * collects the matching clip-library entries, sorts them, and keeps the highlight on the same path
 * when the list is refilled. FillClipNameList ties the steps together: ReadTypedClipName calls
 * ParseClipNameQuery, then LoadClipLibraryForNames, then CollectClipNameEntries, and the result
 * goes to TClipNameList::Assign. LayoutClipNamePopup and PlaceClipNamePopup are plain arithmetic
 * on measured sizes, for the pop-up window to apply. The window reaches the document through the
 * service table, which does nothing until a window installs its own object with SetClipNamePopup.
 */
#include "docwindow/ClipNameQuery.h"

#include "commands/PanelServices.h"
#include "documents/ClipLibrary.h"
#include "foundation/CodePages.h"
#include "foundation/FileUtils.h"
#include "foundation/Options.h"
#include "foundation/ProgramPaths.h"
#include "foundation/ServiceTable.h"
#include "foundation/UiScale.h"
#include "layout/CaretKeys.h"
#include "model/Doc.h"
#include "platform/TextCollation.h"

#include <algorithm>

namespace {

constexpr char16_t Star = u'*';
// Four stars in a row are something else than a call for a clip.
constexpr int32_t MaxStars = 3;

// The pop-up's hand-made measures at the base user-interface factor.
constexpr int32_t TextItemHeight = 16;
constexpr int32_t PictureItemHeight = 40;
constexpr int32_t LabelLeft = 4;
constexpr int32_t LabelTop = 8;
constexpr int32_t ButtonLeftOfLabel = 10;
constexpr int32_t ButtonTop = 2;
constexpr int32_t RightMargin = 5;
constexpr int32_t ListLeft = 4;
constexpr int32_t ListTop = 30;
constexpr int32_t ListFrame = 4;
constexpr int32_t BottomMargin = 4;

// Only FindClipFolder's signature wants the tree writable; the search only reads it.
const TClipLibFolder* FindFolder(const TClipLibFolder& root, const std::string& path)
{
    return FindClipFolder(const_cast<TClipLibFolder*>(&root), path);
}

} // namespace

std::optional<TClipNameQuery> ParseClipNameQuery(std::u16string_view text)
{
    // The last star ends the stars; the name is everything after it. For "ab**flo" the star is at
    // 3, the loop sees another star at 2 and stops at 'b', so Stars is 2, Name is "flo" and Length
    // is 5. The `stars <= star` test keeps the index from going below 0.
    const size_t star = text.rfind(Star);
    if (star == std::u16string_view::npos)
        return std::nullopt;
    int32_t stars = 1;
    while (static_cast<size_t>(stars) <= star && text[star - static_cast<size_t>(stars)] == Star) {
        if (++stars > MaxStars)
            return std::nullopt;
    }
    TClipNameQuery query;
    query.Stars = stars;
    query.Name = std::u16string(text.substr(star + 1));
    query.Length = stars + static_cast<int32_t>(query.Name.size());
    // Three stars take any name, even an empty one: "***" alone gives Stars 3, Name "" and Length
    // 3. One or two stars need at least ClipNameMinLength characters, so "*ab" is refused and
    // "*abc" is accepted.
    if (stars != MaxStars && static_cast<int32_t>(query.Name.size()) < ClipNameMinLength)
        return std::nullopt;
    return query;
}

std::optional<TTypedClipName> ReadTypedClipName(TDoc& doc)
{
    const TTextPosition caret = doc.Caret;
    // The text read runs from at most ClipNameLookBack positions before the caret to the caret,
    // within the caret's paragraph only, and starts at offset 0 when the caret is closer than
    // that.
    if (caret.Paragraph < 0 || caret.Paragraph >= doc.ParCount() || caret.Offset < 0)
        return std::nullopt;
    TTextRange window;
    MakePosition(caret.Paragraph, std::max(0, caret.Offset - ClipNameLookBack), window.Start);
    window.End = caret;
    const std::u16string text = doc.GetRangeHeadTextW(window, 0);
    const std::optional<TClipNameQuery> query = ParseClipNameQuery(text);
    // A query longer than the caret's offset would put the range's start before the paragraph's
    // start.
    if (!query || query->Length > caret.Offset)
        return std::nullopt;
    TTypedClipName typed;
    typed.Query = *query;
    // The range starts Length positions before the caret. A caret at offset 10 after "**flo"
    // (Length 5) gives the range 5 to 10.
    MakePosition(caret.Paragraph, caret.Offset - query->Length, typed.Range.Start);
    typed.Range.End = caret;
    // Positions that read as no character (pictures, fields) would shift the range off the
    // typed text: replacing it must never take anything else with it.
    const std::u16string_view typedText =
        std::u16string_view(text).substr(text.size() - static_cast<size_t>(query->Length));
    if (doc.GetRangeHeadTextW(typed.Range, 0) != typedText)
        return std::nullopt;
    return typed;
}

std::string CurrentClipFolder()
{
    // The folder the Clip Library page shows wins; otherwise the folder part of the last-used
    // clip's path is used.
    std::string shown = GetPanelServices().ShownClipFolder();
    if (!shown.empty())
        return shown;
    return ExtractFilePath(GetOptions().ClipLibrary.RecentClip);
}

TClipLibrary& LoadClipLibraryForNames()
{
    TClipLibrary& library = GetClipLibrary();
    // The page keeps the tree it shows read, and a shown list keeps the tree it was filled
    // from: a scan per typed key would read the whole folder each time.
    const bool stale = GetPanelServices().ShownClipFolder().empty() && !ClipNamePopup().ShownList();
    if (!library.Root || stale) {
        if (library.Rescan() != TClipLibrary::rrUnchanged)
            MarkClipLibraryChanged();
    }
    return library;
}

bool IsClipFolderEntry(const TClipMatch& entry)
{
    // An empty path is not a folder.
    return !entry.Path.empty() && entry.Path.back() == '/';
}

std::string ClipEntryCaption(const TClipMatch& entry)
{
    if (!IsClipFolderEntry(entry))
        return RemoveFileExt(ExtractFileName(entry.Path));
    // The trailing '/' is dropped, then the text after the last remaining '/' is kept. "a/b/"
    // becomes "a/b" and then "b". With no '/', npos + 1 wraps to 0 and the whole name is kept.
    const std::string bare = entry.Path.substr(0, entry.Path.size() - 1);
    return bare.substr(bare.find_last_of('/') + 1);
}

const TClipLibFolder* ClipEntryFolder(const TClipMatch& entry)
{
    const TClipLibrary& library = GetClipLibrary();
    if (!library.Root)
        return nullptr;
    // A clip is looked up by the folder part of its file path, a folder entry by its own path, so
    // an entry collected before a rescan still finds the current object.
    return FindFolder(*library.Root, IsClipFolderEntry(entry) ? entry.Path : ExtractFilePath(entry.Path));
}

std::vector<TClipMatch> CollectClipNameEntries(const TClipLibFolder& root,
                                               const TClipNameQuery& query,
                                               const std::string& currentFolder)
{
    // What one, two and three stars collect.
    constexpr uint8_t ModeOfStars[MaxStars] = { cfAnyClip, cfFolder, cfCurrentFolderClip };
    std::vector<TClipMatch> entries;
    // A Stars value outside 1 to 3 would index past ModeOfStars, so it collects nothing and
    // returns an empty list. The name goes to the library as UTF-8.
    if (query.Stars >= 1 && query.Stars <= MaxStars)
        CollectClipFiles(root, WideToUtf8(query.Name), ModeOfStars[query.Stars - 1],
                         currentFolder, entries);
    SortClipEntries(entries);
    return entries;
}

std::vector<TClipMatch> ClipFolderEntries(const TClipLibFolder& folder)
{
    std::vector<TClipMatch> entries;
    // Subfolders are pushed before files, but the sort then orders all of them together by path.
    for (const auto& sub : folder.Subfolders)
        entries.push_back({ sub->Path, sub.get() });
    for (const TClipLibFolder::TClipFile& file : folder.Files)
        entries.push_back({ folder.FilePath(file), &folder });
    SortClipEntries(entries);
    return entries;
}

void SortClipEntries(std::vector<TClipMatch>& entries)
{
    // Ties in the locale comparison, such as paths that differ only in case, fall back to byte
    // order so the order is fixed. stable_sort keeps equal paths in the order they were collected.
    std::stable_sort(entries.begin(), entries.end(), [](const TClipMatch& a, const TClipMatch& b) {
        const int32_t order =
            CompareTextLocale(Utf8ToWide(a.Path), Utf8ToWide(b.Path), TLetterCase::Ignore);
        return order != 0 ? order < 0 : a.Path < b.Path;
    });
}

bool IsPictureEntryList(const std::vector<TClipMatch>& entries)
{
    // One folder entry turns picture mode off; otherwise a single clip from a picture folder is
    // enough to turn it on.
    if (std::any_of(entries.begin(), entries.end(), IsClipFolderEntry))
        return false;
    return std::any_of(entries.begin(), entries.end(), [](const TClipMatch& entry) {
        return IsImagesClipFolder(entry.Folder) || IsSymbolsClipFolder(entry.Folder);
    });
}

// --- The list -------------------------------------------------------------------------

const TClipMatch* TClipNameList::Highlighted() const
{
    // A negative index or one past the end gives nullptr, for example Highlight 0 on an empty
    // list.
    if (Highlight < 0 || static_cast<size_t>(Highlight) >= Entries.size())
        return nullptr;
    return &Entries[static_cast<size_t>(Highlight)];
}

void TClipNameList::Assign(std::vector<TClipMatch> entries)
{
    const TClipMatch* old = Highlighted();
    // The path is taken before Entries is replaced, because old points into the old vector. After
    // Clear, Entries is empty, so old is null and the saved path is used instead.
    const std::string kept = old ? old->Path : HighlightedPath;
    Entries = std::move(entries);
    const auto again = std::find_if(Entries.begin(), Entries.end(),
                                    [&kept](const TClipMatch& entry) { return entry.Path == kept; });
    // When no entry has the kept path, the highlight goes to 0, even on an empty list.
    Highlight = again != Entries.end() ? static_cast<int32_t>(again - Entries.begin()) : 0;
    PictureMode = IsPictureEntryList(Entries);
}

void TClipNameList::Clear()
{
    // Only the entries and the document go; Range, Highlight and PictureMode stay as they were.
    if (const TClipMatch* old = Highlighted())
        HighlightedPath = old->Path;
    Entries.clear();
    Doc = nullptr;
}

TClipNameFill FillClipNameList(TClipNameList& list, TDoc& doc, const TClipLibFolder* folder)
{
    if (folder) {
        std::vector<TClipMatch> entries = ClipFolderEntries(*folder);
        if (entries.empty())
            return TClipNameFill::EmptyFolder;
        // Range and Doc are left alone here, so the list keeps the document and range of the
        // typing that first showed it.
        list.Assign(std::move(entries));
        return TClipNameFill::Shown;
    }
    const std::optional<TTypedClipName> typed = ReadTypedClipName(doc);
    if (!typed)
        return TClipNameFill::Nothing;
    // The library is read only after a query was found, so typing that has no stars never triggers
    // a rescan.
    const TClipLibrary& library = LoadClipLibraryForNames();
    if (!library.Root)
        return TClipNameFill::Nothing;
    std::vector<TClipMatch> entries =
        CollectClipNameEntries(*library.Root, typed->Query, CurrentClipFolder());
    if (entries.empty())
        return TClipNameFill::Nothing;
    list.Assign(std::move(entries));
    list.Range = typed->Range;
    list.Doc = &doc;
    return TClipNameFill::Shown;
}

int32_t MoveClipNameHighlight(int32_t highlight, int32_t count, int32_t visibleRows,
                              int32_t virtualKey)
{
    if (count <= 0)
        return highlight;
    const int32_t last = count - 1;
    // A page is one row less than the visible rows, and at least 1. With 8 visible rows, 20
    // entries and highlight 2, PgDn gives 9.
    const int32_t page = std::max(1, visibleRows - 1);
    switch (virtualKey) {
    case vkPageUp:
        return std::max(0, highlight - page);
    case vkPageDown:
        return std::min(last, highlight + page);
    case vkHome:
        return 0;
    case vkEnd:
        return last;
    case vkUp:
        // Up from 0 wraps to the last entry. The min brings a highlight past the end back to last,
        // for example 30 with 10 entries gives 9. For Down, the max brings a negative highlight to
        // 0, and a highlight at or past last wraps to 0.
        return highlight > 0 ? std::min(highlight - 1, last) : last;
    case vkDown:
        return highlight < last ? std::max(highlight + 1, 0) : 0;
    default:
        return highlight;
    }
}

// --- Size and place ---------------------------------------------------------------------

TClipNamePopupLayout LayoutClipNamePopup(int32_t labelWidth, int32_t labelHeight, int32_t buttonSide,
                                         int32_t entryCount, bool pictureMode, int32_t screenHeight,
                                         int32_t uiFactor)
{
    const auto scaled = [uiFactor](int32_t size) { return ScaleByUiFactor(size, uiFactor); };
    TClipNamePopupLayout layout;
    layout.ItemHeight = scaled(pictureMode ? PictureItemHeight : TextItemHeight);
    // Two fifths of the screen at most, and at least one row however small the screen.
    const int32_t fitting = screenHeight * 2 / 5 / layout.ItemHeight;
    layout.Rows = std::clamp(fitting, 1, std::max(1, entryCount));
    layout.Label = { scaled(LabelLeft), scaled(LabelTop), scaled(LabelLeft) + labelWidth,
                     scaled(LabelTop) + labelHeight };
    const int32_t buttonLeft = scaled(ButtonLeftOfLabel) + labelWidth;
    layout.Button = { buttonLeft, scaled(ButtonTop), buttonLeft + buttonSide,
                      scaled(ButtonTop) + buttonSide };
    // The label and the button stand side by side, so the width runs to the button's right edge
    // plus the margin.
    layout.Width = layout.Button.Right + scaled(RightMargin);
    const int32_t listTop = scaled(ListTop);
    // The list is inset by ListLeft on both sides of the pop-up's width, and is as tall as its
    // rows plus the frame.
    layout.List = { scaled(ListLeft), listTop, scaled(ListLeft) + layout.Width - 2 * scaled(ListLeft),
                    listTop + layout.Rows * layout.ItemHeight + ListFrame };
    layout.Height = layout.List.Bottom + scaled(BottomMargin);
    return layout;
}

TPixelPoint PlaceClipNamePopup(const TPixelRect& caret, int32_t width, int32_t height,
                               const TPixelRect& workArea, std::optional<int32_t> shownLeft)
{
    TPixelPoint place { caret.Left, caret.Bottom };
    // A new pop-up is shifted left so that its right edge stays inside the work area: caret left
    // 1800, width 300 and work-area right 1920 give 1620. It is not kept right of the work area's
    // left edge.
    place.X = shownLeft ? *shownLeft : std::min(caret.Left, workArea.Right - width);
    // When the pop-up would reach below the work area, its bottom goes to the caret's top instead.
    if (place.Y + height > workArea.Bottom)
        place.Y = caret.Top - height;
    return place;
}

// --- The installed pop-up -----------------------------------------------------------------

TClipNamePopupServices& ClipNamePopup()
{
    // This is the installed object, or the neutral one that shows nothing when none is installed.
    return ServiceTable<TClipNamePopupServices>();
}

void SetClipNamePopup(TClipNamePopupServices* popup)
{
    SetServiceTable(popup);
}

void ShowClipNamePopup(TDoc& doc, const TClipLibFolder* folder)
{
    // Forwards to the installed pop-up; with the neutral one this does nothing.
    ClipNamePopup().Show(doc, folder);
}

void HideClipNamePopup()
{
    // Forwards to the installed pop-up, which keeps itself shown while a preview runs.
    ClipNamePopup().Hide();
}
