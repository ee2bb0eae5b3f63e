#pragma once

#include "dialogs/HotKeyLists.h"
#include "panels/BoardPage.h"

#include <cstdint>
#include <map>
#include <tuple>

#include <QListWidget>
#include <QPixmap>
#include <QWidget>

class QCheckBox;
class QLabel;
class TCommandBarButton;
class TFormatPalManager;

// The list of the Format Palette page: fixed rows, each the sample of an entry.
class TFormatPalListBox : public QListWidget
{
    Q_OBJECT

public:
    explicit TFormatPalListBox(TFormatPalManager& page);

protected:
    bool viewportEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    TFormatPalManager& m_page;
};

// The Format Palette page of the Control Board: the palette's entries as samples, the
// descriptions switch and the buttons that move the highlighted entry.
class TFormatPalManager : public QWidget, public TBoardPage
{
    Q_OBJECT

public:
    explicit TFormatPalManager(QWidget* board);
    ~TFormatPalManager() override;

    void RefreshPage() override;
    QWidget* WheelTarget() override;
    void RepaintPage() override;

    // Makes the list match the palette: its rows, the highlight, the descriptions switch.
    void Rebuild();
    int RowHeight() const;
    // The sample of the row's entry at the list's width, painted once and kept until the
    // palette changes.
    QPixmap RowSample(int row, int width, bool highlighted);
    // The entry's description for the row's hint; empty when descriptions are off.
    QString RowHint(int row) const;
    // A click and a double click on a row (-1: below the rows).
    void ClickRow(int row);
    void DoubleClickRow(int row);
    // Moves the highlighted entry by delta rows.
    void MoveHighlighted(int32_t delta);

    TFormatPalListBox* ListBox() const { return m_list; }
    QCheckBox* DescriptionsBox() const { return m_descriptions; }
    TCommandBarButton* UpButton() const { return m_up; }
    TCommandBarButton* DownButton() const { return m_down; }
    // How many samples are kept (tests).
    size_t CachedSampleCount() const { return m_samples.size(); }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void LayOut();
    void UpdateMoveButtons();
    void DropStaleSamples();

    QLabel* m_label { nullptr };
    TFormatPalListBox* m_list { nullptr };
    QCheckBox* m_descriptions { nullptr };
    TCommandBarButton* m_up { nullptr };
    TCommandBarButton* m_down { nullptr };
    // Set while the page changes its list, so that the change is not taken as the user's.
    bool m_updating { false };
    // Samples by entry, width, look (highlight, brush mark) and pixel ratio in hundredths.
    using TSampleKey = std::tuple<int32_t, int32_t, int32_t, int32_t>;
    std::map<TSampleKey, QPixmap> m_samples;
    uint32_t m_samplesVersion { 0 };
};

// The palette's entries as the hot-key dialogs reach them: index i is style i, entry i
// from 1. Made
// with the board's services; installs the hot-key dialog for the palette's command.
class TFormatPaletteKeys : public TFormatPaletteHotKeys
{
public:
    TFormatPaletteKeys();
    ~TFormatPaletteKeys() override;
    TFormatPaletteKeys(const TFormatPaletteKeys&) = delete;
    TFormatPaletteKeys& operator=(const TFormatPaletteKeys&) = delete;

    int32_t EntryCount() override;
    int32_t ExistingEntryCount() const override;
    std::string EntryName(int32_t index) const override;
    uint32_t EntryKey(int32_t index) const override;
    void SetEntryKey(int32_t index, uint32_t key) override;
};
