// Paragraph and character formats as WordprocessingML properties ("pPr", "rPr"). A
// format given here holds only what is to be written: unset fields are left out.
// Children follow the schema's sequence, which strict consumers insist on.

#include "formats/DocxPackage.h"
#include "foundation/LanguageCodes.h"
#include "foundation/LongArrays.h"
#include "io/DocxWriter.h"
#include "io/SaveState.h"
#include "model/FontManager.h"
#include "model/FormatDescriptions.h"
#include "model/Style.h"
#include "model/TabManager.h"

#include <algorithm>
#include <array>
#include <string>
#include <vector>

namespace {

// A space before or after equal to this value stands for automatic spacing. AddSpaceAround writes
// it as AutomaticSpacingTwips with the autospacing flag on.
constexpr int32_t AutomaticSpacing = -20;
// What an automatic space before or after amounts to, for programs that ignore the flag.
constexpr int32_t AutomaticSpacingTwips = 280;
// This language value is written as "noProof" instead of as a "lang" tag.
constexpr int32_t NoProofingLanguage = 1024;
// Passed to FindNearestHighlightColor as its second argument.
constexpr int32_t White = 0xFFFFFF;
// Neither this character style nor the paragraph style DefaultStyle is written as a style
// reference.
constexpr int32_t NoCharStyle = -1;
constexpr int32_t DefaultStyle = 0;

// Indexed by the alignment value through DocxNameAt. An empty name makes AddDocxNamedVal write no
// "jc".
constexpr std::array<std::string_view, 4> ParAlignmentNames = { "left", "center", "right", "both" };
// Alignment 5 is a stop the reader kept to clear an inherited one, 6 a list's tab.
constexpr std::array<std::string_view, 7> TabAlignmentNames = { "left",    "center", "right",
                                                                "decimal", "bar",    "clear",
                                                                "num" };
// Indexed by the stop's leader value. An empty name makes AddTab leave out the leader attribute.
constexpr std::array<std::string_view, 4> TabLeaderNames = { "none", "dot", "hyphen",
                                                             "underscore" };
// Indexed by the vertical-position value; an empty name writes no "vertAlign".
constexpr std::array<std::string_view, 3> VertPositionNames = { "baseline", "superscript",
                                                                "subscript" };

bool IsSet(int32_t value)
{
    return value != NotSet;
}

// An on/off property: present whenever its field is set, "0" when off.
void AddOffVal(TXML& parent, std::string_view name, int32_t value)
{
    if (!IsSet(value))
        return;
    TXML& element = parent.AddChildW(name);
    // Any nonzero value writes the bare element, which means on. For example, 1 gives the bare
    // element, 0 gives val="0", and NotSet gives nothing.
    if (value == 0)
        element.AddWAttr("val", "0");
}

// --- Paragraph properties ------------------------------------------------------------

void AddNumPr(TDocxWriter& writer, const TParFormat& format, TXML& pPr)
{
    const int32_t list = format[TParAttr::List];
    const int32_t level = format[TParAttr::ListLevel];
    if (!IsSet(list) && !IsSet(level))
        return;
    TXML& numPr = pPr.AddChildW("numPr");
    // "ilvl" precedes "numId", as the schema orders them.
    if (IsSet(level))
        AddDocxVal(numPr, "ilvl", level);
    if (IsSet(list))
        AddDocxVal(numPr, "numId", list == 0 ? 0 : writer.Save().ListNumberOf(list));
}

void AddSpaceAround(TXML& spacing, std::string_view name, int32_t value)
{
    const bool automatic = value == AutomaticSpacing;
    // For example, -20 writes before="280" and beforeAutospacing="1", while 240 writes
    // before="240" and beforeAutospacing="0".
    spacing.AddWAttr(name, std::to_string(automatic ? AutomaticSpacingTwips : value));
    spacing.AddWAttr(std::string(name) + "Autospacing", automatic ? "1" : "0");
}

void AddSpacing(const TParFormat& format, TXML& pPr)
{
    const int32_t before = format[TParAttr::SpaceBefore];
    const int32_t after = format[TParAttr::SpaceAfter];
    const int32_t line = format[TParAttr::LineSpacing];
    if (!IsSet(before) && !IsSet(after) && !IsSet(line))
        return;
    TXML& spacing = pPr.AddChildW("spacing");
    if (IsSet(before))
        AddSpaceAround(spacing, "before", before);
    if (IsSet(after))
        AddSpaceAround(spacing, "after", after);
    if (!IsSet(line))
        return;
    // A multiple is written as it stands with rule "auto". Otherwise the sign picks the rule.
    if (format[TParAttr::LineSpacingMultiple] != 0) {
        spacing.AddWAttr("line", std::to_string(line));
        spacing.AddWAttr("lineRule", "auto");
    } else {
        // For example, -360 gives line="360" with rule "exact", and 360 gives line="360" with rule
        // "atLeast".
        spacing.AddWAttr("line", std::to_string(line < 0 ? -line : line));
        spacing.AddWAttr("lineRule", line < 0 ? "exact" : "atLeast");
    }
}

void AddIndents(const TParFormat& format, TXML& pPr)
{
    const int32_t first = format[TParAttr::FirstIndent];
    const int32_t left = format[TParAttr::LeftIndent];
    const int32_t right = format[TParAttr::RightIndent];
    if (!IsSet(first) && !IsSet(left) && !IsSet(right))
        return;
    TXML& ind = pPr.AddChildW("ind");
    if (IsSet(left))
        ind.AddWAttr("left", std::to_string(left));
    if (IsSet(first)) {
        // A negative first-line indent is written as a hanging indent of its size; for example,
        // -360 gives hanging="360".
        if (first < 0)
            ind.AddWAttr("hanging", std::to_string(-first));
        else
            ind.AddWAttr("firstLine", std::to_string(first));
    }
    if (IsSet(right))
        ind.AddWAttr("right", std::to_string(right));
}

const TTabTable* TabTableOf(int32_t index)
{
    // An unset index gives no table.
    return IsSet(index) ? GetTabManager().Table(index) : nullptr;
}

void AddTab(TXML& tabs, std::string_view alignment, int32_t position, std::string_view leader = {})
{
    TXML& tab = tabs.AddChildW("tab");
    tab.AddWAttr("val", alignment);
    tab.AddWAttr("pos", std::to_string(position));
    if (!leader.empty())
        tab.AddWAttr("leader", leader);
}

void AddStops(TXML& tabs, const TTabTable& table)
{
    for (const uint32_t packed : table.Stops()) {
        const TTabStop stop = UnpackTabStop(packed);
        const std::string_view alignment = DocxNameAt(TabAlignmentNames, stop.Alignment);
        // An alignment without a name is written as a left stop. A leader without a name writes no
        // leader attribute.
        AddTab(tabs, alignment.empty() ? TabAlignmentNames[taLeft] : alignment, stop.Position,
               DocxNameAt(TabLeaderNames, stop.Leader));
    }
}

// The packed values must match exactly, so a stop at the same position with another alignment or
// leader counts as differing.
bool HoldsPacked(const TTabTable* table, uint32_t packed)
{
    if (table == nullptr)
        return false;
    for (const uint32_t stop : table->Stops()) {
        if (stop == packed)
            return true;
    }
    return false;
}

// A paragraph's stops against its style's: stops the style has where the paragraph has
// none are cleared, and only the paragraph's stops that differ from the style's are set.
void AddParagraphTabs(TDocxWriter& writer, const TParFormat& format, TXML& tabs)
{
    const TTabTable* own = TabTableOf(format[TParAttr::TabTable]);
    const int32_t style = format[TParAttr::Style];
    // The style's tab table is looked up only for a set index within the writer's styles.
    const TTabTable* inherited =
        IsSet(style) && style >= 0 && style < writer.Styles.Count()
            ? TabTableOf(writer.Styles[style].ResolvedPar[TParAttr::TabTable])
            : nullptr;
    if (inherited != nullptr) {
        for (const uint32_t packed : inherited->Stops()) {
            const int32_t position = UnpackTabStop(packed).Position;
            // For example, with style stops at 720 and 1440 and paragraph stops at 1440 (the same
            // packed value) and 2160, 720 is cleared and only 2160 is set.
            if (own == nullptr || !own->Contains(position))
                AddTab(tabs, "clear", position);
        }
    }
    if (own == nullptr)
        return;
    TTabTable differing;
    for (const uint32_t packed : own->Stops()) {
        if (!HoldsPacked(inherited, packed))
            differing.Add(packed, TTabStopLimit::Lifted);
    }
    AddStops(tabs, differing);
}

// A style's stops replace what its based-on chain sets, which DOCX would merge: every
// inherited position is cleared first.
void AddStyleTabs(TDocxWriter& writer, const TParFormat& format, TXML& tabs)
{
    const TTabTable* own = TabTableOf(format[TParAttr::TabTable]);
    const int32_t styleIndex = format[TParAttr::Style];
    std::vector<int32_t> cleared;
    if (IsSet(styleIndex) && styleIndex >= 0 && styleIndex < writer.Styles.Count()) {
        // The style's own stops are not cleared: the walk starts at its based-on style.
        int32_t basedOn = writer.Styles[styleIndex].Style->BasedOn;
        // A chain that loops (a damaged file) ends at the first style it repeats.
        std::vector<bool> visited(static_cast<size_t>(writer.Styles.Count()), false);
        while (basedOn >= 0 && basedOn < writer.Styles.Count() &&
               !visited[static_cast<size_t>(basedOn)]) {
            visited[static_cast<size_t>(basedOn)] = true;
            const TStyle& style = *writer.Styles[basedOn].Style;
            if (const TTabTable* table = TabTableOf(style.ParDiffs[TParAttr::TabTable])) {
                for (const uint32_t packed : table->Stops()) {
                    const int32_t position = UnpackTabStop(packed).Position;
                    // Each position is collected once, even when several ancestors set it.
                    if (std::find(cleared.begin(), cleared.end(), position) == cleared.end())
                        cleared.push_back(position);
                }
            }
            basedOn = style.BasedOn;
        }
    }
    for (const int32_t position : cleared) {
        // Positions the style sets itself are not cleared; all of the style's own stops are then
        // written in full.
        if (own == nullptr || !own->Contains(position))
            AddTab(tabs, "clear", position);
    }
    if (own != nullptr)
        AddStops(tabs, *own);
}

// --- Run properties ------------------------------------------------------------------

void AddFonts(const TCharFormat& format, TXML& rPr)
{
    const int32_t font = format[TCharAttr::Font];
    if (!IsSet(font))
        return;
    const std::string name = GetFontManager().GetFontRefName(font);
    TXML& fonts = rPr.AddChildW("rFonts");
    // The one font name fills all three slots, so the run uses the same font whichever slot
    // applies.
    for (const char* slot : { "ascii", "hAnsi", "eastAsia" })
        fonts.AddWAttr(slot, name);
}

void AddStyleReference(TDocxWriter& writer, std::string_view name, int32_t style, TXML& parent)
{
    // An index outside the writer's styles writes nothing, and AddDocxNamedVal writes nothing for
    // an empty id.
    if (style >= 0 && style < writer.Styles.Count())
        AddDocxNamedVal(parent, name, writer.Styles[style].Id);
}

// The highlight colours have names; any other colour is written as shading, which looks
// the same.
void AddHighlight(int32_t colour, TXML& rPr, bool asShading)
{
    const int32_t nearest = FindNearestHighlightColor(colour, White);
    // A colour counts as named when it equals the highlight colour nearest to it, or when the
    // nearest is 0, which is written as "none".
    const bool named = nearest == 0 || HighlightColor(nearest) == colour;
    // The function is called twice per run, once for each slot in the schema order. Only one of
    // the two calls writes, depending on whether the colour is named.
    if (named && !asShading)
        AddDocxVal(rPr, "highlight", nearest == 0 ? "none" : DocxHighlightName(colour));
    else if (!named && asShading)
        rPr.AddChildW("shd").AddWAttr("fill", DocxColorHex(colour));
}

void AddUnderline(const TCharFormat& format, TXML& rPr)
{
    const int32_t kind = format[TCharAttr::Underline];
    const int32_t colour = format[TCharAttr::UnderlineColor];
    if (!IsSet(kind) && !IsSet(colour))
        return;
    TXML& underline =
        AddDocxVal(rPr, "u", IsSet(kind) ? DocxUnderlineName(kind) : std::string_view());
    if (IsSet(colour))
        underline.AddWAttr("color", DocxColorHex(colour));
}

void AddLanguage(int32_t language, TXML& rPr, bool noProofSlot)
{
    // Called twice, once for each slot. "noProof" stands early in the run properties and "lang" at
    // their end.
    if (noProofSlot && language == NoProofingLanguage)
        AddDocxVal(rPr, "noProof", "1");
    else if (!noProofSlot && language != NoProofingLanguage)
        AddDocxVal(rPr, "lang", LangIdToLanguageTag(language));
}

} // namespace

TXML& AddDocxVal(TXML& parent, std::string_view name, std::string_view value)
{
    TXML& element = parent.AddChildW(name);
    // An empty value writes the element without a "val" attribute.
    if (!value.empty())
        element.AddWAttr("val", value);
    return element;
}

TXML& AddDocxVal(TXML& parent, std::string_view name, int32_t value)
{
    return AddDocxVal(parent, name, std::to_string(value));
}

void AddDocxNamedVal(TXML& parent, std::string_view name, std::string_view value)
{
    // Unlike AddDocxVal, an empty value here writes no element at all.
    if (!value.empty())
        AddDocxVal(parent, name, value);
}

TXML* WriteDocxParProps(TDocxWriter& writer, const TParFormat& format, TXML& parent)
{
    // The null result tells the caller that no "pPr" exists. ParagraphProperties then creates one
    // when it is needed.
    if (IsParaFormatUnset(format))
        return nullptr;
    TXML& pPr = parent.AddChildW("pPr");
    const int32_t style = format[TParAttr::Style];
    // A style definition's own "pPr" names no style. The default style is never named either.
    if (!writer.StylesMode && IsSet(style) && style != DefaultStyle)
        AddStyleReference(writer, "pStyle", style, pPr);
    AddOffVal(pPr, "keepNext", format[TParAttr::KeepWithNext]);
    AddOffVal(pPr, "keepLines", format[TParAttr::KeepTogether]);
    AddOffVal(pPr, "pageBreakBefore", format[TParAttr::PageBreakBefore]);
    AddOffVal(pPr, "widowControl", format[TParAttr::WidowControl]);
    AddNumPr(writer, format, pPr);
    if (IsSet(format[TParAttr::TabTable])) {
        TXML& tabs = pPr.AddChildW("tabs");
        // In styles mode the stops replace the based-on chain's; otherwise they are written
        // against the paragraph's style.
        WriteDocxTabs(writer, format, tabs);
        // Stops equal to the style's leave nothing to say, and an empty list is invalid.
        if (tabs.ChildCount() == 0)
            pPr.RemoveLastChild();
    }
    AddOffVal(pPr, "suppressAutoHyphens", format[TParAttr::NoHyphenate]);
    AddSpacing(format, pPr);
    AddIndents(format, pPr);
    AddOffVal(pPr, "contextualSpacing", format[TParAttr::ContextualSpacing]);
    const int32_t alignment = format[TParAttr::Alignment];
    if (IsSet(alignment))
        AddDocxNamedVal(pPr, "jc", DocxNameAt(ParAlignmentNames, alignment));
    const int32_t outline = format[TParAttr::OutlineLevel];
    if (IsSet(outline))
        AddDocxVal(pPr, "outlineLvl", outline);
    return &pPr;
}

void WriteDocxTabs(TDocxWriter& writer, const TParFormat& format, TXML& tabs)
{
    if (writer.StylesMode)
        AddStyleTabs(writer, format, tabs);
    else
        AddParagraphTabs(writer, format, tabs);
}

void WriteDocxRunProps(TDocxWriter& writer, const TCharFormat& format, TXML& parent)
{
    // A format with nothing set writes no "rPr".
    if (IsFontFormatUnset(format))
        return;
    TXML& rPr = parent.AddChildW("rPr");
    const int32_t charStyle = format[TCharAttr::CharStyle];
    if (IsSet(charStyle) && charStyle != NoCharStyle)
        AddStyleReference(writer, "rStyle", charStyle, rPr);
    AddFonts(format, rPr);
    AddOffVal(rPr, "b", format[TCharAttr::Bold]);
    AddOffVal(rPr, "i", format[TCharAttr::Italic]);
    AddOffVal(rPr, "caps", format[TCharAttr::AllCaps]);
    AddOffVal(rPr, "smallCaps", format[TCharAttr::SmallCaps]);
    AddOffVal(rPr, "strike", format[TCharAttr::Strike]);
    AddOffVal(rPr, "dstrike", format[TCharAttr::DoubleStrike]);
    AddOffVal(rPr, "outline", format[TCharAttr::Outline]);
    AddOffVal(rPr, "shadow", format[TCharAttr::Shadow]);
    AddOffVal(rPr, "emboss", format[TCharAttr::Emboss]);
    AddOffVal(rPr, "imprint", format[TCharAttr::Engrave]);
    const int32_t language = format[TCharAttr::Language];
    if (IsSet(language))
        AddLanguage(language, rPr, true);
    if (IsSet(format[TCharAttr::Color]))
        AddDocxVal(rPr, "color", DocxColorHex(format[TCharAttr::Color]));
    if (IsSet(format[TCharAttr::CharSpacing]))
        AddDocxVal(rPr, "spacing", format[TCharAttr::CharSpacing]);
    if (IsSet(format[TCharAttr::HorzScale]))
        AddDocxVal(rPr, "w", format[TCharAttr::HorzScale]);
    if (IsSet(format[TCharAttr::KerningThreshold]))
        AddDocxVal(rPr, "kern", format[TCharAttr::KerningThreshold]);
    if (IsSet(format[TCharAttr::VertOffset]))
        AddDocxVal(rPr, "position", format[TCharAttr::VertOffset] * 2); // points to half points
    if (IsSet(format[TCharAttr::Size]))
        AddDocxVal(rPr, "sz", format[TCharAttr::Size]);
    const int32_t highlight = format[TCharAttr::Highlight];
    // The named highlight goes here; a colour without a name is written as shading after the
    // underline.
    if (IsSet(highlight))
        AddHighlight(highlight, rPr, false);
    AddUnderline(format, rPr);
    if (IsSet(highlight))
        AddHighlight(highlight, rPr, true);
    const int32_t position = format[TCharAttr::VertPosition];
    // An unnamed position value writes nothing, because AddDocxNamedVal skips empty names.
    if (IsSet(position))
        AddDocxNamedVal(rPr, "vertAlign", DocxNameAt(VertPositionNames, position));
    // The language tag comes last, while the "noProof" slot above already took the no-proofing
    // value.
    if (IsSet(language))
        AddLanguage(language, rPr, false);
}
