/*
 * Builds the list of installed keyboard layouts from XKB. Each layout gets a handle, a language, a
 * code page and a table from each code-page byte to the key and shift state that types it.
 * KeyToChar uses these tables to re-read text typed in one layout as another: byte, then key in
 * the source layout, then that key's character in the target layout, then byte. The file also
 * holds the registered layout chooser and reports the active layout's language and code page.
 */
#include "model/LayoutManager.h"

#include "foundation/CodePages.h"
#include "model/KeyboardLayoutLanguages.h"
#include "model/LangManager.h"
#include "platform/Keyboard.h"
#include "platform/Locale.h"
#include "platform/XkbKeymap.h"

namespace {

constexpr int32_t EnglishUnitedStates = 0x0409;
constexpr int16_t NoKey = -1;
// Flag in the high byte of a KeyTable entry marking a shifted key.
constexpr int16_t ShiftState = 0x100;

// The code page a layout's characters are counted in; a language without an ANSI code
// page (Hindi, Armenian) types in the program's default one.
int32_t CodePageOfLayout(int32_t langId)
{
    const int32_t codePage = GetLanguageCodePage(langId);
    return codePage != 0 ? codePage : GetDefaultCodePage();
}

// The single UTF-16 unit that the byte stands for in the code page; 0 for a lead
// byte of a double-byte code page and for bytes the code page leaves undefined.
char16_t CharOfByte(uint8_t byte, int32_t codePage)
{
    const std::u16string wide = AnsiToWide(std::string(1, static_cast<char>(byte)), codePage);
    // A lone lead byte or an undefined byte does not convert to exactly one non-replacement unit,
    // so it gives 0.
    return wide.size() == 1 && wide[0] != u'\uFFFD' ? wide[0] : 0;
}

// The first byte of the character in the code page; none when the code page cannot
// write it.
std::optional<uint8_t> ByteOfChar(char32_t c, int32_t codePage)
{
    // Rejects 0 and characters outside the 16-bit range, which a single UTF-16 unit cannot carry.
    if (c == 0 || c > 0xFFFF)
        return std::nullopt;
    const std::u16string wide(1, static_cast<char16_t>(c));
    const std::string bytes = WideToAnsi(wide, codePage);
    // The round trip rejects any byte that converts back to a different character. Only the first
    // byte is returned, so a double-byte character yields its lead byte.
    if (bytes.empty() || AnsiToWide(bytes, codePage) != wide)
        return std::nullopt;
    return static_cast<uint8_t>(bytes[0]);
}

// Stays null until a dialog registers, and while null ChooseKeyboardLayouts answers false.
TKeyboardLayoutChooser g_keyboardLayoutChooser = nullptr;

TLayout MakeLayout(const TXkbLayoutName& name, int32_t place)
{
    TLayout layout;
    int32_t language = XkbLayoutLanguage(name);
    if (language == 0)
        language = EnglishUnitedStates;
    // For example, language 0x0407 at place 0 gives handle 0x00010407. Masking to 16 bits keeps
    // the language from spilling into the place.
    layout.Handle = static_cast<TLayoutHandle>(language & 0xFFFF) |
                    (static_cast<TLayoutHandle>(place + 1) << 16);
    layout.XkbName = name;
    layout.LanguageName = GetLangManager().GetLanguageName(language);
    layout.Charset = GetLanguageCharset(language, CharsetFallback::No);
    auto keymap = std::make_shared<TXkbKeymap>(name);
    const int32_t codePage = CodePageOfLayout(language);
    layout.CodePage = codePage;
    // Every entry starts at NoKey, and code 0 is never filled.
    layout.KeyTable.fill(NoKey);
    for (int32_t code = 1; code < 256; ++code) {
        const char16_t c = CharOfByte(static_cast<uint8_t>(code), codePage);
        const std::optional<TXkbKeymap::TKey> key = keymap->FindKey(c);
        if (key)
            layout.KeyTable[static_cast<size_t>(code)] =
                static_cast<int16_t>(key->KeyCode | (key->Shift ? ShiftState : 0));
    }
    // Moved only after the loop, which reads the keymap through the local pointer.
    layout.Keymap = std::move(keymap);
    return layout;
}

} // namespace

TLayoutManager::TLayoutManager()
{
    Refresh();
}

TLayoutManager::~TLayoutManager() = default;

void TLayoutManager::Refresh()
{
    TInstalledXkbLayouts installed = ReadInstalledXkbLayouts();
    if (installed.Layouts.empty())
        installed = { { XkbLayoutOfLanguage(GetUserDefaultLangId()) }, 0 };
    Refresh(installed);
}

void TLayoutManager::Refresh(const TInstalledXkbLayouts& installed)
{
    m_layouts.clear();
    for (const TXkbLayoutName& name : installed.Layouts)
        m_layouts.push_back(MakeLayout(name, static_cast<int32_t>(m_layouts.size())));
    if (installed.Active >= 0 && installed.Active < static_cast<int32_t>(m_layouts.size()))
        m_activeIndex = installed.Active;
}

TLayoutHandle TLayoutManager::GetActiveLayout() const
{
    if (m_activeIndex < 0 || m_activeIndex >= static_cast<int32_t>(m_layouts.size()))
        return 0;
    return m_layouts[static_cast<size_t>(m_activeIndex)].Handle;
}

int32_t TLayoutManager::IndexOfLanguage(int32_t langId) const
{
    for (int32_t i = static_cast<int32_t>(m_layouts.size()) - 1; i >= 0; --i)
        if (m_layouts[static_cast<size_t>(i)].LanguageId() == langId)
            return i;
    return m_activeIndex;
}

const TLayout* TLayoutManager::Find(TLayoutHandle handle) const
{
    for (const TLayout& layout : m_layouts)
        if (layout.Handle == handle)
            return &layout;
    return nullptr;
}

int32_t TLayoutManager::VirtualKeyOfChar(char16_t c) const
{
    const TLayout* active = Find(GetActiveLayout());
    if (!active)
        return 0;
    const std::optional<uint8_t> byte = ByteOfChar(c, active->CodePage);
    if (!byte)
        return 0;
    // The character is mapped to a byte of the active code page before looking up its key.
    const int16_t key = active->KeyTable[*byte];
    if (key == NoKey)
        return 0;
    // Masking to the low byte drops the shift flag, so a shifted character gives the same virtual
    // key as its unshifted one.
    return VirtualKeyOfNativeScanCode(static_cast<uint32_t>(key & 0xFF));
}

uint8_t TLayoutManager::KeyToChar(uint8_t ch, TLayoutHandle fromLayout,
                                  TLayoutHandle toLayout) const
{
    const TLayout* from = Find(fromLayout);
    const TLayout* to = Find(toLayout);
    if (!from || !to || !to->Keymap)
        return ch;
    // ch is 0..255, always within the table. An entry of NoKey means no key in the source layout
    // types ch.
    const int16_t key = from->KeyTable[ch];
    if (key == NoKey)
        return ch;
    const char32_t typed =
        to->Keymap->CharOfKey(static_cast<uint8_t>(key & 0xFF), (key & ShiftState) != 0);
    if (typed == 0)
        return ch;
    // Control characters produced by the target key become a blank.
    if (typed < 32)
        return ' ';
    // A character the target code page cannot write leaves ch unchanged.
    return ByteOfChar(typed, to->CodePage).value_or(ch);
}

void TLayoutManager::Activate(int32_t index)
{
    if (index < 0 || index >= static_cast<int32_t>(m_layouts.size()))
        return;
    m_activeIndex = index;
    // The same list index is passed to the system.
    ActivateXkbLayout(index);
}

bool ChooseKeyboardLayouts(int32_t& source, int32_t& target)
{
    return g_keyboardLayoutChooser && g_keyboardLayoutChooser(source, target);
}

void SetKeyboardLayoutChooser(TKeyboardLayoutChooser chooser)
{
    g_keyboardLayoutChooser = chooser;
}

int32_t ActiveKeyboardLayoutLanguage()
{
    // The low 16 bits of the handle hold the language; with an empty list the handle is 0, giving
    // 0.
    return static_cast<int32_t>(GetLayoutManager().GetActiveLayout() & 0xFFFF);
}

int32_t ActiveKeyboardLayoutCodePage()
{
    // Falls back to the default code page for a language without an ANSI code page, as
    // CodePageOfLayout does for every layout.
    return CodePageOfLayout(ActiveKeyboardLayoutLanguage());
}
