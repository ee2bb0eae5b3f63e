#pragma once

#include <cstdint>

// The program's help. Windows ask for a help context id; the help manager finds the
// page of that id and opens it.
class THelpManager
{
public:
    virtual ~THelpManager() = default;

    // Opens the help page of a help context id.
    // Stand-in until the help pages are built: nothing opens.
    virtual void ShowTopic(int32_t id);
};

// The single help manager.
THelpManager& HelpManager();
// Puts another help manager in its place (a test's); nullptr restores the program's own.
void SetHelpManager(THelpManager* manager);
