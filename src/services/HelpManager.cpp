#include "services/HelpManager.h"

#include "foundation/BrowserOpening.h"
#include "foundation/CodePages.h"
#include "foundation/IndexedTexts.h"
#include "foundation/ProgramPaths.h"
#include "foundation/Resources.h"
#include "platform/TickCount.h"
#include "services/HelpLocation.h"
#include "services/SoundManager.h"

#include <filesystem>
#include <system_error>

namespace {

// Not owned: whoever calls SetHelpManager keeps the replacement alive while it is set.
THelpManager* g_replacement = nullptr;

constexpr int32_t HelpEventSound = 8300;
// A second request this soon after an opening is taken for the same one.
constexpr int64_t ReopeningDelay = 3000;
constexpr std::string_view ContentsPage = "index.html";

std::vector<uint8_t> ProgramHelpIndex()
{
    // A missing resource gives an empty index.
    const auto table = LoadResourceData("HELPINDEX", "HELPINDEX");
    if (!table)
        return {};
    return { table->begin(), table->end() };
}

bool HoldsContents(const std::string& folder)
{
    std::error_code error;
    // The error_code overload makes an unreadable path answer false instead of throwing.
    return std::filesystem::is_regular_file(folder + std::string(ContentsPage), error);
}

} // namespace

std::u16string FolderAddress(std::string_view folder)
{
    static constexpr char Hex[] = "0123456789ABCDEF";
    std::string address = "file://";
    for (const char c : folder) {
        const auto byte = static_cast<unsigned char>(c);
        const bool plain = (byte >= 'a' && byte <= 'z') || (byte >= 'A' && byte <= 'Z') ||
                           (byte >= '0' && byte <= '9') || c == '-' || c == '.' || c == '_' ||
                           c == '~' || c == '/';
        if (plain) {
            address += c;
        } else {
            address += '%';
            address += Hex[byte >> 4];
            address += Hex[byte & 15];
        }
    }
    return Utf8ToWide(address);
}

std::string FindHelpFolder(std::string_view programFolder)
{
    // programFolder is expected to end in "/", since "help/" is appended directly.
    const std::string beside = std::string(programFolder) + "help/";
    if (HoldsContents(beside))
        return beside;
    // Example: "/usr/bin/" joined with "../share/pelorind/help" normalizes to
    // "/usr/share/pelorind/help", and a "/" is then appended.
    const std::filesystem::path installed =
        (std::filesystem::path(std::string(programFolder)) / std::string(InstalledHelpFolder()))
            .lexically_normal();
    std::string folder = installed.string();
    if (!folder.empty() && folder.back() != '/')
        folder += '/';
    return HoldsContents(folder) ? folder : std::string();
}

THelpManager::THelpManager() : m_index(ProgramHelpIndex()), m_eventSound(PlayEventSound)
{
    const std::string_view configured = ConfiguredHelpBase();
    if (!configured.empty()) {
        // A configured base is used exactly as given, and m_localFolder stays false, so the
        // contents page is the base itself.
        m_base = Utf8ToWide(configured);
        return;
    }
    m_localFolder = true;
    const std::string& programFolder = GetProgramPaths().Folder;
    std::string folder = FindHelpFolder(programFolder);
    // Without the pages the browser still gets the address where they belong, and says
    // what is missing.
    if (folder.empty())
        folder = programFolder + "help/";
    m_base = FolderAddress(folder);
}

THelpManager::THelpManager(std::span<const uint8_t> index, std::u16string base, bool localFolder)
    : m_index(index.begin(), index.end()), m_base(std::move(base)), m_localFolder(localFolder),
      m_eventSound(PlayEventSound)
{
}

std::string THelpManager::PageOf(int32_t id) const
{
    return FindIndexedText(m_index, id);
}

std::u16string THelpManager::PageAddress(std::string_view page) const
{
    if (page.empty())
        return m_localFolder ? m_base + Utf8ToWide(ContentsPage) : m_base;
    return m_base + Utf8ToWide(page);
}

void THelpManager::ShowTopic(int32_t id)
{
    const std::string page = PageOf(id);
    if (!page.empty())
        ShowPage(page);
}

void THelpManager::ShowContents()
{
    ShowPage({});
}

void THelpManager::ShowPage(std::string_view page)
{
    const int64_t now = TickCount();
    // m_lastOpening moves only when a page actually opens. Opened at 10000 ms, a request at 12500
    // is dropped and one at 13000 opens.
    if (m_opened && now - m_lastOpening < ReopeningDelay)
        return;
    // The first opening never waits, however soon after the start it comes.
    m_opened = true;
    m_lastOpening = now;
    OpenPage(page);
    // The sound follows the opening, and a replaced event sound of nullptr keeps it silent.
    if (m_eventSound)
        m_eventSound(HelpEventSound);
}

void THelpManager::OpenPage(std::string_view page) const
{
    OpenInBrowser(PageAddress(page));
}

THelpManager& HelpManager()
{
    // The program's own manager is constructed on the first call even while a replacement is set.
    static THelpManager manager;
    return g_replacement ? *g_replacement : manager;
}

void SetHelpManager(THelpManager* manager)
{
    g_replacement = manager;
}
