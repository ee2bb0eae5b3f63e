// Feeds arbitrary bytes to the resource readers: as an indexed text table, whose every
// text must lie inside it, and as the shared glyph strip, which must draw a glyph of the
// right size whatever the picture holds, or plain colour when it is not a picture; and
// as a menu, whose items all come from records inside it.
#include "FuzzCheck.h"
#include "foundation/IndexedTexts.h"
#include "foundation/MenuResources.h"
#include "foundation/Resources.h"
#include "imaging/PictureResources.h"
#include "imaging/PngImage.h"
#include "imaging/SharedGlyphs.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace {

void ReadAsIndexedTable(std::span<const uint8_t> table)
{
    std::vector<TIndexedText> texts;
    LoadIndexedTexts(table, texts);
    for (const TIndexedText& text : texts) {
        Check(text.Text.size() <= 1023);
        Check(FindIndexedText(table, text.Id).size() <= 1023);
    }
    Check(texts.size() <= table.size() / 8);
    for (const int32_t id : { 0, 1, 1000, INT32_MAX, INT32_MIN })
        Check(FindIndexedText(table, id).size() <= table.size());
}

void ReadAsGlyphStrip(std::span<const uint8_t> picture)
{
    const TResourceEntry table[] = { { "PNG", "SHAREDGLYPHS", picture.data(), picture.size() } };
    ReplaceResourceTable(table);
    ReleaseSharedGlyphs();
    TPNGImage image;
    LoadPngResource("SHAREDGLYPHS", image);
    for (const int32_t index : { 0, 24, 25, 35 }) {
        TBitmap bitmap;
        DrawSharedGlyph(index, bitmap, 0x00FF00, 96);
        Check(bitmap.Width() == (index < 25 ? 16 : 21) && bitmap.Height() == 16);
    }
    ReleaseSharedGlyphs();
    ReplaceResourceTable({});
}

size_t CountItems(const TMenuNode& node)
{
    size_t count = node.Children.size();
    for (const TMenuNode& child : node.Children)
        count += CountItems(child);
    return count;
}

void ReadAsMenu(std::span<const uint8_t> records)
{
    TMenuNode root;
    ReadMenuRecords(records, root);
    // A record takes at least 5 bytes and gives at most its item and a shared submenu.
    Check(CountItems(root) <= records.size() / 5 * 10);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::span<const uint8_t> bytes(data, size);
    ReadAsIndexedTable(bytes);
    ReadAsGlyphStrip(bytes);
    ReadAsMenu(bytes);
    return 0;
}
