#include "model/ClipboardAccess.h"

namespace {

// An empty clipboard: it never opens, offers nothing and keeps nothing put there.
class TNoClipboard final : public TClipboardAccess
{
public:
    bool Open(int32_t /*timeoutMs*/) override { return false; }
    void Close() override {}
    bool HasFormat(int32_t /*format*/) const override { return false; }
    std::optional<std::string> GetData(int32_t /*format*/) const override { return std::nullopt; }
    std::optional<std::vector<std::string>> GetFileNames() const override { return std::nullopt; }
    ClipboardContentKind ContentKind() const override { return ckNothing; }
    int32_t BestTextFormat() const override { return -1; }
    int32_t BestFormat() const override { return 0; }
    int32_t GetLocale() const override { return 0; }
    void SetUnicodeText(std::u16string_view /*text*/, bool /*nonWholeWords*/) override {}
};

// The pointer is not owned: an installed clipboard must stay alive until another install or
// SetClipboardAccess(nullptr) replaces it.
TClipboardAccess* g_installed = nullptr;

} // namespace

TClipboardAccess& GetClipboardAccess()
{
    // A function-local static, built on first use and shared by every caller while nothing is
    // installed.
    static TNoClipboard none;
    return g_installed ? *g_installed : none;
}

void SetClipboardAccess(TClipboardAccess* clipboard)
{
    g_installed = clipboard;
}
