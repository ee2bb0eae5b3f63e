#pragma once

#include "editing/SubOperation.h"

#include <cstdint>

// Exchanges the document's chosen default language with a saved one.
class TChangeDefLangOperation : public TSubOperation
{
public:
    TChangeDefLangOperation(TDoc& doc, int32_t language) : TSubOperation(doc), m_language(language)
    {}
    void Undo() override;

private:
    int32_t m_language { 0 };
};
