#include "editing/FormattingSubOperations.h"
#include "model/Doc.h"
#include "model/Section.h"

#include <algorithm>
#include <memory>
#include <vector>

// Operations that are not built yet: each records nothing, so that its step stays
// empty and is dropped.

// Gives the sections of the range the page parameters.
void TDoc::ChangePageSettings(const TPageParams&, const TTextRange&) {}

// Applies the set fields of the format to the paragraphs of the range, as one recorded
// exchange. Only the range form exists so far (a deletion that joins paragraphs needs
// it); a fragment records nothing yet.
void TDoc::FormatParagraphs(TCompoundFragment*, const TTextRange* range, const TParFormat& format)
{
    if (!range)
        return;
    std::vector<TFormatParsOperation::TSavedValue> saved;
    const int32_t last = std::min(range->End.Paragraph, ParCount() - 1);
    for (int32_t p = std::max(0, range->Start.Paragraph); p <= last; ++p) {
        for (int attribute = 0; attribute < TParFormat::Count; ++attribute) {
            if (format[attribute] != NotSet && format[attribute] != Par(p)->Format[attribute])
                saved.push_back({ p, attribute, format[attribute] });
        }
    }
    if (saved.empty())
        return;
    auto step = std::make_unique<TFormatParsOperation>(*this, std::move(saved));
    step->Undo();
    AddSubOperation(std::move(step));
}

// Applies the set fields of the format to the characters.
void TDoc::FormatFont(TCompoundFragment*, const TTextRange*, const TCharFormat&, uint8_t) {}

// Steps size, spacing or vertical offset of the characters.
void TDoc::StepCharAttribute(TCompoundFragment*, const TTextRange*, int32_t, int32_t) {}

// Applies the picked formats to the selection.
void TDoc::ApplyFormatBrush() {}

// Shrinks the document by one page.
uint8_t TDoc::ShrinkPageCount()
{
    return 0;
}

// Sets the default tab interval and the selection's tab table.
void TDoc::FormatTabs(int32_t, int32_t) {}

// Gives the text back its style's format.
void TDoc::ResetToStyle(TCompoundFragment*, const TTextRange*, uint8_t) {}

// Steps indents, spacing or list level of the paragraphs.
void TDoc::StepParagraphFormat(TCompoundFragment*, const TTextRange*, uint8_t, int32_t) {}
