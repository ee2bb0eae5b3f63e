#pragma once

#include "model/Section.h"

#include <array>
#include <unordered_map>

class TDoc;
class TField;

// The answers of the walks back over earlier sections: the header and footer containers
// a section inherits (Same as Previous) and the section whose page setup governs it
// (continuous breaks start no new page setup). Asked once per page, each walk would
// cross every earlier section; while a pass is open the answers are remembered, so a
// pass walks each section once. Outside a pass nothing is kept from one question to
// the next.
class TSectionChains
{
public:
    // Passes nest; the outermost one's end forgets the answers.
    void BeginPass() { ++m_passDepth; }
    void EndPass();
    // The section bounds changed: earlier answers may no longer hold.
    void Forget();

    // The containers of all slots that the section uses: its own, else those of the
    // nearest earlier section that has one.
    std::array<TField*, HeaderFooterSlotCount> HeadersFooters(TDoc& doc, const TSection& section);
    TSection* GoverningSection(TDoc& doc, TSection& section);

private:
    void ForgetOutsidePass();

    int32_t m_passDepth { 0 };
    std::unordered_map<const TSection*, std::array<TField*, HeaderFooterSlotCount>>
        m_headersFooters;
    std::unordered_map<const TSection*, TSection*> m_governing;
};

// Keeps the doc's section answers for as long as it lives.
class TSectionPass
{
public:
    explicit TSectionPass(TDoc& doc);
    ~TSectionPass();
    TSectionPass(const TSectionPass&) = delete;
    TSectionPass& operator=(const TSectionPass&) = delete;

private:
    TDoc& m_doc;
};
