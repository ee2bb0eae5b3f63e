#pragma once

#include "commands/ObjectDialogServices.h"
#include "panels/BoardPage.h"
#include "panels/SectionsPage.h"

#include <memory>

#include <QListWidget>
#include <QWidget>

class QLabel;
class QMenu;
class TCommandMenu;
class TControlBoardHost;
class THyperBox;
class TSectionPanel;
struct THyperBoxHLink;

// The list of the Sections page: a row per section of the active document; hovering over
// a row previews the section's text.
class TSectionListBox : public QListWidget
{
    Q_OBJECT

public:
    explicit TSectionListBox(TSectionPanel& panel);

    // The command a double click runs: go to the start of the highlighted section.
    static constexpr int32_t Tag = 15675;
    int32_t RowHeight() const;

protected:
    void mouseMoveEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    TSectionPanel& m_panel;
};

// The Sections page: the sections of the active document and the report of the
// highlighted one, whose links change the section.
class TSectionPanel : public QWidget, public TBoardPage
{
    Q_OBJECT

public:
    explicit TSectionPanel(QWidget* board);
    ~TSectionPanel() override;

    void RefreshPage() override;
    QWidget* WheelTarget() override;

    // The highlighted section of the active document (an index), -1 for none.
    int32_t HighlightedSection() const;

    QLabel* SectionsLbl() const { return m_sectionsLabel; }
    QLabel* PropertiesLbl() const { return m_propertiesLabel; }
    TSectionListBox* ListBox() const { return m_list; }
    THyperBox* PropertiesBox() const { return m_box; }
    const TSectionsPageView& Shown() const { return m_shown; }

    // Runs a link of the report as a click on it would.
    void ClickLink(int32_t linkId);
    // Shows the report's pop-up menu ("HYPERBOX") at the point.

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void SetPanelSize(int32_t width, int32_t height);
    void ShowRows(const TSectionsPageView& view);
    void ShowReport(TDoc& doc, const std::string& report);
    void ApplyPanelColor();
    // The box's first visible line goes to the document shown, while it is the active one.
    void KeepReportTopLine();
    void PopUpBreakMenu();
    void RowChosen(int row);

    QLabel* m_sectionsLabel { nullptr };
    TSectionListBox* m_list { nullptr };
    QLabel* m_propertiesLabel { nullptr };
    THyperBox* m_box { nullptr };
    std::unique_ptr<TCommandMenu> m_breakMenu;
    QMenu* m_breakPopup { nullptr };
    TSectionsPageView m_shown;
    // The document whose view is shown; only compared, never followed: it may be closed.
    const TDoc* m_shownDoc { nullptr };
    // The box's first visible line. The box keeps a pointer to it, so it lives here and
    // not in a document that may close; the shown document gets a copy.
    int32_t m_reportTopLine { 0 };
    // The panel was resized while no document was active: lay it out at the next refresh.
    bool m_layoutPending { false };
    // Set while the page fills its list, so that the list's signals change nothing.
    bool m_updating { false };
};

// The Sections page as the section commands see it, on the board the host makes.
class TSectionsPageBoardServices : public TSectionsPageServices
{
public:
    explicit TSectionsPageBoardServices(TControlBoardHost* host);
    ~TSectionsPageBoardServices() override;
    TSectionsPageBoardServices(const TSectionsPageBoardServices&) = delete;
    TSectionsPageBoardServices& operator=(const TSectionsPageBoardServices&) = delete;

    bool HasSectionsPage() const override;
    bool IsControlBoardShown() const override;
    bool IsSectionsPageCurrent() const override;
    void ShowSectionsPage() override;
    void RememberSection(TDoc& doc, int32_t section) override;

private:
    TControlBoardHost* m_host { nullptr };
    TSectionsPageServices* m_before { nullptr };
};
