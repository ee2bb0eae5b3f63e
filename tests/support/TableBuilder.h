#pragma once

#include "model/Doc.h"
#include "model/Formats.h"
#include "model/TableRow.h"
#include "support/ParagraphBuilder.h"

#include <memory>
#include <string>
#include <vector>

// Leaves the main text only its first paragraph, and the document no undo history, so
// that a test can build the text anew.
inline void KeepOnlyFirstMainParagraph(TDoc& doc)
{
    doc.FreeHistory();
    while (doc.StoryCounts[siMainText] > 1) {
        const int32_t last = doc.StoryCounts[siMainText] - 1;
        FreeParagraph(doc.Par(last));
        doc.Paragraphs.erase(doc.Paragraphs.begin() + last);
        --doc.StoryCounts[siMainText];
    }
}

// Appends paragraphs to a document's main text (the document's other stories must be
// empty), for tests of tables and of what flows around them.
//
//   TTableBuilder table(doc);
//   TTableRow& row = table.Row({ { "a" }, { "b", "c" } }); // cells, each its paragraphs
class TTableBuilder
{
public:
    explicit TTableBuilder(TDoc& doc) : m_doc(doc) {}

    // A paragraph outside tables; returns its index.
    int32_t Text(const std::string& text) { return Append(text, ccParagraphMark, false); }

    // A row of cells, each given as its paragraphs' texts, with its row-end paragraph
    // naming a new record; cells are cellWidth twips wide from the row's left edge.
    TTableRow& Row(const std::vector<std::vector<std::string>>& cells, int32_t cellWidth = 1440)
    {
        auto record = std::make_unique<TTableRow>();
        record->CellCount = static_cast<int32_t>(cells.size());
        for (size_t i = 0; i < cells.size() && i < MaxTableCells; ++i)
            record->Cells[i].Right = static_cast<int32_t>(i + 1) * cellWidth;
        TTableRow& row = *record;
        const int32_t id = m_doc.TableRowTable.Add(std::move(record));
        Cells(cells);
        RowEnd(id);
        return row;
    }

    // The paragraphs of cells without a row end.
    void Cells(const std::vector<std::vector<std::string>>& cells)
    {
        for (const std::vector<std::string>& cell : cells) {
            for (size_t i = 0; i < cell.size(); ++i)
                Append(cell[i], i + 1 == cell.size() ? -tkCellEnd : ccParagraphMark, true);
        }
    }

    // A row-end paragraph whose tag holds id (which may name nothing).
    int32_t RowEnd(int32_t id) { return Append({}, -tkRowEnd, true, id); }

private:
    // mark > 0: a special character; mark < 0: a tag of that kind.
    int32_t Append(const std::string& text, int mark, bool inTable, int32_t value = 0)
    {
        TPar* par = NewParagraph(&m_doc);
        par->Format = DefaultParFormat();
        par->Format[TParAttr::InTable] = inTable ? 1 : 0;
        TParagraphBuilder builder(*par);
        builder.Text(text);
        if (mark > 0)
            builder.Special(static_cast<uint8_t>(mark));
        else
            builder.Tag(-mark, value);
        builder.Finish();
        const int32_t index = m_doc.StoryCounts[siMainText];
        m_doc.Paragraphs.insert(m_doc.Paragraphs.begin() + index, par);
        ++m_doc.StoryCounts[siMainText];
        ++m_doc.ChangeCounter;
        return index;
    }

    TDoc& m_doc;
};
