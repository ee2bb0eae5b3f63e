#include "documents/DuvaveZidu.h"

#include "documents/DocDispatcher.h"
#include "documents/DocWindowFactory.h"
#include "documents/Templates.h"
#include "editing/OperationRequests.h"
#include "io/SaveDocument.h"
#include "model/Doc.h"
#include "model/DocumentFormat.h"
#include "model/MainFormServices.h"
#include "model/OpenDocument.h"
#include "model/Par.h"
#include "model/Section.h"

#include <filesystem>

namespace {

TDuvaveZidu* g_replacement = nullptr;
// The persistent bank while it exists; its owner is BankHolder.
TDuvaveZidu* g_bank = nullptr;

// First reached once a bank was made, so that it goes before the pools its document
// returns its parts to.
std::unique_ptr<TDuvaveZidu>& BankHolder()
{
    static std::unique_ptr<TDuvaveZidu> holder;
    return holder;
}

// The bank's document: shown in a window of its own when the user views it.
std::unique_ptr<TDoc> NewBankDocument()
{
    auto doc = std::make_unique<TDoc>(TDocVisibility::WithWindow);
    doc->ViewMode = NewDocViewMode();
    return doc;
}

// The page settings of the section that holds the start of the source's selection, for
// the whole main text of a temporary bank, so that what it renders has the source's page.
void TakeSourcePage(TDoc& doc, TDoc& source)
{
    const int32_t first = source.Selection->Item(0).Start.Paragraph;
    const TPageParams params = source.SectionOfParagraph(first)->PageParams;
    doc.SectionOfParagraph(0)->PageParams = params;
    const TTextRange mainText = doc.GetMainTextRange();
    doc.Perform(TChangePageSettingsRequest { .Params = params, .Range = mainText });
}

// What the bank's own document carries whether it came from the template or its file.
void MarkAsBank(TDoc& doc)
{
    doc.FileName = DuvaveZiduFileName();
    doc.FormatCode = fmtRtf;
    doc.SetFlag(dfIsDuvaveZidu, true);
}

} // namespace

TDuvaveZidu::TDuvaveZidu(TDoc* source) : m_source(source)
{
    if (source) {
        // A temporary bank is never shown: it needs no window and keeps no history.
        m_document = std::make_unique<TDoc>(TDocVisibility::Hidden);
        m_document->ViewMode = NewDocViewMode();
        m_document->InitNew();
        TakeSourcePage(*m_document, *source);
        return;
    }
    m_document = NewBankDocument();
    // A template that cannot be read leaves the bank a new empty document.
    LoadFromTemplate(*m_document, std::string(DuvaveZiduTemplateName), fmtRtf, true);
    m_document->InitNew();
    MarkAsBank(*m_document);
    m_document->ClearUndo();
    m_document->SetModified(false);
}

TDuvaveZidu::~TDuvaveZidu()
{
    if (!m_document)
        return;
    m_document->SetFlag(dfDestroyWindowOnClose, true);
    if (GetActiveDoc() == m_document.get())
        SetActiveDoc(nullptr);
    // A window made for the bank reads its document to the end of its own life: the
    // document goes with the window. Without one (windows gone first at shut-down) it goes
    // here, and the dispatcher is not asked.
    if (!m_document->DocForm)
        return;
    if (TDocWindowFactory* windows = GetDocDispatcher().WindowFactory)
        windows->DestroyWindow(std::move(m_document), true);
}

bool TDuvaveZidu::IsEmpty() const
{
    return !m_document ||
           (m_document->ParCount() == 1 && m_document->Par(0)->Length() <= 1);
}

bool TDuvaveZidu::HasContent() const
{
    if (!IsEmpty())
        return true;
    if (!m_document)
        return false;
    const int32_t list = m_document->Par(0)->Format[TParAttr::List];
    return list != NotSet && list > 0;
}

bool TDuvaveZidu::NeedsSaving() const
{
    // The bank is saved into its own file without asking: only changes count.
    return m_document && m_document->Modified != 0;
}

bool TDuvaveZidu::LoadFile(const std::string& path)
{
    std::unique_ptr<TDoc> doc = NewBankDocument();
    // Marked before reading, so that the reader restores the bank's caret.
    doc->SetFlag(dfIsDuvaveZidu, true);
    TDocOpeningOptions options;
    options.Source = TDocOpeningOptions::osFile;
    options.Format = DetectDocumentFormatCode;
    options.FileName = path;
    if (!doc->OpenDocument(options))
        return false;
    MarkAsBank(*doc);
    doc->SetFlag(dfOpenedFromCopy, false);
    doc->SetModified(false);
    m_document = std::move(doc);
    if (TMainFormServices* form = GetMainForm())
        form->ClearStatusText();
    return true;
}

TDuvaveZidu& GetDuvaveZidu()
{
    if (g_replacement)
        return *g_replacement;
    if (g_bank)
        return *g_bank;
    auto bank = std::make_unique<TDuvaveZidu>(nullptr);
    const std::string path = DuvaveZiduFileName();
    std::error_code error;
    // A missing or unreadable file leaves the bank as the template made it.
    if (std::filesystem::is_regular_file(path, error))
        bank->LoadFile(path);
    g_bank = bank.get();
    BankHolder() = std::move(bank);
    return *g_bank;
}

bool HasDuvaveZidu()
{
    return g_replacement || g_bank;
}

void FreeDuvaveZidu()
{
    if (!g_bank)
        return;
    // A shown bank leaves the open documents before its document goes.
    if (TDoc* doc = g_bank->Document())
        GetDocDispatcher().CloseDoc(*doc, true);
    g_bank = nullptr;
    BankHolder().reset();
}

void SetDuvaveZidu(TDuvaveZidu* zidu)
{
    g_replacement = zidu;
}
