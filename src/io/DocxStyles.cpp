// Styles and numbering of a DOCX package: the numbering part into the document's
// lists, the styles part into its styles and the read's character styles, with the
// document defaults.

#include "io/DocxReader.h"

#include "foundation/CodePages.h"
#include "formats/ReaderLimits.h"
#include "io/OpenState.h"
#include "io/ReaderRoutines.h"
#include "model/AutoList.h"
#include "model/Doc.h"
#include "model/DocObject.h"
#include "model/Style.h"
#include "model/StyleList.h"
#include "model/StyleManager.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace {

// Bounds against hostile files: every list costs a nine-level record and every style
// two formats, whatever few bytes the file spends on them.
constexpr size_t MaxDocxAbstractLists = 32768;
constexpr int32_t MaxDocxLists = 32768;
constexpr int32_t MaxDocxStyles = 32768;
constexpr size_t MaxLevelTextLength = 255;
constexpr int32_t MaxLanguageId = 0xFFFF;

constexpr std::string_view NumberingType = "wordprocessingml.numbering+xml";
constexpr std::string_view StylesType = "wordprocessingml.styles+xml";

// The numbering type of a "w:numFmt" value; -1 for a value the model has no type for.
int32_t ListNumberingType(std::string_view name)
{
    switch (LookupDocxValueName(name)) {
    case TDocxValue::Decimal:
        return 0;
    case TDocxValue::UpperRoman:
        return 1;
    case TDocxValue::LowerRoman:
        return 2;
    case TDocxValue::UpperLetter:
        return 3;
    case TDocxValue::LowerLetter:
        return 4;
    case TDocxValue::Ordinal:
        return 5;
    case TDocxValue::CardinalText:
        return 6;
    case TDocxValue::OrdinalText:
        return 7;
    case TDocxValue::DecimalZero:
        return 22;
    case TDocxValue::Bullet:
        return FirstBulletType;
    case TDocxValue::None:
        return NoNumberingType;
    default:
        return -1;
    }
}

// "%1" to "%9" name the numbers of levels 1 to 9; in the model they are the characters
// 0 to 8. A level cannot show the number of a level below it.
std::u16string LevelText(std::string_view value, int32_t level)
{
    const std::u16string text = Utf8ToWide(value);
    std::u16string result;
    for (size_t i = 0; i < text.size() && result.size() < MaxLevelTextLength; ++i) {
        const char16_t c = text[i];
        if (c == u'%' && i + 1 < text.size() && text[i + 1] >= u'1' && text[i + 1] <= u'9') {
            result += static_cast<char16_t>(std::min<int32_t>(text[i + 1] - u'1', level));
            ++i;
        } else {
            result += c;
        }
    }
    return result;
}

// A "w:style" with no type is a paragraph style; "w:default" marks the one paragraphs
// without a style take.
bool IsParagraphStyle(const TXML& element)
{
    return !element.HasAttr("w:type") || element.Attr("w:type") == "paragraph";
}

bool IsDefaultParagraphStyle(const TXML& element)
{
    bool isDefault = false;
    ReadDocxOnOff(element, "default", isDefault);
    return isDefault && IsParagraphStyle(element);
}

} // namespace

// --- Numbering ----------------------------------------------------------------------------

void TDocxReader::ReadDocxNumbering()
{
    const TXML& root = m_package.OpenPartByContentType(NumberingType, false);
    m_numberingPart = &root;
    // Picture bullets resolve through the numbering part's relationships.
    if (!root.IsEmpty())
        m_currentPart = &root;

    std::unordered_map<int32_t, const TAutoList*> abstractLists;
    for (const TXML& child : root.Children()) {
        if (child.Name() != "w:abstractNum" || m_state.ListsRead.size() >= MaxDocxAbstractLists)
            continue;
        auto list = std::make_unique<TAutoList>();
        list->ImportId = DocxIntAttr(child, "w:abstractNumId", 0);
        if (ReadDocxVal(child.FindChild("w:multiLevelType")) == "singleLevel")
            list->SingleLevel = 1;
        for (const TXML& part : child.Children()) {
            if (part.Name() == "w:lvl")
                ReadDocxListLevel(*list, part);
            else if (part.Name() == "w:numStyleLink")
                list->ImportStyleName = ReadDocxVal(part);
        }
        abstractLists[list->ImportId] = list.get();
        m_state.ListsRead.push_back(std::move(list));
    }

    for (const TXML& child : root.Children()) {
        if (child.Name() != "w:num" || m_doc.ListTable.LastId() >= MaxDocxLists)
            continue;
        auto list = std::make_unique<TAutoList>();
        const auto abstract =
            abstractLists.find(DocxIntAttr(child.FindChild("w:abstractNumId"), "w:val", 0));
        if (abstract != abstractLists.end()) {
            list->Assign(*abstract->second);
            list->ImportStyleName = abstract->second->ImportStyleName;
        }
        list->ImportId = DocxIntAttr(child, "w:numId", 0);
        for (const TXML& override : child.Children()) {
            if (override.Name() != "w:lvlOverride")
                continue;
            // A list that restarts its numbering says so here; without it the list
            // would count on from the definition's start.
            const TXML& start = override.FindChild("w:startOverride");
            if (!start.IsEmpty()) {
                const int32_t level =
                    std::clamp(DocxIntAttr(override, "w:ilvl", 0), 0, MaxImportListLevel);
                list->Levels[static_cast<size_t>(level)].StartNumber =
                    std::clamp(DocxIntAttr(start, "w:val", 0), 0, MaxImportListStart);
            }
            const TXML& level = override.FindChild("w:lvl");
            if (!level.IsEmpty())
                ReadDocxListLevel(*list, level);
        }
        const int32_t numId = list->ImportId;
        m_listIdByNumId[numId] = m_doc.ListTable.Add(std::move(list));
    }
}

void TDocxReader::ReadDocxListLevel(TAutoList& list, const TXML& level)
{
    const int32_t index = std::clamp(DocxIntAttr(level, "w:ilvl", 0), 0, MaxImportListLevel);
    TListLevel& record = list.Levels[static_cast<size_t>(index)];
    for (const TXML& child : level.Children()) {
        switch (LookupDocxElementName(child.Name())) {
        case TDocxElement::Start:
            record.StartNumber = std::clamp(DocxIntAttr(child, "w:val", 0), 0, MaxImportListStart);
            break;
        case TDocxElement::NumFmt: {
            const int32_t type = ListNumberingType(ReadDocxVal(child));
            if (type >= 0)
                record.NumberingType = type;
            break;
        }
        case TDocxElement::LvlText:
            record.LevelText = LevelText(ReadDocxVal(child), index);
            break;
        case TDocxElement::LvlJc: {
            const TDocxValue value = LookupDocxValueName(ReadDocxVal(child));
            record.NumberAlignment = value == TDocxValue::Center  ? 1
                                     : value == TDocxValue::Right ? 2
                                                                  : 0;
            break;
        }
        case TDocxElement::Suff: {
            const TDocxValue value = LookupDocxValueName(ReadDocxVal(child));
            record.Follow = value == TDocxValue::Nothing ? lfNothing
                            : value == TDocxValue::Space ? lfSpace
                                                         : lfTab;
            break;
        }
        case TDocxElement::IsLgl:
            record.Legal = ReadDocxBoolean(child) != 0 ? 1 : 0;
            break;
        case TDocxElement::LvlRestart:
            record.Continue = ReadDocxVal(child) == "0" ? 1 : 0;
            break;
        case TDocxElement::LvlPicBulletId:
            ReadDocxPictureBullet(record, child);
            break;
        case TDocxElement::PPr:
            ReadDocxParProps(record.ParFormat, child, false);
            break;
        case TDocxElement::RPr:
            ReadDocxRunProps(record.CharFormat, child);
            break;
        default:
            break;
        }
    }
}

void TDocxReader::ReadDocxPictureBullet(TListLevel& level, const TXML& picBulletId)
{
    if (m_numberingPart == nullptr)
        return;
    const TXML& bullet = m_numberingPart->FindChildWithAttr(
        "w:numPicBullet", "w:numPicBulletId", Utf8ToWide(ReadDocxVal(picBulletId)));
    const TXML& picture = bullet.FindChild("w:pict");
    if (picture.IsEmpty())
        return;
    if (TDocPicture* bulletPicture = ReadVmlPicture(picture))
        level.PictureBullet = bulletPicture;
}

int32_t TDocxReader::FindDocListById(int32_t numId) const
{
    const auto found = m_listIdByNumId.find(numId);
    return found != m_listIdByNumId.end() ? found->second : 0;
}

// --- Styles -------------------------------------------------------------------------------

void TDocxReader::ReadDocxStyles()
{
    const TXML& root = m_package.OpenPartByContentType(StylesType, false);
    m_stylesPart = &root;
    if (!m_state.ReadingStyles)
        m_state.ReadingStyles = std::make_unique<TStyleList>(&m_doc);

    // The style that paragraphs without one take goes first: the model's style 0.
    const TXML* defaultStyle = nullptr;
    for (const TXML& child : root.Children()) {
        if (child.Name() == "w:style" && IsDefaultParagraphStyle(child)) {
            defaultStyle = &child;
            break;
        }
    }
    auto styles = std::make_unique<TStyleList>(&m_doc);
    if (defaultStyle != nullptr)
        ReadDocxStyle(*defaultStyle, *styles);
    for (const TXML& child : root.Children()) {
        if (child.Name() == "w:style" && &child != defaultStyle) {
            ReadDocxStyle(child, *styles);
            continue;
        }
        if (child.Name() != "w:docDefaults")
            continue;
        ReadDocxParProps(m_state.DefaultParFormat,
                         child.FindChild("w:pPrDefault").FindChild("w:pPr"), false);
        ReadDocxRunProps(m_state.DefaultCharFormat,
                         child.FindChild("w:rPrDefault").FindChild("w:rPr"));
        int32_t language = 0;
        if (ReadCommentNumber(child.FindChild("qvx:defLang"), language) && language > 0 &&
            language <= MaxLanguageId)
            m_doc.DefaultCharFormat[TCharAttr::Language] = NormalizeLanguageId(language);
    }

    if (styles->Count() == 0) {
        // Nothing to read: the document keeps (or gets) Normal, and its styles give
        // paragraphs the defaults of the read.
        GetStyleManager().EnsureNormalStyle(*m_doc.Styles);
        for (int32_t i = 0; i < m_doc.Styles->Count(); ++i) {
            (*m_doc.Styles)[i].ResolvedCharFormat = m_state.DefaultCharFormat;
            (*m_doc.Styles)[i].ResolvedParFormat = m_state.DefaultParFormat;
        }
    } else {
        m_doc.Styles = std::move(styles);
        ResolveDocxStyles(*m_doc.Styles);
    }
    ResolveDocxStyles(*m_state.ReadingStyles);
    ApplyNumberingStyleLinks();
}

void TDocxReader::ReadDocxStyle(const TXML& element, TStyleList& paragraphStyles)
{
    const std::string_view type = element.Attr("w:type");
    const std::string styleId(element.Attr("w:styleId"));
    if (type == "numbering") {
        if (m_numberingStyleLists.size() >= static_cast<size_t>(MaxDocxStyles) &&
            !m_numberingStyleLists.contains(styleId))
            return;
        TParFormat format = UnsetParFormat();
        ReadDocxParProps(format, element.FindChild("w:pPr"), false);
        const int32_t list = format[TParAttr::List];
        m_numberingStyleLists[styleId] = list != NotSet ? list : 0;
        return;
    }
    const bool paragraph = IsParagraphStyle(element);
    if (!paragraph && type != "character")
        return; // table styles are read from the part when a table needs them
    TStyleList& target = paragraph ? paragraphStyles : *m_state.ReadingStyles;
    if (target.Count() >= MaxDocxStyles)
        return;

    auto style = std::make_unique<TStyle>(&target);
    style->Kind = paragraph ? skParagraph : skCharacter;
    style->ImportName = styleId;
    style->Name = ReadDocxVal(element.FindChild("w:name"));
    if (style->Name.empty())
        style->Name = styleId;
    style->ImportParentName = ReadDocxVal(element.FindChild("w:basedOn"));
    style->ImportNextName = ReadDocxVal(element.FindChild("w:next"));
    style->CharDiffs = UnsetCharFormat();
    style->ParDiffs = UnsetParFormat();
    ReadDocxParProps(style->ParDiffs, element.FindChild("w:pPr"), false);
    m_readingStyleRunProps = true;
    ReadDocxRunProps(style->CharDiffs, element.FindChild("w:rPr"));
    m_readingStyleRunProps = false;
    // A style names no character style of its own.
    style->CharDiffs[TCharAttr::CharStyle] = NotSet;
    int32_t hotKey = 0;
    if (ReadCommentNumber(element.FindChild("qvx:hotKey"), hotKey) && hotKey > 0)
        style->HotKey = hotKey;

    const int32_t index = target.Add(std::move(style));
    target[index].SourceNumber = index;
    if (!styleId.empty())
        (paragraph ? m_paragraphStyleIds : m_characterStyleIds)[styleId] = index;
}

void TDocxReader::ResolveDocxStyles(TStyleList& styles)
{
    const int32_t count = styles.Count();
    for (int32_t i = count - 1; i >= 0; --i) {
        TStyle& style = styles[i];
        style.BasedOn = FindDocxStyleIndex(styles, style.ImportParentName);
        const int32_t next = FindDocxStyleIndex(styles, style.ImportNextName);
        style.NextStyle = next >= 0 ? next : i;
        style.ParDiffs[TParAttr::Style] = i;
    }
    FixStyleBasedOnChains(styles, m_state.DefaultCharFormat);

    // Each style's formats completed from its based-on style's, resolved first: every
    // chain is walked once, and a chain that still loops ends where it repeats.
    enum : uint8_t { Waiting, OnPath, Done };
    std::vector<uint8_t> mark(static_cast<size_t>(count), Waiting);
    std::vector<int32_t> path;
    for (int32_t start = 0; start < count; ++start) {
        path.clear();
        for (int32_t i = start; i >= 0 && i < count && mark[static_cast<size_t>(i)] == Waiting;
             i = styles[i].BasedOn) {
            mark[static_cast<size_t>(i)] = OnPath;
            path.push_back(i);
        }
        for (auto at = path.rbegin(); at != path.rend(); ++at) {
            TStyle& style = styles[*at];
            style.ResolvedCharFormat = style.CharDiffs;
            style.ResolvedParFormat = style.ParDiffs;
            const TStyle* base = styles.Find(style.BasedOn);
            if (base != nullptr && mark[static_cast<size_t>(style.BasedOn)] == Done) {
                FillUnsetCharFormat(style.ResolvedCharFormat, base->ResolvedCharFormat);
                MergeParFormat(style.ResolvedParFormat, base->ResolvedParFormat);
            }
            mark[static_cast<size_t>(*at)] = Done;
        }
    }

    if (&styles != m_doc.Styles.get())
        return;
    // The document's styles keep, in the model's terms, what the file means: the
    // model takes a style's list and outline level as its own and a tab table as a
    // whole, and a root style starts from the program's defaults, not the file's.
    for (int32_t i = 0; i < count; ++i) {
        TStyle& style = styles[i];
        for (TParAttr field : { TParAttr::OutlineLevel, TParAttr::List, TParAttr::ListLevel })
            style.ParDiffs[field] = style.ResolvedParFormat[field];
        if (style.ParDiffs[TParAttr::TabTable] != NotSet)
            style.ParDiffs[TParAttr::TabTable] = style.ResolvedParFormat[TParAttr::TabTable];
        DropClearTabs(style.ParDiffs);
        CompleteRootStyleFromDefaults(style, m_state.DefaultCharFormat, m_state.DefaultParFormat);
    }
}

void TDocxReader::ApplyNumberingStyleLinks()
{
    for (int32_t id = 1; id <= m_doc.ListTable.LastId(); ++id) {
        TAutoList* list = m_doc.ListById(id);
        if (list == nullptr || list->ImportStyleName.empty())
            continue;
        const auto style = m_numberingStyleLists.find(list->ImportStyleName);
        if (style == m_numberingStyleLists.end())
            continue;
        const TAutoList* source = m_doc.ListById(style->second);
        if (source != nullptr && source != list)
            list->Assign(*source);
    }
}

int32_t TDocxReader::FindDocxStyleIndex(const TStyleList& styles, std::string_view styleId) const
{
    if (styleId.empty())
        return -1;
    const std::unordered_map<std::string, int32_t>* ids =
        &styles == m_doc.Styles.get()                                     ? &m_paragraphStyleIds
        : m_state.ReadingStyles && &styles == m_state.ReadingStyles.get() ? &m_characterStyleIds
                                                                          : nullptr;
    if (ids != nullptr) {
        const auto found = ids->find(std::string(styleId));
        return found != ids->end() && styles.Find(found->second) != nullptr ? found->second : -1;
    }
    for (int32_t i = styles.Count() - 1; i >= 0; --i) {
        if (styles[i].ImportName == styleId)
            return i;
    }
    return -1;
}
