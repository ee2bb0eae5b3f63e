#pragma once

#include "foundation/DPElementList.h"
#include "foundation/Stream.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// A read-only container of named binary elements: a four-byte signature saying what kind
// of file it is, then a sequence of elements (length, kind, name, data), whose data may
// hold a further sequence. The file stays open while the elements are in use.
class TDataPlugin
{
public:
    // Opens the file and reads its top-level elements. A file that cannot be opened asks
    // Retry or Cancel until it opens or the user stops; a wrong signature, an element that
    // does not fit, or a file of 2 GiB or more is reported as invalid. On false the object
    // is only to be destroyed.
    bool Open(const std::string& fileName, uint32_t signature);

    const std::string& PluginPath() const { return m_pluginPath; }
    // The top-level elements; null until Open succeeds.
    const TDPElementList* Elements() const { return m_elements.get(); }

    // The stream every element list and element of this file reads through.
    TStream& PluginStream() { return *m_stream; }

private:
    std::string m_pluginPath;
    std::unique_ptr<TStream> m_stream;
    std::unique_ptr<TDPElementList> m_elements;
};

// The path to open for a data-plugin file: for a given path that does not exist, a file of
// the same name in the user data folder, else one the program ships (ShippedDataFolders).
std::string ResolveDataPluginPath(const std::string& path);
// The folders that hold the data plug-ins shipped with the program: "data" beside the
// program (a build, or a copy run from its folder) and "share/pelorind" beside the folder
// it is installed in.
std::vector<std::string> ShippedDataFolders();
