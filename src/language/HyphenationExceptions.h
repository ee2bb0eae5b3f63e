#pragma once

#include "language/HyphenationFile.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// A language's exception words, kept as the data file stores them: front-coded lines and
// their masks, read in place from the section's inflated bytes. A large language has
// hundreds of thousands of words and is loaded while a line is laid out, so no string is
// made per word; every AnchorSpacing-th word is kept whole, and a word is found by
// bisecting those and reading on from the nearest one.
class THyphenationExceptions
{
public:
    THyphenationExceptions() = default;

    // The exceptions of an inflated section laid out as layout says, read in place: they
    // share the section. None when a line takes over more characters than the word before holds or
    // the masks run out. Words out of order (CompareHyphenationWords) are put in order,
    // those with equal keys kept in file order.
    static std::optional<THyphenationExceptions> Read(std::shared_ptr<const std::string> section,
                                                      const THyphenationSectionLayout& layout);
    // The words given, in any order.
    static THyphenationExceptions FromWords(std::vector<THyphenationException> words);

    size_t size() const { return m_count; }
    bool empty() const { return m_count == 0; }
    // The mask of the first word equal to word by CompareHyphenationWords.
    std::optional<uint32_t> Find(std::string_view word) const;
    // Every word with its mask, in order.
    std::vector<THyphenationException> Words() const;

private:
    static constexpr size_t AnchorSpacing = 16;

    // A word kept whole, and where the lines and masks after it begin.
    struct TAnchor
    {
        uint32_t WordBegin { 0 };
        uint32_t WordSize { 0 };
        uint32_t Mask { 0 };
        uint32_t NextLine { 0 };
        uint32_t NextMask { 0 };
    };

    std::string_view Lines() const;
    std::string_view Masks() const;
    std::string_view AnchorWord(const TAnchor& anchor) const;

    std::shared_ptr<const std::string> m_section;
    THyphenationSectionLayout m_layout;
    std::string m_anchorWords;
    std::vector<TAnchor> m_anchors;
    size_t m_count { 0 };
};
