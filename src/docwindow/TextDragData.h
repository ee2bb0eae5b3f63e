#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <QMimeData>
#include <QPointer>

class TDocView;

// The selection of a document window dragged out to other windows and programs. The
// formats are offered at once and rendered only when a drop target asks for one, each
// the way the clipboard carries it; once the drag is over (Detach) nothing more is
// rendered, since the source may have deleted the text by then. A program that took the
// drop may still ask for the data after that: a drop renders every format first
// (RenderAll).
class TTextDragData : public QMimeData
{
public:
    explicit TTextDragData(TDocView& view);

    // The clipboard formats the drag offers for the view's selection, in order: rich text,
    // then a picture selected alone as a picture, anything else as text.
    static std::vector<int32_t> DragFormats(TDocView& view);

    // Renders every format not asked for yet, while the selection is still there.
    void RenderAll() const;
    // The drag ended: later requests get only what was rendered before.
    void Detach() { m_view = nullptr; }

    QStringList formats() const override;
    bool hasFormat(const QString& mimeType) const override;

protected:
    QVariant retrieveData(const QString& mimeType, QMetaType type) const override;

private:
    // The bytes of the format, rendered on the first request.
    const std::optional<std::string>& Rendered(int32_t format) const;

    QPointer<TDocView> m_view;
    // Each MIME type with the clipboard format it comes from.
    std::vector<std::pair<QString, int32_t>> m_types;
    mutable std::map<int32_t, std::optional<std::string>> m_rendered;
};
