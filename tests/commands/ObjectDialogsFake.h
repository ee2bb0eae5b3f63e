/*
 * Fake object dialog services for the table and section command tests. Constructing one makes it
 * the registered object dialog and destroying it unregisters it. Every method copies what it was
 * offered into a Shown field, applies the test's answer if one is set, and returns Ok, so setting
 * Ok to false simulates Cancel. Answers are optional values or callbacks, and when none is set the
 * caller's preselected values pass through unchanged.
 */
#pragma once

#include "commands/ObjectDialogServices.h"
#include "editing/RowFormatRequest.h"
#include "model/Section.h"
#include "model/TableRow.h"

#include <functional>
#include <optional>
#include <utility>
#include <string>
#include <vector>

// Dialogs of the table and section commands that answer as a test says: OK with what
// was preselected unless an answer is given, or Cancel; each records what it was shown.
class TObjectDialogsFake : public TObjectDialogServices
{
public:
    TObjectDialogsFake() { SetObjectDialogServices(this); }
    ~TObjectDialogsFake() override { SetObjectDialogServices(nullptr); }
    TObjectDialogsFake(const TObjectDialogsFake&) = delete;
    TObjectDialogsFake& operator=(const TObjectDialogsFake&) = delete;

    bool HasPageNumberFormatDialog() const override { return true; }
    bool EditPageNumberFormat(TPageNumbering& numbering) override
    {
        // NewNumbering replaces the whole numbering, format and start together; ShownNumbering
        // keeps what the command offered.
        ShownNumbering = numbering;
        if (NewNumbering)
            numbering = *NewNumbering;
        return Ok;
    }

    bool HasPageSettingsDialog() const override { return true; }
    bool EditPageSettings(TDoc& /*doc*/, TPageParams& params, int32_t& scope,
                          TTextRange& range) override
    {
        ShownPage = params;
        if (PageAnswer)
            PageAnswer(params, scope, range);
        return Ok;
    }

    bool HasInsertTableDialog() const override { return true; }
    bool EditInsertTable(TInsertTableChoice& choice) override
    {
        ShownInsertTable = choice;
        ++InsertTableShown;
        if (InsertTableAnswer)
            InsertTableAnswer(choice);
        return Ok;
    }

    bool AskInsertCells(bool& down) override
    {
        // AskInsertCells and AskDeleteCells share Flag and ShownFlag, so a test can only inspect
        // whichever of the two was asked last.
        ShownFlag = down;
        if (Flag)
            down = *Flag;
        return Ok;
    }

    bool AskDeleteCells(bool& left) override
    {
        ShownFlag = left;
        if (Flag)
            left = *Flag;
        return Ok;
    }

    bool AskSplitCells(TDoc& /*doc*/, int32_t& columns, int32_t& rows, int32_t /*maximum*/) override
    {
        // Sets both counts together; the maximum is ignored, so a test can ask for counts the real
        // dialog would refuse.
        if (SplitCounts) {
            columns = SplitCounts->first;
            rows = SplitCounts->second;
        }
        return Ok;
    }

    bool AskTableToText(TTableToTextChoice& choice) override
    {
        ShownTableToText = choice;
        if (TableToText)
            choice = *TableToText;
        return Ok;
    }

    bool HasTablePropertiesDialog() const override { return true; }
    bool EditTableProperties(TDoc& /*doc*/, TRowFormatRequest& request) override
    {
        // Edits the copies even when cancelled: only OK may reach the rows.
        ShownRows = request.Contents.size();
        if (ChangeRow) {
            for (TTableRow& row : request.Contents)
                ChangeRow(row);
        }
        return Ok;
    }

    // Answers are applied before Ok is returned, so with Ok false the caller's copies are still
    // edited and only the return value says Cancel.
    bool Ok { true };
    std::optional<TPageNumbering> NewNumbering;
    std::optional<TPageNumbering> ShownNumbering;
    std::optional<TPageParams> ShownPage;
    std::function<void(TPageParams&, int32_t&, TTextRange&)> PageAnswer;
    std::function<void(TInsertTableChoice&)> InsertTableAnswer;
    TInsertTableChoice ShownInsertTable;
    int32_t InsertTableShown { 0 };
    std::optional<bool> Flag;
    std::optional<bool> ShownFlag;
    std::optional<std::pair<int32_t, int32_t>> SplitCounts;
    std::optional<TTableToTextChoice> TableToText;
    TTableToTextChoice ShownTableToText;
    size_t ShownRows { 0 };
    std::function<void(TTableRow&)> ChangeRow;
};
