/*
 * Measures a single-line "A" in the application font, returning 0 whenever there is no user
 * interface.
 */
#include "platform/UiFont.h"

#include "platform/Application.h"

#include <QFontMetrics>
#include <QGuiApplication>

int32_t UiFontTextHeight()
{
    if (!HasUserInterface())
        return 0;
    return QFontMetrics(QGuiApplication::font())
        .size(Qt::TextSingleLine, QStringLiteral("A"))
        .height();
}
