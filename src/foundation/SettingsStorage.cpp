#include "foundation/SettingsStorage.h"

#include "foundation/CodePages.h"
#include "foundation/HexText.h"
#include "foundation/MessageDialog.h"

#include <algorithm>
#include <cstdio>
#include <set>

namespace {

constexpr size_t LongStringChunkSize = 512;

// Chunks missing from the middle of a long string add nothing, but after this many in
// a row the rest count as missing too: a damaged "Count" near 2^31 must not keep the
// reader busy with billions of look-ups.
constexpr int32_t MaxMissingChunksInARow = 64;

// No stored text can equal it: registry texts end at their first NUL character.
const std::string& AbsentMarker()
{
    static const std::string marker(1, '\0');
    return marker;
}

bool IsBlankOrControl(char c)
{
    return static_cast<unsigned char>(c) <= 32;
}

// Cuts only between two characters above the blank, so that no chunk starts or ends
// with a blank or control character that a store or an editor might trim.
std::vector<std::string_view> CutIntoChunks(std::string_view text)
{
    std::vector<std::string_view> chunks;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = std::min(start + LongStringChunkSize, text.size());
        while (end < text.size() &&
               (IsBlankOrControl(text[end - 1]) || IsBlankOrControl(text[end])))
            ++end;
        chunks.push_back(text.substr(start, end - start));
        start = end;
    }
    return chunks;
}

} // namespace

bool TSettingsStorage::SectionExists(std::string_view section) const
{
    return false;
}

void TSettingsStorage::OpenSection(std::string_view section) {}

bool TSettingsStorage::ReadBool(std::string_view name, bool defaultValue) const
{
    return defaultValue;
}

int32_t TSettingsStorage::ReadInteger(std::string_view name, int32_t min, int32_t max,
                                      int32_t defaultValue) const
{
    return defaultValue;
}

std::string TSettingsStorage::ReadString(std::string_view name, std::string_view defaultValue) const
{
    return std::string(defaultValue);
}

void TSettingsStorage::WriteBool(std::string_view name, bool value) {}

void TSettingsStorage::WriteInteger(std::string_view name, int32_t value) {}

void TSettingsStorage::WriteString(std::string_view name, std::string_view value) {}

std::u16string TSettingsStorage::ReadWideString(std::string_view name,
                                                std::u16string_view defaultValue) const
{
    const std::string text = ReadString(name, AbsentMarker());
    return text == AbsentMarker() ? std::u16string(defaultValue) : Utf8ToWide(text);
}

void TSettingsStorage::WriteWideString(std::string_view name, std::u16string_view value)
{
    WriteString(name, WideToUtf8(value));
}

std::string TSettingsStorage::ReadLongString(std::string_view name, std::string_view defaultValue)
{
    OpenSection(name);
    const int32_t count = ReadInteger("Count", -1, INT32_MAX, -1);
    if (count == -1)
        return std::string(defaultValue);
    std::string text;
    int32_t missingInARow = 0;
    for (int32_t i = 0; i < count && missingInARow < MaxMissingChunksInARow; ++i) {
        const std::string chunk = ReadString(std::to_string(i), AbsentMarker());
        if (chunk == AbsentMarker()) {
            ++missingInARow;
            continue;
        }
        missingInARow = 0;
        text += chunk;
    }
    return text;
}

void TSettingsStorage::WriteLongString(std::string_view name, std::string_view value)
{
    OpenSection(name);
    const std::vector<std::string_view> chunks = CutIntoChunks(value);
    WriteInteger("Count", static_cast<int32_t>(chunks.size()));
    for (size_t i = 0; i < chunks.size(); ++i)
        WriteString(std::to_string(i), chunks[i]);
}

std::vector<uint8_t> TSettingsStorage::ReadBinary(std::string_view name)
{
    return HexToBytes(ReadLongString(name, {}));
}

void TSettingsStorage::WriteBinary(std::string_view name, std::span<const uint8_t> data)
{
    WriteLongString(name, BytesToHex(data));
}

void ReportSettingsFileSetAside(const std::string& fileName, const std::string& keptAs)
{
    static std::set<std::string> reported;
    if (!reported.insert(keptAs).second)
        return;
    const std::string text = FormatMessageText(
        "The settings file \"%s\" is damaged and could not be read. It has been kept as "
        "\"%s\", and Pelorind starts with its default settings.",
        { fileName, keptAs });
    std::fprintf(stderr, "%s\n", text.c_str());
    QueueMessage(text, mtWarning, ButtonSet({ mbOK }), NotOptional);
}
