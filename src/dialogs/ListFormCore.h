#pragma once

#include "model/AutoList.h"
#include "model/ListFormatDialog.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class TDoc;

// The rules of the list format dialog, without its windows: the working lists, the level
// editing, the level memories, the checks on OK and the List Gallery commands.

// Bits of the dialog's flags (TListFormatRequest::Flags).
enum : int32_t
{
    lfGalleryPart = 1, // the List Gallery and style-controlled tabs below
    lfNoListEntry = 2, // a "no list" entry first in the List Gallery tab
    lfKeepKind = 4,    // only the tab of the list's own kind
    lfApplyChoice = 8, // "Apply changes to:"
};

// The "(None)" item of the number styles.
inline constexpr int32_t NoneNumberStyle = NoNumberingType;
// The widest start number the dialog accepts.
inline constexpr int32_t MaxStartNumber = 32767;
// The indents the position edits accept, in twips.
inline constexpr int32_t ListIndentLimit = 31680;

// --- One level ------------------------------------------------------------------------

// Where the level's bullet or number stands (left + first-line indent) and where its text
// starts (the left indent); unset indents count as 0.
int32_t LabelPosition(const TListLevel& level);
int32_t TextPosition(const TListLevel& level);
// The label moves; the text stays.
void SetLabelPosition(TListLevel& level, int32_t twips);
// The text moves; the label stays where it was.
void SetTextPosition(TListLevel& level, int32_t twips);

// The least start number of a numbering type: 1 for the roman, letter, ordinal and word
// styles (they have no zero), else 0.
int32_t MinimumStartNumber(int32_t type);
// Takes the start number, raised to the type's least.
void SetStartNumber(TListLevel& level, int32_t value);
// The numbering type of the "Number style:" box. "(None)" removes the level's own number
// from its text; another style puts it back when missing, before a final separator (so
// "." becomes "1." and "()" becomes "(1)").
void SetNumberStyle(TListLevel& level, int32_t ownLevel, int32_t type);
// The level text as typed: without its own number the level is numbered "(None)".
void SetLevelText(TListLevel& level, int32_t ownLevel, std::u16string text);
// Puts the number of level k (0-8) at the caret, taking it out of where it stood first;
// the caret moves past it. A level numbered "(None)" that shows its own number again is
// numbered "1, 2, 3, ...".
void InsertLevelNumber(TListLevel& level, int32_t ownLevel, int32_t k, int32_t& caret);
// Where the text editor's caret starts: before the level's own number, else at the start.
int32_t LevelTextCaret(const TListLevel& level, int32_t ownLevel);

// The items of "Number style:", each with its numbering type. The ordinal and word styles
// show 1, 2 and 3 in the document's language at the paragraph.
struct TNumberStyleItem
{
    std::u16string Text;
    int32_t Type { 0 };
};
std::vector<TNumberStyleItem> NumberStyleItems(TDoc* doc, int32_t paragraph);
// The item of a numbering type; -1 when the box has none.
int32_t NumberStyleIndex(const std::vector<TNumberStyleItem>& items, int32_t type);

// The size of a picture bullet, kept in the level's character size (half points).
inline constexpr int32_t VariablePictureSize = NotSet; // follows the paragraph's font
inline constexpr int32_t MinPictureSizePoints = 2;
inline constexpr int32_t MaxPictureSizePoints = 2000;
// The point size a variable picture shows as: the smallest whose font height at 85 %
// (fontHeightPixels takes half points) holds the picture's height in pixels; the largest
// size when none does.
int32_t PictureSizeHolding(int32_t pictureHeightPixels,
                           const std::function<int32_t(int32_t halfPoints)>& fontHeightPixels);

// --- Level memories -------------------------------------------------------------------

// The last bulleted and the last numbered form of every outline level: switching a
// level's type stores it in one and takes it from the other.
struct TLevelMemories
{
    std::array<TListLevel, ListLevelCount> Bulleted {};
    std::array<TListLevel, ListLevelCount> Numbered {};
};
// The outline templates of the built-in gallery.
TLevelMemories GalleryLevelMemories();
// Each level of the outline list overwrites the memory of its own type.
void RememberLevels(TLevelMemories& memories, const TAutoList& outline);
void SwitchLevelType(TAutoList& list, int32_t level, bool toBullet, TLevelMemories& memories);

// --- The dialog's state -----------------------------------------------------------------

// The number boxes checked on OK, in the order they are checked.
enum class TLevelEdit : uint8_t
{
    Start,
    NumberPosition,
    NumberText,
    BulletPosition,
    BulletText,
};

// "Apply changes to:".
struct TApplyChoiceSetup
{
    std::vector<std::string> Items;
    int32_t Index { 0 };
    bool Enabled { true };
};
TApplyChoiceSetup ApplyChoiceSetup(bool hasSelection, bool listOfStyle, bool selectionCoversList);
// The item that applies to the whole list.
inline constexpr int32_t ApplyWholeListItem = 1;

// What stands in the panels' place without a list.
const char* ListFormNote(bool mixed, bool styleEdited, bool hasStyleControlledLists);

class TListFormState
{
public:
    // What the dialog opens on.
    struct TSetup
    {
        const TAutoList* List { nullptr };
        bool Mixed { false };
        int32_t Level { 0 };
        int32_t Flags { 0 };
        // The default gallery list of each kind (nullptr none).
        std::array<const TAutoList*, 3> Defaults {};
        // Where the working lists' pictures are registered; nullptr keeps no picture.
        TDoc* Document { nullptr };
        TLevelMemories Memories;
    };
    explicit TListFormState(const TSetup& setup);

    int32_t Flags() const { return m_flags; }
    // The kinds that have a tab, in tab order.
    std::vector<int32_t> ShownKinds() const;
    // The working list of a kind.
    TAutoList& WorkingList(int32_t kind) { return *m_working[static_cast<size_t>(kind)]; }
    // The edited list: nullptr for no list and for a mixed selection.
    TAutoList* CurrentList();
    const TAutoList* CurrentList() const;
    bool Mixed() const { return m_current == MixedMarker; }
    // -1 without a current list.
    int32_t CurrentKind() const { return m_current >= 0 ? m_current : -1; }
    void SelectKind(int32_t kind) { m_current = kind; }
    void SelectNoList() { m_current = NoList; }
    // The working list of the list's kind becomes a copy of it and the current list; an
    // outline list's levels go into the memories.
    void LoadList(const TAutoList& list, TDoc* pictureHome);

    int32_t StartLevel() const { return m_startLevel; }
    int32_t CurrentLevel() const { return m_currentLevel; }
    void SetCurrentLevel(int32_t level);
    // The level the controls edit: the current level of an outline list, else level 0;
    // nullptr without a list.
    TListLevel* EditedLevel();
    int32_t EditedLevelIndex() const;
    bool EditedLevelIsBullet() const;
    // Level type buttons of an outline list.
    void SetLevelType(bool bullet);
    TLevelMemories& Memories() { return m_memories; }

    // The boxes OK checks for the edited level, in order.
    std::vector<TLevelEdit> EditsToValidate() const;
    // Without the gallery part OK needs a list, unless the list's kind is kept.
    bool OkEnabled() const;
    // The list handed back on OK (nullptr for none) and the level that goes with it.
    std::unique_ptr<TAutoList> TakeResult(int32_t& level);

private:
    static constexpr int32_t NoList = -1;
    static constexpr int32_t MixedMarker = -2;

    int32_t m_flags { 0 };
    std::array<std::unique_ptr<TAutoList>, 3> m_working;
    int32_t m_current { NoList };
    int32_t m_startLevel { 0 };
    int32_t m_currentLevel { 0 };
    TLevelMemories m_memories;
};

// --- Style-controlled lists and sample style names --------------------------------------

// A list other styles of the edited style's list carry, with its id in the document.
struct TStyleControlledList
{
    int32_t Id { 0 };
    std::unique_ptr<TAutoList> List;
};
// The distinct lists of the other styles of the edited style's style list that have one.
std::vector<TStyleControlledList>
CollectStyleControlledLists(const TDoc& doc, const TGenerateListPreviewOptions& options);

// The style names a preview of a list writes on its bars. previewedId is the document id
// of the previewed list (0 none); current says the previewed list is the dialog's current
// list; associatedId the id of the list the style is being associated with (0 none).
void FillSampleStyles(const TDoc& doc, int32_t previewedId, bool current, int32_t associatedId,
                      int32_t currentLevel, TGenerateListPreviewOptions& options);

// --- The List Gallery's commands ----------------------------------------------------------

// Commands of the gallery bars.
enum : int32_t
{
    cmAddToGallery = 9500,
    cmLoadGalleryList = 9501,
    cmNewGalleryList = 9502,
    cmEditGalleryList = 9503,
    cmDeleteGalleryList = 9504,
    cmMoveGalleryListLeft = 9505,
    cmMoveGalleryListRight = 9506,
    cmSetDefaultGalleryList = 9507,
    cmRestoreGallery = 9508,
    cmAssociateStyle = 9520,
    cmDissociateStyle = 9521,
};

// The gallery as the dialog changes it.
class TGalleryAccess
{
public:
    virtual ~TGalleryAccess() = default;
    virtual int32_t Count(int32_t kind) const = 0;
    virtual const TAutoList* List(int32_t kind, int32_t index) const = 0;
    virtual int32_t DefaultIndex(int32_t kind) const = 0;
    virtual int32_t Find(const TAutoList& list) const = 0;
    // Takes the list (pictures not yet in the gallery's document); its index in its kind.
    virtual int32_t Insert(const TAutoList& list) = 0;
    virtual void Replace(int32_t kind, int32_t index, const TAutoList& list) = 0;
    virtual bool Remove(int32_t kind, int32_t index) = 0;
    virtual bool Move(int32_t kind, int32_t index, int32_t delta) = 0;
    virtual void SetDefault(int32_t kind, int32_t index) = 0;
    // Back to the built-in gallery.
    virtual void Restore() = 0;
    virtual bool Modified() const = 0;
};
// The program's gallery.
TGalleryAccess& ProgramGalleryAccess();

// What the gallery commands ask of the dialog's window.
class TListFormHost
{
public:
    virtual ~TListFormHost() = default;
    // The number boxes pass (else the first invalid one was reported).
    virtual bool ValidateEdits() = 0;
    virtual bool Confirm(const std::string& question) = 0;
    virtual void Report(const std::string& message) = 0;
    // The optional caution after an association (the user may have turned it off).
    virtual void Inform(const std::string& message) = 0;
    // The nested dialog on the list; the list on OK, nullptr on Cancel.
    virtual std::unique_ptr<TAutoList>
    RunNested(const std::string& caption, std::unique_ptr<TAutoList> list, int32_t flags) = 0;
};

// An entry of the gallery box.
struct TGalleryEntry
{
    enum TSource : uint8_t
    {
        NoList,
        Gallery,
        StyleControlled,
    };
    TSource Source { NoList };
    int32_t Kind { 0 };
    int32_t Index { 0 };
    bool operator==(const TGalleryEntry&) const = default;
};

// A command of the gallery bars as it shows.
struct TGalleryCommandState
{
    bool Enabled { false };
    std::string Hint;
};

// The lower part of the dialog: the List Gallery tab and the style-controlled tab.
class TListFormGallery
{
public:
    TListFormGallery(TListFormState& state, TGalleryAccess& gallery, TListFormHost& host,
                     TDoc* document, std::string styleName);

    std::vector<TStyleControlledList>& StyleLists() { return m_styleLists; }
    const std::vector<TStyleControlledList>& StyleLists() const { return m_styleLists; }
    // The style-controlled tab is in front.
    bool StyleTab() const { return m_styleTab; }
    void SetStyleTab(bool styleTab);
    // The style-controlled list the edited style is being associated with; -1 none.
    int32_t Associated() const { return m_associated; }
    void SetAssociated(int32_t index) { m_associated = index; }

    // Fills the entries for the current tab and list.
    void Rebuild();
    const std::vector<TGalleryEntry>& Entries() const { return m_entries; }
    int32_t Selected() const { return m_selected; }
    void Select(int32_t entry);
    // The list of an entry; nullptr for the no-list entry.
    const TAutoList* ListOf(const TGalleryEntry& entry) const;
    // The entry is its kind's default.
    bool IsDefault(const TGalleryEntry& entry) const;

    TGalleryCommandState CommandState(int32_t command) const;
    // Runs a command; true when the dialog's controls need a full refresh.
    bool Execute(int32_t command);
    // The double click on an entry.
    int32_t DoubleClickCommand() const { return m_styleTab ? cmAssociateStyle : cmLoadGalleryList; }
    // The gallery changed while the dialog was open: Cancel reads "Close".
    bool GalleryChanged() const { return m_changed; }

private:
    const TGalleryEntry* SelectedEntry() const;
    bool SelectedIsReal() const;
    void AddToGallery();
    void LoadSelected();
    void NewList();
    void EditSelected();
    void DeleteSelected();
    void MoveSelected(int32_t delta);
    void RestoreGallery();
    void Associate();
    void SelectGalleryList(int32_t kind, int32_t index);

    TListFormState& m_state;
    TGalleryAccess& m_gallery;
    TListFormHost& m_host;
    TDoc* m_document;
    std::string m_styleName;
    std::vector<TStyleControlledList> m_styleLists;
    std::vector<TGalleryEntry> m_entries;
    int32_t m_selected { -1 };
    int32_t m_associated { -1 };
    bool m_styleTab { false };
    bool m_changed { false };
};

// The kind's name in the gallery's messages.
const char* GalleryKindName(int32_t kind);
