#pragma once

#include <utility>

// Runs a callable when the scope ends, on every way out, an exception included, so
// that whatever a routine changed for its own time is put back however it leaves.
// Dismiss() keeps the change.
template <typename F>
class TScopeGuard
{
public:
    explicit TScopeGuard(F onExit) : m_onExit(std::move(onExit)) {}
    TScopeGuard(const TScopeGuard&) = delete;
    TScopeGuard& operator=(const TScopeGuard&) = delete;
    ~TScopeGuard()
    {
        if (m_active)
            m_onExit();
    }

    void Dismiss() { m_active = false; }

private:
    F m_onExit;
    bool m_active { true };
};
