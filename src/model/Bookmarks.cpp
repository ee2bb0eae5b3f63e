#include "model/Doc.h"

TField* TDoc::InsertBookmark(const std::u16string&)
{
    return nullptr;
}

void TDoc::InsertIndexEntries(const std::u16string&) {}

void TDoc::AutoMarkIndexEntries(const std::vector<std::u16string>&,
                                const std::vector<std::u16string>&)
{}
