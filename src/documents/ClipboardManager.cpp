#include "documents/ClipboardManager.h"

#include "documents/ClipHistory.h"
#include "documents/SaveAsWebPage.h"
#include "platform/ClipboardFormats.h"
#include "platform/SystemClipboard.h"

#include <algorithm>
#include <array>
#include <functional>

namespace {

TClipboardManager* g_replacement = nullptr;
// The program's own manager, once made.
TClipboardManager* g_program = nullptr;

// The formats tried, in order, when the one asked for gives no data.
constexpr std::array<int32_t, 5> FallbackOrder { CF_TEXT, CF_UNICODETEXT, RtfClipFormat,
                                                 CF_ENHMETAFILE, CF_BITMAP };

// A locale identifier below this is a bare primary language.
constexpr int32_t SublanguageDefault = 1024;
constexpr uint8_t NoTableSelection = 255;

bool IsPictureFormat(int32_t format)
{
    return format == CF_BITMAP || format == CF_METAFILEPICT || format == CF_DIB ||
           format == CF_ENHMETAFILE;
}

// Text up to its first zero unit of the given width.
std::string CutAtZero(std::string bytes, size_t unit)
{
    for (size_t i = 0; i + unit <= bytes.size(); i += unit) {
        if (std::all_of(bytes.begin() + static_cast<std::ptrdiff_t>(i),
                        bytes.begin() + static_cast<std::ptrdiff_t>(i + unit),
                        [](char c) { return c == '\0'; })) {
            bytes.resize(i);
            break;
        }
    }
    return bytes;
}

// The bytes ClipboardChanged compares for a format; empty for formats it does not
// compare.
std::string ComparedContent(int32_t format, std::optional<std::string> data)
{
    if (!data)
        return {};
    switch (format) {
    case CF_TEXT:
        return CutAtZero(std::move(*data), 1);
    case CF_UNICODETEXT:
        return CutAtZero(std::move(*data), 2);
    case RtfClipFormat:
    case HtmlClipFormat:
    case FileGroupDescriptorClipFormat:
    case CF_DIB:
    case CF_ENHMETAFILE:
        return std::move(*data);
    default:
        return {};
    }
}

// Spaces and the characters of an address: printable ASCII but the brackets, braces,
// caret, grave accent and bar, and the codes from 0x80 but the quotation marks of the
// Western code page.
bool IsSourceUrlChar(unsigned char c)
{
    if (c == ' ')
        return true;
    if (c >= 0x80)
        return c != 0x84 && c != 0x93 && c != 0x94 && c != 0xAB && c != 0xBB;
    if (c < '!' || c > '~')
        return false;
    return std::string_view("[]^`{|}").find(static_cast<char>(c)) == std::string_view::npos;
}

} // namespace

TClipboardManager::TClipboardManager() : HtmlClipFolder(::HtmlClipFolder()) {}

TClipboardManager::~TClipboardManager()
{
    // A replacement that goes while in place puts the program's manager back.
    if (g_replacement == this)
        SetClipboardManager(nullptr);
    if (g_program == this) {
        g_program = nullptr;
        if (!g_replacement)
            SetClipboardAccess(nullptr);
    }
}

const TClipboardSource& TClipboardManager::Source() const
{
    return DropDataObject ? *DropDataObject : GetSystemClipboard();
}

bool TClipboardManager::Open(int32_t /*timeoutMs*/)
{
    if (IsOpen)
        return true;
    // No program locks the desktop's clipboard: the reading is a snapshot and never waits.
    Formats = Source().Formats();
    IsOpen = true;
    return true;
}

void TClipboardManager::Close()
{
    IsOpen = false;
}

bool TClipboardManager::HasFormat(int32_t format) const
{
    return std::find(Formats.begin(), Formats.end(), format) != Formats.end();
}

std::optional<std::string> TClipboardManager::GetData(int32_t format) const
{
    if (DropDataObject && !HasFormat(format))
        return std::nullopt;
    return Source().Read(format);
}

std::optional<std::vector<std::string>> TClipboardManager::GetFileNames() const
{
    const std::optional<std::string> list = GetData(CF_HDROP);
    if (!list)
        return std::nullopt;
    // Each path is ended by a zero byte.
    std::vector<std::string> names;
    size_t start = 0;
    for (size_t end = list->find('\0'); end != std::string::npos;
         start = end + 1, end = list->find('\0', start))
        names.push_back(list->substr(start, end - start));
    return names;
}

std::optional<std::string> TClipboardManager::GetDataWithFallback(int32_t& format) const
{
    if (std::optional<std::string> data = GetData(format))
        return data;
    for (const int32_t fallback : FallbackOrder) {
        if (!HasFormat(fallback))
            continue;
        if (std::optional<std::string> data = GetData(fallback)) {
            format = fallback;
            return data;
        }
    }
    return std::nullopt;
}

ClipboardContentKind TClipboardManager::ContentKind() const
{
    if (HasFormat(RtfClipFormat))
        return ckRichText;
    bool text = false;
    for (const int32_t format : Formats) {
        if (format == CF_TEXT || format == CF_UNICODETEXT)
            text = true;
        else if (IsPictureFormat(format))
            return ckPicture;
        else if (format == CF_HDROP)
            return ckFiles;
        else if (format == FileGroupDescriptorClipFormat && DropDataObject)
            return ckText;
    }
    // HTML alone (a copy from a browser that offers nothing else) pastes as its text.
    return text || HasFormat(HtmlClipFormat) ? ckText : ckNothing;
}

bool TClipboardManager::CanPaste() const
{
    return ContentKind() != ckNothing;
}

bool TClipboardManager::HasText() const
{
    return ContentKind() == ckText;
}

int32_t TClipboardManager::BestTextFormat() const
{
    int32_t best = -1;
    for (const int32_t format : Formats) {
        const bool text = format == CF_TEXT || format == CF_UNICODETEXT ||
                          (DropDataObject && format == FileGroupDescriptorClipFormat);
        if (!text)
            continue;
        // A listed format without data is passed over on the clipboard.
        if (!DropDataObject && !GetData(format))
            continue;
        best = format;
        break;
    }
    if (best == CF_TEXT && HasFormat(CF_UNICODETEXT))
        return CF_UNICODETEXT;
    if (best < 0 && HasFormat(HtmlClipFormat) && GetData(HtmlClipFormat))
        return HtmlClipFormat;
    return best;
}

int32_t TClipboardManager::BestFormat() const
{
    switch (ContentKind()) {
    case ckText:
        return BestTextFormat();
    case ckRichText:
        return RtfClipFormat;
    case ckFiles:
        return CF_HDROP;
    default:
        break;
    }
    if (HasFormat(CF_BITMAP))
        return CF_BITMAP;
    if (!DropDataObject || HasFormat(CF_ENHMETAFILE))
        return CF_ENHMETAFILE;
    return HasFormat(CF_DIB) ? CF_DIB : CF_METAFILEPICT;
}

int32_t TClipboardManager::GetLocale() const
{
    const std::optional<std::string> data = GetData(CF_LOCALE);
    if (!data || data->size() < 4)
        return 0;
    int32_t locale = 0;
    for (int i = 3; i >= 0; --i)
        locale = locale << 8 | static_cast<unsigned char>((*data)[static_cast<size_t>(i)]);
    if (locale > 0 && locale < SublanguageDefault)
        locale += SublanguageDefault;
    return locale;
}

bool TClipboardManager::ClipboardChanged()
{
    int32_t format = BestFormat();
    // Compare bytes: the handle formats are compared through their byte forms.
    if (format == CF_BITMAP)
        format = CF_DIB;
    else if (format == CF_METAFILEPICT)
        format = CF_ENHMETAFILE;
    std::optional<std::string> data = GetDataWithFallback(format);
    const std::string content = ComparedContent(format, std::move(data));
    const size_t hash = std::hash<std::string_view> {}(content);
    // Files always count as new: the same names may stand for changed files.
    const bool changed = format != LastFormat || format == CF_HDROP ||
                         content.size() != LastContentSize || hash != LastContentHash;
    LastFormat = format;
    LastContentSize = content.size();
    LastContentHash = hash;
    return changed;
}

void TClipboardManager::ReadHtmlSourceUrl()
{
    SourceUrl.clear();
    // Always the clipboard, also during a drop.
    std::optional<std::string> html = GetSystemClipboard().Read(HtmlClipFormat);
    if (!html) {
        HtmlText.clear();
        return;
    }
    HtmlText = std::move(*html);
    constexpr std::string_view key = "SourceURL:";
    const size_t at = HtmlText.find(key);
    if (at == std::string::npos)
        return;
    for (size_t i = at + key.size(); i < HtmlText.size(); ++i) {
        if (!IsSourceUrlChar(static_cast<unsigned char>(HtmlText[i])))
            break;
        SourceUrl.push_back(HtmlText[i]);
    }
    const size_t first = SourceUrl.find_first_not_of(' ');
    const size_t last = SourceUrl.find_last_not_of(' ');
    SourceUrl = first == std::string::npos ? std::string()
                                           : SourceUrl.substr(first, last - first + 1);
}

uint8_t TClipboardManager::TableSelectionKind() const
{
    if (!HasFormat(TableSelectionClipFormat))
        return NoTableSelection;
    const std::optional<std::string> data = GetData(TableSelectionClipFormat);
    if (!data || data->empty())
        return NoTableSelection;
    return static_cast<uint8_t>((*data)[0]);
}

bool TClipboardManager::HasInternalCopy() const
{
    // Every copy goes onto the desktop's clipboard; nothing is kept aside.
    return false;
}

void TClipboardManager::NoteClipboardChange()
{
    ++LastSequenceNumber;
}

bool TClipboardManager::OwnsClipboard() const
{
    const std::optional<std::string> marker = GetSystemClipboard().Read(OwnerClipFormat);
    return marker && IsOwnMarker(*marker);
}

// --- drag data ---
TDropDataBinding::TDropDataBinding(TClipboardManager& manager, const TClipboardSource& data)
    : m_manager(manager),
      m_previous(manager.DropDataObject),
      m_wasOpen(manager.IsOpen),
      m_formats(std::move(manager.Formats))
{
    manager.DropDataObject = &data;
    manager.IsOpen = false;
    manager.Formats.clear();
}

TDropDataBinding::~TDropDataBinding()
{
    m_manager.DropDataObject = m_previous;
    m_manager.IsOpen = m_wasOpen;
    m_manager.Formats = std::move(m_formats);
}

TClipboardManager& GetClipboardManager()
{
    static TClipboardManager manager;
    if (!g_program) {
        g_program = &manager;
        if (!g_replacement)
            SetClipboardAccess(&manager);
    }
    return g_replacement ? *g_replacement : manager;
}

void SetClipboardManager(TClipboardManager* manager)
{
    g_replacement = manager;
    SetClipboardAccess(manager ? manager : g_program);
}
