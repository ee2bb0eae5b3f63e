#pragma once

#include "controls/StdDlgForm.h"

#include <QString>

class QLabel;
class THelpDialogServices;

// The About box: the program's picture, name, version and cipher strength, and the
// libraries the program is built with, each with its licence. One OK button closes it,
// with Enter or Esc alike.
class TAboutForm : public TStdDlgForm
{
    Q_OBJECT

public:
    explicit TAboutForm(QWidget* owner = nullptr);

    // The label's text: the name and version line, the cipher strength, then the credits.
    static QString AboutText();
    // Where the picture is drawn, in the form's pixels: at (10, 10) by the user-interface
    // factor, its size scaled by the same factor. The frame lies one pixel around it.
    static QRect PictureRect();

    QLabel* Lbl() const { return m_lbl; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QLabel* m_lbl { nullptr };
};

// The dialog services the Help commands use.
THelpDialogServices& AboutDialogServices();
