#include "documents/CommandTarget.h"

#include "documents/DocDispatcher.h"
#include "model/Doc.h"
#include "model/DocFormServices.h"

#include <vector>

namespace {

TDoc* g_targetOverride = nullptr;
std::vector<TDoc*> g_targetStack;

} // namespace

TDoc* GetCommandTargetDocument()
{
    return g_targetOverride ? g_targetOverride : GetActiveDoc();
}

void PushCommandTargetDocument(TDoc* doc)
{
    g_targetStack.push_back(g_targetOverride);
    g_targetOverride = doc;
}

void PopCommandTargetDocument()
{
    // An unpaired pop is a caller's fault; it must not take the override with it.
    if (g_targetStack.empty())
        return;
    g_targetOverride = g_targetStack.back();
    g_targetStack.pop_back();
}

void FocusDocumentWindow(TDoc& doc)
{
    if (doc.DocForm)
        doc.DocForm->FocusView();
}
