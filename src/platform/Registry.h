#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

// The registry of the current user: keys below one root, each with named 32-bit
// integers and texts, kept in one text file (the format is in RegistryFile.h). Key
// paths are names separated by "\", taken from the root whether or not they start
// with "\". Key and value names compare case-insensitively for ASCII letters.
//
// One object is one session: it reads the file when it is made and keeps what it
// changes; Flush (or the destructor) writes the changes back, merged into whatever
// other processes have written to the file meanwhile. Keys are never deleted. A file that
// is no regular file (a FIFO, a device) is never waited on nor replaced: the session
// starts empty and Flush fails.

enum class KeyCreation
{
    No,
    Yes
};

class TRegistry
{
public:
    // The current user's store, CurrentUserRegistryFile().
    TRegistry();
    // A store in the given file.
    explicit TRegistry(std::string fileName);
    TRegistry(const TRegistry&) = delete;
    TRegistry& operator=(const TRegistry&) = delete;
    // Flushes, unless an exception is unwinding the work that made the changes; a failure
    // is lost here, so callers that must know call Flush first.
    ~TRegistry();

    const std::string& FileName() const;
    // The name a damaged file of the store was kept under ("NAME.corrupt-DATE", see
    // SetFileAside), when this session found one: it then went on as if there were no
    // file. Empty otherwise.
    const std::string& SetAsideFileName() const;

    bool KeyExists(std::string_view path) const;
    // Makes the key current, with KeyCreation::Yes creating it and any missing parents.
    // Returns false, leaving no key current, when the key is missing or the path is
    // beyond the limits of RegistryFile.h.
    bool OpenKey(std::string_view path, KeyCreation creation);
    void CloseKey();
    bool HasCurrentKey() const;

    // Value operations address the current key; without one they find nothing and
    // change nothing, returning false.
    bool ValueExists(std::string_view name) const;
    // A text reads as its decimal number when it is one.
    std::optional<int32_t> ReadInteger(std::string_view name) const;
    // The text up to its first NUL character; an integer reads as its decimal text.
    std::optional<std::string> ReadString(std::string_view name) const;
    bool WriteInteger(std::string_view name, int32_t value);
    // Stores the text up to its first NUL character, as the registry would read it back.
    bool WriteString(std::string_view name, std::string_view value);
    // Returns whether the value existed.
    bool DeleteValue(std::string_view name);

    // Writes this session's changes, if any, into the file: under an exclusive lock it
    // re-reads the file, applies the changes in their order and replaces the file
    // atomically. Throws std::system_error naming the file on failure; the changes
    // are then kept for another try.
    void Flush();

private:
    struct TSession;
    std::unique_ptr<TSession> m_session;
};

// "$XDG_CONFIG_HOME/Pelorind/Registry.txt" (~/.config when the variable is not set),
// taken from the environment at each call.
std::string CurrentUserRegistryFile();
