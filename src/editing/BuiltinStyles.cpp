#include "editing/BuiltinStyles.h"

#include "editing/StyleListOperation.h"
#include "model/Doc.h"
#include "model/Section.h"
#include "model/Style.h"
#include "model/StyleManager.h"
#include "model/TabManager.h"

#include <algorithm>
#include <memory>
#include <string_view>
#include <vector>

namespace {

constexpr int32_t HeaderType = 31;
constexpr int32_t FooterType = 32;
constexpr int32_t TocTitleType = 91;
constexpr int32_t TocLevelType = 18; // + the level 1-9
constexpr int32_t TocIndentStep = 240;

// The document's style of the built-in type; a style of the standard name that was
// never identified counts too.
int32_t FindStyleOfType(const TStyleList& styles, int32_t type)
{
    const int32_t found = styles.IndexOfType(type);
    return found >= 0 ? found : styles.IndexOfName(BuiltInStyleName(type));
}

// Imports the styles of the types that the list lacks from the source, add-only, and returns
// the indexes of the styles added; lists the new styles name that the document does not hold are
// dropped.
std::vector<int32_t> ImportMissingTypes(TDoc& doc, TStyleList& styles, const TStyleList& source,
                                        const std::vector<int32_t>& types)
{
    TImportStylesInfo import;
    import.Mode = imAddMissing;
    import.Source = &source;
    for (int32_t type : types) {
        const int32_t found = FindStyleOfType(source, type);
        if (found >= 0 && FindStyleOfType(styles, type) < 0)
            import.Requested.push_back(found);
    }
    if (import.Requested.empty() || !styles.Import(import, TAskUser::No))
        return {};
    for (int32_t index : import.Added) {
        TParFormat& diffs = styles[index].ParDiffs;
        if (diffs[TParAttr::List] != NotSet && diffs[TParAttr::List] != 0 &&
            !doc.ListById(diffs[TParAttr::List]))
            diffs[TParAttr::List] = 0;
    }
    return import.Added;
}

// Imports the built-in styles of the types the document lacks into a copy of its list;
// nullptr when nothing was added. The indexes of the added styles of those types go to
// added.
std::unique_ptr<TStyleList> ImportBuiltIn(TDoc& doc, const std::vector<int32_t>& types,
                                          std::vector<int32_t>& added)
{
    auto copy = std::make_unique<TStyleList>(&doc);
    copy->Assign(*doc.Styles);
    const std::vector<int32_t> imported =
        ImportMissingTypes(doc, *copy, GetStyleManager().BuiltInStyles(), types);
    if (imported.empty())
        return nullptr;
    for (int32_t index : imported) {
        for (int32_t type : types) {
            if ((*copy)[index].BuiltInType == type)
                added.push_back(index);
        }
    }
    return copy;
}

// The import is one style-sheet step that re-styles no paragraph.
void RecordImport(TDoc& doc, std::unique_ptr<TStyleList> styles)
{
    TFormatStyleListInfo info;
    info.NewStyles = std::move(styles);
    info.StyleIndex = -1;
    info.KeepFormatting = 1;
    doc.FormatStyleList(nullptr, nullptr, info);
}

// A centre tab at half the text width of the first section and a right tab at its end.
int32_t HeaderFooterTabTable(TDoc& doc)
{
    const TPageParams& page = doc.SectionOfParagraph(0)->PageParams;
    const int32_t width = page[TPageParams::ppWidth] - page[TPageParams::ppLeftMargin] -
                          page[TPageParams::ppRightMargin];
    TTabTable table;
    table.Add(PackTabStop(width / 2, taCenter, tlNone));
    table.Add(PackTabStop(width, taRight, tlNone));
    return GetTabManager().FindOrAddTable(table);
}

// A new contents level style: like the level above it and indented further, or else
// based on Normal and indented by its level.
void AddTocLevelStyle(TStyleList& styles, int32_t level)
{
    const int32_t type = TocLevelType + level;
    auto style = std::make_unique<TStyle>(&styles);
    const int32_t above = level > 1 ? FindStyleOfType(styles, type - 1) : -1;
    TParFormat resolved;
    if (above >= 0) {
        const TStyle& previous = styles[above];
        style->BasedOn = previous.BasedOn;
        style->CharDiffs = previous.CharDiffs;
        style->ParDiffs = previous.ParDiffs;
        ResolveStyleFormat(previous, nullptr, &resolved, 0);
        style->ParDiffs[TParAttr::LeftIndent] = resolved[TParAttr::LeftIndent] + TocIndentStep;
    } else {
        const int32_t normal = styles.Count() > 0 ? 0 : -1;
        style->BasedOn = normal;
        int32_t normalIndent = 0;
        if (normal >= 0) {
            ResolveStyleFormat(styles[normal], nullptr, &resolved, 0);
            normalIndent = resolved[TParAttr::LeftIndent];
        }
        style->ParDiffs[TParAttr::LeftIndent] = normalIndent + (level - 1) * TocIndentStep;
    }
    style->ParDiffs[TParAttr::OutlineLevel] = NotSet;
    style->ParDiffs[TParAttr::List] = 0;
    style->Name = std::string(BuiltInStyleName(type));
    style->DisplayName = style->Name;
    style->NextStyle = -1;
    styles.Add(std::move(style));
}

} // namespace

// The template of the document's format would be asked first; the document
// dispatcher offers no templates yet, so the built-in set is the only source.
int32_t EnsureBuiltinStyle(TDoc& doc, int32_t type)
{
    if (!doc.Styles)
        return -1;
    const int32_t found = FindStyleOfType(*doc.Styles, type);
    if (found >= 0)
        return found;
    std::vector<int32_t> added;
    std::unique_ptr<TStyleList> styles = ImportBuiltIn(doc, { type }, added);
    if (!styles)
        return -1;
    RecordImport(doc, std::move(styles));
    return FindStyleOfType(*doc.Styles, type);
}

void EnsureHeaderFooterStyles(TDoc& doc)
{
    if (!doc.Styles)
        return;
    std::vector<int32_t> added;
    std::unique_ptr<TStyleList> styles = ImportBuiltIn(doc, { HeaderType, FooterType }, added);
    if (!styles)
        return;
    if (!added.empty()) {
        const int32_t tabs = HeaderFooterTabTable(doc);
        for (int32_t index : added)
            (*styles)[index].ParDiffs[TParAttr::TabTable] = tabs;
    }
    RecordImport(doc, std::move(styles));
}

void EnsureTocStyles(TDoc& doc, const std::vector<const TStyleList*>& sources, int32_t levels)
{
    if (!doc.Styles)
        return;
    levels = std::clamp(levels, 1, 9);
    std::vector<int32_t> types { TocTitleType };
    for (int32_t level = 1; level <= levels; ++level)
        types.push_back(TocLevelType + level);

    auto styles = std::make_unique<TStyleList>(&doc);
    styles->Assign(*doc.Styles);
    const int32_t count = styles->Count();
    for (size_t i = 0; i < std::min<size_t>(sources.size(), 3); ++i) {
        if (sources[i])
            ImportMissingTypes(doc, *styles, *sources[i], types);
    }
    // The title takes the built-in formats; the levels are made after the ones above.
    ImportMissingTypes(doc, *styles, GetStyleManager().BuiltInStyles(), { TocTitleType });
    for (int32_t level = 1; level <= levels; ++level) {
        if (FindStyleOfType(*styles, TocLevelType + level) < 0)
            AddTocLevelStyle(*styles, level);
    }
    GetStyleManager().IdentifyBuiltInStyles(*styles);
    if (styles->Count() != count)
        RecordImport(doc, std::move(styles));
}
