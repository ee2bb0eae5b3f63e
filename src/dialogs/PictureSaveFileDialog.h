#pragma once

#include "dialogs/PictureOpenFileDialog.h"

// The save dialog of pictures. It always shows its preview and, unlike the other dialogs,
// keeps its starting folder and its preview's last file after a run, so that the next
// picture saved starts where the last one went.
class TSavePictureDialog : public TOpenPictureDialog
{
    Q_OBJECT

public:
    explicit TSavePictureDialog(QWidget* owner = nullptr);

    bool Execute() override;
};
