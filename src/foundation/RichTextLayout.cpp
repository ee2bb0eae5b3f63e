#include "foundation/RichTextLayout.h"

#include "foundation/CharClasses.h"

#include <algorithm>

namespace {

// Lays out one row from a start offset, advancing the running state to the row's end.
class TRowBuilder
{
public:
    TRowBuilder(std::string_view text, int32_t width, const TRichTextState& defaultState,
                const TRichTextMeasure& measure, TRichTextState& state)
        : m_text(text), m_width(width), m_default(defaultState), m_measure(measure), m_state(state)
    {}

    TMessageLine Build(size_t start)
    {
        m_line = TMessageLine { m_state, static_cast<int32_t>(start), 0 };
        const size_t size = m_text.size();
        size_t i = start;
        while (i < size) {
            const char c = m_text[i];
            if (c == '^') {
                if (m_pending > 0 && !Flush(i))
                    return m_line;
                // A lone "^" at the very end: the row ends with the text.
                if (i + 1 >= size) {
                    m_line.ByteCount = static_cast<int32_t>(size - start);
                    return m_line;
                }
                const char letter = m_text[i + 1];
                m_line.ByteCount += 2;
                i += 2;
                if (letter == 'p')
                    return m_line;
                ApplyRichTextCode(letter, m_state, m_default);
                continue;
            }
            ++m_pending;
            if (c == ' ') {
                ++i;
                if (!Flush(i))
                    return m_line;
                continue;
            }
            // A word takes the blank after it along.
            if (i + 1 < size && m_text[i + 1] == ' ') {
                ++m_pending;
                i += 2;
                if (!Flush(i))
                    return m_line;
                continue;
            }
            ++i;
        }
        if (m_pending > 0)
            Flush(size);
        return m_line;
    }

private:
    // Adds the pending bytes to the row. Returns whether the row goes on: false when
    // they were refused (the row ends before them, or before the word they finish) or
    // when they overhang the width.
    bool Flush(size_t next)
    {
        const size_t at = static_cast<size_t>(m_line.StartOffset + m_line.ByteCount);
        const std::string_view chunk = m_text.substr(at, m_pending);
        const int32_t width = m_measure(chunk, m_state);
        const bool fits = m_x + width <= m_width;
        const bool punctuation = IsWordSeparator(static_cast<uint8_t>(chunk[0])) &&
                                 (chunk.size() == 1 || (chunk.size() == 2 && chunk[1] == ' '));
        if (!fits && m_hasText && !punctuation) {
            if (!m_inWord)
                return false;
            // The end of a word whose start is on the row already: the row ends before
            // the whole word, unless the word started the row (then it overhangs).
            if (m_textBeforeWord) {
                m_line.ByteCount = m_wordStart;
                m_state = m_wordStartState;
                return false;
            }
        }
        if (!m_inWord) {
            m_wordStart = m_line.ByteCount;
            m_wordStartState = m_state;
            m_textBeforeWord = m_hasText;
        }
        m_x += width;
        m_line.ByteCount += static_cast<int32_t>(m_pending);
        m_pending = 0;
        m_hasText = true;
        m_inWord = chunk.back() != ' ';
        if (fits)
            return true;
        // An overhanging row still takes a line break that follows at once.
        return next + 1 < m_text.size() && m_text[next] == '^' && m_text[next + 1] == 'p';
    }

    std::string_view m_text;
    int32_t m_width { 0 };
    const TRichTextState& m_default;
    const TRichTextMeasure& m_measure;
    TRichTextState& m_state;

    TMessageLine m_line;
    size_t m_pending { 0 };
    int32_t m_x { 0 };
    bool m_hasText { false };
    // The row ends inside a word: its last bytes were no blank.
    bool m_inWord { false };
    int32_t m_wordStart { 0 };
    TRichTextState m_wordStartState;
    bool m_textBeforeWord { false };
};

} // namespace

void ApplyRichTextCode(char letter, TRichTextState& state, const TRichTextState& defaultState)
{
    switch (letter) {
    case 'd':
        state = defaultState;
        break;
    case 'b':
        state.Bold ^= 1;
        break;
    case 'i':
        state.Italic ^= 1;
        break;
    case 'u':
        state.Underline ^= 1;
        break;
    case 's':
        state.Strikeout ^= 1;
        break;
    case 'A':
        state.ColorCode = 5;
        break;
    case 'R':
        state.ColorCode = 6;
        break;
    case 'B':
        state.ColorCode = 7;
        break;
    case 'G':
        state.ColorCode = 8;
        break;
    case 'C':
        state.ColorCode = 9;
        break;
    case 'F':
        state.ColorCode = 10;
        break;
    default:
        break;
    }
}

uint32_t RichTextCodeColor(uint8_t colorCode)
{
    switch (colorCode) {
    case 6:
        return 0x0000FF;
    case 7:
        return 0xFF0000;
    case 8:
        return 0x008000;
    case 9:
        return 0xED9564;
    case 10:
        return 0xFF00FF;
    default:
        return 0;
    }
}

std::vector<TMessageLine> LayoutRichText(std::string_view text, int32_t width,
                                         const TRichTextState& defaultState,
                                         const TRichTextMeasure& measure)
{
    std::vector<TMessageLine> lines;
    TRichTextState state = defaultState;
    size_t offset = 0;
    while (offset < text.size()) {
        TRowBuilder row(text, width, defaultState, measure, state);
        const TMessageLine line = row.Build(offset);
        lines.push_back(line);
        if (line.ByteCount <= 0)
            break;
        offset += static_cast<size_t>(line.ByteCount);
    }
    return lines;
}

std::vector<TRichTextRun> RichTextRuns(std::string_view text, const TMessageLine& line,
                                       const TRichTextState& defaultState)
{
    std::vector<TRichTextRun> runs;
    const size_t start = std::min(static_cast<size_t>(std::max(line.StartOffset, 0)), text.size());
    const size_t end =
        std::min(start + static_cast<size_t>(std::max(line.ByteCount, 0)), text.size());
    TRichTextState state = line.StartState;
    size_t runStart = start;
    size_t i = start;
    while (i < end) {
        if (text[i] != '^') {
            ++i;
            continue;
        }
        if (i > runStart)
            runs.push_back({ text.substr(runStart, i - runStart), state });
        if (i + 1 < end)
            ApplyRichTextCode(text[i + 1], state, defaultState);
        i += 2;
        runStart = i;
    }
    if (runStart < end)
        runs.push_back({ text.substr(runStart, end - runStart), state });
    return runs;
}
