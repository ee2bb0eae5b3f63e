#pragma once

#include "commands/ParagraphDialogServices.h"
#include "io/ListGallery.h"

#include <functional>
#include <string>
#include <vector>

// The picture files of the clip library's "Images/Bullets" folder (names compared without
// regard to case), in the folder's order: the picture bullets of the built-in gallery. The
// library is read first unless the Clip Library page shows it. None without the folder.
std::vector<std::string> BulletPictureFiles();

// The List Gallery part of the paragraph dialog services: the program's gallery
// (ProgramListGallery), read on first use from the stored text or the built-in lists with
// the clip library's bullet pictures, and kept in the options' gallery text while the
// services exist. The dialogs of the table stay absent until they are built.
class TListGalleryServices : public TParagraphDialogServices
{
public:
    // The stored gallery text; empty for none.
    using TStoredGallery = std::function<std::string()>;
    explicit TListGalleryServices(TStoredGallery stored);
    TListGalleryServices(const TListGalleryServices&) = delete;
    TListGalleryServices& operator=(const TListGalleryServices&) = delete;
    // Frees the program's gallery: its document uses the shared managers, which go after
    // the services.
    ~TListGalleryServices() override;

    bool HasListGallery() const override { return true; }
    void LoadListGallery() override;
    int32_t GalleryListCount(int32_t kind) const override;
    const TAutoList* GalleryList(int32_t kind, int32_t index) const override;

private:
    TStoredGallery m_stored;
};
