#include "documents/DefaultTable.h"

#include "foundation/FileUtils.h"
#include "foundation/ProgramPaths.h"
#include "model/Doc.h"

#include <filesystem>
#include <system_error>

bool IsDefaultTableDocument(const TDoc& doc)
{
    return !doc.FileName.empty() && SamePath(doc.FileName, GetDefaultTablePath());
}

bool DefaultTableExists()
{
    std::error_code error;
    return std::filesystem::exists(GetDefaultTablePath(), error);
}

bool SaveDefaultTable(TDoc& /*source*/, int32_t /*tableParagraph*/,
                      const std::vector<TTableRow>& /*rows*/)
{
    return false;
}

bool RestoreBuiltInDefaultTable()
{
    return false;
}
