#include "documents/DocDispatcher.h"

#include "model/Colors.h"
#include "model/Doc.h"
#include "model/DocObject.h"
#include "model/DocObjectImage.h"
#include "platform/SystemMemory.h"

#include <algorithm>
#include <cctype>

namespace {

TDoc* g_activeDoc = nullptr;

} // namespace

TDocDispatcher::TDocDispatcher()
{
    // Without an answer from the system a modest machine is assumed, so that pictures
    // are still unloaded rather than kept without bound.
    const int64_t physical = PhysicalMemoryBytes();
    PictureMemoryLimit = (physical > 0 ? physical : int64_t(1) << 30) / 16;
}

TDocDispatcher::~TDocDispatcher()
{
    // Closing the documents unloads their pictures, which updates the members here:
    // they go while the dispatcher is still whole.
    Documents.clear();
}

bool TDocDispatcher::FreeImageMemoryFor(const TDocObject* object)
{
    if (!object || object->Image->Unloaded() || !MemoryBudgetExceeded())
        return true;
    std::vector<TDoc*> documents;
    for (const auto& doc : Documents)
        documents.push_back(doc.get());
    // A document that is not in the list (a hidden one) still counts its own pictures.
    if (object->Owner &&
        std::find(documents.begin(), documents.end(), object->Owner) == documents.end())
        documents.push_back(object->Owner);
    TDocObject* oldest = nullptr;
    for (TDoc* doc : documents) {
        TDocObject* candidate = doc->GetOldestObject(object);
        if (candidate && (!oldest || candidate->Image->UseCount < oldest->Image->UseCount))
            oldest = candidate;
    }
    if (!oldest)
        return false;
    if (object != LastPaintedObject && oldest->Image->UseCount >= object->Image->UseCount)
        return false;
    oldest->Image->SetUnloaded(true);
    return true;
}

uint8_t PictureTypeOfFile(const std::string& fileName)
{
    const size_t dot = fileName.rfind('.');
    const size_t slash = fileName.rfind('/');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash))
        return 255;
    std::string extension = fileName.substr(dot + 1);
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    static const struct
    {
        const char* Extension;
        uint8_t Type;
    } types[] = { { "bmp", 0 },  { "emf", 1 }, { "wmf", 2 }, { "jpg", 3 },
                  { "jpeg", 3 }, { "gif", 4 }, { "png", 5 }, { "tif", 6 },
                  { "tiff", 6 }, { "pcd", 7 }, { "pcx", 8 }, { "tga", 9 } };
    for (const auto& type : types) {
        if (extension == type.Extension)
            return type.Type;
    }
    return 255;
}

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

bool TDocDispatcher::OpenFile(const std::string& /*fileName*/)
{
    return false;
}

bool TDocDispatcher::OpenDocument(const std::string& /*fileName*/, uint8_t /*formatCode*/,
                                  uint32_t /*flags*/)
{
    return false;
}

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
