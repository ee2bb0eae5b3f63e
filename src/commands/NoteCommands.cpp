/*
 * Runs the footnote and endnote commands on a document. IsNoteCommand admits the commands that
 * need no dialog, plus the two dialog commands when a note options dialog is available.
 * RunNoteCommand sends each of them to a helper: inserting, converting and deleting go through
 * document requests or by deleting the selected reference marks. Going to a note, or moving to the
 * previous or next one, works out the target from the caret's position. It uses either the note
 * text the caret is in or the reference marks around it.
 */
#include "commands/EditCommandSteps.h"
#include "commands/FieldCommandGroups.h"
#include "commands/FieldDialogServices.h"
#include "editing/OperationRequests.h"
#include "foundation/CommandNumbers.h"
#include "foundation/Options.h"
#include "model/CompoundFragment.h"
#include "model/Doc.h"
#include "model/Field.h"
#include "model/Notes.h"
#include "model/Par.h"
#include "model/Section.h"
#include "model/SectionSettings.h"

#include <algorithm>
#include <array>

namespace {

// The note commands that need no dialog.
constexpr std::array PlainNoteCommands {
    cmInsertFootnote,
    cmInsertEndnote,
    cmConvertToFootnote,
    cmConvertToEndnote,
    cmSwapNotes,
    cmDeleteNotes,
    cmDeleteFootnote,
    cmDeleteEndnote,
    cmGoToFootnote,
    cmGoToEndnote,
    cmPreviousFootnote,
    cmNextFootnote,
    cmPreviousEndnote,
    cmNextEndnote,
    cmSwitchFootnote,
    cmSwitchEndnote,
    cmSelectFootnoteReference,
    cmSelectEndnoteReference,
    cmSelectFootnote,
    cmSelectEndnote,
};

// Modes of the note options dialog.
constexpr int32_t NoteDialogWithInsert = 0;
constexpr int32_t NoteDialogOptionsOnly = 1;
// ApplySectionSettings' kind for note settings.
constexpr int32_t NoteSettingsKind = 2;

constexpr uint8_t FootnoteKind = 1;
constexpr uint8_t EndnoteKind = 2;

enum class TNeighbour
{
    Current,
    Previous,
    Next,
};

// A note without a separate reference mark stands for its own reference, so its field range is
// used.
TTextRange ReferenceRange(TDoc& doc, TField& note)
{
    return doc.GetFieldRange(note.ReferenceMark ? note.ReferenceMark : &note);
}

// The note of the story around the caret: the last one whose text holds it.
TField* NoteHoldingCaret(TDoc& doc, const std::vector<TField*>& notes)
{
    TField* holder = nullptr;
    // The range test is inclusive and later matches overwrite earlier ones, so a caret on the
    // boundary between two notes belongs to the second.
    for (TField* note : notes)
        if (PositionInRangeInclusive(doc.Caret, doc.GetFieldRange(note)))
            holder = note;
    return holder;
}

// The note a move from the caret goes to among the notes of the story; nullptr when the
// story has none.
TField* FindNeighbourNotes(TDoc& doc, int32_t story, TNeighbour which, bool goTo)
{
    std::vector<TField*> notes;
    doc.CollectStoryFields(notes, story);
    if (notes.empty())
        return nullptr;
    // With a single note, every index below stays 0 and all three moves return that note.
    const size_t last = notes.size() - 1;
    const TTextPosition caret = doc.Caret;
    size_t current = 0;
    size_t previous = 0;
    size_t next = last;
    // Caret inside the note story: the neighbours are counted from the note holding it. In a list
    // of three, the first note gives previous 0 and next 1, and the last gives next 2 again; when
    // no note holds the caret, index 0 is used.
    if (doc.StoryOfParagraph(caret.Paragraph) == story) {
        const auto holder = std::find(notes.begin(), notes.end(), NoteHoldingCaret(doc, notes));
        current = holder == notes.end() ? 0 : static_cast<size_t>(holder - notes.begin());
        previous = current == 0 ? 0 : current - 1;
        next = std::min(current + 1, last);
    } else {
        // Caret outside the story: previous ends as the highest index from 1 up whose reference
        // starts before the caret, and next as the first index below the last whose reference
        // starts after it, or the last one. For references at offsets 10, 20 and 30 with the caret
        // at 25, that gives previous 1 and next 2. With the caret at 20, previous stays 0, next is
        // 2 and current becomes 1.
        for (size_t i = 1; i <= last; ++i)
            if (ComparePositions(ReferenceRange(doc, *notes[i]).Start, caret) < 0)
                previous = i;
        for (size_t i = 0; i < last; ++i)
            if (ComparePositions(caret, ReferenceRange(doc, *notes[i]).Start) < 0) {
                next = i;
                break;
            }
        current = next;
        for (size_t i = 0; i <= last; ++i)
            if (ComparePositions(ReferenceRange(doc, *notes[i]).Start, caret) == 0) {
                current = i;
                break;
            }
        // Right after a reference mark, Go To means the note of that mark.
        if (goTo && current > 0 &&
            ComparePositions(caret, ReferenceRange(doc, *notes[current]).Start) < 0 &&
            ComparePositions(ReferenceRange(doc, *notes[current - 1]).End, caret) == 0)
            --current;
    }
    switch (which) {
    case TNeighbour::Previous:
        return notes[previous];
    case TNeighbour::Next:
        return notes[next];
    default:
        return notes[current];
    }
}

void MoveToNoteText(TDoc& doc, TField& note)
{
    MoveCaretTo(doc, doc.GetFieldRange(&note).Start);
    doc.ScrollCaretIntoView(TDoc::svPlain);
}

void GoToNeighbourNote(TDoc& doc, int32_t commandId)
{
    // All other note commands that reach here count as endnote moves, and those that are neither
    // Go To nor Previous count as Next.
    const bool footnotes = commandId == cmGoToFootnote || commandId == cmPreviousFootnote ||
                           commandId == cmNextFootnote;
    const int32_t story = footnotes ? siFootnotes : siEndnotes;
    const bool goTo = commandId == cmGoToFootnote || commandId == cmGoToEndnote;
    const TNeighbour which = goTo ? TNeighbour::Current
                             : commandId == cmPreviousFootnote || commandId == cmPreviousEndnote
                                 ? TNeighbour::Previous
                                 : TNeighbour::Next;
    TField* target = FindNeighbourNotes(doc, story, which, goTo);
    if (!target)
        return;
    const bool inside = doc.StoryOfParagraph(doc.Caret.Paragraph) == story;
    // Go To crosses between a note and its reference; Previous and Next stay on their side.
    if (inside == goTo)
        MoveCaretTo(doc, ReferenceRange(doc, *target).Start);
    else
        MoveToNoteText(doc, *target);
}

void SwitchNoteAndReference(TDoc& doc, bool footnote)
{
    // Only the first selected note of the kind is used; with none selected the command does
    // nothing.
    const std::vector<TField*>& notes = footnote ? doc.SelectedFootnotes : doc.SelectedEndnotes;
    if (notes.empty())
        return;
    TField& note = *notes.front();
    const int32_t story = footnote ? siFootnotes : siEndnotes;
    // From inside the note story the caret goes to the reference; from anywhere else it goes to
    // the note's text.
    const TTextPosition target = doc.StoryOfParagraph(doc.Caret.Paragraph) == story
                                     ? ReferenceRange(doc, note).Start
                                     : doc.GetFieldRange(&note).Start;
    MoveCaretTo(doc, target);
    doc.ScrollCaretIntoView(TDoc::svCentre);
}

bool IsNoteStoryIndex(int32_t story)
{
    return story == siFootnotes || story == siEndnotes;
}

void InsertNoteOfKind(TDoc& doc, uint8_t kind)
{
    const int32_t story = doc.StoryOfParagraph(doc.Caret.Paragraph);
    if (IsNoteStoryIndex(story)) {
        // Inside a note another note cannot go: the caret returns to the text after its mark.
        std::vector<TField*> notes;
        doc.CollectStoryFields(notes, story);
        if (TField* holder = NoteHoldingCaret(doc, notes))
            MoveCaretTo(doc, ReferenceRange(doc, *holder).End);
        return;
    }
    TInsertNote_Options options;
    options.Kind = kind;
    doc.Perform(TInsertNoteRequest { .Options = options });
}

void EditNoteSettings(TDoc& doc, int32_t mode)
{
    // Note settings are read from the section holding the selection start; without a section no
    // dialog appears.
    const TSection* section = doc.SectionAt(SelectionStart(doc).Paragraph);
    if (!section)
        return;
    TSectionSettings settings;
    settings.Footnotes = section->FootnoteSettings;
    settings.Endnotes = section->EndnoteSettings;
    settings.NoteMarkFormats = { doc.FootnoteRefFormat, doc.EndnoteRefFormat };
    TInsertNote_Options options;
    options.Kind = GetOptions().Internal.NoteKind;
    options.MarkFormats = settings.NoteMarkFormats;
    // The dialog fills in scope, which tells ApplySectionSettings which sections take the edited
    // settings.
    int32_t scope = 0;
    TFieldDialogServices& dialogs = GetFieldDialogServices();
    const int32_t answer =
        dialogs.EditNoteOptions(mode, settings.Footnotes, settings.Endnotes, options, scope);
    // On cancel nothing changes, not even the remembered note kind.
    if (answer == TFieldDialogServices::NoteDialogCancel)
        return;
    GetOptions().Internal.NoteKind = options.Kind;
    settings.NoteMarkFormats = options.MarkFormats;
    // Settings are applied for both dialog modes; only the Insert answer goes on to add a note.
    const bool settingsChanged =
        doc.ApplySectionSettings(scope, nullptr, settings, NoteSettingsKind);
    if (answer != TFieldDialogServices::NoteDialogInsert)
        return;
    // The stamp is taken before inserting so that, when the settings also changed, the insertion
    // joins the settings step and one undo removes both.
    const int32_t stamp = doc.GetUndoStamp();
    doc.Perform(TInsertNoteRequest { .Options = options });
    if (settingsChanged)
        JoinNewStepToPrevious(doc, stamp);
}

std::vector<TField*> ReferencesOf(const std::vector<TField*>& notes)
{
    std::vector<TField*> references;
    for (TField* note : notes)
        if (note->ReferenceMark)
            references.push_back(note->ReferenceMark);
    return references;
}

// The notes of one kind among the listed ones.
std::vector<TField*> NotesOfKind(const std::vector<TField*>& notes, bool endnotes)
{
    std::vector<TField*> kind;
    for (TField* note : notes)
        if ((note->Endnote != 0) == endnotes)
            kind.push_back(note);
    return kind;
}

// Notes without a reference mark are skipped; if none has one, neither the selection nor the text
// changes.
void DeleteNotes(TDoc& doc, const std::vector<TField*>& notes)
{
    const std::vector<TField*> references = ReferencesOf(notes);
    if (references.empty())
        return;
    SelectFieldList(doc, references);
    DeleteSelectedText(doc);
}

} // namespace

bool IsNoteCommand(int32_t commandId)
{
    if (commandId == cmNoteDialog || commandId == cmNoteOptions)
        return GetFieldDialogServices().HasNoteOptionsDialog();
    return std::find(PlainNoteCommands.begin(), PlainNoteCommands.end(), commandId) !=
           PlainNoteCommands.end();
}

void RunNoteCommand(TDoc& doc, int32_t commandId)
{
    switch (commandId) {
    case cmNoteDialog:
        EditNoteSettings(doc, NoteDialogWithInsert);
        return;
    case cmNoteOptions:
        EditNoteSettings(doc, NoteDialogOptionsOnly);
        return;
    case cmInsertFootnote:
    case cmInsertEndnote:
        InsertNoteOfKind(doc, commandId == cmInsertFootnote ? FootnoteKind : EndnoteKind);
        return;
    case cmConvertToFootnote:
    case cmConvertToEndnote:
    case cmSwapNotes: {
        // The request is given its own copy of the selected notes list rather than
        // doc.SelectedNotes itself.
        std::vector<TField*> notes = doc.SelectedNotes;
        doc.Perform(TConvertNotesRequest { .Containers = notes });
        return;
    }
    case cmDeleteNotes:
        DeleteNotes(doc, doc.SelectedNotes);
        return;
    case cmDeleteFootnote:
        DeleteNotes(doc, doc.SelectedFootnotes);
        return;
    case cmDeleteEndnote:
        DeleteNotes(doc, doc.SelectedEndnotes);
        return;
    case cmSwitchFootnote:
    case cmSwitchEndnote:
        SwitchNoteAndReference(doc, commandId == cmSwitchFootnote);
        return;
    case cmSelectFootnoteReference:
    case cmSelectEndnoteReference:
        // The notes of the asked kind are filtered first; only those with a reference mark add
        // their mark to the new selection.
        SelectFieldList(doc, ReferencesOf(NotesOfKind(doc.SelectedNotes,
                                                      commandId == cmSelectEndnoteReference)));
        return;
    case cmSelectFootnote:
    case cmSelectEndnote:
        SelectFieldList(doc, NotesOfKind(doc.SelectedNotes, commandId == cmSelectEndnote));
        return;
    default:
        // The six Go To, Previous and Next commands of the plain list come here.
        GoToNeighbourNote(doc, commandId);
        return;
    }
}
