/*
 * Hands the address to the platform's link opener; only when that reports Failed is the address
 * copied to the clipboard and an error shown that names it.
 */
#include "foundation/BrowserOpening.h"

#include "foundation/CodePages.h"
#include "foundation/MessageDialog.h"
#include "platform/LinkOpener.h"

bool OpenInBrowser(const std::u16string& address)
{
    TLinkOpener& opener = GetLinkOpener();
    // Any result other than Failed counts as opened, so the user sees no message.
    if (opener.OpenAddress(address) != TLinkOpenResult::Failed)
        return true;
    opener.CopyToClipboard(address);
    ShowError(FormatMessageText("Error launching Web browser.\rYou might wish to visit this URL "
                                "manually:\r\r%s\r\rPelorind has placed this URL onto the "
                                "clipboard.",
                                { WideToAnsi(address, GetDefaultCodePage()) }));
    return false;
}
