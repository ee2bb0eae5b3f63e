/*
 * Finds or creates the shared font for a character format at a device height. The last selected
 * font is tried first, then the cache is scanned, and a miss builds a new entry at the front of
 * the cache. Each return bumps the entry's UseCount. m_selectedContext remembers which context
 * holds m_lastSelected, so a repeated selection into it can be skipped.
 */
#include "model/FontManager.h"
#include "platform/DeviceContext.h"

TSharedFont& TFontManager::SelectFont(const TCharFormat& format, int32_t deviceHeight,
                                      TDeviceContext& dc, SelectIntoContext select, RetryMode retry)
{
    const auto matches = [&](const TSharedFont& font) {
        return SameFontKey(font.Key, font.Key[TCharAttr::Size], format, deviceHeight);
    };
    const auto selectInto = [&](TSharedFont& font) {
        // The context may have been given another font since: a wrong font there would
        // measure wrongly, so what it holds is checked too.
        if (&dc != m_selectedContext || dc.Font() != font.Font.get())
            dc.SelectFont(font.Font);
        m_selectedContext = &dc;
    };

    if (m_lastSelected && matches(*m_lastSelected)) {
        if (select == SelectIntoContext::Yes)
            selectInto(*m_lastSelected);
        ++m_lastSelected->UseCount;
        return *m_lastSelected;
    }
    for (const std::unique_ptr<TSharedFont>& cached : FontCache) {
        // m_lastSelected was already tested above. Without select, the context is forgotten so
        // that the next selecting call selects again.
        if (cached.get() == m_lastSelected || !matches(*cached))
            continue;
        m_lastSelected = cached.get();
        if (select == SelectIntoContext::Yes)
            selectInto(*m_lastSelected);
        else
            m_selectedContext = nullptr;
        ++m_lastSelected->UseCount;
        return *m_lastSelected;
    }
    auto created = std::make_unique<TSharedFont>(*this, format, retry, dc, deviceHeight);
    m_lastSelected = created.get();
    FontCache.insert(FontCache.begin(), std::move(created));
    m_selectedContext = &dc;
    ++m_lastSelected->UseCount;
    return *m_lastSelected;
}
