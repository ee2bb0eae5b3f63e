#include "documents/DocProject.h"

TDocProject* GetCurrentDocProject()
{
    return nullptr;
}
