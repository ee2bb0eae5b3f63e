#pragma once

#include "platform/ClipboardFormats.h"
#include "platform/SystemClipboard.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

// An in-memory desktop clipboard. What the program publishes is kept as MIME items and
// read back through the same format table as the real clipboard. A test that needs a
// source offering exact format numbers (another program's choice and order) sets them
// with Offer; Publish and Clear drop them again. It is the system clipboard for its
// lifetime, unless it only stands for a drop's data.
class TFakeSystemClipboard : public TSystemClipboard
{
public:
    enum class TRole
    {
        SystemClipboard,
        DropData,
    };

    explicit TFakeSystemClipboard(TRole role = TRole::SystemClipboard) : m_role(role)
    {
        if (m_role == TRole::SystemClipboard)
            SetSystemClipboard(this);
    }
    ~TFakeSystemClipboard() override
    {
        if (m_role == TRole::SystemClipboard)
            SetSystemClipboard(nullptr);
    }
    TFakeSystemClipboard(const TFakeSystemClipboard&) = delete;
    TFakeSystemClipboard& operator=(const TFakeSystemClipboard&) = delete;

    // Another program put these formats there, in this order.
    void Offer(std::vector<std::pair<int32_t, std::optional<std::string>>> formats)
    {
        Items.clear();
        Offered = std::move(formats);
        m_offering = true;
        ++m_changes;
    }
    // Another program put these MIME items there.
    void OfferMime(std::vector<TMimeItem> items)
    {
        Items = std::move(items);
        Offered.clear();
        m_offering = false;
        ++m_changes;
    }

    std::vector<int32_t> Formats() const override
    {
        if (!m_offering)
            return TMimeClipboardSource::Formats();
        std::vector<int32_t> ids;
        for (const auto& [id, bytes] : Offered)
            ids.push_back(id);
        return ids;
    }
    std::optional<std::string> Read(int32_t format) const override
    {
        if (!m_offering)
            return TMimeClipboardSource::Read(format);
        const auto it = std::find_if(Offered.begin(), Offered.end(),
                                     [format](const auto& entry) { return entry.first == format; });
        return it != Offered.end() ? it->second : std::nullopt;
    }

    std::vector<std::string> MimeTypes() const override
    {
        std::vector<std::string> types;
        for (const TMimeItem& item : Items)
            types.push_back(item.Type);
        return types;
    }
    std::optional<std::string> ReadMime(std::string_view type) const override
    {
        for (const TMimeItem& item : Items)
            if (item.Type == type)
                return item.Bytes;
        return std::nullopt;
    }

    void Publish(const std::vector<TMimeItem>& items) override
    {
        Items = items;
        Offered.clear();
        m_offering = false;
        ++m_changes;
        ++PublishCount;
    }
    void Clear() override
    {
        Items.clear();
        Offered.clear();
        m_offering = false;
        ++m_changes;
        ++ClearCount;
    }
    uint32_t ChangeCount() const override { return m_changes; }

    // The (MIME type, bytes) pairs on the clipboard, in their order.
    std::vector<TMimeItem> Items;
    std::vector<std::pair<int32_t, std::optional<std::string>>> Offered;
    int32_t PublishCount { 0 };
    int32_t ClearCount { 0 };

private:
    TRole m_role;
    bool m_offering { false };
    uint32_t m_changes { 0 };
};
