#pragma once

#include "foundation/SettingsStorage.h"

#include <cstdint>
#include <exception>
#include <map>
#include <string>
#include <string_view>
#include <vector>

enum class IniFileMode : uint8_t
{
    Read = 0,
    Write = 1
};

// One section of a read-mode TIniFile.
class TIniFileGroup
{
public:
    void Add(std::string_view name, std::string_view value);
    // The value of the name, compared without regard to ASCII case; nullptr when there
    // is none. Of a name given more than once, the first in the file wins.
    const std::string* Find(std::string_view name) const;

private:
    // Case-folded names, sorted, each with the index of its value.
    std::multimap<std::string, int32_t> m_names;
    std::vector<std::string> m_values; // in file order
};

// The settings store in an INI file "[section]" / "name=value". A read-mode file is
// read whole by the constructor and never written; it also reads the INI files of
// other programs. A write-mode file starts empty and is written by Flush, or by the
// destructor when nothing was flushed since the last change, unless the destructor runs
// because an exception is unwinding the save.
//
// Read mode: lines end at CR, LF or CR LF; lines of two characters or fewer are
// ignored; "[" starts a header (unless the line holds "=") whose name is the line
// without its first and last character; repeated headers merge; names and values are
// not trimmed; lines before the first header are dropped.
class TIniFile : public TSettingsStorage
{
public:
    TIniFile(std::string fileName, IniFileMode mode);
    // Writes a write-mode file that was not flushed since its last change; a failure
    // is lost here, so callers that must know call Flush first.
    ~TIniFile() override;

    const std::string& FileName() const { return m_fileName; }
    IniFileMode Mode() const { return m_mode; }
    // Read mode: the file held what no INI file holds (a NUL byte) or was beyond
    // MaxSettingsFileBytes; it then reads as empty. A FIFO or device is not read at all
    // and reads as empty too, without being damaged.
    bool Damaged() const { return m_damaged; }

    // Read mode only; in write mode it is false.
    bool SectionExists(std::string_view section) const override;
    // Read mode: makes the section's values current (none when the file has no such
    // section). Write mode: starts a new section, after a blank line.
    void OpenSection(std::string_view section) override;
    // True exactly when the text is "1".
    bool ReadBool(std::string_view name, bool defaultValue) const override;
    // A stored value equal to the default is returned as it is, also outside
    // min..max; any other is clamped. A text that is no decimal integer gives the
    // default.
    int32_t ReadInteger(std::string_view name, int32_t min, int32_t max,
                        int32_t defaultValue) const override;
    std::string ReadString(std::string_view name, std::string_view defaultValue) const override;
    // Write mode only. Each CR LF, CR and LF in a text becomes "||", so that no text
    // can break the file's lines; readers of multi-line values turn "||" back.
    void WriteBool(std::string_view name, bool value) override;
    void WriteInteger(std::string_view name, int32_t value) override;
    void WriteString(std::string_view name, std::string_view value) override;

    // Write mode: writes the file now, each line ending in CR LF, replacing it
    // atomically. Throws std::system_error naming the file on failure.
    void Flush();

private:
    void Load();
    void AddLine(std::string line);

    std::string m_fileName;
    IniFileMode m_mode { IniFileMode::Read };
    std::map<std::string, TIniFileGroup> m_groups; // by case-folded section name
    const TIniFileGroup* m_currentGroup { nullptr };
    std::vector<std::string> m_lines;
    bool m_unwritten { false };
    bool m_damaged { false };
    // Exceptions in flight when the store was made: one more at destruction means the
    // save that filled it failed.
    int m_uncaughtExceptions { std::uncaught_exceptions() };
};
