#pragma once

#include "model/Doc.h"

#include <initializer_list>

// Pushes document state flags for the life of a scope and pops them on every way out,
// an exception included, so that a failed step never leaves a mode switched on.
class TPushedFlags
{
public:
    enum class TValue
    {
        On,
        Off,
    };

    TPushedFlags(TDoc& doc, std::initializer_list<TDocFlag> flags, TValue value = TValue::On)
        : m_doc(doc)
    {
        for (TDocFlag flag : flags) {
            if (value == TValue::On)
                m_doc.PushFlagOn(flag);
            else
                m_doc.PushFlagOff(flag);
            ++m_count;
        }
    }
    TPushedFlags(const TPushedFlags&) = delete;
    TPushedFlags& operator=(const TPushedFlags&) = delete;
    ~TPushedFlags() { m_doc.PopFlags(m_count); }

private:
    TDoc& m_doc;
    int m_count { 0 };
};
