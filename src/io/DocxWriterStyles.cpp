// The styles part and the numbering part of a DOCX package, and what both name: every
// style's id, the note-reference styles of the save and the styles linked to list levels.

#include "formats/DocxPackage.h"
#include "foundation/ScopeGuard.h"
#include "foundation/TextHelpers.h"
#include "io/DocxWriter.h"
#include "io/SaveState.h"
#include "model/AutoList.h"
#include "model/Doc.h"
#include "model/DocObject.h"
#include "model/Style.h"
#include "model/StyleList.h"
#include "model/StyleManager.h"

#include <memory>
#include <string>
#include <string_view>
#include <unordered_set>
#include <utility>
#include <vector>

namespace {

constexpr int32_t FootnoteReferenceType = 38;
constexpr int32_t EndnoteReferenceType = 42;
// A package's text is 10 pt unless a style says otherwise (half points).
constexpr int32_t PackageDefaultSize = 20;
constexpr int32_t SingleLineSpacing = 240;
constexpr int32_t NoListLevelStyle = -1;
// Ids made when a name gives none, or only one already given.
constexpr std::string_view CounterIdPrefix = "Style";

// --- Style ids ----------------------------------------------------------------------------

bool IsAsciiLetterOrDigit(char c)
{
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

// The letters and digits of a name: what a style id may hold.
std::string IdFromName(std::string_view name)
{
    std::string id;
    for (char c : name) {
        if (IsAsciiLetterOrDigit(c))
            id += c;
    }
    return id;
}

// Hands out ids that differ from each other also when letter case is ignored, as the
// package's style references are compared.
class TStyleIds
{
public:
    std::string Give(std::string wanted)
    {
        if (wanted.empty() || IsGiven(wanted)) {
            // The counter passes over ids that names gave already ("Style0" is a name too).
            do
                wanted = std::string(CounterIdPrefix) + std::to_string(m_counter++);
            while (IsGiven(wanted));
        }
        m_given.insert(AsciiLower(wanted));
        return wanted;
    }

private:
    bool IsGiven(const std::string& id) const { return m_given.contains(AsciiLower(id)); }

    std::unordered_set<std::string> m_given;
    int32_t m_counter { 0 };
};

// A character style of this save alone that note references take.
int32_t AddNoteReferenceStyle(TDocxWriter& writer, int32_t type, const TCharFormat& format)
{
    auto style = std::make_unique<TStyle>();
    const int32_t index = writer.Styles.Count();
    style->BuiltInType = type;
    style->Name = BuiltInStyleName(type);
    style->DisplayName = BuiltInStyleDisplayName(type);
    style->Kind = skCharacter;
    style->NextStyle = index;
    // It belongs to no style list, so no paragraph field names its index: a character
    // style has no paragraph properties to write.
    style->CharDiffs = format;
    // A style names no character style of its own.
    style->CharDiffs[TCharAttr::CharStyle] = NotSet;
    return writer.Styles.AddTemporary(std::move(style));
}

// A style whose own format names a list and a level links that level to itself; the
// walk goes from the last style to the first, so the first such style wins.
void LinkListLevel(TDocxWriter& writer, const TStyle& style, int32_t index)
{
    const int32_t list = style.ParDiffs[TParAttr::List];
    const int32_t level = style.ParDiffs[TParAttr::ListLevel];
    if (list == NotSet || list == 0 || level == NotSet || level < 0 || level >= ListLevelCount)
        return;
    writer.LevelStyles[{ list, level }] = index;
}

int32_t LinkedStyle(const TDocxWriter& writer, int32_t list, int32_t level)
{
    const auto found = writer.LevelStyles.find({ list, level });
    return found != writer.LevelStyles.end() ? found->second : NoListLevelStyle;
}

// --- Styles part --------------------------------------------------------------------------

// What a reader of the package takes where no style says anything: the docDefaults as
// written, and the format's own defaults beyond them.
struct TPackageDefaults
{
    TCharFormat Char;
    TParFormat Par;
};

TPackageDefaults PackageDefaults(TDoc& doc)
{
    TPackageDefaults defaults { doc.DefaultCharFormat, DefaultParFormat() };
    defaults.Char[TCharAttr::Size] = PackageDefaultSize;
    defaults.Char[TCharAttr::Language] = doc.GetLanguageAt(0, 0);
    return defaults;
}

void WriteDocDefaults(TDocxWriter& writer, TXML& root, const TPackageDefaults& defaults)
{
    TXML& docDefaults = root.AddChildW("docDefaults");
    TCharFormat run = UnsetCharFormat();
    for (TCharAttr field : { TCharAttr::Font, TCharAttr::Size, TCharAttr::Language })
        run[field] = defaults.Char[field];
    WriteDocxRunProps(writer, run, docDefaults.AddChildW("rPrDefault"));
    TParFormat paragraph = UnsetParFormat();
    paragraph[TParAttr::LineSpacing] = SingleLineSpacing;
    paragraph[TParAttr::LineSpacingMultiple] = 1;
    WriteDocxParProps(writer, paragraph, docDefaults.AddChildW("pPrDefault"));
    const int32_t language = writer.Doc().DefaultCharFormat[TCharAttr::Language];
    if (language != 0 && language != NotSet)
        TDocxWriter::AddExtension(docDefaults, "defLang", language);
}

// Each style's formats as a reader of the package resolves them: the style's based-on
// chain over the package defaults. The style's own language counts, since its "rPr"
// carries it.
void ResolveStyles(TDocxWriter& writer, const TPackageDefaults& defaults)
{
    for (int32_t i = 0; i < writer.Styles.Count(); ++i) {
        TSaveStyle& entry = writer.Styles[i];
        ResolveStyleFormat(*entry.Style, &entry.ResolvedChar, &entry.ResolvedPar,
                           rsUnsetBase | rsKeepLanguage);
        FillUnsetCharFormat(entry.ResolvedChar, defaults.Char);
        FillUnsetParFormat(entry.ResolvedPar, defaults.Par);
    }
}

// Built-in names that other programs write in lower case: headings, index and contents
// levels, and the built-in names after "Normal Indent" up to "TOA Heading".
bool UsesLowerCaseName(const TStyle& style)
{
    constexpr int32_t LastLowerCaseType = 46;
    constexpr int32_t NormalIndentType = 28;
    const int32_t type = style.BuiltInType;
    return type >= 1 && type <= LastLowerCaseType && type != NormalIndentType;
}

std::u16string NameInPackage(const TStyle& style)
{
    return StyleNameToWide(UsesLowerCaseName(style) ? AsciiLower(style.Name) : style.Name);
}

// An index of another style of the save; -1 for none, for one outside the list and for
// the style itself.
int32_t OtherStyle(const TDocxWriter& writer, int32_t reference, int32_t self)
{
    return reference >= 0 && reference < writer.Styles.Count() && reference != self ? reference
                                                                                    : -1;
}

// A package resolves these switches of a style against its based-on style's: set in
// both, the style would switch it off again.
constexpr TCharAttr ToggledFields[] = { TCharAttr::Bold,      TCharAttr::Italic,
                                        TCharAttr::Strike,    TCharAttr::DoubleStrike,
                                        TCharAttr::SmallCaps, TCharAttr::AllCaps,
                                        TCharAttr::Shadow,    TCharAttr::Outline,
                                        TCharAttr::Emboss,    TCharAttr::Engrave };

void LeaveOutInherited(TCharFormat& chars, TParFormat& pars, const TSaveStyle& base)
{
    for (TCharAttr field : ToggledFields) {
        if (chars[field] == 1 && base.ResolvedChar[field] == 1)
            chars[field] = NotSet;
    }
    if (pars[TParAttr::List] == 0 && base.ResolvedPar[TParAttr::List] == 0)
        pars[TParAttr::List] = NotSet;
}

void WriteStyle(TDocxWriter& writer, TXML& root, int32_t index)
{
    const TSaveStyle& entry = writer.Styles[index];
    const TStyle& style = *entry.Style;
    TXML& element = root.AddChildW("style");
    element.AddWAttr("type", style.Kind == skCharacter ? "character" : "paragraph");
    if (index == 0)
        element.AddWAttr("default", "1");
    element.AddWAttr("styleId", entry.Id);
    element.AddChildW("name").AddAttrW("w:val", NameInPackage(style));

    TCharFormat chars = style.CharDiffs;
    chars[TCharAttr::CharStyle] = NotSet;
    TParFormat pars = style.ParDiffs;
    if (const int32_t basedOn = OtherStyle(writer, style.BasedOn, index); basedOn >= 0) {
        AddDocxVal(element, "basedOn", writer.Styles[basedOn].Id);
        LeaveOutInherited(chars, pars, writer.Styles[basedOn]);
    } else if (pars[TParAttr::List] == 0) {
        pars[TParAttr::List] = NotSet;
    }
    // A level says nothing without its list.
    if (pars[TParAttr::List] == NotSet)
        pars[TParAttr::ListLevel] = NotSet;
    if (const int32_t next = OtherStyle(writer, style.NextStyle, index); next >= 0)
        AddDocxVal(element, "next", writer.Styles[next].Id);
    WriteDocxParProps(writer, pars, element);
    WriteDocxRunProps(writer, chars, element);
    if (style.HotKey != 0)
        TDocxWriter::AddExtension(element, "hotKey", style.HotKey);
}

// --- Numbering part -----------------------------------------------------------------------

struct TUsedList
{
    int32_t Number; // the census's: numId and abstractNumId
    TAutoList* List;
};

// The lists the census numbered, the last first.
std::vector<TUsedList> UsedLists(TDocxWriter& writer)
{
    std::vector<TUsedList> lists;
    TDoc& doc = writer.Doc();
    for (int32_t id = doc.ListTable.LastId(); id >= 1; --id) {
        const int32_t number = writer.Save().ListNumberOf(id);
        if (TAutoList* list = doc.ListById(id); list != nullptr && number > 0)
            lists.push_back({ number, list });
    }
    return lists;
}

std::string_view AlignmentName(int32_t alignment)
{
    static constexpr std::string_view Names[] = { "left", "center", "right" };
    return alignment >= 0 && alignment < static_cast<int32_t>(std::size(Names))
               ? Names[alignment]
               : std::string_view();
}

std::string_view FollowName(uint8_t follow)
{
    switch (follow) {
    case lfTab:
        return "tab";
    case lfSpace:
        return "space";
    case lfNothing:
        return "nothing";
    default:
        return {};
    }
}

// The model's characters 0 to 8 stand for the numbers of levels 1 to 9: "%1" to "%9".
std::u16string LevelTextInPackage(std::u16string_view text)
{
    std::u16string result;
    for (char16_t c : text) {
        if (c < ListLevelCount) {
            result += u'%';
            result += static_cast<char16_t>(u'1' + c);
        } else {
            result += c;
        }
    }
    return result;
}

void WritePictureBullets(TDocxWriter& writer, TXML& root, const std::vector<TUsedList>& lists)
{
    int32_t counter = 0;
    for (const TUsedList& used : lists) {
        for (int32_t level = 0; level < used.List->LevelsInUse(); ++level) {
            TDocObject* picture = used.List->Levels[static_cast<size_t>(level)].PictureBullet;
            if (picture == nullptr)
                continue;
            writer.PictureBulletIds[picture] = counter;
            TXML& bullet = writer.Blocks(root).AddChildW("numPicBullet");
            bullet.AddWAttr("numPicBulletId", std::to_string(counter));
            WriteDocxVmlPicture(writer, *picture, bullet);
            writer.EndBlock(root);
            ++counter;
        }
    }
}

void WriteLevel(TDocxWriter& writer, TXML& abstractList, const TAutoList& list, int32_t level)
{
    const TListLevel& record = list.Levels[static_cast<size_t>(level)];
    TXML& element = abstractList.AddChildW("lvl");
    element.AddWAttr("ilvl", std::to_string(level));
    AddDocxVal(element, "start", std::to_string(record.StartNumber));
    if (const std::string_view format = DocxNumberFormatName(record.NumberingType); !format.empty())
        AddDocxVal(element, "numFmt", format);
    if (record.Continue != 0)
        AddDocxVal(element, "lvlRestart", "0");
    if (const int32_t style = LinkedStyle(writer, list.Id, level); style >= 0)
        AddDocxVal(element, "pStyle", writer.Styles[style].Id);
    if (record.Legal != 0)
        element.AddChildW("isLgl");
    if (const std::string_view follow = FollowName(record.Follow); !follow.empty())
        AddDocxVal(element, "suff", follow);
    element.AddChildW("lvlText").AddAttrW("w:val", LevelTextInPackage(record.LevelText));
    if (record.PictureBullet != nullptr) {
        const auto id = writer.PictureBulletIds.find(record.PictureBullet);
        if (id != writer.PictureBulletIds.end())
            AddDocxVal(element, "lvlPicBulletId", std::to_string(id->second));
    }
    if (const std::string_view alignment = AlignmentName(record.NumberAlignment);
        !alignment.empty())
        AddDocxVal(element, "lvlJc", alignment);
    WriteDocxParProps(writer, record.ParFormat, element);
    WriteDocxRunProps(writer, record.CharFormat, element);
}

void WriteAbstractList(TDocxWriter& writer, TXML& root, const TUsedList& used)
{
    TXML& abstractList = writer.Blocks(root).AddChildW("abstractNum");
    abstractList.AddWAttr("abstractNumId", std::to_string(used.Number));
    AddDocxVal(abstractList, "multiLevelType",
               used.List->SingleLevel != 0 ? "singleLevel" : "multilevel");
    for (int32_t level = 0; level < used.List->LevelsInUse(); ++level)
        WriteLevel(writer, abstractList, *used.List, level);
    writer.EndBlock(root);
}

} // namespace

void PrepareDocxStyles(TDocxWriter& writer)
{
    writer.LevelStyles.clear();
    TDoc& doc = writer.Doc();
    if (writer.Save().Footnotes)
        writer.FootnoteReferenceStyle =
            AddNoteReferenceStyle(writer, FootnoteReferenceType, doc.FootnoteRefFormat);
    if (writer.Save().Endnotes)
        writer.EndnoteReferenceStyle =
            AddNoteReferenceStyle(writer, EndnoteReferenceType, doc.EndnoteRefFormat);

    // Later styles keep the id their name gives: the walk goes from the last to the first.
    TStyleIds ids;
    for (int32_t i = writer.Styles.Count() - 1; i >= 0; --i) {
        TSaveStyle& entry = writer.Styles[i];
        entry.Id = ids.Give(IdFromName(entry.Style->Name));
        LinkListLevel(writer, *entry.Style, i);
    }
}

void WriteDocxNumbering(TDocxWriter& writer)
{
    const std::vector<TUsedList> lists = UsedLists(writer);
    if (lists.empty())
        return;
    writer.AddOverrideContentType("/word/numbering.xml", DocxOfficeType(DocxNumberingType));
    writer.AddRelationship(writer.Document(), DocxOfficeRelationship("numbering"), "numbering.xml");
    TXML& root = writer.AddPart("word/numbering.xml", "w:numbering");
    TDocxWriter::AddPartNamespaces(root);
    writer.StreamPart(root);

    // Picture bullets take their relationships from the numbering part.
    writer.CurrentPart = &root;
    TScopeGuard restorePart([&writer] { writer.CurrentPart = &writer.Document(); });
    writer.PictureBulletIds.clear();
    WritePictureBullets(writer, root, lists);
    for (const TUsedList& used : lists)
        WriteAbstractList(writer, root, used);
    for (const TUsedList& used : lists) {
        TXML& list = writer.Blocks(root).AddChildW("num");
        list.AddWAttr("numId", std::to_string(used.Number));
        AddDocxVal(list, "abstractNumId", std::to_string(used.Number));
        writer.EndBlock(root);
    }
}

void WriteDocxStyles(TDocxWriter& writer)
{
    writer.AddOverrideContentType("/word/styles.xml", DocxOfficeType(DocxStylesType));
    writer.AddRelationship(writer.Document(), DocxOfficeRelationship("styles"), "styles.xml");
    TXML& root = writer.AddPart("word/styles.xml", "w:styles");
    TDocxWriter::AddNamespaces(
        root, { { "r", OfficeRelationshipsNamespace }, { "w", WordMainNamespace } });

    // Styles write tab stops against their based-on chain and never name a style.
    writer.StylesMode = true;
    TScopeGuard endStylesMode([&writer] { writer.StylesMode = false; });
    const TPackageDefaults defaults = PackageDefaults(writer.Doc());
    WriteDocDefaults(writer, root, defaults);
    ResolveStyles(writer, defaults);
    for (int32_t i = 0; i < writer.Styles.Count(); ++i)
        WriteStyle(writer, root, i);
}

std::string_view DocxNumberFormatName(int32_t type)
{
    switch (type) {
    case 0:
        return "decimal";
    case 1:
        return "upperRoman";
    case 2:
        return "lowerRoman";
    case 3:
        return "upperLetter";
    case 4:
        return "lowerLetter";
    case 5:
        return "ordinal";
    case 6:
        return "cardinalText";
    case 7:
        return "ordinalText";
    case 22:
        return "decimalZero";
    case NoNumberingType:
        return "none";
    default:
        return type >= FirstBulletType && type < NoNumberingType ? "bullet" : "";
    }
}
