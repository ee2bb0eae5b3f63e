#include "platform/UiFont.h"

#include <QFontMetrics>
#include <QGuiApplication>

int32_t UiFontTextHeight()
{
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        return 0;
    return QFontMetrics(QGuiApplication::font())
        .size(Qt::TextSingleLine, QStringLiteral("A"))
        .height();
}
