#pragma once

#include "dialogs/TableBordersCore.h"
#include "dialogs/TableCellSet.h"

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include <QImage>
#include <QPointer>
#include <QWidget>

class QAbstractButton;
class QComboBox;
class QMenu;
class QObject;
class TColorPal;
class TColorPalComboBox;
class TDoc;
struct TTableRow;

// What the Borders and Shading pages need of the Table Properties dialog that holds them.
class TTableBorderHost
{
public:
    virtual ~TTableBorderHost() = default;

    virtual TDoc& Document() = 0;
    // The row copies the dialog edits, in table order.
    virtual std::vector<TTableRow>& RowCopies() = 0;
    // The selection's cells (or the caret's), or every cell of the table; with or without
    // the cells merged into the ones above them.
    virtual TCellSet ScopeCells(bool wholeTable, bool includeMerged) = 0;
    // Whether the document has a selection ("selected cells") or only a caret ("current
    // cell").
    virtual bool HasSelection() = 0;
    // Whether the selection leaves no cells of its own to choose: the whole table, only
    // row-end marks, or a caret in a row-end paragraph.
    virtual bool SelectionHasNoOwnCells() = 0;
    // Applies a typed width that is still waiting (typing does not reflow at every key).
    virtual void ApplyPendingWidthEdit() = 0;
    // Re-reads every page after a change the sender made to the copies.
    virtual void ReadSelection(QObject* sender) = 0;
};

class TBorderPreviewBox;

// The "Borders" and "Shading" pages of the Table Properties dialog.
class TTableBorderPages
{
public:
    TTableBorderPages(TTableBorderHost& host, QWidget* parent);
    ~TTableBorderPages();
    TTableBorderPages(const TTableBorderPages&) = delete;
    TTableBorderPages& operator=(const TTableBorderPages&) = delete;

    QWidget* BordersPage() const;
    QWidget* ShadingPage() const;
    // Shows the copies as they are now; fullRead on the dialog's first read.
    void Read(bool fullRead);
    // The dialog closes with OK: the scopes chosen are kept for the next time.
    void RememberScopes();

    // The pop-up menu's items, by tag, on the hovered edge.
    void BorderMenuClick(TBorderMenuItem item);
    // What the preview shows: the edge records and layout, the hit strips in the preview
    // box's pixels, the hovered edge, the picture.
    const TBorderPreviewModel& PreviewModel() const { return m_model; }
    const THitStrips& HitStrips() const { return m_strips; }
    uint8_t HoveredEdge() const { return m_hovered; }
    const QImage& PreviewImage() const { return m_bitmap; }

    // The controls, for the dialog's tests.
    QWidget* PreviewBox() const;
    QComboBox* BorderScopeList() const { return m_borderScope; }
    QComboBox* BorderWidthList() const { return m_widthList; }
    TColorPalComboBox* BorderColorList() const { return m_borderColor; }
    QAbstractButton* PresetButton(int32_t tag) const { return m_presets[static_cast<size_t>(tag)]; }
    QMenu* BorderMenu() const { return m_menu; }
    QComboBox* ShadingScopeList() const { return m_shadingScope; }
    TColorPal* ShadingGrid() const { return m_shadingGrid; }
    TColorPalComboBox* ShadingColorList() const { return m_shadingList; }

private:
    void BuildBordersPage();
    void BuildShadingPage();
    void BuildShadingPalettes();
    void FillScopeList(QComboBox* list, int32_t object);
    bool WholeTable(const QComboBox* list) const;
    void ReadBorders();
    void ReadShading();
    void RefreshShadingGrid();
    void BuildBorderPreview();
    void PaintPreviewTable(const std::vector<TTableRow>& previewRows);
    void TintHoveredStrip();
    TBorder ChosenBorder() const;
    void ChooseWidthAndColor(std::optional<int32_t> width, int32_t color);
    void ApplyChange(const TBorderChange& change, QObject* sender);
    void ApplyShadingColor(uint32_t color, QObject* sender);
    void PaletteChanged();

    // The preview box's events.
    void PreviewMouseMove(TPoint point);
    void PreviewMousePress(bool leftButton);
    void PreviewMouseRelease(bool leftButton, TPoint point, const QPoint& globalPos);
    void PresetButtonClick(int32_t tag);

    friend class TBorderPreviewBox;

    TTableBorderHost& m_host;
    // The pages' widgets call back into this object: they go with it, unless their
    // dialog has already taken them away.
    QPointer<QWidget> m_bordersPage;
    QPointer<QWidget> m_shadingPage;
    QComboBox* m_borderScope { nullptr };
    QComboBox* m_widthList { nullptr };
    TColorPalComboBox* m_borderColor { nullptr };
    TBorderPreviewBox* m_preview { nullptr };
    std::array<QAbstractButton*, 4> m_presets {};
    QMenu* m_menu { nullptr };
    QComboBox* m_shadingScope { nullptr };
    TColorPal* m_shadingGrid { nullptr };
    TColorPalComboBox* m_shadingList { nullptr };

    // False while the pages write their own controls: their signals change nothing then.
    bool m_ready { false };
    // The width list gets its first choice from the borders the scope shows.
    bool m_widthChosen { false };
    TBorderPreviewModel m_model;
    THitStrips m_strips {};
    uint8_t m_hovered { NoTableEdge };
    // Where the pointer was last seen over the preview (far outside when it left).
    TPoint m_pointer { -100000, -100000 };
    // When the left button went down on the preview; cleared by every read.
    std::optional<int64_t> m_downTick;
    QImage m_bitmap;
};
