#include "platform/SystemClipboard.h"

namespace {

class TEmptyClipboard : public TSystemClipboard
{
public:
    std::vector<std::string> MimeTypes() const override { return {}; }
    std::optional<std::string> ReadMime(std::string_view) const override { return std::nullopt; }
    void Publish(const std::vector<TMimeItem>&) override {}
    void Clear() override {}
    uint32_t ChangeCount() const override { return 0; }
};

TSystemClipboard* g_clipboard = nullptr;

} // namespace

TSystemClipboard& GetSystemClipboard()
{
    static TEmptyClipboard desktop;
    return g_clipboard ? *g_clipboard : desktop;
}

void SetSystemClipboard(TSystemClipboard* clipboard)
{
    g_clipboard = clipboard;
}
