#pragma once

#include "documents/DocPreviews.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include <QFrame>
#include <QImage>
#include <QRect>

class QComboBox;
class QLabel;
class QPainter;
class QToolButton;
class TDoc;
class TPreviewPaintBox;
class TScrollBar95;

// The preview beside the file list of the open and save dialogs: the selected document
// (readable, page layout or its properties, as the mode list says) or, in the picture
// dialogs, the selected picture scaled to fit. A file that cannot be shown, a shortcut to
// a folder or a wildcard name shows "(None)".
class TFilePreviewPanel : public QFrame
{
    Q_OBJECT

public:
    // The modes of the mode list, as the options store them.
    enum TMode : uint8_t
    {
        pmNone = 0,
        pmReadable = 1,
        pmPageLayout = 2,
        pmProperties = 3,
    };

    explicit TFilePreviewPanel(QWidget* parent = nullptr);
    ~TFilePreviewPanel() override;

    // Pictures instead of documents (the picture dialogs).
    void SetPictureMode(bool on);
    bool PictureMode() const { return m_pictureMode; }
    // The preview mode option the panel reads and writes (0 none .. 3 properties); the
    // template chooser points it at its own option while it runs.
    void SetModeOption(uint8_t* mode);
    // The format a document file opens in for its preview; unset detects it (7).
    std::function<int32_t()> PreviewFormat;

    // Shows the file; an empty name shows nothing.
    void ShowFile(const std::string& name);
    // Forgets the file last shown, so that showing it again loads it afresh.
    void ForgetLastName();
    // The enlarged preview of the file shown.
    void ShowFullPreview();

    // The mode in use: the option's, 0 to 3.
    uint8_t Mode() const;
    // Chooses a mode as the mode list does: a change loads the file again.
    void ChangeMode(uint8_t mode);
    // The last file shown was loaded and is on view.
    bool IsValid() const { return m_valid; }
    // How many times a file was loaded (the cache shows in it).
    int32_t LoadCount() const { return m_loadCount; }
    // The document on view (the properties sheet in mode 3); nullptr when none.
    const TDoc* PreviewDoc() const { return m_doc.get(); }
    // The picture as it is drawn: the scaled copy, or the picture itself when it fits.
    QSize ShownPictureSize() const;
    // The text the frame shows instead of a preview ("(None)"), empty while one shows.
    QString FrameCaption() const;
    QString InfoText() const;
    bool PreviewButtonShown() const;
    // The top of the view in the preview document, pixels.
    int32_t ScrollPosition() const;

    // Paints the preview as the paint box shows it.
    void PaintPreview(QPainter& painter, const QSize& size);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    // The frame's client area inset by 2 on every side.
    QRect PreviewRect() const;
    void LayoutControls();
    // Stand-in until the program's picture codecs read files: Qt's image readers.
    void LoadPicture(const std::string& name, const QRect& rect);
    void LoadDocument(const std::string& name, const QRect& rect);
    void MakeScaledPicture(const QRect& rect);
    void UpdateView();
    void OnModeChange(int index);

    bool m_initialized { false };
    bool m_busy { false };
    bool m_pictureMode { false };
    bool m_valid { false };
    uint8_t* m_modeOption { nullptr };
    std::string m_lastName;
    TFileStamp m_lastStamp;
    QRect m_lastRect;
    int32_t m_format { 7 };
    int32_t m_loadCount { 0 };
    QComboBox* m_modeCombo { nullptr };
    QLabel* m_infoLabel { nullptr };
    // Stand-in until the command bar buttons are built: a plain tool button.
    QToolButton* m_previewButton { nullptr };
    QFrame* m_frame { nullptr };
    QLabel* m_frameCaption { nullptr };
    TPreviewPaintBox* m_paintBox { nullptr };
    TScrollBar95* m_scrollBar { nullptr };
    std::unique_ptr<TDoc> m_doc;
    std::unique_ptr<TDoc> m_fullDoc;
    // The file the documents were read from (a shortcut's target).
    std::string m_docFile;
    QImage m_picture;
    QImage m_scaledPicture;
};

// The size a picture is drawn at in a box: unchanged when it fits, else reduced by the
// larger of the two ratios, each side at least 2 pixels.
QSize FitPictureSize(const QSize& picture, const QSize& box);
// Draws the picture centred in the box on the brush colour, reduced smoothly when too
// big; "(None)" when there is no picture.
void DrawPictureCentered(QPainter& painter, const QImage& picture, const QRect& box,
                         const QColor& brush);
