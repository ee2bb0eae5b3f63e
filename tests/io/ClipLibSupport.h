#pragma once

#include "PictureClipSupport.h"
#include "documents/ClipLibFolder.h"
#include "documents/ClipLibPreviewCache.h"
#include "documents/ClipLibrary.h"

#include <filesystem>
#include <fstream>
#include <string>

// A clip library of its own for each test: the library tree and the thumbnail cache are
// made afresh and freed afterwards.
class ClipLibFixture : public PictureClipFixture
{
protected:
    ClipLibFixture() { FreeClipLibrary(); }
    ~ClipLibFixture() override
    {
        FreeClipLibrary();
        FreeInlinePreviewCache();
    }

    std::string Library() const { return GetClipLibraryFolder(); }

    // A file of the library with the bytes, its folders made as needed.
    std::string Clip(const std::string& relative, const std::string& bytes = "clip") const
    {
        const std::string path = Library() + relative;
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        std::ofstream(path, std::ios::binary) << bytes;
        return path;
    }
};
