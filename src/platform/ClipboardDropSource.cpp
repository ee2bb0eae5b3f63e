/*
 * Adapts the data of a drag and drop to the MIME clipboard source: the generic source asks for
 * types and bytes, and this class answers from the drop's data, which it holds only by reference.
 */
#include "platform/ClipboardDropSource.h"

#include <QMimeData>

namespace {

class TDropSource : public TMimeClipboardSource
{
public:
    explicit TDropSource(const QMimeData& data) : m_data(data) {}

    std::vector<std::string> MimeTypes() const override
    {
        std::vector<std::string> types;
        for (const QString& type : m_data.formats())
            types.push_back(type.toStdString());
        return types;
    }
    std::optional<std::string> ReadMime(std::string_view type) const override
    {
        const QString name = QString::fromUtf8(type.data(), static_cast<qsizetype>(type.size()));
        if (!m_data.hasFormat(name))
            return std::nullopt;
        return m_data.data(name).toStdString();
    }
    // Marks the source as a drop, which lets a single dragged link count as a format.
    bool IsDrop() const override { return true; }

private:
    const QMimeData& m_data;
};

} // namespace

std::unique_ptr<TClipboardSource> MakeDropSource(const QMimeData& data)
{
    return std::make_unique<TDropSource>(data);
}
