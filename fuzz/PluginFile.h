#pragma once

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

// Writes a fuzz input as a data-plugin file whose signature is always right, so that
// what follows it is what gets exercised; one file per process, named by the target.
// False when the file cannot be written.
inline bool WritePluginFile(const std::string& fileName, uint32_t signature, const uint8_t* data,
                            size_t size)
{
    std::FILE* file = std::fopen(fileName.c_str(), "wb");
    if (!file)
        return false;
    const uint8_t bytes[4] = { static_cast<uint8_t>(signature), static_cast<uint8_t>(signature >> 8),
                               static_cast<uint8_t>(signature >> 16), static_cast<uint8_t>(signature >> 24) };
    std::fwrite(bytes, 1, 4, file);
    std::fwrite(data, 1, size, file);
    return std::fclose(file) == 0;
}

// The temporary folder's file for this process.
inline std::string PluginFileName(const std::string& target)
{
    const char* folder = std::getenv("TMPDIR");
    return std::string(folder && *folder ? folder : "/tmp") + "/" + target + "." +
           std::to_string(getpid());
}
