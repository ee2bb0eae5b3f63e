#pragma once

#include "dialogs/OpenFileDialog.h"

// The program's save dialog: the open dialog's composition around Qt's save dialog. A
// name typed without an extension gets that of the chosen filter.
class TExSaveDialog : public TExOpenDialog
{
    Q_OBJECT

public:
    explicit TExSaveDialog(QWidget* owner = nullptr);

    bool Execute() override;
};
