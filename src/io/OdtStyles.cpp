// Styles of an ODT package: the default paragraph style, the common styles of
// "styles.xml" (its paragraph styles become the document's styles, its text styles the
// read's character styles) and the automatic styles of both members, each paragraph
// style with formats resolved along its parents.

#include "io/OdtReader.h"

#include "foundation/CodePages.h"
#include "foundation/MulDiv.h"
#include "io/OpenState.h"
#include "io/ReaderRoutines.h"
#include "model/Doc.h"
#include "model/Style.h"
#include "model/StyleList.h"
#include "model/StyleManager.h"

#include <algorithm>
#include <memory>
#include <string>

namespace {

// Automatic styles of "styles.xml" share one list with those of "content.xml", which may
// use the same names: theirs take this prefix.
constexpr std::string_view StylesMemberPrefix = "_qvx_";
// Every style costs two formats, whatever few bytes the file spends on it.
constexpr int32_t MaxOdtStyles = 32768;
constexpr int32_t BodyTextLevel = 9;
// "style:default-outline-level" that is no number: one past the last level, body text.
constexpr int32_t NotANumberOutlineLevel = 10;
constexpr int32_t MaxFontSizePercent = 10000;

using TNameIndex = std::unordered_map<std::string, int32_t>;

// The last style of that import name: through the list's index when it has a current
// one, else by a search from the last style.
int32_t IndexOfImportName(const TStyleList& styles, const TNameIndex* index,
                          const std::string& name)
{
    if (name.empty())
        return -1;
    if (index != nullptr) {
        const auto found = index->find(name);
        if (found == index->end())
            return -1;
        const TStyle* style = styles.Find(found->second);
        if (style != nullptr && style->ImportName == name)
            return found->second;
    }
    for (int32_t i = styles.Count() - 1; i >= 0; --i) {
        if (styles[i].ImportName == name)
            return i;
    }
    return -1;
}

// A percentage of a percentage stays a percentage (negative), at least one percent.
int32_t PercentOfPercent(int32_t size, int32_t parentSize)
{
    return -std::clamp(MulDiv(-size, -parentSize, 100), 1, MaxFontSizePercent);
}

bool IsPercentSize(int32_t size)
{
    return size != NotSet && size < 0;
}

} // namespace

void TOdtReader::ReadOdtStyles()
{
    ReadOdtNotesConfiguration();

    // The file's common paragraph styles replace the document's own; when it has none
    // the document keeps its list.
    std::unique_ptr<TStyleList> previous = std::move(m_doc.Styles);
    m_doc.Styles = std::make_unique<TStyleList>(&m_doc);
    for (const TXML& child : m_stylesRoot->FindChild("office:styles").Children()) {
        const TOdfKeyword keyword = OdfKeywordIndex(child.Name());
        if (keyword == TOdfKeyword::StyleDefaultStyle)
            ReadOdtDefaultStyle(child);
        else if (keyword == TOdfKeyword::StyleStyle)
            ReadOdtStyle(child, TOdtStyleOrigin::Common);
    }

    TStyleList& styles = *m_doc.Styles;
    if (styles.Count() > 0) {
        LinkOdtCommonStyles(styles);
        ResolveOdtCommonStyles(styles);
    } else {
        m_styleIndex.erase(m_doc.Styles.get());
        m_doc.Styles = previous ? std::move(previous) : std::make_unique<TStyleList>(&m_doc);
        GetStyleManager().EnsureNormalStyle(*m_doc.Styles);
        for (int32_t i = 0; i < m_doc.Styles->Count(); ++i) {
            (*m_doc.Styles)[i].ResolvedCharFormat = m_state.DefaultCharFormat;
            (*m_doc.Styles)[i].ResolvedParFormat = m_state.DefaultParFormat;
        }
    }

    for (const TXML& child : m_contentRoot->FindChild("office:automatic-styles").Children()) {
        if (OdfKeywordIndex(child.Name()) == TOdfKeyword::StyleStyle)
            ReadOdtStyle(child, TOdtStyleOrigin::ContentAutomatic);
    }
    for (const TXML& child : m_stylesRoot->FindChild("office:automatic-styles").Children()) {
        if (OdfKeywordIndex(child.Name()) == TOdfKeyword::StyleStyle)
            ReadOdtStyle(child, TOdtStyleOrigin::StylesAutomatic);
    }
    ResolveOdtAutomaticStyles();

    ReadOdtOutlineStyle();
}

void TOdtReader::ReadOdtDefaultStyle(const TXML& element)
{
    if (element.Attr("style:family") != "paragraph")
        return;
    ReadOdfProperties(element.FindChild("style:paragraph-properties"), m_state.DefaultParFormat,
                      m_state.DefaultCharFormat);
    ReadOdfProperties(element.FindChild("style:text-properties"), m_state.DefaultParFormat,
                      m_state.DefaultCharFormat);
    // The default style inherits from nothing: its percentage is of the program's size.
    int32_t& size = m_state.DefaultCharFormat[TCharAttr::Size];
    size = ResolveOdfFontSize(size, DefaultCharFormat()[TCharAttr::Size]);
    ShiftTabsByIndent(m_state.DefaultParFormat);
}

void TOdtReader::ReadOdtStyle(const TXML& element, TOdtStyleOrigin origin)
{
    const std::string_view name = element.Attr("style:name");
    if (name.empty())
        return;
    const std::string_view family = element.Attr("style:family");
    const bool paragraph = family == "paragraph";
    if (!paragraph && family != "text")
        return;
    const bool common = origin == TOdtStyleOrigin::Common;
    TStyleList* target = paragraph
                             ? (common ? m_doc.Styles.get() : m_autoParagraphStyles.get())
                             : (common ? m_state.ReadingStyles.get() : m_autoTextStyles.get());
    if (target == nullptr || target->Count() >= MaxOdtStyles)
        return;

    auto style = std::make_unique<TStyle>(target);
    style->Kind = paragraph ? skParagraph : skCharacter;
    style->ImportName =
        std::string(origin == TOdtStyleOrigin::StylesAutomatic ? StylesMemberPrefix
                                                               : std::string_view()) +
        std::string(name);
    const std::string_view shownName =
        element.HasAttr("style:display-name") ? element.Attr("style:display-name") : name;
    style->Name = StyleNameFromWide(Utf8ToWide(shownName));
    style->ImportParentName = element.Attr("style:parent-style-name");
    style->ImportNextName = element.Attr("style:next-style-name");
    style->MasterPageName = Utf8ToWide(element.Attr("style:master-page-name"));

    style->CharDiffs = UnsetCharFormat();
    style->ParDiffs = UnsetParFormat();
    ReadOdfProperties(element.FindChild("style:paragraph-properties"), style->ParDiffs,
                      style->CharDiffs);
    ReadOdfProperties(element.FindChild("style:text-properties"), style->ParDiffs,
                      style->CharDiffs);
    if (element.HasAttr("style:default-outline-level"))
        style->ParDiffs[TParAttr::OutlineLevel] = std::clamp(
            OdfIntegerOr(element.Attr("style:default-outline-level"), NotANumberOutlineLevel) - 1,
            0, BodyTextLevel);
    style->ResolvedCharFormat = style->CharDiffs;
    style->ResolvedParFormat = style->ParDiffs;
    // A text style's percentage is of the text it applies to (ApplyOdtTextStyle), and its
    // resolved format, which nothing else reads, keeps it; its own format, which the open
    // routine may take as it is (note references), gets a size of the default size.
    int32_t& ownSize = style->CharDiffs[TCharAttr::Size];
    if (!paragraph)
        ownSize = ResolveOdfFontSize(ownSize, m_state.DefaultCharFormat[TCharAttr::Size]);

    const std::string importName = style->ImportName;
    const int32_t index = target->Add(std::move(style));
    m_styleIndex[target][importName] = index;
}

int32_t TOdtReader::FindOdtStyle(const TStyleList& styles, bool mayPrefix,
                                 std::u16string_view name) const
{
    if (name.empty())
        return -1;
    std::string key;
    if (mayPrefix && m_context == TOdtContext::HeaderFooter)
        key = StylesMemberPrefix;
    key += WideToUtf8(name);
    const auto index = m_styleIndex.find(&styles);
    return IndexOfImportName(styles, index != m_styleIndex.end() ? &index->second : nullptr, key);
}

void TOdtReader::LinkOdtCommonStyles(TStyleList& styles)
{
    const auto index = m_styleIndex.find(&styles);
    const TNameIndex* names = index != m_styleIndex.end() ? &index->second : nullptr;
    for (int32_t i = styles.Count() - 1; i >= 0; --i) {
        TStyle& style = styles[i];
        style.BasedOn = IndexOfImportName(styles, names, style.ImportParentName);
        style.NextStyle = std::max(IndexOfImportName(styles, names, style.ImportNextName), 0);
        style.ParDiffs[TParAttr::Style] = i;
        style.ResolvedParFormat[TParAttr::Style] = i;
    }
    FixStyleBasedOnChains(styles, m_state.DefaultCharFormat);
}

void TOdtReader::ResolveOdtCommonStyles(TStyleList& styles)
{
    const int32_t count = styles.Count();
    for (int32_t i = count - 1; i >= 0; --i) {
        TStyle& style = styles[i];
        int32_t& size = style.ResolvedCharFormat[TCharAttr::Size];
        // Nearer ancestors first: what they set is not overwritten by those above them.
        // A chain that still loops ends after as many steps as there are styles.
        int32_t steps = 0;
        for (const TStyle* ancestor = styles.Find(style.BasedOn);
             ancestor != nullptr && steps < count;
             ancestor = styles.Find(ancestor->BasedOn), ++steps) {
            const int32_t ancestorSize = ancestor->CharDiffs[TCharAttr::Size];
            if (IsPercentSize(size) && ancestorSize != NotSet)
                size = ancestorSize < 0 ? PercentOfPercent(size, ancestorSize)
                                        : ResolveOdfFontSize(size, ancestorSize);
            FillUnsetCharFormat(style.ResolvedCharFormat, ancestor->CharDiffs);
            FillUnsetParFormat(style.ResolvedParFormat, ancestor->ParDiffs);
        }
        size = ResolveOdfFontSize(size, m_state.DefaultCharFormat[TCharAttr::Size]);
        FillUnsetCharFormat(style.ResolvedCharFormat, m_state.DefaultCharFormat);
        if (IsPercentSize(style.CharDiffs[TCharAttr::Size]))
            style.CharDiffs[TCharAttr::Size] = size;
        FillUnsetParFormat(style.ResolvedParFormat, m_state.DefaultParFormat);
        if (style.ParDiffs[TParAttr::TabTable] >= 0) {
            ShiftTabsByIndent(style.ResolvedParFormat);
            style.ParDiffs[TParAttr::TabTable] = style.ResolvedParFormat[TParAttr::TabTable];
        }
    }

    // Root styles carry the file's defaults as their own, so that a style gives what the
    // file means when the user applies it later.
    for (int32_t i = 0; i < count; ++i)
        CompleteRootStyleFromDefaults(styles[i], m_state.DefaultCharFormat,
                                      m_state.DefaultParFormat);
}

void TOdtReader::ResolveOdtAutomaticStyles()
{
    if (!m_autoParagraphStyles)
        return;
    TStyleList& styles = *m_autoParagraphStyles;
    for (int32_t i = styles.Count() - 1; i >= 0; --i) {
        TStyle& style = styles[i];
        style.BasedOn = FindOdtStyle(*m_doc.Styles, false, Utf8ToWide(style.ImportParentName));
        const TStyle* parent = m_doc.Styles->Find(style.BasedOn);
        const TCharFormat& baseChars =
            parent != nullptr ? parent->ResolvedCharFormat : m_state.DefaultCharFormat;
        const TParFormat& basePars =
            parent != nullptr ? parent->ResolvedParFormat : m_state.DefaultParFormat;
        int32_t& size = style.ResolvedCharFormat[TCharAttr::Size];
        size = ResolveOdfFontSize(size, baseChars[TCharAttr::Size]);
        FillUnsetCharFormat(style.ResolvedCharFormat, baseChars);
        FillUnsetParFormat(style.ResolvedParFormat, basePars);
        if (style.ParDiffs[TParAttr::TabTable] >= 0) {
            ShiftTabsByIndent(style.ResolvedParFormat);
            style.ParDiffs[TParAttr::TabTable] = style.ResolvedParFormat[TParAttr::TabTable];
        }
    }
}

void TOdtReader::ApplyOdtTextStyle(TCharFormat& format, const TStyle& style)
{
    TCharFormat diffs = style.CharDiffs;
    const int32_t readSize = style.ResolvedCharFormat[TCharAttr::Size];
    if (IsPercentSize(readSize))
        diffs[TCharAttr::Size] = ResolveOdfFontSize(readSize, format[TCharAttr::Size]);
    ApplyCharFormatDiffs(format, diffs);
}
