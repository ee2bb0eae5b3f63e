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

// Clears bits of a flag word (an option word, say) for the life of the scope and puts the
// whole word back when it ends, however it ends.
template <typename T>
class TClearedBits
{
public:
    TClearedBits(T& word, T bits) : m_word(word), m_saved(word)
    {
        word = static_cast<T>(word & ~bits);
    }
    TClearedBits(const TClearedBits&) = delete;
    TClearedBits& operator=(const TClearedBits&) = delete;
    ~TClearedBits() { m_word = m_saved; }

private:
    T& m_word;
    T m_saved;
};

// Sets bits of a flag word for the life of the scope; when it ends, the bits that were
// clear before are cleared again and the rest of the word keeps whatever happened to it.
template <typename T>
class TRaisedBits
{
public:
    TRaisedBits(T& word, T bits) : m_word(word), m_raised(static_cast<T>(bits & ~word))
    {
        word = static_cast<T>(word | bits);
    }
    TRaisedBits(const TRaisedBits&) = delete;
    TRaisedBits& operator=(const TRaisedBits&) = delete;
    ~TRaisedBits() { m_word = static_cast<T>(m_word & ~m_raised); }

private:
    T& m_word;
    T m_raised;
};
