#include "editing/ObjectSubOperations.h"

#include "model/Doc.h"
#include "model/DocObjectImage.h"
#include "model/DocumentHost.h"

#include <utility>

TFormatObjOperation::TFormatObjOperation(TDoc& doc, TDocObject& object, int32_t paragraph,
                                         const TDocObjFormatParams& format)
    : TSubOperation(doc), m_object(object), m_format(format), m_paragraph(paragraph)
{}

void TFormatObjOperation::Undo()
{
    std::swap(m_object.Format, m_format);
    // A rule's picture is its fill colour, which may just have changed.
    if (m_object.IsHorizontalRule())
        m_object.MakeHorizontalRuleImage();
    Doc.RelayoutParagraph(m_paragraph);
}

TChangeObjImageOperation::TChangeObjImageOperation(TDoc& doc, TDocObject& object, int32_t paragraph,
                                                   std::unique_ptr<TDocObjectImage> image)
    : TSubOperation(doc), m_object(object), m_image(std::move(image)), m_paragraph(paragraph)
{}

TChangeObjImageOperation::~TChangeObjImageOperation() = default;

void TChangeObjImageOperation::Undo()
{
    m_object.Image->SetUnloaded(true);
    std::swap(m_object.Image, m_image);
    TDocObjectImage& image = *m_object.Image;
    image.Owner = &m_object;
    // The object keeps its id (its tags name it), so it is not registered again; its
    // new picture is counted against the budget as registering would count it.
    image.CountLoadedMemory();
    if (GetDocumentHost().MemoryBudgetExceeded())
        image.SetUnloaded(true);
    Doc.RelayoutParagraph(m_paragraph);
}
