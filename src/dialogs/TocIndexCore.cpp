/*
 * Models the "Table Of Contents" and "Index" dialogs with free functions and builds the documents
 * their previews paint. For the contents, it derives which controls are enabled and lists the
 * templates with contents styles. It also reads right alignment and the leader from a template's
 * styles. For the index, it converts between an INDEX field instruction and the dialog's state,
 * including "Auto" columns. The preview builders open a small hidden RTF document, apply styles,
 * run the engine's contents or index command and lay the result out. They lay out before
 * generating, since page references come from laid-out text, and again after.
 * TTemplatesInDocumentList lends template documents to the dispatcher's document list and must
 * stay alive while MakeTocPreviewDocument runs.
 */
#include "dialogs/TocIndexCore.h"

#include "documents/DocDispatcher.h"
#include "documents/DocPreviews.h"
#include "editing/BuiltinStyles.h"
#include "editing/OperationRequests.h"
#include "editing/StyleListOperation.h"
#include "foundation/CodePages.h"
#include "foundation/MulDiv.h"
#include "foundation/NumericText.h"
#include "foundation/ProgramPaths.h"
#include "foundation/Resources.h"
#include "model/Doc.h"
#include "model/Field.h"
#include "model/FieldInstructions.h"
#include "model/OpenDocument.h"
#include "model/Par.h"
#include "model/Section.h"
#include "model/Style.h"
#include "model/StyleList.h"
#include "model/TabManager.h"
#include "platform/TextCollation.h"

#include <algorithm>
#include <optional>
#include <span>

namespace {

// The leader of a contents style list whose last stops differ.
constexpr uint8_t MixedLeader = 255;

// Gives nullptr when the style sets no tab table, when the table is missing, or when it is empty,
// so an empty table counts as having no tabs.
const TTabTable* StyleTabs(const TStyle& style)
{
    const int32_t index = style.ParDiffs[TParAttr::TabTable];
    if (index == NotSet)
        return nullptr;
    const TTabTable* table = GetTabManager().Table(index);
    return table && table->Count() > 0 ? table : nullptr;
}

} // namespace

// --- Table of contents -----------------------------------------------------------------------

TTocControlsView TocControlsView(const TGenerateTOC_Options& options,
                                 const std::vector<std::string>& templates)
{
    TTocControlsView view;
    view.TitleEditEnabled = options.HasTitle != 0;
    view.RightAlignEnabled = options.PageNumbers != 0;
    // The leader is enabled only when page numbers are shown and right-aligned.
    view.LeaderEnabled = options.PageNumbers != 0 && options.RightAligned != 0;
    const auto found = std::find(templates.begin(), templates.end(), options.TemplateName);
    // An empty or unlisted name leaves item 0; a name at position 2 gives item 3.
    if (!options.TemplateName.empty() && found != templates.end())
        view.FormatIndex = static_cast<int32_t>(found - templates.begin()) + 1;
    return view;
}

bool HasTocLevelOneStyle(const TStyleList& styles)
{
    return styles.IndexOfType(TocLevelOneStyleType) >= 0;
}

std::vector<std::string> TocTemplateList(const std::vector<std::string>& files,
                                         const std::string& folder,
                                         const std::function<bool(const std::string&)>& hasTocStyle)
{
    std::vector<std::string> names;
    for (const std::string& file : files) {
        const std::string relative =
            file.compare(0, folder.size(), folder) == 0 ? file.substr(folder.size()) : file;
        if (hasTocStyle(relative))
            names.push_back(relative);
    }
    // The sort is stable and ignores letter case, so names that compare equal keep the order of
    // the file list.
    std::stable_sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) {
        return CompareTextLocale(Utf8ToWide(a), Utf8ToWide(b), TLetterCase::Ignore) < 0;
    });
    return names;
}

std::string TemplateDisplayName(const std::string& relativeName)
{
    return ExtractFileName(relativeName);
}

void ForgetUnlistedTemplate(TGenerateTOC_Options& options, const std::vector<std::string>& templates)
{
    if (std::find(templates.begin(), templates.end(), options.TemplateName) == templates.end())
        options.TemplateName.clear();
}

void TakeTocLayoutFromStyles(const TStyleList& styles, TGenerateTOC_Options& options)
{
    // Levels the list lacks are skipped and do not count against allHaveTabs.
    bool allHaveTabs = true;
    bool anyHasTabs = false;
    int32_t leader = -1;
    for (int32_t type = TocLevelOneStyleType; type <= TocLevelNineStyleType; ++type) {
        const int32_t index = styles.IndexOfType(type);
        if (index < 0)
            continue;
        const TTabTable* tabs = StyleTabs(styles[index]);
        if (!tabs) {
            allHaveTabs = false;
            continue;
        }
        anyHasTabs = true;
        const int32_t last = UnpackTabStop((*tabs)[tabs->Count() - 1]).Leader;
        // The first style with tabs sets the leader, and any later different last stop turns it
        // into MixedLeader, e.g. dots, dots, dashes give 1, 1, 255.
        leader = leader < 0 || leader == last ? last : MixedLeader;
    }
    // A list with no contents styles at all gives RightAligned 1 and keeps the leader.
    options.RightAligned = allHaveTabs ? 1 : 0;
    if (anyHasTabs)
        options.Leader = static_cast<uint8_t>(leader);
}

// --- Index -----------------------------------------------------------------------------------

TIndexDialogState ParseIndexDialogState(std::u16string_view instruction, bool columnsAllowed)
{
    TIndexOptions options;
    ParseIndexInstruction(instruction, options);
    TIndexDialogState state;
    state.ColumnsAllowed = columnsAllowed;
    state.RunIn = options.RunIn != 0;
    state.RightAlign = options.TabSeparator != 0;
    // Leader is taken from LetterHeadingLevel, clamped into the tlNone-tlUnderline range.
    state.Leader = std::clamp<int32_t>(options.LetterHeadingLevel, tlNone, tlUnderline);
    state.Columns = columnsAllowed ? options.Columns : 0;
    state.Language = options.Language;
    state.Headings = options.Headings != 0;
    return state;
}

std::u16string BuildIndexInstruction(const TIndexDialogState& state)
{
    // Switches come in a fixed order, e.g. two columns, headings, right alignment and language 7
    // give INDEX \c "2" \h "A" \e "<tab>" \y<digit> \z "7".
    std::u16string instruction = u"INDEX";
    // Zero (automatic) or disallowed columns write no \c switch.
    if (state.ColumnsAllowed && state.Columns > 0)
        instruction += u" \\c \"" + Utf8ToWide(std::to_string(state.Columns)) + u"\"";
    if (state.Headings)
        instruction += u" \\h \"A\"";
    // Run-in excludes right alignment, and a leader is written only with right alignment; the
    // digit is '1' plus the clamped leader.
    if (state.RunIn) {
        instruction += u" \\r";
    } else if (state.RightAlign) {
        instruction += u" \\e \"\t\" \\y";
        instruction += static_cast<char16_t>(u'1' + std::clamp<int32_t>(state.Leader, tlNone, tlUnderline));
    }
    instruction += u" \\z \"" + Utf8ToWide(std::to_string(state.Language)) + u"\"";
    return instruction;
}

int32_t IndexLeaderItem(int32_t leader)
{
    // An unknown code maps to item 0, "(none)"; code 3, for example, maps to item 1.
    const auto found = std::find(IndexLeaderCodes.begin(), IndexLeaderCodes.end(), leader);
    return found == IndexLeaderCodes.end() ? 0
                                           : static_cast<int32_t>(found - IndexLeaderCodes.begin());
}

bool ParseAutoColumns(std::u16string_view text, int32_t& value)
{
    // Any other text returns false, leaving value untouched for ordinary number parsing.
    if (!IsSpecialWordText(text, AutoColumnsText))
        return false;
    value = 0;
    return true;
}

bool FormatAutoColumns(int32_t value, std::u16string& text)
{
    // Only 0 is shown as "Auto"; other values return false and leave text as it is.
    if (value != 0)
        return false;
    text = AutoColumnsText;
    return true;
}

// --- Previews --------------------------------------------------------------------------------

namespace {

constexpr int32_t HeadingLevels = 9;
constexpr int32_t FullZoom = 100;

void LayOutAtZoom(TDoc& doc, int32_t zoom, int32_t width, int32_t height)
{
    // Sizes are given at 100 % and scaled by the zoom, e.g. a width of 300 at zoom 150 becomes
    // 450.
    LayOutPreview(doc, 0, zoom, MulDiv(width, zoom, FullZoom), MulDiv(height, zoom, FullZoom));
}

std::unique_ptr<TDoc> OpenPreviewRtf(std::span<const uint8_t> rtf)
{
    // The document is hidden and opens quietly with its zoom kept; a failed open yields nullptr.
    auto doc = std::make_unique<TDoc>(TDocVisibility::Hidden);
    doc->SetFlag(dfQuietOpen, true);
    doc->SetFlag(dfKeepZoom, true);
    if (!OpenDocumentFromMemory(*doc, rtf))
        return nullptr;
    doc->ViewMode = 0;
    return doc;
}

// Replaces the document's styles by a copy of the source's, keeping its text's formats.
void TakeStyles(TDoc& doc, const TStyleList& source)
{
    auto styles = std::make_unique<TStyleList>(&doc);
    styles->Assign(source);
    TFormatStyleListInfo info;
    info.NewStyles = std::move(styles);
    // Style index -1 with KeepFormatting keeps the formats the text already has.
    info.StyleIndex = -1;
    info.KeepFormatting = 1;
    doc.FormatStyleList(nullptr, nullptr, info);
}

} // namespace

TTemplatesInDocumentList::TTemplatesInDocumentList(const std::vector<TDoc*>& templates)
{
    TDocDispatcher& dispatcher = GetDocDispatcher();
    for (TDoc* doc : templates) {
        // nullptr, documents already in the list and repeats in the argument are skipped, so
        // m_added holds only the entries this object pushed.
        if (!doc || dispatcher.IndexOf(doc) >= 0 ||
            std::find(m_added.begin(), m_added.end(), doc) != m_added.end())
            continue;
        // The borrowed deleter keeps the list from deleting the template when its entry is erased.
        dispatcher.Documents.push_back(TDocPtr(doc, TDocDeleter::Borrowed()));
        m_added.push_back(doc);
    }
}

TTemplatesInDocumentList::~TTemplatesInDocumentList()
{
    std::vector<TDocPtr>& documents = GetDocDispatcher().Documents;
    // Only the entries recorded in m_added are erased, one per document.
    for (TDoc* doc : m_added) {
        const auto found = std::find_if(documents.begin(), documents.end(),
                                        [doc](const TDocPtr& open) { return open.get() == doc; });
        if (found != documents.end())
            documents.erase(found);
    }
}

std::unique_ptr<TDoc> MakeTocPreviewDocument(const TGenerateTOC_Options& options,
                                             const std::vector<const TStyleList*>& sources,
                                             int32_t widthPixels, int32_t heightPixels,
                                             int32_t zoom)
{
    // Builds nine paragraphs, "Heading 1" to "Heading 9"; the last closes the RTF group instead of
    // ending a paragraph.
    std::string rtf = "{\\rtf1\\ansi\\pard ";
    for (int32_t level = 1; level <= HeadingLevels; ++level)
        rtf += "Heading " + std::to_string(level) + (level < HeadingLevels ? "\\par " : "}");
    std::unique_ptr<TDoc> doc =
        OpenPreviewRtf({ reinterpret_cast<const uint8_t*>(rtf.data()), rtf.size() });
    // Fewer than nine paragraphs gives nullptr, which paints a blank preview.
    if (!doc || doc->ParCount() < HeadingLevels)
        return nullptr;
    // The pixel sizes, at least 1 each, become twips for a page without margins.
    SetPreviewPages(*doc, doc->LayoutPixelsToTwips(std::max(1, widthPixels)),
                    doc->LayoutPixelsToTwips(std::max(1, heightPixels)), 0, 0);
    for (int32_t level = 1; level <= HeadingLevels; ++level) {
        const int32_t style = EnsureBuiltinStyle(*doc, level);
        if (style < 0)
            continue;
        // Paragraph level - 1 holds the heading text of that level; a style that cannot be ensured
        // leaves its paragraph plain.
        doc->SetCursorPos(level - 1, 0, 0, 0);
        doc->Perform(TApplyStyleRequest { .Style = style, .WithFormatting = 1 });
    }
    EnsureTocStyles(*doc, sources, HeadingLevels);
    // The page references are read from the laid-out headings.
    LayOutAtZoom(*doc, zoom, widthPixels, heightPixels);
    doc->SetCursorPos(0, 0, 0, 0);
    // The command gets a copy without a style source and with the update flag cleared.
    TGenerateTOC_Options shown = options;
    shown.StyleSource = nullptr;
    shown.Update = 0;
    doc->Perform(TGenerateTocRequest { .Options = shown });
    // A document without a window lays out nothing on its own: the page numbers are
    // filled in once the entries stand on their page.
    LayOutAtZoom(*doc, zoom, widthPixels, heightPixels);
    // Only PAGEREF fields of the main text are updated, so the entries pick up their page numbers.
    TFieldTypeSet pageRefs;
    pageRefs.set(ftPageRef);
    TTextRange mainText = doc->GetMainTextRange();
    doc->Perform(TUpdateFieldResultsRequest { .Range = mainText, .Types = pageRefs });
    LayOutAtZoom(*doc, zoom, widthPixels, heightPixels);
    return doc;
}

int32_t FirstSectionColumns(const TDoc& doc)
{
    // Sorted sections take precedence over the plain list; with no sections, or a column count
    // below 1, the result is 1.
    return doc.SortedSections.empty()
               ? (doc.Sections.empty() ? 1 : std::max(1, doc.Sections.front()->Format.ColumnCount))
               : std::max(1, doc.SortedSections.front()->Format.ColumnCount);
}

std::unique_ptr<TDoc> MakeIndexPreviewDocument(const TDoc* commandDoc,
                                               const std::u16string& instruction, int32_t columns,
                                               int32_t widthPixels, int32_t zoom)
{
    const std::optional<std::span<const uint8_t>> sample =
        LoadResourceData("INDEXPREVIEW", "DOCTEMPLATE");
    // A missing sample resource gives nullptr.
    if (!sample)
        return nullptr;
    std::unique_ptr<TDoc> doc = OpenPreviewRtf(*sample);
    if (!doc)
        return nullptr;
    if (commandDoc && commandDoc->Styles)
        TakeStyles(*doc, *commandDoc->Styles);
    SetPreviewPages(*doc, doc->LayoutPixelsToTwips(std::max(1, widthPixels)),
                    IndexPreviewPageHeight, IndexPreviewMargin, 0);
    // The entries' page numbers are read from the laid-out sample.
    const int32_t pageHeight = doc->TwipsToLayoutPixels(IndexPreviewPageHeight);
    LayOutAtZoom(*doc, zoom, widthPixels, pageHeight);
    const TTextPosition end = doc->GetMainTextRange().End;
    // The index is generated at the end of the text, after the sample entries it collects.
    doc->SetCursorPos(end.Paragraph, end.Offset, 0, 0);
    TIndexDialogState withColumns = ParseIndexDialogState(instruction, true);
    // Any \c in the instruction is replaced: more than one column is written, while 0 or 1 becomes
    // automatic and writes no \c switch.
    withColumns.Columns = columns > 1 ? columns : 0;
    const std::u16string built = BuildIndexInstruction(withColumns);
    doc->Perform(TGenerateIndexRequest { .Instruction = built });
    doc->UpdateFieldList();
    const auto index = std::find_if(doc->FieldList.begin(), doc->FieldList.end(), [](TField* f) {
        return f->Kind == fkField && f->TypeCode == ftIndex;
    });
    // Everything before the index field is deleted so that only the index remains; a field at the
    // very start deletes nothing, and without a field the sample text stays.
    if (index != doc->FieldList.end()) {
        const TTextPosition start { 0, 0 };
        const TTextPosition end = (*index)->Range.Start;
        if (end.Paragraph > 0 || end.Offset > 0)
            doc->Perform(TDeleteRangeRequest { .Start = start, .End = end });
    }
    LayOutAtZoom(*doc, zoom, widthPixels, pageHeight);
    return doc;
}
