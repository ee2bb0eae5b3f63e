#pragma once

#include <cstdint>
#include <string>

class TDoc;
struct TTextRange;

// What saving in a format would drop of a document.
struct TFormatLoss
{
    // One line per kind of loss, each "\r\n" and its text; empty when nothing is lost.
    std::string Text;
    bool Any { false };
};

// The losses of saving the paragraphs the range touches (nullptr: the main text) in the
// format. Only plain text loses anything; the rich formats keep it all.
TFormatLoss ListFormatLoss(TDoc& doc, const TTextRange* range, int32_t format);
