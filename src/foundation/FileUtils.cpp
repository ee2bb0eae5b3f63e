/*
 * Small file helpers built on std::filesystem, standard streams and the platform layer.
 * GetFileSizeOnDisk builds on GetFileSizeByName, which SameFileContents also uses to rule out
 * files of different sizes before reading any bytes. Both file-time getters share one lookup that
 * falls back to the current time.
 */
#include "foundation/FileUtils.h"

#include "platform/Drives.h"
#include "platform/FileSystem.h"
#include "platform/Files.h"
#include "platform/Guid.h"

#include <algorithm>
#include <array>
#include <filesystem>
#include <fstream>
#include <optional>

namespace fs = std::filesystem;

namespace {

constexpr std::string_view InvalidFileNameChars = "\"*/:<>?\\|";

enum class TFileTime
{
    Created,
    Modified,
};

// Local time with the seconds made even, within the years where stored times have that form.
TDateTime ToTwoSecondLocalTime(int64_t unixSeconds)
{
    // For example, 13:05:37 becomes 13:05:36; outside 1980..2107 the seconds stay as they are.
    TDateTimeParts parts = DecodeDateTime(UnixTimeToLocalDateTime(unixSeconds));
    if (parts.Year >= 1980 && parts.Year <= 2107)
        parts.Second &= ~1;
    return EncodeDateTime(parts);
}

TDateTime GetFileTime(const std::string& fileName, TFileTime which)
{
    const std::optional<TFileTimes> times = GetFileTimes(fileName);
    if (!times)
        return Now();
    return ToTwoSecondLocalTime(which == TFileTime::Created ? times->Created : times->Modified);
}

} // namespace

std::string RemoveFileExt(const std::string& fileName)
{
    // Only a dot after the last "/" counts: "a.b/c" and "dir/.profile" come back whole.
    const size_t slash = fileName.rfind('/');
    const size_t nameStart = slash == std::string::npos ? 0 : slash + 1;
    const size_t dot = fileName.rfind('.');
    if (dot == std::string::npos || dot <= nameStart)
        return fileName;
    return fileName.substr(0, dot);
}

std::string RemoveInvalidFileNameChars(std::string_view text)
{
    std::string result;
    result.reserve(text.size());
    for (char c : text)
        if (InvalidFileNameChars.find(c) == std::string_view::npos)
            result += c;
    return result;
}

bool SameFileContents(const std::string& fileName1, const std::string& fileName2)
{
    const int64_t size = GetFileSizeByName(fileName1);
    // Unequal sizes, or an unreadable first file, end the comparison before either file is opened.
    if (size < 0 || size != GetFileSizeByName(fileName2))
        return false;
    std::ifstream file1(fileName1, std::ios::binary);
    std::ifstream file2(fileName2, std::ios::binary);
    if (!file1 || !file2)
        return false;
    std::array<char, 65536> chunk1 {};
    std::array<char, 65536> chunk2 {};
    for (;;) {
        file1.read(chunk1.data(), chunk1.size());
        file2.read(chunk2.data(), chunk2.size());
        const std::streamsize got = file1.gcount();
        // A different count means a file changed while being read. A 100000-byte pair takes chunks
        // of 65536 and 34464, and the short second chunk ends the loop.
        if (got != file2.gcount() ||
            !std::equal(chunk1.begin(), chunk1.begin() + got, chunk2.begin()))
            return false;
        // A size that is an exact multiple of the chunk size ends on a final read of zero bytes.
        if (got < static_cast<std::streamsize>(chunk1.size()))
            return !file1.bad() && !file2.bad();
    }
}

int64_t GetFileSizeByName(const std::string& fileName)
{
    std::error_code error;
    if (!fs::is_regular_file(fileName, error))
        return -1;
    const uintmax_t size = fs::file_size(fileName, error);
    return error ? -1 : static_cast<int64_t>(size);
}

int64_t GetFileSizeOnDisk(const std::string& fileName)
{
    const int64_t size = GetFileSizeByName(fileName);
    if (size < 0)
        return -1;
    std::string folder = fs::path(fileName).parent_path().string();
    // A bare file name has no parent, so its cluster size is asked of ".".
    const int64_t clusterSize = GetClusterSize(folder.empty() ? "." : folder);
    // For example, 5000 bytes with 4096-byte clusters gives 8192, and 0 stays 0. An unknown
    // cluster size leaves the size as it is.
    return clusterSize > 0 ? (size + clusterSize - 1) / clusterSize * clusterSize : size;
}

TDateTime GetFileCreatedTime(const std::string& fileName)
{
    return GetFileTime(fileName, TFileTime::Created);
}

TDateTime GetFileModifiedTime(const std::string& fileName)
{
    return GetFileTime(fileName, TFileTime::Modified);
}

void SaveStringToFile(const std::string& fileName, std::string_view text)
{
    WriteFileAtomically(fileName, text);
}

std::string NewGuidText()
{
    std::string guid = NewGuid();
    return guid.empty() ? FormatISODateTime(Now()) : guid;
}

bool SamePath(std::string_view path1, std::string_view path2)
{
    return path1 == path2;
}
