#pragma once

#include <QMainWindow>

// The base of the main window and the document windows. Cut, copy, paste and delete
// keys that no control of the window took are the command manager's: they run the
// Edit commands on the document, whatever part of the window had the focus. Any other
// key they left, Enter and Delete excepted, goes to the hot-key manager.
class TCommandForm : public QMainWindow
{
    Q_OBJECT

public:
    explicit TCommandForm(QWidget* owner = nullptr);

protected:
    void keyPressEvent(QKeyEvent* event) override;
};
