/*
 * Builds minimal TrueType fonts and font collections in memory, then checks three things:
 * ReadFontFileFaces reads family names and style, damaged bytes give only their intact parts, and
 * ListFontFiles gives every family an entry for each of the four styles. NameTable writes a name
 * table, and Font puts it behind a head table that carries macStyle, with an offset table and a
 * two-entry table directory in front. Collection joins fonts behind a "ttcf" header that lists
 * each font's offset. All offsets inside a font count from base, its position in the whole file,
 * so Collection passes the running size to each font.
 */
#include "foundation/FontFiles.h"

#include "support/BigEndian.h"
#include "support/TempDir.h"

#include <algorithm>
#include <fstream>

#include <gtest/gtest.h>

namespace {

// Overwrites four bytes at offset with value, in PutU32's byte order, to damage a built font in
// place.
void SetU32(std::vector<uint8_t>& bytes, size_t offset, uint32_t value)
{
    std::vector<uint8_t> word;
    PutU32(word, value);
    std::copy(word.begin(), word.end(), bytes.begin() + static_cast<ptrdiff_t>(offset));
}

struct TName
{
    uint16_t Platform;
    uint16_t Encoding;
    uint16_t NameId;
    std::string Text; // UTF-16 big-endian for platforms 0 and 3
};

// Writes format 0, the record count and the string storage offset, then one 12-byte record per
// name, then all the strings together.
std::vector<uint8_t> NameTable(const std::vector<TName>& names)
{
    std::vector<uint8_t> table;
    std::vector<uint8_t> strings;
    PutU16(table, 0);
    PutU16(table, static_cast<uint16_t>(names.size()));
    // The header takes 6 bytes and each record 12, so with two names the strings start at 30.
    PutU16(table, static_cast<uint16_t>(6 + 12 * names.size()));
    for (const TName& name : names) {
        std::vector<uint8_t> text;
        for (char c : name.Text) {
            // For platforms 0 and 3, each character gets a zero high byte in front of it, giving
            // UTF-16 big-endian; other platforms store one byte per character.
            if (name.Platform == 0 || name.Platform == 3)
                text.push_back(0);
            text.push_back(static_cast<uint8_t>(c));
        }
        PutU16(table, name.Platform);
        PutU16(table, name.Encoding);
        PutU16(table, 0x409);
        PutU16(table, name.NameId);
        PutU16(table, static_cast<uint16_t>(text.size()));
        // The string's offset inside storage, which is the total length of the strings before it.
        PutU16(table, static_cast<uint16_t>(strings.size()));
        strings.insert(strings.end(), text.begin(), text.end());
    }
    table.insert(table.end(), strings.begin(), strings.end());
    return table;
}

// One font: the offset table, a directory of "head" and "name" and the two tables, all
// offsets counted from base (where the font starts in its file).
std::vector<uint8_t> Font(const std::vector<TName>& names, uint16_t macStyle, uint32_t base = 0)
{
    // head is 54 bytes long, with macStyle stored high byte first at bytes 44 and 45. In these
    // tests, style 1 reads as bold, 2 as italic and 3 as both.
    std::vector<uint8_t> head(54, 0);
    head[44] = static_cast<uint8_t>(macStyle >> 8);
    head[45] = static_cast<uint8_t>(macStyle);
    const std::vector<uint8_t> name = NameTable(names);

    std::vector<uint8_t> font;
    // The offset table holds the version, a count of 2 tables and three zeroed 16-bit fields, 12
    // bytes in all.
    PutU32(font, 0x00010000);
    PutU16(font, 2);
    PutU16(font, 0);
    PutU16(font, 0);
    PutU16(font, 0);
    // The tables follow the 12-byte offset table and two 16-byte directory entries, so head starts
    // at base + 44 and name right after it, at base + 98.
    const uint32_t headAt = base + 12 + 32;
    const uint32_t nameAt = headAt + static_cast<uint32_t>(head.size());
    for (auto [tag, at, size] : { std::tuple { "head", headAt, head.size() },
                                  std::tuple { "name", nameAt, name.size() } }) {
        for (int i = 0; i < 4; ++i)
            font.push_back(static_cast<uint8_t>(tag[i]));
        // Each directory entry holds a four-byte tag, a checksum left at 0, the table's offset and
        // its length.
        PutU32(font, 0);
        PutU32(font, at);
        PutU32(font, static_cast<uint32_t>(size));
    }
    font.insert(font.end(), head.begin(), head.end());
    font.insert(font.end(), name.begin(), name.end());
    return font;
}

std::vector<uint8_t> Collection(const std::vector<std::vector<TName>>& fonts)
{
    std::vector<std::vector<uint8_t>> built;
    // The header holds a tag, a version and a count (12 bytes), plus a 4-byte offset per font, so
    // with two fonts the first one starts at 20.
    auto base = static_cast<uint32_t>(12 + 4 * fonts.size());
    std::vector<uint8_t> bytes;
    PutU32(bytes, 0x74746366); // "ttcf"
    PutU32(bytes, 0x00010000);
    PutU32(bytes, static_cast<uint32_t>(fonts.size()));
    for (const std::vector<TName>& names : fonts) {
        PutU32(bytes, base);
        built.push_back(Font(names, 0, base));
        base += static_cast<uint32_t>(built.back().size());
    }
    for (const std::vector<uint8_t>& font : built)
        bytes.insert(bytes.end(), font.begin(), font.end());
    return bytes;
}

std::vector<TFontFileFace> Faces(const std::vector<uint8_t>& bytes)
{
    TMemoryFontSource source(bytes);
    return ReadFontFileFaces(source);
}

// Collects the family names of all faces, in the order the faces appear in the file.
std::vector<std::string> Families(const std::vector<uint8_t>& bytes)
{
    std::vector<std::string> families;
    for (const TFontFileFace& face : Faces(bytes))
        families.insert(families.end(), face.Families.begin(), face.Families.end());
    return families;
}

} // namespace

// Family names come only from name ID 1, so the full name (ID 4) is skipped. A duplicate that
// differs only in case is dropped, and the empty name is ignored. The Mac and symbol-encoding
// names are kept in record order, and macStyle 3 gives bold italic.
TEST(FontFiles, ReadsFamilyNamesAndStyle)
{
    const std::vector<uint8_t> font = Font({ { 1, 0, 1, "Mac Family" },
                                             { 3, 1, 4, "Full Name" },
                                             { 3, 1, 1, "Win Family" },
                                             { 3, 1, 1, "WIN FAMILY" },
                                             { 3, 0, 1, "Symbol Family" },
                                             { 3, 1, 1, "" } },
                                           3);
    const std::vector<TFontFileFace> faces = Faces(font);
    ASSERT_EQ(faces.size(), 1u);
    EXPECT_EQ(faces[0].Families,
              (std::vector<std::string> { "Mac Family", "Win Family", "Symbol Family" }));
    EXPECT_EQ(faces[0].Style, fsBoldItalic);
    // A collection gives one face for each font, in the order of their offsets.
    EXPECT_EQ(Families(Collection({ { { 3, 1, 1, "First" } }, { { 3, 1, 1, "Second" } } })),
              (std::vector<std::string> { "First", "Second" }));
}

TEST(FontFiles, DamagedBytesGiveNothingOrWhatIsIntact)
{
    const std::vector<uint8_t> good = Font({ { 3, 1, 1, "Good" } }, 0);
    std::vector<uint8_t> cut = good;
    cut.resize(40); // inside the directory
    // The name directory entry starts at 12 + 16; inside it, the table offset is at +8 and the
    // length at +12.
    std::vector<uint8_t> nameFar = good;
    SetU32(nameFar, 12 + 16 + 8, 0x7FFFFFF0); // name table offset
    std::vector<uint8_t> nameLong = good;
    SetU32(nameLong, 12 + 16 + 12, 0xFFFFFFFF); // name table length
    std::vector<uint8_t> manyTables = good;
    // Bytes 4 and 5 hold the table count; 0xFFFF entries would run far past the end of the bytes.
    manyTables[4] = manyTables[5] = 0xFF;
    // 12 + 32 + 54 reaches the name table. Past its 6-byte header and the first 12-byte record,
    // +10 is the second record's string offset field.
    std::vector<uint8_t> badString = Font({ { 3, 1, 1, "Fine" }, { 3, 1, 1, "Broken" } }, 0);
    badString[12 + 32 + 54 + 6 + 12 + 10] = 0x7F; // second string's offset
    std::vector<uint8_t> manyFonts = Collection({ { { 3, 1, 1, "Only" } } });
    // Bytes 8 to 11 of a collection hold its font count.
    SetU32(manyFonts, 8, 0xFFFFFFFF);
    std::vector<uint8_t> fontOutside = Collection({ { { 3, 1, 1, "A" } }, { { 3, 1, 1, "B" } } });
    // Offset 12 holds the first font's offset; pointing it far outside the bytes leaves only the
    // second font, B.
    SetU32(fontOutside, 12, 0xFFFFFF00);
    std::vector<uint8_t> nested = Collection({ { { 3, 1, 1, "A" } } });
    SetU32(nested, 12, 0); // the collection itself as its font

    struct TCase
    {
        const char* Name;
        std::vector<uint8_t> Bytes;
        std::vector<std::string> Families;
    };
    // An unreadable header, directory or name table gives no face at all. A bad string, an
    // oversized font count or one bad font offset still leaves what is intact: Fine, Only and B.
    const TCase cases[] = {
        { "empty", {}, {} },
        { "not a font", { 'P', 'K', 3, 4, 0, 0, 0, 0, 0, 0, 0, 0 }, {} },
        { "cut in the directory", cut, {} },
        { "name table outside", nameFar, {} },
        { "name table too long", nameLong, {} },
        { "table count too large", manyTables, {} },
        { "string outside the table", badString, { "Fine" } },
        { "font count too large", manyFonts, { "Only" } },
        { "font outside the file", fontOutside, { "B" } },
        { "nested collection", nested, {} },
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        EXPECT_EQ(Families(c.Bytes), c.Families);
    }
}

// ListFontFiles groups the files into families, with letter case ignored, and fills each missing
// style from a file the family already has. Alpha has bold and italic, so regular and bold italic
// come from the bold file, and Beta's single file serves all four styles. The junk and missing
// files add nothing.
TEST(FontFiles, EveryFamilyGetsAllFourStyles)
{
    TempDir folder;
    const auto write = [&folder](const std::string& name, const std::vector<uint8_t>& bytes) {
        std::ofstream(folder.File(name), std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()),
                   static_cast<std::streamsize>(bytes.size()));
        return folder.File(name);
    };
    const std::string regular = write("only-regular.ttf", Font({ { 3, 1, 1, "Beta" } }, 0));
    const std::string bold = write("alpha-bold.ttf", Font({ { 3, 1, 1, "Alpha" } }, 1));
    const std::string italic = write("alpha-italic.ttf", Font({ { 3, 1, 1, "alpha" } }, 2));
    const std::string both =
        write("pair.ttc", Collection({ { { 3, 1, 1, "Gamma" } }, { { 3, 1, 1, "Delta" } } }));
    const std::string junk = write("junk.ttf", { 1, 2, 3 });

    const TFontFileList list =
        ListFontFiles({ regular, bold, italic, both, junk, folder.File("missing.ttf") });
    std::vector<std::tuple<std::string, std::string, int32_t>> entries;
    // Each Names entry points into Files, which pairs a path with the style that path serves.
    for (const TFontFamilyFile& name : list.Names) {
        ASSERT_LT(static_cast<size_t>(name.FileIndex), list.Files.size());
        const TFontFileStyle& file = list.Files[static_cast<size_t>(name.FileIndex)];
        entries.emplace_back(name.Name, file.Path, file.Style);
    }
    const std::vector<std::tuple<std::string, std::string, int32_t>> expected {
        { "Alpha", bold, fsBold },      { "alpha", italic, fsItalic },
        { "Alpha", bold, fsRegular },   { "Alpha", bold, fsBoldItalic },
        { "Beta", regular, fsRegular }, { "Beta", regular, fsBold },
        { "Beta", regular, fsItalic },  { "Beta", regular, fsBoldItalic },
        { "Delta", both, fsRegular },   { "Delta", both, fsBold },
        { "Delta", both, fsItalic },    { "Delta", both, fsBoldItalic },
        { "Gamma", both, fsRegular },   { "Gamma", both, fsBold },
        { "Gamma", both, fsItalic },    { "Gamma", both, fsBoldItalic },
    };
    EXPECT_EQ(entries, expected);
}

// Relies on this family being installed on the machine, and checks that each of its four styles
// maps to its own file.
TEST(FontFiles, InstalledFontsListTheirStyleFiles)
{
    const TFontFileList list = ListFontFiles();
    std::array<std::string, 4> files;
    for (const TFontFamilyFile& name : list.Names) {
        if (name.Name != "Liberation Sans")
            continue;
        const TFontFileStyle& file = list.Files[static_cast<size_t>(name.FileIndex)];
        // A style indexes the four-element array directly, so it must lie in 0..3.
        files[static_cast<size_t>(file.Style)] = file.Path;
    }
    EXPECT_TRUE(files[fsRegular].ends_with("LiberationSans-Regular.ttf")) << files[fsRegular];
    EXPECT_TRUE(files[fsBold].ends_with("LiberationSans-Bold.ttf")) << files[fsBold];
    EXPECT_TRUE(files[fsItalic].ends_with("LiberationSans-Italic.ttf")) << files[fsItalic];
    EXPECT_TRUE(files[fsBoldItalic].ends_with("LiberationSans-BoldItalic.ttf"))
        << files[fsBoldItalic];
}
