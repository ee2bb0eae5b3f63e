/*
 * Decides whether the Window and Help commands are enabled, from the open documents and their
 * windows. Minimize All and its undo look for a window in a fitting state and give a reason code
 * when none exists. Commands that pick a window by number are checked against the document count,
 * and commands that set a state are checked against the active document's window.
 */
#include "commands/EnablingRules.h"
#include "commands/WindowCommandIds.h"
#include "documents/DocDispatcher.h"
#include "foundation/CommandNumbers.h"
#include "model/Doc.h"
#include "model/DocFormServices.h"
#include "services/InternetLibrary.h"

#include <algorithm>

namespace {

// Whether some open document has a window for which the test holds.
template <typename Test>
bool AnyDocumentWindow(Test windowTest)
{
    const auto& documents = GetDocDispatcher().Documents;
    return std::any_of(documents.begin(), documents.end(), [&](const auto& doc) {
        return doc && doc->DocForm && windowTest(*doc->DocForm);
    });
}

// A document without a window counts as normal.
int32_t WindowState(const TDoc& doc)
{
    if (!doc.DocForm)
        return wsNormal;
    if (doc.DocForm->IsMinimized())
        return wsMinimized;
    return doc.DocForm->IsMaximized() ? wsMaximized : wsNormal;
}

size_t OpenDocumentCount()
{
    return GetDocDispatcher().Documents.size();
}

} // namespace

bool WindowRule(TEnableTest& test)
{
    const int32_t id = test.Id;
    if (id == cmMinimizeAll)
        return AnyDocumentWindow(
                   [](const TDocFormServices& window) { return !window.IsMinimized(); }) ||
               test.Fail(drNoWindowsToMinimize);
    if (id == cmRestoreMinimized)
        return AnyDocumentWindow([](const TDocFormServices& window) {
                   return window.IsMinimizedByMinimizeAll();
               }) ||
               test.Fail(drNoMinimizedWindows);
    // Windows by number count from zero: with three open documents, cmFirstWindowByNumber + 2 is
    // enabled and + 3 is not.
    if (id >= cmFirstWindowByNumber && id <= cmLastWindowByNumber)
        return static_cast<size_t>(id - cmFirstWindowByNumber) < OpenDocumentCount();
    // A state command is disabled when the window already has that state. Its offset from
    // cmFirstWindowState is compared with wsNormal, wsMinimized or wsMaximized, so offset 2 is
    // disabled for a maximized window.
    if (id >= cmFirstWindowState && id <= cmLastWindowState)
        return test.NeedsDocument() && WindowState(*test.Doc) != id - cmFirstWindowState;
    if (id == cmSideBySide)
        return OpenDocumentCount() > 1 || test.Fail(drFewerThanTwoDocuments);
    return test.NeedsDocument();
}

bool HelpRule(TEnableTest& test)
{
    return test.Id != cmInternetHelp || IsInternetLibraryLoaded();
}
