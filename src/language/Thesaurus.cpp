#include "language/Thesaurus.h"

bool IsThesaurusLoaded()
{
    return false;
}
