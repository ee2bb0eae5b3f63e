// Bookmark starts and ends.

#include "io/OpenState.h"
#include "io/ReaderRoutines.h"
#include "io/RtfContentHandlers.h"
#include "io/RtfReader.h"
#include "model/Doc.h"
#include "model/Field.h"
#include "model/Par.h"

#include <algorithm>

namespace {

// Bookmark names are cut to this many UTF-16 units, both in the stored instruction and in the
// narrowed name used for comparison.
constexpr size_t MaxBookmarkName = 255;

std::string NarrowName(const std::u16string& name)
{
    std::string narrow;
    for (char16_t c : name.substr(0, MaxBookmarkName))
        narrow += c < 256 ? static_cast<char>(c) : '_';
    return narrow;
}

// The lengths must match, and then each byte is compared without case, so "Intro" equals "INTRO".
bool SameName(const std::string& a, const std::string& b)
{
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        return std::tolower(static_cast<unsigned char>(x)) ==
               std::tolower(static_cast<unsigned char>(y));
    });
}

// Names are compared with those the document had and those read so far; the field
// list is not brought up to date in the middle of a read.
bool NameTaken(const TDoc& doc, const std::string& name)
{
    const auto same = [&](const TBookmarkName& entry) { return SameName(entry.Name, name); };
    return std::any_of(doc.BookmarkNames.begin(), doc.BookmarkNames.end(), same) ||
           std::any_of(doc.SortedBookmarkNames.begin(), doc.SortedBookmarkNames.end(), same);
}

} // namespace

// The destination text is always read, so the group is used up even when no bookmark is made.
void ReadRtfBookmarkStart(TRtfReader& reader)
{
    std::u16string name;
    reader.ReadRtfDestinationText(name);
    TPar* par = reader.Open.CurrentParagraph;
    const std::string narrow = NarrowName(name);
    // A name already taken is refused, so the first start with that name wins.
    if (narrow.empty() || reader.SkipBookmarks || reader.SkipText || par == nullptr ||
        NameTaken(reader.Doc, narrow))
        return;
    TField* field = AddReadField(reader.Doc, fkBookmark);
    field->Instruction = name.substr(0, MaxBookmarkName);
    // Kept open so that ReadRtfBookmarkEnd can find it by name.
    reader.Open.OpenFields.push_back(field);
    AppendObjectItem(par->Stream, tkFieldStart, field->Id);
    par->Flags &= static_cast<uint16_t>(~TPar::pfNormalized);
    reader.Doc.BookmarkNames.push_back(TBookmarkName { narrow, field });
}

void ReadRtfBookmarkEnd(TRtfReader& reader)
{
    std::u16string name;
    reader.ReadRtfDestinationText(name);
    if (reader.SkipText || reader.Open.CurrentParagraph == nullptr)
        return;
    name = name.substr(0, MaxBookmarkName);
    auto& open = reader.Open.OpenFields;
    // The end matches the earliest open bookmark whose narrowed name is the same without case; an
    // end with no match does nothing.
    const auto it = std::find_if(open.begin(), open.end(), [&](const TField* field) {
        return field != nullptr && field->Kind == fkBookmark &&
               SameName(NarrowName(field->Instruction), NarrowName(name));
    });
    if (it == open.end())
        return;
    TField* field = *it;
    open.erase(it);
    TPar* target = reader.Open.CurrentParagraph;
    // An end right after a paragraph break goes to the paragraph before, unless the bookmark
    // starts in this still-empty paragraph.
    if (target->Length() == 0 && !HasLeadingFieldStart(reader.Open, *field)) {
        if (TPar* before = ParagraphBeforeCurrent(reader.Open))
            target = before;
    }
    AppendObjectItem(target->Stream, tkFieldEnd, field->Id);
    target->Flags &= static_cast<uint16_t>(~TPar::pfNormalized);
}
