/*
 * Reads one list format out of the built-in List Gallery. GetGalleryListFormat loads the RTF
 * resource and opens it as a hidden document from memory. It then scans that document's list table
 * for the first multi-level list whose levels are all bullets, or all numbered, as requested. It
 * hands the caller its own copy of that list, with the picture bullets cleared.
 */
#include "model/ListGallery.h"

#include "foundation/Resources.h"
#include "io/DocumentFormat.h"
#include "io/OpenDocument.h"
#include "model/AutoList.h"
#include "model/Doc.h"

#include <cstddef>
#include <memory>

std::span<const uint8_t> GetListGalleryResource()
{
    // A missing resource gives an empty span rather than an error, and the document open below
    // then receives zero-length data.
    return LoadResourceData("LSTGAL", "RTF").value_or(std::span<const uint8_t>());
}

namespace {

// One level of the wrong kind rules a list out, so a list mixing bullets and numbers never
// qualifies for either kind.
bool IsGalleryCandidate(const TAutoList& list, bool bulletKind)
{
    if (list.SingleLevel)
        return false;
    for (int32_t level = 0; level < ListLevelCount; ++level) {
        if (list.LevelIsBullet(level) != bulletKind)
            return false;
    }
    return true;
}

} // namespace

std::unique_ptr<TAutoList> GetGalleryListFormat(bool bulletKind)
{
    const std::span<const uint8_t> resource = GetListGalleryResource();
    TDocOpeningOptions options;
    options.Source = TDocOpeningOptions::osMemory;
    options.Format = fmtRtf;
    options.Data = resource.data();
    options.Length = resource.size();

    TDoc gallery(TDocVisibility::Hidden);
    // When the resource does not open, no format is returned at all.
    if (!gallery.OpenDocument(options))
        return nullptr;
    // Ids run from 1 to the last id, and the table may have gaps; the lowest qualifying id wins.
    for (int32_t id = 1; id <= gallery.ListTable.LastId(); ++id) {
        const TAutoList* list = gallery.ListTable.Find(id);
        if (!list || !IsGalleryCandidate(*list, bulletKind))
            continue;
        auto copy = std::make_unique<TAutoList>();
        copy->Assign(*list);
        // The gallery's pictures go with its document; a caller that wants picture
        // bullets registers copies in its own document.
        for (TListLevel& level : copy->Levels)
            level.PictureBullet = nullptr;
        return copy;
    }
    return nullptr;
}
