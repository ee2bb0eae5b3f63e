#pragma once

#include "editing/SubOperation.h"
#include "model/DocObject.h"

#include <cstdint>
#include <memory>

class TDocObjectImage;

// The format of an object, exchanged with the saved one. A horizontal rule's picture is
// made again from its fill colour.
class TFormatObjOperation : public TSubOperation
{
public:
    TFormatObjOperation(TDoc& doc, TDocObject& object, int32_t paragraph,
                        const TDocObjFormatParams& format);
    void Undo() override;

private:
    TDocObject& m_object;
    TDocObjFormatParams m_format;
    int32_t m_paragraph { 0 };
};

// The picture of an object, exchanged with the saved image holder.
class TChangeObjImageOperation : public TSubOperation
{
public:
    TChangeObjImageOperation(TDoc& doc, TDocObject& object, int32_t paragraph,
                             std::unique_ptr<TDocObjectImage> image);
    ~TChangeObjImageOperation() override;
    void Undo() override;

private:
    TDocObject& m_object;
    std::unique_ptr<TDocObjectImage> m_image;
    int32_t m_paragraph { 0 };
};
