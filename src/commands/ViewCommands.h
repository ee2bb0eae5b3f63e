#pragma once

#include "commands/CommandExecutors.h"

#include <cstdint>

// Shows or hides the Duvave Zidu's window; checked while it shows.
inline constexpr int32_t cmDuvaveZiduWindow = 6400;
inline constexpr int32_t cmShowZoomDialog = 6200;
inline constexpr int32_t cmFullScreenMode = 7000;
inline constexpr int32_t cmCloseHeaderFooter = 7410;
inline constexpr int32_t cmShowPreviousHeaderFooter = 7400;
inline constexpr int32_t cmShowNextHeaderFooter = 7401;
inline constexpr int32_t cmDraftView = 8100;
inline constexpr int32_t cmPrintLayoutView = 8101;
inline constexpr int32_t cmDraftWrappedView = 8102;
inline constexpr int32_t cmSpotlight = 8120;
inline constexpr int32_t cmSpotlightSettings = 8121;
inline constexpr int32_t cmCloseSpotlight = 8122;

// The View commands (6000-8999): display switches, toolbars and Document Bar, zoom,
// the Control Board, full screen, header and footer editing, view modes, white space
// and the Spotlight. Most change the options record; the main window applies them at
// its refresh, which every command here asks for at once.
class TViewCommands : public TCommandExecutor
{
public:
    bool Handles(int32_t commandId) const override;
    void Execute(TCommandManager& manager, int32_t commandId) override;
};
