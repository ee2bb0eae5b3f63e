#pragma once

#include "editing/SubOperation.h"
#include "model/HyphenationOptions.h"

// Exchanges the document's hyphenation settings with saved ones; every line is broken
// again afterwards, since any of them may move a line end anywhere.
class TChangeHyphOptionsOperation : public TSubOperation
{
public:
    TChangeHyphOptionsOperation(TDoc& doc, const THyphenationOptions& options)
        : TSubOperation(doc), m_options(options)
    {}
    void Undo() override;

private:
    THyphenationOptions m_options;
};
