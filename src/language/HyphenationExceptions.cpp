/*
 * Indexes the front-coded exception lines of an inflated section and looks words up in them. Read
 * walks every line once with THyphenationExceptionReader, keeping every AnchorSpacing-th word
 * whole together with the line and mask offsets after it. Find bisects those anchors and resumes a
 * reader from the nearest one, which needs the lines sorted by CompareHyphenationWords. Unsorted
 * input is rebuilt through FromWords, which sorts, re-encodes and reads again.
 */
#include "language/HyphenationExceptions.h"

#include <algorithm>
#include <utility>

std::optional<THyphenationExceptions>
THyphenationExceptions::Read(std::shared_ptr<const std::string> section,
                             const THyphenationSectionLayout& layout)
{
    THyphenationExceptions exceptions;
    exceptions.m_section = std::move(section);
    exceptions.m_layout = layout;
    // Room for the usual lines, each a character and its end at least.
    exceptions.m_anchors.reserve(layout.LinesSize / (2 * AnchorSpacing) + 1);
    THyphenationExceptionReader reader(exceptions.Lines(), exceptions.Masks());
    bool ordered = true;
    while (reader.Next()) {
        ordered = ordered && reader.InOrder();
        // Words 0, 16, 32 and so on become anchors. Each records where its text starts in
        // m_anchorWords and the reader's offsets just past its own line and mask, so a reader can
        // resume at the next word.
        if (exceptions.m_count % AnchorSpacing == 0) {
            exceptions.m_anchors.push_back({ static_cast<uint32_t>(exceptions.m_anchorWords.size()),
                                             static_cast<uint32_t>(reader.Word().size()),
                                             reader.Mask(),
                                             static_cast<uint32_t>(reader.LineOffset()),
                                             static_cast<uint32_t>(reader.MaskOffset()) });
            exceptions.m_anchorWords += reader.Word();
        }
        ++exceptions.m_count;
    }
    // Next returns false both at the end and on damage, so the two are only told apart here, after
    // the loop.
    if (reader.Damaged())
        return std::nullopt;
    // The data tool writes them in order; a file from elsewhere may not.
    if (!ordered)
        return FromWords(exceptions.Words());
    return exceptions;
}

THyphenationExceptions THyphenationExceptions::FromWords(std::vector<THyphenationException> words)
{
    std::stable_sort(words.begin(), words.end(),
                     [](const THyphenationException& a, const THyphenationException& b) {
                         return CompareHyphenationWords(a.Word, b.Word) < 0;
                     });
    std::string lines;
    std::string masks;
    EncodeExceptionLines(words, lines, masks);
    const THyphenationSectionLayout layout { 0, 0, 0, lines.size(), lines.size() };
    return *Read(std::make_shared<const std::string>(lines + masks), layout);
}

// Take anchors at words 0, 16 and 32. A word sorting between words 16 and 32 makes after point at
// the anchor of word 32, and the reader resumes after word 16. It reaches word 32 as its sixteenth
// line, should that be the word sought.
std::optional<uint32_t> THyphenationExceptions::Find(std::string_view word) const
{
    // The first anchor not before the word; the word, when present, is that anchor or lies
    // between it and the anchor before.
    const auto after =
        std::lower_bound(m_anchors.begin(), m_anchors.end(), word,
                         [this](const TAnchor& anchor, std::string_view w) {
                             return CompareHyphenationWords(AnchorWord(anchor), w) < 0;
                         });
    // Before the first anchor, only that anchor, the very first word, can still equal the word.
    if (after == m_anchors.begin()) {
        if (after != m_anchors.end() && CompareHyphenationWords(AnchorWord(*after), word) == 0)
            return after->Mask;
        return std::nullopt;
    }
    const TAnchor& from = *(after - 1);
    // The reader is seeded with the anchor's word, so the first line's shared count decodes
    // against it.
    THyphenationExceptionReader reader(Lines(), Masks(), from.NextLine, from.NextMask,
                                       AnchorWord(from));
    while (reader.Next()) {
        const int32_t order = CompareHyphenationWords(reader.Word(), word);
        if (order == 0)
            return reader.Mask();
        // The lines are sorted, so once a word sorts after the one sought, that word cannot appear
        // later.
        if (order > 0)
            break;
    }
    return std::nullopt;
}

std::vector<THyphenationException> THyphenationExceptions::Words() const
{
    std::vector<THyphenationException> words;
    words.reserve(m_count);
    THyphenationExceptionReader reader(Lines(), Masks());
    while (reader.Next())
        words.push_back({ reader.Word(), reader.Mask() });
    return words;
}

std::string_view THyphenationExceptions::Lines() const
{
    if (!m_section)
        return {};
    return std::string_view(*m_section).substr(m_layout.LinesBegin, m_layout.LinesSize);
}

std::string_view THyphenationExceptions::Masks() const
{
    if (!m_section)
        return {};
    return std::string_view(*m_section).substr(m_layout.MasksBegin);
}

std::string_view THyphenationExceptions::AnchorWord(const TAnchor& anchor) const
{
    return std::string_view(m_anchorWords).substr(anchor.WordBegin, anchor.WordSize);
}
