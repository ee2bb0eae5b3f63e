/*
 * Answers, per section, which header and footer containers apply and which section's page setup
 * governs it, by walking back through TDoc::SectionBefore until the first section, a section
 * answered before, or (for the governing section) one not reached through a continuous break. Each
 * walk stores the answer for every section it crossed. ForgetOutsidePass then drops all stored
 * answers unless a TSectionPass holds the depth above zero, so outside a pass each question walks
 * afresh.
 */
#include "model/SectionChains.h"

#include "model/Doc.h"

#include <vector>

void TSectionChains::EndPass()
{
    // An EndPass without a matching BeginPass leaves the depth at zero instead of going negative.
    if (m_passDepth > 0)
        --m_passDepth;
    ForgetOutsidePass();
}

void TSectionChains::Forget()
{
    m_headersFooters.clear();
    m_governing.clear();
}

void TSectionChains::ForgetOutsidePass()
{
    if (m_passDepth == 0)
        Forget();
}

std::array<TField*, HeaderFooterSlotCount> TSectionChains::HeadersFooters(TDoc& doc,
                                                                          const TSection& section)
{
    if (const auto known = m_headersFooters.find(&section); known != m_headersFooters.end())
        return known->second;
    // Back to the first section or to one answered before, then forward again, each
    // section taking over what the one before it uses for the slots it leaves empty.
    std::vector<const TSection*> chain;
    std::array<TField*, HeaderFooterSlotCount> used {};
    for (const TSection* s = &section; s; s = doc.SectionBefore(*s)) {
        if (const auto known = m_headersFooters.find(s); known != m_headersFooters.end()) {
            used = known->second;
            break;
        }
        chain.push_back(s);
    }
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        for (size_t slot = 0; slot < used.size(); ++slot) {
            if (TField* own = (*it)->HeadersFooters[slot])
                used[slot] = own;
        }
        // Every section on the walk is stored, so inside a pass a later question for any of them
        // returns at once.
        m_headersFooters[*it] = used;
    }
    ForgetOutsidePass();
    return used;
}

TSection* TSectionChains::GoverningSection(TDoc& doc, TSection& section)
{
    std::vector<const TSection*> chain;
    TSection* governing = &section;
    for (TSection* s = &section;;) {
        if (const auto known = m_governing.find(s); known != m_governing.end()) {
            governing = known->second;
            break;
        }
        chain.push_back(s);
        TSection* before = doc.SectionBefore(*s);
        // The walk goes back only while the earlier section's break kind is continuous; otherwise
        // s governs itself and all sections walked over.
        if (!before || before->Format.BreakKind != sbContinuous) {
            governing = s;
            break;
        }
        s = before;
    }
    for (const TSection* s : chain)
        m_governing[s] = governing;
    ForgetOutsidePass();
    return governing;
}

TSectionPass::TSectionPass(TDoc& doc) : m_doc(doc)
{
    m_doc.SectionChains().BeginPass();
}

TSectionPass::~TSectionPass()
{
    m_doc.SectionChains().EndPass();
}
