#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>

struct TSaveState;

// The HTML page writer: a whole document (main text, footnotes, endnotes) as one UTF-8
// page with a "p" rule for the most frequent formats, inline CSS for the rest, tables on
// the union grid of their cell edges, pictures and symbol glyphs as files beside the page.

// A named colour of HTML (colour as 0x00BBGGRR).
struct THTML_Color
{
    int32_t Color { 0 };
    const char* Name { "" };
};
extern const std::array<THTML_Color, 16> HtmlColors;

// A character that text escaping writes as an entity, ascending by code.
struct THTML_ReservedChar
{
    char16_t Code { 0 };
    const char* Entity { "" };
};
extern const std::array<THTML_ReservedChar, 16> HtmlReservedChars;

// What the Save As Web Page dialog decides for one page beyond the options it stores.
// Without it the writer takes the stored options and names pictures itself.
struct THtmlPageInputs
{
    // The pictures' folder relative to the page, ending in "/" ("page_files/"); empty
    // for pictures beside the page.
    std::string PictureFolder;
    // File names by object id; id 0 names the background picture's copy.
    std::map<int32_t, std::string> PictureNames;
};

// The colour's HTML name, else "#rrggbb" in lower-case hex.
std::string HtmlColorName(int32_t color);
// Text as UTF-8 with a run of n spaces as n - 1 no-break spaces and a space, and the
// reserved characters as entities.
std::string EscapeHtmlText(std::u16string_view text);
// An attribute value as UTF-8: every character that could end the value or start
// markup ('"', '&', '<', '>') becomes its entity.
std::string EscapeHtmlAttribute(std::u16string_view text);
std::string EscapeHtmlAttribute(std::string_view utf8);
// Twips as points rounded to tenths, "12pt", "9.6pt".
std::string HtmlPoints(int32_t twips);
// A path as a URL: backslashes become "/", spaces and characters that would end an
// attribute are percent-encoded.
std::string HtmlUrl(std::string_view path);

// Writes the document as an HTML page through the save state's output operations;
// 0 written, 2 when writing failed (the document is left as it was).
uint8_t WriteHtml(TSaveState& state);
