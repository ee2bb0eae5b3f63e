#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

// Compound files (structured storage): a file system of storages and streams inside one
// file, in sectors chained by an allocation table. The reader holds the whole file in
// memory (at most MaxCompoundFileSize bytes) and trusts none of it: every sector index is
// checked, every chain is bounded by the sector count and may not loop, and a stream is
// never longer than the sectors its chain holds. The writer builds a whole file in memory.

// A compound file that cannot be read: not one, damaged, or too large; or a stream the
// writer cannot store.
class ECompoundFileError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

// The longest name of an entry, in UTF-16 units (the 32nd unit is the terminator).
inline constexpr size_t MaxCompoundFileNameLength = 31;

class TCompoundFile
{
public:
    // Takes the file's bytes; throws ECompoundFileError when they hold no readable
    // compound file: a wrong signature or version, a header, allocation table or directory
    // that is damaged, a file larger than the limit.
    explicit TCompoundFile(std::vector<uint8_t> bytes);
    ~TCompoundFile();
    TCompoundFile(const TCompoundFile&) = delete;
    TCompoundFile& operator=(const TCompoundFile&) = delete;

    // Whether the root storage holds a stream of that name (names compared the format's
    // way, CompareCompoundFileNames).
    bool HasStream(std::u16string_view name) const;
    // The whole stream of that name in the root storage; nullopt when there is none.
    // Throws ECompoundFileError when its sectors cannot be read.
    std::optional<std::vector<uint8_t>> ReadStream(std::u16string_view name) const;
    // Up to count bytes from the start of the stream (the format checks need only a
    // header); nullopt when there is none. Throws as ReadStream does.
    std::optional<std::vector<uint8_t>> ReadStreamStart(std::u16string_view name,
                                                        size_t count) const;
    // The names of the streams and storages of the root storage, in directory order.
    std::vector<std::u16string> RootEntryNames() const;

private:
    struct TImpl;
    std::unique_ptr<TImpl> m_impl;
};

// The format's order of entry names, by which the directory is a search tree: the shorter
// name first, names of one length by their UTF-16 units in upper case. Negative, zero or
// positive as a is before, the same as, or after b.
int CompareCompoundFileNames(std::u16string_view a, std::u16string_view b);

// The 8-byte signature that every compound file starts with.
bool HasCompoundFileSignature(const uint8_t* data, size_t size);

// Builds a compound file of streams in its root storage: version 3 (512-byte sectors),
// streams below 4,096 bytes in the mini stream, as many allocation-table sectors as the
// streams need (the DIFAT when there are more than 109).
class TCompoundFileWriter
{
public:
    // Throws ECompoundFileError for a name that is empty, longer than
    // MaxCompoundFileNameLength or already added, and for a stream of 4 GiB or more.
    void AddStream(std::u16string name, std::vector<uint8_t> bytes);
    // The whole file.
    std::vector<uint8_t> Finish() const;

private:
    struct TStream
    {
        std::u16string Name;
        std::vector<uint8_t> Bytes;
    };
    std::vector<TStream> m_streams;
};
