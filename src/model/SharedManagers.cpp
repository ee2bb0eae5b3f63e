#include "model/SharedManagers.h"

#include "foundation/CodePages.h"
#include "foundation/OptionsHolder.h"
#include "imaging/SharedGlyphs.h"
#include "model/CaretBitmap.h"
#include "model/Colors.h"
#include "model/FontEquivalents.h"
#include "model/FontManager.h"
#include "model/Formats.h"
#include "model/Kerning.h"
#include "model/LangManager.h"
#include "model/LayoutManager.h"
#include "model/StyleManager.h"
#include "model/TabManager.h"
#include "platform/CurrentScreen.h"
#include "platform/Locale.h"
#include "platform/ServiceBitmap.h"

#include <memory>

namespace {

TSharedObjectHook& Hook()
{
    static TSharedObjectHook hook;
    return hook;
}

void Made(std::string_view name)
{
    if (Hook())
        Hook()(name);
}

template <class T>
std::unique_ptr<T>& Slot()
{
    static std::unique_ptr<T> object;
    return object;
}

// The object of the slot, made (and filled) when the slot is empty.
template <class T>
T& Object(std::string_view name, void (*fill)(T&) = nullptr)
{
    std::unique_ptr<T>& object = Slot<T>();
    if (!object) {
        auto made = std::make_unique<T>();
        if (fill)
            fill(*made);
        object = std::move(made);
        Made(name);
    }
    return *object;
}

template <class T>
void Release()
{
    Slot<T>().reset();
}

// The program's character set and code page of 8-bit text without its own follow the
// program's default language; a language without an ANSI code page keeps the system's.
void SetProgramCodePage()
{
    const int32_t language = ProgramDefaultLanguage();
    SetDefaultCharset(GetLanguageCharset(language, CharsetFallback::Yes));
    const int32_t codePage = GetLanguageCodePage(language);
    SetDefaultCodePage(codePage != 0 ? codePage : GetSystemAnsiCodePage());
}

} // namespace

TFontManager& GetFontManager()
{
    // The standard character formats name their fonts by registered index.
    return Object<TFontManager>("FontManager", [](TFontManager& fonts) {
        SetStandardFormatFonts(fonts.TimesNewRomanIndex, fonts.ArialIndex);
    });
}

TColorManager& GetColorManager()
{
    return Object<TColorManager>("ColorManager");
}

TKerningManager& GetKerningManager()
{
    return Object<TKerningManager>("KerningManager");
}

TStyleManager& GetStyleManager()
{
    return Object<TStyleManager>("StyleManager");
}

TTabManager& GetTabManager()
{
    return Object<TTabManager>("TabManager");
}

TLayoutManager& GetLayoutManager()
{
    return Object<TLayoutManager>("LayoutManager");
}

TCaretBitmap& GetCaretBitmap()
{
    return Object<TCaretBitmap>("CaretBitmap");
}

TLangManager& GetLangManager()
{
    return Object<TLangManager>("LangManager", [](TLangManager& languages) {
        languages.LoadLanguages();
        languages.LoadHistory(GetOptionsHolder().Storage());
    });
}

void SetSharedObjectHook(TSharedObjectHook hook)
{
    Hook() = std::move(hook);
}

void CreateSharedManagers()
{
    // The font-equivalence names, sorted for their look-ups.
    FindFontEquivalentRow({});
    Made("FontEquivalents");
    // The work buffers of line measuring, painting and wavy lines live with their users.
    const TScreenRect screen = CurrentScreen();
    GetServiceBitmap().Allocate(screen.Width, screen.Height);
    Made("ServiceBitmap");
    SetProgramCodePage();
    Made("DefaultCodePage");
    GetCaretBitmap();
    GetFontManager();
    GetColorManager();
    GetKerningManager();
    GetStyleManager();
    GetTabManager();
    GetLayoutManager();
    // The recent languages go into the settings at their place; asking for them makes the
    // language manager (and reads them) when nothing has yet, so a save never drops them.
    GetOptionsHolder().SetHook(TSettingsHook::LanguageHistory,
                               { nullptr, [](TSettingsStorage& store) {
                                    GetLangManager().SaveHistory(store);
                                } });
    LoadSharedGlyphs();
    Made("SharedGlyphs");
}

void ReleaseSharedManagers()
{
    GetServiceBitmap().Allocate(0, 0);
    Release<TCaretBitmap>();
    Release<TColorManager>();
    Release<TKerningManager>();
    Release<TStyleManager>();
    Release<TTabManager>();
    Release<TLayoutManager>();
    Release<TFontManager>();
    Release<TLangManager>();
    ReleaseSharedGlyphs();
}
