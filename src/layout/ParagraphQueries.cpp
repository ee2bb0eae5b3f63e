#include "layout/ParagraphQueries.h"

#include "layout/Line.h"
#include "layout/LineLayout.h"
#include "layout/LineQueries.h"
#include "layout/ParagraphLayout.h"
#include "model/AutoList.h"
#include "model/Doc.h"
#include "model/Field.h"
#include "model/FontManager.h"
#include "model/Par.h"

#include <algorithm>
#include <cstring>

namespace {

const TListLevel* ParagraphListLevel(const TPar& paragraph)
{
    const TDoc* doc = paragraph.Owner;
    const TAutoList* list = doc ? doc->ListById(paragraph.Format[TParAttr::List]) : nullptr;
    return list ? list->Level(paragraph.Format[TParAttr::ListLevel]) : nullptr;
}

} // namespace

int32_t ParagraphStreamOffset(const TPar& paragraph, int32_t offset)
{
    offset = std::clamp(offset, 0, std::max(0, paragraph.Length() - 1));
    int32_t walked = 0;
    for (const TStreamItem& item : TStreamItems(paragraph)) {
        if (offset < item.Position + item.Positions())
            return item.Offset + (offset - item.Position);
        walked = item.End();
    }
    return walked;
}

int32_t ParagraphItemEndBefore(const TPar& paragraph, int32_t offset)
{
    if (offset <= 0)
        return 0;
    const TMemory& stream = paragraph.Stream;
    const int32_t at = ParagraphStreamOffset(paragraph, offset - 1);
    const std::optional<TStreamItem> item = StreamItemAt(stream.Data(), stream.Size(), at);
    return item ? item->End() : stream.Size();
}

int32_t ParagraphLineOfChar(const TPar& paragraph, int32_t offset, int32_t hint,
                            TPreferPrevious preferPrevious)
{
    const std::vector<TLine*>& lines = paragraph.Lines;
    int32_t low = 0;
    int32_t high = static_cast<int32_t>(lines.size()) - 1;
    int32_t mid = 0;
    while (low <= high) {
        mid = (low + high) / 2;
        const TLine& line = *lines[static_cast<size_t>(mid)];
        if (offset < line.FirstPosition) {
            high = mid - 1;
        } else if (offset >= line.FirstPosition + line.Count) {
            low = mid + 1;
        } else {
            if (hint < mid && mid >= 1 && offset == line.FirstPosition &&
                (preferPrevious == TPreferPrevious::Yes ||
                 !LineEndsWithBreak(*lines[static_cast<size_t>(mid) - 1])))
                return mid - 1;
            return mid;
        }
    }
    return mid;
}

std::vector<int32_t> ParagraphSymbolPositions(TPar& paragraph)
{
    NormalizeParagraphStream(paragraph);
    std::vector<int32_t> positions;
    if (!(paragraph.Flags & TPar::pfPerCharText))
        return positions;
    const TDoc* doc = paragraph.Owner;
    bool symbolFont = IsSymbolFont(DefaultCharFormat()[TCharAttr::Font]);
    // Inside a SYMBOL field the result is a symbol whatever its font; the font tags there
    // set what holds after the field.
    const TField* symbolField = nullptr;
    bool savedSymbolFont = false;
    for (const TStreamItem& item : TStreamItems(paragraph)) {
        if (item.IsRun()) {
            for (int32_t i = 0; i < item.Length && symbolFont; ++i)
                positions.push_back(item.Position + i);
            continue;
        }
        const TParTag& tag = item.Tag;
        const bool boundary = tag.Kind == tkFieldStart || tag.Kind == tkFieldEnd;
        const TField* field = boundary && doc ? doc->FieldById(tag.Value) : nullptr;
        if (tag.Kind == static_cast<int>(TCharAttr::Font)) {
            (symbolField ? savedSymbolFont : symbolFont) = IsSymbolFont(tag.Value);
        } else if (tag.Kind == tkFieldStart && !symbolField && field && field->Kind == fkField &&
                   field->TypeCode == ftSymbol) {
            symbolField = field;
            savedSymbolFont = symbolFont;
            symbolFont = true;
        } else if (tag.Kind == tkFieldEnd && field && field == symbolField) {
            symbolField = nullptr;
            symbolFont = savedSymbolFont;
        } else if (tag.Kind == tkUnicodeChar) {
            positions.push_back(item.Position);
        }
    }
    return positions;
}

bool ParagraphIsPlaced(const TPar& paragraph)
{
    return (paragraph.Flags & TPar::pfLaidOut) && !paragraph.Lines.empty() &&
           paragraph.Lines.front()->Box;
}

TSection* ParagraphSectionTag(const TPar& paragraph)
{
    const TDoc* doc = paragraph.Owner;
    if (!doc)
        return nullptr;
    // The section whose break is the last item that is not a field boundary.
    std::optional<int32_t> ending;
    for (const TStreamItem& item : TStreamItems(paragraph)) {
        if (item.IsTag() && (item.Tag.Kind == tkFieldStart || item.Tag.Kind == tkFieldEnd))
            continue;
        if (item.IsTag() && item.Tag.Kind == tkSectionBreak)
            ending = item.Tag.Value;
        else
            ending.reset();
    }
    return ending ? doc->SectionById(*ending) : nullptr;
}

bool ParagraphHasAutoNoteNumber(const TPar& paragraph)
{
    return std::memchr(paragraph.Codes.Data(), ccNoteNumber,
                       static_cast<size_t>(paragraph.Codes.Size())) != nullptr;
}

bool ParagraphHasNumbering(const TPar& paragraph)
{
    const TDoc* doc = paragraph.Owner;
    const TAutoList* list = doc ? doc->ListById(paragraph.Format[TParAttr::List]) : nullptr;
    return list && list->LevelIsNumbered(paragraph.Format[TParAttr::ListLevel]);
}

std::u16string ParagraphListLabel(TPar& paragraph, TLabelFollower follower)
{
    const TListLevel* level = ParagraphListLevel(paragraph);
    TPar* label = paragraph.ListLabel.get();
    if (!level || !label || label->Length() == 0)
        return {};
    BuildParagraphWideText(*label);
    const bool follows = level->Follow != lfNothing;
    const int32_t count = label->Length() - (follows ? 1 : 0);
    const auto* wide = reinterpret_cast<const char16_t*>(label->WideText->Data());
    std::u16string text(wide, static_cast<size_t>(count));
    if (follows && follower == TLabelFollower::Blank && paragraph.Length() > 1)
        text += u' ';
    return text;
}
