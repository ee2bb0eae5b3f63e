/*
 * Runs the inherited dialog in save mode, then clears InitialDir and the preview panel's
 * remembered name after every run.
 */
#include "dialogs/SaveFileDialog.h"

#include "dialogs/FilePreviewPanel.h"

TExSaveDialog::TExSaveDialog(QWidget* owner) : TExOpenDialog(owner) {}

bool TExSaveDialog::Execute()
{
    const bool confirmed = Run(TAcceptMode::Save, ShowPreview);
    InitialDir.clear();
    PreviewPanel()->ForgetLastName();
    return confirmed;
}
