/*
 * Routes a link target to the browser, the mail program or the desktop's file handling. OpenURL
 * trims the text and sends anything that is not an address, or has the file scheme, to
 * OpenFileTarget; an address with "@" and no "//" goes to OpenMailAddress, any other to
 * OpenWebAddress. ConfirmHarmfulOpening guards web addresses outside http, https and mailto, any
 * non-file scheme reaching OpenFileTarget, and every file not already open in the program.
 */
#include "documents/LinkOpening.h"

#include "documents/DocDispatcher.h"
#include "foundation/BrowserOpening.h"
#include "foundation/CodePages.h"
#include "foundation/Links.h"
#include "foundation/MessageDialog.h"
#include "model/Doc.h"
#include "platform/LinkOpener.h"

#include <filesystem>
#include <string>
#include <system_error>

namespace {

// Schemes whose targets the browser or the mail program show without running anything.
bool IsHarmlessScheme(std::u16string_view scheme)
{
    return scheme == u"http" || scheme == u"https" || scheme == u"mailto";
}

std::string MessageText(std::string_view pattern, std::u16string_view argument)
{
    // The argument is narrowed to the default code page before it fills %s.
    return FormatMessageText(pattern, { WideToAnsi(argument, GetDefaultCodePage()) });
}

bool ConfirmHarmfulOpening(std::u16string_view target)
{
    constexpr int32_t HarmfulFileQuestion = 15;
    const std::string question =
        MessageText("Opening %s\r\rSome files can contain viruses or otherwise be harmful to your "
                    "computer.\rIt is important to be certain that this file is from a trustworthy "
                    "source.\r\rWould you like to open this file?",
                    target);
    // Only a Yes answer opens; any other result of the dialog declines.
    return MessageDialogOptional(question, mtConfirm, HarmfulFileQuestion) == mrYes;
}

void OpenWebAddress(const std::u16string& target)
{
    const std::u16string address = AddHttpScheme(target);
    if (!IsHarmlessScheme(URLScheme(address)) && !ConfirmHarmfulOpening(address))
        return;
    OpenInBrowser(address);
}

void OpenMailAddress(const std::u16string& target)
{
    // A bare address gets the "MAILTO:" prefix; a failure to open is reported, never confirmed.
    const std::u16string address =
        URLScheme(target) == u"mailto" ? target : u"MAILTO:" + target;
    if (GetLinkOpener().OpenAddress(address) != TLinkOpenResult::Opened)
        ShowError("Error launching mail client.");
}

// A document of the program that is open already comes to the front.
bool ActivateOpenDocument(const std::filesystem::path& path)
{
    TDoc* doc = GetDocDispatcher().FindDoc(path.string());
    if (!doc)
        return false;
    doc->ActivateWindow();
    return true;
}

constexpr const char* UnableToOpenText =
    "Unable to open \"%s\".\rHyperlink might be associated with an obsolete file.";

void OpenFileTarget(const std::u16string& target)
{
    const std::u16string_view scheme = URLScheme(target);
    TLinkOpener& opener = GetLinkOpener();
    // Any scheme but file is confirmed before the desktop is asked to open it, and a failure shows
    // the obsolete-file message.
    if (!scheme.empty() && scheme != u"file") {
        // An address the browser would not recognise as one ("ftp://host" without a
        // dot in it) goes to the desktop all the same, once the user agrees.
        if (!ConfirmHarmfulOpening(target))
            return;
        if (opener.OpenAddress(target) != TLinkOpenResult::Opened)
            ShowError(MessageText(UnableToOpenText, target));
        return;
    }
    // A file URL becomes its path; an empty path ends quietly, with no error shown.
    const std::u16string pathText = scheme == u"file" ? PathOfFileURL(target) : target;
    if (pathText.empty())
        return;
    std::error_code error;
    // If the absolute path cannot be made, the path is used as written.
    std::filesystem::path path = std::filesystem::absolute(std::filesystem::path(pathText), error);
    if (error)
        path = std::filesystem::path(pathText);
    // A document open here comes forward without the question.
    if (ActivateOpenDocument(path))
        return;
    if (!ConfirmHarmfulOpening(target))
        return;
    if (opener.OpenFile(path.u16string()) != TLinkOpenResult::Opened)
        ShowError(MessageText(UnableToOpenText, target));
}

} // namespace

void OpenURL(std::u16string_view target)
{
    // Text that is empty after trimming opens nothing.
    const std::u16string text = TrimmedURL(target);
    if (text.empty())
        return;
    // A "file:" address names a file like a path does, whatever else it looks like.
    if (!LooksLikeURL(text) || URLScheme(text) == u"file") {
        OpenFileTarget(text);
        return;
    }
    const bool mail =
        text.find(u'@') != std::u16string::npos && text.find(u"//") == std::u16string::npos;
    if (mail)
        OpenMailAddress(text);
    else
        OpenWebAddress(text);
}
