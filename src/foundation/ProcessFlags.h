#pragma once

// Switches of the whole process that start-up, the main window and shut-down share.
struct TProcessFlags
{
    // Set until the main window has handled its start-up notices: meanwhile its timers
    // and idle work do nothing.
    bool StartingUp { true };
    // The filesystem that holds the program is going away: the close query accepts at
    // once, and nothing is started or restarted at exit.
    bool ProgramDriveLeaving { false };
    // That filesystem is gone: nothing is written to it at exit.
    bool ProgramDriveRemoved { false };
};

TProcessFlags& GetProcessFlags();
