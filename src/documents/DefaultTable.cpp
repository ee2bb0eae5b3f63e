#include "documents/DefaultTable.h"

#include "documents/DocDispatcher.h"
#include "editing/TableDefaults.h"
#include "foundation/FileUtils.h"
#include "foundation/Memory.h"
#include "foundation/MessageDialog.h"
#include "foundation/ProgramPaths.h"
#include "io/SaveDocument.h"
#include "model/Doc.h"
#include "model/DocumentFormat.h"
#include "model/TableCache.h"
#include "model/TableRow.h"

#include <filesystem>
#include <memory>
#include <system_error>

namespace {

// Closes the open default-table document, if there is one; one with changes only when the
// user agrees to lose them. False when it stays open.
bool CloseDefaultTableDocument(const std::string& path)
{
    TDocDispatcher& dispatcher = GetDocDispatcher();
    TDoc* open = dispatcher.FindDoc(path);
    if (!open)
        return true;
    if (open->Modified &&
        MessageDialog(FormatMessageText("\"%s\" is open and has changes that have not been "
                                        "saved. Close it and discard the changes?",
                                        { path }),
                      mtConfirm, ButtonSet({ mbYes, mbNo })) != mrYes)
        return false;
    dispatcher.CloseDoc(*open, true);
    return dispatcher.FindDoc(path) == nullptr;
}

// A new hidden document holding only the rows, each cell in the character format found
// at the start of the same cell of the source table.
std::unique_ptr<TDoc> MakeDefaultTableDocument(TDoc& source, int32_t tableParagraph,
                                               const std::vector<TTableRow>& rows)
{
    auto doc = std::make_unique<TDoc>(TDocVisibility::Hidden);
    doc->InitNew();
    const std::shared_ptr<const TTableInfo> table = source.GetTableInfo(tableParagraph);
    TMemory memory;
    TParFormat previous = UnsetParFormat();
    int32_t paragraphs = 0;
    for (size_t r = 0; r < rows.size(); ++r) {
        TNewTableRow row;
        row.Row = rows[r];
        const TTableRowSpan* span = table && r < table->Rows.size() ? &table->Rows[r] : nullptr;
        for (int32_t c = 0; c < row.Row.CellsInUse(); ++c) {
            TNewCellFormats cell { NewCellParFormat(DefaultParFormat()), DefaultCharFormat() };
            if (span && c < span->CellCount())
                source.GetCharFormatInPar(span->CellStarts[static_cast<size_t>(c)], 0, cell.Char);
            row.Cells.push_back(cell);
        }
        AppendTableRowToMemory(*doc, memory, row, previous);
        paragraphs += std::max(1, row.Row.CellsInUse()) + 1;
    }
    if (paragraphs > 0)
        InsertParagraphBlock(*doc, memory, 0, paragraphs);
    return doc;
}

} // namespace

bool IsDefaultTableDocument(const TDoc& doc)
{
    return !doc.FileName.empty() && SamePath(doc.FileName, GetDefaultTablePath());
}

bool DefaultTableExists()
{
    std::error_code error;
    return std::filesystem::exists(GetDefaultTablePath(), error);
}

bool SaveDefaultTable(TDoc& source, int32_t tableParagraph, const std::vector<TTableRow>& rows)
{
    const std::string path = GetDefaultTablePath();
    if (path.empty() || rows.empty() || !CloseDefaultTableDocument(path))
        return false;
    std::error_code error;
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), error);
    std::unique_ptr<TDoc> doc = MakeDefaultTableDocument(source, tableParagraph, rows);
    // The save routine writes beside the file and replaces it only once the new one is
    // complete, so a failure keeps the defaults there were; it tells the user why.
    TDocSavingOptions options;
    options.Target = TDocSavingOptions::stFile;
    options.FileName = path;
    options.Format = fmtRtf;
    options.Range = doc->GetWholeRange();
    options.Flags = sfCopy;
    return doc->SaveToFile(options);
}

bool RestoreBuiltInDefaultTable()
{
    const std::string path = GetDefaultTablePath();
    if (path.empty() || !CloseDefaultTableDocument(path))
        return false;
    std::error_code error;
    std::filesystem::remove(path, error);
    if (!DefaultTableExists())
        return true;
    ShowError(FormatMessageText("Cannot delete file \"%s\".", { path }));
    return false;
}
