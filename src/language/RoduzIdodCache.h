#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

class TLangStringList;

// The cache of the words the user typed (RoduzIdodWords) and of the words and word pairs
// counted for completion (RoduzIdodStatistics): a 20-byte little-endian header (signature,
// then length of text 1 with its zero byte, 4 x entries of list 1, the same for list 2) and
// one zlib stream holding text 1, its 32-bit counts, text 2 and its counts. Texts are the
// entries in list order joined by CR LF.

constexpr uint32_t RoduzIdodCacheSignature = 0xBFE54B04u;
constexpr size_t RoduzIdodCacheHeaderSize = 20;
// The most the stream may inflate to: a larger header is taken as damage.
constexpr uint64_t RoduzIdodCacheMaxData = 256u * 1024u * 1024u;

// The cache beside a description file: its name with the extension ".cache".
std::string RoduzIdodCacheFileName(const std::string& descriptionFile);

// Whether the first bytes of a file are a cache header worth reading: more than the
// header, beginning with the signature.
bool IsRoduzIdodCacheStart(std::string_view bytes);

// Decodes a whole cache file into the two lists. Every length and count is checked
// against the inflated data; on any damage both lists are left empty and false returned.
// The lists keep their language, comparison and sorting (a sorted list is sorted again,
// which keeps the file's order unless the file was out of order).
bool DecodeRoduzIdodCache(std::string_view file, TLangStringList& words,
                          TLangStringList& statistics);

// The file's bytes; empty when either list is empty (nothing worth caching).
std::string EncodeRoduzIdodCache(const TLangStringList& words, const TLangStringList& statistics);

// Writes the cache atomically when both lists hold an entry; otherwise leaves an existing
// file as it was and returns false. Throws std::system_error when the write fails.
bool SaveRoduzIdodCache(const std::string& fileName, const TLangStringList& words,
                        const TLangStringList& statistics);

class TLoadRoduzIdodThread;

// Reads a cache on a thread of idle priority, so that start-up does not wait for it. The
// owner of the lists calls Wait before every use of them while a load may run; the
// destructor waits too. One load at a time.
class TRoduzIdodCacheLoad
{
public:
    TRoduzIdodCacheLoad();
    ~TRoduzIdodCacheLoad();
    TRoduzIdodCacheLoad(const TRoduzIdodCacheLoad&) = delete;
    TRoduzIdodCacheLoad& operator=(const TRoduzIdodCacheLoad&) = delete;

    // Empties both lists and, when the file is a cache (longer than its header, with the
    // signature), starts a thread that fills them. Returns whether a thread started. The
    // lists must outlive the load and have a language of their own (the thread must not
    // read the compare language of the moment); a load still running is waited for first.
    bool Start(const std::string& fileName, TLangStringList& words, TLangStringList& statistics);
    // Returns once no load runs; the lists are then the caller's again.
    void Wait();
    // Whether a load was started and has not been waited for.
    bool Started() const { return Thread != nullptr; }
    // Whether the thread still fills the lists: their reader must not touch them yet.
    bool Running() const { return Loader.load(std::memory_order_acquire) != nullptr; }

private:
    // Set while the thread runs; the thread clears it (release) as its last act, which
    // hands the filled lists to the thread that sees it cleared (acquire).
    std::atomic<TLoadRoduzIdodThread*> Loader { nullptr };
    std::unique_ptr<TLoadRoduzIdodThread> Thread;

    friend class TLoadRoduzIdodThread;
};
