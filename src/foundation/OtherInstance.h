#pragma once

#include "platform/InstanceChannel.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// Finding another running instance of the program, and handing it the documents of the command
// line so that a second start ends at once.

// What the other instance must be able to do.
enum TOtherInstanceMode : uint8_t
{
    oiAny = 0,      // any running instance
    oiCanOpen = 1,  // one that can take documents now, to open them
    oiCanPrint = 2, // the same, to print them
    oiTestCopy = 3, // a test copy that neither loads nor saves settings
};

// The first running instance, oldest first, that qualifies for the mode; nullptr when none.
std::unique_ptr<TInstancePeer> FindOtherInstance(TInstanceChannel& channel, uint8_t mode);
// Whether one runs, over the channel in force.
bool FindOtherInstance(uint8_t mode);

// Hands the command-line documents to a running instance that can take them, in their order:
// to open them, or to print them when the command line asks for printing without "pt" and
// "npd". Returns true when the other instance took every one: the start-up then ends this
// process. Otherwise `keepHere` receives the documents this instance must open or print itself:
// all of them when nothing was handed over, else those the other instance refused or could not
// be reached for. A document it tried and failed to open is not kept: it has told the user.
bool HandOverToRunningInstance(TInstanceChannel& channel, std::vector<std::string>& keepHere);
// Over the channel in force.
bool HandOverToRunningInstance(std::vector<std::string>& keepHere);
