/*
 * Adapts the desktop's clipboard, reached through QGuiApplication, to TSystemClipboard, and
 * chooses the clipboard that GetSystemClipboard hands out. That is the one set by
 * SetSystemClipboard, else a desktop one made once while a user interface exists, else one that
 * holds nothing. Reads ask the current QMimeData on every call, Publish builds one fresh QMimeData
 * from all items, and ChangeCount counts dataChanged signals.
 */
#include "platform/SystemClipboard.h"

#include "platform/Application.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

namespace {

QString ToQString(std::string_view text)
{
    // The size is passed explicitly, so embedded zero bytes are kept and the view need not be
    // terminated.
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// The desktop's clipboard through Qt: its change notices are counted from the moment
// the object exists until it is destroyed (the clipboard outlives it).
class TDesktopClipboard : public TSystemClipboard
{
public:
    TDesktopClipboard()
    {
        if (QClipboard* clipboard = QGuiApplication::clipboard()) {
            // The clipboard is the context object, so the connection ends if the clipboard is
            // destroyed first; the destructor disconnects it otherwise, because the lambda
            // captures this.
            m_counting = QObject::connect(clipboard, &QClipboard::dataChanged, clipboard,
                                          [this] { ++m_changes; });
        }
    }
    ~TDesktopClipboard() override { QObject::disconnect(m_counting); }
    TDesktopClipboard(const TDesktopClipboard&) = delete;
    TDesktopClipboard& operator=(const TDesktopClipboard&) = delete;

    std::vector<std::string> MimeTypes() const override
    {
        std::vector<std::string> types;
        if (const QMimeData* data = MimeData()) {
            for (const QString& type : data->formats())
                types.push_back(type.toStdString());
        }
        return types;
    }

    std::optional<std::string> ReadMime(std::string_view type) const override
    {
        const QMimeData* data = MimeData();
        const QString name = ToQString(type);
        // A missing clipboard and a missing format both give no value, while a format that is
        // present but empty gives an empty string.
        if (!data || !data->hasFormat(name))
            return std::nullopt;
        return data->data(name).toStdString();
    }

    void Publish(const std::vector<TMimeItem>& items) override
    {
        QClipboard* clipboard = QGuiApplication::clipboard();
        if (!clipboard)
            return;
        // If two items share a type, setData replaces the earlier bytes, so the last item of that
        // type wins.
        auto* data = new QMimeData;
        for (const TMimeItem& item : items)
            data->setData(ToQString(item.Type),
                          QByteArray(item.Bytes.data(), static_cast<qsizetype>(item.Bytes.size())));
        // The clipboard takes the data over.
        clipboard->setMimeData(data);
    }

    void Clear() override
    {
        if (QClipboard* clipboard = QGuiApplication::clipboard())
            clipboard->clear();
    }

    uint32_t ChangeCount() const override { return m_changes; }

private:
    static const QMimeData* MimeData()
    {
        QClipboard* clipboard = QGuiApplication::clipboard();
        return clipboard ? clipboard->mimeData() : nullptr;
    }

    uint32_t m_changes { 0 };
    QMetaObject::Connection m_counting;
};

// Without a user interface there is no desktop to share a clipboard with.
class TEmptyClipboard : public TSystemClipboard
{
public:
    std::vector<std::string> MimeTypes() const override { return {}; }
    std::optional<std::string> ReadMime(std::string_view) const override { return std::nullopt; }
    void Publish(const std::vector<TMimeItem>&) override {}
    void Clear() override {}
    uint32_t ChangeCount() const override { return 0; }
};

// Not owned; while it is null, GetSystemClipboard falls back to the desktop or empty clipboard.
TSystemClipboard* g_clipboard = nullptr;

} // namespace

std::unique_ptr<TSystemClipboard> MakeDesktopClipboard()
{
    return std::make_unique<TDesktopClipboard>();
}

TSystemClipboard& GetSystemClipboard()
{
    if (g_clipboard)
        return *g_clipboard;
    if (HasUserInterface()) {
        // Made on the first call that finds a user interface and kept for the program's life; any
        // call made while HasUserInterface is false gets the empty clipboard instead.
        static const std::unique_ptr<TSystemClipboard> desktop = MakeDesktopClipboard();
        return *desktop;
    }
    static TEmptyClipboard none;
    return none;
}

void SetSystemClipboard(TSystemClipboard* clipboard)
{
    g_clipboard = clipboard;
}
