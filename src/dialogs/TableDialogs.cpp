#include "dialogs/TableDialogs.h"

bool EditInsertTable(TInsertTableChoice& /*choice*/)
{
    return false;
}

bool AskInsertCells(bool& /*down*/)
{
    return false;
}

bool AskDeleteCells(bool& /*left*/)
{
    return false;
}

bool AskSplitCells(int32_t& /*columns*/, int32_t& /*rows*/, int32_t /*maximum*/)
{
    return false;
}

bool AskTableToText(TTableToTextChoice& /*choice*/)
{
    return false;
}
