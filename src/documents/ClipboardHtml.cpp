/*
 * Wraps a page in the clipboard's HTML header, without any fragment markers.
 */
#include "documents/ClipboardHtml.h"

#include "platform/ClipboardFormats.h"

std::string MakeClipboardHtml(std::string_view page)
{
    return MakeHtmlClipboardBlock(page, {});
}
