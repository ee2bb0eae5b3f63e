/*
 * Undoable sub-operations for notes: the footnote and endnote settings of a range's sections with
 * the two note mark formats, the footnote/endnote kind of note containers, and the note separator
 * bits. Each Undo exchanges the values it holds with the document's, so a second exchange puts
 * back what the first one took. TFormatNotesOperation also records whether its last exchange made
 * any difference, and it makes every section share one endnote position.
 */
#include "editing/NoteSubOperations.h"

#include "layout/ParagraphLayout.h"
#include "model/Doc.h"
#include "model/Field.h"
#include "model/MainFormServices.h"
#include "model/Par.h"

#include <utility>

namespace {

// Kind 0 is the footnote mark format and kind 1 the endnote one, matching the order of
// m_markFormats.
TCharFormat& DocMarkFormat(TDoc& doc, size_t kind)
{
    return kind == 0 ? doc.FootnoteRefFormat : doc.EndnoteRefFormat;
}

void RequestControlsRefresh()
{
    if (TMainFormServices* mainForm = GetMainForm())
        mainForm->RequestUpdate();
}

} // namespace

TFormatNotesOperation::TFormatNotesOperation(TDoc& doc, const TTextRange& range,
                                             const TNoteSettings& footnotes,
                                             const std::array<TCharFormat, 2>& markFormats,
                                             const TNoteSettings& endnotes)
    : TSubOperation(doc), m_range(range), m_markFormats(markFormats)
{
    // One saved copy per section that the range covers when the step is made; Undo walks only as
    // many sections as both this list and the range's current sections have.
    const size_t count = doc.SectionsOfRange(range).size();
    m_footnotes.assign(count, footnotes);
    m_endnotes.assign(count, endnotes);
}

void TFormatNotesOperation::Undo()
{
    m_changed = false;
    const std::vector<TSection*> sections = Doc.SectionsOfRange(m_range);
    const TSection* lastExchanged = nullptr;
    for (size_t i = 0; i < sections.size() && i < m_footnotes.size(); ++i) {
        TSection& section = *sections[i];
        // A section that already matches is skipped, so m_changed and lastExchanged reflect only
        // real differences.
        if (section.FootnoteSettings == m_footnotes[i] && section.EndnoteSettings == m_endnotes[i])
            continue;
        std::swap(section.FootnoteSettings, m_footnotes[i]);
        std::swap(section.EndnoteSettings, m_endnotes[i]);
        lastExchanged = &section;
    }
    if (lastExchanged) {
        m_changed = true;
        Doc.MarkChanged(NoParagraph);
        // Where endnotes go is one choice for the whole document.
        const int32_t position = lastExchanged->EndnoteSettings.Position;
        for (const auto& section : Doc.Sections)
            section->EndnoteSettings.Position = position;
    }
    for (size_t kind = 0; kind < m_markFormats.size(); ++kind) {
        TCharFormat& current = DocMarkFormat(Doc, kind);
        // Equal mark formats are left alone, so a step that changes neither settings nor formats
        // leaves m_changed false.
        if (CharFormatsEqual(current, m_markFormats[kind]))
            continue;
        std::swap(current, m_markFormats[kind]);
        m_changed = true;
    }
    RequestControlsRefresh();
}

TConvertNotesOperation::TConvertNotesOperation(TDoc& doc, std::vector<TField*> containers)
    : TSubOperation(doc), m_containers(std::move(containers))
{}

void TConvertNotesOperation::Undo()
{
    for (TField* container : m_containers) {
        // Flips 0 and 1, so running the exchange twice returns every container to its kind.
        container->Endnote = container->Endnote ? 0 : 1;
        // The reference shows its number in the other kind's format.
        const TField* reference = container->ReferenceMark;
        // A container without a reference mark gets -1, which fails the bounds check, so no
        // paragraph is reformatted for it.
        const int32_t p = reference ? reference->Range.Start.Paragraph : -1;
        if (p >= 0 && p < Doc.ParCount())
            ReformatParagraph(*Doc.Par(p), TRelayout::No, 0);
    }
    Doc.MarkChanged(NoParagraph);
}

TNoteSeparatorOperation::TNoteSeparatorOperation(TDoc& doc, uint8_t separator)
    : TSubOperation(doc), m_separator(separator)
{}

void TNoteSeparatorOperation::Undo()
{
    // The step's value and the document's bits trade places; the next exchange trades them back.
    std::swap(Doc.NoteSeparatorFlags, m_separator);
    Doc.MarkChanged(NoParagraph);
}
