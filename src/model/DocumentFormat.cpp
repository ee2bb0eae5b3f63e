/*
 * Maps format codes to extensions; codes from plain text up give "txt".
 */
#include "model/DocumentFormat.h"

const char* DocumentFormatExtension(uint8_t code)
{
    static const char* const extensions[] = { "rtf", "doc", "docx", "odt", "cod", "wri" };
    return code < fmtPlainText ? extensions[code] : "txt";
}
