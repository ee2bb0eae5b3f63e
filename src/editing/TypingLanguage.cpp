#include "editing/TypingLanguage.h"

#include "foundation/CodePages.h"
#include "model/ClipboardAccess.h"
#include "model/Doc.h"
#include "model/FontManager.h"
#include "model/Formats.h"
#include "model/LayoutManager.h"
#include "platform/Locale.h"

namespace {

constexpr int32_t WesternCodePage = 1252;

bool IsLanguageSet(int32_t language)
{
    return language != NotSet && language > 0;
}

// A bare primary language identifier names its default sublanguage.
int32_t WithSublanguage(int32_t language)
{
    return language < 0x400 ? language + 0x400 : language;
}

// The language the clipboard says its text is in; the user's when it does not say (no
// desktop clipboard here tells).
int32_t ClipboardLocale()
{
    const int32_t locale = GetClipboardAccess().GetLocale();
    return locale != 0 ? locale : GetUserDefaultLangId();
}

int32_t LanguageOfTyping(const TDoc& doc, int32_t current)
{
    if (doc.Flag(dfPastingLanguage))
        return WithSublanguage(ClipboardLocale());
    if (doc.Flag(dfDefaultLanguageTyping))
        return DefaultCharFormat()[TCharAttr::Language];
    if (doc.Flag(dfDocumentLanguageTyping))
        return doc.DefaultCharFormat[TCharAttr::Language];
    const int32_t layout = ActiveKeyboardLayoutLanguage();
    // Western text stays in its language whatever Western layout types it; any other
    // layout decides the language of what it types.
    if (IsLanguageSet(current) && !doc.Flag(dfUntouched) &&
        GetLanguageCodePage(current) == WesternCodePage &&
        GetLanguageCodePage(layout) == WesternCodePage)
        return current;
    return layout;
}

} // namespace

void ChooseTypingLanguage(TDoc& doc, int32_t typingFont, int32_t& language, int32_t& font)
{
    language = LanguageOfTyping(doc, language);
    if (doc.ChosenDefaultLanguage != 0)
        language = doc.ChosenDefaultLanguage;
    font = typingFont;
    if (!IsLanguageSet(language))
        return;
    TFontManager& fonts = GetFontManager();
    const std::optional<int32_t> fontId = fonts.FontIdOf(typingFont);
    if (!fontId)
        return;
    const CharsetFallback fallback =
        doc.Flag(dfPastingLanguage) ? CharsetFallback::Yes : CharsetFallback::No;
    const int32_t found = fonts.FindFontForCharset(*fontId, GetLanguageCharset(language, fallback));
    if (found >= 0)
        font = found;
}
