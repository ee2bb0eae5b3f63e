#pragma once

#include "docwindow/DocFormCore.h"
#include "layout/ViewFixture.h"
#include "services/KeySounds.h"

#include <string>
#include <vector>

// Sounds that every event of the scheme has, recorded instead of played.
class TRecordingKeySounds : public TKeySounds
{
public:
    bool HasSound(int32_t eventId) const override { return eventId != MissingSound; }
    bool KeystrokeSoundsOn() const override { return KeystrokesOn; }
    void Play(int32_t eventId, TInterrupt) override { Played.push_back(eventId); }
    bool LastPlaybackBlocked() const override { return Blocking; }
    void DisableKeystrokeSounds() override { ++KeystrokesDisabled; }

    int32_t MissingSound { 0 };
    bool KeystrokesOn { true };
    bool Blocking { false };
    int KeystrokesDisabled { 0 };
    std::vector<int32_t> Played;
};

class TNoHintHost : public TDocFormHost
{
public:
    int32_t HintTextWidth(const std::u16string&) const override { return 0; }
    int32_t ScreenWidth() const override { return 1000; }
    void ShowThumbHint(const std::u16string&) override {}
    void HideThumbHint() override {}
};

// A laid-out document in a window of 1000 x 600 pixels whose logic takes the keys.
class KeyTest : public ViewTest
{
protected:
    KeyTest() { SetKeySounds(&sounds); }
    ~KeyTest() override { SetKeySounds(nullptr); }

    void Lay()
    {
        PaginateAll();
        doc.ArrangePages();
    }
    void Place(int32_t paragraph, int32_t offset)
    {
        doc.SetCursorPos(paragraph, offset, 0, TDoc::scRemoveSelection);
    }
    // A key-down as the window routes it: the window's own handling, then WM_KEYDOWN
    // when nothing used it. Returns whether the key was used.
    bool Press(int32_t virtualKey, uint8_t shift = 0)
    {
        TKeyInput key;
        key.VirtualKey = virtualKey;
        key.ShiftState = shift;
        core.CNKeyDown(key);
        if (!key.Used)
            core.WMKeyDown(key);
        TKeyInput release = key;
        release.Used = false;
        core.WMKeyUp(release);
        return key.Used;
    }
    // A key that types the character: its key-down, then the character.
    bool Type(char32_t character, int32_t virtualKey = 0, uint8_t shift = 0)
    {
        TKeyInput key;
        key.VirtualKey = virtualKey;
        key.ShiftState = shift;
        core.CNKeyDown(key);
        key.Used = false;
        key.Character = character;
        core.CNChar(key);
        TKeyInput release;
        release.VirtualKey = virtualKey;
        core.WMKeyUp(release);
        return key.Used;
    }

    TRecordingKeySounds sounds;
    TNoHintHost host;
    TDocFormCore core { doc, host };
};
