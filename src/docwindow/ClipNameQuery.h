#pragma once

#include "documents/ClipLibFolder.h"
#include "model/TextPosition.h"
#include "platform/Region.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class TDoc;

// Clips called up by name while typing: stars followed by the start of a clip's name,
// typed in a document, offer the matching clips (or clip folders) in a pop-up under the
// caret. This is the pop-up's logic: what the typed text asks for, which entries match,
// how large the list is and where it goes. The pop-up window draws what it decides.

// How far back from the caret the typed stars are looked for, in text positions.
inline constexpr int32_t ClipNameLookBack = 260;
// A name this short is not looked up unless three stars ask for the current folder.
inline constexpr int32_t ClipNameMinLength = 3;

// What the text before the caret asks for: one star a clip of any folder, two a folder,
// three a clip of the current clip folder, each whose name begins with Name.
struct TClipNameQuery
{
    int32_t Stars { 0 };
    std::u16string Name;
    // The stars and the name: how many characters the choice replaces.
    int32_t Length { 0 };

    friend bool operator==(const TClipNameQuery&, const TClipNameQuery&) = default;
};

// The query ending the text; none when there is no star, four or more stars stand in a
// row, or the name is too short for its stars.
std::optional<TClipNameQuery> ParseClipNameQuery(std::u16string_view text);

// The query typed before the document's caret, and the range the choice replaces (from
// the first star to the caret).
struct TTypedClipName
{
    TClipNameQuery Query;
    TTextRange Range;
};
std::optional<TTypedClipName> ReadTypedClipName(TDoc& doc);

// The folder three stars look in: the one the Clip Library page shows, else that of the
// clip used last. A path ending in "/", empty when there is none.
std::string CurrentClipFolder();
// The clip library to collect from. The Clip Library page, while it is shown, keeps it
// read; otherwise it is read here as the list is about to show (not again while it
// shows), and a change marks the library changed. A library never read is read always.
TClipLibrary& LoadClipLibraryForNames();

// Whether the entry is a folder (its path ends in "/").
bool IsClipFolderEntry(const TClipMatch& entry);
// What the list shows of the entry: a clip's file name without extension, a folder's name.
std::string ClipEntryCaption(const TClipMatch& entry);
// The library folder of the entry (a folder entry's own) in the tree as read now: a
// rescan may have replaced the folder objects the entry was collected with.
const TClipLibFolder* ClipEntryFolder(const TClipMatch& entry);

// The entries that match the query in the tree (currentFolder: see CurrentClipFolder),
// sorted.
std::vector<TClipMatch> CollectClipNameEntries(const TClipLibFolder& root,
                                               const TClipNameQuery& query,
                                               const std::string& currentFolder);
// The folder's subfolders and clips, sorted; each subfolder carries itself as its folder.
std::vector<TClipMatch> ClipFolderEntries(const TClipLibFolder& folder);
// Sorted by path without regard to case, as the list shows them.
void SortClipEntries(std::vector<TClipMatch>& entries);
// Pictures with thumbnails: clips (not folders), some of the "Images" or "Symbols" tree.
bool IsPictureEntryList(const std::vector<TClipMatch>& entries);

// The list the pop-up shows.
class TClipNameList
{
public:
    std::vector<TClipMatch> Entries;
    int32_t Highlight { 0 };
    // The typed stars and name, which the chosen clip replaces; a folder opened from the
    // list keeps the range of the typing that showed the list.
    TTextRange Range;
    // The document the range lies in: only its window's keys work the list.
    const TDoc* Doc { nullptr };
    bool PictureMode { false };
    // Rows the list shows at once: a page for PgUp and PgDn.
    int32_t VisibleRows { 1 };

    // The path of the entry highlighted when the list was last cleared.
    std::string HighlightedPath;

    const TClipMatch* Highlighted() const;
    // New entries; the highlight stays on the entry of the same path (that highlighted
    // before the list was cleared, when it was), else goes to the first.
    void Assign(std::vector<TClipMatch> entries);
    // Drops the entries and the document, which may be freed or rescanned while the list
    // is hidden; only the highlighted entry's path stays.
    void Clear();
};

// What ShowClipNamePopup finds to show.
enum class TClipNameFill
{
    Shown,       // the list holds entries
    Nothing,     // no query before the caret, or nothing matches it
    EmptyFolder, // the folder opened holds nothing
};
// Fills the list from the query typed before the document's caret (folder nullptr: the
// library is read first), or with the folder's entries; the list keeps its entries and
// range unless it is Shown.
TClipNameFill FillClipNameList(TClipNameList& list, TDoc& doc, const TClipLibFolder* folder);

// The highlight after a list key (PgUp, PgDn, Home, End, Up, Down); other keys leave it.
// Up and Down wrap around; a page is VisibleRows less one.
int32_t MoveClipNameHighlight(int32_t highlight, int32_t count, int32_t visibleRows,
                              int32_t virtualKey);

// The pop-up's size and inner places, logical pixels, for the user-interface factor.
struct TClipNamePopupLayout
{
    int32_t ItemHeight { 0 };
    int32_t Rows { 0 };
    TPixelRect Label;
    TPixelRect Button;
    TPixelRect List;
    int32_t Width { 0 };
    int32_t Height { 0 };
};
// labelWidth and buttonSide as measured; screenHeight bounds the rows to two fifths of it.
TClipNamePopupLayout LayoutClipNamePopup(int32_t labelWidth, int32_t labelHeight, int32_t buttonSide,
                                         int32_t entryCount, bool pictureMode, int32_t screenHeight,
                                         int32_t uiFactor);

// Where the pop-up's top-left goes (screen pixels): under the caret, or above the caret's
// line when it would reach below the work area. A pop-up not shown yet is kept left of
// the work area's right edge; a shown one keeps its left.
TPixelPoint PlaceClipNamePopup(const TPixelRect& caret, int32_t width, int32_t height,
                               const TPixelRect& workArea, std::optional<int32_t> shownLeft);

// The pop-up as the document window's keys and typing reach it. The window installs its
// own (foundation/ServiceTable.h); the neutral one never shows anything.
class TClipNamePopupServices
{
public:
    virtual ~TClipNamePopupServices() = default;
    // The list shown now; nullptr while the pop-up is hidden.
    virtual TClipNameList* ShownList() { return nullptr; }
    // Fills the pop-up from the text typed before the document's caret (folder nullptr),
    // or with the folder's entries, and shows it; hides it when nothing matches.
    virtual void Show(TDoc& /*doc*/, const TClipLibFolder* /*folder*/) {}
    // Hides it, unless a preview runs.
    virtual void Hide() {}
    // The highlight of the shown list moved.
    virtual void HighlightMoved() {}
};

TClipNamePopupServices& ClipNamePopup();
void SetClipNamePopup(TClipNamePopupServices* popup);
void ShowClipNamePopup(TDoc& doc, const TClipLibFolder* folder);
void HideClipNamePopup();
