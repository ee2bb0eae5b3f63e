// Compiles the program's resources at build time: reads a list of resources, turns each
// text source into the binary layout the program reads (or takes a data file as it is),
// and writes one C++ source holding every resource's bytes in a table keyed by type and
// name. Any fault in a source stops the build with the file and line, so that the
// readers can trust the bytes they get.
//
//   rescomp <resource list> <source folder> [<resource list> <source folder>] <output.cpp>
//
// The second list names the resources the build itself makes, in a folder of the build.
// The resource list has one resource a line: type, name, kind and source file, separated
// by blanks; "#" starts a comment line. Kinds:
//   data     the file's bytes unchanged (pictures, documents)
//   indexed  a table of numbered texts (see CompileIndexedTexts)
//   menu     one menu of a file of menus, the one named like the resource (see CompileMenu)
//   hotkeys  the default hot-key table (see CompileHotKeys)
//   pictures the identifiers of the toolbar pictures (see CompilePictureList)
// Another kind is one more entry in Compilers.

#include "foundation/HexText.h"
#include "foundation/HotKeyText.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using TBytes = std::vector<uint8_t>;

struct TSourceError : std::runtime_error
{
    using std::runtime_error::runtime_error;
};

[[noreturn]] void Fail(const std::string& file, int line, const std::string& what)
{
    throw TSourceError(file + (line > 0 ? ":" + std::to_string(line) : "") + ": " + what);
}

std::string ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        Fail(path, 0, "cannot be read");
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

std::vector<std::string> SplitLines(const std::string& text)
{
    std::vector<std::string> lines;
    std::string line;
    std::istringstream in(text);
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        lines.push_back(line);
    }
    return lines;
}

// The program's texts are 8-bit: plain ASCII in the source, anything else written as an
// escape (\r \n \t \\ or \xNN), so that no editor's encoding can change a byte.
std::string Unescape(const std::string& text, const std::string& file, int line)
{
    std::string bytes;
    for (size_t i = 0; i < text.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (c >= 0x80 || (c < 0x20 && c != '\t'))
            Fail(file, line, "a byte outside printable ASCII must be written as \\xNN");
        if (c != '\\') {
            bytes += static_cast<char>(c);
            continue;
        }
        if (++i == text.size())
            Fail(file, line, "the text ends in a lone backslash");
        switch (text[i]) {
        case 'r':
            bytes += '\r';
            break;
        case 'n':
            bytes += '\n';
            break;
        case 't':
            bytes += '\t';
            break;
        case '\\':
            bytes += '\\';
            break;
        case 'x': {
            const auto digit = [&](size_t at) -> int {
                return at < text.size() ? HexDigitValue(static_cast<uint8_t>(text[at])) : 255;
            };
            const int high = digit(i + 1);
            const int low = digit(i + 2);
            if (high > 15 || low > 15)
                Fail(file, line, "\\x needs two hexadecimal digits");
            bytes += static_cast<char>(high * 16 + low);
            i += 2;
            break;
        }
        default:
            Fail(file, line, std::string("unknown escape \\") + text[i]);
        }
    }
    return bytes;
}

void AppendUint32(TBytes& bytes, uint32_t value)
{
    for (int shift = 0; shift < 32; shift += 8)
        bytes.push_back(static_cast<uint8_t>(value >> shift));
}

// The non-negative decimal number that the line's first `end` characters write; `what`
// names it in the error when they are not one or it does not fit in 31 bits.
uint32_t ReadLeadingNumber(const std::string& line, size_t end, const std::string& what,
                           const std::string& file, int number)
{
    uint64_t value = 0;
    for (size_t k = 0; k < end; ++k) {
        if (line[k] < '0' || line[k] > '9')
            Fail(file, number, "the " + what + " is not a decimal number");
        value = value * 10 + static_cast<uint64_t>(line[k] - '0');
        if (value > INT32_MAX)
            Fail(file, number, "the " + what + " does not fit in 31 bits");
    }
    return static_cast<uint32_t>(value);
}

// An indexed text table. Source: one entry a line, "<identifier><tab><text>", the
// identifiers (non-negative decimal numbers) strictly ascending; blank lines and lines
// starting with "#" are skipped. Layout, little-endian: the count n, the n identifiers,
// n entries (offset of the text from the table's start << 10 | its length), the texts.
TBytes CompileIndexedTexts(const std::string& path, const std::string&)
{
    constexpr size_t MaxTextLength = 1023;
    constexpr uint64_t MaxOffset = (uint64_t(1) << 22) - 1;
    std::vector<std::pair<uint32_t, std::string>> entries;
    const std::vector<std::string> lines = SplitLines(ReadFile(path));
    for (size_t i = 0; i < lines.size(); ++i) {
        const std::string& line = lines[i];
        const int number = static_cast<int>(i + 1);
        if (line.empty() || line[0] == '#')
            continue;
        const size_t tab = line.find('\t');
        if (tab == std::string::npos || tab == 0)
            Fail(path, number, "expected an identifier, a tab and the text");
        const uint32_t id = ReadLeadingNumber(line, tab, "identifier", path, number);
        if (!entries.empty() && id <= entries.back().first)
            Fail(path, number, "identifiers must be strictly ascending");
        std::string text = Unescape(line.substr(tab + 1), path, number);
        if (text.size() > MaxTextLength)
            Fail(path, number, "a text is limited to 1023 bytes");
        entries.emplace_back(id, std::move(text));
    }

    TBytes table;
    AppendUint32(table, static_cast<uint32_t>(entries.size()));
    for (const auto& entry : entries)
        AppendUint32(table, entry.first);
    uint64_t offset = 4 + 8 * static_cast<uint64_t>(entries.size());
    for (const auto& entry : entries) {
        if (offset > MaxOffset)
            Fail(path, 0, "the table is too large for 22-bit offsets");
        AppendUint32(table, static_cast<uint32_t>(offset << 10 | entry.second.size()));
        offset += entry.second.size();
    }
    for (const auto& entry : entries)
        table.insert(table.end(), entry.second.begin(), entry.second.end());
    return table;
}

TBytes CompileData(const std::string& path, const std::string&)
{
    const std::string bytes = ReadFile(path);
    return TBytes(bytes.begin(), bytes.end());
}

// Reads the items of one menu, written as the design notes write them: items separated
// by commas; an item is a quoted caption with an optional command number, a bare "-"
// (separator) or "- (number)" (separator with a command); braces after an item enclose
// its children. Writes the "_MENU" records: per item the caption length, the caption and
// the command as 32-bit little endian; 254 before and 255 after an item's children; no
// 255 closes the top level.
class TMenuParser
{
public:
    TMenuParser(std::string text, std::string file, int firstLine)
        : m_text(std::move(text)), m_file(std::move(file)), m_line(firstLine)
    {}

    TBytes Compile()
    {
        TBytes bytes;
        ReadItems(bytes, 0);
        SkipBlanks();
        if (m_at < m_text.size())
            Fail(m_file, m_line, std::string("unexpected \"") + m_text[m_at] + "\"");
        return bytes;
    }

private:
    // Deep enough for any menu a person can use; stops runaway nesting in a source.
    static constexpr int MaxDepth = 16;
    static constexpr size_t MaxCaptionLength = 253;

    void SkipBlanks()
    {
        while (m_at < m_text.size()) {
            const char c = m_text[m_at];
            if (c == '\n')
                ++m_line;
            else if (c != ' ' && c != '\t' && c != '\r')
                return;
            ++m_at;
        }
    }

    bool Take(char c)
    {
        SkipBlanks();
        if (m_at >= m_text.size() || m_text[m_at] != c)
            return false;
        ++m_at;
        return true;
    }

    bool AtDigit()
    {
        SkipBlanks();
        return m_at < m_text.size() && m_text[m_at] >= '0' && m_text[m_at] <= '9';
    }

    uint32_t ReadNumber()
    {
        if (!AtDigit())
            Fail(m_file, m_line, "expected a command number");
        uint64_t number = 0;
        while (m_at < m_text.size() && m_text[m_at] >= '0' && m_text[m_at] <= '9') {
            number = number * 10 + static_cast<uint64_t>(m_text[m_at++] - '0');
            if (number > INT32_MAX)
                Fail(m_file, m_line, "a command number does not fit in 31 bits");
        }
        return static_cast<uint32_t>(number);
    }

    std::string ReadCaption()
    {
        const size_t close = m_text.find('"', m_at);
        if (close == std::string::npos || m_text.find('\n', m_at) < close)
            Fail(m_file, m_line, "a caption has no closing quote on its line");
        std::string caption = Unescape(m_text.substr(m_at, close - m_at), m_file, m_line);
        m_at = close + 1;
        if (caption.size() > MaxCaptionLength)
            Fail(m_file, m_line, "a caption is limited to 253 bytes");
        return caption;
    }

    void ReadItems(TBytes& bytes, int depth)
    {
        if (depth > MaxDepth)
            Fail(m_file, m_line, "submenus nested too deeply");
        SkipBlanks();
        if (m_at >= m_text.size() || m_text[m_at] == '}')
            return;
        do {
            std::string caption;
            uint32_t command = 0;
            bool separator = false;
            if (Take('-')) {
                caption = "-";
                separator = true;
                if (Take('(')) {
                    command = ReadNumber();
                    if (!Take(')'))
                        Fail(m_file, m_line, "expected \")\" after a separator's number");
                }
            } else if (Take('"')) {
                caption = ReadCaption();
                if (AtDigit())
                    command = ReadNumber();
            } else {
                Fail(m_file, m_line, "expected a quoted caption or \"-\"");
            }
            bytes.push_back(static_cast<uint8_t>(caption.size()));
            bytes.insert(bytes.end(), caption.begin(), caption.end());
            AppendUint32(bytes, command);
            if (Take('{')) {
                if (separator)
                    Fail(m_file, m_line, "a separator cannot have children");
                bytes.push_back(254);
                ReadItems(bytes, depth + 1);
                if (!Take('}'))
                    Fail(m_file, m_line, "expected \"}\" closing the children");
                bytes.push_back(255);
            }
        } while (Take(','));
    }

    std::string m_text;
    std::string m_file;
    int m_line { 1 };
    size_t m_at { 0 };
};

// A file of menus: each menu starts with a line "[NAME]" and runs to the next such line;
// lines starting with "#" are skipped. The resource takes the menu of its own name.
TBytes CompileMenu(const std::string& path, const std::string& name)
{
    const std::vector<std::string> lines = SplitLines(ReadFile(path));
    std::string text;
    int firstLine = 0;
    bool inMenu = false;
    for (size_t i = 0; i < lines.size(); ++i) {
        const std::string& line = lines[i];
        const int number = static_cast<int>(i + 1);
        if (!line.empty() && line[0] == '[') {
            if (line.back() != ']' || line.size() < 3)
                Fail(path, number, "a menu's heading is \"[NAME]\"");
            const bool mine = line.substr(1, line.size() - 2) == name;
            if (mine && firstLine > 0)
                Fail(path, number, "a second menu " + name);
            if (mine)
                firstLine = number + 1;
            inMenu = mine;
            continue;
        }
        if (inMenu)
            text += (line.empty() || line[0] == '#' ? std::string() : line) + "\n";
    }
    if (firstLine == 0)
        Fail(path, 0, "no menu [" + name + "]");
    return TMenuParser(std::move(text), path, firstLine).Compile();
}

// The default hot-key table. Source: one command a line, "<command>: <key>; <key>...",
// commands strictly ascending, blank lines and lines starting with "#" skipped. The first
// line is command 0 with the three prefix keys of two-stroke keys; a two-stroke key
// "<first>, <second>" must start with one of them, and its second stroke has no
// modifiers. A key is "Ctrl+", "Shift+", "Alt+" in any order, then a key name (see
// HotKeyVirtualKey); no key appears twice. Layout, little-endian: the HotKeyTableSize key
// values (foundation/HotKeyText.h), then the command of each.
constexpr size_t HotKeyTableSize = 168;
constexpr size_t HotKeyPrefixCount = 3;

// The Windows virtual key of a key name: a letter or a digit itself, F1 to F24, the named
// keys below, "VK <code>" for a punctuation key by its code; with the keypad flag a digit
// or one of * + - / of the numeric keypad. 0 for an unknown name.
int32_t HotKeyVirtualKey(const std::string& name, bool keypad)
{
    if (keypad) {
        if (name.size() == 1 && name[0] >= '0' && name[0] <= '9')
            return 0x60 + (name[0] - '0');
        static const std::map<std::string, int32_t> KeypadKeys = {
            { "*", 0x6A },
            { "+", 0x6B },
            { "-", 0x6D },
            { "/", 0x6F },
        };
        const auto found = KeypadKeys.find(name);
        return found != KeypadKeys.end() ? found->second : 0;
    }
    if (name.size() == 1 &&
        ((name[0] >= 'A' && name[0] <= 'Z') || (name[0] >= '0' && name[0] <= '9')))
        return name[0];
    if (name.size() >= 2 && name.size() <= 3 && name[0] == 'F' && name[1] >= '1' &&
        name[1] <= '9') {
        const bool digits = name.size() == 2 || (name[2] >= '0' && name[2] <= '9');
        const int number = digits ? std::stoi(name.substr(1)) : 0;
        return number >= 1 && number <= 24 ? 0x70 + number - 1 : 0;
    }
    if (name.rfind("VK ", 0) == 0 && name.size() > 3 && name.size() <= 6) {
        int code = 0;
        for (size_t i = 3; i < name.size(); ++i) {
            if (name[i] < '0' || name[i] > '9')
                return 0;
            code = code * 10 + (name[i] - '0');
        }
        return code >= 1 && code <= 254 ? code : 0;
    }
    static const std::map<std::string, int32_t> NamedKeys = {
        { "BkSp", 0x08 },  { "Tab", 0x09 },   { "Enter", 0x0D }, { "Pause", 0x13 },
        { "Esc", 0x1B },   { "Space", 0x20 }, { "PgUp", 0x21 },  { "PgDn", 0x22 },
        { "End", 0x23 },   { "Home", 0x24 },  { "Left", 0x25 },  { "Up", 0x26 },
        { "Right", 0x27 }, { "Down", 0x28 },  { "Ins", 0x2D },   { "Del", 0x2E },
    };
    const auto found = NamedKeys.find(name);
    return found != NamedKeys.end() ? found->second : 0;
}

// One stroke: modifiers and a key name; the shift state goes to shiftState.
int32_t ParseHotKeyStroke(std::string text, uint8_t& shiftState, const std::string& file, int line)
{
    shiftState = 0;
    const std::string stroke = text;
    static const std::pair<const char*, uint8_t> Modifiers[] = {
        { "Ctrl+", hkCtrl },
        { "Shift+", hkShift },
        { "Alt+", hkAlt },
    };
    for (bool more = true; more;) {
        more = false;
        for (const auto& [prefix, bit] : Modifiers) {
            // "Ctrl++" is Ctrl with the plus key: a modifier needs a key after it.
            const std::string modifier = prefix;
            if (text.size() > modifier.size() && text.rfind(modifier, 0) == 0) {
                if (shiftState & bit)
                    Fail(file, line, "a modifier given twice in \"" + stroke + "\"");
                shiftState |= bit;
                text.erase(0, modifier.size());
                more = true;
            }
        }
    }
    const std::string keypadMark = " (NumPad)";
    const bool keypad =
        text.size() > keypadMark.size() &&
        text.compare(text.size() - keypadMark.size(), keypadMark.size(), keypadMark) == 0;
    if (keypad)
        text.erase(text.size() - keypadMark.size());
    int32_t virtualKey = HotKeyVirtualKey(text, keypad);
    if (virtualKey == 0)
        Fail(file, line, "unknown key name \"" + text + "\"");
    // Without Num Lock the keypad's 5 arrives as Clear (12), which the key handling turns
    // into the keypad 5 except under Alt alone, where Num Lock on would start a character
    // code instead: that key is written as Clear.
    if (virtualKey == 0x65 && shiftState == hkAlt)
        virtualKey = 0x0C;
    return virtualKey;
}

std::string TrimBlanks(const std::string& text)
{
    const size_t first = text.find_first_not_of(" \t");
    if (first == std::string::npos)
        return {};
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

TBytes CompileHotKeys(const std::string& path, const std::string&)
{
    std::vector<uint32_t> keys;
    std::vector<uint32_t> commands;
    const std::vector<std::string> lines = SplitLines(ReadFile(path));
    int64_t lastCommand = -1;
    for (size_t i = 0; i < lines.size(); ++i) {
        const std::string& line = lines[i];
        const int number = static_cast<int>(i + 1);
        if (TrimBlanks(line).empty() || line[0] == '#')
            continue;
        const size_t colon = line.find(':');
        if (colon == std::string::npos || colon == 0)
            Fail(path, number, "expected a command, \":\" and its keys");
        const uint32_t command = ReadLeadingNumber(line, colon, "command", path, number);
        if (static_cast<int64_t>(command) <= lastCommand)
            Fail(path, number, "commands must be strictly ascending");
        const bool prefixLine = lastCommand < 0;
        if (prefixLine != (command == 0))
            Fail(path, number, "the first line is command 0 with the prefix keys");
        lastCommand = static_cast<int64_t>(command);

        size_t keysOfLine = 0;
        std::istringstream list(line.substr(colon + 1));
        for (std::string item; std::getline(list, item, ';');) {
            item = TrimBlanks(item);
            if (item.empty())
                Fail(path, number, "an empty key");
            const size_t comma = item.find(", ");
            uint8_t shiftState = 0;
            const int32_t first =
                ParseHotKeyStroke(item.substr(0, comma), shiftState, path, number);
            int32_t second = 0;
            if (comma != std::string::npos) {
                uint8_t secondShift = 0;
                second = ParseHotKeyStroke(item.substr(comma + 2), secondShift, path, number);
                if (secondShift != 0)
                    Fail(path, number, "a second stroke has no modifiers");
                bool afterPrefix = false;
                for (size_t p = 0; p < std::min(HotKeyPrefixCount, keys.size()); ++p)
                    afterPrefix = afterPrefix || keys[p] == MakeHotKey(shiftState, first);
                if (!afterPrefix)
                    Fail(path, number, "a two-stroke key must start with a prefix key");
            }
            if (prefixLine && second != 0)
                Fail(path, number, "a prefix key is a single stroke");
            const uint32_t key = MakeHotKey(shiftState, first, second);
            for (const uint32_t earlier : keys) {
                if (earlier == key)
                    Fail(path, number, "the key \"" + item + "\" is given twice");
            }
            keys.push_back(key);
            commands.push_back(command);
            ++keysOfLine;
        }
        if (keysOfLine == 0)
            Fail(path, number, "a command without keys");
        if (prefixLine && keysOfLine != HotKeyPrefixCount)
            Fail(path, number, "command 0 has exactly three prefix keys");
    }
    if (keys.size() != HotKeyTableSize)
        Fail(path, 0,
             "the table has " + std::to_string(keys.size()) + " keys, not " +
                 std::to_string(HotKeyTableSize));
    TBytes table;
    for (const uint32_t key : keys)
        AppendUint32(table, key);
    for (const uint32_t command : commands)
        AppendUint32(table, command);
    return table;
}

// The toolbar pictures. Source: one picture a line, "<identifier> <source>" separated by
// blanks, blank lines and lines starting with "#" skipped; the source is an SVG file below
// the list's own folder (the user interface embeds and draws it). The identifiers are
// strictly ascending, entry 0 is 0 (the placeholder), and the glyphs of panels and dialogs
// (FirstGlyphId to FirstGlyphId + 32) close the list, all 33 of them. Layout: the
// identifiers as 32-bit little-endian values, nothing else.
constexpr uint32_t FirstGlyphId = 1000000000;
constexpr size_t GlyphCount = 33;

bool IsInsideFolder(const std::string& source)
{
    if (source.empty() || source[0] == '/')
        return false;
    std::istringstream parts(source);
    for (std::string part; std::getline(parts, part, '/');) {
        if (part == "..")
            return false;
    }
    return true;
}

TBytes CompilePictureList(const std::string& path, const std::string&)
{
    const size_t slash = path.rfind('/');
    const std::string folder = slash == std::string::npos ? "." : path.substr(0, slash);
    std::vector<uint32_t> ids;
    const std::vector<std::string> lines = SplitLines(ReadFile(path));
    for (size_t i = 0; i < lines.size(); ++i) {
        const int number = static_cast<int>(i + 1);
        std::istringstream fields(lines[i]);
        std::string idText, source, extra;
        if (!(fields >> idText) || idText[0] == '#')
            continue;
        if (!(fields >> source) || (fields >> extra))
            Fail(path, number, "expected an identifier and a source file");
        const uint32_t id = ReadLeadingNumber(idText, idText.size(), "identifier", path, number);
        if (ids.empty() && id != 0)
            Fail(path, number, "the first picture is the placeholder, identifier 0");
        if (!ids.empty() && id <= ids.back())
            Fail(path, number, "identifiers must be strictly ascending");
        if (id >= FirstGlyphId + GlyphCount)
            Fail(path, number,
                 "the glyphs " + std::to_string(FirstGlyphId) + " to " +
                     std::to_string(FirstGlyphId + GlyphCount - 1) +
                     " close the list; no identifier follows them");
        if (!IsInsideFolder(source))
            Fail(path, number, "the source \"" + source + "\" is not below the list's folder");
        std::error_code error;
        if (!std::filesystem::is_regular_file(folder + "/" + source, error))
            Fail(path, number, "the source \"" + source + "\" is not a file");
        ids.push_back(id);
    }
    if (ids.empty())
        Fail(path, 0, "no pictures: the placeholder, identifier 0, is missing");
    const auto glyphs = static_cast<size_t>(
        std::count_if(ids.begin(), ids.end(), [](uint32_t id) { return id >= FirstGlyphId; }));
    if (glyphs != GlyphCount)
        Fail(path, 0,
             "the list has " + std::to_string(glyphs) + " of the " + std::to_string(GlyphCount) +
                 " glyphs");
    TBytes table;
    for (const uint32_t id : ids)
        AppendUint32(table, id);
    return table;
}

// Each kind's compiler takes the source file and the resource's name.
const std::map<std::string, std::function<TBytes(const std::string&, const std::string&)>>
    Compilers = {
        { "data", CompileData },       { "indexed", CompileIndexedTexts }, { "menu", CompileMenu },
        { "hotkeys", CompileHotKeys }, { "pictures", CompilePictureList },
    };

struct TResource
{
    std::string Type;
    std::string Name;
    TBytes Bytes;
};

bool IsResourceName(const std::string& text)
{
    for (const char c : text) {
        const bool plain = (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
        if (!plain)
            return false;
    }
    return !text.empty();
}

std::vector<TResource> CompileList(const std::string& listPath, const std::string& folder)
{
    std::vector<TResource> resources;
    const std::vector<std::string> lines = SplitLines(ReadFile(listPath));
    for (size_t i = 0; i < lines.size(); ++i) {
        const int number = static_cast<int>(i + 1);
        std::istringstream fields(lines[i]);
        std::string type, name, kind, source, extra;
        if (!(fields >> type) || type[0] == '#')
            continue;
        if (!(fields >> name >> kind >> source) || (fields >> extra))
            Fail(listPath, number, "expected type, name, kind and source file");
        if (!IsResourceName(type) || !IsResourceName(name))
            Fail(listPath, number, "types and names are upper-case letters, digits and _");
        const auto compiler = Compilers.find(kind);
        if (compiler == Compilers.end())
            Fail(listPath, number, "unknown kind \"" + kind + "\"");
        for (const TResource& resource : resources) {
            if (resource.Type == type && resource.Name == name)
                Fail(listPath, number, "a second resource " + type + "/" + name);
        }
        resources.push_back({ type, name, compiler->second(folder + "/" + source, name) });
    }
    return resources;
}

std::string GenerateSource(const std::vector<TResource>& resources)
{
    std::ostringstream out;
    out << "// Generated by tools/rescomp from src/resources; do not edit.\n"
           "#include \"foundation/ResourceTable.h\"\n\n"
           "namespace {\n";
    for (size_t i = 0; i < resources.size(); ++i) {
        // A final zero keeps an empty resource's array valid; the size does not count it.
        out << "const uint8_t Resource" << i << "[] = {";
        const TBytes& bytes = resources[i].Bytes;
        for (size_t k = 0; k < bytes.size(); ++k)
            out << (k % 16 == 0 ? "\n    " : " ") << static_cast<unsigned>(bytes[k]) << ",";
        out << "\n    0\n};\n";
    }
    out << "} // namespace\n\n"
           "extern const TResourceEntry ResourceTable[] = {\n";
    for (size_t i = 0; i < resources.size(); ++i) {
        out << "    { \"" << resources[i].Type << "\", \"" << resources[i].Name << "\", Resource"
            << i << ", " << resources[i].Bytes.size() << " },\n";
    }
    out << "    { nullptr, nullptr, nullptr, 0 },\n};\n"
           "extern const size_t ResourceTableCount = "
        << resources.size() << ";\n";
    return out.str();
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 4 && argc != 6) {
        std::fprintf(stderr, "usage: rescomp <resource list> <source folder> "
                             "[<resource list> <source folder>] <output.cpp>\n");
        return 2;
    }
    const char* output = argv[argc - 1];
    try {
        std::vector<TResource> resources = CompileList(argv[1], argv[2]);
        if (argc == 6) {
            for (TResource& resource : CompileList(argv[3], argv[4])) {
                for (const TResource& earlier : resources) {
                    if (earlier.Type == resource.Type && earlier.Name == resource.Name)
                        Fail(argv[3], 0,
                             "a second resource " + resource.Type + "/" + resource.Name);
                }
                resources.push_back(std::move(resource));
            }
        }
        const std::string source = GenerateSource(resources);
        std::ofstream out(output, std::ios::binary | std::ios::trunc);
        out << source;
        out.close();
        if (!out)
            Fail(output, 0, "cannot be written");
    } catch (const std::exception& error) {
        std::fprintf(stderr, "rescomp: %s\n", error.what());
        std::remove(output);
        return 1;
    }
    return 0;
}
