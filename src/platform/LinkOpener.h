#pragma once

#include <string>

// Hands web addresses, mail addresses and files to the desktop, which opens each with
// the program the user chose for it. Tests replace the desktop with an opener of their
// own that records what it was asked to open.

enum class TLinkOpenResult
{
    Opened,
    NotFound, // a file that does not exist
    Failed,   // the desktop could not open it
};

class TLinkOpener
{
public:
    virtual ~TLinkOpener() = default;
    // A complete address with its scheme ("http://...", "MAILTO:...", "ftp://...").
    virtual TLinkOpenResult OpenAddress(const std::u16string& address) = 0;
    // A path of the file system, absolute.
    virtual TLinkOpenResult OpenFile(const std::u16string& path) = 0;
    // Puts text on the clipboard, for an address the user must open by hand.
    virtual void CopyToClipboard(const std::u16string& text) = 0;
};

// The opener in force: the one set last, else the desktop's.
TLinkOpener& GetLinkOpener();
// Replaces the opener; nullptr brings back the desktop's. The caller keeps ownership
// and must reset it before the opener goes away.
void SetLinkOpener(TLinkOpener* opener);
