#pragma once

#include "commands/CommandExecutors.h"

#include <functional>

class TDoc;

// The file commands (100-2999): new, templates and open, close and Close All, the saves
// and Save All, Save As Web Page, batch conversion, zip and e-mail, the backups, page
// orientation, print preview, cleaning the history lists, Exit, favourites, document
// projects and the writing-time counters; and the Tools commands (ToolsCommands.h).
// Every command ends with a request for a user-interface refresh, except Close All that
// a refused close question abandoned, questions answered Cancel and a refused switch of
// Spellcheck-As-You-Type.
// Stand-in until printing and e-books are built: their commands are not handled, so they
// stay disabled. Document Properties is handled while its dialog is registered.
class TFileCommands : public TCommandExecutor
{
public:
    TFileCommands();

    bool Handles(int32_t commandId) const override;
    void Execute(TCommandManager& manager, int32_t commandId) override;

    // Saves every open document that needs it, in list order, then the Duvave Zidu, then
    // writes the current project (its result ignored); false at the first document that was
    // not saved (the rest are left as they are).
    bool SaveAllDocuments();

    // Closes the main window, which runs the shut-down; nothing when not set.
    std::function<void()> CloseMainWindow;
    // Whether Ctrl is held down now.
    std::function<bool()> IsCtrlHeld;
    // Whether the running command came from its hot key.
    std::function<bool()> IsHotKeyExecuting;

private:
    void NewDocument(uint8_t formatCode);
    void NewDocumentFromTemplate();
    void OpenTemplateForEditing();
    void OpenDocuments();
    // Document Properties: a copy of the document's record, applied on OK in one
    // undoable step.
    void EditDocumentProperties(TDoc& doc);
    // Page Settings: the dialog's page record applied to the scope it chose.
    void EditPageSettings(TDoc& doc);
    void TogglePageOrientation(TDoc& doc);
    void CloseDocument(TDoc& doc);
    // False when a close question was refused: then nothing was closed.
    bool CloseAllDocuments(TDoc* target);
    void SaveDocument(TDoc& doc, int32_t commandId);
    void TogglePrintPreview(TCommandManager& manager, TDoc& doc);
    void CleanHistoryList(TCommandManager& manager, int32_t commandId);
    // False when the user cancelled.
    bool AddToFavorites(TCommandManager& manager, TDoc* doc);
    // After a close that left no document open.
    void OfferToCloseProject();
    void NewProject();
    // False when a document was not saved: the project file is then not written.
    bool SaveProject();
    void SaveProjectAs();
    // False when the user cancelled or something was not saved: the project stays open.
    bool CloseProject(bool closeDocuments);
    void ResetWritingCounters(TDoc* doc);
};
