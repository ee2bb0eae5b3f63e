#pragma once

#include "foundation/MenuNode.h"
#include "model/TextPosition.h"
#include "platform/Region.h"

#include <bitset>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

class TDoc;
class TSpellcheckManager;
struct TDocHitInfo;

// The document window's context menus: which menus a right click assembles, and the
// spelling menu over a misspelt or doubled word. Everything here works on menu trees;
// the view turns a tree into a QMenu and places it (DocContextMenu).

// The named menus a context menu is made of, in the order they are merged.
enum class TContextPiece : uint8_t
{
    Clipboard = 1,
    TextFormat,
    Object,
    HorizontalRule,
    Field,
    Hyperlink,
    TableOfContents,
    Footnote,
    Endnote,
    FootAndEndnote,
    BulletList,
    NumberedList,
    Table,
    Index,
};
inline constexpr int32_t ContextPieceCount = 14;
using TContextPieceSet = std::bitset<ContextPieceCount + 1>;

// The "_MENU" resource name of the piece ("CLIPBRD", "TXTFMT", ...).
std::string_view ContextPieceName(TContextPiece piece);

// One entry of the merged menu: the piece, and whether a separator goes before it.
struct TMergedPiece
{
    TContextPiece Piece;
    bool SeparatorBefore { false };
};
// The pieces of the set in merge order, with a separator before every piece but the
// first, except where the field, hyperlink and contents pieces follow one another.
std::vector<TMergedPiece> MergeContextPieces(const TContextPieceSet& pieces);

// The menu tree of the merged pieces, each piece's top-level items loaded from its
// resource.
TMenuNode BuildMergedContextMenu(const TContextPieceSet& pieces);

// The spell checker as the context menus use it; tests put a fake in.
struct TContextSpelling
{
    // Checks the word at the document's caret: sets the manager's WordAtCaret.
    std::function<void(TDoc&, TSpellcheckManager&)> CheckWordAtCaret;
    TSpellcheckManager* Manager { nullptr };
    // The file names of the user dictionaries, in the checker's order.
    std::vector<std::string> DictionaryFiles;
};
// The program's spell checker.
TContextSpelling ProgramSpelling();

// What a right click decided.
struct TRightClickChoice
{
    enum class TOutcome : uint8_t
    {
        Nothing,      // no text of the edited story under the point
        RunAgain,     // the caret or selection moved: hit-test again and decide anew
        SpellingMenu, // only the spelling menu opens
        Menu,         // the merged menu of Pieces opens
    };
    TOutcome Outcome { TOutcome::Nothing };
    TContextPieceSet Pieces;
    // The type code of the field under the point; 255 for none.
    int32_t FieldType { 255 };
};

// Whether a decision may still ask for a re-run: after one it may not.
enum class TRerun : uint8_t
{
    Allowed,
    Spent,
};

// Decides what a right click on the hit shows, moving the caret or the selection where
// the click asks for that first. With the re-run spent, the decision goes on from where
// the caret now stands instead of asking once more: the engine may not put a caret
// exactly where asked, and an unbounded re-run would never end.
TRightClickChoice ChooseContextPieces(TDoc& doc, const TDocHitInfo& hit,
                                      const TContextSpelling& spelling, TRerun rerun);

// Decides with at most one re-run; hitTest gives the hit at the click's point afresh.
// While a header or footer is edited, a click in another page's header or footer area
// first moves the editing there (MoveHeaderFooterEditTo); that is the re-run too.
TRightClickChoice DecideRightClick(TDoc& doc, const std::function<TDocHitInfo()>& hitTest,
                                   const TContextSpelling& spelling);

// The word at the caret is misspelt and becomes what the spelling menu is about: the
// selection is one range in one paragraph, checking as you type and underlining are on,
// and the checked word is exactly the selected range. When false the caret stays.
bool SelectMisspeltWordAtCaret(TDoc& doc, const TContextSpelling& spelling);

// The keyboard's context menu stands at the caret: a selection that does not contain the
// caret first moves it to the last position inside the last selected range.
void PlaceCaretForKeyboardMenu(TDoc& doc);

// The spelling menu over the manager's WordAtCaret: the base menu (doubled word, no checker,
// with or without suggestions), suggestion, AutoCorrect and language items, the clipboard
// items over a selection, then the field, hyperlink, contents, index, note and list menus
// of what the position touches. Click handlers go to the command manager; the tree is
// prepared (PrepareMenu) but not updated.
TMenuNode BuildSpellingMenu(TDoc& doc, const TContextSpelling& spelling,
                            const TTextPosition& position);

// The steps of BuildSpellingMenu, for the tree being built.
void LoadSpellingMenu(TMenuNode& root, std::string_view piece, const TContextSpelling& spelling);
void AddSuggestionItems(TMenuNode& root, const std::vector<std::u16string>& suggestions);
void AddAutoCorrectSuggestionItems(TMenuNode& root, const std::vector<std::u16string>& suggestions);
// The first six languages of the history, then the checker's language when not among
// them; the checker's language is checked.
void AddLanguageHistoryItems(TMenuNode& root, int32_t language);
void AddClipboardItems(TMenuNode& root);

// Where a pop-up menu of the size goes so that it never covers the excluded rectangle (the
// word or the caret, screen pixels): at the point's x below the rectangle's bottom, else
// above its top when there is no room below; always kept on the screen horizontally.
TPixelPoint PlacePopupMenu(int32_t width, int32_t height, TPixelPoint point,
                           const TPixelRect& excluded, const TPixelRect& screen);
