#pragma once

#include <cstdint>
#include <string>

// The program's preferences: one global record, loaded at start-up and saved at
// shut-down by the options holder.

struct TGeneralOptions
{
    uint8_t Flags { 37 };
    int32_t NewDocIndex { 1 }; // number of the next new document, 1..99
    int32_t DocsToKeep { 10 };
    uint8_t Measurements { 0 };
    std::u16string UserName;
};

struct TLoadSaveOptions
{
    // Bits of Flags.
    enum : uint16_t {
        lsUseDocFolder = 1 << 7,
    };

    uint16_t Flags { 6835 };
    std::string DocFolder; // with a trailing separator
};

struct TOptions
{
    TGeneralOptions General;
    TLoadSaveOptions LoadSave;
};

// The one options record of the program.
TOptions& GetOptions();
