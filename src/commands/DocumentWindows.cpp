#include "commands/DocumentWindows.h"

#include "commands/MainForm.h"
#include "documents/DocDispatcher.h"
#include "docwindow/DocForm.h"
#include "foundation/MessageDialog.h"
#include "io/OpenDocument.h"
#include "model/Doc.h"

#include <memory>

#include <QMdiArea>
#include <QMdiSubWindow>

TDocForm* DocumentWindowOf(const QMdiArea& area, const TDoc& doc)
{
    for (QMdiSubWindow* window : area.subWindowList()) {
        auto* form = qobject_cast<TDocForm*>(window->widget());
        if (form && &form->Document() == &doc)
            return form;
    }
    return nullptr;
}

namespace {

// Puts the document among the open ones and shows it in a window of the area. The
// document goes when its window closes, which is what closing a document means here.
TDoc& ShowInWindow(TMainForm& mainForm, std::unique_ptr<TDoc> owned)
{
    TDoc& doc = *owned;
    auto& documents = GetDocDispatcher().Documents;
    documents.push_back(std::move(owned));
    TDocForm* form = TDocForm::Create(doc, mainForm.DocumentArea());
    QObject::connect(form->SubWindow(), &QObject::destroyed, [&doc] {
        if (GetActiveDoc() == &doc)
            SetActiveDoc(nullptr);
        std::erase_if(GetDocDispatcher().Documents,
                      [&doc](const auto& open) { return open.get() == &doc; });
    });
    mainForm.DocumentArea().setActiveSubWindow(form->SubWindow());
    return doc;
}

} // namespace

bool OpenDocumentWindow(TMainForm& mainForm, const std::string& fileName)
{
    auto doc = std::make_unique<TDoc>(TDocVisibility::WithWindow);
    TDocOpeningOptions options;
    options.FileName = fileName;
    options.Format = DetectDocumentFormatCode;
    bool opened = false;
    try {
        opened = doc->OpenDocument(options);
    } catch (const std::exception&) {
        // A damaged file is reported like an unreadable one.
    }
    if (!opened) {
        ShowError(FormatMessageText("Error opening document \"%s\".", { fileName }));
        return false;
    }
    ShowInWindow(mainForm, std::move(doc));
    return true;
}

TDoc& NewDocumentWindow(TMainForm& mainForm)
{
    auto doc = std::make_unique<TDoc>(TDocVisibility::WithWindow);
    doc->InitNew();
    return ShowInWindow(mainForm, std::move(doc));
}
