/*
 * Stores settings as INI text in one of two modes. In read mode the constructor loads the whole
 * file into groups keyed by case-folded section name, OpenSection picks the current group and the
 * Read calls look names up in it. In write mode OpenSection and the Write calls append lines, and
 * Flush or the destructor joins them with CR LF and replaces the file.
 */
#include "foundation/IniFile.h"

#include "platform/Files.h"

#include <charconv>
#include <system_error>

namespace {

// Only A to Z are folded; bytes above 127 stay as they are, so the result does not depend on the
// locale.
std::string FoldAscii(std::string_view text)
{
    std::string folded(text);
    for (char& c : folded)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return folded;
}

// Takes the next line off the text; a line ends at CR, LF or CR LF.
std::string_view TakeLine(std::string_view& text)
{
    const size_t end = text.find_first_of("\r\n");
    if (end == std::string_view::npos) {
        const std::string_view line = text;
        text = {};
        return line;
    }
    const std::string_view line = text.substr(0, end);
    // A CR directly followed by LF counts as one break, but LF then CR counts as two, with an
    // empty line between.
    text.remove_prefix(end + (text.substr(end).starts_with("\r\n") ? 2 : 1));
    return line;
}

std::string WithoutLineBreaks(std::string_view text)
{
    std::string result;
    result.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\r' && text[i] != '\n') {
            result += text[i];
            continue;
        }
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
            ++i;
        // A text of a, CR LF, b, LF, c becomes a||b||c.
        result += "||";
    }
    return result;
}

} // namespace

void TIniFileGroup::Add(std::string_view name, std::string_view value)
{
    // A multimap places a new key after any equal ones, which is what lets Find take the lower
    // bound as the first given.
    m_names.emplace(FoldAscii(name), static_cast<int32_t>(m_values.size()));
    m_values.emplace_back(value);
}

const std::string* TIniFileGroup::Find(std::string_view name) const
{
    // Equal names keep their file order, so the lower bound is the first given.
    const std::string folded = FoldAscii(name);
    const auto found = m_names.lower_bound(folded);
    if (found == m_names.end() || found->first != folded)
        return nullptr;
    return &m_values[found->second];
}

TIniFile::TIniFile(std::string fileName, IniFileMode mode)
    : m_fileName(std::move(fileName)), m_mode(mode)
{
    if (m_mode == IniFileMode::Read)
        Load();
    else
        m_unwritten = true; // even an empty save replaces the file
}

TIniFile::~TIniFile()
{
    // A save abandoned by an exception leaves the file as it was, not half written.
    if (!m_unwritten || std::uncaught_exceptions() > m_uncaughtExceptions)
        return;
    // Flush throws on failure, and an exception leaving a destructor would end the program, so the
    // failure is dropped here.
    try {
        Flush();
    } catch (const std::exception&) {
    }
}

void TIniFile::Load()
{
    std::string content;
    switch (ReadSettingsFile(m_fileName, content)) {
    case TSettingsFileRead::Read:
        break;
    case TSettingsFileRead::TooLarge:
        m_damaged = true;
        return;
    default:
        return; // a missing or unreadable file reads as empty
    }
    if (content.find('\0') != std::string::npos) {
        m_damaged = true;
        return;
    }
    std::string_view text = content;
    if (text.starts_with("\xEF\xBB\xBF"))
        text.remove_prefix(3);
    TIniFileGroup* group = nullptr;
    while (!text.empty()) {
        const std::string_view line = TakeLine(text);
        // This also skips blank lines and short ones such as "[]" or "a=".
        if (line.size() <= 2)
            continue;
        // List entries named "[" are stored as value lines that start with "[".
        if (line.front() == '[' && line.find('=') == std::string_view::npos) {
            // The first and last characters are cut without checking that the last is "]":
            // "[Main]" gives "main". operator[] makes the group on first sight and reuses it for a
            // repeated header.
            group = &m_groups[FoldAscii(line.substr(1, line.size() - 2))];
            continue;
        }
        const size_t equals = line.find('=');
        // Before any header the group is null, so such lines are dropped.
        if (group && equals != std::string_view::npos)
            group->Add(line.substr(0, equals), line.substr(equals + 1));
    }
}

bool TIniFile::SectionExists(std::string_view section) const
{
    return m_groups.contains(FoldAscii(KeyPrefix + std::string(section)));
}

void TIniFile::OpenSection(std::string_view section)
{
    const std::string name = KeyPrefix + std::string(section);
    if (m_mode == IniFileMode::Write) {
        if (!m_lines.empty())
            AddLine({});
        AddLine("[" + WithoutLineBreaks(name) + "]");
        return;
    }
    const auto found = m_groups.find(FoldAscii(name));
    m_currentGroup = found == m_groups.end() ? nullptr : &found->second;
}

bool TIniFile::ReadBool(std::string_view name, bool defaultValue) const
{
    return ReadString(name, defaultValue ? "1" : "0") == "1";
}

int32_t TIniFile::ReadInteger(std::string_view name, int32_t min, int32_t max,
                              int32_t defaultValue) const
{
    const std::string text = ReadString(name, {});
    int32_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // from_chars takes an optional minus sign but no plus sign or spaces, and reports a number
    // beyond int32 as an error, so " 7", "+7" or "99999999999" give the default.
    if (text.empty() || error != std::errc() || end != text.data() + text.size())
        return defaultValue;
    if (value == defaultValue)
        return value;
    // With min 0, max 10 and default -1, a stored -1 stays -1, -5 becomes 0 and 12 becomes 10.
    if (value < min)
        return min;
    if (value > max)
        return max;
    return value;
}

std::string TIniFile::ReadString(std::string_view name, std::string_view defaultValue) const
{
    // Before OpenSection, or after it found no section, there is no current group and every read
    // gives the default.
    const std::string* value = m_currentGroup ? m_currentGroup->Find(name) : nullptr;
    return value ? *value : std::string(defaultValue);
}

void TIniFile::WriteBool(std::string_view name, bool value)
{
    WriteString(name, value ? "1" : "0");
}

void TIniFile::WriteInteger(std::string_view name, int32_t value)
{
    WriteString(name, std::to_string(value));
}

void TIniFile::WriteString(std::string_view name, std::string_view value)
{
    if (m_mode == IniFileMode::Write)
        AddLine(WithoutLineBreaks(name) + "=" + WithoutLineBreaks(value));
}

void TIniFile::Flush()
{
    if (m_mode != IniFileMode::Write)
        return;
    size_t size = 0;
    for (const std::string& line : m_lines)
        size += line.size() + 2;
    std::string text;
    text.reserve(size);
    for (const std::string& line : m_lines) {
        text += line;
        text += "\r\n";
    }
    WriteFileAtomically(m_fileName, text);
    // Cleared only after the write returns, so a failed write leaves the lines marked unwritten.
    m_unwritten = false;
}

void TIniFile::AddLine(std::string line)
{
    m_lines.push_back(std::move(line));
    m_unwritten = true;
}
