#include "editing/SectionSubOperations.h"

#include "model/ColumnLayouts.h"
#include "model/Doc.h"
#include "model/MainFormServices.h"

#include <algorithm>
#include <utility>

namespace {

constexpr uint8_t KeepBreakKind = 0xFF;
constexpr int32_t EqualWhereEqual = -1;

// The sections page of the side panel and the status show section settings.
void RequestInterfaceRefresh()
{
    if (TMainFormServices* mainForm = GetMainForm())
        mainForm->RequestUpdate();
}

} // namespace

// --- Section formats ------------------------------------------------------------------

TSectionFormat BuildSectionFormat(const TSectionFormat& request, const TSection& section,
                                  const TPageParams& governingPage)
{
    const TSectionFormat& own = section.Format;
    const bool keepsColumns = request.ColumnCount == NotSet;
    TSectionFormat format = keepsColumns ? own : request;
    if (request.EqualWidths == NotSet) {
        format.EqualWidths = own.EqualWidths;
    } else if (request.EqualWidths == EqualWhereEqual) {
        if (own.ColumnCount > 1 && own.EqualWidths != 0) {
            format.EqualWidths = 1;
        } else {
            format.EqualWidths = 0;
            // Explicit column records of the section are its own layout: only an equal
            // layout is frozen into widths.
            if (own.EqualWidths != 0)
                ExpandEqualColumns(format, governingPage);
        }
    } else {
        format.EqualWidths = request.EqualWidths;
        if (keepsColumns && format.EqualWidths == 0 && own.EqualWidths != 0)
            ExpandEqualColumns(format, governingPage);
    }
    // Kept columns keep only the column layout: a line between and a break kind that
    // the request sets still apply.
    format.LineBetween = request.LineBetween == NotSet ? own.LineBetween : request.LineBetween;
    format.BreakKind = request.BreakKind == KeepBreakKind ? own.BreakKind : request.BreakKind;
    return format;
}

TFormatSectOperation::TFormatSectOperation(TDoc& doc, const TSectionFormat& request,
                                           const TTextRange& range)
    : TSubOperation(doc), m_sections(doc.SectionsOfRange(range))
{
    for (const TSection* section : m_sections) {
        const TPageParams& page = doc.SectionAt(section->FirstParagraph)->PageParams;
        m_formats.push_back(BuildSectionFormat(request, *section, page));
    }
}

void TFormatSectOperation::Undo()
{
    for (size_t i = 0; i < m_sections.size(); ++i)
        std::swap(m_sections[i]->Format, m_formats[i]);
    // Break kinds decide which section governs a page, and with it the page maxima.
    Doc.SetFlag(dfSectionBoundsDirty, true);
    Doc.UpdateSectionBounds();
    if (!m_sections.empty())
        Doc.MarkChanged(m_sections.front()->FirstParagraph);
    RequestInterfaceRefresh();
}

// --- Section breaks -------------------------------------------------------------------

void TChangeSectBreakOperation::Undo()
{
    TSection* section = Doc.SectionOfParagraph(m_paragraph);
    const uint8_t kind = section->Format.BreakKind;
    section->Format.BreakKind = m_kind;
    m_kind = kind;
    Doc.SetFlag(dfSectionBoundsDirty, true);
    // Between two page-starting kinds only the pages after the break move; a continuous
    // break changes which section governs the pages of the whole section.
    if (section->Format.BreakKind != sbContinuous && m_kind != sbContinuous)
        Doc.MarkChanged(m_paragraph);
    else
        Doc.MarkChanged(section->FirstParagraph);
    RequestInterfaceRefresh();
}

// --- Merging sections -----------------------------------------------------------------

namespace {

// Page setup and columns change with the rest of a section's settings.
void MarkSectionSettingsChanged(TDoc& doc, int32_t fromParagraph)
{
    doc.SetFlag(dfSectionBoundsDirty, true);
    doc.SetFlag(dfColumnWidthsDirty, true);
    doc.UpdateSectionBounds();
    doc.MarkChanged(fromParagraph);
}

} // namespace

TSectionSettingsCopy TSectionSettingsCopy::Of(const TSection& section)
{
    TSectionSettingsCopy copy;
    copy.Format = section.Format;
    copy.PageParams = section.PageParams;
    copy.HeadersFooters = section.HeadersFooters;
    copy.PageNumberFormat = section.PageNumberFormat;
    copy.PageNumberStart = section.PageNumberStart;
    copy.FootnoteSettings = section.FootnoteSettings;
    copy.EndnoteSettings = section.EndnoteSettings;
    return copy;
}

void TSectionSettingsCopy::ApplyTo(TSection& section) const
{
    section.Format = Format;
    section.PageParams = PageParams;
    section.HeadersFooters = HeadersFooters;
    section.PageNumberFormat = PageNumberFormat;
    section.PageNumberStart = PageNumberStart;
    section.FootnoteSettings = FootnoteSettings;
    section.EndnoteSettings = EndnoteSettings;
}

void TAssignSectOperation::Redo()
{
    m_saved = TSectionSettingsCopy::Of(m_target);
    TSectionSettingsCopy::Of(m_source).ApplyTo(m_target);
    MarkChanged();
}

void TAssignSectOperation::Undo()
{
    m_saved.ApplyTo(m_target);
    MarkChanged();
}

void TAssignSectOperation::MarkChanged()
{
    MarkSectionSettingsChanged(Doc, std::min(m_target.FirstParagraph, m_source.FirstParagraph));
    RequestInterfaceRefresh();
}

void TExchangeSectFormattingOperation::Undo()
{
    const TSectionSettingsCopy first = TSectionSettingsCopy::Of(m_first);
    TSectionSettingsCopy::Of(m_second).ApplyTo(m_first);
    first.ApplyTo(m_second);
    MarkSectionSettingsChanged(Doc, 0);
    RequestInterfaceRefresh();
}

// --- Document properties --------------------------------------------------------------

void TChangeDocPropsOperation::Undo()
{
    std::swap(Doc.Title, m_properties.Title);
    std::swap(Doc.Subject, m_properties.Subject);
    std::swap(Doc.Author, m_properties.Author);
    std::swap(Doc.Keywords, m_properties.Keywords);
    std::swap(Doc.Comments, m_properties.Comments);
    std::swap(Doc.CreationTime, m_properties.CreationTime);
    // Property fields in headers and footers show the new values after the next update.
    Doc.SetFlag(dfStatisticsPending, true);
}
