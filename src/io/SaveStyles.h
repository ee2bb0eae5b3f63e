#pragma once

#include "model/Formats.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class TStyle;
class TStyleList;

// One style as a save writes it: the style, its name in the file, and its formats
// resolved for that file (unset fields filled from the format's own defaults).
struct TSaveStyle
{
    const TStyle* Style { nullptr };
    std::string Id;
    TCharFormat ResolvedChar;
    TParFormat ResolvedPar;
};

// The styles one save writes: the document's own, in their order, followed by the
// temporary styles a writer adds for that save alone (the note-reference character
// styles). A save never changes the document's style list.
class TSaveStyles
{
public:
    explicit TSaveStyles(const TStyleList& documentStyles);
    TSaveStyles(const TSaveStyles&) = delete;
    TSaveStyles& operator=(const TSaveStyles&) = delete;
    ~TSaveStyles();

    int32_t Count() const { return static_cast<int32_t>(m_styles.size()); }
    TSaveStyle& operator[](int32_t index) { return m_styles.at(static_cast<size_t>(index)); }
    const TSaveStyle& operator[](int32_t index) const
    {
        return m_styles.at(static_cast<size_t>(index));
    }
    // Appends a style of this save only (it belongs to no list); returns its index.
    int32_t AddTemporary(std::unique_ptr<TStyle> style);

private:
    std::vector<TSaveStyle> m_styles;
    std::vector<std::unique_ptr<TStyle>> m_temporaries;
};
