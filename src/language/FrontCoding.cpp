/*
 * Expands and writes front-coded text, where a leading byte in the code range replaces a prefix
 * shared with the same field, or the previous word, of the line before. Each expander and coder
 * carries that previous field from line to line, so a line can only be read after all the lines
 * before it, in order from the first. The coders compare raw input fields and the expanders
 * compare expanded ones, which agree whenever expansion restores each field exactly.
 */
#include "language/FrontCoding.h"

#include <stdexcept>
#include <string_view>

namespace {

bool IsFrontCode(char byte)
{
    const auto value = static_cast<uint8_t>(byte);
    return value >= FrontCodeFirst && value <= FrontCodeLast;
}

// The field with its abbreviation expanded against the field before.
std::string ExpandField(std::string_view field, std::string_view before)
{
    // An empty field, or one without a leading code byte, is returned as it stands.
    if (field.empty() || !IsFrontCode(field[0]))
        return std::string(field);
    // Example: byte 17 gives 17 - 14 + 1 = 4 shared characters, so 17 followed by "ed" after
    // "walking" expands to "walked"; substr takes less when before is shorter.
    const size_t shared = static_cast<uint8_t>(field[0]) - FrontCodeFirst + 1;
    std::string expanded(before.substr(0, shared));
    expanded += field.substr(1);
    return expanded;
}

// The field abbreviated against the field before, when that saves a byte.
std::string AbbreviateField(std::string_view field, std::string_view before)
{
    if (!field.empty() && IsFrontCode(field[0]))
        throw std::invalid_argument("a field begins with a front-coding byte");
    size_t shared = 0;
    // shared stops at FrontCodeMaxShared (18), at the end of before, at the first difference, or
    // one short of the field's end, so the field keeps at least one character of its own.
    while (shared < FrontCodeMaxShared && shared + 1 < field.size() && shared < before.size() &&
           field[shared] == before[shared])
        ++shared;
    // Sharing fewer than two characters would save nothing, since the code byte itself takes one.
    if (shared < 2)
        return std::string(field);
    // The inverse of ExpandField: 4 shared characters become byte 14 + 4 - 1 = 17.
    std::string abbreviated(1, static_cast<char>(FrontCodeFirst + shared - 1));
    abbreviated += field.substr(shared);
    return abbreviated;
}

} // namespace

std::vector<std::string> ExpandFrontCodedPairs(std::span<const std::string> lines)
{
    std::vector<std::string> expanded;
    expanded.reserve(lines.size());
    std::string key;
    std::string value;
    for (const std::string& line : lines) {
        const size_t tab = line.find('\t');
        const std::string_view text(line);
        // With no TAB, substr takes the whole line as the key; the key is read against the
        // previous expanded key.
        key = ExpandField(text.substr(0, tab), key);
        if (tab == std::string::npos) {
            // A key-only line resets the value, so the next value is read against an empty one, as
            // FrontCodePairs writes it.
            value.clear();
            expanded.push_back(key);
            continue;
        }
        value = ExpandField(text.substr(tab + 1), value);
        expanded.push_back(key + '\t' + value);
    }
    return expanded;
}

std::vector<std::string> ExpandFrontCodedCommaLists(std::span<const std::string> lines)
{
    std::vector<std::string> expanded;
    expanded.reserve(lines.size());
    std::string word;
    for (const std::string& line : lines) {
        std::string joined;
        size_t start = 0;
        while (true) {
            const size_t comma = line.find(',', start);
            // An empty word between commas expands to empty and becomes the word the next one is
            // read against; word is not reset between lines.
            word = ExpandField(std::string_view(line).substr(start, comma - start), word);
            joined += word;
            if (comma == std::string::npos)
                break;
            joined += ',';
            start = comma + 1;
        }
        expanded.push_back(std::move(joined));
    }
    return expanded;
}

std::string FrontCodePairs(std::span<const std::string> lines)
{
    std::string text;
    std::string_view key;
    std::string_view value;
    bool first = true;
    for (const std::string& line : lines) {
        if (!first)
            text += '\n';
        const size_t tab = line.find('\t');
        const std::string_view lineKey = std::string_view(line).substr(0, tab);
        text += AbbreviateField(lineKey, key);
        // The views point into the input lines, which outlive the loop.
        key = lineKey;
        if (tab != std::string::npos) {
            const std::string_view lineValue = std::string_view(line).substr(tab + 1);
            text += '\t';
            text += AbbreviateField(lineValue, value);
            value = lineValue;
        } else {
            value = {};
        }
        first = false;
    }
    return text;
}

std::string FrontCodeCommaLists(std::span<const std::string> lines)
{
    std::string text;
    std::string_view before;
    for (size_t i = 0; i < lines.size(); ++i) {
        if (i > 0)
            text += '\n';
        const std::string_view line = lines[i];
        size_t start = 0;
        while (true) {
            const size_t comma = line.find(',', start);
            const std::string_view word = line.substr(start, comma - start);
            text += AbbreviateField(word, before);
            before = word;
            if (comma == std::string_view::npos)
                break;
            text += ',';
            start = comma + 1;
        }
    }
    return text;
}
