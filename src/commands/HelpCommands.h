#pragma once

#include "commands/CommandExecutors.h"
#include "foundation/ServiceTable.h"

#include <string_view>

// The About box that the About command shows. The user interface fills the table at
// start-up; until it does, the box is absent and the command stays disabled.
class THelpDialogServices
{
public:
    virtual ~THelpDialogServices() = default;

    virtual bool HasAboutBox() const { return false; }
    // Shows the About box and waits until the user closes it.
    virtual void ShowAboutBox() {}
};

inline THelpDialogServices& GetHelpDialogServices()
{
    return ServiceTable<THelpDialogServices>();
}

// nullptr puts back the absent box.
inline void SetHelpDialogServices(THelpDialogServices* services)
{
    SetServiceTable(services);
}

// The Help commands (100000-102999): the help's contents and pages, the program's web
// pages, the update check and the About box. The web pages lie where the help does: pages
// of the help folder installed with the program, or of the help's web site.
// The update check is not built: it stays unhandled, and says so.
class THelpCommands : public TCommandExecutor
{
public:
    bool Handles(int32_t commandId) const override;
    void Execute(TCommandManager& manager, int32_t commandId) override;

    // The help page that a web-link command (101120-101125) or Technical Support opens;
    // empty for any other command.
    static std::string_view WebLinkPage(int32_t commandId);
};
