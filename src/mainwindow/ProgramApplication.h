#pragma once

#include <QApplication>

// The program's application object: no exception leaves an event handler. A silent
// abort ends the handler quietly; any other error goes to the main window's exception
// handling, or is shown as it stands while there is no main window.
class TProgramApplication : public QApplication
{
    Q_OBJECT

public:
    TProgramApplication(int& argc, char** argv);

    bool notify(QObject* receiver, QEvent* event) override;
};

// Handles an error that reached the application object (the body of notify's catch).
void HandleApplicationException(const std::exception& error);
