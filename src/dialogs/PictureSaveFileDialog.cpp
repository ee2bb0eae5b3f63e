/*
 * Runs the picture dialog as a save dialog with preview.
 */
#include "dialogs/PictureSaveFileDialog.h"

TSavePictureDialog::TSavePictureDialog(QWidget* owner) : TOpenPictureDialog(owner) {}

bool TSavePictureDialog::Execute()
{
    // The second argument is passed as true.
    return Run(TAcceptMode::Save, true);
}
