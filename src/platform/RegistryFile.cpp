/*
 * Converts between the registry's text file and a tree of TRegistryKey nodes, and gives the tree
 * its case-insensitive lookups. ParseRegistryFile reads the text line by line: a bracketed header
 * builds its key path, creating parents, and makes that key current, and each value line after it
 * is stored in that key until the next header. FormatRegistryFile walks the tree depth first and
 * escapes key names with "%HH" and names and texts with backslash escapes, so parsing its output
 * rebuilds the same tree. Each key keeps both of its maps under the ASCII-folded name, so lookup,
 * creation and output order all go through FoldAscii.
 */
#include "platform/RegistryFile.h"

#include "platform/Utf8Sequence.h"

#include <cstdio>
#include <utility>

namespace {

// Only A to Z are lowered and every other byte stays as it is, so non-ASCII letters in different
// cases remain different names; a name stored once is found under any ASCII case.
std::string FoldAscii(std::string_view name)
{
    std::string folded(name);
    for (char& c : folded)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return folded;
}

// Both cases of digit are accepted, so "%1f" and "%1F" decode alike, while AppendHexByte always
// writes upper case.
int HexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// The byte of two hexadecimal digits at the start of the text, or -1.
int HexByte(std::string_view text)
{
    // Fewer than two characters left means the escape was cut off at the end of its text, as with
    // "\x4" just before the closing quote, and the caller treats the text as unreadable.
    if (text.size() < 2)
        return -1;
    const int high = HexValue(text[0]);
    const int low = HexValue(text[1]);
    return high < 0 || low < 0 ? -1 : high * 16 + low;
}

// The high nibble comes first: byte 0x1F with prefix "%" appends "%1F".
void AppendHexByte(std::string& out, std::string_view prefix, unsigned char byte)
{
    static const char digits[] = "0123456789ABCDEF";
    out += prefix;
    out += digits[byte >> 4];
    out += digits[byte & 15];
}

// Copies readable UTF-8 as it is. Control bytes and bytes outside well-formed UTF-8 go
// to the escape; so does printable ASCII, which the escape may leave to this function
// by returning false.
template <typename Escape>
void AppendReadable(std::string& out, std::string_view text, Escape escape)
{
    for (size_t i = 0; i < text.size();) {
        const auto byte = static_cast<unsigned char>(text[i]);
        const size_t length = Utf8SequenceLength(text, i);
        // A zero length marks bytes that are not well-formed UTF-8, so one byte goes to the escape
        // and the scan resumes at the next byte, and a bad lead byte never swallows good text
        // after it. Control bytes are escaped even when their length is 1, since a raw newline
        // would split the value's line.
        if (length == 0 || byte < 0x20 || byte == 0x7F) {
            escape(out, byte);
            ++i;
        } else if (length == 1 && escape(out, byte)) {
            ++i;
        } else {
            out.append(text.substr(i, length));
            i += length;
        }
    }
}

// Writes the form that TakeQuoted reads back: a tab becomes "\t", byte 0x01 becomes "\x01" and a
// quote becomes "\"", while other printable ASCII and well-formed UTF-8 pass unchanged.
void AppendQuoted(std::string& out, std::string_view text)
{
    out += '"';
    AppendReadable(out, text, [](std::string& out, unsigned char byte) {
        switch (byte) {
        case '\\':
            out += "\\\\";
            return true;
        case '"':
            out += "\\\"";
            return true;
        case '\r':
            out += "\\r";
            return true;
        case '\n':
            out += "\\n";
            return true;
        case '\t':
            out += "\\t";
            return true;
        default:
            if (byte >= 0x20 && byte < 0x7F)
                return false;
            AppendHexByte(out, "\\x", byte);
            return true;
        }
    });
    out += '"';
}

// Key names stand unquoted inside a header, so only "%" and unreadable bytes become "%HH"; "50%"
// is written "50%25", which DecodeKeyName turns back into "50%".
void AppendKeyName(std::string& out, std::string_view name)
{
    AppendReadable(out, name, [](std::string& out, unsigned char byte) {
        if (byte != '%' && byte >= 0x20 && byte < 0x7F)
            return false;
        AppendHexByte(out, "%", byte);
        return true;
    });
}

// Only spaces and tabs are trimmed, because ParseRegistryFile has already cut the line ends off.
std::string_view Trim(std::string_view text)
{
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
        text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t'))
        text.remove_suffix(1);
    return text;
}

// Reads a quoted, escaped text from the start of rest and moves rest past it.
std::optional<std::string> TakeQuoted(std::string_view& rest)
{
    if (rest.empty() || rest.front() != '"')
        return std::nullopt;
    std::string text;
    // The scan starts after the opening quote. The first unescaped quote ends the text and leaves
    // rest just after it, so ParseValueLine can go on to read "=" and the data that follow.
    for (size_t i = 1; i < rest.size(); ++i) {
        const char c = rest[i];
        if (c == '"') {
            rest.remove_prefix(i + 1);
            return text;
        }
        if (c != '\\') {
            text += c;
            continue;
        }
        // A backslash as the last character has nothing to escape, so the text is unreadable.
        if (++i == rest.size())
            return std::nullopt;
        switch (rest[i]) {
        case '\\':
        case '"':
            text += rest[i];
            break;
        case 'r':
            text += '\r';
            break;
        case 'n':
            text += '\n';
            break;
        case 't':
            text += '\t';
            break;
        case 'x': {
            const int byte = HexByte(rest.substr(i + 1));
            if (byte < 0)
                return std::nullopt;
            text += static_cast<char>(byte);
            // Steps past the first hex digit; the loop's own increment then passes the second.
            i += 2;
            break;
        }
        default:
            return std::nullopt;
        }
    }
    // Reaching the end of the line without a closing quote makes the text unreadable; it is not
    // taken as cut short.
    return std::nullopt;
}

// Exactly eight digits, as written: a line cut short must not read as a smaller number.
std::optional<uint32_t> ParseDword(std::string_view digits)
{
    if (digits.size() != 8)
        return std::nullopt;
    uint32_t value = 0;
    for (char c : digits) {
        const int digit = HexValue(c);
        if (digit < 0)
            return std::nullopt;
        // Each digit shifts in four bits, so eight digits fill exactly 32 bits and cannot
        // overflow.
        value = value << 4 | static_cast<uint32_t>(digit);
    }
    return value;
}

// Reads '"name"=dword:XXXXXXXX' or '"name"="text"', with spaces or tabs allowed around "=". A
// dword needs exactly eight digits up to the end of the trimmed line, and anything after a quoted
// text makes the line unreadable.
std::optional<TRegistryValue> ParseValueLine(std::string_view line)
{
    TRegistryValue value;
    std::optional<std::string> name = TakeQuoted(line);
    line = Trim(line);
    if (!name || line.empty() || line.front() != '=')
        return std::nullopt;
    value.Name = std::move(*name);
    line = Trim(line.substr(1));
    constexpr std::string_view dwordTag = "dword:";
    if (line.starts_with(dwordTag)) {
        const std::optional<uint32_t> dword = ParseDword(line.substr(dwordTag.size()));
        if (!dword)
            return std::nullopt;
        value.Type = RegistryValueType::Dword;
        value.Dword = *dword;
        return value;
    }
    std::optional<std::string> text = TakeQuoted(line);
    if (!text || !line.empty())
        return std::nullopt;
    value.Text = std::move(*text);
    return value;
}

// Applied to names after decoding, so a separator or an overlong name that came from escapes is
// still caught.
bool IsValidKeyName(std::string_view name)
{
    return name.size() <= MaxRegistryKeyNameBytes && name.find('\\') == std::string_view::npos;
}

// Every "%" must be followed by two hex digits; a lone or cut-off "%" makes the whole header
// unreadable.
std::optional<std::string> DecodeKeyName(std::string_view encoded)
{
    std::string name;
    for (size_t i = 0; i < encoded.size(); ++i) {
        if (encoded[i] != '%') {
            name += encoded[i];
            continue;
        }
        const int byte = HexByte(encoded.substr(i + 1));
        if (byte < 0)
            return std::nullopt;
        name += static_cast<char>(byte);
        i += 2;
    }
    return name;
}

// The path of a header's text; a decoded "\" is not a name but damage.
std::optional<TRegistryPath> ParseHeaderPath(std::string_view text)
{
    TRegistryPath path;
    // start may reach text.size() once so that a trailing name is still read; end + 1 then passes
    // the end and stops the loop. Empty parts are skipped, so "[]" and "[\]" both name the root.
    for (size_t start = 0; start <= text.size();) {
        size_t end = text.find('\\', start);
        if (end == std::string_view::npos)
            end = text.size();
        if (end > start) {
            std::optional<std::string> name = DecodeKeyName(text.substr(start, end - start));
            // The depth is checked before adding, so a path may hold exactly MaxRegistryKeyDepth
            // names.
            if (!name || !IsValidKeyName(*name) || path.size() == MaxRegistryKeyDepth)
                return std::nullopt;
            path.push_back(std::move(*name));
        }
        start = end + 1;
    }
    return path;
}

// path is one buffer shared by the whole recursion: each subkey appends its escaped name and
// resize takes it off again. The root's children get no leading "\". A key A holding only subkey B
// with values writes just "[A\B]", and parsing recreates A.
void FormatKey(const TRegistryKey& key, std::string& path, bool isRoot, std::string& out)
{
    // Parents without values of their own follow from their subkeys' paths.
    if (!key.Values().empty() || (key.SubKeys().empty() && !isRoot)) {
        out += "\n[";
        out += path;
        out += "]\n";
        for (const auto& [folded, value] : key.Values()) {
            AppendQuoted(out, value.Name);
            out += '=';
            if (value.Type == RegistryValueType::Dword) {
                char digits[16];
                // "%08x" pads with zeros to the eight lower-case digits that ParseDword requires,
                // so 31 is written "dword:0000001f"; with the tag and the NUL this needs 15 of the
                // 16 bytes.
                std::snprintf(digits, sizeof digits, "dword:%08x", value.Dword);
                out += digits;
            } else {
                AppendQuoted(out, value.Text);
            }
            out += '\n';
        }
    }
    for (const auto& [folded, subKey] : key.SubKeys()) {
        const size_t oldSize = path.size();
        if (!isRoot)
            path += '\\';
        AppendKeyName(path, subKey->Name());
        FormatKey(*subKey, path, false, out);
        path.resize(oldSize);
    }
}

} // namespace

const TRegistryKey* TRegistryKey::FindSubKey(std::string_view name) const
{
    const auto found = m_subKeys.find(FoldAscii(name));
    return found == m_subKeys.end() ? nullptr : found->second.get();
}

TRegistryKey* TRegistryKey::FindSubKey(std::string_view name)
{
    const auto found = m_subKeys.find(FoldAscii(name));
    return found == m_subKeys.end() ? nullptr : found->second.get();
}

// operator[] inserts an empty pointer for a new folded name, and only then is a key made with the
// case given here. A later call with a different case returns the existing key with its first
// name.
TRegistryKey& TRegistryKey::CreateSubKey(std::string_view name)
{
    std::unique_ptr<TRegistryKey>& subKey = m_subKeys[FoldAscii(name)];
    if (!subKey)
        subKey = std::make_unique<TRegistryKey>(std::string(name));
    return *subKey;
}

const TRegistryValue* TRegistryKey::FindValue(std::string_view name) const
{
    const auto found = m_values.find(FoldAscii(name));
    return found == m_values.end() ? nullptr : &found->second;
}

// try_emplace leaves an existing entry in place, and its stored name is moved into the new value,
// so setting "FLAGS" over "Flags" keeps the name "Flags" with the new data.
void TRegistryKey::SetValue(TRegistryValue value)
{
    const auto [found, inserted] = m_values.try_emplace(FoldAscii(value.Name));
    if (!inserted)
        value.Name = std::move(found->second.Name);
    found->second = std::move(value);
}

bool TRegistryKey::DeleteValue(std::string_view name)
{
    return m_values.erase(FoldAscii(name)) > 0;
}

std::optional<TRegistryPath> SplitRegistryPath(std::string_view path)
{
    TRegistryPath names;
    for (size_t start = 0; start <= path.size();) {
        size_t end = path.find('\\', start);
        if (end == std::string_view::npos)
            end = path.size();
        if (end > start) {
            // The limit counts bytes, and the depth is checked before adding, so exactly
            // MaxRegistryKeyDepth names are allowed.
            if (end - start > MaxRegistryKeyNameBytes || names.size() == MaxRegistryKeyDepth)
                return std::nullopt;
            names.emplace_back(path.substr(start, end - start));
        }
        start = end + 1;
    }
    return names;
}

// An empty path returns the root itself; the first missing name returns null.
const TRegistryKey* FindRegistryKey(const TRegistryKey& root, const TRegistryPath& path)
{
    const TRegistryKey* key = &root;
    for (const std::string& name : path) {
        key = key->FindSubKey(name);
        if (!key)
            return nullptr;
    }
    return key;
}

TRegistryKey* FindRegistryKey(TRegistryKey& root, const TRegistryPath& path)
{
    // Reuses the const walk; the result points into root, which the caller passed as non-const.
    return const_cast<TRegistryKey*>(FindRegistryKey(std::as_const(root), path));
}

// Existing keys along the path are reused, so a second call with the same path returns the same
// key.
TRegistryKey& CreateRegistryKey(TRegistryKey& root, const TRegistryPath& path)
{
    TRegistryKey* key = &root;
    for (const std::string& name : path)
        key = &key->CreateSubKey(name);
    return *key;
}

TRegistryKey ParseRegistryFile(std::string_view text, size_t* unreadableLines)
{
    size_t unreadable = 0;
    TRegistryKey root;
    if (text.starts_with("\xEF\xBB\xBF"))
        text.remove_prefix(3);
    // current is null before the first header and after an unreadable one, so value lines there
    // are still parsed, and counted when unreadable, but then dropped.
    TRegistryKey* current = nullptr;
    while (!text.empty()) {
        // A line ends at "\r\n", at a lone "\r" or at a lone "\n".
        const size_t end = text.find_first_of("\r\n");
        const std::string_view line = Trim(text.substr(0, end));
        if (end == std::string_view::npos)
            text = {};
        else
            text.remove_prefix(end + (text.substr(end).starts_with("\r\n") ? 2 : 1));

        if (line.empty() || line.front() == ';' || line.front() == '#')
            continue;
        if (line.front() == '[') {
            std::optional<TRegistryPath> path;
            if (line.size() >= 2 && line.back() == ']')
                path = ParseHeaderPath(line.substr(1, line.size() - 2));
            // A readable header that appears again later reopens the same key, so its values
            // merge, and a value repeated later wins.
            current = path ? &CreateRegistryKey(root, *path) : nullptr;
            if (!path)
                ++unreadable;
            continue;
        }
        std::optional<TRegistryValue> value = ParseValueLine(line);
        if (!value)
            ++unreadable;
        else if (current)
            current->SetValue(std::move(*value));
    }
    // The count is added, not assigned, so a caller can total several parses.
    if (unreadableLines)
        *unreadableLines += unreadable;
    return root;
}

std::string FormatRegistryFile(const TRegistryKey& root)
{
    // The comment line is skipped by ParseRegistryFile; an empty tree formats to this line alone.
    std::string out = "; Pelorind settings of the current user\n";
    std::string path;
    FormatKey(root, path, true, out);
    return out;
}
