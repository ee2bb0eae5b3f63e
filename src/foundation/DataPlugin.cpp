/*
 * Reads data-plugin files. Open checks the file's size and little-endian signature, then builds
 * the top-level TDPElementList. That list walks the element headers and records each element's
 * name, kind and data range without reading any data. Elements read their data later by seeking
 * the plug-in's one shared stream, so every read positions it first and needs the TDataPlugin
 * still open. Bad structure raises EAbort, which Open turns into an error message and false.
 */
#include "foundation/DataPlugin.h"

#include "foundation/Abort.h"
#include "foundation/ByteOrder.h"
#include "foundation/MessageDialog.h"
#include "foundation/ProgramFolders.h"
#include "foundation/ProgramPaths.h"

#include <algorithm>
#include <filesystem>
#include <stdexcept>
#include <system_error>

namespace {

// Element offsets are kept as signed 32-bit numbers.
constexpr int64_t MaxPluginSize = int64_t { 1 } << 31;

// Reads exactly the bytes asked for; a file that ends early is invalid.
void ReadOrAbort(TStream& stream, void* buffer, int32_t count)
{
    if (stream.Read(buffer, count) != count)
        throw EAbort();
}

} // namespace

void TDPElement::SeekData() const
{
    Plugin->PluginStream().Seek(DataStart);
}

size_t TDPElement::ReadData(std::span<char> buffer) const
{
    SeekData();
    // A negative DataSize counts as 0 and the count never exceeds the buffer: DataSize 10 with an
    // 8-byte buffer reads 8. A negative result from Read returns 0.
    const auto count = static_cast<int32_t>(
        std::min<int64_t>(std::max(DataSize(), 0), static_cast<int64_t>(buffer.size())));
    const int32_t got = Plugin->PluginStream().Read(buffer.data(), count);
    return got > 0 ? static_cast<size_t>(got) : 0;
}

std::string TDPElement::ReadAsString() const
{
    // Sized to the whole element, then cut to what was actually read when the file ends early.
    std::string data(static_cast<size_t>(std::max(DataSize(), 0)), '\0');
    data.resize(ReadData(data));
    return data;
}

TDPElementList::TDPElementList(int64_t start, int64_t end, TDataPlugin& plugin) : m_plugin(&plugin)
{
    TStream& stream = plugin.PluginStream();
    // Offsets outside this range would not fit the signed 32-bit DataStart and DataEnd.
    if (start < 0 || end > MaxPluginSize)
        throw EAbort();
    int64_t pos = start;
    while (pos < end) {
        // After the name the stream stands at DataStart, not at the next element, so each header
        // needs its own seek.
        stream.Seek(pos);
        uint8_t header[6];
        ReadOrAbort(stream, header, 6);
        // The header is a little-endian length, a kind byte and a name-length byte. The length
        // counts from the kind byte to the element's end: at pos 4, length 10 and name length 3
        // give DataStart 13, next 18 and 5 data bytes.
        const uint32_t length = static_cast<uint32_t>(header[0]) | header[1] << 8 |
                                header[2] << 16 | static_cast<uint32_t>(header[3]) << 24;
        const uint8_t nameLength = header[5];
        // The length covers kind, name length and name; a shorter one would make the data
        // end before it starts, and one of 0 or 1 would never move on.
        const int64_t next = pos + 4 + int64_t { length };
        if (length < 2u + nameLength || next > end)
            throw EAbort();
        TDPElement element(plugin);
        element.ElementKind = header[4];
        element.ElementName.resize(nameLength);
        ReadOrAbort(stream, element.ElementName.data(), nameLength);
        element.DataStart = static_cast<int32_t>(pos + 6 + nameLength);
        element.DataEnd = static_cast<int32_t>(next);
        m_entries.push_back(std::move(element));
        pos = next;
    }
}

const TDPElement* TDPElementList::Find(std::string_view name) const
{
    const auto found = std::find_if(m_entries.begin(), m_entries.end(),
                                    [&](const TDPElement& e) { return e.ElementName == name; });
    return found == m_entries.end() ? nullptr : &*found;
}

std::string TDPElementList::ReadString(std::string_view name, std::string_view defaultValue) const
{
    const TDPElement* element = Find(name);
    return element ? element->ReadAsString() : std::string(defaultValue);
}

bool TDataPlugin::Open(const std::string& fileName, uint32_t signature)
{
    m_pluginPath = fileName;
    for (;;) {
        try {
            m_stream = std::make_unique<TFileStream>(fileName, TFileStream::TMode::Read);
            break;
        } catch (const std::runtime_error&) {
            // Only Retry tries again: Cancel, a closed dialog and quiet runs all stop.
            const int32_t answer =
                MessageDialog(FormatMessageText("Cannot open file \"%s\".", { fileName }), mtError,
                              ButtonSet({ mbRetry, mbCancel }));
            if (answer != mrRetry)
                return false;
        }
    }
    try {
        // A file under 4 bytes cannot hold the signature, and one of 2 GiB or more would overflow
        // the offsets.
        const int64_t size = m_stream->Size();
        if (size < 4 || size >= MaxPluginSize)
            throw EAbort();
        uint8_t bytes[4];
        ReadOrAbort(*m_stream, bytes, 4);
        const uint32_t found = GetLE32(bytes);
        if (found != signature)
            throw EAbort();
        // The elements start after the 4-byte signature and run to the end of the file.
        m_elements = std::make_unique<TDPElementList>(4, size, *this);
        return true;
    } catch (const EAbort&) {
        ShowError(FormatMessageText("File \"%s\" is not a valid data plugin", { fileName }));
        return false;
    }
}

std::string ResolveDataPluginPath(const std::string& path)
{
    std::error_code error;
    if (std::filesystem::is_regular_file(path, error))
        return path;
    // A path ending in "/" gives an empty name and is returned unchanged.
    const size_t slash = path.rfind('/');
    const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    if (name.empty())
        return path;
    // The first match wins, so GetProgramFolder(4) is searched before the shipped folders. Each
    // folder is joined to the name directly, so it must end with a separator. An empty folder is
    // skipped, since it would look for the bare name relative to the working directory.
    std::vector<std::string> folders { GetProgramFolder(4) };
    for (std::string& folder : ShippedDataFolders())
        folders.push_back(std::move(folder));
    for (const std::string& folder : folders) {
        if (folder.empty())
            continue;
        const std::string replacement = folder + name;
        if (std::filesystem::is_regular_file(replacement, error))
            return replacement;
    }
    return path;
}

std::vector<std::string> ShippedDataFolders()
{
    const std::string& programFolder = GetProgramPaths().Folder;
    if (programFolder.empty())
        return {};
    // With its separator at the end, the folder's parent path is the folder itself.
    const std::filesystem::path folder = std::filesystem::path(programFolder) / "";
    // With Folder "/opt/p/bin" this gives "/opt/p/bin/data/" and "/opt/p/share/pelorind/".
    return { (folder / "data/").string(),
             (folder.parent_path().parent_path() / "share/pelorind/").string() };
}
