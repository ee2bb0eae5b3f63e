/*
 * Compiles a named XKB layout and variant into two 256-entry tables of typed characters, one for
 * keys alone and one with Shift. The constructor fills them once from one process-wide context.
 * FindKey and CharOfKey only read the tables afterwards. Every failure leaves the tables all zero
 * and the map invalid.
 */
#include "platform/XkbKeymap.h"

#include <algorithm>
#include <memory>
#include <xkbcommon/xkbcommon.h>

namespace {

struct TContextDeleter
{
    void operator()(xkb_context* context) const { xkb_context_unref(context); }
};
struct TKeymapDeleter
{
    void operator()(xkb_keymap* keymap) const { xkb_keymap_unref(keymap); }
};
struct TStateDeleter
{
    void operator()(xkb_state* state) const { xkb_state_unref(state); }
};

// One context for the process: it only holds the paths of the XKB data. The user's
// XKB_DEFAULT_* settings must not change a layout that is asked for by name.
xkb_context* SharedContext()
{
    // The context is built on the first call and kept for the process; if creation fails it stays
    // null, and every later keymap is invalid.
    static const std::unique_ptr<xkb_context, TContextDeleter> context = [] {
        std::unique_ptr<xkb_context, TContextDeleter> made(
            xkb_context_new(XKB_CONTEXT_NO_ENVIRONMENT_NAMES));
        // A layout the data does not know is an answer, not an error to print.
        if (made)
            xkb_context_set_log_level(made.get(), XKB_LOG_LEVEL_CRITICAL);
        return made;
    }();
    return context.get();
}

} // namespace

TXkbKeymap::TXkbKeymap(const TXkbLayoutName& name)
{
    xkb_context* context = SharedContext();
    // An empty layout name is treated like an unknown one: tables stay zero and m_valid false.
    if (!context || name.Layout.empty())
        return;
    xkb_rule_names names {};
    names.layout = name.Layout.c_str();
    names.variant = name.Variant.c_str();
    const std::unique_ptr<xkb_keymap, TKeymapDeleter> keymap(
        xkb_keymap_new_from_names(context, &names, XKB_KEYMAP_COMPILE_NO_FLAGS));
    if (!keymap)
        return;
    const std::unique_ptr<xkb_state, TStateDeleter> state(xkb_state_new(keymap.get()));
    if (!state)
        return;
    const xkb_mod_index_t shiftIndex = xkb_keymap_mod_get_index(keymap.get(), XKB_MOD_NAME_SHIFT);
    // A keymap without a Shift modifier gives mask 0, so the shifted table then repeats the plain
    // one.
    const xkb_mod_mask_t shiftMask = shiftIndex == XKB_MOD_INVALID ? 0 : 1u << shiftIndex;
    // Clamping to 8..255 keeps every key code inside the 256-entry arrays; codes 0-7 are never
    // written and stay 0.
    const xkb_keycode_t first = std::max<xkb_keycode_t>(xkb_keymap_min_keycode(keymap.get()), 8);
    const xkb_keycode_t last = std::min<xkb_keycode_t>(xkb_keymap_max_keycode(keymap.get()), 255);
    for (xkb_keycode_t key = first; key <= last; ++key)
        m_plain[key] = xkb_state_key_get_utf32(state.get(), key);
    // Shift is set as a depressed modifier only; Lock and the layout group stay at 0.
    xkb_state_update_mask(state.get(), shiftMask, 0, 0, 0, 0, 0);
    for (xkb_keycode_t key = first; key <= last; ++key)
        m_shifted[key] = xkb_state_key_get_utf32(state.get(), key);
    m_valid = true;
}

std::optional<TXkbKeymap::TKey> TXkbKeymap::FindKey(char32_t c) const
{
    // Zero means "types nothing" in the tables, so it must not match the unwritten entries.
    if (c == 0)
        return std::nullopt;
    // Example: if key 38 types 'a' plain and 'A' shifted, FindKey('A') finds no plain key and
    // returns {38, true}.
    for (size_t key = 0; key < m_plain.size(); ++key)
        if (m_plain[key] == c)
            return TKey { static_cast<uint8_t>(key), false };
    for (size_t key = 0; key < m_shifted.size(); ++key)
        if (m_shifted[key] == c)
            return TKey { static_cast<uint8_t>(key), true };
    return std::nullopt;
}

char32_t TXkbKeymap::CharOfKey(uint8_t keyCode, bool shift) const
{
    // A uint8_t key code is always within the 256-entry arrays, so no range check is needed.
    return shift ? m_shifted[keyCode] : m_plain[keyCode];
}
