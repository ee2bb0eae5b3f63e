// The entry of the ODT reader: the members of a package in the order they are read, the
// settings and document properties, and what the end of the body asks of the document.

#include "io/OdtReader.h"

#include "formats/ReaderLimits.h"
#include "formats/ZipPackage.h"
#include "foundation/CodePages.h"
#include "foundation/DateTime.h"
#include "io/OpenState.h"
#include "io/ReaderRoutines.h"
#include "model/Doc.h"
#include "model/MainFormServices.h"
#include "model/Par.h"
#include "model/Section.h"
#include "model/StyleList.h"

#include <algorithm>
#include <exception>
#include <stdexcept>
#include <unordered_set>

namespace {

// Reads an ODT package from the open state's zip archive. Read loads content.xml and fails without
// it, then loads styles.xml, reads the settings and the styles, and walks the office:text body.
// After the walk it reads meta.xml and tidies the end of the document. Parsed trees are kept in
// m_loadedTrees, and the reader holds references to their nodes. FindOdtNamedChild caches an index
// of named children for each parent. ReadOdt runs the reader and reports the file as unreadable on
// a false result or an exception.
constexpr std::string_view ContentMember = "content.xml";
constexpr std::string_view StylesMember = "styles.xml";
constexpr std::string_view SettingsMember = "settings.xml";
constexpr std::string_view MetaMember = "meta.xml";

// Used when ZoomFactor is missing or not a number.
constexpr int32_t DefaultZoomPercent = 100;
// Placed between the text of successive meta:keyword elements.
constexpr std::string_view KeywordSeparator = ", ";

// The document's zoom mode for a "ZoomType" of the view settings.
uint8_t ZoomModeOfOdfType(int32_t zoomType)
{
    // ZoomType 0 and unknown values give mode 0, where the percentage from ZoomFactor applies.
    switch (zoomType) {
    case 1:
        return 2; // the width of the text
    case 2:
        return 3; // whole pages
    case 3:
        return 1; // the width of the page
    default:
        return 0; // a percentage
    }
}

// The "config:config-item" of that name among the children of a settings element.
const TXML& ConfigItem(const TXML& parent, std::u16string_view name)
{
    // Gives the empty node when no item has the name, whose text then counts as missing.
    return parent.FindChildWithAttr("config:config-item", "config:name", name);
}

} // namespace

// Both roots start as the empty node, so lookups made before Read loads the members find nothing.
// The two automatic style lists are owned by the reader and freed at the end of the body walk.
TOdtReader::TOdtReader(TOpenState& state)
    : m_state(state), m_doc(state.Doc), m_contentRoot(&EmptyXmlNode()),
      m_stylesRoot(&EmptyXmlNode()), m_autoParagraphStyles(std::make_unique<TStyleList>(&m_doc)),
      m_autoTextStyles(std::make_unique<TStyleList>(&m_doc))
{}

TOdtReader::~TOdtReader() = default;

// Returns false only when content.xml is missing or empty. Missing styles, settings or meta leave
// their parts at their defaults. The styles are read before the body walk uses them, and the meta
// and end-of-body steps run after it.
bool TOdtReader::Read()
{
    m_contentRoot = &LoadOdtMember(std::string(ContentMember), true);
    if (m_contentRoot->IsEmpty())
        return false;
    // Budget for expanded repeated spaces: the byte size of content.xml plus one paragraph's
    // allowance, so repeat counts cannot grow the text far beyond the size of the XML.
    m_repeatedSpacesLeft = m_state.Zip->MemberSize(m_state.ZipFolder + std::string(ContentMember)) +
                           MaxRepeatedSpacesPerParagraph;
    m_stylesRoot = &LoadOdtMember(std::string(StylesMember), true);
    ReadOdtSettings();
    ReadOdtStyles();

    m_spanFormat = DefaultCharFormat();
    const TMainFormServices* mainForm = GetMainForm();
    // Progress is shown only during the body walk, and only when a main form exists and shows
    // progress.
    m_showProgress = mainForm != nullptr && mainForm->IsProgressShown();
    m_afterWhiteSpace = true;
    WalkOdtElements(m_contentRoot->FindChild("office:body").FindChild("office:text"));
    m_showProgress = false;
    // The automatic styles serve only the body walk, so they are freed once it ends.
    m_autoParagraphStyles.reset();
    m_autoTextStyles.reset();

    ReadOdtMeta();
    CloseOdtFieldsLeftOpen();
    DropTrailingSection();
    BindOdtOutlineLinks();
    // Chapter fields are fixed only when the walk met at least one.
    if (m_chapterFieldsSeen)
        FixOdtChapterFields();
    return true;
}

// The first lookup under a parent indexes all its children by element name and style:name, so
// later lookups are a single hash find; for a repeated key the first child wins. The cache is
// keyed by the parent's address. An empty name returns the empty node without building an index.
const TXML& TOdtReader::FindOdtNamedChild(const TXML& parent, std::string_view element,
                                          std::string_view name)
{
    if (name.empty())
        return EmptyXmlNode();
    auto [entry, added] = m_namedChildren.try_emplace(&parent);
    std::unordered_map<std::string, const TXML*>& index = entry->second;
    if (added) {
        for (const TXML& child : parent.Children()) {
            // The element name and the style name, apart: a style name holds no NUL.
            std::string key(child.Name());
            key += '\0';
            key += child.Attr("style:name");
            index.try_emplace(std::move(key), &child);
        }
    }
    std::string key(element);
    key += '\0';
    key += name;
    const auto found = index.find(key);
    return found != index.end() ? *found->second : EmptyXmlNode();
}

const TXML& TOdtReader::LoadOdtMember(const std::string& member, bool mixedContent)
{
    const std::string path = m_state.ZipFolder + member;
    const int64_t size = m_state.Zip->MemberSize(path);
    // A negative size marks an absent member, read as an empty tree rather than an error.
    if (size < 0)
        return EmptyXmlNode();
    if (size > MaxXmlPartSize)
        throw std::runtime_error("package member too large: " + member);
    std::vector<uint8_t> bytes;
    m_state.Zip->ReadMember(path, bytes);
    TXmlParseOptions options;
    options.MixedContent = mixedContent;
    // mixedContent is true for content and styles, where text and elements interleave, and false
    // for settings and meta.
    options.OdfWhitespace = true;
    m_loadedTrees.push_back(LoadXml(bytes, options));
    return m_loadedTrees.back().Root();
}

// --- Settings ------------------------------------------------------------------------

void TOdtReader::ReadOdtSettings()
{
    const TXML& settings =
        LoadOdtMember(std::string(SettingsMember), false).FindChild("office:settings");
    // The view is the first entry of the Views map in ooo:view-settings. Each step gives the empty
    // node when its element is absent, so a missing step ends in an empty view and no zoom change.
    const TXML& view =
        settings.FindChildWithAttr("config:config-item-set", "config:name", u"ooo:view-settings")
            .FindChildWithAttr("config:config-item-map-indexed", "config:name", u"Views")
            .FindChild("config:config-item-map-entry");
    if (!view.IsEmpty()) {
        const int32_t zoomType = OdfIntegerOr(WideToUtf8(ConfigItem(view, u"ZoomType").Text()), 0);
        // A missing ZoomFactor gives 100, and every value is clamped to the import zoom range.
        const int32_t percent = std::clamp(
            OdfIntegerOr(WideToUtf8(ConfigItem(view, u"ZoomFactor").Text()), DefaultZoomPercent),
            MinImportZoom, MaxImportZoom);
        m_doc.SetZoomState(percent, ZoomModeOfOdfType(zoomType));
    }
    const TXML& configuration = settings.FindChildWithAttr("config:config-item-set", "config:name",
                                                           u"ooo:configuration-settings");
    // Tabs count from the indent unless the item reads exactly "false", so a missing item counts
    // as true.
    m_tabsRelativeToIndent = ConfigItem(configuration, u"TabsRelativeToIndent").Text() != u"false";
}

// --- Document properties ---------------------------------------------------------------

void TOdtReader::ReadOdtMeta()
{
    const TXML& meta = LoadOdtMember(std::string(MetaMember), false).FindChild("office:meta");
    bool keywordSeen = false;
    for (const TXML& child : meta.Children()) {
        const std::u16string_view text = child.Text();
        TDateTime* time = nullptr;
        switch (OdfKeywordIndex(child.Name())) {
        case TOdfKeyword::DcTitle:
            m_doc.Title = text;
            break;
        case TOdfKeyword::DcSubject:
            m_doc.Subject = text;
            break;
        case TOdfKeyword::DcDescription:
            m_doc.Comments = text;
            break;
        case TOdfKeyword::MetaKeyword:
            // Several keywords are joined with ", "; the first one replaces any keywords the
            // document had.
            if (keywordSeen)
                m_doc.Keywords += Utf8ToWide(KeywordSeparator);
            else
                m_doc.Keywords.clear();
            m_doc.Keywords += text;
            keywordSeen = true;
            break;
        case TOdfKeyword::MetaInitialCreator:
            m_doc.Author = text;
            break;
        case TOdfKeyword::DcCreator:
            m_doc.LastAuthor = text;
            break;
        case TOdfKeyword::MetaCreationDate:
            time = &m_doc.CreationTime;
            break;
        case TOdfKeyword::DcDate:
            time = &m_doc.ModificationTime;
            break;
        case TOdfKeyword::MetaPrintDate:
            time = &m_doc.PrintTime;
            break;
        default:
            break;
        }
        if (time != nullptr)
            ParseISODateTime(WideToUtf8(text), *time); // no date: the time stays as it was
    }
}

// --- The end of the body -----------------------------------------------------------------

// The reader always leaves an empty paragraph open after the last mark. When the mark
// before it is a section break, that section is the document's last: the empty paragraph
// goes, the break becomes a paragraph mark, and the final section takes the settings of
// the section the break carried.
void TOdtReader::DropTrailingSection()
{
    std::vector<TPar*>& pars = m_doc.Paragraphs;
    // Needs at least two paragraphs, the last being the open, empty current one.
    if (pars.size() < 2 || pars.back() != m_state.CurrentParagraph || pars.back()->Length() != 0)
        return;
    TPar& last = *pars[pars.size() - 2];
    // The paragraph before it must end in a section-break code.
    if (last.Length() == 0 || last.CodeAt(last.Length() - 1) != ccSectionBreak)
        return;
    int32_t tagOffset = -1;
    int32_t sectionId = 0;
    // The last section-break tag in the stream gives the offset to replace and the id of the
    // section the break carried.
    for (const TStreamItem& item : TStreamItems(last)) {
        if (item.IsTag() && item.Tag.Kind == tkSectionBreak) {
            tagOffset = item.Offset;
            sectionId = item.Tag.Value;
        }
    }
    TSection* carried = m_doc.SectionById(sectionId);
    // Nothing changes when the tag or its section is missing, or when the carried section is
    // already the last one.
    if (tagOffset < 0 || carried == nullptr || m_doc.Sections.empty() ||
        carried == m_doc.Sections.back().get())
        return;

    FreeParagraph(pars.back());
    pars.pop_back();
    m_state.CurrentParagraph = &last;
    // The main-text story count is updated after the empty paragraph is removed.
    m_doc.StoryCounts[siMainText] = m_doc.ParCount();

    TSection& final = *m_doc.Sections.back();
    // The carried settings, with headers and footers, are copied into the final section before the
    // carried section is taken out.
    final.Assign(*carried);
    final.HeadersFooters = carried->HeadersFooters;
    std::vector<std::unique_ptr<TSection>> removed;
    m_doc.TakeOutSections({ carried->Id }, removed);

    // The tag is replaced at its offset by a paragraph-mark item and the last code changed to
    // match. The paragraph is then marked not normalized and the section bounds dirty.
    last.Stream.Delete(tagOffset, ParTagSize);
    InsertObjectItem(last.Stream, tagOffset, tkSpecialChar, ccParagraphMark);
    last.Codes.Data()[last.Length() - 1] = ccParagraphMark;
    last.Flags &= static_cast<uint16_t>(~TPar::pfNormalized);
    m_doc.SetFlag(dfSectionBoundsDirty, true);
}

// --- The open routine's step -------------------------------------------------------------

bool ReadOdt(TOpenState& state)
{
    // Without a zip archive nothing is read and no error is reported.
    if (!state.Zip)
        return false;
    try {
        TOdtReader reader(state);
        if (reader.Read())
            return true;
    } catch (const std::exception&) {
        // A damaged member: the open routine discards what was read.
    }
    // Reached on a false Read or on any std::exception, and both are reported as an unreadable
    // file.
    ReportUnreadableFile(state);
    return false;
}
