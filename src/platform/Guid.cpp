/*
 * Makes a random GUID string with Qt's QUuid.
 */
#include "platform/Guid.h"

#include <QUuid>

std::string NewGuid()
{
    const QUuid guid = QUuid::createUuid();
    if (guid.isNull())
        return {};
    // Qt writes lower-case hex, so upper-casing gives the documented form.
    return guid.toString(QUuid::WithoutBraces).toUpper().toStdString();
}
