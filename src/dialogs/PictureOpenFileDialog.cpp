/*
 * Installs a picture-mode preview into the standard open dialog.
 */
#include "dialogs/PictureOpenFileDialog.h"

#include "dialogs/FilePreviewPanel.h"

// The preview panel is switched to picture mode before any run.
TOpenPictureDialog::TOpenPictureDialog(QWidget* owner) : TExOpenDialog(owner)
{
    PreviewPanel()->SetPictureMode(true);
}
