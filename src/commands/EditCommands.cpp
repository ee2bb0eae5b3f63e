/*
 * Carries out the Edit commands on the command target's document. Handles lists the command
 * numbers taken; Execute handles overtype and the commands that run without a document, then calls
 * Run, which dispatches by range or list to typing special characters and breaks, selection,
 * paragraph, clipboard, field and insert commands, deletion, undo and case conversion. Changes go
 * through Perform requests and the undo history; several commands compare the undo stamp before
 * and after a nested command to rename or join the steps it pushed so that they undo as one.
 * m_joinTables carries a deletion's result to JoinTablesAfterDeletion once Run returns.
 */
#include "commands/EditCommands.h"

#include "commands/ClipboardCommands.h"
#include "commands/CommandManager.h"
#include "commands/EditCommandSteps.h"
#include "commands/FieldCommands.h"
#include "commands/InsertCommands.h"
#include "documents/CommandTarget.h"
#include "editing/Operation.h"
#include "editing/OperationRequests.h"
#include "editing/PasteData.h"
#include "foundation/CommandNumbers.h"
#include "foundation/Memory.h"
#include "foundation/Options.h"
#include "foundation/ScopeGuard.h"
#include "layout/Box.h"
#include "layout/BoxQueries.h"
#include "layout/Line.h"
#include "layout/Page.h"
#include "layout/ParagraphQueries.h"
#include "model/CompoundFragment.h"
#include "model/Doc.h"
#include "model/EditingFlags.h"
#include "model/ListSupport.h"
#include "model/MainFormServices.h"
#include "model/Par.h"
#include "model/PushedFlags.h"
#include "model/Section.h"
#include "services/KeySounds.h"
#include "services/SoundManager.h"

#include <algorithm>
#include <array>
#include <optional>

namespace {

// Sound events.
enum : int32_t
{
    seKeystroke = 12400,
    seAutoCorrect = 2200,
    seInsertOvertype = 2520,
    seUndo = 2540,
    seRedo = 2560,
};

// The commands Run sends to Select; Handles accepts them through the same list.
constexpr std::array<int32_t, 8> SelectionCommands { cmSelectAll,      cmInvertSelection,
                                                     cmSelectWord,     cmSelectLine,
                                                     cmSelectSentence, cmSelectParagraph,
                                                     cmSelectPage,     cmSelectCurrentSection };
// The commands Run sends to RunParagraphCommand, whose default case takes the two move commands.
constexpr std::array<int32_t, 6> ParagraphCommands { cmJoinParagraphs,   cmSplitParagraphs,
                                                     cmSortAscending,    cmSortDescending,
                                                     cmMoveParagraphsUp, cmMoveParagraphsDown };

// A linear search; the lists hold six and eight commands.
template <size_t N>
bool IsOneOf(const std::array<int32_t, N>& commands, int32_t commandId)
{
    return std::find(commands.begin(), commands.end(), commandId) != commands.end();
}

// Indexed by identifier - 3000.
constexpr std::array<char16_t, 28> SpecialCharacters {
    13,   11,   12,   9,    0xA9, 0xAE, 0x99, 0xA0, 0x10, 0x1F, 0x85, 0x97,   0x96,   39,
    0x91, 0x92, 0x93, 0x94, 0xAB, 0xBB, 0x84, 0x93, 15,   0xA7, 0xB6, 0x2003, 0x2002, 0x2005,
};

// The overtype sound plays even when there is no main form to switch.
void ToggleOvertype()
{
    if (TMainFormServices* mainForm = GetMainForm()) {
        mainForm->SetOvertypeMode(!mainForm->IsOvertypeMode());
        mainForm->UpdateUI();
    }
    PlayEventSound(seInsertOvertype);
}

// k is the command minus cmParagraphEnd. These four are typed as codes through TypeCodes; every
// other special character is pasted as a symbol.
bool IsTypedControl(int32_t k)
{
    return k == 0 || k == 1 || k == 2 || k == cmColumnBreak - cmParagraphEnd;
}

bool AutoCorrectOption(uint16_t bit)
{
    return (GetOptions().Autocorrect.Flags & bit) != 0;
}

void PlayKeystrokeSound()
{
    if (GetKeySounds().KeystrokeSoundsOn())
        PlayEventSound(seKeystroke);
}

// The position AutoCorrect examines after typing: the start of the one selected range,
// or the caret; none with several ranges.
std::optional<TTextPosition> AutoCorrectPosition(const TDoc& doc)
{
    // With one range AutoCorrect looks at its start; with several it does not run.
    if (!doc.HasSelection())
        return doc.Caret;
    if (doc.Selection->Count() == 1)
        return doc.Selection->Item(0).Start;
    return std::nullopt;
}

// AutoCorrect examines the text typed at the position; a correction makes its sound.
void ExamineTypedText(TDoc& doc, uint8_t typed, TTextPosition position)
{
    doc.Perform(TAutocorrectTypedWordRequest { .Typed = typed, .Position = position });
    // dfStepRecorded tells whether the request pushed a step, so the sound plays only for a real
    // correction.
    if (doc.Flag(dfStepRecorded))
        PlayEventSound(seAutoCorrect);
}

// A table split before a break typed inside one table: the split and the break undo as
// one step under the split's name. Nothing is split unless wanted.
class TSplitBeforeBreak
{
public:
    // The split runs as a nested command. Comparing undo stamps tells whether it pushed a step;
    // only then are its stamp and undo name kept for JoinBreakToSplit. Construct before typing the
    // break and call JoinBreakToSplit after it.
    TSplitBeforeBreak(TCommandManager& manager, TDoc& doc, bool wanted = true) : m_doc(doc)
    {
        if (!wanted || !doc.IsWithinOneTable())
            return;
        const int32_t before = doc.GetUndoStamp();
        manager.ExecuteCommand(cmSplitTable);
        if (doc.GetUndoStamp() == before || !doc.LastStep())
            return;
        m_split = true;
        m_stamp = doc.GetUndoStamp();
        m_name = doc.LastStep()->UndoName;
    }

    // After the break was typed.
    void JoinBreakToSplit() const
    {
        // Nothing is joined when there was no split or when the break pushed no step after it.
        if (!m_split || m_doc.GetUndoStamp() == m_stamp || !m_doc.LastStep())
            return;
        TOperation& step = *m_doc.LastStep();
        step.UndoName = m_name;
        // Join = 1 makes the break undo together with the split step before it.
        step.Join = 1;
    }

private:
    TDoc& m_doc;
    bool m_split { false };
    int32_t m_stamp { 0 };
    uint8_t m_name { 0 };
};

// Types control codes as a command does: the keyboard's typing format is left alone.
void TypeCodes(TDoc& doc, const TMemory& codes)
{
    TPushedFlags typed(doc, { dfNoKeyboardTypingFormat });
    // Stand-in until typing reads a command-insertion byte: none is set.
    doc.Perform(TInsertAtCaretRequest { .Text = codes, .Flags = 0 });
}

// Selects the range with caret and anchor at its start.
void SelectFromStart(TDoc& doc, const TTextRange& range)
{
    // Moving the cursor first drops the old selection; the current format is then read from the
    // new one.
    doc.SetCursorPos(range.Start.Paragraph, range.Start.Offset, 0, TDoc::scRemoveSelection);
    doc.SetSelection(range.Start.Paragraph, range.Start.Offset, range.End.Paragraph,
                     range.End.Offset, 0);
    doc.UpdateCurrentFormat();
}

TTextRange RangeOf(int32_t startParagraph, int32_t startOffset, int32_t endParagraph,
                   int32_t endOffset)
{
    TTextRange range;
    MakeRange(startParagraph, startOffset, endParagraph, endOffset, range);
    return range;
}

// The first selected range after normalising the selection; the caret without one.
TTextRange NormalizedFirstRange(TDoc& doc)
{
    if (!doc.HasSelection())
        return { doc.Caret, doc.Caret };
    // The selection is normalised before its first range is read.
    doc.NormalizeSelection(*doc.Selection);
    return doc.Selection->Item(0);
}

// 3511: both formats pasted; what they pushed is named "paste all formatting" and
// undoes as one.
void PasteAllFormatting(TCommandManager& manager, TDoc& doc)
{
    // Example: the paragraph paste pushes step 41 and the font paste step 42; StepsSince gives
    // {42, 41}, both take the name and 42 joins 41.
    const int32_t stamp = doc.GetUndoStamp();
    manager.ExecuteCommand(cmPasteParagraphFormat);
    manager.ExecuteCommand(cmPasteFontFormat);
    const std::vector<TOperation*> steps = StepsSince(doc, stamp);
    if (steps.empty())
        return;
    // With one step it is named but not joined.
    steps[0]->UndoName = unPasteAllFormatting;
    if (steps.size() != 2)
        return;
    steps[0]->Join = 1;
    steps[1]->UndoName = unPasteAllFormatting;
}

void ConvertCase(TDoc& doc, int32_t commandId)
{
    // Kind 0 stays for cmConvertKeyboardLayouts and cmNextKeyboardLayout; the two differ only in
    // variant, 1 and 0.
    uint8_t kind = 0;
    // The conversion's parameters are 32-bit values: for the keyboard layouts the mode.
    int32_t variant = 0;
    switch (commandId) {
    case cmConvertKeyboardLayouts:
        variant = 1;
        break;
    case cmUppercase:
        kind = 1;
        break;
    case cmLowercase:
        kind = 2;
        break;
    case cmInvertCase:
        kind = 3;
        break;
    case cmSentenceCase:
        kind = 4;
        break;
    case cmHeadingCase:
        kind = 5;
        break;
    default:
        break;
    }
    // variant is passed by address and lives until Perform returns.
    doc.Perform(TConvertSelectionTextRequest { .Source = doc.Selection.get(),
                                               .Target = nullptr,
                                               .Kind = kind,
                                               .Flags = 2,
                                               .Extra = &variant });
}

std::optional<TTextRange> PageRangeAt(TDoc& doc, const TTextPosition& position)
{
    // The line leads to its box and page; without layout or a page no range is given.
    const TLine* line = LineAt(doc, position);
    if (!line || !line->Box || !line->Box->Page)
        return std::nullopt;
    // Taking the area kind of the position's story keeps the first and last lines to that story on
    // the page.
    const TAreaKinds kinds = AreaKindBit(doc.StoryOfParagraph(position.Paragraph));
    const TLine* first = FirstLineInBoxTree(line->Box->Page, kinds);
    const TLine* last = LastLineInBoxTree(line->Box->Page, kinds);
    if (!first || !last)
        return std::nullopt;
    // The range ends after the last line's characters: FirstPosition 40 and Count 12 give offset
    // 52.
    return RangeOf(first->Paragraph->ParagraphIndex, first->FirstPosition,
                   last->Paragraph->ParagraphIndex, last->FirstPosition + last->Count);
}

std::optional<TTextRange> SelectionRangeFor(TDoc& doc, int32_t commandId)
{
    TTextPosition position = SelectionStart(doc);
    const TPar& par = *doc.Par(position.Paragraph);
    switch (commandId) {
    case cmSelectWord: {
        // A position at or past Length() - 1 is pulled back to Length() - 2: with Length() 6,
        // offset 5 becomes 4.
        if (position.Offset > 0 && position.Offset >= par.Length() - 1)
            position.Offset = par.Length() - 2;
        TTextSpan word = doc.WordAt(position);
        // When no word is found, as just after a word's end, the character before is tried once;
        // offset 0 is not moved.
        if (word.Length == 0 && position.Offset > 0) {
            --position.Offset;
            word = doc.WordAt(position);
        }
        return RangeOf(word.Start.Paragraph, word.Start.Offset, word.Start.Paragraph,
                       word.Start.Offset + word.Length);
    }
    case cmSelectLine: {
        const TLine* line = LineAt(doc, position);
        if (!line)
            return std::nullopt;
        // The range covers the one laid-out line that shows the position.
        return RangeOf(position.Paragraph, line->FirstPosition, position.Paragraph,
                       line->FirstPosition + line->Count);
    }
    case cmSelectSentence:
        return doc.SentenceAt(position);
    case cmSelectParagraph:
        return RangeOf(position.Paragraph, 0, position.Paragraph, par.Length());
    case cmSelectPage:
        return PageRangeAt(doc, position);
    case cmSelectCurrentSection: {
        // Section bounds are updated before the section is looked up.
        doc.UpdateSectionBounds();
        const TSection* section = doc.SectionOfParagraph(position.Paragraph);
        if (!section)
            return std::nullopt;
        // The section's last paragraph is clamped to the document, and the range runs to that
        // paragraph's full length.
        const int32_t last = std::min(section->LastParagraph, doc.ParCount() - 1);
        return RangeOf(section->FirstParagraph, 0, last, doc.Par(last)->Length());
    }
    default:
        return std::nullopt;
    }
}

// Whole table cells go to the "Tables" folder of the clip library, without changing the
// folder remembered for other clips.
void AddToClipLibrary(TDoc& doc)
{
    std::string& folder = GetOptions().ClipLibrary.RecentTextClipFolder;
    // Anything but a whole-cells selection goes to the library with the folder unchanged.
    if (!doc.HasSelection() || !doc.IsWholeCellsSelection(*doc.Selection)) {
        doc.AddToClipLibrary();
        return;
    }
    const std::string kept = folder;
    // The guard restores the remembered folder when the scope ends, also if AddToClipLibrary
    // throws.
    const TScopeGuard restoreFolder([&folder, &kept] { folder = kept; });
    folder = "Tables";
    doc.AddToClipLibrary();
}

} // namespace

const char* const NoteEndMarkMessage =
    "The last paragraph mark of a footnote/endnote cannot be deleted.\rTo remove a whole "
    "footnote/endnote, you must delete the corresponding footnote/endnote reference mark in "
    "the document main text. The note itself will be removed automatically.";

char16_t SpecialCharacterCode(int32_t commandId)
{
    // Outside the special character range the code is 0.
    if (commandId < cmParagraphEnd || commandId > cmLastSpecialCharacter)
        return 0;
    // Example: cmParagraphEnd itself gives the first entry of the table.
    return SpecialCharacters[static_cast<size_t>(commandId - cmParagraphEnd)];
}

const TLine* LineAt(const TDoc& doc, const TTextPosition& position)
{
    const TPar& par = *doc.Par(position.Paragraph);
    if (par.Lines.empty())
        return nullptr;
    // position.Line is passed along with the offset to find the line; an index outside the
    // paragraph's lines gives nullptr.
    const int32_t index =
        ParagraphLineOfChar(par, position.Offset, position.Line, TPreferPrevious::No);
    if (index < 0 || index >= static_cast<int32_t>(par.Lines.size()))
        return nullptr;
    return par.Lines[static_cast<size_t>(index)];
}

std::vector<TOperation*> StepsSince(TDoc& doc, int32_t stamp)
{
    std::vector<TOperation*> steps;
    // Walks from the newest step and stops at the first step whose serial number is not above the
    // stamp. Example: stamp 40 with serials 38, 40, 41, 42 gives {42, 41}.
    for (auto step = doc.History.rbegin(); step != doc.History.rend(); ++step) {
        if ((*step)->SerialNumber <= stamp)
            break;
        steps.push_back(step->get());
    }
    return steps;
}

void NameStepsAsOne(TDoc& doc, int32_t stamp, uint8_t undoName)
{
    // Example: three steps all take the name; the two newer ones are joined and the oldest is not.
    const std::vector<TOperation*> steps = StepsSince(doc, stamp);
    for (size_t i = 0; i < steps.size(); ++i) {
        steps[i]->UndoName = undoName;
        // Newest first: every step but the oldest undoes with the one before it.
        if (i + 1 < steps.size())
            steps[i]->Join = 1;
    }
}

TTextPosition SelectionStart(const TDoc& doc)
{
    // Only the first range is read, so with several ranges the others are ignored.
    return doc.HasSelection() ? doc.Selection->Item(0).Start : doc.Caret;
}

void KeepMarkBeforeTable(TDoc& doc)
{
    if (!doc.HasSelection())
        return;
    TTextRange& last = doc.Selection->Last();
    const int32_t paragraph = last.End.Paragraph;
    const TPar& par = *doc.Par(paragraph);
    // Example: the selection ends at offset 10 of a paragraph of length 10, outside any table, not
    // last in its story, and the next paragraph is in a table; the end moves back to 9.
    if (last.End.Offset < par.Length() || par.IsTableParagraph() ||
        paragraph >= doc.StoryLast(doc.StoryOfParagraph(paragraph)) ||
        !doc.Par(paragraph + 1)->IsTableParagraph())
        return;
    --last.End.Offset;
    // The selection is normalised again after the end is moved, then the current format and the
    // display follow it.
    doc.NormalizeSelection(*doc.Selection);
    doc.UpdateCurrentFormat();
    doc.Repaint();
    const TTextPosition end = doc.Selection->Last().End;
    // The caret is put at the new end of the last range.
    doc.Caret = end;
}

void ApplyMouseToolToSelection(TCommandManager& manager, TDoc& doc)
{
    if (!doc.HasSelection())
        return;
    const uint8_t tool = CurrentMouseTool();
    // The format brush applies through its own command and takes no undo name here.
    if (tool == mtFormatBrush) {
        manager.ExecuteCommand(cmApplyFormatBrush);
        return;
    }
    if (tool != mtHighlight && tool != mtFontColor)
        return;
    // A colour command that changes nothing must not leave its name to the next step.
    TScopeGuard forgetName([&doc] { doc.UndoNameOverride = NoUndoNameOverride; });
    doc.UndoNameOverride = tool == mtHighlight ? unHighlight : unFontColor;
    manager.ExecuteCommand(tool == mtHighlight ? cmApplyHighlight : cmApplyFontColor);
}

bool TEditCommands::Handles(int32_t commandId) const
{
    // Whole ranges of command numbers go first, then the lists and the other command groups; Run
    // dispatches in the same order.
    if ((commandId >= cmParagraphEnd && commandId <= cmLastSpecialCharacter) ||
        (commandId >= cmContinuousBreak && commandId <= cmOddPageBreak) ||
        IsOneOf(SelectionCommands, commandId) || IsOneOf(ParagraphCommands, commandId) ||
        IsClipboardCommand(commandId) || IsFieldCommand(commandId) || IsInsertCommand(commandId))
        return true;
    switch (commandId) {
    case cmDelete:
    case cmBackspace:
    case cmDeletePreviousWord:
    case cmDeleteNextWord:
    case cmDeleteLine:
    case cmDeleteToLineStart:
    case cmDeleteToLineEnd:
    case cmDuplicateSelection:
    case cmCopyAllFormatting:
    case cmPasteAllFormatting:
    case cmToggleOvertype:
    case cmGoToLastEdit:
    case cmUndoCommand:
    case cmRedoCommand:
    case cmUndoAll:
    case cmRedoAll:
    case cmNextKeyboardLayout:
    case cmConvertKeyboardLayouts:
    case cmUppercase:
    case cmLowercase:
    case cmInvertCase:
    case cmSentenceCase:
    case cmHeadingCase:
    case cmSaveSelectionAs:
    case cmSavePictures:
    case cmAddToClipLibrary:
    case cmCalculate:
        return true;
    default:
        return false;
    }
}

void TEditCommands::Execute(TCommandManager& manager, int32_t commandId)
{
    TDoc* doc = GetCommandTargetDocument();
    // Overtype works with or without a document and only adds editing time when a document is
    // present.
    if (commandId == cmToggleOvertype) {
        if (doc)
            doc->AccountEditingTime();
        ToggleOvertype();
        return;
    }
    // Some clipboard commands run with a null document.
    if (!doc && RunsWithoutDocument(commandId)) {
        RunClipboardCommand(manager, nullptr, commandId);
        return;
    }
    if (!doc && IsDocumentlessInsertCommand(commandId)) {
        RunDocumentlessInsertCommand(commandId);
        return;
    }
    if (!doc)
        return;
    doc->AccountEditingTime();
    // Every command outside the range from cmUndoCommand to cmRedoAll ends multi-selection
    // overtype.
    if (commandId < cmUndoCommand || commandId > cmRedoAll)
        doc->EndMultiSelectionOvertype();
    // A command run from inside another (3000 from Duplicate Selection) has a frame of
    // its own; the outer command's byte survives it.
    const bool outerJoinTables = m_joinTables;
    // Cleared so that only this command's deletion can ask for the tables to be joined.
    m_joinTables = false;
    Run(manager, *doc, commandId);
    // Runs after Run, so it sees the caret the command left.
    JoinTablesAfterDeletion(*doc);
    m_joinTables = outerJoinTables;
}

void TEditCommands::JoinTablesAfterDeletion(TDoc& doc) const
{
    // Only after a deletion that asked for it, with table correction on in AutoCorrect, and with
    // no selection left.
    if (!m_joinTables || !AutoCorrectOption(TAutocorrectOptions::acCorrectTables) ||
        doc.HasSelection())
        return;
    const TTextPosition caret = doc.Caret;
    const int32_t paragraph = caret.Paragraph;
    // Example: the caret at offset 0 of paragraph 20, a table paragraph not first in its story,
    // with paragraph 19 also in a table.
    if (caret.Offset != 0 || paragraph <= doc.StoryFirst(doc.StoryOfParagraph(paragraph)) ||
        !doc.Par(paragraph)->IsTableParagraph() || !doc.Par(paragraph - 1)->IsTableParagraph())
        return;
    TTextRange row;
    // The caret must stand at the start of a table row for the row to join the table before it.
    if (!doc.GetRowRange(paragraph, row) || row.Start.Paragraph != paragraph)
        return;
    doc.Perform(TJoinWithPrecedingTableRequest { .Paragraph = paragraph });
}

void TEditCommands::Run(TCommandManager& manager, TDoc& doc, int32_t commandId)
{
    // The range checks come first: the special characters and section breaks are ranges of command
    // numbers.
    if (commandId >= cmParagraphEnd && commandId <= cmLastSpecialCharacter) {
        InsertSpecialCharacter(manager, doc, commandId);
        return;
    }
    if (commandId >= cmContinuousBreak && commandId <= cmOddPageBreak) {
        InsertSectionBreak(manager, doc, commandId);
        return;
    }
    if (IsOneOf(SelectionCommands, commandId)) {
        Select(manager, doc, commandId);
        return;
    }
    if (IsOneOf(ParagraphCommands, commandId)) {
        RunParagraphCommand(doc, commandId);
        return;
    }
    if (IsClipboardCommand(commandId)) {
        // Whether the clipboard command asks for tables to be joined is kept for Execute.
        m_joinTables = RunClipboardCommand(manager, &doc, commandId);
        return;
    }
    if (IsFieldCommand(commandId)) {
        RunFieldCommand(manager, doc, commandId);
        return;
    }
    if (IsInsertCommand(commandId)) {
        RunInsertCommand(manager, doc, commandId);
        return;
    }
    switch (commandId) {
    case cmDelete:
        // Only deleting a selection can ask for tables to be joined; deleting one character
        // forward never does.
        if (doc.HasSelection())
            m_joinTables = DeleteSelectionGuarded(manager, doc);
        else
            DeleteForward(doc);
        break;
    case cmBackspace:
        DeleteBackward(manager, doc);
        break;
    case cmDeletePreviousWord:
    case cmDeleteNextWord:
        DeleteWord(doc, commandId);
        break;
    case cmDeleteLine:
    case cmDeleteToLineStart:
    case cmDeleteToLineEnd:
        DeleteLinePart(doc, commandId);
        break;
    case cmDuplicateSelection:
        DuplicateSelection(manager, doc);
        break;
    case cmCopyAllFormatting:
        manager.ExecuteCommand(cmCopyParagraphFormat);
        manager.ExecuteCommand(cmCopyFontFormat);
        break;
    case cmPasteAllFormatting:
        PasteAllFormatting(manager, doc);
        break;
    case cmGoToLastEdit:
        doc.GoToLastEdit();
        break;
    case cmUndoCommand:
        doc.Undo(true);
        PlayEventSound(seUndo);
        break;
    case cmRedoCommand:
        doc.Redo();
        PlayEventSound(seRedo);
        break;
    case cmUndoAll:
        doc.UndoAll();
        PlayEventSound(seUndo);
        break;
    case cmRedoAll:
        doc.RedoAll();
        PlayEventSound(seRedo);
        break;
    case cmSaveSelectionAs:
        doc.SaveSelectionAs();
        break;
    case cmSavePictures:
        doc.SavePictures();
        break;
    case cmAddToClipLibrary:
        AddToClipLibrary(doc);
        break;
    case cmCalculate:
        doc.CalculateExpression();
        break;
    default:
        // cmNextKeyboardLayout through cmHeadingCase reach ConvertCase from here.
        if (commandId >= cmNextKeyboardLayout && commandId <= cmHeadingCase)
            ConvertCase(doc, commandId);
        break;
    }
}

void TEditCommands::InsertSpecialCharacter(TCommandManager& manager, TDoc& doc, int32_t commandId)
{
    const int32_t k = commandId - cmParagraphEnd;
    const char16_t code = SpecialCharacterCode(commandId);
    // k is 0 for cmParagraphEnd. With a selection, or away from a paragraph's start, this case
    // does not apply.
    if (k == 0 && !doc.HasSelection() && doc.Caret.Offset == 0) {
        // Enter before a table's very first position makes room in front of the table.
        TTextRange table;
        // Only when the caret's paragraph is where the table starts does Enter split the table;
        // otherwise it is typed as usual.
        if (doc.GetTableRange(doc.Caret.Paragraph, table) &&
            table.Start.Paragraph == doc.Caret.Paragraph) {
            manager.ExecuteCommand(cmSplitTable);
            return;
        }
    }
    if (!IsTypedControl(k)) {
        // Read before the paste, which may change the selection.
        const bool oneRange = !doc.HasSelection() || doc.Selection->Count() <= 1;
        TPasteData data;
        data.SourceKind = TPasteData::psSymbol;
        data.Command = cmEditPaste;
        data.SymbolCode = code;
        // A code of 0x100 or more is marked with 2 and any lower code with 1.
        data.SymbolCharset = code > 0xFF ? 2 : 1;
        doc.Perform(TPasteRequest { .Data = data });
        if (oneRange && AutoCorrectOption(TAutocorrectOptions::acAsYouType))
            ExamineTypedText(doc, static_cast<uint8_t>(code & 0xFF), doc.Caret);
        return;
    }

    // Runs before the split and the typing, so a selection ending with the mark before a table
    // keeps that mark.
    KeepMarkBeforeTable(doc);
    const bool isBreak = commandId == cmPageBreak || commandId == cmColumnBreak;
    const TSplitBeforeBreak split(manager, doc, isBreak);
    // Taken before typing, while the selection still shows where the text goes.
    const std::optional<TTextPosition> autoCorrectAt = AutoCorrectPosition(doc);

    TMemory codes;
    // With several ranges no paragraph end is added in front, and the selection is first cut to
    // its first range.
    const bool several = doc.HasSelection() && doc.Selection->Count() > 1;
    // A break ends the paragraph first, unless it already stands at a paragraph's start.
    if (isBreak && !several && SelectionStart(doc).Offset != 0)
        codes.AppendByte(13);
    codes.AppendByte(static_cast<uint8_t>(code));
    if (several) {
        doc.Selection->SetCount(1);
        doc.UpdateCurrentFormat();
    }

    // A new list item keeps the character formatting of the place Enter was pressed.
    bool listContinues = false;
    TCharFormat savedFormat;
    int32_t savedStyle = 0;
    // Only Enter in a paragraph that belongs to a list saves the format and the paragraph style.
    if (k == 0) {
        const TTextPosition start = SelectionStart(doc);
        listContinues = ListOfParagraph(doc, start.Paragraph) != nullptr;
        if (listContinues) {
            if (doc.HasSelection())
                doc.GetCharFormatAt(start, savedFormat);
            else
                savedFormat = doc.CurrentCharFormat;
            savedStyle = doc.Par(start.Paragraph)->Format[TParAttr::Style];
        }
    }

    TypeCodes(doc, codes);

    // The saved format is applied only if the new paragraph kept the style, so a list item that
    // took another style is left alone.
    if (listContinues && doc.Par(doc.Caret.Paragraph)->Format[TParAttr::Style] == savedStyle) {
        // efFmtWithoutSel is cleared for the font request and set back when the scope ends.
        const TClearedBits<uint16_t> withoutSelection(GetOptions().Edit.Flags,
                                                      TEditOptions::efFmtWithoutSel);
        doc.Perform(TFormatFontRequest {
            .Fragment = nullptr, .Range = nullptr, .Format = savedFormat, .Flags = 0 });
    }
    PlayKeystrokeSound();
    if (autoCorrectAt && AutoCorrectOption(TAutocorrectOptions::acAsYouType))
        ExamineTypedText(doc, static_cast<uint8_t>(code), *autoCorrectAt);
    // Last, so any step pushed by the break takes the split's name and joins it.
    split.JoinBreakToSplit();
}

void TEditCommands::InsertSectionBreak(TCommandManager& manager, TDoc& doc, int32_t commandId)
{
    KeepMarkBeforeTable(doc);
    // The split is always wanted here; it still happens only inside one table.
    const TSplitBeforeBreak split(manager, doc);
    TMemory codes;
    // Three bytes: 12, 0, then the kind as commandId - cmContinuousBreak, so cmContinuousBreak
    // gives 0 and each following break command one more.
    codes.AppendByte(12);
    codes.AppendByte(0);
    codes.AppendByte(static_cast<uint8_t>(commandId - cmContinuousBreak));
    TypeCodes(doc, codes);
    split.JoinBreakToSplit();
    PlayKeystrokeSound();
}

void TEditCommands::Select(TCommandManager& manager, TDoc& doc, int32_t commandId)
{
    switch (commandId) {
    case cmSelectAll:
        // Select All keeps going to the mouse tool step.
        doc.SelectStory();
        break;
    case cmInvertSelection:
        // Inverting returns before the mouse tool is applied.
        doc.InvertSelection();
        return;
    default: {
        const std::optional<TTextRange> range = SelectionRangeFor(doc, commandId);
        // A command with no range, such as Select Line before layout, changes nothing.
        if (!range)
            return;
        SelectFromStart(doc, *range);
        break;
    }
    }
    // A highlight, font colour or format brush tool acts on the new selection at once.
    ApplyMouseToolToSelection(manager, doc);
}

void TEditCommands::RunParagraphCommand(TDoc& doc, int32_t commandId)
{
    // Without a selection the range is the caret alone, so the commands act on the caret's
    // paragraph.
    const TTextRange range = NormalizedFirstRange(doc);
    switch (commandId) {
    case cmJoinParagraphs:
        doc.Perform(
            TJoinParagraphsRequest { .First = range.Start.Paragraph, .Last = range.End.Paragraph });
        break;
    case cmSplitParagraphs: {
        // Splitting reads the first range of a copy of the selection instead of the normalised
        // range.
        const TPooledFragment copy = doc.CopySelection();
        const TTextRange& first = copy->Item(0);
        doc.Perform(TSplitParagraphsAtLinesRequest { .First = first.Start.Paragraph,
                                                     .Last = first.End.Paragraph });
        break;
    }
    case cmSortAscending:
    case cmSortDescending:
        doc.Perform(TSortParagraphsRequest {
            .First = range.Start.Paragraph,
            .Last = range.End.Paragraph,
            .Order = static_cast<uint8_t>(commandId == cmSortDescending ? 1 : 0) });
        break;
    default:
        // Only the two move commands reach the default case.
        doc.Perform(
            TMoveParagraphsRequest { .Direction = commandId == cmMoveParagraphsUp ? -1 : 1 });
        break;
    }
}

void TEditCommands::DuplicateSelection(TCommandManager& manager, TDoc& doc)
{
    if (!doc.HasSelection())
        return;
    doc.NormalizeSelection(*doc.Selection);
    const TPooledFragment source = doc.CopySelection();
    const TTextRange first = source->Item(0);
    // A single range is copied by its start and end; several ranges go as the copied fragment.
    const bool single = source->Count() == 1;
    uint16_t flags = mcSelectPasted;
    bool addedParagraph = false;
    TTextPosition target = first.End;
    // sourceEnd is the end of the last range, which is also the first when there is only one.
    TTextPosition sourceEnd = single ? first.End : source->Last().End;

    if (single) {
        // Smart spacing is added only for one range made of whole words, with the editing option
        // set.
        if ((GetOptions().Edit.Flags & TEditOptions::efWiseCutAndPaste) &&
            doc.IsWholeWordsSelection(*source))
            flags |= dlSmartSpacing;
        const int32_t paragraph = first.End.Paragraph;
        const TPar& par = *doc.Par(paragraph);
        const bool lastOfStory = paragraph >= doc.StoryLast(doc.StoryOfParagraph(paragraph));
        const bool beforeTable =
            !lastOfStory && !par.IsTableParagraph() && doc.Par(paragraph + 1)->IsTableParagraph();
        // A selection ending at or past Length() - 1 of the last paragraph of its story, or of the
        // paragraph before a table, first gets a paragraph end typed there for the copy to go to.
        if (first.End.Offset >= par.Length() - 1 && (lastOfStory || beforeTable)) {
            // The copy needs a paragraph of its own to go to: the story or the text before
            // the table gives it none.
            doc.SetCursorPos(paragraph, first.End.Offset, 0, TDoc::scRemoveSelection);
            doc.GetCharFormatAt(doc.Caret, doc.CurrentCharFormat);
            const int32_t before = doc.GetUndoStamp();
            {
                // AutoCorrect as-you-type is off while the paragraph end is typed, and comes back
                // when the scope ends.
                const TClearedBits<uint16_t> noAutoCorrect(GetOptions().Autocorrect.Flags,
                                                           TAutocorrectOptions::acAsYouType);
                manager.ExecuteCommand(cmParagraphEnd);
            }
            if (doc.GetUndoStamp() != before && doc.LastStep()) {
                TOperation& step = *doc.LastStep();
                step.UndoName = unPaste;
                // The added step is named as a paste and remembers the original selection, so
                // undoing restores it.
                step.SelectionBefore->CopyRanges(*source);
                addedParagraph = true;
            }
        }
    }
    // A target at the end of its paragraph moves to the start of the next paragraph in the same
    // story; after a paragraph end was added, that is the new paragraph.
    if (target.Offset >= doc.Par(target.Paragraph)->Length() - 1 &&
        target.Paragraph + 1 < doc.ParCount() &&
        doc.StoryOfParagraph(target.Paragraph + 1) == doc.StoryOfParagraph(target.Paragraph))
        MakePosition(target.Paragraph + 1, 0, target);
    // In a table the target moves to the start of the merge origin of its cell.
    if (doc.Par(target.Paragraph)->IsTableParagraph()) {
        const int32_t origin = doc.GetMergeOrigin(target.Paragraph);
        if (origin != target.Paragraph)
            MakePosition(origin, 0, target);
    }

    const int32_t beforeCopy = doc.GetUndoStamp();
    // Stand-in until copying reads a command-insertion byte: none is set.
    doc.Perform(TMoveOrCopyFragmentRequest { .Fragment = single ? nullptr : source.get(),
                                             .SourceStart = first.Start,
                                             .SourceEnd = sourceEnd,
                                             .Target = target,
                                             .Flags = flags });
    // Without an added paragraph the copy stands alone.
    if (!addedParagraph)
        return;
    if (doc.GetUndoStamp() == beforeCopy || !doc.LastStep()) {
        // Nothing was copied: the added paragraph end goes with the next undo as well.
        return;
    }
    // The copy undoes together with the added paragraph end.
    doc.LastStep()->Join = 1;
    // A copy that brought its own paragraph mark leaves the added paragraph empty
    // behind it: that mark goes.
    const TTextPosition pastedEnd = doc.HasSelection() ? doc.Selection->Last().End : doc.Caret;
    // Only a pasted end at offset 0 of a paragraph holding nothing but its mark leaves an empty
    // paragraph behind.
    if (pastedEnd.Offset != 0 || pastedEnd.Paragraph == 0 ||
        doc.Par(pastedEnd.Paragraph)->Length() != 1)
        return;
    const int32_t markParagraph = pastedEnd.Paragraph - 1;
    const TTextPosition mark { markParagraph, doc.Par(markParagraph)->Length() - 1 };
    // The mark of the paragraph before is removed, from its last position to the pasted end.
    doc.Perform(TDeleteRangeRequest {
        .Fragment = nullptr, .Start = mark, .End = pastedEnd, .Flags = dlFinalMark });
    // If the delete pushed no step the empty paragraph stays.
    if (!doc.Flag(dfStepRecorded) || !doc.LastStep())
        return;
    // The caret goes to where the removed mark was.
    doc.SetCursorPos(mark.Paragraph, mark.Offset, 0, 0);
    TOperation& step = *doc.LastStep();
    // The step is given the original selection and the new caret, then joined to the copy so the
    // whole duplication undoes as one.
    step.SelectionBefore->CopyRanges(*source);
    step.CaretAfter = doc.Caret;
    step.Join = 1;
    // The first source range is selected again.
    SelectFromStart(doc, first);
}
