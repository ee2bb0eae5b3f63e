/*
 * Keeps every exception out of Qt's event dispatch. EAbort is swallowed quietly, and other
 * std::exception errors go to the main window's AppException, or to a plain error message while
 * there is no main window.
 */
#include "mainwindow/ProgramApplication.h"

#include "foundation/Abort.h"
#include "foundation/MessageDialog.h"
#include "mainwindow/MainForm.h"

#include <exception>

TProgramApplication::TProgramApplication(int& argc, char** argv) : QApplication(argc, argv) {}

bool TProgramApplication::notify(QObject* receiver, QEvent* event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (const EAbort&) {
    } catch (const std::exception& error) {
        HandleApplicationException(error);
    }
    // Reached only after a caught exception; the event counts as unhandled.
    return false;
}

void HandleApplicationException(const std::exception& error)
{
    try {
        if (TMainForm* mainForm = GetMainFormWidget())
            mainForm->AppException(error);
        else
            ShowError(FormatMessageText("Exception:\r%s", { error.what() }));
    } catch (const std::exception&) {
        // The report itself failed: nothing is left to tell the user with.
    }
}
