#include "model/Doc.h"

bool TDoc::MakeBackupCopy(const std::string& /*source*/, const std::string& /*fileName*/)
{
    return true;
}
