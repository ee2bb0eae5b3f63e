#pragma once

#include "model/TextPosition.h"

#include <string>
#include <vector>

class TDoc;
class TField;

// A hyperlink whose text shows its own address, with that text as it was before an edit.
struct TSelfShowingLink
{
    TField* Link { nullptr };
    std::string Shown;
};

// The hyperlinks overlapping the range, their ranges current.
std::vector<TField*> HyperlinksOverlapping(TDoc& doc, const TTextRange& range);

// The hyperlinks overlapping the range that lie in one paragraph, do not cover exactly
// the range and show their own address (the target, or target "#" bookmark).
std::vector<TSelfShowingLink> CollectSelfShowingLinks(TDoc& doc, const TTextRange& range);

// Each collected link still in the document whose text changed points at what it now
// shows: typing inside a link that shows its address keeps it pointing there. Each
// change is a recorded step.
void RetargetSelfShowingLinks(TDoc& doc, const std::vector<TSelfShowingLink>& links);
