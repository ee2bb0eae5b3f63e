/*
 * Reads family names and styles straight from TrueType and OpenType font files and collections,
 * and builds the family-to-file list from them. A byte source hands out checked ranges.
 * ReadFontFileFaces tells a collection from a single font by its first tag and calls ReadFont at
 * each font's offset. ReadFont reads the table directory, the family names in the name table and
 * the style bits in the head table. ListFontFiles adds one Names entry per family name of each
 * face, pointing into Files by index, then sorts Names by CompareFontNames; CompleteStyles needs
 * that sort to find each family's run before it fills in the missing styles.
 */
#include "foundation/FontFiles.h"

#include "foundation/CodePages.h"
#include "foundation/FontNames.h"
#include "platform/Fonts.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>

namespace {

constexpr uint32_t TrueTypeVersion = 0x00010000;
constexpr uint32_t OpenTypeTag = FontTableTag('O', 'T', 'T', 'O');
constexpr uint32_t CollectionTag = FontTableTag('t', 't', 'c', 'f');
constexpr uint32_t NameTag = FontTableTag('n', 'a', 'm', 'e');
constexpr uint32_t HeadTag = FontTableTag('h', 'e', 'a', 'd');

constexpr uint16_t FamilyNameId = 1;
// The "head" table up to and including macStyle.
constexpr uint32_t HeadSize = 46;
constexpr uint32_t MacStyleOffset = 44;
// Real name tables are a few kilobytes; the rest of a larger one is not read.
constexpr uint32_t MaxNameTableSize = 1 << 20;
// More fonts than any real collection holds.
constexpr uint32_t MaxCollectionFonts = 4096;

class TFileFontSource : public TFontByteSource
{
public:
    // The size is measured once, by seeking to the end. A stream that did not open keeps size 0,
    // so every read that asks for bytes fails.
    explicit TFileFontSource(const std::string& path) : m_file(path, std::ios::binary)
    {
        if (m_file) {
            m_file.seekg(0, std::ios::end);
            const std::streamoff end = m_file.tellg();
            m_size = end > 0 ? static_cast<uint64_t>(end) : 0;
        }
    }
    bool IsOpen() const { return m_file.is_open() && m_file.good(); }
    uint64_t Size() const override { return m_size; }
    bool Read(uint64_t offset, std::span<uint8_t> out) override
    {
        // The offset is checked first and the length only against what remains, so offset plus
        // length is never computed and cannot overflow.
        if (offset > m_size || out.size() > m_size - offset)
            return false;
        // A previous short read leaves eof or fail set, and with those set the seek and read below
        // would do nothing.
        m_file.clear();
        m_file.seekg(static_cast<std::streamoff>(offset));
        m_file.read(reinterpret_cast<char*>(out.data()), static_cast<std::streamsize>(out.size()));
        return m_file.gcount() == static_cast<std::streamsize>(out.size());
    }

private:
    std::ifstream m_file;
    uint64_t m_size { 0 };
};

// Font data is big-endian: bytes 0x12 0x34 give 0x1234. The caller must keep offset + 1 inside the
// span.
uint16_t U16(std::span<const uint8_t> bytes, size_t offset)
{
    return static_cast<uint16_t>(bytes[offset] << 8 | bytes[offset + 1]);
}

uint32_t U32(std::span<const uint8_t> bytes, size_t offset)
{
    return static_cast<uint32_t>(U16(bytes, offset)) << 16 | U16(bytes, offset + 2);
}

std::optional<std::vector<uint8_t>> ReadBlock(TFontByteSource& source, uint64_t offset,
                                              uint64_t size)
{
    // The range is checked against the source before the vector is allocated, so a length read
    // from the file can never make a buffer larger than the file.
    if (offset > source.Size() || size > source.Size() - offset)
        return std::nullopt;
    std::vector<uint8_t> block(static_cast<size_t>(size));
    if (!source.Read(offset, block))
        return std::nullopt;
    return block;
}

struct TTableEntry
{
    uint32_t Offset { 0 };
    uint32_t Length { 0 };
};

// The last directory entry with the tag, as later entries override earlier ones.
std::optional<TTableEntry> FindTable(std::span<const uint8_t> directory, uint32_t tag)
{
    // Each directory entry is 16 bytes: tag, checksum, offset and length. The division ignores a
    // partial last entry.
    for (size_t n = directory.size() / 16; n-- > 0;) {
        const size_t entry = n * 16;
        if (U32(directory, entry) == tag)
            return TTableEntry { U32(directory, entry + 8), U32(directory, entry + 12) };
    }
    return std::nullopt;
}

std::string DecodeName(std::span<const uint8_t> text, uint16_t platform, uint16_t encoding)
{
    std::string name;
    // The Unicode and Windows platforms store UTF-16 big-endian whatever the encoding.
    if (platform == 0 || platform == 3) {
        std::u16string wide;
        // Each byte pair becomes one unit and an odd last byte is dropped. The text then ends at
        // the first NUL unit.
        for (size_t i = 0; i + 1 < text.size(); i += 2)
            wide.push_back(static_cast<char16_t>(U16(text, i)));
        wide = wide.substr(0, wide.find(u'\0'));
        name = WideToAnsi(wide, GetDefaultCodePage());
    } else {
        // Other platforms hold single-byte text, also cut at the first NUL. Only Macintosh text
        // with encoding 0 is converted from Mac Roman; any other passes unchanged.
        name.assign(text.begin(), text.end());
        name = name.substr(0, name.find('\0'));
        if (platform == 1 && encoding == 0)
            name = MacRomanToAnsi(name);
    }
    return name;
}

void AddFamily(std::vector<std::string>& families, std::string name)
{
    // Empty names are dropped. A name equal to one already kept, ignoring ASCII case, is dropped
    // too, so "Arial" followed by "ARIAL" gives one entry.
    if (name.empty())
        return;
    const auto same = [&name](const std::string& other) { return SameFontName(other, name); };
    if (std::none_of(families.begin(), families.end(), same))
        families.push_back(std::move(name));
}

std::vector<std::string> ReadFamilyNames(std::span<const uint8_t> table)
{
    std::vector<std::string> families;
    // A table too short for its format, count and storage offset gives no names.
    if (table.size() < 6)
        return families;
    // The count is at 2 and the storage offset at 4. Records of 12 bytes start at 6 and hold
    // platform, encoding, language, name id, length and offset into storage.
    const uint16_t count = U16(table, 2);
    const size_t strings = U16(table, 4);
    for (size_t n = 0; n < count; ++n) {
        const size_t record = 6 + 12 * n;
        // A count that promises more records than the table holds stops at the last whole record.
        if (record + 12 > table.size())
            break;
        const uint16_t platform = U16(table, record);
        const uint16_t encoding = U16(table, record + 2);
        const uint16_t nameId = U16(table, record + 6);
        const size_t length = U16(table, record + 8);
        const size_t start = strings + U16(table, record + 10);
        // A family record whose string lies outside the table is skipped without ending the loop,
        // so copies of the name for other platforms can still supply it.
        if (nameId != FamilyNameId || length == 0 || start > table.size() ||
            length > table.size() - start)
            continue;
        AddFamily(families, DecodeName(table.subspan(start, length), platform, encoding));
    }
    return families;
}

std::optional<TFontFileFace> ReadFont(TFontByteSource& source, uint64_t offset)
{
    const auto header = ReadBlock(source, offset, 12);
    if (!header)
        return std::nullopt;
    // The offset table is 12 bytes, with the version or the OTTO tag at 0 and the table count at
    // 4. Any other version is not a font.
    const uint32_t version = U32(*header, 0);
    if (version != TrueTypeVersion && version != OpenTypeTag)
        return std::nullopt;
    // The directory follows the offset table directly. Its size comes from the table count, and
    // ReadBlock rejects a count the file cannot hold.
    const auto directory = ReadBlock(source, offset + 12, uint64_t(U16(*header, 4)) * 16);
    if (!directory)
        return std::nullopt;

    const std::optional<TTableEntry> name = FindTable(*directory, NameTag);
    if (!name)
        return std::nullopt;
    // Table offsets count from the start of the file, in a collection too, so offset is not added.
    // Only the first MaxNameTableSize bytes are read.
    const auto nameTable =
        ReadBlock(source, name->Offset, std::min(name->Length, MaxNameTableSize));
    if (!nameTable)
        return std::nullopt;
    TFontFileFace face;
    face.Families = ReadFamilyNames(*nameTable);
    // A font without a usable family name is dropped.
    if (face.Families.empty())
        return std::nullopt;

    const std::optional<TTableEntry> head = FindTable(*directory, HeadTag);
    // A missing or short head table, or a failed read, leaves the style regular. The mask keeps
    // only the bold and italic bits, so the style is 0 to 3, and CompleteStyles uses it as an
    // array index.
    if (head && head->Length >= HeadSize) {
        if (const auto headTable = ReadBlock(source, head->Offset, HeadSize))
            face.Style = U16(*headTable, MacStyleOffset) & fsBoldItalic;
    }
    return face;
}

// Gives every family the styles it lacks, served by the file of its lowest style.
void CompleteStyles(TFontFileList& list)
{
    // The new list is built separately, so each family's added entries follow its own run and the
    // sort order holds.
    std::vector<TFontFamilyFile> names;
    for (size_t runStart = 0; runStart < list.Names.size();) {
        size_t runEnd = runStart + 1;
        const std::string& family = list.Names[runStart].Name;
        // Names is sorted with CompareFontNames, so each family forms one run of equal names.
        while (runEnd < list.Names.size() && CompareFontNames(list.Names[runEnd].Name, family) == 0)
            ++runEnd;
        std::array<bool, 4> present {};
        size_t lowest = runStart;
        for (size_t i = runStart; i < runEnd; ++i) {
            const int32_t style = list.Files[static_cast<size_t>(list.Names[i].FileIndex)].Style;
            present[static_cast<size_t>(style)] = true;
            // The strict less-than keeps the earliest entry on a tie, and the stable sort leaves
            // those entries in reading order.
            if (style < list.Files[static_cast<size_t>(list.Names[lowest].FileIndex)].Style)
                lowest = i;
        }
        names.insert(names.end(), list.Names.begin() + static_cast<ptrdiff_t>(runStart),
                     list.Names.begin() + static_cast<ptrdiff_t>(runEnd));
        // The path is copied, not referenced, because the push_back below may reallocate Files.
        const std::string path = list.Files[static_cast<size_t>(list.Names[lowest].FileIndex)].Path;
        // Example: a family with only Bold and BoldItalic gets Regular and Italic entries, both
        // served by the Bold file. Each added style gets a new Files entry, at index Files.size().
        for (int32_t style = fsRegular; style <= fsBoldItalic; ++style) {
            if (present[static_cast<size_t>(style)])
                continue;
            names.push_back({ family, static_cast<int32_t>(list.Files.size()) });
            list.Files.push_back({ path, style });
        }
        runStart = runEnd;
    }
    list.Names = std::move(names);
}

} // namespace

bool TMemoryFontSource::Read(uint64_t offset, std::span<uint8_t> out)
{
    if (offset > m_bytes.size() || out.size() > m_bytes.size() - offset)
        return false;
    // memcpy must not be given the null pointer that an empty span may carry, even for zero bytes.
    if (out.empty())
        return true;
    std::memcpy(out.data(), m_bytes.data() + offset, out.size());
    return true;
}

std::unique_ptr<TFontByteSource> OpenFontFile(const std::string& path)
{
    auto source = std::make_unique<TFileFontSource>(path);
    // A file that cannot be opened gives null rather than a source whose reads would all fail.
    if (!source->IsOpen())
        return nullptr;
    return source;
}

std::vector<TFontFileFace> ReadFontFileFaces(TFontByteSource& source)
{
    std::vector<TFontFileFace> faces;
    // A source of fewer than four bytes gives no fonts.
    const auto tag = ReadBlock(source, 0, 4);
    if (!tag)
        return faces;
    if (U32(*tag, 0) != CollectionTag) {
        // Anything but the collection tag is tried as a single font at offset 0, and ReadFont
        // rejects unknown versions.
        if (auto face = ReadFont(source, 0))
            faces.push_back(std::move(*face));
        return faces;
    }
    // The collection header holds the tag, the version, the font count at 8 and the 32-bit font
    // offsets from 12.
    const auto header = ReadBlock(source, 8, 4);
    if (!header)
        return faces;
    // The read at 8 succeeded, so the source holds at least 12 bytes and this cannot underflow.
    // Example: a 100-byte file claiming 1000 fonts gives (100 - 12) / 4 = 22 offsets.
    const uint64_t fitting = (source.Size() - 12) / 4;
    const uint64_t count = std::min<uint64_t>({ U32(*header, 0), fitting, MaxCollectionFonts });
    const auto offsets = ReadBlock(source, 12, count * 4);
    if (!offsets)
        return faces;
    // Each offset points at one font's own offset table. Unreadable fonts are skipped and the rest
    // are kept.
    for (size_t n = 0; n < count; ++n) {
        if (auto face = ReadFont(source, U32(*offsets, n * 4)))
            faces.push_back(std::move(*face));
    }
    return faces;
}

TFontFileList ListFontFiles(const std::vector<std::string>& paths)
{
    TFontFileList list;
    for (const std::string& path : paths) {
        const std::unique_ptr<TFontByteSource> source = OpenFontFile(path);
        if (!source)
            continue;
        // Every family name of a face gets its own Files entry with the same path and style, so
        // each Names entry has an index of its own.
        for (const TFontFileFace& face : ReadFontFileFaces(*source)) {
            for (size_t n = face.Families.size(); n-- > 0;) {
                list.Names.push_back({ face.Families[n], static_cast<int32_t>(list.Files.size()) });
                list.Files.push_back({ path, face.Style });
            }
        }
    }
    // The sort is stable, so equal names keep the order in which the files and faces were read.
    std::stable_sort(list.Names.begin(), list.Names.end(),
                     [](const TFontFamilyFile& a, const TFontFamilyFile& b) {
                         return CompareFontNames(a.Name, b.Name) < 0;
                     });
    CompleteStyles(list);
    return list;
}

TFontFileList ListFontFiles()
{
    return ListFontFiles(ListInstalledFontFiles());
}
