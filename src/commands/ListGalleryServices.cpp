#include "commands/ListGalleryServices.h"

TListGalleryServices::~TListGalleryServices()
{
    ProgramListGallery().Free();
}

void TListGalleryServices::LoadListGallery()
{
    TListGallery& gallery = ProgramListGallery();
    if (!gallery.IsLoaded())
        gallery.Load(m_stored ? m_stored() : std::string());
}

int32_t TListGalleryServices::GalleryListCount(int32_t kind) const
{
    return ProgramListGallery().Count(kind);
}

const TAutoList* TListGalleryServices::GalleryList(int32_t kind, int32_t index) const
{
    return ProgramListGallery().List(kind, index);
}
