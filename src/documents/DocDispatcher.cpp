#include "documents/DocDispatcher.h"

#include "model/Colors.h"
#include "model/Doc.h"

namespace {

TDoc* g_activeDoc = nullptr;

} // namespace

TDocDispatcher::TDocDispatcher() = default;
TDocDispatcher::~TDocDispatcher() = default;

TDoc* TDocDispatcher::FindDoc(const std::string& fileName) const
{
    for (const auto& doc : Documents) {
        if (doc->FileName == fileName)
            return doc.get();
    }
    return nullptr;
}

bool TDocDispatcher::IsInTemplatesFolder(const std::string& fileName) const
{
    return !TemplatesFolder.empty() && fileName.size() > TemplatesFolder.size() &&
           fileName.compare(0, TemplatesFolder.size(), TemplatesFolder) == 0;
}

void TDocDispatcher::ReformatAllDocuments() {}

TDocDispatcher& GetDocDispatcher()
{
    static TDocDispatcher dispatcher;
    return dispatcher;
}

TDoc* GetActiveDoc()
{
    return g_activeDoc;
}

void SetActiveDoc(TDoc* doc)
{
    g_activeDoc = doc;
}

void ApplyDocColorMode(const TDoc* doc)
{
    if (doc && doc->PrintPreview != 0)
        GetColorManager().UseDefaultPalette();
    else
        GetColorManager().UseSchemePalette();
}
