/*
 * Looks up a format's extension; every code from dfPlainText up, unknown ones too, gives "txt".
 */
#include "io/DocumentFormat.h"

const char* DocumentFormatExtension(uint8_t code)
{
    static const char* const extensions[] = { "rtf", "doc", "docx", "odt", "cod", "wri" };
    return code < dfPlainText ? extensions[code] : "txt";
}
