#pragma once

#include <cstdint>
#include <string>

// Loads the options at start-up, saves them at shut-down and pushes changed options
// into the running program.
class TOptionsHolder
{
public:
    // The backup folder ("BackupFolder"), with a trailing separator.
    std::string BackupFolder;
};

// The one options holder of the program.
TOptionsHolder& GetOptionsHolder();
