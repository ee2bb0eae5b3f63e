#pragma once

#include <cstdint>
#include <string>

// The claim of a running instance on a document it has open for writing, so that another
// instance, or another user, opening the same file learns that it is being edited:
// - a lock file ".~lock.NAME#" beside the document, holding the user, the host, the
//   process and the time (one "key=value" a line); one whose process is gone (same host,
//   no such process, or this process without a claim on it) is stale and taken over;
// - an advisory lock (flock, exclusive) on the document itself, where the file system
//   gives one, which the open routine's probe of a file in use sees.
// A lock file that cannot be read as ours (another program's) counts as held.

// The lock file that claims the document: ".~lock." + name + "#" in its folder.
std::string LockFileNameFor(const std::string& documentPath);

enum class TDocumentLockResult : uint8_t
{
    Taken,
    HeldElsewhere, // by another instance, another user or another program
    NotPossible,   // neither a lock file nor an advisory lock could be had
};

class TDocumentLock
{
public:
    TDocumentLock() = default;
    TDocumentLock(const TDocumentLock&) = delete;
    TDocumentLock& operator=(const TDocumentLock&) = delete;
    ~TDocumentLock() { Release(); }

    // Claims the document, letting go of any earlier claim first. HeldElsewhere leaves
    // nothing claimed and names the holder in Holder.
    TDocumentLockResult Acquire(const std::string& documentPath);
    // Removes the lock file (when it still names this process) and drops the advisory lock.
    void Release();
    // A save replaced the document by a new file: the advisory lock moves onto it.
    void Renew();

    bool Held() const { return !m_document.empty(); }
    const std::string& Document() const { return m_document; }
    // "user on host" of the claim Acquire found, when it found one held.
    const std::string& Holder() const { return m_holder; }

private:
    void LockDocument();

    std::string m_document;
    std::string m_lockFile; // empty when this claim made none
    std::string m_holder;
    int m_fd { -1 };
};

// Whether this process holds a claim on the document (through any TDocumentLock): its
// advisory lock is then no other program's.
bool IsDocumentLockedHere(const std::string& documentPath);
