/*
 * Offers a document view's selection to Qt drag and drop as MIME data that is rendered only on
 * demand. The constructor maps each MIME type of the drag's clipboard formats to the format it
 * comes from. retrieveData looks the type up, renders that format through the clipboard manager on
 * first use, and picks the matching type's bytes out of the format's MIME items. Results are
 * cached per format in m_rendered, failures included, so after RenderAll and Detach every answer
 * still comes from the cache.
 */
#include "docwindow/TextDragData.h"

#include "documents/ClipboardManager.h"
#include "docwindow/DocView.h"
#include "model/Doc.h"
#include "platform/ClipboardFormats.h"

#include <algorithm>

namespace {

QString ToQString(std::string_view text)
{
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

} // namespace

TTextDragData::TTextDragData(TDocView& view) : m_view(&view)
{
    // Formats without registered info are skipped, and the order DragFormats returns decides which
    // format a shared MIME type comes from.
    for (const int32_t format : DragFormats(view)) {
        const TClipboardFormatInfo* info = FindClipboardFormat(format);
        if (!info)
            continue;
        // A type two formats share (text/plain) comes from the first of them.
        for (const std::string_view type : info->WriteAs) {
            const QString name = ToQString(type);
            const bool known = std::any_of(m_types.begin(), m_types.end(),
                                           [&](const auto& entry) { return entry.first == name; });
            if (!known)
                m_types.emplace_back(name, format);
        }
    }
}

// Rich text heads both lists; an object selection swaps the two text formats for a metafile and a
// bitmap.
std::vector<int32_t> TTextDragData::DragFormats(TDocView& view)
{
    if (view.Document().IsObjectSelected())
        return { RtfClipFormat, CF_ENHMETAFILE, CF_BITMAP };
    return { RtfClipFormat, CF_UNICODETEXT, CF_TEXT };
}

QStringList TTextDragData::formats() const
{
    QStringList names;
    for (const auto& [name, format] : m_types)
        names.append(name);
    return names;
}

bool TTextDragData::hasFormat(const QString& mimeType) const
{
    // The whole list is rebuilt on every call, so each lookup is linear in the number of types.
    return formats().contains(mimeType);
}

void TTextDragData::RenderAll() const
{
    for (const auto& [name, format] : m_types)
        Rendered(format);
}

const std::optional<std::string>& TTextDragData::Rendered(int32_t format) const
{
    // Returned by reference once no view is left, so it needs static lifetime.
    static const std::optional<std::string> nothing;
    const auto found = m_rendered.find(format);
    if (found != m_rendered.end())
        return found->second;
    if (!m_view)
        return nothing;
    std::optional<std::string> bytes;
    // A failed rendering is a format the drop does not get; the drag goes on.
    try {
        bytes = GetClipboardManager().CopySelection(m_view->Document(), format);
    } catch (...) {
        bytes.reset();
    }
    // An empty result is cached as well, so a format that failed is never rendered again.
    return m_rendered.emplace(format, std::move(bytes)).first->second;
}

QVariant TTextDragData::retrieveData(const QString& mimeType, QMetaType type) const
{
    const auto entry = std::find_if(m_types.begin(), m_types.end(),
                                    [&](const auto& item) { return item.first == mimeType; });
    // Types this object does not map fall back to QMimeData's own storage.
    if (entry == m_types.end())
        return QMimeData::retrieveData(mimeType, type);
    const std::optional<std::string>& bytes = Rendered(entry->second);
    if (!bytes)
        return {};
    // One clipboard format can expand to several MIME items; only the item whose type matches the
    // request is returned, and otherwise the variant is empty.
    for (const TMimeItem& item : MimeItemsForFormat(entry->second, *bytes)) {
        if (ToQString(item.Type) == mimeType)
            return QByteArray(item.Bytes.data(), static_cast<qsizetype>(item.Bytes.size()));
    }
    return {};
}
