#pragma once

#include "documents/DocPreviewer.h"
#include "panels/BoardPage.h"
#include "panels/ClipLibPanelLayout.h"

#include <array>
#include <memory>
#include <string>

#include <QImage>
#include <QListWidget>
#include <QPixmap>
#include <QPoint>
#include <QSize>
#include <QWidget>

class QCheckBox;
class QFrame;
class QLabel;
class QScrollArea;
class QTreeWidget;
class QTreeWidgetItem;
class TClipIconCache;
class TClipLibFolder;
class TClipLibPanel;
class TClipLibrary;
class TCommandBarButton;
class TInlinePreviewCache;

// The list of clips: keys, mouse, hints and the drag of a clip into a document.
class TClipListBox : public QListWidget
{
    Q_OBJECT

public:
    explicit TClipListBox(TClipLibPanel& panel);

protected:
    bool event(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    void StartDrag();
    void UpdateHint(const QPoint& point, const QPoint& globalPoint);

    TClipLibPanel& m_panel;
    QString m_hint;
    // Where the left button last went down.
    QPoint m_mouseDownPoint;
    // The left button went down in the list and no drag has begun since.
    bool m_pressPending { false };
};

// The preview image: a picture in the scroll box; a double click shows the enlarged preview.
class TClipPreviewImage : public QWidget
{
    Q_OBJECT

public:
    explicit TClipPreviewImage(TClipLibPanel& panel, QWidget* parent);

    // The picture, centred horizontally on the background when narrower than the widget.
    void SetPicture(const QImage& picture, const QColor& background);
    const QImage& Picture() const { return m_picture; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    TClipLibPanel& m_panel;
    QImage m_picture;
    QColor m_background;
};

// The Clip Library page of the Control Board: the clip folders in a tree, the clips of the
// selected folder in a list (names with file-type icons, or thumbnails in picture and
// symbol folders), and a preview of the selected clip. The selected clip is the clip
// library's recent clip, which the clip commands work on.
class TClipLibPanel : public QWidget, public TBoardPage
{
    Q_OBJECT

public:
    // The board owns the panel. The library and the thumbnail cache are the process's
    // unless given.
    explicit TClipLibPanel(QWidget* board);
    TClipLibPanel(QWidget* board, TClipLibrary& library, TInlinePreviewCache& previewCache);
    ~TClipLibPanel() override;

    // The page's refresh: the panel's colour, the library read again when the main window
    // says it changed (the tree built again and the last used clip selected as needed),
    // then the selection taken.
    void RefreshPage() override;
    QWidget* WheelTarget() override;
    // Repaints the preview image.
    void RepaintPage() override;

    // Draws the six folder pictures again on the panel's colour (after a colour change).
    void LoadFolderImages();
    // One node per folder of the library, depth first; each node remembers its folder's path.
    void FillFolderTree();
    // The folder of the tree's selected node in the library as read now; nullptr for none,
    // also when a rescan found the folder gone.
    TClipLibFolder* SelectedFolder() const;
    // Fills the list with the selected folder's clips.
    void FillClipList();
    // Takes the list's selection as the recent clip and shows the controls that fit it.
    void ClipSelected();
    // Draws the preview of the recent clip, when the preview area shows it.
    void UpdatePreview();
    // Places the controls for the panel's size.
    void ArrangeControls(int width, int height);

    // Selects the folder's node and makes it the current folder, as a click on it does.
    bool SelectFolder(const TClipLibFolder* folder);
    // The file name (no folder) of the selected clip; empty for none.
    std::string SelectedClipFileName() const;
    // The preview's enlarged form (the Preview button and a double click on the image).
    void ShowEnlargedPreview();
    // Whether a preview redraw is waiting (the idle step clears it by UpdatePreview).
    bool PreviewRedrawPending() const { return m_previewRedraw; }
    const TClipPanelLayout& Layout() const { return m_layout; }
    // The size of one item of the list (a thumbnail's column in thumbnail mode).
    QSize ClipItemSize() const { return m_itemSize; }

    QLabel* FolderLabel { nullptr };
    QTreeWidget* FolderTree { nullptr };
    QLabel* ClipsLabel { nullptr };
    QCheckBox* ThumbnailsBox { nullptr };
    TClipListBox* ClipList { nullptr };
    QFrame* PreviewPanel { nullptr };
    QCheckBox* ShowPreviewBox { nullptr };
    TCommandBarButton* PreviewButton { nullptr };
    QScrollArea* PreviewScrollBox { nullptr };
    TClipPreviewImage* PreviewImage { nullptr };

    // The list shows thumbnails now.
    bool ThumbnailMode { false };
    // The clip the preview shows; empty for none.
    std::string PreviewedClip;
    // The preview image shows a clip.
    bool HasPreview { false };
    // Set by the board once the page is in use: only then does a resize lay it out.
    bool Active { false };
    // The folder whose clips the list shows.
    std::string SelectedFolderPath;
    // Off while the panel changes its own controls, so that its handlers stay quiet.
    bool EventsEnabled { false };

    // What the list and its drawing need.
    TClipLibrary& Library() const { return m_library; }
    TInlinePreviewCache& PreviewCache() const { return m_previewCache; }
    TClipIconCache& IconCache() const { return *m_iconCache; }
    // The selected folder holds clips (the list shows them, not the "no clips" item).
    bool HasClips() const;
    // The state the layout rules read.
    TClipPanelState PanelState() const;
    // Runs the main window's user-interface update.
    void RunUserInterfaceUpdate();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void CreateControls();
    // The panel, its tree and its preview area take the board's panel colour.
    void ApplyPanelColor();
    // Reads the library again; foldersChanged counts as a new folder structure.
    void RescanLibrary(bool foldersChanged);
    void OnFolderChange();
    void OnThumbnailsClick(bool checked);
    void OnShowPreviewClick(bool checked);
    void UpdateFolderImage(QTreeWidgetItem* item);
    // The node's folder in the library as read now; nullptr when it is gone.
    TClipLibFolder* FolderOf(const QTreeWidgetItem* item) const;
    // The node of the folder of that path; nullptr for none.
    QTreeWidgetItem* NodeOf(const std::string& path) const;
    void ArrangePreviewPanel();
    void RequestPreviewRedraw();
    void ApplyListMode();
    // Draws the recent clip's preview into the image, whether or not the area shows.
    void DrawPreview();
    void ShowNoPreview();
    bool ShowDocumentPreview(const std::string& clip, const TClipLibFolder* folder);
    bool ShowPicturePreview(const std::string& clip);
    void ShowThumbnailPreview(const std::string& clip, const TClipLibFolder* folder);
    // The picture drawn at the size given, centred in an image that fills the box.
    void ShowCentredPicture(const QImage& picture, QSize shown);
    QSize PreviewViewportSize() const;

    TClipLibrary& m_library;
    TInlinePreviewCache& m_previewCache;
    std::unique_ptr<TClipIconCache> m_iconCache;
    std::array<QPixmap, 6> m_folderImages;
    TDocPreviewer m_previewer;
    TClipPanelLayout m_layout;
    QSize m_itemSize;
    int m_previewPanelWidth { -1 };
    bool m_previewRedraw { false };
};
