#pragma once

#include "controls/StdDlgForm.h"
#include "output/CsvAddressImport.h"

#include <optional>
#include <string>
#include <vector>

#include <QStringList>
#include <QWidget>

class QListWidget;
class QListWidgetItem;
class QPlainTextEdit;
class QScrollBar;

// The template editor of the CSV import: the chosen columns' names in boxes on up to six
// lines, which the user rearranges by dragging a box to another place.
class TCsvTemplateBox : public QWidget
{
    Q_OBJECT

public:
    explicit TCsvTemplateBox(QWidget* parent = nullptr);

    void SetColumns(const QStringList& names, const std::string& csvTemplate);
    const TCsvTemplateLayout& Layout() const { return m_layout; }
    int32_t ScrollPos() const { return m_scrollPos; }
    void SetScrollPos(int32_t position);
    // The box being dragged; -1 when none is.
    int32_t Dragged() const { return m_dragged; }

    QSize sizeHint() const override;

signals:
    // The dragged column was dropped at the place.
    void ColumnDropped(int dragged, int line, int before);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    // The point in the content's coordinates.
    QPoint ContentPoint(const QPoint& point) const;
    int32_t BoxAt(const QPoint& contentPoint) const;

    QStringList m_names;
    std::string m_template;
    TCsvTemplateLayout m_layout;
    int32_t m_scrollPos { 0 };
    int32_t m_dragged { -1 };
    std::optional<TCsvDropPlace> m_place;
};

// "Import Addresses from CSV File": the columns to import, their arrangement into lines,
// and a sample of the first address.
class TImportCSVForm : public TStdDlgForm
{
    Q_OBJECT

public:
    TImportCSVForm(TCsvRows rows, const TCsvChoice& choice, QWidget* owner = nullptr);

    const TCsvChoice& Choice() const { return m_choice; }
    // The addresses of the imported rows under the current choice.
    std::vector<TEnvAddress> Addresses() const;

    QListWidget* ValNameLstBx() const { return m_valNameLstBx; }
    TCsvTemplateBox* TemplatePaintBx() const { return m_templatePaintBx; }
    QScrollBar* TemplateScrollBar() const { return m_scrollBar; }
    QPlainTextEdit* SampleMemo() const { return m_sampleMemo; }

    // Moves a column of the template, as a drop in the template editor does.
    void MoveColumn(int32_t dragged, TCsvDropPlace place);

protected:
    void DlgButtonClick(QObject* sender) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void ValNameLstBxClickCheck(QListWidgetItem* item);
    void Refresh();
    void UpdateScrollBar();

    TCsvRows m_rows;
    TCsvChoice m_choice;
    bool m_updating { false };

    QListWidget* m_valNameLstBx { nullptr };
    TCsvTemplateBox* m_templatePaintBx { nullptr };
    QScrollBar* m_scrollBar { nullptr };
    QPlainTextEdit* m_sampleMemo { nullptr };
};

// Loads the CSV file and, when it holds addresses to import, lets the user arrange them;
// the addresses on OK, none when the file was refused (the user was told) or the dialog
// cancelled. The choice is remembered for the next import.
std::optional<std::vector<TEnvAddress>> ImportCsvAddresses(const std::string& path);
