#pragma once

#include "dialogs/TableCellSet.h"

#include <vector>

class QObject;
class QWidget;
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

private:
    TTableBorderHost& m_host;
    QWidget* m_bordersPage { nullptr };
    QWidget* m_shadingPage { nullptr };
};
