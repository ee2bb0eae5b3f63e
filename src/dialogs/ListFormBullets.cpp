/*
 * Implements the two bullet choosers: a symbol picked in the insert symbol dialog, or a picture
 * file loaded into the document. Each edits the given level in place and returns true only when it
 * changed that level. The picture chooser remembers the last file in the internal options and
 * opens its folder next time, falling back to the clip library's bullet folder.
 */
#include "dialogs/ListFormBullets.h"

#include "dialogs/InsertSymbolDialog.h"
#include "documents/ClipLibrary.h"
#include "documents/DocumentDialogServices.h"
#include "foundation/Options.h"
#include "model/AutoList.h"
#include "model/Doc.h"
#include "model/DocObject.h"
#include "model/FontManager.h"
#include "model/Pictures.h"

#include <filesystem>
#include <string>
#include <vector>

namespace {

// The symbol picker with a choice of font.
constexpr int32_t SymbolPickerWithFonts = 1;

// The folder of bullet pictures in the clip library, when it holds files.
std::string BulletPictureFolder()
{
    // Yields an empty string when the folder is missing or holds no regular file; the error_code
    // overloads keep the scan from throwing.
    const std::filesystem::path folder =
        std::filesystem::path(GetClipLibraryFolder()) / "Images" / "Bullets";
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(folder, error))
        if (entry.is_regular_file(error))
            return folder.string();
    return {};
}

} // namespace

bool ChooseBulletSymbol(TListLevel& level)
{
    TFontManager& fonts = GetFontManager();
    const int32_t fontIndex = level.CharFormat[TCharAttr::Font];
    std::string fontName = fontIndex == NotSet ? std::string() : fonts.GetFontRefName(fontIndex);
    // Arial is used when the level has no font or its name is empty.
    if (fontName.empty())
        fontName = "Arial";
    // The dialog opens on the level's first character, or on a space for an empty level text.
    const int32_t first = level.LevelText.empty() ? u' ' : level.LevelText.front();
    const int32_t code = ShowInsertSymbolDialog(fontName, first, nullptr, SymbolPickerWithFonts);
    // A returned code of 0 leaves the level untouched.
    if (code == 0)
        return false;
    level.LevelText = std::u16string(1, static_cast<char16_t>(code));
    // When IndexOfFont has no index for the name, FindFont supplies one.
    int32_t chosen = fonts.IndexOfFont(fontName);
    if (chosen < 0)
        chosen = fonts.FindFont(fontName, NotSet, false);
    level.CharFormat[TCharAttr::Font] = chosen;
    // A symbol bullet replaces any picture bullet.
    level.PictureBullet = nullptr;
    return true;
}

bool ChooseBulletPicture(TListLevel& level, TDoc& doc)
{
    TInternalOptions& options = GetOptions().Internal;
    std::error_code error;
    if (!options.LastBulletPicture.empty() &&
        !std::filesystem::is_regular_file(options.LastBulletPicture, error))
        options.LastBulletPicture.clear();
    const std::string folder =
        options.LastBulletPicture.empty()
            ? BulletPictureFolder()
            : std::filesystem::path(options.LastBulletPicture).parent_path().string();
    const std::vector<std::string> files =
        GetDocumentDialogServices().ShowPictureOpenDialog(folder);
    if (files.empty())
        return false;
    // Remembered before loading, so the next dialog opens in this folder even when loading fails.
    options.LastBulletPicture = files.front();
    TDocPicture* picture = doc.LoadPictureFile(files.front(), pfUnknown, 0);
    if (!picture)
        return false;
    level.PictureBullet = picture;
    return true;
}
