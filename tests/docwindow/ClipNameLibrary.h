#pragma once

#include "documents/ClipLibFolder.h"
#include "documents/ClipLibPreviewCache.h"
#include "documents/ClipLibrary.h"
#include "foundation/Options.h"
#include "foundation/ProgramFolders.h"
#include "model/Par.h"
#include "support/IsolatedUserFolders.h"
#include "support/TestData.h"

#include <filesystem>
#include <string>

// For as long as it lives: a clip library of the fixture's clips (tests/data/clips-names)
// in user folders of its own, clip names offered as the user types, and typing that
// AutoCorrect leaves alone. Everything is put back afterwards.
class TClipNameLibrary
{
public:
    TClipNameLibrary()
    {
        ClearProgramFolderCache();
        FreeClipLibrary();
        std::filesystem::copy(TestDataFolder() + "/clips-names", Folder(),
                              std::filesystem::copy_options::recursive);
        TOptions& options = GetOptions();
        options.ClipLibrary.Flags |= TClipLibraryOptions::clReplaceAsYouType;
        options.ClipLibrary.RecentClip.clear();
        options.Autocorrect.Flags &= static_cast<uint16_t>(~TAutocorrectOptions::acAsYouType);
    }
    TClipNameLibrary(const TClipNameLibrary&) = delete;
    TClipNameLibrary& operator=(const TClipNameLibrary&) = delete;
    ~TClipNameLibrary()
    {
        FreeClipLibrary();
        FreeInlinePreviewCache();
        GetOptions() = m_savedOptions;
        ClearProgramFolderCache();
    }

    static std::string Folder() { return GetClipLibraryFolder(); }

private:
    IsolatedUserFolders m_folders;
    TOptions m_savedOptions { GetOptions() };
};

// The paragraph's text without its mark, one character per position.
inline std::string ParagraphText(const TPar& par)
{
    std::string text;
    for (int32_t i = 0; i + 1 < par.Length(); ++i)
        text.push_back(static_cast<char>(par.CodeAt(i)));
    return text;
}
