#pragma once

#include <QFrame>

#include <cstdint>
#include <functional>
#include <string>

// The preview beside the file list of the open and save dialogs: the selected document
// (readable, page layout or its properties, as the mode list says) or, in the picture
// dialogs, the selected picture scaled to fit.
// Stand-in until the previews are built: shows nothing.
class TFilePreviewPanel : public QFrame
{
    Q_OBJECT

public:
    explicit TFilePreviewPanel(QWidget* parent = nullptr);
    ~TFilePreviewPanel() override;

    // Pictures instead of documents (the picture dialogs).
    void SetPictureMode(bool on) { m_pictureMode = on; }
    bool PictureMode() const { return m_pictureMode; }
    // The preview mode option the panel reads and writes (0 none .. 3 properties); the
    // template chooser points it at its own option while it runs.
    void SetModeOption(uint8_t* mode) { m_modeOption = mode; }
    // The format a document file opens in for its preview; unset detects it (7).
    std::function<int32_t()> PreviewFormat;

    // Shows the file; an empty name shows nothing.
    void ShowFile(const std::string& name);
    // Forgets the file last shown, so that showing it again loads it afresh.
    void ForgetLastName();
    // The enlarged preview of the file shown.
    void ShowFullPreview();

private:
    bool m_pictureMode { false };
    uint8_t* m_modeOption { nullptr };
};
