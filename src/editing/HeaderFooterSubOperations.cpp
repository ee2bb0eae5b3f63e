/*
 * Undo steps for header/footer slot changes and page-numbering changes. Each step exchanges its
 * held state with the live section, so one call reverses the change and the next one restores it.
 * Afterwards the step marks the section's first paragraph changed and asks the main form to
 * refresh.
 */
#include "editing/HeaderFooterSubOperations.h"

#include "model/Doc.h"
#include "model/MainFormServices.h"

#include <algorithm>
#include <utility>

namespace {

void RequestMainFormUpdate()
{
    if (TMainFormServices* mainForm = GetMainForm())
        mainForm->RequestUpdate();
}

} // namespace

void TChangeSectHeadersOperation::Undo()
{
    // Changing the slots changes what later sections inherit, so the section bounds are marked
    // dirty and rebuilt.
    std::swap(m_section.HeadersFooters, m_slots);
    Doc.SetFlag(dfSectionBoundsDirty, true);
    Doc.UpdateSectionBounds();
    Doc.MarkChanged(m_section.FirstParagraph);
    RequestMainFormUpdate();
}

void TFormatPageNumberOperation::Undo()
{
    const std::vector<TSection*> sections = Doc.SectionsOfRange(m_range);
    // If the range now spans a different number of sections than were saved, only the leading
    // pairs are exchanged.
    const size_t count = std::min(sections.size(), m_numberings.size());
    for (size_t i = 0; i < count; ++i) {
        TSection& section = *sections[i];
        TPageNumbering& held = m_numberings[i];
        const TPageNumbering current { section.PageNumberFormat, section.PageNumberStart };
        section.PageNumberFormat = static_cast<uint8_t>(held.Format);
        section.PageNumberStart = held.Start;
        held = current;
    }
    if (!sections.empty())
        Doc.MarkChanged(sections.front()->FirstParagraph);
    RequestMainFormUpdate();
}
