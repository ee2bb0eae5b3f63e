/*
 * Builds the Reveal page's report as the hyper box's markup text, from the document's format index
 * over a scope: the body, the selection, or one character either side of the caret.
 * TRevealReportBuilder::Build resets the shared TRevealCommonFormat, collects the scope and has
 * the document index it. It then gathers the attributes that cover the whole scope and the styles
 * of its paragraphs, and writes five categories in a fixed order; a category's body is written
 * only when its bit in RevealCategories is set. Each link that acts on a fragment carries as
 * argument the position of a copy pushed to common.Fragments, which TRevealCommonFormat::Fragment
 * looks up later. Whether a list of ranges is expanded depends on string keys held in the
 * document's RevealExpandedKeys.
 */
#include "panels/RevealReport.h"

#include "editing/FormatIndex.h"
#include "foundation/CodePages.h"
#include "foundation/HyperBoxLayout.h"
#include "foundation/Options.h"
#include "language/SpellcheckManager.h"
#include "model/Doc.h"
#include "model/Field.h"
#include "model/FontManager.h"
#include "model/FormatDescriptions.h"
#include "model/LangManager.h"
#include "model/Par.h"
#include "model/Style.h"

#include <algorithm>
#include <map>
#include <set>

namespace {

// Attribute numbers used as indexes into format arrays and as the Types of the format index.
constexpr int StyleAttr = static_cast<int>(TParAttr::Style);
constexpr int LanguageAttr = static_cast<int>(TCharAttr::Language);
constexpr int CharStyleAttr = static_cast<int>(TCharAttr::CharStyle);
constexpr int FontAttr = static_cast<int>(TCharAttr::Font);
constexpr int SizeAttr = static_cast<int>(TCharAttr::Size);

// Glyphs of the shared strip.
constexpr int32_t GlyphSpellchecker = 18;
constexpr int32_t GlyphRemove = 19;
constexpr int32_t GlyphChange = 20;
constexpr int32_t GlyphDelete = 21;
constexpr int32_t GlyphInclude = 22;
constexpr int32_t GlyphExpand = 23;
constexpr int32_t GlyphCollapse = 24;

// Indexed by the TRevealCategory value; its seven names match the seven bits that the expand-all
// command sets.
constexpr const char* CategoryNames[] = {
    "Font formatting", "Paragraph formatting",           "Styles",
    "Language",        "Objects and special characters", "Fields",
    "Unused styles",
};

// The character codes of the object kinds 0-14; kind 15 is the tables.
constexpr std::array<int32_t, RevealObjectKinds - 1> ObjectKindCodes {
    ccSectionBreak, ccColumnBreak,    ccPageBreak,      ccLineBreak, ccTab,
    ccNoBreakSpace, ccNoBreakHyphen,  ccEmDash,         ccEnDash,    ccEmSpace,
    ccEnSpace,      ccQuarterEmSpace, ccOptionalHyphen, ccPicture,   HorizontalRuleCode,
};
// Kinds 0 to 15 follow the object codes and tables; the last three entries are kinds 16, 17 and 18
// below.
constexpr std::array<const char*, RevealObjectKinds + 3> ObjectKindNames {
    "section breaks",      "column breaks",      "page breaks",         "line breaks",
    "tab characters",      "nonbreaking spaces", "nonbreaking hyphens", "long dashes",
    "short dashes",        "Em spaces",          "En spaces",           "thin spaces",
    "optional hyphens",    "pictures",           "horizontal lines",    "tables",
    "footnote references", "endnote references", "hyperlinks",
};
constexpr int32_t FootnoteKind = 16;
constexpr int32_t EndnoteKind = 17;
constexpr int32_t HyperlinkKind = 18;

// Lower-case ASCII comparison, for the sorted lists of names.
bool LessIgnoringCase(std::string_view a, std::string_view b)
{
    // Each character is folded with tolower before comparing, so "arial" and "Arial" compare
    // equal.
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        return std::tolower(static_cast<unsigned char>(x)) <
               std::tolower(static_cast<unsigned char>(y));
    });
}

std::string StyleName(const TDoc& doc, int32_t style)
{
    // Empty when the document has no style list or no style of that number.
    const TStyle* found = doc.Styles ? doc.Styles->Find(style) : nullptr;
    return found ? HyperBoxPlainText(found->DisplayName) : std::string();
}

// The styles that are based on any of the used ones, directly or through others, are of
// no concern; those the used ones are based on stay.
bool IsBaseOfAny(const TStyleList& styles, int32_t style, const std::set<int32_t>& used)
{
    std::vector<int32_t> derived;
    // Example: if Heading is based on Normal and only Heading is used, Normal's derived styles
    // include Heading, so Normal is not listed as unused.
    styles.CollectDerived(style, derived, TRecursive::Yes);
    return std::any_of(derived.begin(), derived.end(), [&](int32_t d) { return used.contains(d); });
}

std::set<int32_t> StylesOfParagraphs(const TDoc& doc, const TCompoundFragment& fragment)
{
    std::set<int32_t> styles;
    for (int32_t i = 0; i < fragment.Count(); ++i) {
        const TTextRange& range = fragment.Item(i);
        // Range ends past the last paragraph or before the first are clamped, and row-mark
        // paragraphs add no style.
        const int32_t last = std::min(range.End.Paragraph, doc.ParCount() - 1);
        for (int32_t p = std::max(range.Start.Paragraph, 0); p <= last; ++p) {
            if (!doc.IsRowMarkPar(p))
                styles.insert(doc.Par(p)->Format[StyleAttr]);
        }
    }
    return styles;
}

} // namespace

const TCompoundFragment* TRevealCommonFormat::Fragment(int32_t argument) const
{
    // Out-of-range arguments, such as -1 for a style without a fragment, give null.
    if (argument < 0 || static_cast<size_t>(argument) >= Fragments.size())
        return nullptr;
    return Fragments[static_cast<size_t>(argument)].get();
}

void AppendRevealCategoryHeader(std::string& text, TRevealCategory category, bool expanded)
{
    const std::string number = std::to_string(static_cast<int32_t>(category));
    // The category number appears twice, as the action of the expand glyph and of the name; the
    // marker byte between them differs with the state.
    text += "\001\002" + number + "\003";
    text += expanded ? "\006" : "\007";
    text += "\001\v\005\002" + number + "\003";
    text += CategoryNames[static_cast<size_t>(category)];
    if (expanded)
        text += ':';
    text += "\v\005";
}

std::string FontUnavailableNote(const TCharFormat& format)
{
    const int32_t font = format[FontAttr];
    if (font == NotSet)
        return {};
    const TRegFont* registered = GetFontManager().RegFont(font);
    // No note when the font is not registered or is installed.
    if (!registered || registered->Installed)
        return {};
    bool fontAlone = true;
    for (int attr = 0; attr < TCharFormat::Count; ++attr)
        fontAlone = fontAlone && (attr == FontAttr || format[attr] == NotSet);
    if (fontAlone)
        return " \f224\f(unavailable on this system)\f\f";
    return " \f224\f(the \"" + HyperBoxPlainText(registered->Name) +
           "\" font is unavailable on this system)\f\f";
}

std::string SpellcheckerGlyph(int32_t language)
{
    // Languages without a spellchecker get no glyph.
    if (!SpellcheckManager().HasSpellchecker(language))
        return {};
    return "\021" + std::to_string(GlyphSpellchecker) + "\021\240";
}

std::vector<TStyleName> CollectUsedStyles(const TDoc& doc, const TCompoundFragment& fragment,
                                          TStyleUsage usage)
{
    // Empty when the document has no style list.
    std::vector<TStyleName> names;
    if (!doc.Styles)
        return names;
    const TStyleList& styles = *doc.Styles;
    const std::set<int32_t> used = StylesOfParagraphs(doc, fragment);
    for (int32_t s = 0; s < styles.Count(); ++s) {
        const bool isUsed = used.contains(s);
        // For Used, skip styles not in the fragment; for Unused, skip those in it and those any
        // used style is based on.
        if (usage == TStyleUsage::Used ? !isUsed : isUsed || IsBaseOfAny(styles, s, used))
            continue;
        names.push_back({ HyperBoxPlainText(styles[s].DisplayName), s });
    }
    // Stable, so names equal ignoring case keep their style-index order.
    std::stable_sort(names.begin(), names.end(), [](const TStyleName& a, const TStyleName& b) {
        return LessIgnoringCase(a.Name, b.Name);
    });
    return names;
}

bool HasMixedCharField(const TCharFormat& format)
{
    for (int attr = 0; attr < TCharFormat::Count; ++attr) {
        // In a format from CollectCommonFormats, NotSet marks an attribute that does not cover the
        // whole scope; character style and language are not counted.
        if (attr != CharStyleAttr && attr != LanguageAttr && format[attr] == NotSet)
            return true;
    }
    return false;
}

bool HasMixedParField(const TParFormat& format)
{
    for (int attr = 0; attr < TParFormat::Count; ++attr) {
        const auto kind = static_cast<TParAttr>(attr);
        // List, list level and table membership are not counted as mixed.
        if (kind == TParAttr::List || kind == TParAttr::ListLevel || kind == TParAttr::InTable)
            continue;
        if (format[attr] == NotSet)
            return true;
    }
    return false;
}

namespace {

struct TSubjectNames
{
    const char* Capital;
    const char* Lower;
};
// Indexed by the request's Subject, clamped to 0..4 in Subject().
constexpr std::array<TSubjectNames, 5> SubjectNames { {
    { "The document", "the document" },
    { "The active header", "the active header" },
    { "The active footer", "the active footer" },
    { "The selection", "the selection" },
    { "The text at current cursor position", "the text at current cursor position" },
} };

// What differs between the font and the paragraph category.
struct TFormatCategory
{
    TRevealCategory Category;
    int Table;
    const char* KeyPrefix;
    // Link actions of the style, style-wide, scope and per-line descriptions.
    int32_t StyleLink;
    int32_t StyleWideLink;
    int32_t ScopeLink;
    int32_t LineLink;
    // Icon actions for a whole fragment, then for a single range of an expanded list.
    int32_t RemoveIcon;
    int32_t IncludeIcon;
    int32_t RangeChangeIcon;
    int32_t RangeRemoveIcon;
    const char* NoDirectText;
    const char* CorrespondsText; // %s: the subject
};

constexpr TFormatCategory FontCategory {
    rcFont,
    fiCharAttributes,
    "font",
    rlEditStyleFont,
    rlStyleWideFont,
    rlScopeFont,
    rlFragmentFont,
    rlRemoveFont,
    rlIncludeFont,
    rlRangeFont,
    rlRemoveRangeFont,
    "No direct font formatting. ",
    "The font formatting of %s completely corresponds to the font formatting of the "
    "associated paragraph style(s).",
};

constexpr TFormatCategory ParagraphCategory {
    rcParagraph,
    fiParAttributes,
    "par",
    rlEditStyleParagraph,
    rlStyleWideParagraph,
    rlScopeParagraph,
    rlFragmentParagraph,
    rlRemoveParagraph,
    rlIncludeParagraph,
    rlRangeParagraph,
    rlRemoveRangeParagraph,
    "No direct paragraph formatting. ",
    "The paragraph formatting of %s completely corresponds to the paragraph formatting of the "
    "associated paragraph style(s).",
};

// The paragraph attributes the whole-scope line keeps even when they are the default's:
// alignment and line spacing are what a reader asks about first.
bool AlwaysShownParAttr(int attr)
{
    // Other attributes equal to the default paragraph format are dropped from the whole-scope
    // line.
    const auto kind = static_cast<TParAttr>(attr);
    return kind == TParAttr::Alignment || kind == TParAttr::LineSpacing ||
           kind == TParAttr::LineSpacingMultiple;
}

std::string Number(int64_t value)
{
    return std::to_string(value);
}

std::string Link(int32_t action, std::string_view text)
{
    // The action alone, for links that need no argument.
    return "\001\002" + Number(action) + "\003" + std::string(text) + "\001";
}

std::string Link(int32_t action, int32_t argument, std::string_view text)
{
    return "\001\002" + Number(action) + ":" + Number(argument) + "\003" + std::string(text) +
           "\001";
}

// A link carrying an item key as its payload.
std::string KeyedLink(int32_t action, int32_t argument, std::string_view key, std::string_view text)
{
    // As Link with an argument, with the key between two marker bytes so the box can hand it back
    // with the click.
    return "\001\002" + Number(action) + ":" + Number(argument) + "\003\004" + std::string(key) +
           "\004" + std::string(text) + "\001";
}

std::string Icon(int32_t action, int32_t argument, int32_t glyph, std::string_view key = {})
{
    // An icon link: the glyph number takes the place of text, with an optional key as in
    // KeyedLink.
    return "\240\001\002" + Number(action) + ":" + Number(argument) + "\003\004" +
           std::string(key) + "\004\021" + Number(glyph) + "\021\001";
}

std::string FragmentCount(int32_t count)
{
    // For example, 1 gives "1 fragment" and 3 gives "3 fragments", the number marked.
    return "\v" + Number(count) + "\v " + (count == 1 ? "fragment" : "fragments");
}

std::string BackColour(uint32_t colour)
{
    return "\017" + Number(colour) + "\017";
}

uint32_t Shade(uint32_t colour)
{
    // Each of the three 8-bit channels becomes 97 %; for example 0xFF gives 255 * 97 / 100 = 247.
    // Bits above the 24 colour bits are dropped.
    uint32_t shaded = 0;
    for (int shift = 0; shift <= 16; shift += 8)
        shaded |= (((colour >> shift) & 0xFF) * 97 / 100) << shift;
    return shaded;
}

std::string Fill(std::string_view pattern, std::string_view value)
{
    // Only the first "%s" is replaced; a pattern without one comes back unchanged.
    std::string text(pattern);
    const size_t at = text.find("%s");
    if (at != std::string::npos)
        text.replace(at, 2, value);
    return text;
}

bool IsDigits(std::string_view text)
{
    // Minus signs are accepted anywhere, so "-" alone passes; an empty run does not.
    return !text.empty() && std::all_of(text.begin(), text.end(),
                                        [](char c) { return (c >= '0' && c <= '9') || c == '-'; });
}

// A format description in the box's 8-bit text: its colour swatches kept, every other
// control byte (from a name the description quotes) left out.
std::string MarkupDescription(std::string_view utf8)
{
    // The description is converted from UTF-8 to the default code page before its bytes are
    // checked.
    const std::string bytes = WideToAnsi(Utf8ToWide(utf8), GetDefaultCodePage());
    std::string text;
    text.reserve(bytes.size());
    for (size_t i = 0; i < bytes.size(); ++i) {
        const auto c = static_cast<uint8_t>(bytes[i]);
        if (c == hbm::Swatch) {
            // A swatch is kept only up to the next swatch byte, with digits between; otherwise
            // just the opening byte is dropped and the bytes after it are handled one by one.
            const size_t end = bytes.find(static_cast<char>(hbm::Swatch), i + 1);
            if (end != std::string::npos &&
                IsDigits(std::string_view(bytes).substr(i + 1, end - i - 1))) {
                text.append(bytes, i, end - i + 1);
                i = end;
            }
            continue;
        }
        // Bytes 128 and above stay; only those below 32 are removed.
        if (c >= 32)
            text += static_cast<char>(c);
    }
    return text;
}

// One entry of the formatting index.
struct TEntry
{
    int32_t Attr { 0 };
    int32_t Value { 0 };
    // Borrowed from the document's format index, which holds the fragment for as long as the index
    // is not rebuilt.
    const TCompoundFragment* Ranges { nullptr };
};

// A style of the scope's paragraphs, with the index fragment of those paragraphs.
struct TUsedStyle
{
    TStyleName Name;
    // Null when the format index has no style entry of this style.
    const TCompoundFragment* Paragraphs { nullptr };
};

class TRevealReportBuilder
{
public:
    TRevealReportBuilder(TDoc& doc, const TRevealRequest& request, TRevealCommonFormat& common,
                         std::string& text);
    void Build();

private:
    void CollectScope(TCompoundFragment& scope) const;
    void CollectCommonFormats();
    void CollectStyles();
    void WriteCategory(TRevealCategory category);

    void WriteFormatCategory(const TFormatCategory& category);
    void WriteScopeFormat(const TFormatCategory& category);
    bool WriteStyleBlock(const TFormatCategory& category, const TUsedStyle& style,
                         std::vector<TEntry> entries);
    void WriteLines(const TFormatCategory& category, const std::vector<TEntry>& entries,
                    const std::string& styleName);
    void WriteLine(const TFormatCategory& category, const std::vector<TEntry>& line,
                   const std::string& styleName);
    std::vector<TEntry> Entries(const TFormatCategory& category) const;
    std::string Describe(const TFormatCategory& category, const std::vector<TEntry>& line,
                         std::string& note) const;

    void WriteStyles();
    void WriteUnusedStyles();
    void WriteLanguage();
    void WriteObjects();
    void WriteFields(const std::map<std::pair<std::string, int32_t>, int32_t>& fields);

    // The ranges of a fragment of several ranges, when its key is expanded.
    void WriteExpandable(const TCompoundFragment& ranges, const std::string& key,
                         int32_t changeIcon, int32_t removeIcon);
    int32_t FragmentArgument(const TCompoundFragment& fragment);
    int32_t RangeArgument(const TTextRange& range);
    bool IsExpanded(TRevealCategory category) const;
    bool IsWholeScope(const TCompoundFragment& ranges) const { return ranges.Equals(*m_scope); }
    const TSubjectNames& Subject() const;
    std::string IncludesText() const;

    TDoc& m_doc;
    const TRevealRequest& m_request;
    TRevealCommonFormat& m_common;
    std::string& m_text;
    // The report is limited to direct formatting.
    bool m_direct { false };
    // Direct formatting listed per style with its actions: the whole document or a selection.
    bool m_listing { false };
    // Neither the whole document nor a selection: the scope is the character span around the
    // caret.
    bool m_atCaret { false };
    // Bit n expands category n (see IsExpanded).
    uint8_t m_categories { 255 };
    // The panel colour and its shade alternate as background bands.
    uint32_t m_panel { 0 };
    uint32_t m_shade { 0 };
    TPooledFragment m_scope { NewFragment() };
    std::vector<TUsedStyle> m_usedStyles;
};

TRevealReportBuilder::TRevealReportBuilder(TDoc& doc, const TRevealRequest& request,
                                           TRevealCommonFormat& common, std::string& text)
    : m_doc(doc), m_request(request), m_common(common), m_text(text)
{
    const TInternalOptions& options = GetOptions().Internal;
    m_direct = (options.Flags & TInternalOptions::ifRevealDirect) != 0;
    // m_listing therefore holds only in direct mode with a selection or the whole document.
    m_atCaret = !request.WholeDocument && !doc.HasSelection();
    m_listing = m_direct && !m_atCaret;
    m_categories = options.RevealCategories;
    // Only the 24 colour bits are kept, so a higher byte cannot reach the markup.
    m_panel = request.PanelColour & 0xFFFFFF;
    m_shade = Shade(m_panel);
}

void TRevealReportBuilder::Build()
{
    m_text.clear();
    // Reset first, so fragment numbers and object fragments from an earlier build cannot reach
    // links of this text; -1 marks a kind without a fragment.
    m_common.Char = UnsetCharFormat();
    m_common.Par = UnsetParFormat();
    m_common.Fragments.clear();
    m_common.ObjectFragments.fill(-1);
    m_common.UnusedStyles.clear();

    CollectScope(*m_scope);
    // Every later step reads m_doc.FormatIndex, so the index must describe this scope before they
    // run.
    m_doc.BuildFormatIndex(*m_scope);

    // The check box is written only when the request asks for it; its link toggles direct mode.
    if (m_request.DirectCheckBox) {
        m_text += "\r";
        m_text += Link(rlDirectOnly, m_direct ? "\t" : "\b");
        m_text += "Report only direct formatting (i.e. the formatting that doesn't match the "
                  "formatting of the corresponding paragraph styles)";
    }
    CollectCommonFormats();
    CollectStyles();
    // This order fixes the categories' order on the page.
    for (const TRevealCategory category : { rcFont, rcParagraph, rcStyles, rcLanguage, rcObjects })
        WriteCategory(category);
    m_text += "\r\r";
}

void TRevealReportBuilder::CollectScope(TCompoundFragment& scope) const
{
    if (m_request.WholeDocument) {
        m_doc.GetBodyRanges(scope);
        return;
    }
    if (m_doc.HasSelection()) {
        scope.Assign(*m_doc.Selection);
        return;
    }
    const TTextPosition& caret = m_doc.Caret;
    const int32_t length = m_doc.Par(caret.Paragraph)->Length();
    // For example, at offset 0 of a 10-character paragraph the range is 0..1, and at offset 10 it
    // is 9..10.
    scope.SetRange(caret.Paragraph, std::clamp(caret.Offset - 1, 0, length), caret.Paragraph,
                   std::clamp(caret.Offset + 1, 0, length));
}

void TRevealReportBuilder::CollectCommonFormats()
{
    const TRevealedFormatting& chars = m_doc.FormatIndex[fiCharAttributes];
    for (int32_t i = 0; i < chars.Count(); ++i) {
        const auto at = static_cast<size_t>(i);
        // Only an attribute whose ranges equal the whole scope gets a value; the others stay
        // NotSet.
        if (IsWholeScope(*chars.Ranges[at]))
            m_common.Char[chars.Types[at]] = chars.Values[at];
    }
    const TRevealedFormatting& pars = m_doc.FormatIndex[fiParAttributes];
    for (int32_t i = 0; i < pars.Count(); ++i) {
        const auto at = static_cast<size_t>(i);
        const TCompoundFragment& ranges = *pars.Ranges[at];
        if (!IsWholeScope(ranges))
            continue;
        const int32_t attr = pars.Types[at];
        m_common.Par[attr] = pars.Values[at];
        // An attribute with a qualifier gets the qualifier's value from the first paragraph of its
        // ranges, since the index entry holds only the attribute.
        if (const int32_t qualifier = QualifyingParAttr(attr); qualifier >= 0)
            m_common.Par[qualifier] = m_doc.Par(ranges.Item(0).Start.Paragraph)->Format[qualifier];
    }
}

void TRevealReportBuilder::CollectStyles()
{
    const TRevealedFormatting& pars = m_doc.FormatIndex[fiParAttributes];
    // Styles come in name order; each gets the first index entry of the Style attribute with that
    // value.
    for (const TStyleName& name : CollectUsedStyles(m_doc, *m_scope, TStyleUsage::Used)) {
        TUsedStyle used { name, nullptr };
        for (int32_t i = 0; i < pars.Count() && !used.Paragraphs; ++i) {
            const auto at = static_cast<size_t>(i);
            if (pars.Types[at] == StyleAttr && pars.Values[at] == name.Index)
                used.Paragraphs = pars.Ranges[at].get();
        }
        m_usedStyles.push_back(std::move(used));
    }
}

bool TRevealReportBuilder::IsExpanded(TRevealCategory category) const
{
    // For example, a mask of 5 (bits 0 and 2) expands categories 0 and 2 only.
    return (m_categories & (1u << static_cast<uint32_t>(category))) != 0;
}

const TSubjectNames& TRevealReportBuilder::Subject() const
{
    const auto subject = static_cast<size_t>(std::clamp<int32_t>(m_request.Subject, 0, 4));
    return SubjectNames[subject];
}

std::string TRevealReportBuilder::IncludesText() const
{
    // The caret subject gets no "includes" heading.
    if (m_request.Subject == rsCaret)
        return {};
    return "\r" + std::string(Subject().Capital) + " includes:\r";
}

void TRevealReportBuilder::WriteCategory(TRevealCategory category)
{
    // A blank line separates this category from the text before it.
    if (!m_text.empty())
        m_text += "\r";
    m_text += "\r\020\r";
    const bool expanded = IsExpanded(category);
    AppendRevealCategoryHeader(m_text, category, expanded);
    // A collapsed category shows its header alone.
    if (!expanded)
        return;
    m_text += "\r";
    switch (category) {
    case rcFont:
        WriteFormatCategory(FontCategory);
        break;
    case rcParagraph:
        WriteFormatCategory(ParagraphCategory);
        break;
    case rcStyles:
        WriteStyles();
        break;
    case rcLanguage:
        WriteLanguage();
        break;
    default:
        // Objects, and any category not named above.
        WriteObjects();
        break;
    }
}

int32_t TRevealReportBuilder::FragmentArgument(const TCompoundFragment& fragment)
{
    // Example: the third fragment pushed gets argument 2. The copy lives in m_common until the
    // next build and is released through TFragmentReleaser.
    std::shared_ptr<TCompoundFragment> copy(NewFragment(), TFragmentReleaser {});
    copy->Assign(fragment);
    m_common.Fragments.push_back(std::move(copy));
    return static_cast<int32_t>(m_common.Fragments.size() - 1);
}

int32_t TRevealReportBuilder::RangeArgument(const TTextRange& range)
{
    std::shared_ptr<TCompoundFragment> single(NewFragment(), TFragmentReleaser {});
    // A one-range fragment, so a single range of an expanded list can be acted on alone.
    single->Item(0) = range;
    m_common.Fragments.push_back(std::move(single));
    return static_cast<int32_t>(m_common.Fragments.size() - 1);
}

void TRevealReportBuilder::WriteExpandable(const TCompoundFragment& ranges, const std::string& key,
                                           int32_t changeIcon, int32_t removeIcon)
{
    // A fragment of one range needs no list of ranges.
    if (ranges.Count() < 2)
        return;
    const bool expanded = m_doc.Panels.RevealExpandedKeys.contains(key);
    m_text +=
        expanded ? Icon(rlCollapse, 0, GlyphCollapse, key) : Icon(rlExpand, 0, GlyphExpand, key);
    if (!expanded)
        return;
    m_text += ":\r";
    for (int32_t j = 0; j < ranges.Count(); ++j) {
        const int32_t range = RangeArgument(ranges.Item(j));
        // Ranges are numbered from 1 for reading, while their arguments are positions in
        // m_common.Fragments.
        m_text += "\r      " + Link(rlSelectRange, range, "#\v" + Number(j + 1) + "\v");
        m_text += Icon(changeIcon, range, GlyphChange);
        // A zero action writes no remove icon.
        if (removeIcon != 0)
            m_text += Icon(removeIcon, range, GlyphRemove);
    }
}

// --- Font and paragraph formatting -------------------------------------------------------

std::vector<TEntry> TRevealReportBuilder::Entries(const TFormatCategory& category) const
{
    const TRevealedFormatting& table = m_doc.FormatIndex[category.Table];
    // Language and style have their own categories, so their entries are left out here.
    const int skipped = category.Table == fiCharAttributes ? LanguageAttr : StyleAttr;
    std::vector<TEntry> entries;
    for (int32_t i = 0; i < table.Count(); ++i) {
        const auto at = static_cast<size_t>(i);
        if (table.Types[at] != skipped)
            entries.push_back({ table.Types[at], table.Values[at], table.Ranges[at].get() });
    }
    const bool fonts = category.Table == fiCharAttributes;
    std::map<int32_t, std::string> fontNames;
    if (fonts) {
        for (const TEntry& entry : entries)
            if (entry.Attr == FontAttr)
                fontNames[entry.Value] = GetFontManager().GetFontRefName(entry.Value);
    }
    // Entries are ordered by attribute, fonts within that by name ignoring case, and otherwise by
    // value.
    std::stable_sort(entries.begin(), entries.end(), [&](const TEntry& a, const TEntry& b) {
        if (a.Attr != b.Attr)
            return a.Attr < b.Attr;
        if (fonts && a.Attr == FontAttr) {
            const std::string& nameA = fontNames[a.Value];
            const std::string& nameB = fontNames[b.Value];
            // Names equal ignoring case, such as "Arial" and "arial", fall through to the value
            // comparison.
            if (LessIgnoringCase(nameA, nameB) || LessIgnoringCase(nameB, nameA))
                return LessIgnoringCase(nameA, nameB);
        }
        return a.Value < b.Value;
    });
    return entries;
}

std::string TRevealReportBuilder::Describe(const TFormatCategory& category,
                                           const std::vector<TEntry>& line, std::string& note) const
{
    constexpr uint32_t Flags = fdColorValues | fdNonBreaking;
    if (category.Table == fiCharAttributes) {
        // The line's entries are combined into one format, so a merged line reads as one
        // description.
        TCharFormat format = UnsetCharFormat();
        for (const TEntry& entry : line)
            format[entry.Attr] = entry.Value;
        note = FontUnavailableNote(format);
        return MarkupDescription(DescribeFormat(format, UnsetParFormat(), ", ", Flags, &m_doc));
    }
    TParFormat format = UnsetParFormat();
    for (const TEntry& entry : line) {
        format[entry.Attr] = entry.Value;
        if (const int32_t qualifier = QualifyingParAttr(entry.Attr); qualifier >= 0)
            format[qualifier] = m_doc.Par(entry.Ranges->Item(0).Start.Paragraph)->Format[qualifier];
    }
    // Paragraph lines carry no font note.
    note.clear();
    return MarkupDescription(DescribeFormat(UnsetCharFormat(), format, ", ", Flags, &m_doc));
}

void TRevealReportBuilder::WriteFormatCategory(const TFormatCategory& category)
{
    std::vector<TEntry> entries = Entries(category);
    bool listed = false;
    if (m_direct) {
        for (const TUsedStyle& style : m_usedStyles) {
            std::vector<TEntry> ofStyle;
            for (const TEntry& entry : entries) {
                // An entry is counted under the style of the first paragraph of its first range.
                const int32_t start = entry.Ranges->Item(0).Start.Paragraph;
                if (m_doc.Par(start)->Format[StyleAttr] == style.Name.Index)
                    ofStyle.push_back(entry);
            }
            // listed records whether any style block was written; without one, the no-direct
            // sentence stands instead.
            if (!ofStyle.empty() && WriteStyleBlock(category, style, std::move(ofStyle)))
                listed = true;
        }
        if (!listed) {
            m_text += "\016\r";
            m_text += category.NoDirectText;
            m_text += Fill(category.CorrespondsText, Subject().Lower) + "\016";
        }
    } else {
        WriteScopeFormat(category);
        // Entries covering the whole scope are already in the scope line, so only partial ones are
        // listed.
        std::erase_if(entries, [&](const TEntry& entry) { return IsWholeScope(*entry.Ranges); });
        if (!entries.empty()) {
            m_text += IncludesText();
            WriteLines(category, entries, {});
        }
    }
    m_text += "\017\017";
}

void TRevealReportBuilder::WriteScopeFormat(const TFormatCategory& category)
{
    std::string description;
    std::string note;
    constexpr uint32_t Flags = fdColorValues | fdNonBreaking;
    if (category.Table == fiCharAttributes) {
        TCharFormat format = m_common.Char;
        for (int attr = 0; attr < TCharFormat::Count; ++attr) {
            // Font and size are always kept; other character attributes equal to the document's
            // default are dropped.
            if (attr != FontAttr && attr != SizeAttr &&
                format[attr] == m_doc.DefaultCharFormat[attr])
                format[attr] = NotSet;
        }
        // Language belongs to its own category.
        format[LanguageAttr] = NotSet;
        if (!IsFontFormatUnset(format)) {
            description = DescribeFormat(format, UnsetParFormat(), ", ", Flags, &m_doc);
            note = FontUnavailableNote(format);
        }
    } else {
        TParFormat format = m_common.Par;
        for (int attr = 0; attr < TParFormat::Count; ++attr) {
            if (!AlwaysShownParAttr(attr) && format[attr] == DefaultParFormat()[attr])
                format[attr] = NotSet;
        }
        // The style is reported under Styles, not as paragraph formatting.
        format[StyleAttr] = NotSet;
        if (!IsParaFormatUnset(format))
            description = DescribeFormat(UnsetCharFormat(), format, ", ", Flags, &m_doc);
    }
    description = MarkupDescription(description);
    // Nothing is written when every attribute was dropped.
    if (description.empty())
        return;
    m_text += "\r" + std::string(Subject().Capital) + " is formatted with ";
    m_text += Link(category.ScopeLink, description) + note + ".";
}

// The direct formatting of one style's paragraphs; false when nothing was written.
bool TRevealReportBuilder::WriteStyleBlock(const TFormatCategory& category, const TUsedStyle& style,
                                           std::vector<TEntry> entries)
{
    const std::string& name = style.Name.Name;
    // At the caret, the lines are written without grouping into style-wide and partial formatting.
    if (!m_listing) {
        m_text += "\rThere is the following direct formatting at current cursor position:\r\r";
        WriteLines(category, entries, name);
        return true;
    }
    std::vector<TEntry> styleWide;
    if (style.Paragraphs) {
        // Entries whose ranges are all of the style's paragraphs become style-wide;
        // stable_partition keeps the partial ones first, in their order.
        const auto wide =
            std::stable_partition(entries.begin(), entries.end(), [&](const TEntry& e) {
                return !e.Ranges->Equals(*style.Paragraphs);
            });
        styleWide.assign(wide, entries.end());
        entries.erase(wide, entries.end());
    }
    // -1 when the style has no paragraph fragment; Fragment then gives null for the links.
    const int32_t paragraphs = style.Paragraphs ? FragmentArgument(*style.Paragraphs) : -1;
    m_text += BackColour(m_shade) + "\r\rThe \v" + Link(category.StyleLink, style.Name.Index, name);
    m_text += "\v " + Link(rlSelectStyleParagraphs, paragraphs, "paragraphs");
    if (styleWide.empty()) {
        m_text += " include fragments with direct formatting:\r" + BackColour(m_panel) + "\r\023";
    } else {
        std::string note;
        const std::string description = Describe(category, styleWide, note);
        m_text += " are \f224\fentirely formatted\f\f with the following direct formatting:\r";
        m_text += BackColour(m_panel) + "\023\r\r";
        m_text += Link(category.StyleWideLink, paragraphs, description) + note;
        m_text += Icon(category.RemoveIcon, paragraphs, GlyphRemove);
        m_text += Icon(category.IncludeIcon, paragraphs, GlyphInclude) + "\023";
        // With only style-wide formatting, the block ends here.
        if (entries.empty())
            return true;
        m_text += "\r\rThe \v" + name +
                  "\v paragraphs are also partially formatted with the following direct "
                  "formatting:\r\023";
    }
    WriteLines(category, entries, name);
    m_text += "\023";
    return true;
}

void TRevealReportBuilder::WriteLines(const TFormatCategory& category,
                                      const std::vector<TEntry>& entries,
                                      const std::string& styleName)
{
    // taken marks entries already merged into an earlier line.
    std::vector<bool> taken(entries.size(), false);
    int32_t group = 0;
    bool first = true;
    for (size_t i = 0; i < entries.size(); ++i) {
        if (taken[i])
            continue;
        // Only in direct mode are entries with equal ranges merged into the first one's line.
        std::vector<TEntry> line { entries[i] };
        // Direct formatting of one fragment reads as one format.
        for (size_t k = i + 1; m_direct && k < entries.size(); ++k) {
            if (!taken[k] && entries[k].Ranges->Equals(*entries[i].Ranges)) {
                line.push_back(entries[k]);
                taken[k] = true;
            }
        }
        if (!first)
            m_text += "\r";
        // Outside direct mode, entries are sorted by attribute, and each change of attribute
        // starts a band. Example: Bold, Bold, Italic puts Italic in band 1, on the shaded colour.
        if (!m_direct && !first && entries[i].Attr != entries[i - 1].Attr) {
            ++group;
            m_text += "\r" + BackColour(group % 2 == 1 ? m_shade : m_panel) + "\r";
        }
        WriteLine(category, line, styleName);
        first = false;
    }
}

void TRevealReportBuilder::WriteLine(const TFormatCategory& category,
                                     const std::vector<TEntry>& line, const std::string& styleName)
{
    std::string note;
    const std::string description = Describe(category, line, note);
    // At the caret in direct mode, a line is just its description, with no links.
    if (m_direct && m_atCaret) {
        m_text += description + note + ".";
        return;
    }
    const TCompoundFragment& ranges = *line.front().Ranges;
    const std::string key =
        std::string(category.KeyPrefix) + "/" + HyperBoxPlainText(description) + "/" + styleName;
    const int32_t fragment = FragmentArgument(ranges);
    m_text += "\r" + KeyedLink(rlSelectFragment, fragment, key, FragmentCount(ranges.Count()));
    m_text += " formatted with " + Link(category.LineLink, fragment, description) + note;
    // Whole-fragment remove and include icons appear only when listing per style.
    if (m_listing) {
        m_text += Icon(category.RemoveIcon, fragment, GlyphRemove);
        m_text += Icon(category.IncludeIcon, fragment, GlyphInclude);
    }
    WriteExpandable(ranges, key, category.RangeChangeIcon,
                    m_listing ? category.RangeRemoveIcon : 0);
}

// --- Styles ------------------------------------------------------------------------------

void TRevealReportBuilder::WriteStyles()
{
    if (m_atCaret) {
        // At the caret, the report names the style of the caret's paragraph.
        const int32_t style = m_doc.Par(m_doc.Caret.Paragraph)->Format[StyleAttr];
        m_text += "\rThe text at the current cursor position is formatted with the \v";
        m_text += Link(rlEditStyleAtCaret, style, StyleName(m_doc, style)) + "\v style.";
    } else {
        m_text += IncludesText();
        bool first = true;
        for (const TUsedStyle& style : m_usedStyles) {
            // Styles without an index fragment get no line.
            if (!style.Paragraphs)
                continue;
            if (!first)
                m_text += "\r";
            first = false;
            // Keyed by style number, so its expansion survives changes of the other lines.
            const std::string key = "style/" + Number(style.Name.Index);
            const int32_t fragment = FragmentArgument(*style.Paragraphs);
            m_text += "\r" + KeyedLink(rlSelectFragment, fragment, key,
                                       FragmentCount(style.Paragraphs->Count()));
            m_text += " formatted with the " +
                      Link(rlChooseStyle, fragment, "\v" + style.Name.Name + "\v") + " style";
            WriteExpandable(*style.Paragraphs, key, rlChooseStyleOfRange, 0);
        }
    }
    WriteUnusedStyles();
}

void TRevealReportBuilder::WriteUnusedStyles()
{
    TPooledFragment everything(NewFragment());
    // Unused styles are counted over the whole document, whatever the scope.
    const int32_t last = m_doc.ParCount() - 1;
    everything->SetRange(0, 0, last, m_doc.Par(last)->Length());
    // Kept in m_common for the delete actions' links.
    m_common.UnusedStyles = CollectUsedStyles(m_doc, *everything, TStyleUsage::Unused);
    const std::vector<TStyleName>& unused = m_common.UnusedStyles;
    if (unused.empty())
        return;
    m_text += "\r\r   ";
    const bool expanded = IsExpanded(rcUnusedStyles);
    AppendRevealCategoryHeader(m_text, rcUnusedStyles, expanded);
    if (!expanded)
        return;
    m_text += "\r\024";
    for (const TStyleName& style : unused) {
        m_text += "\r\v" + Link(rlEditUnusedStyle, style.Index, style.Name) + "\v";
        // The first style is every paragraph's fallback and cannot be deleted.
        if (style.Index != 0)
            m_text += Icon(rlDeleteStyle, style.Index, GlyphDelete);
    }
    // The delete-all link is left out when the only unused style is style 0, which cannot be
    // deleted.
    if (unused.size() > 1 || unused.front().Index != 0)
        m_text += "\r\r" + Link(rlDeleteUnusedStyles, "Delete all unused styles");
    m_text += "\024";
}

// --- Language ----------------------------------------------------------------------------

void TRevealReportBuilder::WriteLanguage()
{
    struct TLanguageEntry
    {
        std::string Name;
        int32_t Language;
        const TCompoundFragment* Ranges;
    };
    // One entry per index entry of the Language attribute.
    std::vector<TLanguageEntry> languages;
    const TRevealedFormatting& chars = m_doc.FormatIndex[fiCharAttributes];
    for (int32_t i = 0; i < chars.Count(); ++i) {
        const auto at = static_cast<size_t>(i);
        if (chars.Types[at] != LanguageAttr)
            continue;
        const int32_t language = chars.Values[at];
        languages.push_back({ HyperBoxPlainText(GetLangManager().GetLanguageName(language)),
                              language, chars.Ranges[at].get() });
    }
    // Nothing is written when the scope has no language entry.
    if (languages.empty())
        return;
    // A single language reads as one sentence with no fragment list.
    if (languages.size() == 1) {
        const TLanguageEntry& only = languages.front();
        m_text += "\r" + std::string(Subject().Capital) + " is marked as belonging to the ";
        m_text +=
            Link(rlScopeLanguage, SpellcheckerGlyph(only.Language) + only.Name) + " language.";
        return;
    }
    std::stable_sort(languages.begin(), languages.end(),
                     [](const TLanguageEntry& a, const TLanguageEntry& b) {
                         return LessIgnoringCase(a.Name, b.Name);
                     });
    m_text += IncludesText();
    for (const TLanguageEntry& entry : languages) {
        std::string name = entry.Name;
        // Spaces are replaced in both the key and the shown name.
        std::replace(name.begin(), name.end(), ' ', '\240');
        const std::string key = "lang/" + name;
        const int32_t fragment = FragmentArgument(*entry.Ranges);
        m_text +=
            "\r" + KeyedLink(rlSelectFragment, fragment, key, FragmentCount(entry.Ranges->Count()));
        m_text += " associated with the " +
                  Link(rlFragmentLanguage, fragment, SpellcheckerGlyph(entry.Language) + name) +
                  " language";
        WriteExpandable(*entry.Ranges, key, rlRangeLanguage, 0);
    }
}

// --- Objects and fields ------------------------------------------------------------------

void TRevealReportBuilder::WriteObjects()
{
    bool listed = false;
    // listed records whether any line was written, which decides the "no objects" sentence.
    const auto writeKind = [&](int32_t kind, int32_t count, int32_t action) {
        m_text += "\r   " + Link(action, std::string(ObjectKindNames[static_cast<size_t>(kind)]) +
                                             ": \v" + Number(count) + "\v");
        listed = true;
    };
    const TRevealedFormatting& specials = m_doc.FormatIndex[fiSpecialChars];
    // For each kind, only the first index entry with that kind's code is used; its fragment number
    // is stored in ObjectFragments.
    for (int32_t kind = 0; kind < RevealObjectKinds - 1; ++kind) {
        for (int32_t i = 0; i < specials.Count(); ++i) {
            const auto at = static_cast<size_t>(i);
            if (specials.Types[at] != ObjectKindCodes[static_cast<size_t>(kind)])
                continue;
            m_common.ObjectFragments[static_cast<size_t>(kind)] =
                FragmentArgument(*specials.Ranges[at]);
            writeKind(kind, specials.Ranges[at]->Count(), rlSelectObjects + kind);
            break;
        }
    }
    const TCompoundFragment& tables = *m_doc.IndexedTables;
    // A tables fragment that is only a caret means no tables.
    if (!IsCaretOnly(tables)) {
        constexpr int32_t TablesKind = RevealObjectKinds - 1;
        m_common.ObjectFragments[TablesKind] = FragmentArgument(tables);
        writeKind(TablesKind, tables.Count(), rlSelectObjects + TablesKind);
    }

    std::array<int32_t, 3> noteAndLinkCounts {};
    std::map<std::pair<std::string, int32_t>, int32_t> fields;
    for (const TField* field : m_doc.IndexedFields) {
        if (field->Kind == fkNoteReference) {
            const TField* container = field->NoteContainer;
            // A note reference's kind comes from its container when it has one, else from the
            // field itself.
            const bool endnote = container ? container->Endnote != 0 : field->Endnote != 0;
            ++noteAndLinkCounts[endnote ? 1 : 0];
        } else if (field->Kind == fkField && field->TypeCode == ftHyperlink) {
            ++noteAndLinkCounts[2];
        } else if (field->Kind == fkField) {
            // Other fields are counted by type name and code; fields of other kinds are ignored.
            ++fields[{ HyperBoxPlainText(GetFieldTypeName(*field)), field->TypeCode }];
        }
    }
    // Notes and hyperlinks store no ObjectFragments entry; their links carry only the action.
    if (noteAndLinkCounts[0] > 0)
        writeKind(FootnoteKind, noteAndLinkCounts[0], rlSelectObjects + FootnoteKind);
    if (noteAndLinkCounts[1] > 0)
        writeKind(EndnoteKind, noteAndLinkCounts[1], rlSelectObjects + EndnoteKind);
    if (noteAndLinkCounts[2] > 0)
        writeKind(HyperlinkKind, noteAndLinkCounts[2],
                  rlSelectFields + static_cast<int32_t>(ftHyperlink));

    if (!fields.empty()) {
        if (listed)
            m_text += "\r";
        WriteFields(fields);
        listed = true;
    }
    if (!listed)
        m_text += "\016\r" + std::string(Subject().Capital) +
                  " contains no objects or special characters.\016";
}

void TRevealReportBuilder::WriteFields(
    const std::map<std::pair<std::string, int32_t>, int32_t>& fields)
{
    m_text += "\r   ";
    const bool expanded = IsExpanded(rcFields);
    AppendRevealCategoryHeader(m_text, rcFields, expanded);
    // The header is written even when collapsed; the list follows only when expanded.
    m_text += "\r\024";
    if (expanded) {
        std::vector<std::pair<std::pair<std::string, int32_t>, int32_t>> sorted(fields.begin(),
                                                                                fields.end());
        // The map orders by exact name and then code; the stable sort keeps that order for names
        // equal ignoring case.
        std::stable_sort(sorted.begin(), sorted.end(), [](const auto& a, const auto& b) {
            return LessIgnoringCase(a.first.first, b.first.first);
        });
        for (const auto& [type, count] : sorted)
            m_text += "\r" + Link(rlSelectFields + type.second,
                                  type.first + ": \v" + Number(count) + "\v");
    }
    m_text += "\024";
}

} // namespace

void BuildRevealReport(TDoc& doc, const TRevealRequest& request, TRevealCommonFormat& common,
                       std::string& text)
{
    // The builder keeps references to the request, common format and text, so it lives only for
    // this call.
    TRevealReportBuilder(doc, request, common, text).Build();
}
