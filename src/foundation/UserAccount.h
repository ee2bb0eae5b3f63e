#pragma once

#include <string>
#include <vector>

// The user's login name: the default author of documents; empty when the system
// names none.
std::string GetUserNameText();

// Whether the program runs with raised rights: as the administrator (root).
bool IsProcessElevated();

// Does nothing: there are no raised rights to restart with here, and what needed them
// (file associations, removing a copy of the program) is done per user without them.
void RestartElevated();

// The program to start when this program ends (an installer, this program again with
// other options): its file and its arguments, one string each.
struct TPendingProgram
{
    std::string Path;
    std::vector<std::string> Arguments;
};

// Registers the program to start at exit, replacing any registered before; an empty path
// clears it.
void SetPendingProgram(const TPendingProgram& program);
const TPendingProgram& GetPendingProgram();

// Starts the registered program, if any, detached and without a shell; a path enclosed in
// double quotation marks is taken without them. Nothing is reported when it cannot start.
void RunPendingProgram();
