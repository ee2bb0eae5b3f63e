#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

class TDataPlugin;

// One named element of a data-plugin file. Its data is read on demand through the
// plug-in's shared stream, which every read positions first.
class TDPElement
{
public:
    explicit TDPElement(TDataPlugin& plugin) : Plugin(&plugin) {}

    int32_t DataSize() const { return DataEnd - DataStart; }
    // Moves the plug-in's stream to the first data byte.
    void SeekData() const;
    // Reads the data, at most the buffer's size; returns the number of bytes read.
    size_t ReadData(std::span<char> buffer) const;
    // The data whole; shorter when the file ends early.
    std::string ReadAsString() const;

    std::string ElementName;
    uint8_t ElementKind { 0 };
    int32_t DataStart { 0 }; // file offset of the first data byte
    int32_t DataEnd { 0 };   // file offset one past the element's last byte
    TDataPlugin* Plugin { nullptr };
};
