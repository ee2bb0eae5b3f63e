/*
 * Connects the Find and Replace window to the command system's panel services. The constructor
 * records the table installed before and then installs this object, and the destructor puts that
 * table back. Each service passes on to the window or to its core. Repeat and browse act on the
 * active document and do nothing while there is no document or the core is busy. The format
 * getters return pointers into the core's own find or replace format.
 */
#include "panels/FindReplaceServices.h"

#include "foundation/ServiceTable.h"
#include "model/Doc.h"
#include "model/DocumentHost.h"
#include "panels/FindReplaceForm.h"

TFindReplaceServices::TFindReplaceServices(TFindReplaceForm& form)
    : m_form(form), m_installedBefore(InstalledServiceTable<TPanelServices>())
{
    // Comes after the initializer has recorded the previous table, so the destructor can restore
    // that table.
    SetPanelServices(this);
}

TFindReplaceServices::~TFindReplaceServices()
{
    // Only a table still ours goes back: one installed over ours stays.
    if (InstalledServiceTable<TPanelServices>() == this)
        SetPanelServices(m_installedBefore);
}

void TFindReplaceServices::ShowFindReplace(int32_t tab)
{
    m_form.ShowFindReplace(tab);
}

void TFindReplaceServices::RepeatLastFindReplace(int32_t kind)
{
    TFindReplaceCore& core = m_form.Core();
    TDoc* doc = GetActiveDoc();
    // A kind outside 0 to 3 is ignored like a missing document.
    if (!doc || core.Busy || kind < 0 || kind > 3)
        return;
    core.RepeatLast(*doc, kind);
    // Keeps the saved settings in step with the state the repeat left in the core.
    m_form.StoreSettings();
}

bool TFindReplaceServices::BrowseFindOnce(bool backwards)
{
    TFindReplaceCore& core = m_form.Core();
    TDoc* doc = GetActiveDoc();
    // Gives false without asking the core when there is no document or a search runs.
    return doc && !core.Busy && core.BrowseFindOnce(*doc, backwards);
}

TCharFormat* TFindReplaceServices::FindReplaceCharFormat(bool replace)
{
    TFindReplaceCore& core = m_form.Core();
    return &(replace ? core.ReplaceFormat : core.FindFormat).Char;
}

TParFormat* TFindReplaceServices::FindReplaceParFormat(bool replace)
{
    TFindReplaceCore& core = m_form.Core();
    return &(replace ? core.ReplaceFormat : core.FindFormat).Par;
}

std::string* TFindReplaceServices::FindReplaceStyleName(bool replace)
{
    TFindReplaceCore& core = m_form.Core();
    return &(replace ? core.ReplaceFormat : core.FindFormat).StyleName;
}

void TFindReplaceServices::ArrangeFindReplaceControls()
{
    m_form.ArrangeControls(false);
}
