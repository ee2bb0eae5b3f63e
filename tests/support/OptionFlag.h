#pragma once

#include "foundation/Options.h"

#include <cstdint>

// Turns a load-and-save option flag on or off for one test.
class TOptionFlag
{
public:
    TOptionFlag(uint32_t flag, bool on) : m_saved(GetOptions().LoadSave.Flags)
    {
        auto& flags = GetOptions().LoadSave.Flags;
        flags = on ? (flags | flag) : (flags & ~flag);
    }
    ~TOptionFlag() { GetOptions().LoadSave.Flags = m_saved; }
    TOptionFlag(const TOptionFlag&) = delete;
    TOptionFlag& operator=(const TOptionFlag&) = delete;

private:
    decltype(GetOptions().LoadSave.Flags) m_saved;
};
