#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// The program's help: HTML pages, by default a folder of them installed with the program,
// or a web site when the build names one. Windows ask for a help context id; the help
// manager finds the page of that id in the help index and opens it in the browser.
class THelpManager
{
public:
    // The program's help index and help location.
    THelpManager();
    // Another index (the indexed-text layout of the program's table) and base address (the
    // folder's or site's address, ending in "/"); for tests.
    THelpManager(std::span<const uint8_t> index, std::u16string base, bool localFolder);
    virtual ~THelpManager() = default;

    // Opens the help page of a help context id; an id the index does not hold does nothing.
    virtual void ShowTopic(int32_t id);
    // Opens the help's contents: the folder's index page, or the site's base address.
    void ShowContents();
    // Opens a page of the help (a file name, with an optional "#" and place) and sounds the
    // help event. Within three seconds of the last opening nothing happens: a key held down
    // or pressed twice opens one browser tab, not several.
    void ShowPage(std::string_view page);
    // Opens a page of the help location at once, without the help event's sound or the
    // three-second guard: for the Help menu's web links.
    void OpenPage(std::string_view page) const;

    // The page of a help context id; empty when the index does not hold it.
    std::string PageOf(int32_t id) const;
    // The full address of a page; the empty page is the contents.
    std::u16string PageAddress(std::string_view page) const;

    // What sounds an event (PlayEventSound); tests listen in.
    using TEventSound = void (*)(int32_t eventId);
    void SetEventSound(TEventSound sound) { m_eventSound = sound; }

private:
    std::vector<uint8_t> m_index;
    std::u16string m_base;
    bool m_localFolder { false };
    TEventSound m_eventSound;
    bool m_opened { false };
    int64_t m_lastOpening { 0 };
};

// The single help manager.
THelpManager& HelpManager();
// Puts another help manager in its place (a test's); nullptr restores the program's own.
void SetHelpManager(THelpManager* manager);

// The file:// address of a folder (a path ending in "/"), its bytes outside the unreserved
// set percent-encoded, so that blanks and "#" in a path stay part of the path.
std::u16string FolderAddress(std::string_view folder);

// The help folder installed with the program: the program's folder's "help/" (a copy run from
// its build folder or from a removable drive), else the data folder the installation put
// beside the program; the first that holds the contents page. Empty when neither does.
std::string FindHelpFolder(std::string_view programFolder);
