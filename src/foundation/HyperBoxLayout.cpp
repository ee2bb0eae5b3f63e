/*
 * Lays hyper-box markup out into lines, then answers which link lies under a point and how a
 * position is coloured. The markup is text with single control bytes for styles, links, boxes and
 * pictures. LayoutText calls BuildLines, which calls LayoutLine once per line and carries the
 * style state from line to line, and then records link ranges through BuildLinks. LinkAtPoint and
 * LookAt read the Lines, Links and LayoutWidth that LayoutText left, so LayoutText must run again
 * whenever the markup or the width changes.
 */
#include "foundation/HyperBoxLayout.h"

#include "foundation/TextHelpers.h"

#include <algorithm>
#include <limits>

std::string HyperBoxPlainText(std::string_view name)
{
    return RemoveControlBytes(name);
}

std::string MakeHyperBoxLink(int32_t id, std::string_view text)
{
    // The link is the link byte, the target byte, the decimal id, the target-end byte and the
    // text, closed by the link byte again, which BuildLinks reads back.
    std::string link { static_cast<char>(hbm::Link), static_cast<char>(hbm::LinkTarget) };
    link += std::to_string(id);
    link += static_cast<char>(hbm::LinkTargetEnd);
    link += text;
    link += static_cast<char>(hbm::Link);
    return link;
}

// Parsing stops at the first non-digit and clamps at the int32 maximum: "12a" gives 12, an empty
// text gives 0, and a very long digit run gives 2147483647.
int32_t HyperBoxNumber(std::string_view digits)
{
    int64_t value = 0;
    for (const char ch : digits) {
        if (ch < '0' || ch > '9')
            break;
        value = std::min<int64_t>(value * 10 + (ch - '0'), std::numeric_limits<int32_t>::max());
    }
    return static_cast<int32_t>(value);
}

int32_t HyperBoxRunEnd(std::string_view markup, int32_t from, uint8_t closing)
{
    // Without a closing byte, the run reaches the end of the markup.
    const size_t found = markup.find(static_cast<char>(closing), static_cast<size_t>(from));
    return found == std::string_view::npos ? static_cast<int32_t>(markup.size())
                                           : static_cast<int32_t>(found);
}

int32_t THyperBoxState::IndentWidth() const
{
    // Both indents at once add up, in layout, drawing and hit testing alike.
    return (Indent1 ? hbm::Indent1Width : 0) + (Indent2 ? hbm::Indent2Width : 0);
}

namespace {

std::string_view Slice(std::string_view markup, int32_t from, int32_t to)
{
    // from must not exceed to, and to must not exceed the markup size.
    return markup.substr(static_cast<size_t>(from), static_cast<size_t>(to - from));
}

} // namespace

bool THyperBoxLayout::LayoutText(std::string_view markup, int32_t width, int32_t scrollBarWidth,
                                 int32_t visibleLines, int32_t& topLine)
{
    // The lines are first built at full width. Only when there are more lines than fit are they
    // rebuilt narrower by the scroll bar. Example: 10 lines, 4 visible and topLine 8 give topLine
    // 10 - 4 = 6, the last full page.
    BuildLines(markup, width);
    const int32_t visible = std::max(visibleLines, 0);
    bool needsBar = false;
    if (visible < static_cast<int32_t>(Lines.size())) {
        BuildLines(markup, width - scrollBarWidth);
        const int32_t lineCount = static_cast<int32_t>(Lines.size());
        topLine = std::max(0, std::min(topLine, lineCount - visible));
        needsBar = true;
    } else {
        topLine = 0;
    }
    BuildLinks(markup);
    return needsBar;
}

void THyperBoxLayout::BuildLines(std::string_view markup, int32_t width)
{
    Lines.clear();
    THyperBoxState state;
    // Each rebuild starts from the default state and the box's background colour. The state then
    // carries across lines, since a style byte may open on one line and close on a later one.
    state.BackColor = BackgroundColor;
    const auto size = static_cast<int32_t>(markup.size());
    int32_t start = 0;
    // The loop runs at least once, so an empty markup still gets one empty line.
    do {
        THyperBoxLine line = LayoutLine(markup, start, width, state);
        // Every line but an empty text's takes a byte, so layout always ends.
        start += std::max(line.ByteCount, 1);
        Lines.push_back(std::move(line));
    } while (start < size);
    LayoutWidth = width;
}

THyperBoxLine THyperBoxLayout::LayoutLine(std::string_view markup, int32_t start, int32_t maxWidth,
                                          THyperBoxState& state) const
{
    THyperBoxLine line;
    line.StartPos = start;
    line.StartState = state;
    line.LineWidth = state.IndentWidth();

    struct TWrapPoint
    {
        int32_t Pos;
        THyperBoxState State;
        int32_t LineWidth;
    } wrap { start, state, line.LineWidth };
    bool hasVisible = false;

    const auto size = static_cast<int32_t>(markup.size());
    // CharWidths gets one entry per byte taken, zero for control bytes, so ByteCount and hit
    // testing can walk the bytes by position.
    int32_t i = start;
    auto takeZeroWidth = [&](int32_t through) {
        for (; i <= through && i < size; ++i)
            line.CharWidths.push_back(0);
    };
    // Takes a byte of the given width when it fits (or when the line has nothing visible
    // yet: a byte wider than the line stands alone); else ends the line at the last wrap
    // point, or before the byte.
    auto fits = [&](int32_t width) {
        if (line.LineWidth + width <= maxWidth || !hasVisible)
            return true;
        // The line wraps only when a wrap point lies after its start; otherwise it ends just
        // before the byte. Cutting back to the wrap point drops the bytes taken after the last
        // space and restores the state and width as they were just after it, so those bytes start
        // the next line.
        if (wrap.Pos > start) {
            line.CharWidths.resize(static_cast<size_t>(wrap.Pos - start));
            state = wrap.State;
            line.LineWidth = wrap.LineWidth;
        }
        return false;
    };
    auto takeVisible = [&](int32_t width) {
        line.CharWidths.push_back(width);
        line.LineWidth += width;
        hasVisible = true;
        ++i;
    };

    bool lineEnds = false;
    while (i < size && !lineEnds) {
        const auto ch = static_cast<uint8_t>(markup[static_cast<size_t>(i)]);
        switch (ch) {
        case hbm::Link:
        case hbm::InactiveLink:
            takeZeroWidth(i);
            break;
        case hbm::Bold:
            state.Bold = !state.Bold;
            takeZeroWidth(i);
            break;
        case hbm::Grey:
            // The grey byte toggles the text colour between the grey colour and 0.
            state.TextColor = state.TextColor == hbm::GreyColor ? 0 : hbm::GreyColor;
            takeZeroWidth(i);
            break;
        case hbm::Indent1:
            state.Indent1 = !state.Indent1;
            takeZeroWidth(i);
            break;
        case hbm::Indent2:
            state.Indent2 = !state.Indent2;
            takeZeroWidth(i);
            break;
        case hbm::Centered:
            state.Centered = !state.Centered;
            takeZeroWidth(i);
            break;
        case hbm::LinkTarget:
            // The target id and its end byte take no width.
            takeZeroWidth(HyperBoxRunEnd(markup, i + 1, hbm::LinkTargetEnd));
            break;
        case hbm::LinkHint:
            takeZeroWidth(HyperBoxRunEnd(markup, i + 1, hbm::LinkHint));
            break;
        case hbm::TextColor:
        case hbm::BackColor: {
            const int32_t end = HyperBoxRunEnd(markup, i + 1, ch);
            const std::string_view digits = Slice(markup, i + 1, end);
            // An empty background run brings back the box's own colour.
            if (ch == hbm::TextColor)
                state.TextColor = HyperBoxNumber(digits);
            else
                state.BackColor = digits.empty() ? BackgroundColor : HyperBoxNumber(digits);
            takeZeroWidth(end);
            break;
        }
        case hbm::CollapseBox:
        case hbm::ExpandBox:
            takeVisible(Metrics.ExpandBoxWidth);
            break;
        case hbm::CheckBox:
        case hbm::CheckedBox:
            takeVisible(Metrics.CheckBoxWidth);
            break;
        case hbm::LineBreak:
            takeZeroWidth(i);
            lineEnds = true;
            break;
        case hbm::Rule:
            // A rule ends the line before it, so it always begins a line of its own. At the start
            // of a line it is taken alone.
            if (i == start)
                takeZeroWidth(i);
            lineEnds = true;
            break;
        case ' ':
            takeVisible(Metrics.CharWidth(' ', state.Bold));
            // The wrap point lies just after the space, so the space stays on the line that ends
            // there.
            wrap = { i, state, line.LineWidth };
            break;
        case hbm::Picture:
        case hbm::Swatch: {
            // A picture is one visible byte of picture width, followed by its data up to the
            // closing byte at zero width.
            if (!fits(Metrics.PictureWidth)) {
                lineEnds = true;
                break;
            }
            const int32_t end = HyperBoxRunEnd(markup, i + 1, ch);
            takeVisible(Metrics.PictureWidth);
            takeZeroWidth(end);
            break;
        }
        default: {
            // A no-break space is measured as a space but sets no wrap point.
            const int32_t width = Metrics.CharWidth(ch == hbm::NoBreakSpace ? ' ' : ch, state.Bold);
            if (!fits(width)) {
                lineEnds = true;
                break;
            }
            takeVisible(width);
            break;
        }
        }
    }
    // Every byte taken has an entry, so the count is the number of bytes this line used.
    line.ByteCount = static_cast<int32_t>(line.CharWidths.size());
    return line;
}

void THyperBoxLayout::BuildLinks(std::string_view markup)
{
    Links.clear();
    const auto size = static_cast<int32_t>(markup.size());
    THyperBoxHLink open;
    bool opened = false;
    for (int32_t i = 0; i < size; ++i) {
        const auto ch = static_cast<uint8_t>(markup[static_cast<size_t>(i)]);
        if (ch != hbm::Link && ch != hbm::InactiveLink)
            continue;
        // Openings and closings alternate, whatever their kind.
        if (opened) {
            open.EndPos = i;
            Links.push_back(std::move(open));
            open = {};
            opened = false;
            continue;
        }
        opened = true;
        open.Inactive = ch == hbm::InactiveLink;
        open.StartPos = i;
        // The opening byte and the 2 after it; then id[:param] up to the 3.
        const int32_t targetEnd = HyperBoxRunEnd(markup, std::min(i + 2, size), hbm::LinkTargetEnd);
        const std::string_view target = Slice(markup, std::min(i + 2, size), targetEnd);
        const size_t colon = target.find(':');
        // A target "12:3" gives id 12 and parameter 3. Without a colon, the parameter keeps its
        // default.
        open.LinkId = HyperBoxNumber(target.substr(0, colon));
        if (colon != std::string_view::npos)
            open.LinkParam = HyperBoxNumber(target.substr(colon + 1));
        // Jumping past the target, and below past the hint, keeps their bytes from being taken for
        // an opening or closing link byte.
        i = targetEnd;
        if (i + 1 < size &&
            static_cast<uint8_t>(markup[static_cast<size_t>(i + 1)]) == hbm::LinkHint) {
            const int32_t hintEnd = HyperBoxRunEnd(markup, i + 2, hbm::LinkHint);
            open.LinkHint += Slice(markup, i + 2, hintEnd);
            i = hintEnd;
        }
    }
}

const THyperBoxHLink* THyperBoxLayout::LinkAt(int32_t position) const
{
    // A link covers the positions from its opening byte up to, but not including, its closing
    // byte.
    for (auto it = Links.rbegin(); it != Links.rend(); ++it)
        if (it->StartPos <= position && position < it->EndPos)
            return &*it;
    return nullptr;
}

int32_t THyperBoxLayout::LineLeft(const THyperBoxLine& line) const
{
    // The line starts at the same place layout measured from: the margin plus the indent of the
    // line's starting state. A centred line also gets half the width that LayoutWidth leaves
    // spare.
    int32_t x = hbm::LeftMargin + line.StartState.IndentWidth();
    if (line.StartState.Centered)
        x += (LayoutWidth - line.LineWidth) / 2;
    return x;
}

const THyperBoxHLink* THyperBoxLayout::LinkAtPoint(int32_t x, int32_t y, int32_t topLine,
                                                   int32_t visibleLines) const
{
    if (LineHeight <= 0 || y < hbm::TopMargin)
        return nullptr;
    // The row is found by integer division. Example: y 40 below the top margin with line height 16
    // gives row 2, and topLine is added to that. The sum is 64-bit, so a large topLine cannot
    // overflow.
    const int64_t index = (y - hbm::TopMargin) / LineHeight + int64_t { topLine };
    const int64_t lastVisible =
        std::min<int64_t>(int64_t { topLine } + visibleLines, static_cast<int64_t>(Lines.size()));
    if (index < 0 || index >= lastVisible)
        return nullptr;
    const THyperBoxLine& line = Lines[static_cast<size_t>(index)];
    int32_t left = LineLeft(line);
    // The byte widths are walked from the line's left edge, and zero-width bytes can never match.
    for (size_t k = 0; k < line.CharWidths.size(); ++k) {
        const int32_t width = line.CharWidths[k];
        if (x >= left && x < left + width)
            return LinkAt(line.StartPos + static_cast<int32_t>(k));
        left += width;
    }
    return nullptr;
}

THyperBoxLinkLook THyperBoxLayout::LookAt(int32_t position, int32_t textColor,
                                          const THyperBoxHLink* hot,
                                          const THyperBoxHLink* pressed) const
{
    constexpr int32_t Red = 0x0000FF;
    constexpr int32_t Blue = 0xFF0000;
    const THyperBoxHLink* link = LinkAt(position);
    if (!link || link->Inactive)
        return { textColor, false };
    // A link is hot only while nothing, or that link itself, is pressed. The pressed link and the
    // hot link are red and other active links blue, and only the hot link gets the second value
    // set.
    const bool nothingElsePressed = pressed == nullptr || pressed == link;
    const bool isHot = link == hot && nothingElsePressed;
    return { link == pressed || isHot ? Red : Blue, isHot };
}
