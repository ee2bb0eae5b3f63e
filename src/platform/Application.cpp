/*
 * Marks the off-screen GUI application that EnsureDrawingApplication creates with a dynamic
 * property, so HasUserInterface can tell it from the program's own.
 */
#include "platform/Application.h"

#include <QGuiApplication>

namespace {

constexpr char DrawingOnlyProperty[] = "pelorindDrawingOnly";

} // namespace

bool HasUserInterface()
{
    // No application at all, or a plain core application, means no user interface.
    const auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance());
    return app && !app->property(DrawingOnlyProperty).toBool();
}

void ProcessEventsWithoutInput()
{
    if (HasUserInterface())
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

bool EnsureDrawingApplication()
{
    if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        return true;
    // A non-GUI application already exists and a second one cannot be made, so text cannot be
    // drawn.
    if (QCoreApplication::instance())
        return false;
    // A platform chosen in the environment is kept; otherwise the offscreen one is used.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Static because the application keeps references to argc and argv for as long as it lives.
    static int argc = 1;
    static char name[] = "pelorind";
    static char* argv[] = { name, nullptr };
    // Lives to the end of the process, like a program's own application object.
    auto* app = new QGuiApplication(argc, argv);
    app->setProperty(DrawingOnlyProperty, true);
    return true;
}
