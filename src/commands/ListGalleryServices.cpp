/*
 * Connects the program's list gallery to the clip library and to the stored settings.
 * BulletPictureFiles gathers the paths of the files in the library's Images/Bullets folder, and
 * the constructor hands that function to the gallery as its bullet picture source. The constructor
 * also installs a change handler that writes the gallery's text into the options, and the
 * destructor frees the gallery and clears both hooks. LoadListGallery reads the stored text only
 * while the gallery is not loaded, so later calls keep what is already in memory.
 */
#include "commands/ListGalleryServices.h"

#include "commands/PanelServices.h"
#include "documents/ClipLibFolder.h"
#include "documents/ClipLibrary.h"
#include "foundation/Options.h"
#include "foundation/OptionsHolder.h"
#include "foundation/TextHelpers.h"

#include <algorithm>
#include <memory>

namespace {

// The folder's subfolder of the name, without regard to case; nullptr when none.
const TClipLibFolder* Subfolder(const TClipLibFolder* folder, const std::string& name)
{
    // A null folder gives null, so lookups can be chained, as Subfolder(Subfolder(root, "Images"),
    // "Bullets"), with no check between the steps.
    if (!folder)
        return nullptr;
    // Both sides are lowered with AsciiLower, so "images" finds "Images"; the first match in
    // Subfolders order wins.
    const std::string wanted = AsciiLower(name);
    const auto found = std::find_if(folder->Subfolders.begin(), folder->Subfolders.end(),
                                    [&](const std::unique_ptr<TClipLibFolder>& sub) {
                                        return AsciiLower(sub->Name) == wanted;
                                    });
    return found != folder->Subfolders.end() ? found->get() : nullptr;
}

} // namespace

std::vector<std::string> BulletPictureFiles()
{
    TClipLibrary& library = GetClipLibrary();
    // The Clip Library page keeps the tree it shows current; any other time it is read now.
    if (!library.Root || GetPanelServices().ShownClipFolder().empty()) {
        if (library.Rescan() != TClipLibrary::rrUnchanged)
            MarkClipLibraryChanged();
    }
    const TClipLibFolder* bullets = Subfolder(Subfolder(library.Root.get(), "Images"), "Bullets");
    std::vector<std::string> files;
    if (bullets) {
        for (const TClipLibFolder::TClipFile& file : bullets->Files)
            files.push_back(bullets->FilePath(file));
    }
    return files;
}

TListGalleryServices::TListGalleryServices(TStoredGallery stored) : m_stored(std::move(stored))
{
    TListGallery& gallery = ProgramListGallery();
    gallery.SetBulletPictureSource(BulletPictureFiles);
    // The settings keep the gallery as it stands; they are written when something changed.
    gallery.SetChangeHandler([](const TListGallery& changed) {
        GetOptions().ListGalleryRtf = changed.SaveText();
        NoteSettingsChanged();
    });
}

TListGalleryServices::~TListGalleryServices()
{
    TListGallery& gallery = ProgramListGallery();
    // The gallery is reached through ProgramListGallery and not owned here; after this it has
    // neither the source nor the handler set in the constructor.
    gallery.Free();
    gallery.SetBulletPictureSource(nullptr);
    gallery.SetChangeHandler(nullptr);
}

void TListGalleryServices::LoadListGallery()
{
    TListGallery& gallery = ProgramListGallery();
    // An empty m_stored function hands Load an empty string.
    if (!gallery.IsLoaded())
        gallery.Load(m_stored ? m_stored() : std::string());
}

int32_t TListGalleryServices::GalleryListCount(int32_t kind) const
{
    return ProgramListGallery().Count(kind);
}

const TAutoList* TListGalleryServices::GalleryList(int32_t kind, int32_t index) const
{
    // No load happens here, so callers load first, as DefaultGalleryList does before asking for a
    // list.
    return ProgramListGallery().List(kind, index);
}
