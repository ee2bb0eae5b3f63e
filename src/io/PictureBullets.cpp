#include "io/FixUpFieldMarkers.h"
#include "io/OpenState.h"
#include "io/PostLoadFixUps.h"
#include "model/AutoList.h"
#include "model/Doc.h"
#include "model/Field.h"
#include "model/OpenDocument.h"
#include "model/Par.h"
#include "model/PushedFlags.h"

#include <vector>

namespace {

// Where the bookmark's text ends in its first paragraph: at its end marker, or at the
// paragraph's end when the bookmark runs on.
int32_t TextEndInFirstParagraph(const TDoc& doc, const TField& bookmark, const TFieldMarker& start)
{
    const TFieldMarker end = FindFieldEnd(doc, bookmark, start);
    const TPar& par = *doc.Par(start.Paragraph);
    return end.Paragraph == start.Paragraph ? end.Offset : par.Stream.Size();
}

// The pictures in the bookmark's text, in order.
std::vector<TDocObject*> CollectPictures(TDoc& doc, const TPar& par, int32_t from, int32_t to)
{
    std::vector<TDocObject*> pictures;
    for (const TStreamItem& item : TStreamItems(par.Stream.Data(), to, from)) {
        if (item.IsTag() && item.Tag.Kind == tkPicture)
            pictures.push_back(doc.ObjectById(item.Tag.Value));
    }
    return pictures;
}

void GiveLevelsTheirPictures(TDoc& doc, const std::vector<TDocObject*>& pictures)
{
    for (int32_t id = 1; id <= doc.ListTable.LastId(); ++id) {
        TAutoList* list = doc.ListTable.Find(id);
        if (list == nullptr)
            continue;
        for (TListLevel& level : list->Levels) {
            const int32_t number = level.PendingPictureBullet;
            level.PendingPictureBullet = -1;
            if (number >= 0 && static_cast<size_t>(number) < pictures.size() &&
                pictures[static_cast<size_t>(number)] != nullptr)
                level.PictureBullet = pictures[static_cast<size_t>(number)];
        }
    }
}

// The text and the pictures go; other tags (formats, other fields' markers) stay, so
// that nothing around the bookmark loses its partner.
void DeleteText(TPar& par, int32_t from, int32_t to)
{
    std::vector<uint8_t> kept;
    for (const TStreamItem& item : TStreamItems(par.Stream.Data(), to, from)) {
        if (item.IsTag() && item.Tag.Kind != tkPicture)
            kept.insert(kept.end(), item.Bytes, item.Bytes + item.Length);
    }
    par.Stream.Delete(from, to - from);
    par.Stream.Insert(kept.data(), from, static_cast<int32_t>(kept.size()));
    RederiveCodes(par);
}

} // namespace

void ApplyPictureBullets(TOpenState& state)
{
    TDoc& doc = state.Doc;
    const auto found = CollectFieldStarts(doc, [](const TField& field) {
        return field.Kind == fkBookmark && field.Instruction == u"_PictureBullets";
    });
    if (found.empty())
        return;
    auto [bookmark, start] = found.front();
    TPar& par = *doc.Par(start.Paragraph);
    const int32_t from = start.Offset + ParTagSize;
    const int32_t to = TextEndInFirstParagraph(doc, *bookmark, start);
    GiveLevelsTheirPictures(doc, CollectPictures(doc, par, from, to));
    TPushedFlags fixUps(doc, { dfPostLoadFixUps });
    DeleteText(par, from, to);
    RemoveFieldMarkers(doc, *bookmark, start);
}
