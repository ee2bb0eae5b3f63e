#pragma once

#include "foundation/ProgramFolders.h"
#include "foundation/ProgramPaths.h"
#include "foundation/TempFiles.h"
#include "support/IsolatedUserFolders.h"

#include <gtest/gtest.h>

// A test whose user folders and temporary folder lie in its own temporary folder, with the
// program's folder caches cleared before and after, and the program's paths put back.
class ProgramEnvironmentTest : public ::testing::Test
{
protected:
    ProgramEnvironmentTest() : m_savedPaths(GetProgramPaths())
    {
        // Wherever the tests run from, they start as an installed copy.
        TProgramPaths installed = m_savedPaths;
        installed.Portable = false;
        SetProgramPaths(installed);
        ClearCaches();
    }
    ~ProgramEnvironmentTest() override
    {
        SetProgramPaths(m_savedPaths);
        ClearCaches();
    }

    // Runs as if the program lay in "Pelorind/" on a removable drive mounted at the folder.
    void UsePortableDrive(const std::string& drive)
    {
        TProgramPaths paths;
        paths.Folder = drive + "/Pelorind/";
        paths.File = paths.Folder + "pelorind";
        paths.Drive = drive;
        paths.Portable = true;
        SetProgramPaths(paths);
        ClearCaches();
    }

    static void ClearCaches()
    {
        ClearProgramFolderCache();
        ClearTempFolderCache();
    }

    IsolatedUserFolders m_folders;

private:
    TProgramPaths m_savedPaths;
};
