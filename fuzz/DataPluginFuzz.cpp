// Feeds arbitrary bytes to the data-plugin reader as a file whose signature is always
// right, so that the element sequence is what gets exercised. Every element it accepts
// must lie inside the file, and reading each element's data as a nested list must either
// succeed or fail silently, never crash or stall.
#include "FuzzCheck.h"
#include "PluginFile.h"
#include "foundation/Abort.h"
#include "foundation/DataPlugin.h"
#include "foundation/MessageDialog.h"

#include <cstdint>
#include <string>

namespace {

constexpr uint32_t Signature = 0xAFE54C04;

// Nested lists are walked a few levels down; deeper data is only read.
void CheckList(const TDPElementList& list, TDataPlugin& plugin, int64_t start, int64_t end,
               int depth)
{
    int64_t pos = start;
    for (const TDPElement& element : list.Entries()) {
        Check(element.DataStart >= pos + 6 && element.DataStart <= element.DataEnd);
        Check(element.DataEnd <= end);
        Check(element.ElementName.size() == static_cast<size_t>(element.DataStart - pos - 6));
        Check(element.ReadAsString().size() == static_cast<size_t>(element.DataSize()));
        Check(list.Find(element.ElementName) != nullptr);
        pos = element.DataEnd;
        if (depth >= 4)
            continue;
        try {
            const TDPElementList nested(element.DataStart, element.DataEnd, plugin);
            CheckList(nested, plugin, element.DataStart, element.DataEnd, depth + 1);
        } catch (const EAbort&) {
        }
    }
    Check(pos == end);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    SetMessagesSuppressed(true);
    static const std::string fileName = PluginFileName("data_plugin_fuzz");
    if (!WritePluginFile(fileName, Signature, data, size))
        return 0;

    TDataPlugin plugin;
    if (plugin.Open(fileName, Signature))
        CheckList(*plugin.Elements(), plugin, 4, 4 + static_cast<int64_t>(size), 0);
    return 0;
}
