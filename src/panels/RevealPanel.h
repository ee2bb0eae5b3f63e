#pragma once

#include "panels/BoardPage.h"
#include "panels/RevealPage.h"

#include <QTimer>
#include <QWidget>

class QComboBox;
class QLabel;
class THyperBox;

// The Reveal formatting page of the Control Board: how the caret, the selection or the
// whole document is formatted, as a report whose links act on the document, and the
// formatting comparison of two fragments.
class TRevealPanel : public QWidget, public TBoardPage, public TRevealPageHost
{
    Q_OBJECT

public:
    explicit TRevealPanel(QWidget* board);
    ~TRevealPanel() override;

    void RefreshPage() override;
    QWidget* WheelTarget() override;

    // Lays the controls out for the panel's size (nothing without a width).
    void SetPanelSize(int width, int height);
    // A click on a link of the report; ctrl: the Ctrl key was held.
    void ClickLink(int32_t action, int32_t argument, const std::string& payload, bool ctrl);

    QLabel* TitleLbl() const { return m_title; }
    QComboBox* ScopeBox() const { return m_scope; }
    QLabel* ComparingLbl() const { return m_comparing; }
    THyperBox* ReportBox() const { return m_box; }
    const TRevealPageModel& Model() const { return m_model; }
    // Whether a whole-document report waits for the idle rebuild.
    bool RebuildPending() const { return m_idleBuild.isActive(); }

    // TRevealPageHost
    void EditStyle(TDoc& doc, int32_t style) override;
    void IncludeIntoStyle(TDoc& doc, int32_t style, const TCharFormat& charFormat,
                          const TParFormat& parFormat) override;
    void DeleteStyles(TDoc& doc, const std::vector<int32_t>& styles) override;
    void ChooseStyle(TDoc& doc) override;

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    TRevealRequest RequestFor(const TDoc& doc) const;
    // The report box and the scope box take the panel colour.
    void ApplyPanelColour();
    void UpdateScopeBox(const TDoc& doc);
    void ShowText(TDoc& doc);
    void ScopeChanged(int index);
    void PreviewHotLink();
    void BuildAtIdle();

    QLabel* m_title { nullptr };
    QComboBox* m_scope { nullptr };
    QLabel* m_comparing { nullptr };
    THyperBox* m_box { nullptr };
    TRevealPageModel m_model;
    // The box's first visible line, written back to the document it shows.
    int32_t m_topLine { 0 };
    int32_t m_shownDoc { -1 };
    // Set while the page writes its own controls: their change events do nothing then.
    bool m_busy { false };
    bool m_layoutPending { false };
    // The modifiers of the last mouse button event on the box.
    Qt::KeyboardModifiers m_clickModifiers;
    // Coalesces the whole-document report's rebuilds after edits into one at idle time.
    QTimer m_idleBuild;
};
