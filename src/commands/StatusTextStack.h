#pragma once

#include "commands/StatusBarModel.h"

#include <cstdint>
#include <string>

// Nested temporary status messages: the outermost push remembers what the bar showed,
// and the pop that closes it gives that back.
class TStatusTextStack
{
public:
    // Remembers the bar's message on the first of nested pushes.
    void Push(TStatusMessageKind currentKind, const std::string& currentText);
    // True when this pop closed the outermost push: the caller restores SavedKind and
    // SavedText. A pop without a push is ignored, so an unmatched pop cannot leave the
    // depth below zero and swallow the next push's restore.
    bool Pop();
    void Reset();

    int32_t Depth() const { return m_depth; }
    TStatusMessageKind SavedKind() const { return m_savedKind; }
    const std::string& SavedText() const { return m_savedText; }

private:
    int32_t m_depth { 0 };
    TStatusMessageKind m_savedKind { TStatusMessageKind::None };
    std::string m_savedText;
};
