/*
 * Turns a paragraph's stream of runs, format tags, special characters, objects and field markers
 * into HTML, one paragraph element at a time. WriteParagraph writes an optional list label stream
 * and then the paragraph stream through WriteStream, which sends each item on to a writer for
 * runs, special characters or tabs. Text is not written at once: it collects in m_pending and
 * Flush wraps it in the tags and span that express how m_current differs from m_baseChar. A format
 * change therefore has to flush first, so that earlier text keeps the format it was collected
 * under.
 */
#include "foundation/CodePages.h"
#include "foundation/DrawingHelpers.h"
#include "io/HtmlWriterFormat.h"
#include "io/HtmlWriterPage.h"
#include "io/LaidOutTabs.h"
#include "io/SaveState.h"
#include "model/Doc.h"
#include "model/Field.h"
#include "model/FontManager.h"
#include "model/Par.h"
#include "platform/CodePageConverter.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

namespace {
bool IsSet(int32_t v)
{
    return v != NotSet;
}

bool IsBreakCode(int32_t code)
{
    // This depends on the enum order: every code from the paragraph mark through the page break
    // counts as a break.
    return code >= ccParagraphMark && code <= ccPageBreak;
}

// The page never writes more fill for one tab than this, whatever the layout says.
constexpr int32_t MaxTabFill = 400;
} // namespace

// Only attributes left set after stripping the base format are written. Each declaration gets a
// trailing ';' and the last one is removed before returning.
std::string THtmlWriter::ParCss(const TParFormat& format)
{
    std::string css;
    const auto add = [&](const std::string& declaration) { css += declaration + ";"; };
    if (IsSet(format[TParAttr::FirstIndent]))
        add("text-indent:" + HtmlPoints(format[TParAttr::FirstIndent]));
    if (IsSet(format[TParAttr::LeftIndent]))
        add("margin-left:" + HtmlPoints(format[TParAttr::LeftIndent]));
    const int32_t spacing = format[TParAttr::LineSpacing];
    if (IsSet(spacing)) {
        const int32_t multiple = format[TParAttr::LineSpacingMultiple];
        // With a multiple set, 240 units are one line: 360 gives 150, written with two decimals (a
        // line-height of 1.50). A negative spacing is written as exact points of its absolute
        // value. A positive spacing without a multiple is written as 1.
        if (IsSet(multiple) && multiple != 0)
            add("line-height:" + HtmlDecimal(int64_t(spacing) * 100 / 240, 2));
        else if (spacing < 0)
            add("line-height:" + HtmlPoints(-spacing));
        else if (spacing > 0)
            add("line-height:1");
    }
    if (IsSet(format[TParAttr::RightIndent]))
        add("margin-right:" + HtmlPoints(format[TParAttr::RightIndent]));
    static const char* const Alignments[] = { "left", "center", "right", "justify" };
    const int32_t alignment = format[TParAttr::Alignment];
    // Alignment values outside 0 to 3 produce no declaration.
    if (alignment >= 0 && alignment <= 3)
        add(std::string("text-align:") + Alignments[alignment]);
    if (IsSet(format[TParAttr::PageBreakBefore]))
        add(format[TParAttr::PageBreakBefore] ? "page-break-before: always"
                                              : "page-break-before: auto");
    if (IsSet(format[TParAttr::SpaceBefore]))
        add("margin-top:" + HtmlPoints(format[TParAttr::SpaceBefore]));
    if (IsSet(format[TParAttr::SpaceAfter]))
        add("margin-bottom:" + HtmlPoints(format[TParAttr::SpaceAfter]));
    if (!css.empty())
        css.pop_back();
    return css;
}

// When cssMode is false, bold, italic and super or subscript that are on are left to the b, i, sup
// and sub tags that Flush adds. Turning them off has no tag, so the "normal" and baseline values
// are always written.
std::string THtmlWriter::CharCss(const TCharFormat& format, bool cssMode)
{
    std::string css;
    if (IsSet(format[TCharAttr::Font]))
        css += "font-family:" +
               EscapeHtmlAttribute(GetFontManager().GetFontRefName(format[TCharAttr::Font])) + ";";
    // The size times 5 is written with one decimal, so a stored 24 becomes 120, which is 12.0pt.
    if (IsSet(format[TCharAttr::Size]))
        css += "font-size:" + HtmlDecimal(format[TCharAttr::Size] * int64_t(5), 1) + "pt;";
    if (IsSet(format[TCharAttr::Bold])) {
        if (format[TCharAttr::Bold] == 0)
            css += "font-weight:normal;";
        else if (cssMode)
            css += "font-weight:bold;";
    }
    if (IsSet(format[TCharAttr::Italic])) {
        if (format[TCharAttr::Italic] == 0)
            css += "font-style:normal;";
        else if (cssMode)
            css += "font-style:italic;";
    }
    if (IsSet(format[TCharAttr::SmallCaps]))
        css += format[TCharAttr::SmallCaps] ? "font-variant:small-caps;" : "font-variant:normal;";
    if (IsSet(format[TCharAttr::AllCaps]))
        css += format[TCharAttr::AllCaps] ? "text-transform:uppercase;" : "text-transform:none;";
    if (IsSet(format[TCharAttr::Color]))
        css += "color:" + HtmlColorName(format[TCharAttr::Color] & 0xFFFFFF) + ";";
    if (IsSet(format[TCharAttr::Highlight])) {
        const int32_t highlight = format[TCharAttr::Highlight];
        // Auto and "any" highlights show no background.
        css += highlight == ColorAuto || highlight == ColorAny
                   ? std::string("background:transparent;")
                   : "background:" + HtmlColorName(highlight & 0xFFFFFF) + ";";
    }
    // This records whether baseline was already written, so that a zero VertOffset does not write
    // vertical-align a second time.
    bool baseline = false;
    if (IsSet(format[TCharAttr::VertPosition])) {
        const int32_t position = format[TCharAttr::VertPosition];
        if (position == 0) {
            css += "vertical-align:baseline;";
            baseline = true;
        } else if (cssMode) {
            css += position == 1 ? "vertical-align:super;" : "vertical-align:sub;";
        }
    }
    if (IsSet(format[TCharAttr::CharSpacing]))
        css += "letter-spacing:" + HtmlPoints(format[TCharAttr::CharSpacing]) + ";";
    if (IsSet(format[TCharAttr::VertOffset])) {
        const int32_t offset = format[TCharAttr::VertOffset];
        if (offset == 0 && !baseline)
            css += "vertical-align:baseline;";
        else if (offset != 0 && cssMode)
            css += "vertical-align:" + std::to_string(offset) + "pt;";
    }
    return css;
}

// The result is the number of fill strings for one tab. For example, 720 / 60 gives 12. A fill
// width of 0 or less is treated as 1, and the count always falls between 1 and MaxTabFill.
int32_t HtmlTabFillCount(int32_t tabWidth, int32_t fillWidth)
{
    return std::clamp(tabWidth / std::max(1, fillWidth), 1, MaxTabFill);
}

// An explicit colour is returned masked to 24 bits. An auto, "any" or unset colour instead takes
// the contrast colour against the cell shading, then against the page background, and otherwise 0.
int32_t THtmlWriter::ResolveAutoColor(int32_t color) const
{
    if (color != ColorAuto && color != ColorAny && IsSet(color))
        return color & 0xFFFFFF;
    if (IsSet(m_cellShading) && m_cellShading != ColorAuto)
        return ContrastColor(0, m_cellShading & 0xFFFFFF) & 0xFFFFFF;
    if (IsSet(m_background))
        return ContrastColor(0, m_background) & 0xFFFFFF;
    return 0;
}

void THtmlWriter::AddText(const std::string& escaped)
{
    m_pending += escaped;
}

void THtmlWriter::Flush()
{
    if (m_pending.empty())
        return;
    // Auto colour is resolved before stripping, so the comparison with the base format uses the
    // colour that would actually show.
    TCharFormat diff = HtmlWrittenCharFormat(m_current);
    diff[TCharAttr::Color] = ResolveAutoColor(diff[TCharAttr::Color]);
    StripEqualCharFormat(diff, m_baseChar);
    // Inside a link, a colour or underline equal to the link's own is dropped so that it is not
    // written twice.
    if (m_openLink) {
        if (diff[TCharAttr::Color] == m_linkColor)
            diff[TCharAttr::Color] = NotSet;
        if (diff[TCharAttr::Underline] == m_linkUnderline)
            diff[TCharAttr::Underline] = NotSet;
    }
    std::string open;
    std::string close;
    const std::string css = CharCss(diff, false);
    if (!css.empty()) {
        open = "<span style=\"" + css + "\">";
        close = "</span>";
    }
    // Each tag goes on the end of open, and its closing tag goes on the front of close, so the
    // tags nest properly. An inner span is closed just before its tag.
    const auto tag = [&](const char* name, const std::string& inner = {}) {
        open += std::string("<") + name + ">" + inner;
        close.insert(0, (inner.empty() ? "" : "</span>") + std::string("</") + name + ">");
    };
    const auto on = [&](TCharAttr attr) { return IsSet(diff[attr]) && diff[attr] != 0; };
    if (on(TCharAttr::Bold))
        tag("b");
    if (on(TCharAttr::Italic))
        tag("i");
    if (on(TCharAttr::Strike) || on(TCharAttr::DoubleStrike))
        tag("s");
    if (on(TCharAttr::Underline))
        tag("u");
    const int32_t position = diff[TCharAttr::VertPosition];
    // For super and subscript, a span of 40 times the size with two decimals is nested inside the
    // tag: 24 becomes 960, which is 9.60pt.
    if (position == 1 || position == 2) {
        const int32_t size =
            IsSet(diff[TCharAttr::Size]) ? diff[TCharAttr::Size] : m_baseChar[TCharAttr::Size];
        const std::string inner =
            "<span style=\"font-size:" + HtmlDecimal(int64_t(size) * 40, 2) + "pt;\">";
        tag(position == 1 ? "sup" : "sub", inner);
    }
    const int32_t offset = diff[TCharAttr::VertOffset];
    if (IsSet(offset) && offset != 0)
        tag(offset > 0 ? "sup" : "sub");
    // Pending text is written once and then cleared, so calling Flush again with nothing pending
    // writes nothing.
    Raw(open + m_pending + close);
    m_pending.clear();
}

void THtmlWriter::ApplyFormatTag(int32_t kind, int32_t value)
{
    m_current[kind] = value;
    // A symbol font keeps the previous code page, because runs in a symbol font are written glyph
    // by glyph and not converted.
    if (kind == static_cast<int32_t>(TCharAttr::Font) && !IsSymbolFont(value))
        m_codePage = m_state.GetFontCodePage(value);
}

void THtmlWriter::WriteParagraph(int32_t index)
{
    TPar& par = *m_doc.Paragraphs[static_cast<size_t>(index)];
    TParFormat format = HtmlParagraphFormat(m_doc, index);
    StripEqualParFormat(format, m_basePar);
    const std::string css = ParCss(format);
    Raw(css.empty() ? std::string("<p>") : "<p style=\"" + css + "\">");
    // The label is written from its own paragraph ahead of the text, so the paragraph
    // itself is never changed for the write and nothing needs putting back on a failure.
    bool label = false;
    const int32_t list = par.Format[TParAttr::List];
    // A label is written only when the paragraph is in a list (List set and not 0) and the label
    // stream holds data. Its picture scale is set before the stream is written.
    if (IsSet(list) && list != 0 && par.ListLabel && par.ListLabel->Stream.Size() > 0) {
        m_labelPictureScale = par.ListLabel->LabelPictureScale;
        WriteStream(*par.ListLabel, true);
        label = true;
    }
    WriteStream(par, false);
    // A paragraph holding at most its mark gets a non-breaking space, so that the empty p element
    // still takes a line.
    if (par.Length() <= 1 && !label)
        AddText("&nbsp;");
    Flush();
    Raw("</p>\r\n");
}

void THtmlWriter::WriteStream(TPar& par, bool label)
{
    // Format, code page, line start and surrogate state are reset for each stream, so a label's
    // state never carries into its paragraph.
    m_current = m_doc.DefaultCharFormat;
    m_codePage = m_state.GetFontCodePage(m_current[TCharAttr::Font]);
    m_lineStart = true;
    m_highSurrogate = 0;
    // The items are copied into a vector so that special characters and field markers can look
    // ahead and skip items by index.
    std::vector<TStreamItem> items;
    for (const TStreamItem& item : TStreamItems(par))
        items.push_back(item);
    for (size_t i = 0; i < items.size(); ++i) {
        const TStreamItem& item = items[i];
        if (item.IsRun()) {
            WriteRun(par, item.Bytes, item.Length);
            continue;
        }
        const int32_t kind = item.Tag.Kind;
        const int32_t value = item.Tag.Value;
        if (kind <= tkLastCharAttr) {
            Flush();
            ApplyFormatTag(kind, value);
            continue;
        }
        switch (kind) {
        case tkSpecialChar: {
            // This looks at the next item that takes a position. A run counts as no break, and
            // with nothing after it the answer stays true.
            bool nextIsBreak = true;
            for (size_t j = i + 1; j < items.size(); ++j) {
                if (items[j].TakesPosition()) {
                    nextIsBreak = IsBreakCode(items[j].IsRun() ? -1 : items[j].Code);
                    break;
                }
            }
            WriteSpecial(par, static_cast<uint8_t>(value), item.Position, nextIsBreak);
            break;
        }
        case tkUnicodeChar: {
            const char16_t unit = static_cast<char16_t>(value & 0xFFFF);
            m_lineStart = false;
            if (IsSymbolFont(m_current[TCharAttr::Font])) {
                WriteGlyph(unit);
                break;
            }
            // A high surrogate is held until the next unit. A low surrogate that follows it is
            // joined to it, and any other unit clears the held one.
            if (unit >= 0xD800 && unit < 0xDC00) {
                m_highSurrogate = unit;
                break;
            }
            std::u16string text;
            if (unit >= 0xDC00 && unit < 0xE000 && m_highSurrogate != 0)
                text += m_highSurrogate;
            m_highSurrogate = 0;
            text += unit;
            AddText(EscapeHtmlText(text));
            break;
        }
        case tkPicture:
        case tkOleObject:
            m_lineStart = false;
            WriteObject(value, label);
            break;
        case tkFieldStart:
        case tkFieldEnd: {
            Flush();
            // The format that the field's text starts in decides the look of its link.
            while (i + 1 < items.size() && items[i + 1].IsTag() &&
                   items[i + 1].Tag.Kind <= tkLastCharAttr) {
                ++i;
                ApplyFormatTag(items[i].Tag.Kind, items[i].Tag.Value);
            }
            // Markers whose id names no field are passed over after the flush.
            if (TField* field = m_doc.FieldById(value))
                kind == tkFieldStart ? FieldStart(*field) : FieldEnd(*field);
            break;
        }
        default:
            break;
        }
    }
}

void THtmlWriter::WriteRun(TPar& par, const uint8_t* bytes, int32_t length)
{
    (void)par;
    // Symbol font bytes are mapped into the 0xF000 private-use range, one glyph each.
    if (IsSymbolFont(m_current[TCharAttr::Font])) {
        for (int32_t i = 0; i < length; ++i)
            WriteGlyph(static_cast<char16_t>(0xF000 + bytes[i]));
        m_lineStart = false;
        return;
    }
    int32_t start = 0;
    // HTML collapses leading spaces, so spaces at the start of a line become non-breaking spaces.
    // A run that holds only spaces leaves m_lineStart set.
    if (m_lineStart) {
        while (start < length && bytes[start] == ' ') {
            AddText("&nbsp;");
            ++start;
        }
    }
    if (start >= length)
        return;
    m_lineStart = false;
    const std::string_view text(reinterpret_cast<const char*>(bytes) + start,
                                static_cast<size_t>(length - start));
    std::string escaped = EscapeHtmlText(MultiByteToWide(m_codePage, text));
    if (m_symbolField && !m_symbolFace.empty())
        escaped = "<span face=\"" + EscapeHtmlAttribute(m_symbolFace) + "\">" + escaped + "</span>";
    AddText(escaped);
}

void THtmlWriter::WriteSpecial(TPar& par, int32_t code, int32_t position, bool nextIsBreak)
{
    switch (code) {
    case ccColumnBreak:
    case ccLineBreak:
    case ccPageBreak:
        // A break that is followed by another break, or by the stream's end, gets a non-breaking
        // space so that the empty line keeps its height.
        AddText(nextIsBreak ? "<br>&nbsp;" : "<br>");
        m_lineStart = true;
        return;
    case ccTab:
        WriteTab(par, position);
        break;
    case ccNoBreakSpace:
        AddText("&nbsp;");
        break;
    case ccNoBreakHyphen:
        AddText("&#8209;");
        break;
    case ccEmDash:
        AddText("&#8212;");
        break;
    case ccEnDash:
        AddText("&#8211;");
        break;
    case ccOptionalHyphen:
        AddText("&shy;");
        break;
    case ccEnSpace:
        AddText("&#8194;");
        break;
    case ccEmSpace:
        AddText("&#8195;");
        break;
    case ccQuarterEmSpace:
        AddText("&#8197;");
        break;
    case ccNoteNumber:
        WriteNoteNumber();
        break;
    // Unknown codes write nothing and leave m_lineStart as it was, while every listed non-break
    // code clears it.
    default:
        return;
    }
    m_lineStart = false;
}

void THtmlWriter::WriteTab(TPar& par, int32_t position)
{
    const TLaidOutTab tab = LaidOutTab(par, position);
    int32_t leader = tab.Leader;
    static const char* const Fills[] = { "&nbsp;", ".", "-", "_" };
    static const uint8_t FillChars[] = { ' ', '.', '-', '_' };
    // A leader outside 0 to 3 falls back to spaces.
    if (leader < 0 || leader > 3)
        leader = 0;
    // Measured as line layout measures, so that both widths are in layout units.
    const int32_t charWidth = LayoutCharWidth(m_doc, m_current, FillChars[leader]);
    const int32_t count = HtmlTabFillCount(tab.Width, charWidth);
    std::string fill;
    for (int32_t i = 0; i < count; ++i)
        fill += Fills[leader];
    AddText(fill);
}
