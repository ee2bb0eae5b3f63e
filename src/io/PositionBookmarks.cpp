#include "io/FixUpFieldMarkers.h"
#include "io/OpenState.h"
#include "io/PostLoadFixUps.h"
#include "model/Doc.h"
#include "model/DocumentFormat.h"
#include "model/Field.h"
#include "model/OpenDocument.h"
#include "model/Par.h"
#include "model/PushedFlags.h"

#include <string>
#include <vector>

namespace {

std::vector<std::u16string> SplitAtUnderscores(std::u16string_view name)
{
    std::vector<std::u16string> parts(1);
    for (char16_t c : name) {
        if (c == u'_')
            parts.emplace_back();
        else
            parts.back() += c;
    }
    return parts;
}

// A decimal number of at most nine digits; -1 otherwise.
int32_t ParseCount(std::u16string_view text)
{
    if (text.empty() || text.size() > 9)
        return -1;
    int32_t value = 0;
    for (char16_t c : text) {
        if (c < u'0' || c > u'9')
            return -1;
        value = value * 10 + (c - u'0');
    }
    return value;
}

// "_WritingTarget_" type "_" amount "_" reference: the writing target the file kept. A
// type this program does not know keeps the default kind, as in the RTF reader.
void TakeWritingTarget(TDoc& doc, const std::vector<std::u16string>& parts)
{
    if (parts.size() != 5)
        return;
    const int32_t amount = ParseCount(parts[3]);
    const int32_t reference = ParseCount(parts[4]);
    if (amount <= 0 || reference < 0)
        return;
    const int32_t kind = ParseCount(parts[2]);
    if (kind >= TWritingTarget::wtCharsWithoutSpaces && kind <= TWritingTarget::wtWords)
        doc.WritingTarget.Kind = static_cast<uint8_t>(kind);
    doc.WritingTarget.Amount = amount;
    doc.WritingTarget.StartCount = reference;
}

} // namespace

void RestorePositionBookmarks(TOpenState& state)
{
    TDoc& doc = state.Doc;
    if (doc.FormatCode != fmtWordBinary)
        return;
    TPushedFlags fixUps(doc, { dfPostLoadFixUps });
    if (auto [field, start] = FindBookmarkByPrefix(doc, u"_CursorPos_"); field != nullptr) {
        const auto parts = SplitAtUnderscores(field->Instruction);
        const int32_t paragraph = parts.size() == 4 ? ParseCount(parts[2]) : -1;
        const int32_t offset = parts.size() == 4 ? ParseCount(parts[3]) : -1;
        // The open routine clamps the caret to the text afterwards.
        if (paragraph >= 0 && offset >= 0) {
            state.CaretParagraph = paragraph;
            state.CaretOffset = offset;
        }
        RemoveFieldMarkers(doc, *field, start);
    }
    if (auto [field, start] = FindBookmarkByPrefix(doc, u"_WritingTarget_"); field != nullptr) {
        TakeWritingTarget(doc, SplitAtUnderscores(field->Instruction));
        RemoveFieldMarkers(doc, *field, start);
    }
}
