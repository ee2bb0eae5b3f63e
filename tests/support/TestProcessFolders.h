#pragma once

#include "support/TempDir.h"

#include <cstdlib>
#include <filesystem>
#include <string>

// Points the temporary folder (TMPDIR) and the XDG folders of one test process into a fresh
// folder of its own for the whole run, and fixes its keyboard layout. ctest runs the suites' tests as parallel processes
// whose temporary-name counters all start at 0: sharing one folder, a process could take a
// name another had just freed.
class TestProcessFolders
{
public:
    TestProcessFolders()
    {
        for (const char* name : { "tmp", "config", "data", "state", "cache", "runtime" })
            std::filesystem::create_directories(m_root.Path() / name);
        std::filesystem::permissions(m_root.Path() / "runtime", std::filesystem::perms::owner_all,
                                     std::filesystem::perm_options::replace);
        ::setenv("TMPDIR", m_root.File("tmp").c_str(), 1);
        ::setenv("XDG_CONFIG_HOME", m_root.File("config").c_str(), 1);
        ::setenv("XDG_DATA_HOME", m_root.File("data").c_str(), 1);
        ::setenv("XDG_STATE_HOME", m_root.File("state").c_str(), 1);
        ::setenv("XDG_CACHE_HOME", m_root.File("cache").c_str(), 1);
        ::setenv("XDG_RUNTIME_DIR", m_root.File("runtime").c_str(), 1);
        // Typing takes its language from the active keyboard layout: every run gets the
        // same one, whatever desktop or locale it happens to run in.
        ::unsetenv("DISPLAY");
        ::setenv("XKB_DEFAULT_LAYOUT", "us", 1);
        ::unsetenv("XKB_DEFAULT_VARIANT");
    }
    TestProcessFolders(const TestProcessFolders&) = delete;
    TestProcessFolders& operator=(const TestProcessFolders&) = delete;

private:
    TempDir m_root;
};
