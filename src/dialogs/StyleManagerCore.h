#pragma once

#include "model/DocumentHost.h"
#include "model/StyleList.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class TDoc;
struct TFormatStyleListInfo;

// The style manager's rules, kept free of widgets: the manager, the Styles page and the
// Reveal page all edit a working copy of a document's style list through them.

// A working copy of a document's style list and what was done to it.
struct TStyleListWork
{
    std::unique_ptr<TStyleList> Styles;
    // Per style of Styles: its index in the document's list when the copy was made; -1
    // for a style created or imported since. A style's working index is its position.
    std::vector<int32_t> InitialIndex;
    // Initial indexes of the deleted and of the changed styles.
    std::vector<int32_t> Deleted;
    std::vector<int32_t> Modified;
    // The working index of the style to apply to the selection; -1 none.
    int32_t StyleToApply { -1 };
    int32_t InitialCount { 0 };
    // The document the list belongs to (nullptr for a loose list), and the list
    // definitions an import added to it: taken out again when the work is dropped.
    TDoc* Doc { nullptr };
    std::vector<int32_t> AddedLists;
};

// A copy of the document's list to work on; styleToApply is the caret paragraph's style
// or -1.
TStyleListWork MakeStyleListWork(const TStyleList& styles, int32_t styleToApply);

// Whether anything was deleted, changed or added.
bool StyleListWorkChanged(const TStyleListWork& work);

// Marks the style and, with derived, every style based on it (recursively) as changed;
// styles made here have nothing to mark.
void MarkStyleModified(TStyleListWork& work, int32_t index, bool derived);

// Deletes a style after asking (quiet: without asking, as if Yes; the refusal of the
// default style is then not shown). With styles based on it, Yes deletes them too and
// No deletes it alone, its children taking its based-on style. The selection moves to
// the deleted style's based-on style. True when something was deleted.
bool DeleteStyleFromList(TStyleListWork& work, int32_t& selected, bool quiet);

// The Import Styles dialog, as the user interface installs it: chooses the source and
// the styles (info.Source, info.Requested) for the destination list; the source
// document is handed back in source. True on OK.
using TImportStylesDialogRunner = bool (*)(const TStyleList& destination, TImportStylesInfo& info,
                                           TTemplateDoc& source);
void SetImportStylesDialogRunner(TImportStylesDialogRunner runner);
TImportStylesDialogRunner GetImportStylesDialogRunner();

// Runs Import Styles and imports the chosen styles, same-named ones replaced after
// asking. The selection becomes the first added style, else the first replaced one.
// True when the list changed.
bool ImportStylesIntoList(TStyleListWork& work, int32_t& selected);
// The import itself, from a source document's styles that the info requests; sourceDoc
// supplies the list definitions the imported styles carry (nullptr: none).
bool ImportChosenStyles(TStyleListWork& work, TImportStylesInfo& info, const TDoc* sourceDoc,
                        int32_t& selected);

// The style editor, as the user interface installs it: edits the style (a copy that
// belongs to the working list) at the index; flags are TEditStyleFlags. True on OK.
using TStyleEditorRunner = bool (*)(TStyle& style, int32_t index, uint8_t flags);
enum TEditStyleFlags : uint8_t
{
    esNewStyle = 1,     // "New Style"
    esNameEditable = 2, // the name may change even for a built-in style
};
// nullptr: no editor; New and Modify are then not offered.
void SetStyleEditorRunner(TStyleEditorRunner runner);
TStyleEditorRunner GetStyleEditorRunner();

// The description of a style as the dialogs show it under "Description" (with what it is
// based on); empty for an index outside the list.
std::string DescribeStyleInList(const TStyleList& styles, int32_t index);

// Runs the editor on the style; on OK the style and those derived from it count as
// changed and the built-in styles are identified again.
bool EditStyleInList(TStyleListWork& work, int32_t index, uint8_t flags);
// "Style %d" with the first number that is neither a name nor a display name of the list.
std::string NewStyleName(const TStyleList& styles);
// Appends a new style (based on the first, followed by itself) and runs the editor on
// it; a cancelled editor takes it out again. The new style's index, or -1.
int32_t NewStyleInList(TStyleListWork& work);

// Whether target may become the dragged style's based-on style: not the style itself,
// not its present based-on style and not one derived from it.
bool CanRebaseStyle(const TStyleList& styles, int32_t dragged, int32_t target);
// Makes target the dragged style's based-on style; false when it may not.
bool RebaseStyle(TStyleListWork& work, int32_t dragged, int32_t target);

// What the check before OK and Apply found: nothing, two styles of one display name
// (ignoring case), or two styles of one hot key. Only the first conflict counts.
struct TStyleListConflict
{
    enum TKind : uint8_t
    {
        None,
        DuplicateName,
        SameHotKey,
    } Kind { None };
    int32_t First { -1 };
    int32_t Second { -1 };
};
TStyleListConflict FindStyleListConflict(const TStyleList& styles);
std::string StyleListConflictText(const TStyleList& styles, const TStyleListConflict& conflict);

// One row of the manager's view: a style and its depth in the tree (0 in the list).
struct TStyleViewRow
{
    int32_t Style { 0 };
    int32_t Depth { 0 };
};
// The styles by display name (ignoring case); as a tree, each root followed by the
// styles based on it. A based-on chain that loops is shown from its first style.
std::vector<TStyleViewRow> BuildStyleView(const TStyleList& styles, bool tree);
// A row's text: the display name, marked when it is the style to apply.
std::string StyleViewText(const TStyle& style, bool toApply);
// The indexes of the styles sorted by display name, ignoring case.
std::vector<int32_t> StylesByDisplayName(const TStyleList& styles);

// Hands the work over to the style-sheet change: without changes the info carries no
// list, only the style to apply. The work is left empty.
void FinishStyleListWork(TStyleListWork& work, TFormatStyleListInfo& info);
// Drops the work: list definitions an import added to the document go again.
void DropStyleListWork(TStyleListWork& work);

// The style name dialog's check: empty is accepted, else the name must be a display name
// of the list (ignoring case). The message for a refused name, empty when accepted.
std::string CheckStyleNameChoice(const TStyleList& styles, const std::string& name);
