#include "docwindow/DocFormCore.h"

#include "docwindow/HotKeys.h"

// Stand-ins until the window's key handling is built: the navigation keys move the caret
// and every other key goes to the hot-key manager.
void TDocFormCore::CNKeyDown(TKeyInput& key)
{
    if (key.VirtualKey >= vkPageUp && key.VirtualKey <= vkDown) {
        key.Used = m_movement.KeyDown(key.VirtualKey, key.ShiftState);
        return;
    }
    key.Used = GetHotKeyManager().KeyDown(key.ShiftState, key.VirtualKey, key.RightAltDown) != 0;
}

void TDocFormCore::WMKeyDown(TKeyInput& /*key*/) {}

void TDocFormCore::WMKeyUp(TKeyInput& /*key*/) {}

void TDocFormCore::WMSysKeyDown(TKeyInput& key)
{
    CNKeyDown(key);
}

void TDocFormCore::WMSysKeyUp(TKeyInput& /*key*/) {}

void TDocFormCore::WMSysChar(TKeyInput& /*key*/) {}
