#include "docwindow/DocFormCore.h"

#include "model/Doc.h"

TDocFormCore::TDocFormCore(TDoc& doc, TDocFormHost& host)
    : m_doc(doc), m_host(host), m_movement(doc)
{
}

bool TDocFormCore::IsUsable() const
{
    return !m_destroying && m_doc.DocForm != nullptr;
}
