#pragma once

class TPar;

// A formatted line of a paragraph. Line layout fills it; until then a line is only
// something a paragraph owns and gives back to the line pool.
class TLine
{
public:
    TPar* Paragraph { nullptr };
};
