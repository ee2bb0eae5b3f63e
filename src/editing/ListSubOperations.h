#pragma once

#include "editing/SubOperation.h"
#include "model/AutoList.h"
#include "model/Formats.h"

#include <cstdint>

// A change of the label format of one list level (the list-size step). Exchanging the
// level's character format with the saved one undoes and redoes it alike.
class TFormatListLevelOperation : public TSubOperation
{
public:
    TFormatListLevelOperation(TDoc& doc, TAutoList& list, int32_t level, const TCharFormat& format)
        : TSubOperation(doc), m_list(list), m_level(level), m_format(format)
    {}
    void Undo() override;

private:
    TAutoList& m_list;
    int32_t m_level;
    TCharFormat m_format;
};

// A new definition for a list of the document: the nine levels and the single-level
// flag are exchanged with the saved copy.
class TFormatAutoListOperation : public TSubOperation
{
public:
    TFormatAutoListOperation(TDoc& doc, TAutoList& list, const TAutoList& definition);
    void Undo() override;

private:
    TAutoList& m_list;
    TAutoList m_saved;
};
