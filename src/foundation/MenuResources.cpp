/*
 * Parses menu resource records into a TMenuNode tree with a recursive reader. Each level reads
 * items until its close byte, and an open byte descends into the last item read. Items carrying
 * two particular commands get a named shared submenu put in front of their own children. One
 * cursor and one stop flag are shared by every level, so a record cut short or nesting that is too
 * deep ends all levels at once. The public functions fetch resource bytes and run the reader,
 * search a tree by tag, or copy an item.
 */
#include "foundation/MenuResources.h"

#include "foundation/CodePages.h"
#include "foundation/CommandNumbers.h"
#include "foundation/Resources.h"

#include <cstdint>

namespace {

// Record bytes 254 and 255 are the markers; any smaller first byte is a caption length.
constexpr uint8_t OpenLevel = 254;
constexpr uint8_t CloseLevel = 255;
// Far deeper than any menu a person can use, shallow enough for the stack.
constexpr int MaxDepth = 32;

enum class TExpandShared
{
    Yes,
    No
};

class TMenuReader
{
public:
    TMenuReader(std::span<const uint8_t> bytes, TExpandShared expand)
        : m_bytes(bytes)
        , m_expand(expand)
    {
    }

    void Read(TMenuNode& root)
    {
        ReadLevel(root, 0);
    }

private:
    // Reads records into the level until its 255 (left for the caller), the end of the
    // data, or a record cut short (which ends all reading).
    void ReadLevel(TMenuNode& level, int depth)
    {
        // Children the shared submenu gave the last item; the resource's own ones after
        // them are dropped. NoSharedSubmenu when the last item has none.
        constexpr size_t NoSharedSubmenu = SIZE_MAX;
        // Reset with each item read, so the trimming applies only to children opened right after
        // an item that received a shared submenu.
        size_t sharedCount = NoSharedSubmenu;
        while (!m_stopped && m_at < m_bytes.size()) {
            const uint8_t first = m_bytes[m_at];
            if (first == CloseLevel)
                return;
            if (first == OpenLevel) {
                ++m_at;
                // Depth counts open bytes already entered, so the 33rd nested open sets the stop
                // flag for the whole read.
                if (depth + 1 > MaxDepth) {
                    m_stopped = true;
                    return;
                }
                // An open byte before any item at this level has no parent: its children are read
                // into this throwaway node so the cursor still moves past them.
                TMenuNode orphans;
                TMenuNode& parent = level.Children.empty() ? orphans : level.Children.back();
                ReadLevel(parent, depth + 1);
                // The close byte that ended the inner level is consumed here; at the end of the
                // data there is none, and the level closes anyway.
                if (m_at < m_bytes.size() && m_bytes[m_at] == CloseLevel)
                    ++m_at;
                // An item given 4 shared items keeps only those 4: its own children from the
                // resource were appended after them and are cut off.
                if (sharedCount != NoSharedSubmenu && parent.Children.size() > sharedCount)
                    parent.Children.resize(sharedCount);
                continue;
            }
            const size_t length = first;
            // Needs the length byte, the caption and 4 tag bytes; the subtraction cannot go below
            // zero because the loop keeps m_at inside the data.
            if (m_bytes.size() - m_at < 1 + length + 4) {
                m_stopped = true;
                return;
            }
            const auto caption = m_bytes.subspan(m_at + 1, length);
            const auto tagBytes = m_bytes.subspan(m_at + 1 + length, 4);
            m_at += 1 + length + 4;
            TMenuNode item;
            item.Caption = WideToUtf8(AnsiToWide(
                std::string_view(reinterpret_cast<const char*>(caption.data()), length), 1252));
            // The bytes are assembled low byte first and then cast, so FF FF FF FF gives -1.
            item.Tag = static_cast<int32_t>(uint32_t(tagBytes[0]) | uint32_t(tagBytes[1]) << 8
                                            | uint32_t(tagBytes[2]) << 16
                                            | uint32_t(tagBytes[3]) << 24);
            sharedCount = NoSharedSubmenu;
            // Only the top reader expands; readers of the shared submenus run with No.
            if (m_expand == TExpandShared::Yes) {
                const char* sharedName = nullptr;
                if (item.Tag == cmPasteOptions) {
                    item.Caption = "Pa&ste Options";
                    sharedName = "PASTEOPTIONS";
                } else if (item.Tag == cmCellAlignmentMenu) {
                    item.Caption = "Cell Alignment";
                    sharedName = "CELLALIGN";
                }
                if (sharedName) {
                    LoadSubmenuFromResource(item, sharedName);
                    sharedCount = item.Children.size();
                }
            }
            level.Children.push_back(std::move(item));
        }
    }

    std::span<const uint8_t> m_bytes;
    TExpandShared m_expand { TExpandShared::Yes };
    size_t m_at { 0 };
    bool m_stopped { false };
};

// A missing resource gives an empty span, which the reader treats as no records.
std::span<const uint8_t> MenuResourceBytes(std::string_view name)
{
    const auto bytes = LoadResourceData(name, "_MENU");
    return bytes ? *bytes : std::span<const uint8_t>();
}

} // namespace

void ReadMenuRecords(std::span<const uint8_t> bytes, TMenuNode& root)
{
    TMenuReader(bytes, TExpandShared::Yes).Read(root);
}

void LoadMenuFromResource(TMenuNode& root, std::string_view name)
{
    ReadMenuRecords(MenuResourceBytes(name), root);
}

void LoadSubmenuFromResource(TMenuNode& item, std::string_view name)
{
    // The shared submenus are not expanded again inside themselves, so that a shared menu
    // naming its own command cannot make the reading endless.
    TMenuNode loaded;
    TMenuReader(MenuResourceBytes(name), TExpandShared::No).Read(loaded);
    item.Children.insert(item.Children.begin(), std::make_move_iterator(loaded.Children.begin()),
                         std::make_move_iterator(loaded.Children.end()));
}

TMenuNode* FindMenuItemByTag(TMenuNode& root, int32_t tag)
{
    // Walking from the last child means that, of two items with the same tag, the one later in the
    // tree is found first.
    for (auto child = root.Children.rbegin(); child != root.Children.rend(); ++child) {
        if (TMenuNode* found = FindMenuItemByTag(*child, tag))
            return found;
    }
    // The item is checked after its children, so when a parent and a child share a tag the child
    // is returned.
    return root.Tag == tag ? &root : nullptr;
}

void CopyMenuItemTree(TMenuNode& target, const TMenuNode& source)
{
    // push_back copies the whole node, children and OnClick included.
    target.Children.push_back(source);
}
