#pragma once

#include "model/Par.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

class TDoc;
struct TField;

// Stream walking shared by the fix-ups that take field markers out of loaded text.

// A field marker's place: the paragraph and the byte offset of its tag in the stream.
struct TFieldMarker
{
    int32_t Paragraph { -1 };
    int32_t Offset { -1 };
};

// The fields whose start markers the text holds and that are wanted, in text order.
std::vector<std::pair<TField*, TFieldMarker>>
CollectFieldStarts(TDoc& doc, const std::function<bool(const TField&)>& wanted);

// The first bookmark, in text order, whose name starts with the prefix; nullptr when
// there is none.
std::pair<TField*, TFieldMarker> FindBookmarkByPrefix(TDoc& doc, std::u16string_view prefix);

// One stream item: a character byte or a whole tag.
int32_t ItemSize(const TPar& par, int32_t at);
// The tag that starts at the offset; nullopt for a character byte or past the end.
std::optional<TParTag> TagAt(const TPar& par, int32_t at);
// Byte offset of the paragraph's last positional item; -1 when it has none.
int32_t LastItemOffset(const TPar& par);
// The offset of the first such tag at or after from; -1 when the paragraph has none.
int32_t FindTag(const TPar& par, int kind, int32_t value, int32_t from = 0);
// The field's end marker at or after its start; Paragraph -1 when it has none.
TFieldMarker FindFieldEnd(const TDoc& doc, const TField& field, const TFieldMarker& start);
// The character codes again after the stream was edited.
void RederiveCodes(TPar& par);
// Takes the field's markers out of the text and the field out of the document, as a
// load-time edit that nothing can undo; what lay between them stays as plain content.
void RemoveFieldMarkers(TDoc& doc, TField& field, const TFieldMarker& start);
