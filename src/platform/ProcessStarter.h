#pragma once

#include <string>
#include <vector>

// Starts other programs, detached from this one: the program file and its arguments as a
// list, never through a shell, so no argument is ever read as a command.
class TProcessStarter
{
public:
    virtual ~TProcessStarter() = default;
    // False when the program could not be started.
    virtual bool StartDetached(const std::string& program,
                               const std::vector<std::string>& arguments) = 0;
};

// The starter in use: the one set by SetProcessStarter, else the system's.
TProcessStarter& GetProcessStarter();
// Replaces the starter (tests); nullptr brings the system's back.
void SetProcessStarter(TProcessStarter* starter);
