#include "documents/ApplyOptions.h"

#include "documents/ClipboardManager.h"
#include "documents/DocDispatcher.h"
#include "foundation/FileList.h"
#include "foundation/Options.h"
#include "language/SpellcheckManager.h"
#include "model/MainFormServices.h"

void ApplyOptionsToDocuments()
{
    const int32_t docsToKeep = GetOptions().General.DocsToKeep;
    // Stand-in until the preferences dialogs are built: the colour scheme is not re-applied
    // here; the wizard applies the one it chooses.
    TDocDispatcher& dispatcher = GetDocDispatcher();
    dispatcher.ReformatAllDocuments();
    for (TFileList* list : { &dispatcher.RecentDocs, &dispatcher.OpenDocFolders,
                             &dispatcher.SaveDocAsFolders, &dispatcher.InsertDocFiles,
                             &dispatcher.InsertPictureFolders, &dispatcher.InsertPictureFiles })
        list->Trim(docsToKeep);
    GetClipboardManager().ApplyHistoryOptions();
    // The toolbars follow with the UI update; the board's page draws with the new options.
    if (TMainFormServices* mainForm = GetMainForm()) {
        mainForm->RequestRefreshAllViews();
        mainForm->UpdateUI();
        mainForm->RefreshControlBoardPage();
    }
    // The spelling options and the dictionaries may have changed: every verdict is redone.
    SpellcheckManager().ReloadAll();
}
