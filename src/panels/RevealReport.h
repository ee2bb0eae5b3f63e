#pragma once

#include "model/Formats.h"

#include <cstdint>
#include <string>

class TDoc;

// What the Reveal formatting page reports on.
enum TRevealSubject : int32_t
{
    rsDocument = 0,
    rsHeader = 1,
    rsFooter = 2,
    rsSelection = 3,
    rsCaret = 4,
};

struct TRevealRequest
{
    TRevealSubject Subject { rsCaret };
    // The page's scope is the whole document (or the header or footer being edited).
    bool WholeDocument { false };
    // The page's background colour (0x00BBGGRR); alternate groups take a shade of it.
    uint32_t PanelColour { 0xFFFFFF };
};

// The formatting common to the whole analysed scope; the page keeps it for its actions.
struct TRevealCommonFormat
{
    TCharFormat Char;
    TParFormat Par;
};

// Writes the formatting report of the request's subject into text, in the hyperlink-box
// markup, building the document's formatting index for the analysed scope.
// Stand-in until the report is built: the text is left empty.
void BuildRevealReport(TDoc& doc, const TRevealRequest& request, TRevealCommonFormat& common,
                       std::string& text);
