/*
 * Decides what a right click in a document offers and builds the menus for it. The choice is
 * either a set of context pieces (resource menus named by ContextPieceName) to merge, the spelling
 * menu, or a request to run the decision again because the click moved the caret or the selection.
 * DecideRightClick calls ChooseContextPieces and, after such a move or a switch into a header or
 * footer, calls it once more with a fresh hit test. The menu is then built by
 * BuildMergedContextMenu, or by BuildSpellingMenu with generated suggestion, language and
 * dictionary items. The steps share the document's caret, selection and collected field lists, and
 * the spelling manager's WordAtCaret, which CheckWordAtCaret fills and the spelling steps read.
 */
#include "docwindow/ContextMenuPieces.h"

#include "commands/CommandIds.h"
#include "commands/CommandManager.h"
#include "commands/HotKeys.h"
#include "docwindow/HeaderFooterHit.h"
#include "docwindow/HitTest.h"
#include "foundation/CodePages.h"
#include "foundation/DisplayText.h"
#include "foundation/MenuResources.h"
#include "foundation/Options.h"
#include "foundation/ProgramPaths.h"
#include "language/SpellcheckManager.h"
#include "model/AutoList.h"
#include "model/CompoundFragment.h"
#include "model/Doc.h"
#include "model/DocObject.h"
#include "model/EditingHelpers.h"
#include "model/Field.h"
#include "model/Formats.h"
#include "model/LangManager.h"
#include "model/ListSupport.h"

#include <algorithm>
#include <array>
#include <optional>
#include <utility>

namespace {

using TOutcome = TRightClickChoice::TOutcome;

// Tags of the spelling menus' items that generated items are put before or replace.
constexpr int32_t SuggestionsPlace = 812;
constexpr int32_t AddToDictionaryItem = 816;
constexpr int32_t EditDictionaryItem = 817;
constexpr int32_t AutoCorrectSuggestionsPlace = 818;
constexpr int32_t LanguagesPlace = 820;
// The language of text that is not proofed.
constexpr int32_t NoProofingLanguage = 1024;
// Languages of the history that the spelling menu offers.
constexpr size_t LanguageHistoryItems = 6;
// The field type code that stands for "any type" in the field collections.
constexpr int32_t AnyFieldType = 255;

bool SamePosition(const TTextPosition& a, const TTextPosition& b)
{
    // Only the paragraph and the offset are compared; Line is ignored.
    return a.Paragraph == b.Paragraph && a.Offset == b.Offset;
}

TMenuNode Separator()
{
    TMenuNode node;
    // A node whose caption is "-" stands for a separator in the menu tree.
    node.Caption = "-";
    return node;
}

// The item's parent and its index there, searching the whole tree; false when none.
bool FindParentOfTag(TMenuNode& root, int32_t tag, TMenuNode*& parent, size_t& index)
{
    // The search is depth-first: child i and everything below it are searched before child i + 1.
    // The first match wins, and the root's own tag is never tested.
    for (size_t i = 0; i < root.Children.size(); ++i) {
        if (root.Children[i].Tag == tag) {
            parent = &root;
            index = i;
            return true;
        }
        if (FindParentOfTag(root.Children[i], tag, parent, index))
            return true;
    }
    return false;
}

// Inserts the items before the item carrying the tag; nothing when there is none.
void InsertBeforeTag(TMenuNode& root, int32_t tag, std::vector<TMenuNode> items)
{
    TMenuNode* parent = nullptr;
    size_t index = 0;
    if (!FindParentOfTag(root, tag, parent, index))
        return;
    // Inserting at the found index puts the items in front of the tagged item, which stays in the
    // menu.
    parent->Children.insert(parent->Children.begin() + static_cast<std::ptrdiff_t>(index),
                            std::make_move_iterator(items.begin()),
                            std::make_move_iterator(items.end()));
}

void AppendPiece(TMenuNode& root, TContextPiece piece)
{
    // The piece's resource menu is loaded by the name ContextPieceName gives it.
    LoadMenuFromResource(root, ContextPieceName(piece));
}

TContextPiece ObjectPiece(const TDocObject& object)
{
    return object.IsHorizontalRule() ? TContextPiece::HorizontalRule : TContextPiece::Object;
}

// The pieces of the fields, hyperlinks, contents, indexes and notes the document collected
// for the selection. The fields of a type are collected only for a type: without one the
// list still holds an earlier click's.
void AddCollectedFieldPieces(const TDoc& doc, int32_t fieldType, TContextPieceSet& pieces)
{
    // AnyFieldType means that no field type was asked for.
    if (fieldType != AnyFieldType && !doc.SelectedFieldsOfType.empty())
        pieces.set(static_cast<size_t>(TContextPiece::Field));
    if (!doc.SelectedHyperlinks.empty())
        pieces.set(static_cast<size_t>(TContextPiece::Hyperlink));
    if (!doc.SelectedTocFields.empty())
        pieces.set(static_cast<size_t>(TContextPiece::TableOfContents));
    if (!doc.SelectedIndexFields.empty())
        pieces.set(static_cast<size_t>(TContextPiece::Index));
    const bool footnotes = !doc.SelectedFootnotes.empty();
    const bool endnotes = !doc.SelectedEndnotes.empty();
    // When both kinds of note are selected, one combined piece is used instead of two.
    if (footnotes && endnotes)
        pieces.set(static_cast<size_t>(TContextPiece::FootAndEndnote));
    else if (footnotes)
        pieces.set(static_cast<size_t>(TContextPiece::Footnote));
    else if (endnotes)
        pieces.set(static_cast<size_t>(TContextPiece::Endnote));
}

// The list of the paragraph at the selection's start: bullet or numbered; nullopt outside
// lists.
std::optional<TContextPiece> ListPiece(const TDoc& doc)
{
    // The paragraph is the start of the first selected range, or the caret's paragraph when
    // nothing is selected.
    const int32_t paragraph =
        doc.HasSelection() ? doc.Selection->Item(0).Start.Paragraph : doc.Caret.Paragraph;
    if (paragraph < 0 || paragraph >= doc.ParCount())
        return std::nullopt;
    const TAutoList* list = ListOfParagraph(doc, paragraph);
    if (!list)
        return std::nullopt;
    // Bullet or numbered is decided by the level the paragraph has in its list, not by the list as
    // a whole.
    return list->LevelIsBullet(ListLevelOfParagraph(*list, *doc.Par(paragraph)))
               ? TContextPiece::BulletList
               : TContextPiece::NumberedList;
}

bool SpellingMarksShown()
{
    const uint16_t flags = GetOptions().SpellCheck.Flags2;
    // Both flags must be on: checking as one types, and showing the marks.
    return (flags & TSpellCheckOptions::scCheckAsYouType) != 0 &&
           (flags & TSpellCheckOptions::scShowMarks) != 0;
}

// The spelling menu's condition over plain text: a misspelt word with suggestions lies
// around the caret in the caret's paragraph.
bool MisspeltWordAroundCaret(TDoc& doc, const TContextSpelling& spelling)
{
    // Print preview, hidden marks or a missing manager each rule out the spelling menu.
    if (doc.PrintPreview != 0 || !SpellingMarksShown() || !spelling.Manager)
        return false;
    // On a section break there is no word to check.
    const int32_t paragraph = doc.Caret.Paragraph;
    if (paragraph < 0 || paragraph >= doc.ParCount())
        return false;
    // A selection, or a caret at or after the paragraph's last position (Length() - 1), counts as
    // being on the break.
    if (EndsWithSectionBreak(doc, paragraph) &&
        (doc.HasSelection() || doc.Caret.Offset >= doc.Par(paragraph)->Length() - 1))
        return false;
    // This fills the manager's WordAtCaret, which the test below reads.
    spelling.CheckWordAtCaret(doc, *spelling.Manager);
    const TMisspeltWordAtCaretPos& word = spelling.Manager->WordAtCaret;
    // The caret may be anywhere from the word's start to its end, both included. A word starting
    // at 4 with length 5 accepts caret offsets 4 to 9.
    return spelling.Manager->WordAtCaret.Misspelt && !word.Suggestions.empty() &&
           word.Language != NoProofingLanguage &&
           word.Span.Start.Paragraph == doc.Caret.Paragraph &&
           word.Span.Start.Offset <= doc.Caret.Offset &&
           doc.Caret.Offset <= word.Span.Start.Offset + word.Span.Length;
}

// The click on a picture outside the selection selects the picture unless it alone is
// selected with the caret at the anchor already; whether it did.
bool SelectClickedObject(TDoc& doc, const TDocHitInfo& hit)
{
    const TCompoundFragment& selection = *doc.Selection;
    // Counts as already selected only when the one selected range is an object starting at the hit
    // character and the caret stands on the anchor.
    const bool alreadyAlone = selection.Count() == 1 && doc.IsObjectRange(selection.Item(0)) &&
                              SamePosition(selection.Item(0).Start, hit.CharPos) &&
                              SamePosition(doc.Caret, doc.Anchor);
    if (alreadyAlone)
        return false;
    const TTextPosition at = hit.CharPos;
    // The selection covers the single position of the clicked object.
    doc.SetSelection(at.Paragraph, at.Offset, at.Paragraph, at.Offset + 1, 0);
    return true;
}

// A click elsewhere leaves a caret at the point; whether that changed anything.
bool PutCaretAtClick(TDoc& doc, const TTextPosition& position)
{
    // With no selection and the caret already at the point, nothing is done and the result is
    // false. Otherwise the selection is dropped and the caret moves.
    if (!doc.HasSelection() && SamePosition(doc.Caret, position))
        return false;
    doc.SetCursorPos(position.Paragraph, position.Offset, position.Line, TDoc::scRemoveSelection);
    return true;
}

// Selected pictures (or horizontal rules) exist.
bool HasSelectedObjects(TDoc& doc, int32_t kinds)
{
    std::vector<TDocObject*> objects;
    TPooledFragment set { NewFragment() };
    // The objects and the fragment are filled only to count the hits; both are discarded.
    return doc.CollectSelectionObjects(objects, *set, kinds) > 0;
}

} // namespace

std::string_view ContextPieceName(TContextPiece piece)
{
    // Names are indexed by the piece's value. Index 0, which is no piece, has the empty name, and
    // a value past the table also gives an empty view.
    static constexpr std::array<std::string_view, ContextPieceCount + 1> names {
        "",         "CLIPBRD", "TXTFMT",      "OBJ",   "HR",    "FIELD", "HLINK", "TOC",
        "FOOTNOTE", "ENDNOTE", "FOOTENDNOTE", "BLIST", "NLIST", "TABLE", "INDEX",
    };
    const auto index = static_cast<size_t>(piece);
    return index < names.size() ? names[index] : std::string_view {};
}

std::vector<TMergedPiece> MergeContextPieces(const TContextPieceSet& pieces)
{
    std::vector<TMergedPiece> merged;
    // Pieces go in the order of their values, not the order they were set. The first piece has no
    // separator, and each later one has one except inside the field group. With Field, Hyperlink
    // and Table set, only Table gets a separator.
    for (int32_t i = 1; i <= ContextPieceCount; ++i) {
        if (!pieces.test(static_cast<size_t>(i)))
            continue;
        const auto piece = static_cast<TContextPiece>(i);
        bool separator = !merged.empty();
        if (separator) {
            const TContextPiece previous = merged.back().Piece;
            // The field, hyperlink and contents menus read as one group.
            const bool fieldGroup =
                (previous == TContextPiece::Field && piece == TContextPiece::Hyperlink) ||
                ((previous == TContextPiece::Field || previous == TContextPiece::Hyperlink) &&
                 piece == TContextPiece::TableOfContents);
            separator = !fieldGroup;
        }
        merged.push_back({ piece, separator });
    }
    return merged;
}

TMenuNode BuildMergedContextMenu(const TContextPieceSet& pieces)
{
    TMenuNode root;
    for (const TMergedPiece& entry : MergeContextPieces(pieces)) {
        // The separator node goes in before the piece's own items.
        if (entry.SeparatorBefore)
            root.Children.push_back(Separator());
        AppendPiece(root, entry.Piece);
    }
    return root;
}

TContextSpelling ProgramSpelling()
{
    TContextSpelling spelling;
    // The program's spelling manager does the check. Only the file names of its user dictionaries
    // are kept, as captions for the dictionary submenus.
    spelling.Manager = &SpellcheckManager();
    spelling.CheckWordAtCaret = [](TDoc& doc, TSpellcheckManager& manager) {
        manager.CheckWordAtCaret(doc);
    };
    for (const std::string& file : spelling.Manager->UserDictionaryFiles())
        spelling.DictionaryFiles.push_back(ExtractFileName(file));
    return spelling;
}

TRightClickChoice ChooseContextPieces(TDoc& doc, const TDocHitInfo& hit,
                                      const TContextSpelling& spelling, TRerun rerun)
{
    TRightClickChoice choice;
    // Only the first pass may ask to run again. On the second pass a caret or selection move
    // carries on to a menu instead.
    const bool mayRunAgain = rerun == TRerun::Allowed;
    // Text of the story not being edited (a header while the main text is edited, or the
    // reverse) offers no menu here; switching the edited story is the button handler's.
    if (hit.CaretPos.Paragraph == NoParagraph || hit.CaretPos.Page < 0 ||
        doc.IsOutsideEditedStory(hit.CaretPos.Paragraph))
        return choice;
    // Every click in the edited story offers the clipboard piece.
    choice.Pieces.set(static_cast<size_t>(TContextPiece::Clipboard));
    // Without a character under the click, the caret position stands for it.
    const TTextPosition charPos = hit.CharPos.Paragraph != NoParagraph ? hit.CharPos : hit.CaretPos;

    // A field takes the caret to its character unless the selection holds that already.
    if (hit.Field && hit.Field->TypeCode != ftSymbol) {
        choice.FieldType = hit.Field->TypeCode;
        const bool moved = doc.HasSelection() ? !doc.PositionInSelection(charPos)
                                              : !SamePosition(doc.Caret, charPos);
        if (moved) {
            doc.SetCursorPos(charPos.Paragraph, charPos.Offset, charPos.Line,
                             TDoc::scRemoveSelection);
            if (mayRunAgain) {
                choice.Outcome = TOutcome::RunAgain;
                return choice;
            }
        }
    }
    // Collects the selection's fields for the choice's field type, which is the hit field's type
    // when one was hit, and turns what was found into pieces.
    doc.CollectSelectionFields(choice.FieldType);
    AddCollectedFieldPieces(doc, choice.FieldType, choice.Pieces);

    // Three cases follow: a click over the selection, a click over an unselected object, and a
    // click elsewhere.
    if (hit.OverSelection) {
        const bool rule = hit.OverObject && hit.Object && hit.Object->IsHorizontalRule();
        // Over the selection, the object piece is offered only when the selection holds objects of
        // the clicked kind. Otherwise a selected misspelt word opens the spelling menu, and
        // anything else gets the text format piece.
        if (hit.OverObject && hit.Object &&
            HasSelectedObjects(doc, rule ? TDoc::coHorzRules : TDoc::coPictures)) {
            choice.Pieces.set(static_cast<size_t>(ObjectPiece(*hit.Object)));
        } else if (SelectMisspeltWordAtCaret(doc, spelling)) {
            choice.Outcome = TOutcome::SpellingMenu;
            return choice;
        } else {
            choice.Pieces.set(static_cast<size_t>(TContextPiece::TextFormat));
        }
    } else if (hit.OverObject && hit.Object) {
        // On the second pass the object is selected but the decision goes on to offer its piece.
        if (SelectClickedObject(doc, hit) && mayRunAgain) {
            choice.Outcome = TOutcome::RunAgain;
            return choice;
        }
        choice.Pieces.set(static_cast<size_t>(ObjectPiece(*hit.Object)));
    } else {
        if (PutCaretAtClick(doc, hit.CaretPos) && mayRunAgain) {
            choice.Outcome = TOutcome::RunAgain;
            return choice;
        }
        // Tested after the caret was placed at the click, so the word checked is the one clicked.
        if (MisspeltWordAroundCaret(doc, spelling)) {
            choice.Outcome = TOutcome::SpellingMenu;
            return choice;
        }
        choice.Pieces.set(static_cast<size_t>(TContextPiece::TextFormat));
    }

    // The list and table pieces are added in all three cases that end in a menu.
    if (std::optional<TContextPiece> list = ListPiece(doc))
        choice.Pieces.set(static_cast<size_t>(*list));
    if (doc.IsWithinOneTable())
        choice.Pieces.set(static_cast<size_t>(TContextPiece::Table));
    choice.Outcome = TOutcome::Menu;
    return choice;
}

TRightClickChoice DecideRightClick(TDoc& doc, const std::function<TDocHitInfo()>& hitTest,
                                   const TContextSpelling& spelling)
{
    const TDocHitInfo hit = hitTest();
    TRightClickChoice choice = ChooseContextPieces(doc, hit, spelling, TRerun::Allowed);
    // No text of the edited story there: a click in another page's header or footer
    // area takes the editing there, and the menu is that text's. The decision left the
    // document alone, so the hit still describes its layout.
    const bool runAgain = choice.Outcome == TOutcome::RunAgain ||
                          (choice.Outcome == TOutcome::Nothing && MoveHeaderFooterEditTo(doc, hit));
    // The hit test runs again because the first pass changed the caret, the selection or the
    // edited story. The second pass is Spent, so the decision runs at most twice.
    if (runAgain)
        choice = ChooseContextPieces(doc, hitTest(), spelling, TRerun::Spent);
    return choice;
}

bool SelectMisspeltWordAtCaret(TDoc& doc, const TContextSpelling& spelling)
{
    const TCompoundFragment& selection = *doc.Selection;
    // Needs exactly one selected range lying within a single paragraph.
    if (selection.Count() != 1 || !spelling.Manager || !SpellingMarksShown())
        return false;
    const TTextRange range = selection.Item(0);
    if (range.Start.Paragraph != range.End.Paragraph)
        return false;
    const TTextPosition before = doc.Caret;
    // The caret is moved to the range's end for the check. It stays there when the word is found
    // and is put back otherwise.
    doc.Caret = range.End;
    spelling.CheckWordAtCaret(doc, *spelling.Manager);
    const TSpellcheckManager& manager = *spelling.Manager;
    const TMisspeltWordAtCaretPos& word = manager.WordAtCaret;
    // A language with no spellchecker counts as misspelt, so the no-spellchecker menu can be shown
    // for it.
    const bool misspelt = manager.WordAtCaret.Misspelt || !manager.HasSpellchecker(word.Language);
    // The word's span must match the selection exactly. A selection from 3 to 8 matches a span
    // starting at 3 with length 5.
    const bool found = misspelt && word.Language != NoProofingLanguage && word.Span.Length > 0 &&
                       SamePosition(word.Span.Start, range.Start) &&
                       word.Span.Start.Offset + word.Span.Length == range.End.Offset;
    if (!found)
        doc.Caret = before;
    return found;
}

void PlaceCaretForKeyboardMenu(TDoc& doc)
{
    // Nothing is done when nothing is selected or the caret already lies in the selection.
    if (!doc.HasSelection() || doc.PositionInSelection(doc.Caret))
        return;
    const TTextRange last = doc.Selection->Last();
    TTextPosition target = last.End;
    // Stepping back one position keeps the target inside the last range rather than at its end.
    if (target.Offset > 0)
        --target.Offset;
    // LocatePosition runs on the target before it becomes the caret, and the caret's coordinates
    // are then refreshed for the menu's placement.
    doc.LocatePosition(target);
    doc.Caret = target;
    doc.UpdateCaretCoordinates();
}

void LoadSpellingMenu(TMenuNode& root, std::string_view piece, const TContextSpelling& spelling)
{
    LoadMenuFromResource(root, piece);
    const std::vector<std::string>& files = spelling.DictionaryFiles;
    // Only the top-level items are looked at for the dictionary tags.
    for (TMenuNode& item : root.Children) {
        if (item.Tag != AddToDictionaryItem && item.Tag != EditDictionaryItem)
            continue;
        // With more than one user dictionary, each file gets a sub-item whose tag is the file's
        // index, for the click handler. The parent's tag becomes cmNone so that it runs no command
        // itself. With one dictionary or none, Edit only gets "..." and Add is left as it is.
        if (files.size() > 1) {
            const bool add = item.Tag == AddToDictionaryItem;
            for (size_t i = 0; i < files.size(); ++i) {
                TMenuNode sub;
                // Ampersands are escaped so that a file name's '&' is not read as an accelerator.
                sub.Caption = EscapeAmpersands(files[i]);
                sub.Tag = static_cast<int32_t>(i);
                sub.OnClick = [add](const TMenuNode& node) {
                    if (TCommandManager* manager = GetCommandManager())
                        add ? manager->AddWordToDictionaryClick(node)
                            : manager->EditDictionaryClick(node);
                };
                item.Children.push_back(std::move(sub));
            }
            item.Tag = cmNone;
        } else if (item.Tag == EditDictionaryItem) {
            item.Caption += "...";
        }
    }
    // Runs over the finished tree, generated items included.
    if (TCommandManager* manager = GetCommandManager())
        manager->PrepareMenu(root);
}

namespace {

// One generated item per suggestion; tag -1 - index so that no command runs.
std::vector<TMenuNode> SuggestionItems(const std::vector<std::u16string>& suggestions,
                                       void (TCommandManager::*click)(const TMenuNode&))
{
    std::vector<TMenuNode> items;
    for (size_t i = 0; i < suggestions.size(); ++i) {
        TMenuNode item;
        item.Caption = EscapeAmpersands(WideToUtf8(suggestions[i]));
        // Suggestion i gets tag -1 - i, so index 0 is -1 and index 2 is -3. The index comes back
        // as -1 - tag, and no tag clashes with 0 or the positive command ids.
        item.Tag = -1 - static_cast<int32_t>(i);
        // The member pointer lets one builder serve both the suggestion items and the AutoCorrect
        // items.
        item.OnClick = [click](const TMenuNode& node) {
            if (TCommandManager* manager = GetCommandManager())
                (manager->*click)(node);
        };
        items.push_back(std::move(item));
    }
    return items;
}

TMenuNode LanguageItem(int32_t language, int32_t checkerLanguage)
{
    TMenuNode item;
    item.Caption = EscapeAmpersands(GetLangManager().GetLanguageName(language));
    item.Checked = language == checkerLanguage;
    // The tag is the negated language code; the checker's own language is shown checked.
    item.Tag = -language;
    item.OnClick = [](const TMenuNode& node) {
        if (TCommandManager* manager = GetCommandManager())
            manager->LanguageHistoryClick(node, TCommandManager::TLanguageMenuOwner::WordPopup);
    };
    return item;
}

} // namespace

void AddSuggestionItems(TMenuNode& root, const std::vector<std::u16string>& suggestions)
{
    // Nothing is inserted when the menu has no item with this tag.
    InsertBeforeTag(root, SuggestionsPlace,
                    SuggestionItems(suggestions, &TCommandManager::SuggestionClick));
}

void AddAutoCorrectSuggestionItems(TMenuNode& root, const std::vector<std::u16string>& suggestions)
{
    // The same suggestions also go in before the AutoCorrect place.
    InsertBeforeTag(root, AutoCorrectSuggestionsPlace,
                    SuggestionItems(suggestions, &TCommandManager::AutoCorrectSuggestionClick));
}

void AddLanguageHistoryItems(TMenuNode& root, int32_t language)
{
    const std::vector<int32_t>& history = GetLangManager().History();
    // At most the first six languages of the history are offered.
    const size_t count = std::min(LanguageHistoryItems, history.size());
    std::vector<TMenuNode> items;
    bool listed = false;
    for (size_t i = 0; i < count; ++i) {
        listed = listed || history[i] == language;
        items.push_back(LanguageItem(history[i], language));
    }
    // The word's language is added when the history items do not hold it, so the checked item
    // always shows. History 7, 9, 12 with language 5 gives 7, 9, 12 and then 5, with 5 checked.
    if (!listed)
        items.push_back(LanguageItem(language, language));
    InsertBeforeTag(root, LanguagesPlace, std::move(items));
}

void AddClipboardItems(TMenuNode& root)
{
    // A separator comes first, then Cut, Copy, Paste and Clear. Each item's tag is its command id,
    // and its caption carries the key text.
    root.Children.push_back(Separator());
    for (const int32_t command : { cmEditCut, cmEditCopy, cmEditPaste, cmEditClear }) {
        TMenuNode item;
        item.Caption = GetHotKeyManager().AppendKeyText(
            command, TCommandManager::GetClipboardCommandCaption(command));
        item.Tag = command;
        root.Children.push_back(std::move(item));
    }
}

TMenuNode BuildSpellingMenu(TDoc& doc, const TContextSpelling& spelling,
                            const TTextPosition& position)
{
    TMenuNode root;
    // Without a manager the menu is empty.
    if (!spelling.Manager)
        return root;
    const TMisspeltWordAtCaretPos& word = spelling.Manager->WordAtCaret;
    // The doubled-word menu gets no suggestion or language items.
    if (word.Doubled) {
        LoadSpellingMenu(root, "DBLDWRD", spelling);
    } else {
        if (!spelling.Manager->HasSpellchecker(word.Language)) {
            // The command manager names the language each time the menu shows.
            LoadSpellingMenu(root, "NOSPELLCHECKER", spelling);
        } else {
            LoadSpellingMenu(root, word.Suggestions.empty() ? "MSPLTWRD_NOSUGG" : "MSPLTWRD",
                             spelling);
        }
        AddSuggestionItems(root, word.Suggestions);
        AddAutoCorrectSuggestionItems(root, word.Suggestions);
        AddLanguageHistoryItems(root, word.Language);
    }
    if (doc.HasSelection())
        AddClipboardItems(root);

    // The menus of the fields, notes and list at the clicked position follow.
    if (position.Paragraph >= 0 && position.Paragraph < doc.ParCount())
        doc.Caret = position;
    TField* field = doc.FindFieldAt(position, nullptr, AnyFieldType, fkField);
    // With no field there the type is AnyFieldType, and the Field piece is then left out.
    const int32_t type = field ? field->TypeCode : AnyFieldType;
    doc.CollectSelectionFields(type);
    TContextPieceSet pieces;
    AddCollectedFieldPieces(doc, type, pieces);
    bool first = true;
    for (const TContextPiece piece : { TContextPiece::Field, TContextPiece::Hyperlink,
                                       TContextPiece::TableOfContents, TContextPiece::Index }) {
        if (!pieces.test(static_cast<size_t>(piece)))
            continue;
        // std::exchange returns true only once, so a single separator comes before the first of
        // the field, hyperlink, contents and index pieces.
        if (std::exchange(first, false))
            root.Children.push_back(Separator());
        AppendPiece(root, piece);
    }
    for (const TContextPiece piece :
         { TContextPiece::FootAndEndnote, TContextPiece::Endnote, TContextPiece::Footnote }) {
        // AddCollectedFieldPieces sets at most one of these, and it gets its own separator.
        if (pieces.test(static_cast<size_t>(piece))) {
            root.Children.push_back(Separator());
            AppendPiece(root, piece);
        }
    }
    const int32_t list = doc.CurrentParFormat[TParAttr::List];
    // A list piece needs both a list in the current paragraph format (neither NotSet nor 0) and a
    // list found for the paragraph.
    if (list != NotSet && list != 0) {
        if (std::optional<TContextPiece> listPiece = ListPiece(doc)) {
            root.Children.push_back(Separator());
            AppendPiece(root, *listPiece);
        }
    }
    return root;
}

TPixelPoint PlacePopupMenu(int32_t width, int32_t height, TPixelPoint point,
                           const TPixelRect& excluded, const TPixelRect& screen)
{
    // The menu starts below the point, or below the excluded rectangle when that reaches lower.
    TPixelPoint result { point.X, std::max(point.Y, excluded.Bottom) };
    // It goes above the excluded rectangle only when it would pass the screen's bottom and fits
    // above. With the screen bottom at 1080, excluded from 500 to 520 and a height of 600, 520 +
    // 600 passes 1080 but 500 - 600 is above the screen's top, so it stays at 520.
    if (result.Y + height > screen.Bottom && excluded.Top - height >= screen.Top)
        result.Y = excluded.Top - height;
    // The right edge is kept on screen first, then the left edge. A menu wider than the screen
    // therefore starts at screen.Left.
    result.X = std::max(screen.Left, std::min(result.X, screen.Right - width));
    return result;
}
