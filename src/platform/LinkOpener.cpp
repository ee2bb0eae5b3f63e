/*
 * Implements the desktop opener with Qt: addresses and files go to QDesktopServices and text goes
 * to the clipboard. GetLinkOpener returns the opener set by SetLinkOpener, or else one static
 * desktop opener.
 */
#include "platform/LinkOpener.h"

#include "platform/Application.h"

#include <QClipboard>
#include <QDesktopServices>
#include <QFileInfo>
#include <QGuiApplication>
#include <QString>
#include <QUrl>

namespace {

QString ToQString(const std::u16string& text)
{
    return QString::fromUtf16(text.data(), static_cast<qsizetype>(text.size()));
}

class TDesktopLinkOpener : public TLinkOpener
{
public:
    TLinkOpenResult OpenAddress(const std::u16string& address) override
    {
        // Tolerant parsing still requires a scheme, so a bare host name without one is Failed
        // before the desktop is asked.
        const QUrl url(ToQString(address), QUrl::TolerantMode);
        // Without its user interface the program has no desktop to hand links to.
        if (!url.isValid() || url.scheme().isEmpty() || !HasUserInterface())
            return TLinkOpenResult::Failed;
        return QDesktopServices::openUrl(url) ? TLinkOpenResult::Opened : TLinkOpenResult::Failed;
    }

    TLinkOpenResult OpenFile(const std::u16string& path) override
    {
        const QString file = ToQString(path);
        // Existence is checked before the user-interface test, so a missing file is NotFound even
        // without a GUI.
        if (!QFileInfo::exists(file))
            return TLinkOpenResult::NotFound;
        if (!HasUserInterface())
            return TLinkOpenResult::Failed;
        return QDesktopServices::openUrl(QUrl::fromLocalFile(file)) ? TLinkOpenResult::Opened
                                                                    : TLinkOpenResult::Failed;
    }

    void CopyToClipboard(const std::u16string& text) override
    {
        if (!HasUserInterface())
            return;
        if (QClipboard* clipboard = QGuiApplication::clipboard())
            clipboard->setText(ToQString(text));
    }
};

TLinkOpener* g_linkOpener = nullptr;

} // namespace

TLinkOpener& GetLinkOpener()
{
    static TDesktopLinkOpener desktop;
    return g_linkOpener ? *g_linkOpener : desktop;
}

void SetLinkOpener(TLinkOpener* opener)
{
    g_linkOpener = opener;
}
