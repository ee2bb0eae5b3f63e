#pragma once

#include "platform/KeyboardLayouts.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class TXkbKeymap;

// An installed keyboard layout's handle: the low 16 bits are the layout's language
// identifier, the high 16 bits its place in the installed list (1 for the first), so
// that two layouts of one language stay apart.
using TLayoutHandle = uint32_t;

// One installed keyboard layout.
struct TLayout
{
    TLayoutHandle Handle { 0 };
    TXkbLayoutName XkbName;
    // The language manager's name of the layout's language.
    std::string LanguageName;
    // For each character code of the layout's code page, the key that types it: the
    // low byte is the key (its XKB key code), the high byte the shift state (1 Shift);
    // -1 when no key types the character.
    std::array<int16_t, 256> KeyTable {};
    // The font character set of the layout's language, without fallback.
    int32_t Charset { 0 };
    // The code page the layout's characters are counted in (KeyTable, KeyToChar).
    int32_t CodePage { 0 };
    std::shared_ptr<const TXkbKeymap> Keymap;

    int32_t LanguageId() const { return static_cast<int32_t>(Handle & 0xFFFF); }
};

// The keyboard layouts installed in the system, for the conversion of text typed with
// the wrong layout and the layout choices of the user interface.
class TLayoutManager
{
public:
    // Reads the installed layouts at once.
    TLayoutManager();
    ~TLayoutManager();
    TLayoutManager(const TLayoutManager&) = delete;
    TLayoutManager& operator=(const TLayoutManager&) = delete;

    // Rebuilds the list from the system's layouts (ReadInstalledXkbLayouts); when the
    // system names none, the one layout of the user's language.
    void Refresh();
    // Rebuilds the list from these layouts, in their order; the active index becomes
    // theirs when it lies in the list and stays as it was otherwise.
    void Refresh(const TInstalledXkbLayouts& installed);

    const std::vector<TLayout>& Layouts() const { return m_layouts; }
    int32_t ActiveIndex() const { return m_activeIndex; }
    // The active layout as the last Refresh found it; 0 when the list is empty.
    TLayoutHandle GetActiveLayout() const;
    // The layout whose language is langId, searching from the last; the active index
    // when none is.
    int32_t IndexOfLanguage(int32_t langId) const;
    // Makes the layout at the index the active one, in the system too where it takes
    // the request; nothing for an index outside the list.
    void Activate(int32_t index);
    // The character that the key typing ch in fromLayout types in toLayout, both in
    // their layouts' code pages: ch itself when no key types it or the key types
    // nothing there; a control character becomes a blank.
    uint8_t KeyToChar(uint8_t ch, TLayoutHandle fromLayout, TLayoutHandle toLayout) const;
    // The virtual key of the key that types the character in the active layout, named as
    // the US layout names that key ('F' for the key of Cyrillic "а"); 0 when no key of
    // the layout types it.
    int32_t VirtualKeyOfChar(char16_t c) const;

private:
    const TLayout* Find(TLayoutHandle handle) const;

    std::vector<TLayout> m_layouts;
    int32_t m_activeIndex { 0 };
};

// The one layout manager (defined with the other shared objects).
TLayoutManager& GetLayoutManager();

// The user's confirmation of a conversion between keyboard layouts: in, the proposed
// source and target (indexes into the installed list); out, on OK, the chosen ones.
// Without a registered dialog the answer is Cancel.
bool ChooseKeyboardLayouts(int32_t& source, int32_t& target);

using TKeyboardLayoutChooser = bool (*)(int32_t& source, int32_t& target);
// The windows register the dialog here (tests a stand-in); nullptr removes it.
void SetKeyboardLayoutChooser(TKeyboardLayoutChooser chooser);

// The language of the active keyboard layout; what typed text is written in unless the
// document decides otherwise.
int32_t ActiveKeyboardLayoutLanguage();
// The ANSI code page of that language; the program's default code page for a language
// without one (Hindi, Armenian).
int32_t ActiveKeyboardLayoutCodePage();
