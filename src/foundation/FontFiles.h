#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

// The installed font files with the family and style each provides, read from the
// files themselves (TrueType, OpenType and collections): e-books embed fonts by family
// and style.

// Styles as the "head" table's macStyle bits give them.
enum TFontStyle : int32_t
{
    fsRegular = 0,
    fsBold = 1,
    fsItalic = 2,
    fsBoldItalic = 3,
};

struct TFontFileStyle
{
    std::string Path;
    int32_t Style { fsRegular };
    bool operator==(const TFontFileStyle&) const = default;
};

struct TFontFamilyFile
{
    std::string Name;
    // Index into TFontFileList::Files.
    int32_t FileIndex { 0 };
    bool operator==(const TFontFamilyFile&) const = default;
};

// Names sorted ignoring ASCII case; every family has all four styles, the missing ones
// served by the file of its lowest style.
struct TFontFileList
{
    std::vector<TFontFamilyFile> Names;
    std::vector<TFontFileStyle> Files;
};

// The bytes of a font file, read piece by piece: font files can be large, and only
// their directories and a few tables are needed.
class TFontByteSource
{
public:
    virtual ~TFontByteSource() = default;
    virtual uint64_t Size() const = 0;
    // Fills out from the offset; false when that runs past the end or the read fails.
    virtual bool Read(uint64_t offset, std::span<uint8_t> out) = 0;
};

class TMemoryFontSource : public TFontByteSource
{
public:
    explicit TMemoryFontSource(std::span<const uint8_t> bytes) : m_bytes(bytes) {}
    uint64_t Size() const override { return m_bytes.size(); }
    bool Read(uint64_t offset, std::span<uint8_t> out) override;

private:
    std::span<const uint8_t> m_bytes;
};

// Null when the file cannot be opened.
std::unique_ptr<TFontByteSource> OpenFontFile(const std::string& path);

// One font of a file: its distinct family names (in the default code page) and style.
struct TFontFileFace
{
    std::vector<std::string> Families;
    int32_t Style { fsRegular };
};

// The fonts of a font file or collection; nothing for bytes that are not one. The
// bytes are untrusted: every offset and length is checked against the file.
std::vector<TFontFileFace> ReadFontFileFaces(TFontByteSource& source);

// The list for these font files; files that cannot be read are left out.
TFontFileList ListFontFiles(const std::vector<std::string>& paths);
// The list for the installed font files.
TFontFileList ListFontFiles();
