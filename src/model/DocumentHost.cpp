#include "model/DocumentHost.h"

#include "foundation/ProgramFolders.h"
#include "foundation/ProgramPaths.h"
#include "model/Doc.h"
#include "model/DocObject.h"
#include "model/DocObjectImage.h"
#include "platform/SystemMemory.h"

#include <algorithm>

namespace {

// The installed hosts, the latest last: a stand-in installed over the manager (a test's)
// gives the manager back when it goes.
std::vector<TDocumentHost*>& InstalledHosts()
{
    static std::vector<TDocumentHost*> hosts;
    return hosts;
}

TDoc* g_activeDoc = nullptr;

} // namespace

TDocumentHost::TDocumentHost()
{
    // Without an answer from the system a modest machine is assumed, so that pictures
    // are still unloaded rather than kept without bound.
    const int64_t physical = PhysicalMemoryBytes();
    PictureMemoryLimit = (physical > 0 ? physical : int64_t(1) << 30) / 16;
}

bool TDocumentHost::FreeImageMemoryFor(const TDocObject* object)
{
    if (!object || object->Image->Unloaded() || !MemoryBudgetExceeded())
        return true;
    std::vector<TDoc*> documents = OpenDocuments();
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

bool TDocumentHost::IsInTemplatesFolder(const std::string& fileName) const
{
    return IsPathInFolder(fileName, TemplatesFolder);
}

TDoc* TDocumentHost::FindDoc(const std::string& /*fileName*/, bool /*expand*/) const
{
    return nullptr;
}

bool TDocumentHost::OpenFile(const std::string& /*fileName*/)
{
    return false;
}

bool TDocumentHost::OpenDocument(const std::string& /*fileName*/, uint8_t /*formatCode*/,
                                 uint32_t /*flags*/)
{
    return false;
}

void TDocumentHost::ReformatAllDocuments() {}

void TDocumentHost::ApplyDocDisplayOptions(TDoc* /*doc*/) {}

void TDocumentHost::HandleDroppedFiles(const std::vector<std::string>& /*fileNames*/,
                                       TDropMode /*mode*/)
{}

TTemplateDoc TDocumentHost::OpenTemplate(const std::string& /*name*/)
{
    return {};
}

std::string TDocumentHost::TemplateForFormat(int32_t /*format*/) const
{
    return {};
}

TDocumentHost& GetDocumentHost()
{
    const std::vector<TDocumentHost*>& hosts = InstalledHosts();
    if (!hosts.empty())
        return *hosts.back();
    static TDocumentHost noDocuments;
    return noDocuments;
}

void InstallDocumentHost(TDocumentHost* host)
{
    if (host)
        InstalledHosts().push_back(host);
}

void RemoveDocumentHost(const TDocumentHost* host)
{
    std::vector<TDocumentHost*>& hosts = InstalledHosts();
    hosts.erase(std::remove(hosts.begin(), hosts.end(), host), hosts.end());
}

std::string GetTemplatesFolder()
{
    std::string& folder = GetDocumentHost().TemplatesFolder;
    if (folder.empty()) {
        const std::string data = GetProgramFolder(0);
        if (!data.empty())
            folder = data + "Templates/";
    }
    return folder;
}

TDoc* GetActiveDoc()
{
    return g_activeDoc;
}

void SetActiveDoc(TDoc* doc)
{
    g_activeDoc = doc;
}
