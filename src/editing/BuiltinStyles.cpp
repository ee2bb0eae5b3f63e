#include "editing/BuiltinStyles.h"

#include "editing/StyleListOperation.h"
#include "model/Doc.h"
#include "model/Section.h"
#include "model/StyleManager.h"
#include "model/TabManager.h"

#include <memory>
#include <string_view>
#include <vector>

namespace {

constexpr int32_t HeaderType = 31;
constexpr int32_t FooterType = 32;

// The document's style of the built-in type; a style of the standard name that was
// never identified counts too.
int32_t FindStyleOfType(const TStyleList& styles, int32_t type)
{
    const int32_t found = styles.IndexOfType(type);
    return found >= 0 ? found : styles.IndexOfName(BuiltInStyleName(type));
}

// Imports the built-in styles of the types the document lacks into a copy of its list;
// nullptr when nothing was added. The indexes of the added styles of those types go to
// added.
std::unique_ptr<TStyleList> ImportBuiltIn(TDoc& doc, const std::vector<int32_t>& types,
                                          std::vector<int32_t>& added)
{
    const TStyleList& builtIn = GetStyleManager().BuiltInStyles();
    TImportStylesInfo import;
    import.Mode = imAddMissing;
    import.Source = &builtIn;
    for (int32_t type : types) {
        const int32_t source = builtIn.IndexOfType(type);
        if (source >= 0 && FindStyleOfType(*doc.Styles, type) < 0)
            import.Requested.push_back(source);
    }
    if (import.Requested.empty())
        return nullptr;
    auto copy = std::make_unique<TStyleList>(&doc);
    copy->Assign(*doc.Styles);
    if (!copy->Import(import, TAskUser::No) || import.Added.empty())
        return nullptr;
    for (int32_t index : import.Added) {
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
