#pragma once

#include "controls/SizingEdge.h"
#include "foundation/CommandNumbers.h"
#include "panels/ControlBoardLayout.h"

#include <array>
#include <cstdint>
#include <functional>

#include <QWidget>

class QFrame;
class QLabel;
class TBoardPage;
class TBookmarkPanel;
class TClipLibPanel;
class TCommandBar;
class TCommandBarButton;
class TDocMap;
class TIndexPanel;
class TListManager;
class TSectionPanel;
class TSelPanel;
class TStylePanel;

// The Control Board: the side panel docked at the left or right of the main window, with
// ten pages that show and act on the active document (headings, bookmarks, index entries,
// sections, styles, lists, formatting, the selection, the Format Palette and the Clip
// Library). One page shows at a time: a bar of page buttons switches pages, and the page's
// toolbar at the bottom runs its commands. The current page and the hidden pages live in
// the View options, so that commands can change them while there is no board.
class TControlBoard : public QWidget
{
    Q_OBJECT

public:
    explicit TControlBoard(QWidget* owner = nullptr);
    ~TControlBoard() override;

    // The board's own command, which switches it off: its close button and a double click
    // on its edge run it.
    static constexpr int32_t BoardCommand = cmControlBoard;
    static constexpr const char* Title = "Control Board";

    // The page shown, as the options keep it.
    int32_t CurrentPage() const;
    // Makes the page current and shows it; nothing for a hidden page or one already shown.
    void ShowPage(int32_t page);
    // Refreshes the current page after a user-interface update: the page buttons, the page
    // (made on first need) and its toolbar.
    void RefreshPage();
    // Repaints the current page's list (the options changed how it draws).
    void RepaintPage();
    // Lays the board out for its size, shows the current page and repaints.
    void Layout();
    // The page buttons of the pages not hidden, in balanced and centred rows.
    void BuildPageBar();
    // The current page's toolbar.
    void BuildPageToolbar();
    // The side the board is docked at ("ControlBoardAlign": 3 left, 4 right); the edge that
    // sizes it faces the documents.
    void SetDockedSide(uint8_t align);

    // The width the options and the screen give the board.
    int32_t WantedWidth() const;

    // The page panels, nullptr until their page was first shown.
    QWidget* PagePanel(int32_t page) const;
    TDocMap* DocMap() const;
    TBookmarkPanel* BookmarkPanel() const;
    TIndexPanel* IndexPanel() const;
    TSelPanel* SelPanel() const;
    TSectionPanel* SectionPanel() const;
    TStylePanel* StylePanel() const;
    TListManager* ListManager() const;
    TClipLibPanel* ClipLibPanel() const;
    // The container a page panel fills.
    QWidget& Container(int32_t page) const { return *m_containers[static_cast<size_t>(page)]; }

    QLabel& TitleLabel() const { return *m_title; }
    TCommandBarButton& SettingsButton() const { return *m_settingsButton; }
    TCommandBarButton& CloseButton() const { return *m_closeButton; }
    TCommandBar& PageBar() const { return *m_pageBar; }
    TCommandBar& PageToolbar() const { return *m_pageToolbar; }
    QFrame& Bevel(size_t index) const { return *m_bevels[index]; }
    const TSizingEdge& SizingEdge() const { return m_edge; }

    // Shows the board's pop-up menu at the point (the main window's "CBOARD" menu).
    std::function<void(const QPoint& globalPos)> OnMenu;

protected:
    // Makes the panel of a page; nullptr for a page that has none.
    virtual QWidget* CreatePagePanel(int32_t page);

    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void CreateControls();
    // Makes the current page's panel when it has none yet, in its container.
    void EnsurePagePanel(int32_t page);
    TBoardPage* BoardPageOf(int32_t page) const;
    void PageClicked(int32_t page);
    void ShowMenuUnder(const QWidget& control);
    // Applies the panel colour to the board and its containers.
    void ApplyPanelColor();
    // The current page's button is down.
    void UpdatePageButtons();
    // Hands a wheel turned over a page's container to the control the page names.
    bool ForwardWheel(QObject* container, QEvent* event);

    QLabel* m_title { nullptr };
    TCommandBarButton* m_settingsButton { nullptr };
    TCommandBarButton* m_closeButton { nullptr };
    TCommandBar* m_pageBar { nullptr };
    TCommandBar* m_pageToolbar { nullptr };
    std::array<QFrame*, 3> m_bevels {};
    std::array<QWidget*, BoardPageCount> m_containers {};
    std::array<QWidget*, BoardPageCount> m_panels {};
    // The page whose toolbar the page toolbar shows; -1 before the first.
    int32_t m_toolbarPage { -1 };
    TSizingEdge m_edge;
};
