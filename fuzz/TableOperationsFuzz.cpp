// Builds a small document with one or two tables from the input (written as RTF and
// opened, the way a file's tables come in, odd ones included), then runs table
// operations at random selections. Each operation that records a step must leave valid
// tables valid, and undo must bring back the paragraphs and the row records byte for
// byte; redo must then bring back the result. A finding prints the document and the
// script that led to it, for `docprobe run`.

#include "FontconfigLeaks.h"
#include "FuzzCheck.h"
#include "OperationScript.h"
#include "foundation/MessageDialog.h"
#include "foundation/Options.h"
#include "layout/ParagraphLayout.h"
#include "model/Doc.h"
#include "model/DocumentFormat.h"
#include "model/MainFormServices.h"
#include "model/OpenDocument.h"
#include "model/Par.h"
#include "support/TableValidity.h"

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace {

// The input read a byte at a time; past its end every byte is 0.
class TByteSource
{
public:
    TByteSource(const uint8_t* data, size_t size) : m_data(data), m_size(size) {}

    bool AtEnd() const { return m_position >= m_size; }
    uint8_t Next() { return AtEnd() ? 0 : m_data[m_position++]; }
    // A number in 0..count-1.
    int32_t Below(int32_t count) { return count <= 0 ? 0 : Next() % count; }

private:
    const uint8_t* m_data;
    size_t m_size;
    size_t m_position { 0 };
};

// How many operations one input runs at most: enough for an operation to meet the
// results of others, few enough to keep inputs fast.
inline constexpr int MaxOperations = 12;

std::string CellText(TByteSource& bytes)
{
    static const char* const texts[] = { "", "a", "b,c", "d\\tab e", "f-g", "h\\par i", "jk" };
    return texts[bytes.Below(7)];
}

// A row as RTF: mostly sound, sometimes with fewer or more cells than boundaries, a
// vertical merge, or no row end at all.
std::string RowRtf(TByteSource& bytes, int32_t cells, bool firstRow)
{
    std::string rtf = "\\trowd\\trgaph108\\trleft-108";
    int32_t right = -108;
    for (int32_t i = 0; i < cells; ++i) {
        const uint8_t merge = bytes.Below(8);
        if (merge == 0)
            rtf += "\\clvmgf";
        else if (merge == 1 && !firstRow)
            rtf += "\\clvmrg";
        right += 400 + 200 * bytes.Below(6);
        rtf += "\\cellx" + std::to_string(right);
    }
    const uint8_t oddity = bytes.Below(16);
    const int32_t written = oddity == 0 ? cells + 1 : oddity == 1 ? cells - 1 : cells;
    rtf += "\\intbl ";
    for (int32_t i = 0; i < written; ++i)
        rtf += CellText(bytes) + "\\cell ";
    if (oddity != 2)
        rtf += "\\row";
    return rtf + "\n";
}

std::string DocumentRtf(TByteSource& bytes)
{
    std::string rtf = "{\\rtf1\\ansi\\pard before, here\\par\n";
    const int32_t tables = 1 + bytes.Below(2);
    for (int32_t t = 0; t < tables; ++t) {
        const int32_t rows = 1 + bytes.Below(4);
        const int32_t cells = 1 + bytes.Below(5);
        for (int32_t r = 0; r < rows; ++r) {
            // Rows of one table mostly share their cells.
            const int32_t rowCells = bytes.Below(4) == 0 ? 1 + bytes.Below(5) : cells;
            rtf += RowRtf(bytes, rowCells, r == 0);
        }
        rtf += "\\pard text,between\\tab tables\\par\n";
    }
    return rtf + "\\pard end\\par}";
}

// A place in the document as "paragraph offset"; only a range end may stand after a
// paragraph's mark.
std::string Place(TDoc& doc, TByteSource& bytes, bool rangeEnd)
{
    const int32_t paragraph = bytes.Below(doc.ParCount());
    const int32_t offset = bytes.Below(doc.Par(paragraph)->Length() + (rangeEnd ? 1 : 0));
    return std::to_string(paragraph) + " " + std::to_string(offset);
}

std::string SelectionLine(TDoc& doc, TByteSource& bytes)
{
    if (bytes.Below(3) == 0)
        return "caret " + Place(doc, bytes, false);
    std::string line = "select " + Place(doc, bytes, true) + " " + Place(doc, bytes, true);
    if (bytes.Below(4) == 0)
        line += " " + Place(doc, bytes, true) + " " + Place(doc, bytes, true);
    return line;
}

std::string OperationLine(TDoc& doc, TByteSource& bytes)
{
    static const char* const plain[] = {
        "next-cell",           "insert-row-or-column", "insert-rows-above", "insert-rows-below",
        "insert-columns-left", "insert-columns-right", "insert-cells-down", "insert-cells-right",
        "merge-cells",         "split-table",          "delete-cells-up",   "delete-cells-left",
        "delete-rows",         "delete-table",         "distribute-rows",   "distribute-columns",
    };
    constexpr int32_t plainCount = sizeof(plain) / sizeof(plain[0]);
    static const char* const separators[] = { "paragraphs", "tab", "comma", "-", ";" };
    const int32_t pick = bytes.Below(plainCount + 5);
    const auto small = [&bytes](int32_t most) { return std::to_string(1 + bytes.Below(most)); };
    const auto separator = [&bytes] { return std::string(separators[bytes.Below(5)]); };
    if (pick < plainCount)
        return plain[pick];
    switch (pick - plainCount) {
    case 0:
        return "insert-table " + small(4) + " " + small(5);
    case 1:
        return "split-cells " + small(3) + " " + small(3);
    case 2:
        return "join-with-preceding-table " + std::to_string(bytes.Below(doc.ParCount()));
    case 3:
        return "table-to-text " + separator();
    default:
        return "text-to-table " + small(5) + " " + small(4) + " " + separator();
    }
}

// What undo must bring back: every paragraph's stream and format, the story counts and
// the row records.
std::string Snapshot(TDoc& doc)
{
    std::string text;
    for (int32_t count : doc.StoryCounts)
        text += std::to_string(count) + " ";
    text += "\n";
    for (int32_t p = 0; p < doc.ParCount(); ++p) {
        TPar& par = *doc.Par(p);
        NormalizeParagraphStream(par);
        text.append(reinterpret_cast<const char*>(par.Stream.Data()),
                    static_cast<size_t>(par.Stream.Size()));
        for (int32_t value : par.Format.Values)
            text += " " + std::to_string(value);
        text += "\n";
    }
    return text + DescribeTableRows(doc);
}

// The engine asks the window for little; none of it matters here.
class TFuzzMainForm : public TMainFormServices
{
public:
    void RequestUpdate() override {}
};

struct TRun
{
    std::string Rtf;
    std::vector<std::string> Script;
};

void Report(const TRun& run, const char* what)
{
    std::fprintf(stderr, "table_operations: %s\n--- document ---\n%s\n--- script ---\n", what,
                 run.Rtf.c_str());
    for (const std::string& line : run.Script)
        std::fprintf(stderr, "%s\n", line.c_str());
}

void Expect(bool condition, const TRun& run, const char* what)
{
    if (!condition)
        Report(run, what);
    Check(condition);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    static TFuzzMainForm mainForm;
    SetMainForm(&mainForm);
    SetMessagesSuppressed(true);
    // One undo takes one operation back, however alike two neighbours are.
    GetOptions().Edit.Flags &= static_cast<uint16_t>(~TEditOptions::efGroupUndo);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    TByteSource bytes(data, size);
    TRun run;
    run.Rtf = DocumentRtf(bytes);
    TDoc doc(TDocVisibility::WithWindow);
    TDocOpeningOptions options;
    options.Source = TDocOpeningOptions::osMemory;
    options.Format = fmtRtf;
    options.Data = reinterpret_cast<const uint8_t*>(run.Rtf.data());
    options.Length = run.Rtf.size();
    if (!doc.OpenDocument(options))
        return 0;
    TOperationScript script(doc);
    for (int i = 0; i < MaxOperations && !bytes.AtEnd(); ++i) {
        run.Script.push_back(SelectionLine(doc, bytes));
        Expect(script.RunLine(run.Script.back()), run, script.Error().c_str());
        run.Script.push_back(OperationLine(doc, bytes));
        const bool validBefore = TableFaults(doc).empty();
        const std::string before = Snapshot(doc);
        Expect(script.RunLine(run.Script.back()), run, script.Error().c_str());
        const std::string after = Snapshot(doc);
        if (!doc.Flag(dfStepRecorded)) {
            Expect(after == before, run, "an operation changed the document without a step");
            continue;
        }
        if (validBefore) {
            std::string faults;
            for (const std::string& fault : TableFaults(doc))
                faults += "\n  " + fault;
            const std::string what = "an operation left an invalid table:" + faults;
            Expect(faults.empty(), run, what.c_str());
        }
        run.Script.push_back("undo");
        doc.Undo(true);
        Expect(Snapshot(doc) == before, run, "undo did not restore the document");
        run.Script.push_back("redo");
        doc.Redo();
        Expect(Snapshot(doc) == after, run, "redo did not restore the result");
    }
    return 0;
}
