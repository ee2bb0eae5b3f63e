/*
 * Sets one menu item's Checked, Visible, Default, Caption and BreakColumn from its tag, the kind
 * of menu it sits in and the document that commands target. ApplyMenuRule tries its rules in a
 * fixed order: the check-state tables, the main-menu toggles, generated list placeholders, several
 * tag ranges, the note captions, then a switch on single tags. Each range rule returns once it has
 * set the item, so the first rule that matches decides. The helpers count what the selection holds
 * (fields, notes, pictures, hyperlinks, lists) to build captions. With no target document,
 * captions fall back to their plain or zero-count forms and checks stay off.
 */
#include "commands/MenuRules.h"

#include "commands/CommandMenus.h"
#include "commands/HotKeys.h"
#include "documents/CommandTarget.h"
#include "documents/DocDispatcher.h"
#include "editing/Operation.h"
#include "foundation/CodePages.h"
#include "foundation/DisplayText.h"
#include "foundation/MenuNode.h"
#include "foundation/Options.h"
#include "foundation/ProgramPaths.h"
#include "language/SpellcheckManager.h"
#include "model/AutoList.h"
#include "model/CompoundFragment.h"
#include "model/Doc.h"
#include "model/EditingHelpers.h"
#include "model/Field.h"
#include "model/FieldInstructions.h"
#include "model/Formats.h"
#include "model/LangManager.h"
#include "model/MainFormServices.h"
#include "model/Section.h"
#include "model/TextPosition.h"
#include "model/UndoNames.h"

#include <algorithm>
#include <array>
#include <span>
#include <string>
#include <vector>

namespace {

// An inclusive run of menu tags; a single tag has First equal to Last.
struct TTagRange
{
    int32_t First;
    int32_t Last;
};

// True when the tag lies inside any range, both ends included; an empty span gives false.
bool InRanges(std::span<const TTagRange> ranges, int32_t tag)
{
    return std::any_of(ranges.begin(), ranges.end(),
                       [tag](const TTagRange& r) { return tag >= r.First && tag <= r.Last; });
}

// Toggles whose item shows the command's check state.
constexpr std::array CheckedItems {
    TTagRange { 290, 291 },   TTagRange { 700, 706 },   TTagRange { 825, 825 },
    TTagRange { 828, 828 },   TTagRange { 875, 875 },   TTagRange { 3485, 3486 },
    TTagRange { 4534, 4535 }, TTagRange { 5315, 5316 }, TTagRange { 6000, 6000 },
    TTagRange { 6020, 6020 }, TTagRange { 6070, 6072 }, TTagRange { 6075, 6079 },
    TTagRange { 6120, 6125 }, TTagRange { 6131, 6132 }, TTagRange { 6170, 6190 },
    TTagRange { 6470, 6495 }, TTagRange { 6500, 6500 }, TTagRange { 6505, 6506 },
    TTagRange { 6510, 6510 }, TTagRange { 6520, 6528 }, TTagRange { 6560, 6564 },
    TTagRange { 7000, 7000 }, TTagRange { 7200, 7200 }, TTagRange { 7300, 7300 },
    TTagRange { 7340, 7340 }, TTagRange { 8100, 8102 }, TTagRange { 8110, 8110 },
    TTagRange { 8120, 8120 }, TTagRange { 9320, 9322 }, TTagRange { 16100, 16100 },
};

// Show/hide toggles of the main menu: the other menus carry them as "&Hide" commands,
// which are never checked.
constexpr std::array MainMenuCheckedItems { 6060, 6065, 6080, 6081, 6100, 6140 };

// Field types that can be updated and have properties (the field items 4900 and 4930).
constexpr std::array UpdatableFieldRanges {
    TTagRange { 10, 10 }, TTagRange { 15, 23 }, TTagRange { 26, 29 }, TTagRange { 31, 33 },
    TTagRange { 37, 37 }, TTagRange { 65, 66 }, TTagRange { 69, 69 }, TTagRange { 72, 72 },
};

// The field type code that FieldCaptionName treats like ftPageRef, naming what the field refers
// to.
constexpr int32_t FieldTypeStyleRef = 10;
// FieldAtSelection's type code for a field of any type.
constexpr int32_t AnyFieldType = 255;

// The note items whose caption counts the footnotes or endnotes touching the selection.
struct TNoteCaption
{
    int32_t Tag;
    // Selects which selected-note list is counted: endnotes when true, footnotes when false.
    bool Endnotes;
    // Shown for a count of zero or one; Plural is shown from two upwards.
    const char* Singular;
    const char* Plural;
};
// Matched by exact tag in ApplyMenuRule. For example, 5057 converts to footnotes and counts the
// selected endnotes.
constexpr std::array NoteCaptions {
    TNoteCaption { 5057, true, "&Convert To Footnote", "&Convert To Footnotes" },
    TNoteCaption { 5058, false, "&Convert To Endnote", "&Convert To Endnotes" },
    TNoteCaption { 5063, false, "&Delete Footnote", "&Delete Footnotes" },
    TNoteCaption { 5064, true, "&Delete Endnote", "&Delete Endnotes" },
    TNoteCaption { 5080, false, "&Select Footnote Reference", "&Select Footnote References" },
    TNoteCaption { 5081, true, "&Select Endnote Reference", "&Select Endnote References" },
    TNoteCaption { 5085, false, "Se&lect Footnote", "Se&lect Footnotes" },
    TNoteCaption { 5086, true, "Selec&t Endnote", "Selec&t Endnotes" },
};

// Indexed by GetTableSelectionKind; kinds of 4 or more fall back to index 0.
constexpr const char* TableDeleteCaptions[] { "Delete Cells...", "Delete Columns", "Delete Rows",
                                              "Delete Table" };

// Compared for equality, so spacing of any other nonzero value reads as not added and the caption
// offers to add it.
constexpr int32_t SpacingStepped = 240; // twips the spacing items add or remove

// Appends the text of the hot key bound to the tag, using the hot-key manager.
std::string WithKey(int32_t tag, const std::string& caption)
{
    return GetHotKeyManager().AppendKeyText(tag, caption);
}

// For example, ("&Hyperlinks", 3) gives "&Hyperlinks (3)".
std::string Counted(const std::string& caption, size_t count)
{
    return caption + " (" + std::to_string(count) + ")";
}

// Splits only at '/'. A path without one is returned whole, and a path that ends in '/' gives an
// empty name.
std::string FileNameOnly(const std::string& path)
{
    const size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The fields (not bookmarks, notes or other markers) that touch the selection, or the one
// at the caret.
std::vector<TField*> FieldsTouchingSelection(TDoc& doc)
{
    std::vector<TField*> fields;
    // With no selection, the result holds at most the one field at the caret.
    if (!doc.HasSelection()) {
        if (TField* field = doc.FieldAtSelection(fkField, AnyFieldType))
            fields.push_back(field);
        return fields;
    }
    // Cleared before each range, so the candidates hold only what GetFieldsInRange gives for that
    // range.
    std::vector<TField*> candidates;
    for (int32_t i = 0; i < doc.Selection->Count(); ++i) {
        const TTextRange& range = doc.Selection->Item(i);
        candidates.clear();
        doc.GetFieldsInRange(range, candidates);
        for (TField* field : candidates) {
            // Drops markers that are not fields, and any candidate whose range does not intersect
            // this selection range.
            if (field->Kind != fkField || !IntersectRanges(nullptr, range, field->Range))
                continue;
            // A field that spans several selection ranges is kept once, in first-seen order, so
            // front() comes from the earliest range.
            if (std::find(fields.begin(), fields.end(), field) == fields.end())
                fields.push_back(field);
        }
    }
    return fields;
}

// The type name of a field; a style or page reference names what it refers to.
std::string FieldCaptionName(const TField& field)
{
    // For example, a page reference whose first argument is Intro is captioned as its type name
    // followed by - "Intro".
    std::string name = GetFieldTypeName(field);
    if (field.TypeCode != FieldTypeStyleRef && field.TypeCode != ftPageRef)
        return name;
    // The referenced name is the first argument after the keyword; switches are not names.
    const std::vector<std::u16string> arguments = SplitFieldInstruction(field.Instruction);
    // With no arguments, or a switch where a name would be, only the type name is shown.
    if (arguments.empty() || arguments[0].starts_with(u'\\'))
        return name;
    return name + " - \"" + WideToUtf8(arguments[0]) + "\"";
}

// The object list and the pooled fragment are scratch space; only the returned count is used. The
// kinds value is a TDoc::co mask.
int32_t SelectedObjectCount(TDoc& doc, int32_t kinds)
{
    std::vector<TDocObject*> objects;
    TPooledFragment set(NewFragment());
    return doc.CollectSelectionObjects(objects, *set, kinds);
}

const TAutoList* ListAtCaret(const TDoc& doc)
{
    // A caret outside the paragraph range has no list.
    if (doc.Caret.Paragraph < 0 || doc.Caret.Paragraph >= doc.ParCount())
        return nullptr;
    const int32_t id = doc.Par(doc.Caret.Paragraph)->Format[TParAttr::List];
    // A list id of zero or less means the paragraph is not in a list.
    return id > 0 ? doc.ListById(id) : nullptr;
}

std::string UndoCaption(const TMenuNode& item, TDoc* doc)
{
    const bool undo = item.Tag == cmUndo;
    std::string caption = undo ? "&Undo" : "&Redo";
    if (!item.Enabled || !doc)
        return caption;
    // Undo names the step at UndoPosition and redo names the one after it. With UndoPosition 4,
    // undo shows History[4] and redo shows History[5]; with -1, undo keeps its bare caption.
    const int32_t step = undo ? doc->UndoPosition : doc->UndoPosition + 1;
    if (step < 0 || step >= static_cast<int32_t>(doc->History.size()))
        return caption;
    // Ampersands in the step's name are escaped, so they do not mark an accelerator key.
    return caption + ' ' +
           EscapeAmpersands(UndoName(doc->History[static_cast<size_t>(step)]->UndoName));
}

void ApplySpacingRule(TMenuNode& item, TDoc* doc)
{
    // Without a document both flags are false, so every item offers to add spacing.
    const bool before = doc && doc->CurrentParFormat[TParAttr::SpaceBefore] == SpacingStepped;
    const bool after = doc && doc->CurrentParFormat[TParAttr::SpaceAfter] == SpacingStepped;
    switch (item.Tag) {
    case cmSpacingBefore:
        item.Caption = before ? "Remove Spacing &Before" : "Add Spacing &Before";
        break;
    case cmSpacingAfter:
        item.Caption = after ? "Remove Spacing &After" : "Add Spacing &After";
        break;
    default:
        // The combined item shows only when both spacings agree; "&&" shows as a literal
        // ampersand.
        item.Visible = before == after;
        item.Caption =
            before && after ? "Remove &Spacing Before && After" : "Add &Spacing Before && After";
        break;
    }
    item.Caption = WithKey(item.Tag, item.Caption);
}

std::string SideBySideCaption(TDoc* target)
{
    TDocDispatcher& dispatcher = GetDocDispatcher();
    // While documents are side by side, the item closes that view whatever is open.
    if (dispatcher.Has(TDocDispatcher::ddSideBySide))
        return "Close Side by Side";
    if (dispatcher.Documents.size() != 2)
        return "View Side by Side With ...";
    // The other document is whichever of the two is not the target; when the target is neither of
    // them, Documents[0] is named.
    const TDoc* other = dispatcher.Documents[0].get() == target ? dispatcher.Documents[1].get()
                                                                : dispatcher.Documents[0].get();
    return "View Side by Side With \"" + EscapeAmpersands(FileNameOnly(other->FileName)) + "\"";
}

bool CellAlignmentChecked(const TMenuNode& item, TDoc* doc)
{
    if (!item.Enabled || !doc)
        return false;
    const TCellAlignment common = GetSelectionCellAlignment(*doc);
    // Items run three per vertical alignment. Index 5 means vertical 1 with paragraph alignment 2.
    const int32_t index = item.Tag - cmFirstCellAlignment;
    return common.Vertical == index / 3 && common.Paragraph == index % 3;
}

bool SectionBreakChecked(const TMenuNode& item, TDoc* doc)
{
    // Checked only when the caret's paragraph ends a section, and that section's break kind equals
    // the tag's offset from the first kind.
    if (!item.Enabled || !doc || !EndsWithSectionBreak(*doc, doc->Caret.Paragraph))
        return false;
    return doc->SectionOfParagraph(doc->Caret.Paragraph)->Format.BreakKind ==
           item.Tag - cmFirstSectionBreakKind;
}

// The rules of the headings and items whose caption counts what the selection holds.
void ApplySelectionHeadingRule(TMenuNode& item, TDoc* doc)
{
    // Without a document the counts are zero, and the captions show the counted plural, such as
    // "&Footnotes (0)".
    const size_t footnotes = doc ? doc->SelectedFootnotes.size() : 0;
    const size_t endnotes = doc ? doc->SelectedEndnotes.size() : 0;
    switch (item.Tag) {
    case 150200:
    case 150201: {
        const bool pictures = item.Tag == 150200;
        const int32_t count =
            doc ? SelectedObjectCount(*doc, pictures ? TDoc::coPictures : TDoc::coHorzRules) : 0;
        const std::string one = pictures ? "Pic&ture" : "Horizon&tal Line";
        const std::string many = pictures ? "Pic&tures" : "Horizon&tal Lines";
        // Only a count of exactly one gets the singular; zero and two or more show the plural with
        // the count.
        item.Caption = count == 1 ? one : Counted(many, static_cast<size_t>(count));
        break;
    }
    case 150210:
    case 150211: {
        const TAutoList* list = doc ? ListAtCaret(*doc) : nullptr;
        // A list that uses more than one level is captioned as an outline list.
        const bool outline = list && list->LevelsInUse() > 1;
        const bool bullets = item.Tag == 150210;
        item.Caption = std::string(bullets ? "Bulleted" : "Numbered") +
                       (outline ? " Outline &List" : " &List");
        break;
    }
    case 150220: {
        const std::vector<TField*> fields =
            doc ? FieldsTouchingSelection(*doc) : std::vector<TField*> {};
        // With no fields, the item keeps the caption it already has.
        if (fields.empty())
            break;
        const std::string name = EscapeAmpersands(FieldCaptionName(*fields.front()));
        // The first field names the caption. Three fields give "&Fields (name) (3)".
        item.Caption = fields.size() == 1 ? "&Field (" + name + ")"
                                          : Counted("&Fields (" + name + ")", fields.size());
        break;
    }
    case 150222: {
        const size_t count = doc ? doc->SelectedHyperlinks.size() : 0;
        item.Caption = count == 1 ? "&Hyperlink" : Counted("&Hyperlinks", count);
        break;
    }
    case 150224:
        item.Caption = footnotes == 1 ? "&Footnote" : Counted("&Footnotes", footnotes);
        break;
    case 150225:
        item.Caption = endnotes == 1 ? "&Endnote" : Counted("&Endnotes", endnotes);
        break;
    case 150226:
        // Both counts always show, such as "&Footnotes (2) && Endnotes (1)".
        item.Caption = Counted("&Footnotes", footnotes) + " && " + Counted("Endnotes", endnotes);
        break;
    }
}

} // namespace

void ApplyMenuRule(TCommandManager& manager, TMenuNode& item, TMenuKind kind)
{
    const int32_t tag = item.Tag;
    TDoc* doc = GetCommandTargetDocument();

    // A tag in CheckedItems only follows its command's check state; nothing else about the item
    // changes.
    if (InRanges(CheckedItems, tag)) {
        item.Checked = manager.GetCommandCheckState(tag) == csChecked;
        return;
    }
    if (std::find(MainMenuCheckedItems.begin(), MainMenuCheckedItems.end(), tag) !=
        MainMenuCheckedItems.end()) {
        // Outside the main menu these toggles are never checked.
        item.Checked = kind == TMenuKind::Main && manager.GetCommandCheckState(tag) == csChecked;
        return;
    }
    if (IsGeneratedListPlaceholder(tag)) {
        item.Visible = false;
        return;
    }
    if (tag >= 1000 && tag <= 1099) {
        // Marks the template whose offset from 1000 equals DefaultFormat: tag 1003 is the default
        // when DefaultFormat is 3. The main menu marks none.
        item.Default = kind != TMenuKind::Main &&
                       tag - 1000 == GetOptions().General.DefDocTemplates.DefaultFormat;
        return;
    }
    if (tag >= cmFirstCellAlignment && tag <= cmLastCellAlignment) {
        // Columns of three: the stored order runs down each column.
        item.BreakColumn = tag == 16121 || tag == 16122;
        // The caption is cleared, so the item carries no text of its own.
        item.Caption.clear();
        item.Checked = CellAlignmentChecked(item, doc);
        return;
    }
    // The four section-break kinds occupy the tags from cmFirstSectionBreakKind up to three past
    // it.
    if (tag >= cmFirstSectionBreakKind && tag <= cmFirstSectionBreakKind + 3) {
        item.Checked = SectionBreakChecked(item, doc);
        return;
    }
    if (tag >= 15050 && tag <= 15057) {
        // These items are hidden rather than greyed out when disabled.
        item.Visible = item.Enabled;
        return;
    }
    if (tag >= 12600 && tag <= 12602) {
        // Shown only when the language manager has a history to list.
        item.Visible = !GetLangManager().History().empty();
        return;
    }
    for (const TNoteCaption& note : NoteCaptions) {
        if (note.Tag != tag)
            continue;
        // Without a document the count is zero and the singular caption shows.
        const size_t count = !doc            ? 0
                             : note.Endnotes ? doc->SelectedEndnotes.size()
                                             : doc->SelectedFootnotes.size();
        item.Caption = count >= 2 ? note.Plural : note.Singular;
        return;
    }

    switch (tag) {
    case 349:
    case 350:
    case 150315:
    case 150320:
        // Shown only while picture files are waiting to be inserted.
        item.Visible = !GetDocDispatcher().InsertPictureFiles.Paths.empty();
        break;
    case 646:
    case 150333:
        item.Visible = GetOptions().View.DocBarAlign == 0;
        break;
    case 660:
        // The caption offers the other kind of install from where the program file lies now.
        item.Caption = IsRemovableDrive(ProgramFilePath()) ? "Install to PC..."
                                                           : "Install to Removable Drive...";
        break;
    case 811: {
        // Without a document, the name is asked for the NotSet language.
        const int32_t language = doc ? doc->CurrentCharFormat[TCharAttr::Language] : NotSet;
        item.Caption = "< no spellchecker for " + GetLangManager().GetLanguageName(language) + " >";
        break;
    }
    case 814:
        item.Visible = SpellcheckManager().HasIgnoredWords();
        break;
    case 880:
    case 150330:
        item.Visible = manager.IsCommandEnabled(cmThesaurus);
        break;
    case cmEditPaste:
        item.Caption =
            WithKey(tag, TCommandManager::GetClipboardCommandCaption(manager.GetPasteVariant()));
        break;
    case 3381:
    case 3382:
    case 3383:
    case 3384:
        item.Visible = item.Enabled;
        // The default item is the paste variant now in use; variants are compared directly with
        // these tags.
        item.Default = item.Enabled && manager.GetPasteVariant() == tag;
        break;
    case 3720: {
        const TMainFormServices* mainForm = GetMainForm();
        // Checked for insert mode, and also when no main window is registered.
        item.Checked = !(mainForm && mainForm->IsOvertypeMode());
        break;
    }
    case cmUndo:
    case cmRedo:
        item.Caption = WithKey(tag, UndoCaption(item, doc));
        break;
    case 4510:
    case 4511:
        // The field list is refreshed before the bookmark names are read, so the visibility
        // follows the document as it is now.
        if (doc)
            doc->UpdateFieldList();
        item.Visible = doc && !doc->BookmarkNames.empty();
        break;
    case 4900:
    case 4930: {
        const std::vector<TField*> fields =
            doc ? FieldsTouchingSelection(*doc) : std::vector<TField*> {};
        // Only the first touching field's type decides, checked against UpdatableFieldRanges.
        item.Visible = !fields.empty() && InRanges(UpdatableFieldRanges, fields.front()->TypeCode);
        break;
    }
    case 5075:
    case 5076: {
        // Without a document the story counts as the main text, so neither caption gains "
        // Reference".
        const int32_t story = doc ? doc->StoryOfParagraph(doc->Caret.Paragraph) : siMainText;
        const bool footnote = tag == 5075;
        // Inside the matching note text, the item goes to the note's reference instead.
        const bool inNoteText = story == (footnote ? siFootnotes : siEndnotes);
        item.Caption = std::string(footnote ? "&Go To Footnote" : "&Go To Endnote") +
                       (inNoteText ? " Reference" : "");
        break;
    }
    case 5200:
        item.Default = true;
        break;
    case 6400:
        // The caption names the action that toggles the current check state.
        item.Caption = manager.GetCommandCheckState(6400) == csChecked ? "&Hide" : "&Show";
        break;
    case cmSpacingBefore:
    case cmSpacingAfter:
    case cmSpacingBeforeAndAfter:
        ApplySpacingRule(item, doc);
        break;
    case 15000:
        // Default only in context menus, and only while the item is enabled and an object is
        // selected.
        item.Default = kind != TMenuKind::Main && item.Enabled && doc && doc->IsObjectSelected();
        break;
    case 16150: {
        const uint8_t selectionKind = doc ? doc->GetTableSelectionKind() : 0;
        item.Caption = TableDeleteCaptions[selectionKind < 4 ? selectionKind : 0];
        break;
    }
    case 90400:
        item.Caption = WithKey(tag, SideBySideCaption(doc));
        break;
    case 150200:
    case 150201:
    case 150210:
    case 150211:
    case 150220:
    case 150222:
    case 150224:
    case 150225:
    case 150226:
        ApplySelectionHeadingRule(item, doc);
        break;
    case 150205:
        // Shown when command 15050 is enabled.
        item.Visible = manager.IsCommandEnabled(15050);
        break;
    case 150310:
    case 150311:
        // Shown when the first section-break command is enabled.
        item.Visible = manager.IsCommandEnabled(cmFirstSectionBreakKind);
        break;
    default:
        break;
    }
}
