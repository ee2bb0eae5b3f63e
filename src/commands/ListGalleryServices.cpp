#include "commands/ListGalleryServices.h"

#include "foundation/OptionsHolder.h"

void TListGalleryServices::LoadListGallery()
{
    if (!m_gallery.IsLoaded())
        m_gallery.Load(m_stored ? m_stored() : std::string());
}

int32_t TListGalleryServices::GalleryListCount(int32_t kind) const
{
    return m_gallery.Count(kind);
}

const TAutoList* TListGalleryServices::GalleryList(int32_t kind, int32_t index) const
{
    return m_gallery.List(kind, index);
}

std::string StoredListGallery()
{
    return GetOptionsHolder().Storage().ReadLongString("ListGallery", "");
}
