#pragma once

#include "foundation/ProgramFolders.h"
#include "foundation/TempFiles.h"
#include "support/TempDir.h"

#include <array>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

// Points the user's folders (HOME, XDG_CONFIG_HOME, XDG_DATA_HOME, XDG_STATE_HOME) and the
// system's temporary folder (TMPDIR) into a fresh temporary folder for one test, and puts
// them back afterwards, so that code which creates folders for the user writes nowhere else. The program's record
// of its folders is forgotten both times: neither this test nor the next one in the process
// finds a folder of the other's.
class IsolatedUserFolders
{
public:
    IsolatedUserFolders()
    {
        for (size_t i = 0; i < Variables.size(); ++i) {
            const char* value = std::getenv(Variables[i]);
            if (value)
                m_saved[i] = value;
        }
        for (const std::string& folder : { Home(), Config(), Data(), State(), Temp() })
            std::filesystem::create_directories(folder);
        ::setenv("HOME", Home().c_str(), 1);
        ::setenv("XDG_CONFIG_HOME", Config().c_str(), 1);
        ::setenv("XDG_DATA_HOME", Data().c_str(), 1);
        ::setenv("XDG_STATE_HOME", State().c_str(), 1);
        ::setenv("TMPDIR", Temp().c_str(), 1);
        ForgetProgramFolders();
    }
    IsolatedUserFolders(const IsolatedUserFolders&) = delete;
    IsolatedUserFolders& operator=(const IsolatedUserFolders&) = delete;
    ~IsolatedUserFolders()
    {
        for (size_t i = 0; i < Variables.size(); ++i) {
            if (m_saved[i])
                ::setenv(Variables[i], m_saved[i]->c_str(), 1);
            else
                ::unsetenv(Variables[i]);
        }
        ForgetProgramFolders();
    }

    const TempDir& Root() const { return m_root; }
    std::string Home() const { return m_root.File("home"); }
    std::string Config() const { return m_root.File("config"); }
    std::string Data() const { return m_root.File("data"); }
    std::string State() const { return m_root.File("state"); }
    std::string Temp() const { return m_root.File("tmp"); }
    std::string Documents() const { return Home() + "/Documents"; }

private:
    static void ForgetProgramFolders()
    {
        ClearProgramFolderCache();
        ClearTempFolderCache();
    }

    static constexpr std::array<const char*, 5> Variables { "HOME", "XDG_CONFIG_HOME",
                                                            "XDG_DATA_HOME", "XDG_STATE_HOME",
                                                            "TMPDIR" };

    TempDir m_root;
    std::array<std::optional<std::string>, 5> m_saved;
};
