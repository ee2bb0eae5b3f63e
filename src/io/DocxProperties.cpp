// Paragraph and run properties of a DOCX package: w:pPr and w:rPr turned into the
// model's formats, the merging of paragraph formats, and the character tags of runs.

#include "io/DocxReader.h"

#include "foundation/LanguageCodes.h"
#include "formats/ReaderLimits.h"
#include "io/OpenState.h"
#include "model/AutoList.h"
#include "model/Doc.h"
#include "model/FontManager.h"
#include "model/Style.h"
#include "model/StyleList.h"
#include "model/TabManager.h"

#include <algorithm>
#include <charconv>
#include <memory>
#include <string>

namespace {

// A tab stop that removes an inherited stop at its position; it never reaches the
// document.
constexpr int32_t ClearTabAlignment = 5;
// Raised or lowered text in points, as far as the longest length goes.
constexpr int32_t MaxVertOffset = MaxImportLength / 20;
// The language of text that is not proofed; a tag that maps to it or below names no
// language of its own.
constexpr int32_t NoProofingLanguage = 1024;
constexpr int32_t AutomaticSpacing = -20;
constexpr int32_t SingleLineSpacing = 240;
constexpr int32_t BodyTextOutlineLevel = 9;
constexpr int32_t DefaultCharScale = 100;

// The on/off character attributes: a style's toggle (any value but 0) reads as on.
bool IsOnOffAttr(int attr)
{
    return (attr >= static_cast<int>(TCharAttr::Bold) &&
            attr <= static_cast<int>(TCharAttr::DoubleStrike)) ||
           (attr >= static_cast<int>(TCharAttr::SmallCaps) &&
            attr <= static_cast<int>(TCharAttr::Engrave));
}

// An attribute as a twips length within the import limits; false when absent.
bool ReadLength(const TXML& element, std::string_view attribute, int32_t& value,
                int32_t low = -MaxImportLength)
{
    int32_t n = 0;
    if (!ReadDocxInt(element, attribute, 0, n))
        return false;
    value = ClampImportLength(n, low);
    return true;
}

void SetBoolean(TParFormat& format, TParAttr attr, const TXML& element)
{
    format[attr] = ReadDocxBoolean(element) != 0 ? 1 : 0;
}

void ReadIndents(TParFormat& format, const TXML& ind)
{
    ReadLength(ind, "w:left", format[TParAttr::LeftIndent]);
    ReadLength(ind, "w:right", format[TParAttr::RightIndent]);
    ReadLength(ind, "w:firstLine", format[TParAttr::FirstIndent]);
    // A hanging indent wins over a first-line indent given with it.
    int32_t hanging = 0;
    if (ReadLength(ind, "w:hanging", hanging))
        format[TParAttr::FirstIndent] = -hanging;
}

void ReadAlignment(TParFormat& format, const TXML& jc)
{
    switch (LookupDocxValueName(ReadDocxVal(jc))) {
    case TDocxValue::Left:
        format[TParAttr::Alignment] = 0;
        break;
    case TDocxValue::Center:
        format[TParAttr::Alignment] = 1;
        break;
    case TDocxValue::Right:
        format[TParAttr::Alignment] = 2;
        break;
    case TDocxValue::Both:
        format[TParAttr::Alignment] = 3;
        break;
    default:
        break;
    }
}

void ReadParSpacing(TParFormat& format, const TXML& spacing)
{
    bool automatic = false;
    ReadDocxOnOff(spacing, "beforeAutospacing", automatic);
    if (automatic)
        format[TParAttr::SpaceBefore] = AutomaticSpacing;
    else
        ReadLength(spacing, "w:before", format[TParAttr::SpaceBefore], 0);
    automatic = false;
    ReadDocxOnOff(spacing, "afterAutospacing", automatic);
    if (automatic)
        format[TParAttr::SpaceAfter] = AutomaticSpacing;
    else
        ReadLength(spacing, "w:after", format[TParAttr::SpaceAfter], 0);

    int32_t line = 0;
    if (!ReadLength(spacing, "w:line", line, 0))
        return;
    if (line == 0)
        line = SingleLineSpacing;
    const std::string_view rule = spacing.Attr("w:lineRule");
    if (spacing.HasAttr("w:lineRule") && rule != "auto") {
        format[TParAttr::LineSpacingMultiple] = 0;
        format[TParAttr::LineSpacing] = rule == "exact" ? -line : line;
    } else {
        format[TParAttr::LineSpacingMultiple] = 1;
        format[TParAttr::LineSpacing] = line;
    }
}

int32_t TabAlignment(std::string_view name)
{
    switch (LookupDocxValueName(name)) {
    case TDocxValue::Left:
        return taLeft;
    case TDocxValue::Center:
        return taCenter;
    case TDocxValue::Right:
        return taRight;
    case TDocxValue::Decimal:
        return taDecimal;
    case TDocxValue::Bar:
        return taBar;
    case TDocxValue::Clear:
        return ClearTabAlignment;
    default:
        return -1;
    }
}

int32_t TabLeader(std::string_view name)
{
    switch (LookupDocxValueName(name)) {
    case TDocxValue::Dot:
    case TDocxValue::MiddleDot:
        return tlDots;
    case TDocxValue::Hyphen:
        return tlHyphens;
    case TDocxValue::Heavy:
    case TDocxValue::Underscore:
        return tlUnderline;
    default:
        return tlNone;
    }
}

int32_t VerticalPosition(std::string_view name)
{
    switch (LookupDocxValueName(name)) {
    case TDocxValue::Superscript:
        return 1;
    case TDocxValue::Subscript:
        return 2;
    default:
        return 0;
    }
}

const TTabTable* TabTableOf(int32_t index)
{
    return index == NotSet ? nullptr : GetTabManager().Table(index);
}

} // namespace

bool TDocxReader::ReadCommentNumber(const TXML& comment, int32_t& value)
{
    std::string ascii;
    for (char16_t c : comment.Text()) {
        if (c > 0x7F)
            return false;
        if (c != u' ')
            ascii += static_cast<char>(c);
    }
    const char* end = ascii.data() + ascii.size();
    const auto [rest, error] = std::from_chars(ascii.data(), end, value);
    return error == std::errc() && rest == end && !ascii.empty();
}

void TDocxReader::ReadDocxParProps(TParFormat& format, const TXML& pPr, bool mergeList)
{
    for (const TXML& child : pPr.Children()) {
        switch (LookupDocxElementName(child.Name())) {
        case TDocxElement::ContextualSpacing:
            SetBoolean(format, TParAttr::ContextualSpacing, child);
            break;
        case TDocxElement::Ind:
            ReadIndents(format, child);
            break;
        case TDocxElement::Jc:
            ReadAlignment(format, child);
            break;
        case TDocxElement::KeepLines:
            SetBoolean(format, TParAttr::KeepTogether, child);
            break;
        case TDocxElement::KeepNext:
            SetBoolean(format, TParAttr::KeepWithNext, child);
            break;
        case TDocxElement::NumPr: {
            // Present, it always decides: without a numId the paragraph has no list, and
            // does not take its style's.
            const TXML& numId = child.FindChild("w:numId");
            format[TParAttr::List] =
                numId.IsEmpty() ? 0 : FindDocListById(DocxIntAttr(numId, "w:val", 0));
            format[TParAttr::ListLevel] = std::clamp(
                DocxIntAttr(child.FindChild("w:ilvl"), "w:val", 0), 0, MaxImportListLevel);
            break;
        }
        case TDocxElement::OutlineLvl: {
            const int32_t level = DocxIntAttr(child, "w:val", 0);
            format[TParAttr::OutlineLevel] =
                level >= 0 && level < BodyTextOutlineLevel ? level : BodyTextOutlineLevel;
            break;
        }
        case TDocxElement::PStyle:
            format[TParAttr::Style] =
                std::max(0, FindDocxStyleIndex(*m_doc.Styles, ReadDocxVal(child)));
            break;
        case TDocxElement::PageBreakBefore:
            SetBoolean(format, TParAttr::PageBreakBefore, child);
            break;
        case TDocxElement::Spacing:
            ReadParSpacing(format, child);
            break;
        case TDocxElement::SuppressAutoHyphens:
            SetBoolean(format, TParAttr::NoHyphenate, child);
            break;
        case TDocxElement::Tabs:
            ReadDocxTabs(child, format);
            break;
        case TDocxElement::WidowControl:
            SetBoolean(format, TParAttr::WidowControl, child);
            break;
        default:
            break;
        }
    }
    if (!mergeList || format[TParAttr::ListLevel] == NotSet)
        return;
    if (const TAutoList* list = m_doc.ListById(format[TParAttr::List]))
        MergeParFormat(format, list->Levels[static_cast<size_t>(std::clamp(
                                   format[TParAttr::ListLevel], 0, MaxImportListLevel))]
                                   .ParFormat);
}

void TDocxReader::ReadDocxTabs(const TXML& tabs, TParFormat& format)
{
    if (!m_state.ReadingTabs)
        m_state.ReadingTabs = std::make_unique<TTabTable>();
    TTabTable& table = *m_state.ReadingTabs;
    table.Clear();
    for (const TXML& tab : tabs.Children()) {
        if (tab.Name() != "w:tab" || !tab.HasAttr("w:pos"))
            continue;
        const int32_t alignment = TabAlignment(ReadDocxVal(tab));
        if (alignment < 0)
            continue;
        int32_t position = 0;
        ReadLength(tab, "w:pos", position);
        table.Add(PackTabStop(position, alignment, TabLeader(tab.Attr("w:leader"))));
    }
    if (table.Count() == 0) {
        format[TParAttr::TabTable] = NotSet;
        return;
    }
    table.Sort();
    format[TParAttr::TabTable] = GetTabManager().FindOrAddTable(table);
    table.Clear();
}

void TDocxReader::ReadDocxRunProps(TCharFormat& format, const TXML& rPr)
{
    const auto onOff = [this](const TXML& element) {
        return ReadDocxBoolean(element, m_readingStyleRunProps);
    };
    for (const TXML& child : rPr.Children()) {
        if (child.Name() == "qvx:hilite") {
            // A colour 0x00BBGGRR; anything else is no highlight.
            int32_t colour = 0;
            format[TCharAttr::Highlight] =
                ReadCommentNumber(child, colour) && colour >= 0 && colour <= 0xFFFFFF ? colour
                                                                                      : ColorAuto;
            continue;
        }
        switch (LookupDocxElementName(child.Name())) {
        case TDocxElement::B:
            format[TCharAttr::Bold] = onOff(child);
            break;
        case TDocxElement::I:
            format[TCharAttr::Italic] = onOff(child);
            break;
        case TDocxElement::Strike:
            format[TCharAttr::Strike] = onOff(child);
            break;
        case TDocxElement::Dstrike:
            format[TCharAttr::DoubleStrike] = onOff(child);
            break;
        case TDocxElement::U: {
            const int32_t type = DocxUnderlineType(ReadDocxVal(child));
            if (type != NotSet)
                format[TCharAttr::Underline] = type;
            if (child.HasAttr("w:color"))
                format[TCharAttr::UnderlineColor] = ReadDocxColor(child.Attr("w:color"));
            break;
        }
        case TDocxElement::RStyle:
            if (m_state.ReadingStyles)
                format[TCharAttr::CharStyle] =
                    FindDocxStyleIndex(*m_state.ReadingStyles, ReadDocxVal(child));
            else
                format[TCharAttr::CharStyle] = -1;
            break;
        case TDocxElement::SmallCaps:
            format[TCharAttr::SmallCaps] = onOff(child);
            break;
        case TDocxElement::Caps:
            format[TCharAttr::AllCaps] = onOff(child);
            break;
        case TDocxElement::Shadow:
            format[TCharAttr::Shadow] = onOff(child);
            break;
        case TDocxElement::Outline:
            format[TCharAttr::Outline] = onOff(child);
            break;
        case TDocxElement::Emboss:
            format[TCharAttr::Emboss] = onOff(child);
            break;
        case TDocxElement::Imprint:
            format[TCharAttr::Engrave] = onOff(child);
            break;
        case TDocxElement::Color:
            format[TCharAttr::Color] = ReadDocxColor(ReadDocxVal(child));
            break;
        case TDocxElement::Highlight:
            format[TCharAttr::Highlight] = ReadDocxHighlight(ReadDocxVal(child));
            break;
        case TDocxElement::Shd:
            ReadDocxShading(child, format[TCharAttr::Highlight]);
            break;
        case TDocxElement::VertAlign:
            format[TCharAttr::VertPosition] = VerticalPosition(ReadDocxVal(child));
            break;
        case TDocxElement::W: {
            const int32_t scale = DocxIntAttr(child, "w:val", DefaultCharScale);
            if (scale >= MinImportCharScale && scale <= MaxImportCharScale)
                format[TCharAttr::HorzScale] = scale;
            break;
        }
        case TDocxElement::Spacing:
            ReadLength(child, "w:val", format[TCharAttr::CharSpacing]);
            break;
        case TDocxElement::Position: {
            int32_t halfPoints = 0;
            if (ReadDocxInt(child, "w:val", 0, halfPoints))
                format[TCharAttr::VertOffset] =
                    std::clamp(halfPoints / 2, -MaxVertOffset, MaxVertOffset);
            break;
        }
        case TDocxElement::Kern:
        case TDocxElement::Kerning: {
            int32_t halfPoints = 0;
            if (ReadDocxInt(child, "w:val", 0, halfPoints))
                format[TCharAttr::KerningThreshold] =
                    std::clamp(halfPoints, 0, MaxImportFontSize);
            break;
        }
        case TDocxElement::Lang: {
            const int32_t language = LanguageTagToLangId(ReadDocxVal(child));
            if (language > NoProofingLanguage)
                format[TCharAttr::Language] = language;
            break;
        }
        case TDocxElement::NoProof:
            // In a style's properties "on" reads as a toggle and does not count.
            if (onOff(child) == 1)
                format[TCharAttr::Language] = NoProofingLanguage;
            break;
        case TDocxElement::Sz: {
            int32_t size = 0;
            if (ReadDocxInt(child, "w:val", 0, size) && size >= MinImportFontSize &&
                size <= MaxImportFontSize)
                format[TCharAttr::Size] = size;
            break;
        }
        case TDocxElement::RFonts: {
            TFontManager& fonts = GetFontManager();
            const std::string_view ascii = child.Attr("w:ascii");
            if (!ascii.empty())
                format[TCharAttr::Font] = fonts.FindFont(std::string(ascii), NotSet, false);
            const std::string_view eastAsia = child.Attr("w:eastAsia");
            if (child.HasAttr("w:eastAsia") && m_eastAsianFont.empty())
                m_eastAsianFont = eastAsia;
            const std::string_view theme = child.Attr("w:asciiTheme");
            const std::string& themeFont = theme == "minorHAnsi"   ? m_minorFont
                                           : theme == "majorHAnsi" ? m_majorFont
                                                                   : std::string();
            if (!themeFont.empty())
                format[TCharAttr::Font] = fonts.FindFont(themeFont, NotSet, false);
            if (child.Attr("w:hint") == "eastAsia" && !m_eastAsianFont.empty())
                format[TCharAttr::Font] = fonts.FindFont(m_eastAsianFont, NotSet, false);
            break;
        }
        default:
            break;
        }
    }
}

void TDocxReader::MergeParFormat(TParFormat& format, const TParFormat& other) const
{
    int32_t& tabs = format[TParAttr::TabTable];
    const int32_t otherTabs = other[TParAttr::TabTable];
    if (tabs == NotSet) {
        tabs = otherTabs;
    } else if (otherTabs != NotSet && otherTabs != -1 && otherTabs != tabs) {
        // The format's stops stay; the other's fill the positions it leaves free.
        const TTabTable* own = TabTableOf(tabs);
        const TTabTable* inherited = TabTableOf(otherTabs);
        TTabTable merged;
        if (own != nullptr)
            merged = *own;
        if (inherited != nullptr) {
            for (uint32_t stop : inherited->Stops()) {
                if (own == nullptr || !own->Contains(UnpackTabStop(stop).Position))
                    merged.Add(stop, TTabStopLimit::Lifted);
            }
        }
        merged.Sort();
        tabs = GetTabManager().FindOrAddTable(merged);
    }
    for (int field = 0; field < TParFormat::Count; ++field) {
        if (field != static_cast<int>(TParAttr::TabTable) && format[field] == NotSet)
            format[field] = other[field];
    }
}

void TDocxReader::DropClearTabs(TParFormat& format) const
{
    int32_t& tabs = format[TParAttr::TabTable];
    const TTabTable* table = TabTableOf(tabs);
    if (table == nullptr)
        return;
    const auto isClear = [](uint32_t stop) {
        return UnpackTabStop(stop).Alignment == ClearTabAlignment;
    };
    if (std::none_of(table->Stops().begin(), table->Stops().end(), isClear))
        return;
    TTabTable kept;
    for (uint32_t stop : table->Stops()) {
        if (!isClear(stop))
            kept.Add(stop, TTabStopLimit::Lifted);
    }
    tabs = GetTabManager().FindOrAddTable(kept);
}

void TDocxReader::BeginParagraphRunFormats(int32_t styleIndex)
{
    const TStyleList& styles = *m_doc.Styles;
    const TStyle* style = styles.Find(styleIndex);
    if (style == nullptr)
        style = styles.Find(0);
    m_parBase = style != nullptr ? style->ResolvedCharFormat : UnsetCharFormat();
    FillUnsetCharFormat(m_parBase, m_state.DefaultCharFormat);
    m_formatInForce = DefaultCharFormat();
    m_runFormat = m_parBase;
}

void TDocxReader::EmitRunFormat()
{
    constexpr int charStyleField = static_cast<int>(TCharAttr::CharStyle);
    const int32_t charStyleIndex = m_runFormat[TCharAttr::CharStyle];
    const TStyle* charStyle = charStyleIndex >= 0 && m_state.ReadingStyles
                                  ? m_state.ReadingStyles->Find(charStyleIndex)
                                  : nullptr;
    // Entries of a table of contents keep the look of the surrounding text.
    const bool tocLink = charStyle != nullptr && charStyle->Name == "Hyperlink" && InsideTocField();
    for (int field = TCharFormat::Count - 1; field >= 0; --field) {
        int32_t value = m_runFormat[field];
        if (value == NotSet && charStyle != nullptr && field != charStyleField) {
            const bool skipped = tocLink && (field == static_cast<int>(TCharAttr::Underline) ||
                                             field == static_cast<int>(TCharAttr::Color));
            const int32_t styleValue = charStyle->ResolvedCharFormat[field];
            if (!skipped && styleValue != NotSet)
                value = IsOnOffAttr(field) && styleValue != 0 ? 1 : styleValue;
        }
        if (value == NotSet)
            value = m_parBase[field];
        if (value == NotSet || value == m_formatInForce[field])
            continue;
        AppendZeroWidthTag(field, value);
        m_formatInForce[field] = value;
    }
}
