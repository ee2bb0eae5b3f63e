/*
 * Saves a document's pictures to image files, naming each file from a template and an index kept
 * in the internal options. SavePictures collects the selected pictures, asks for the first file
 * through the save dialog, then names the rest without asking and stops at the first failure. The
 * name chosen in the dialog teaches the template, index and digit count (LearnNaming), and the
 * dialog's filter and file are remembered so later names follow on from it. SavePictureToFile
 * copies the stored file when the picture already has the requested format; otherwise it draws the
 * picture into a bitmap and encodes that, building enhanced metafiles byte by byte.
 */
#include "documents/SavePictures.h"

#include "documents/ClipLibrary.h"
#include "documents/DocDispatcher.h"
#include "documents/DocumentDialogServices.h"
#include "foundation/MessageDialog.h"
#include "foundation/Options.h"
#include "foundation/OptionsHolder.h"
#include "foundation/ProgramPaths.h"
#include "foundation/ScopeGuard.h"
#include "foundation/Stream.h"
#include "imaging/BmpFile.h"
#include "imaging/ColorReduction.h"
#include "imaging/GifImage.h"
#include "imaging/JpegImage.h"
#include "imaging/Metafile.h"
#include "imaging/MetafilePlayer.h"
#include "imaging/PngImage.h"
#include "imaging/TiffImage.h"
#include "model/CompoundFragment.h"
#include "model/Doc.h"
#include "model/DocObject.h"
#include "model/DocObjectImage.h"
#include "model/MainFormServices.h"
#include "platform/Bitmap.h"
#include "platform/Files.h"
#include "platform/ShellFolders.h"

#include <algorithm>
#include <array>
#include <climits>
#include <filesystem>
#include <optional>
#include <string_view>
#include <vector>

namespace {

// Indexed by TPictureFileType, so the order must match the enum and the order of the dialog's
// filters.
constexpr std::array<const char*, PictureFileTypeCount> Extensions = {
    "bmp", "emf", "wmf", "jpg", "gif", "png", "tif",
};

// The first "%s" takes the zero-padded index and the second the extension, as FormatPictureName
// fills them.
constexpr const char* DefaultTemplate = "Picture%s.%s";
// A template read from the settings longer than this is not a name template.
constexpr size_t MaxTemplateLength = 4096;
// Generated names stop being tried after this many taken ones.
constexpr int32_t MaxNameTries = 1000000;

// The dialog's last file for the run: the next dialog starts in its folder.
std::string& LastPictureFile()
{
    // A function-local static that lasts the whole run; it is set only when the dialog returns a
    // name, and starts empty so the first dialog falls back to the pictures folder.
    static std::string lastFile;
    return lastFile;
}

bool FileExists(const std::string& path)
{
    // With the error_code overload an error counts as not existing, so the generated-name loop
    // treats an unreadable path as free.
    std::error_code error;
    return std::filesystem::exists(path, error);
}

// Where the dialog starts: the folder of its last file, else the user's pictures folder,
// else the current folder.
std::string PictureDialogFolder()
{
    const std::string last = ExtractFilePath(LastPictureFile());
    std::error_code error;
    // A stale last file whose folder was removed or is unreadable falls through to the defaults.
    if (!last.empty() && std::filesystem::is_directory(last, error))
        return last;
    const std::string pictures = GetShellFolderPath(TShellFolder::MyPictures);
    // GeneratedName appends a bare file name directly to this result, hence the added "/".
    if (!pictures.empty())
        return pictures + "/";
    return GetCurrentFolder();
}

// Wraps to 1 instead of overflowing, and also resets a zero or negative index read from the
// settings: 5 gives 6, INT32_MAX gives 1, 0 gives 1.
int32_t NextIndex(int32_t index)
{
    return index >= INT32_MAX || index < 1 ? 1 : index + 1;
}

// The remembered picture type (the dialog's filter index is 1-based).
int32_t& PictureDialogFilter()
{
    // Stored 1-based in the window options; SavePictureAs writes the dialog's chosen type back
    // through this reference.
    return GetOptionsHolder().Windows.SavePictureDialogFilter;
}

int32_t RememberedPictureType()
{
    // Maps the 1-based filter to a 0-based type clamped into range, so a stored 0 gives pftBitmap
    // and 99 gives pftTiff.
    return std::clamp(PictureDialogFilter() - 1, 0, PictureFileTypeCount - 1);
}

const std::string& NameTemplate(TInternalOptions& internal)
{
    // An empty or overlong template is replaced in the options themselves, so later calls see the
    // repaired value.
    if (internal.SavePictureTemplate.empty() ||
        internal.SavePictureTemplate.size() > MaxTemplateLength)
        internal.SavePictureTemplate = DefaultTemplate;
    return internal.SavePictureTemplate;
}

// A template that names no folder stands in the folder of the dialog.
std::string GeneratedName(TInternalOptions& internal, const std::string& extension)
{
    // Template "Picture%s.%s", index 7, digits 3 and extension "png" give "Picture007.png", which
    // then gets the dialog folder in front.
    const std::string name = FormatPictureName(NameTemplate(internal), internal.SavePictureIndex,
                                               internal.SavePictureDigits, extension);
    // Only "/" is checked: a template holding any folder part is used as it stands.
    return name.find('/') == std::string::npos ? PictureDialogFolder() + name : name;
}

// The name template, index and digit count that the name the user chose in the dialog
// sets for the pictures after it.
void LearnNaming(TInternalOptions& internal, const std::string& chosen, bool onePicture)
{
    // When the name has no "/", npos + 1 wraps to 0, so the whole name is searched.
    const size_t nameStart = chosen.find_last_of('/') + 1;
    const std::string stem = ChangeFileExt(chosen, {});
    // The trailing run of digits in the stem, never reaching into the folder part, becomes the
    // index: "/pics/Holiday012.jpg" gives template "/pics/Holiday%s.%s", index 12 and 3 digits.
    size_t digitsStart = stem.size();
    while (digitsStart > nameStart && stem[digitsStart - 1] >= '0' && stem[digitsStart - 1] <= '9')
        --digitsStart;
    const size_t digitCount = stem.size() - digitsStart;
    const std::string base = stem.substr(0, digitsStart);
    // At most ten digits keep stoll in range; a value above INT32_MAX, such as "9999999999", is
    // handled as if there were no number.
    if (digitCount > 0 && digitCount <= 10) {
        const int64_t number = std::stoll(stem.substr(digitsStart));
        if (number <= INT32_MAX) {
            internal.SavePictureTemplate = base + "%s.%s";
            internal.SavePictureIndex = static_cast<int32_t>(number);
            internal.SavePictureDigits = static_cast<int32_t>(digitCount);
            return;
        }
    }
    // A single picture saved under a name without digits restores the default template and keeps
    // the current index and digit count.
    if (onePicture) {
        internal.SavePictureTemplate = DefaultTemplate;
        return;
    }
    // Several pictures named without digits continue from that name: "/pics/Holiday.png" gives
    // "/pics/Holiday%s.%s" with index 1, which the caller's NextIndex turns into 2 for the next
    // picture.
    internal.SavePictureIndex = 1;
    internal.SavePictureTemplate =
        base.size() > nameStart ? base + "%s.%s" : std::string(DefaultTemplate);
}

// Writes the low 16 bits, least significant byte first; higher bits are dropped.
void PutLE16(std::vector<uint8_t>& out, uint32_t value)
{
    out.push_back(static_cast<uint8_t>(value));
    out.push_back(static_cast<uint8_t>(value >> 8));
}

void PutLE32(std::vector<uint8_t>& out, uint32_t value)
{
    PutLE16(out, value & 0xFFFF);
    PutLE16(out, value >> 16);
}

// An enhanced metafile of the bitmap's size at 96 pixels per inch whose one
// StretchDIBits record holds the bitmap (the device-independent bitmap of its BMP file).
std::vector<uint8_t> BitmapToEnhancedMetafile(const TBitmap& bitmap)
{
    TMemoryStream bmpStream;
    // The BMP encoder produces the headers and pixel rows; the metafile record reuses them.
    SaveBmpToStream(bitmap, bmpStream);
    const std::span<const uint8_t> bmp = bmpStream.Bytes();
    constexpr size_t FileHeaderSize = 14;
    // Fewer bytes than the 14-byte file header plus a 40-byte info header cannot hold a bitmap;
    // the empty result is reported by the caller as a write failure.
    if (bmp.size() < FileHeaderSize + 40)
        return {};
    // The little-endian pixel-data offset from bytes 10 to 13 of the file header; everything
    // between the file header and that offset is copied as the record's bitmap info.
    const uint32_t bitsAt = uint32_t(bmp[10]) | uint32_t(bmp[11]) << 8 | uint32_t(bmp[12]) << 16 |
                            uint32_t(bmp[13]) << 24;
    // An offset inside the headers or past the end would make the subspans below out of range.
    if (bitsAt < FileHeaderSize + 40 || bitsAt > bmp.size())
        return {};
    const std::span<const uint8_t> info = bmp.subspan(FileHeaderSize, bitsAt - FileHeaderSize);
    const std::span<const uint8_t> bits = bmp.subspan(bitsAt);
    if (bits.size() > UINT32_MAX - 1024)
        return {};

    const auto width = static_cast<uint32_t>(bitmap.Width());
    const auto height = static_cast<uint32_t>(bitmap.Height());
    constexpr uint32_t HeaderSize = 88;
    constexpr uint32_t StretchFixedSize = 80;
    constexpr uint32_t EofSize = 20;
    const auto infoSize = static_cast<uint32_t>(info.size());
    const auto bitsSize = static_cast<uint32_t>(bits.size());
    // Records are padded to a multiple of four: 80 fixed bytes, 40 of info and 30 of bits make
    // 150, rounded to 152.
    const uint32_t stretchSize = (StretchFixedSize + infoSize + bitsSize + 3) / 4 * 4;
    // Summed in 64 bits so an oversized picture gives an empty result rather than a size field
    // that wrapped.
    const uint64_t total = uint64_t { HeaderSize } + stretchSize + EofSize;
    if (total > uint64_t { UINT32_MAX })
        return {};

    std::vector<uint8_t> out;
    out.reserve(static_cast<size_t>(total));
    // Header: bounds in pixels, frame in hundredths of a millimetre, a 96-dpi reference
    // device of 1920 x 1080 pixels (508 x 286 mm).
    PutLE32(out, 1);
    // The header record's own size, after its type 1.
    PutLE32(out, HeaderSize);
    for (const uint32_t value : { 0u, 0u, width - 1, height - 1 })
        PutLE32(out, value);
    // Bounds in hundredths of a millimetre at 96 dpi, rounded to nearest: a width of 100 pixels
    // gives (254000 + 48) / 96 = 2646.
    for (const uint32_t value : { 0u, 0u, (width * 2540 + 48) / 96, (height * 2540 + 48) / 96 })
        PutLE32(out, value);
    PutLE32(out, 0x464D4520); // " EMF"
    PutLE32(out, 0x10000);
    // The file size field equals the bytes written, which the padding and the record sizes keep
    // true.
    PutLE32(out, static_cast<uint32_t>(total));
    PutLE32(out, 3); // records
    PutLE16(out, 1); // handles: the reserved one
    PutLE16(out, 0);
    // No description and no palette entries, then the reference device in pixels and in
    // millimetres.
    for (const uint32_t value : { 0u, 0u, 0u, 1920u, 1080u, 508u, 286u })
        PutLE32(out, value);

    // StretchDIBits (81): the whole bitmap into (0, 0, width, height).
    PutLE32(out, 81);
    // The padded size, so the end record starts right where this record's bytes end.
    PutLE32(out, stretchSize);
    for (const uint32_t value : { 0u, 0u, width - 1, height - 1 })
        PutLE32(out, value);
    for (const uint32_t value : { 0u, 0u, 0u, 0u, width, height })
        PutLE32(out, value); // destination x, y; source x, y, width, height
    // The info follows the fixed part directly, and the bits follow the info.
    PutLE32(out, StretchFixedSize);
    PutLE32(out, infoSize);
    PutLE32(out, StretchFixedSize + infoSize);
    PutLE32(out, bitsSize);
    PutLE32(out, 0);          // colour table of RGB values
    PutLE32(out, 0x00CC0020); // SRCCOPY
    // Destination size equals source size, so the picture is drawn unscaled.
    PutLE32(out, width);
    PutLE32(out, height);
    out.insert(out.end(), info.begin(), info.end());
    out.insert(out.end(), bits.begin(), bits.end());
    // Zero fill up to the padded record size computed above.
    out.resize(out.size() + (stretchSize - StretchFixedSize - infoSize - bitsSize), 0);

    // End of file (14), without palette entries.
    for (const uint32_t value : { 14u, EofSize, 0u, 16u, EofSize })
        PutLE32(out, value);
    return out;
}

// The stored file is a metafile of the kind the type asks for: enhanced or Windows.
bool StoredMetafileIs(const std::vector<uint8_t>& bytes, bool enhanced)
{
    // Any exception while parsing counts as the wrong kind, so the caller converts instead of
    // copying.
    try {
        TMemoryStream stream(bytes);
        TMetafile metafile;
        metafile.LoadFromStream(stream);
        return metafile.IsEnhanced() == enhanced;
    } catch (...) {
        return false;
    }
}

// The stored file's bytes when the picture is already in the type's format.
std::optional<std::vector<uint8_t>> StoredBytesOfType(const TDocObjectImage& image, int32_t type)
{
    // Only JPEG, PNG and metafile pictures can be copied as stored; bitmap, GIF and TIFF files are
    // re-encoded from the drawn bitmap.
    const bool same =
        (type == pftJpeg && image.Kind == pkJpeg) || (type == pftPng && image.Kind == pkPng) ||
        ((type == pftEnhancedMetafile || type == pftWindowsMetafile) && image.Kind == pkMetafile);
    if (!same)
        return std::nullopt;
    std::vector<uint8_t> bytes = image.ReadFileBytes();
    // An empty read is treated like a format mismatch and falls back to conversion.
    if (bytes.empty())
        return std::nullopt;
    // A stored metafile is copied only when it is the kind asked for; an enhanced one saved as a
    // Windows metafile is converted.
    if (image.Kind == pkMetafile && !StoredMetafileIs(bytes, type == pftEnhancedMetafile))
        return std::nullopt;
    return bytes;
}

// The picture converted to the type; empty when it cannot be.
std::vector<uint8_t> ConvertedBytes(TDocObjectImage& image, int32_t type)
{
    // The image is marked loaded before it is drawn; SavePictureToFile's guard may unload it again
    // afterwards.
    image.SetUnloaded(false);
    TBitmap bitmap;
    // A picture that cannot be drawn gives empty bytes, which the caller reports.
    if (!image.MakeBitmap(bitmap))
        return {};
    // Bitmaps keep the fewest bits per pixel that hold their colours.
    if (type == pftBitmap || type == pftGif || type == pftPng)
        PackBitmapColors(bitmap);
    TMemoryStream stream;
    switch (type) {
    case pftEnhancedMetafile:
        // The metafile bytes are returned directly, bypassing the shared stream.
        return BitmapToEnhancedMetafile(bitmap);
    case pftWindowsMetafile:
        BitmapToMetafile(bitmap).SaveToStream(stream);
        break;
    case pftJpeg: {
        TJPEGImage jpeg;
        jpeg.Assign(bitmap);
        jpeg.SaveToStream(stream);
        break;
    }
    case pftGif: {
        TGIFImage gif;
        gif.Assign(bitmap);
        gif.SaveToStream(stream);
        break;
    }
    case pftPng: {
        TPNGImage png;
        // The drawn bitmap is assigned through the encoder's TBitmap base before saving.
        static_cast<TBitmap&>(png) = bitmap;
        png.SaveToStream(stream);
        break;
    }
    case pftTiff: {
        TTiffImage tiff;
        static_cast<TBitmap&>(tiff) = bitmap;
        tiff.SaveToStream(stream);
        break;
    }
    // pftBitmap and any type out of range are written as BMP.
    default:
        SaveBmpToStream(bitmap, stream);
        break;
    }
    return stream.TakeBytes();
}

void ReportWriteError(const std::string& fileName)
{
    ShowError(FormatMessageText("Error writing file \"%s\".", { fileName }));
}

} // namespace

const char* PictureFileExtension(int32_t type)
{
    // Out-of-range types give "bmp", matching the BMP fallback of ConvertedBytes.
    if (type < 0 || type >= PictureFileTypeCount)
        return Extensions[0];
    return Extensions[static_cast<size_t>(type)];
}

const char* SavePictureFilter()
{
    // The filter order must follow the enum, because the dialog's 1-based filter index is stored
    // and mapped back to a type.
    return "Windows Bitmap (*.bmp)|*.bmp|Enhanced Metafile (*.emf)|*.emf|"
           "Windows Metafile (*.wmf)|*.wmf|JPEG Image (*.jpg)|*.jpg;*.jpeg|"
           "GIF Image (*.gif)|*.gif|PNG Image (*.png)|*.png|TIFF Image (*.tif)|*.tif;*.tiff";
}

std::string FormatPictureName(const std::string& pattern, int32_t index, int32_t digits,
                              const std::string& extension)
{
    // Digits are clamped to 1..10 and only pad: index 7 with 3 digits gives "007", and a longer
    // number is never cut.
    std::string number = std::to_string(index);
    const auto width = static_cast<size_t>(std::clamp(digits, 1, 10));
    if (number.size() < width)
        number.insert(0, width - number.size(), '0');
    // The last "%s" takes the extension and the one before it the number; searching from
    // extensionAt - 2 keeps the two from overlapping. In "Picture%s.%s", extensionAt is 10 and
    // numberAt is 7.
    const size_t extensionAt = pattern.rfind("%s");
    const size_t numberAt = extensionAt == std::string::npos || extensionAt < 2
                                ? std::string::npos
                                : pattern.rfind("%s", extensionAt - 2);
    // With fewer than two "%s", such as "Scan", the result is "Scan" + number + "." + extension.
    if (numberAt == std::string::npos)
        return pattern + number + "." + extension;
    // "Picture%s.%s", index 12, 3 digits and "png" give "Picture012.png".
    return pattern.substr(0, numberAt) + number +
           pattern.substr(numberAt + 2, extensionAt - numberAt - 2) + extension +
           pattern.substr(extensionAt + 2);
}

bool SavePictureToFile([[maybe_unused]] TDoc& doc, TDocObject& picture, const std::string& fileName,
                       int32_t type)
{
    TDocObjectImage& image = *picture.Image;
    // Runs on every return path and unloads the picture again when the dispatcher's memory budget
    // is exceeded after drawing loaded it.
    const TScopeGuard unloadOverBudget([&image] {
        if (GetDocDispatcher().MemoryBudgetExceeded())
            image.SetUnloaded(true);
    });
    std::vector<uint8_t> bytes;
    // A matching stored file is written byte for byte; otherwise the picture is drawn and encoded.
    if (std::optional<std::vector<uint8_t>> stored = StoredBytesOfType(image, type))
        bytes = std::move(*stored);
    else
        bytes = ConvertedBytes(image, type);
    // A failed conversion and a failed write show the same error and return false, which ends
    // SavePictures' loop.
    if (bytes.empty()) {
        ReportWriteError(fileName);
        return false;
    }
    try {
        // Only failures thrown as std::exception are caught and reported here.
        WriteFileAtomically(
            fileName, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
    } catch (const std::exception&) {
        ReportWriteError(fileName);
        return false;
    }
    // Writing into the clip library folder marks the library as changed.
    if (IsInClipLibraryFolder(fileName))
        MarkClipLibraryChanged();
    return true;
}

bool TDoc::SavePictureAs(TDocObject& picture, bool withDialog)
{
    // Template, index and digit count are changed in place and persist from one save to the next.
    TInternalOptions& internal = GetOptions().Internal;
    int32_t type = RememberedPictureType();
    std::string name;
    if (withDialog) {
        // The proposal does not advance the index, so cancelling the dialog leaves all naming
        // state untouched.
        const std::string proposed = GeneratedName(internal, PictureFileExtension(type));
        const std::optional<std::string> chosen = GetDocumentDialogServices().ShowSavePictureDialog(
            "Save Picture As", PictureDialogFolder(), ExtractFileName(proposed), type);
        if (!chosen)
            return false;
        name = *chosen;
        // The type the dialog set is clamped before it is stored as the 1-based filter.
        type = std::clamp(type, 0, PictureFileTypeCount - 1);
        PictureDialogFilter() = type + 1;
        LastPictureFile() = name;
        std::vector<TDocObject*> objects;
        TPooledFragment set(NewFragment());
        // LearnNaming treats a selection holding a single picture differently.
        const bool onePicture = CollectSelectionObjects(objects, *set, coPictures) == 1;
        LearnNaming(internal, name, onePicture);
        // The learned index is the chosen name's own number, so the next picture gets the one
        // after it.
        internal.SavePictureIndex = NextIndex(internal.SavePictureIndex);
    } else {
        // Each attempt uses up an index, so taken names are skipped for good; after MaxNameTries
        // taken names the save gives up and returns false.
        for (int32_t tries = 0;; ++tries) {
            if (tries == MaxNameTries)
                return false;
            name = GeneratedName(internal, PictureFileExtension(type));
            internal.SavePictureIndex = NextIndex(internal.SavePictureIndex);
            if (!FileExists(name))
                break;
        }
    }
    return SavePictureToFile(*this, picture, name, type);
}

void TDoc::SavePictures()
{
    std::vector<TDocObject*> objects;
    TPooledFragment set(NewFragment());
    if (CollectSelectionObjects(objects, *set, coPictures) == 0)
        return;
    // Progress is shown only for more than one picture.
    TMainFormServices* mainForm = objects.size() > 1 ? GetMainForm() : nullptr;
    if (mainForm)
        mainForm->BeginProgress(static_cast<int32_t>(objects.size()), "Saving pictures...");
    // Ends the progress on every return, including a cancelled dialog.
    const TScopeGuard endProgress([mainForm] {
        if (mainForm)
            mainForm->EndProgress();
    });
    // The first picture goes through the dialog; a cancel or a failed save stops the whole batch.
    if (!SavePictureAs(*objects.front(), true))
        return;
    for (size_t i = 1; i < objects.size(); ++i) {
        if (mainForm)
            mainForm->SetProgressPosition(static_cast<int32_t>(i));
        // The rest take generated names; the first failure stops the loop, leaving earlier files
        // in place.
        if (!SavePictureAs(*objects[i], false))
            return;
    }
}
