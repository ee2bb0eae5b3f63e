/*
 * Finds the keyboard layouts the X server was configured with by reading the rules names that
 * setxkbmap leaves on the root window. It finds the active XKB group through xkbcommon's view of
 * the core keyboard device. If there is no X display or no usable property, the layouts come from
 * the XKB_DEFAULT_* environment variables instead. Switching layouts sends a checked XKB
 * latch/lock request that locks a group. Each public call opens a fresh connection to DISPLAY
 * rather than sharing one.
 */
#include "platform/KeyboardLayouts.h"

#include "platform/XcbConnection.h"

#include <cstdlib>
#include <memory>
#include <xcb/xcb.h>
// xcb's XKB header names a field "explicit", which C++ reserves.
#define explicit explicit_field
#include <xcb/xkb.h>
#undef explicit
#include <xkbcommon/xkbcommon-x11.h>
#include <xkbcommon/xkbcommon.h>

namespace {

// The rules, model, layout, variant and options the X server was given, as setxkbmap
// leaves them on the root window: NUL-separated texts.
std::vector<std::string> ReadRulesNames(xcb_connection_t* connection, xcb_window_t root)
{
    // Interned with only-if-exists set, so a server where the property was never set answers with
    // no atom instead of creating one.
    static constexpr std::string_view AtomName = "_XKB_RULES_NAMES";
    std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> atom(
        xcb_intern_atom_reply(
            connection, xcb_intern_atom(connection, 1, AtomName.size(), AtomName.data()), nullptr),
        &std::free);
    if (!atom || atom->atom == XCB_ATOM_NONE)
        return {};
    // 1024 32-bit units: far more than any rules names take.
    std::unique_ptr<xcb_get_property_reply_t, decltype(&std::free)> property(
        xcb_get_property_reply(
            connection, xcb_get_property(connection, 0, root, atom->atom, XCB_ATOM_STRING, 0, 1024),
            nullptr),
        &std::free);
    // Anything but 8-bit data is not the expected NUL-separated text, so no names are returned.
    if (!property || property->format != 8)
        return {};
    const auto* bytes = static_cast<const char*>(xcb_get_property_value(property.get()));
    const int length = xcb_get_property_value_length(property.get());
    std::vector<std::string> texts;
    std::string text;
    // Each NUL ends a text, even an empty one, so the indices stay fixed. For example,
    // "evdev\0pc105\0us,de\0,nodeadkeys\0\0" gives five texts, with layouts at 2 and variants at
    // 3.
    for (int i = 0; i < length; ++i) {
        if (bytes[i] != '\0') {
            text += bytes[i];
            continue;
        }
        texts.push_back(std::move(text));
        text.clear();
    }
    // A last text without a closing NUL is still kept.
    if (!text.empty())
        texts.push_back(std::move(text));
    return texts;
}

// The core keyboard's device id, with the XKB extension set up on the connection; -1 when
// the server has no usable XKB.
int32_t CoreKeyboardDevice(xcb_connection_t* connection)
{
    // The setup must succeed on this connection before the device id or a keymap can be queried
    // from it.
    if (!xkb_x11_setup_xkb_extension(
            connection, XKB_X11_MIN_MAJOR_XKB_VERSION, XKB_X11_MIN_MINOR_XKB_VERSION,
            XKB_X11_SETUP_XKB_EXTENSION_NO_FLAGS, nullptr, nullptr, nullptr, nullptr))
        return -1;
    return xkb_x11_get_core_keyboard_device_id(connection);
}

// Compiles the keymap from the core keyboard device, builds its state, and returns the effective
// layout index. Any failure along the way gives 0.
int32_t ActiveXkbGroup(xcb_connection_t* connection)
{
    const int32_t device = CoreKeyboardDevice(connection);
    if (device < 0)
        return 0;
    std::unique_ptr<xkb_context, decltype(&xkb_context_unref)> context(
        xkb_context_new(XKB_CONTEXT_NO_DEFAULT_INCLUDES), &xkb_context_unref);
    if (!context)
        return 0;
    std::unique_ptr<xkb_keymap, decltype(&xkb_keymap_unref)> keymap(
        xkb_x11_keymap_new_from_device(context.get(), connection, device,
                                       XKB_KEYMAP_COMPILE_NO_FLAGS),
        &xkb_keymap_unref);
    if (!keymap)
        return 0;
    std::unique_ptr<xkb_state, decltype(&xkb_state_unref)> state(
        xkb_x11_state_new_from_device(keymap.get(), connection, device), &xkb_state_unref);
    if (!state)
        return 0;
    return static_cast<int32_t>(
        xkb_state_serialize_layout(state.get(), XKB_STATE_LAYOUT_EFFECTIVE));
}

// The connection to the X server that DISPLAY names and its screen's root window; a null
// connection without one.
TXcbConnection ConnectToXServer(xcb_window_t& root)
{
    int screenNumber = 0;
    TXcbConnection connection = ConnectToDisplay(&screenNumber);
    if (!connection)
        return nullptr;
    xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(connection.get()));
    // Steps to the screen DISPLAY names. A server with fewer screens gives a null connection.
    for (int i = 0; i < screenNumber && screens.rem > 0; ++i)
        xcb_screen_next(&screens);
    if (screens.rem <= 0)
        return nullptr;
    root = screens.data->root;
    return connection;
}

bool ReadFromXServer(TInstalledXkbLayouts& installed)
{
    xcb_window_t root = XCB_WINDOW_NONE;
    const TXcbConnection connection = ConnectToXServer(root);
    if (!connection)
        return false;
    const std::vector<std::string> rulesNames =
        ReadRulesNames(connection.get(), root);
    // Both the layouts (index 2) and the variants (index 3) are needed.
    if (rulesNames.size() < 4)
        return false;
    installed.Layouts = SplitXkbLayoutNames(rulesNames[2], rulesNames[3]);
    if (installed.Layouts.empty())
        return false;
    const int32_t active = ActiveXkbGroup(connection.get());
    // A group beyond the list, such as group 3 with two layouts, falls back to 0.
    installed.Active =
        active >= 0 && active < static_cast<int32_t>(installed.Layouts.size()) ? active : 0;
    return true;
}

// Returns the comma-separated field at the index, or empty when the list is shorter. For example,
// Field(",phonetic", 1) gives "phonetic" and Field("", 1) gives "".
std::string_view Field(std::string_view list, size_t index)
{
    for (size_t i = 0; i < index; ++i) {
        const size_t comma = list.find(',');
        if (comma == std::string_view::npos)
            return {};
        list.remove_prefix(comma + 1);
    }
    return list.substr(0, list.find(','));
}

} // namespace

std::vector<TXkbLayoutName> SplitXkbLayoutNames(std::string_view layouts, std::string_view variants)
{
    std::vector<TXkbLayoutName> names;
    size_t index = 0;
    // The variant is taken at the layout's original position even when an empty layout is skipped.
    // So "us,,ru" with "a,b,c" gives us/a and ru/c.
    for (std::string_view rest = layouts;; ++index) {
        const size_t comma = rest.find(',');
        const std::string_view layout = rest.substr(0, comma);
        if (!layout.empty())
            names.push_back({ std::string(layout), std::string(Field(variants, index)) });
        if (comma == std::string_view::npos)
            break;
        rest.remove_prefix(comma + 1);
    }
    return names;
}

TInstalledXkbLayouts ReadInstalledXkbLayouts()
{
    TInstalledXkbLayouts installed;
    if (ReadFromXServer(installed))
        return installed;
    // Clears whatever the failed X read left behind, so Active is 0 for the fallback.
    installed = {};
    const char* layouts = std::getenv("XKB_DEFAULT_LAYOUT");
    const char* variants = std::getenv("XKB_DEFAULT_VARIANT");
    // Without XKB_DEFAULT_LAYOUT the list stays empty, and choosing a layout is left to the
    // caller.
    if (layouts)
        installed.Layouts = SplitXkbLayoutNames(layouts, variants ? variants : "");
    return installed;
}

bool ActivateXkbLayout(int32_t index)
{
    // XKB knows four groups at most.
    constexpr int32_t MaxGroups = 4;
    // Rejected before any connection is opened, so only indices 0 to 3 reach the server.
    if (index < 0 || index >= MaxGroups)
        return false;
    xcb_window_t root = XCB_WINDOW_NONE;
    const TXcbConnection connection = ConnectToXServer(root);
    if (!connection)
        return false;
    const int32_t device = CoreKeyboardDevice(connection.get());
    if (device < 0)
        return false;
    // Sets lockGroup with the index as the group lock and leaves the modifier masks at 0, so only
    // the locked group changes. The checked request makes xcb_request_check wait for the server's
    // error, if any.
    const xcb_void_cookie_t cookie = xcb_xkb_latch_lock_state_checked(
        connection.get(), static_cast<xcb_xkb_device_spec_t>(device), 0, 0, 1,
        static_cast<uint8_t>(index), 0, 0, 0);
    const std::unique_ptr<xcb_generic_error_t, decltype(&std::free)> error(
        xcb_request_check(connection.get(), cookie), &std::free);
    return !error;
}
