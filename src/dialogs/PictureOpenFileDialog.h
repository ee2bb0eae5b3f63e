#pragma once

#include "dialogs/OpenFileDialog.h"

// The open dialog whose preview shows pictures.
class TOpenPictureDialog : public TExOpenDialog
{
    Q_OBJECT

public:
    explicit TOpenPictureDialog(QWidget* owner = nullptr);
};
