/*
 * Maps the Help commands to actions: the help contents, the hot-key topic, the About box, and web
 * pages that WebLinkPage looks up and the help manager opens.
 */
#include "commands/HelpCommands.h"

#include "foundation/CommandNumbers.h"
#include "services/HelpManager.h"
#include "services/SoundManager.h"

#include <array>

namespace {

// By command from cmHomeSite on: home site, latest news, the program on Facebook, Twitter and YouTube, and the tips.
constexpr std::array<std::string_view, 6> WebLinks = {
    "home.htm", "news.htm", "community.htm#facebook", "community.htm#twitter",
    "community.htm#youtube", "tips.htm",
};

constexpr int32_t AboutBoxSound = 9000;

} // namespace

std::string_view THelpCommands::WebLinkPage(int32_t commandId)
{
    if (commandId == cmTechnicalSupport)
        return "support.htm";
    if (commandId >= cmHomeSite &&
        commandId < cmHomeSite + static_cast<int32_t>(WebLinks.size()))
        return WebLinks[static_cast<size_t>(commandId - cmHomeSite)];
    return {};
}

bool THelpCommands::Handles(int32_t commandId) const
{
    // The About command counts as handled only while the box exists, so it stays disabled until
    // the user interface installs one.
    if (commandId == cmAbout)
        return GetHelpDialogServices().HasAboutBox();
    return commandId == cmHelpContents || commandId == cmHelpHotKeys ||
           !WebLinkPage(commandId).empty();
}

void THelpCommands::Execute(TCommandManager& /*manager*/, int32_t commandId)
{
    if (commandId == cmHelpContents) {
        HelpManager().ShowContents();
    } else if (commandId == cmHelpHotKeys) {
        // The command id itself serves as the help topic id.
        HelpManager().ShowTopic(commandId);
    } else if (commandId == cmAbout) {
        if (!GetHelpDialogServices().HasAboutBox())
            return;
        PlayEventSound(AboutBoxSound);
        GetHelpDialogServices().ShowAboutBox();
    } else if (const std::string_view page = WebLinkPage(commandId); !page.empty()) {
        HelpManager().OpenPage(page);
    }
}
