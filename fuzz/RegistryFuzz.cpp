// Feeds arbitrary bytes to the reader of the registry file. Whatever it reads, written
// out and read again, must give the same file: no text, name or key is changed or lost
// by its escapes, and no damage makes the reader crash or stall.
#include "FuzzCheck.h"
#include "platform/RegistryFile.h"

#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const std::string once = FormatRegistryFile(ParseRegistryFile(bytes));
    Check(FormatRegistryFile(ParseRegistryFile(once)) == once);

    if (const std::optional<TRegistryPath> path = SplitRegistryPath(bytes)) {
        TRegistryKey root;
        CreateRegistryKey(root, *path)
            .SetValue({ std::string(bytes), RegistryValueType::String, 0, std::string(bytes) });
        const TRegistryKey reread = ParseRegistryFile(FormatRegistryFile(root));
        const TRegistryKey* key = FindRegistryKey(reread, *path);
        Check(key && key->FindValue(bytes) && key->FindValue(bytes)->Text == bytes);
    }
    return 0;
}
