// Lists and outline numbering of an ODT package: which list each "text:list" numbers in,
// the levels its list style defines, and the list and indents of the paragraphs of its
// items.

#include "formats/ReaderLimits.h"
#include "foundation/CodePages.h"
#include "foundation/MulDiv.h"
#include "io/OdtReader.h"
#include "io/OpenState.h"
#include "model/AutoList.h"
#include "model/Doc.h"
#include "model/DocObject.h"
#include "model/Par.h"
#include "model/Style.h"
#include "model/StyleList.h"

#include <algorithm>
#include <cstdlib>
#include <utility>

namespace {

// The most lists a document read may hold: beyond it the items of further lists are not
// numbered, so that a small file cannot make lists without end.
constexpr int32_t MaxOdtLists = 32768;
// Outline levels from 0 up to but not including this one take the outline list in
// ReadOdtOutlineStyle; a style at this level or higher gets no outline numbering.
constexpr int32_t BodyTextLevel = 9;
// The bullet character a picture bullet stands for in the level text.
constexpr char16_t PictureBulletChar = u'\uF0B7';
// A picture bullet's size: the smallest even size from the first to the last whose
// font, at the share of its size a bullet is drawn at, is as high as the picture.
constexpr int32_t FirstPictureBulletStep = 2;
// Each step i is tried as the size 2 * i, so the sizes tried run 4, 6, 8 and so on up to 4000.
constexpr int32_t LastPictureBulletStep = 2000;
// ReadOdtPictureBullet takes this percentage of each candidate size through PercentOf before
// asking for that font's pixel height.
constexpr int32_t BulletHeightPercent = 85;

// Maps an ODF number format to the numbering type codes of a list level: upper and lower Roman
// give 1 and 2, upper and lower letters 3 and 4. Arabic, and any value the switch does not list,
// give 0.
int32_t NumberingTypeOf(TOdfNumFormat format)
{
    switch (format) {
    case TOdfNumFormat::UpperRoman:
        return 1;
    case TOdfNumFormat::LowerRoman:
        return 2;
    case TOdfNumFormat::UpperLetter:
        return 3;
    case TOdfNumFormat::LowerLetter:
        return 4;
    case TOdfNumFormat::Arabic:
        break;
    }
    return 0;
}

// True for the four element kinds that define one level of a list or outline style;
// ReadOdtListLevelStyles skips every other child.
bool IsLevelStyle(TOdfKeyword keyword)
{
    return keyword == TOdfKeyword::TextListLevelStyleNumber ||
           keyword == TOdfKeyword::TextListLevelStyleBullet ||
           keyword == TOdfKeyword::TextListLevelStyleImage ||
           keyword == TOdfKeyword::TextOutlineLevelStyle;
}

// The character that stands for the number of a level in a level text.
char16_t LevelPlaceholder(int32_t level)
{
    // The placeholder is the level index itself as a code unit, so level 0 stands as U+0000 and
    // level 2 as U+0002.
    return static_cast<char16_t>(level);
}

// The number of a numbered or outline level style, with the numbers of the levels above
// it that it displays, its prefix and suffix, and its start.
void ReadNumberLevelStyle(const TXML& element, TListLevel& level, int32_t k)
{
    const std::string_view format = element.Attr("style:num-format");
    // With a format the level shows its own number, so its placeholder goes at the end of the
    // level text; without one it gets NoNumberingType and no placeholder of its own.
    if (!format.empty()) {
        level.NumberingType = NumberingTypeOf(OdfNumFormatKind(format));
        level.LevelText += LevelPlaceholder(k);
    } else {
        level.NumberingType = NoNumberingType;
    }
    if (k > 0) {
        const int32_t displayed = OdfIntegerOr(element.Attr("text:display-levels"), 0);
        // Levels from highest to k - 1 are put in front, each followed by a dot. Example: k = 2
        // with display-levels 3 gives highest 0, so the placeholders read 0.1.2; display-levels 1
        // gives highest k and 0 or absent gives k + 1, so neither adds any.
        const int32_t highest = std::max(0, k - std::clamp(displayed, 0, ListLevelCount) + 1);
        for (int32_t j = k - 1; j >= highest; --j)
            level.LevelText = std::u16string(1, LevelPlaceholder(j)) + u"." + level.LevelText;
    }
    // The affixes wrap the whole level text, including the numbers of the higher levels.
    level.LevelText = Utf8ToWide(element.Attr("style:num-prefix")) + level.LevelText +
                      Utf8ToWide(element.Attr("style:num-suffix"));
    // The start defaults to 1 and is held within 0 to MaxImportListStart.
    level.StartNumber =
        std::clamp(OdfIntegerOr(element.Attr("text:start-value"), 1), 0, MaxImportListStart);
}

bool IsSet(int32_t value)
{
    return value != NotSet;
}

// Used for levels with a relative indent: the level's left indent is added to the paragraph's and
// the sum is clamped. An unset level indent leaves the paragraph's indent as it was.
void AddLevelLeftIndent(TParFormat& format, const TListLevel& level)
{
    const int32_t left = level.ParFormat[TParAttr::LeftIndent];
    if (IsSet(left))
        format[TParAttr::LeftIndent] = ClampImportLength(format[TParAttr::LeftIndent] + left);
}

} // namespace

// --- The lists of the body ---------------------------------------------------------------

void TOdtReader::ReadOdtList(const TXML& element)
{
    // A list met inside an open paragraph is queued in m_deferredElements instead of being read
    // now, and the list state is left unchanged.
    if (m_insideParagraph) {
        m_deferredElements.push_back(&element);
        return;
    }
    // The outer list and depth are restored on the way out, so paragraphs after a nested list
    // number in the outer list again.
    TAutoList* const saved = m_currentList;
    ++m_listDepth;
    // Only the outermost list element chooses a list, when the depth goes from -1 (the value
    // SuspendOdtWalk starts a story with) to 0. Each nested list numbers in that same list, one
    // level deeper.
    if (m_listDepth == 0)
        m_currentList = ChooseOdtList(element);
    WalkOdtElements(element);
    --m_listDepth;
    m_currentList = saved;
}

// Numbers only the item's first paragraph: m_itemPending stays set until ApplyOdtListState meets
// that paragraph. It is cleared again here, so an item without paragraphs does not hand its number
// to the next item.
void TOdtReader::ReadOdtListItem(const TXML& element)
{
    // Items nested deeper than the levels a list has are numbered at its last level.
    if (m_currentList == nullptr || m_listDepth < 0) {
        // Without a list (none chosen, for example past MaxOdtLists or with an unknown
        // continue-list) or outside any list element, the children are read with no numbering.
        WalkOdtElements(element);
        return;
    }
    m_itemPending = true;
    WalkOdtElements(element);
    m_itemPending = false;
}

void TOdtReader::ReadOdtListHeader(const TXML& element)
{
    // A header's paragraphs get the level's indents but no list or level attribute; the old flag
    // is restored afterwards for nested headers.
    const bool saved = std::exchange(m_listHeader, true);
    WalkOdtElements(element);
    m_listHeader = saved;
}

// Tries three ways in order: continuing numbering, continuing a list named by xml:id, or making a
// new list. Returning nullptr leaves the items unnumbered.
TAutoList* TOdtReader::ChooseOdtList(const TXML& element)
{
    const std::string_view styleName = element.Attr("text:style-name");
    const std::string_view xmlId = element.Attr("xml:id");
    // continue-numbering only counts once the document holds some list (LastId above 0). The
    // lookups are kept per context, so a header's lists never continue the main text's.
    if (m_doc.ListTable.LastId() > 0 && element.Attr("text:continue-numbering") == "true") {
        // The list of the nearest paragraph before that has one of this style (of any
        // style when the element names none); else the document's last list.
        int32_t previous = 0;
        if (styleName.empty()) {
            previous = m_lastParagraphList[m_context];
        } else {
            const auto& ofStyle = m_lastListOfStyle[m_context];
            const auto found = ofStyle.find(std::string(styleName));
            previous = found != ofStyle.end() ? found->second : 0;
        }
        // An id with no list, such as 0 when nothing was recorded, falls through to the document's
        // last list.
        if (TAutoList* list = m_doc.ListById(previous))
            return list;
        return m_doc.ListById(m_doc.ListTable.LastId());
    }
    const std::string_view continued = element.Attr("text:continue-list");
    if (!continued.empty()) {
        // An xml:id never seen, or one whose lists have all moved to other ids, gives no list at
        // all.
        const auto lists = m_listsByXmlId.find(std::string(continued));
        if (lists == m_listsByXmlId.end() || lists->second.empty())
            return nullptr;
        // Takes the last id recorded for that xml:id. When the continuing element has its own
        // xml:id the list moves to it, so later continue-list references must name the new id.
        TAutoList* list = m_doc.ListById(*lists->second.rbegin());
        if (list != nullptr && !xmlId.empty())
            SetOdtListXmlId(*list, xmlId);
        return list;
    }
    // Only new lists are refused at the limit; both continue paths return before this check.
    if (m_doc.ListTable.LastId() >= MaxOdtLists)
        return nullptr;

    // Without a style name the new list keeps the default levels of a fresh TAutoList.
    auto made = std::make_unique<TAutoList>();
    if (!styleName.empty()) {
        made->ImportStyleName = std::string(styleName);
        auto levels = m_listStyleLevels.find(made->ImportStyleName);
        if (levels == m_listStyleLevels.end()) {
            // Read once per style: every list of the style takes the same levels.
            auto definition = std::make_unique<TAutoList>();
            // FindOdtListStyle gives an empty node for an unknown name, and what is read from it
            // is cached like any other definition.
            ReadOdtListLevelStyles(*definition, FindOdtListStyle(styleName));
            levels = m_listStyleLevels.emplace(made->ImportStyleName, std::move(definition)).first;
        }
        made->Assign(*levels->second);
    }
    // Add hands back the id the table gives the list, and ListById turns that id back into the
    // pointer returned.
    TAutoList* list = m_doc.ListById(m_doc.ListTable.Add(std::move(made)));
    if (!xmlId.empty())
        SetOdtListXmlId(*list, xmlId);
    return list;
}

// Keeps the two maps in step: a list carries at most one xml:id, so it is removed from its old
// id's set before it joins the new one. A continue-list naming the old id then no longer reaches
// this list.
void TOdtReader::SetOdtListXmlId(TAutoList& list, std::string_view xmlId)
{
    std::string& current = m_listXmlIds[&list];
    if (!current.empty())
        m_listsByXmlId[current].erase(list.Id);
    current = std::string(xmlId);
    m_listsByXmlId[current].insert(list.Id);
}

const TXML& TOdtReader::FindOdtListStyle(std::string_view name)
{
    // The content's automatic styles are searched before the common styles of the styles part, and
    // within each a list style before an outline style, so an automatic style wins a shared name.
    // With no match the result is the empty node.
    for (const TXML& styles : { std::cref(m_contentRoot->FindChild("office:automatic-styles")),
                                std::cref(m_stylesRoot->FindChild("office:styles")) }) {
        for (std::string_view kind : { "text:list-style", "text:outline-style" }) {
            const TXML& found = FindOdtNamedChild(styles, kind, name);
            if (!found.IsEmpty())
                return found;
        }
    }
    return EmptyXmlNode();
}

// --- The paragraphs of lists -------------------------------------------------------------

TListLevel* TOdtReader::OdtListLevelAtDepth() const
{
    // Gives the level at which the current depth numbers, or nullptr outside any list; the clamp
    // maps depth -1 to the first level.
    if (m_currentList == nullptr)
        return nullptr;
    const int32_t level = std::clamp(m_listDepth, 0, MaxImportListLevel);
    return &m_currentList->Levels[static_cast<size_t>(level)];
}

// Sets one paragraph's list, level and indents from the list state. A set styleLeftIndent keeps
// the level's absolute indents off the paragraph.
void TOdtReader::ApplyOdtListState(TParFormat& format, int32_t styleLeftIndent)
{
    if (const TListLevel* level = OdtListLevelAtDepth()) {
        const int32_t left = level->ParFormat[TParAttr::LeftIndent];
        const int32_t first = level->ParFormat[TParAttr::FirstIndent];
        // The item's first paragraph takes the list and level, unless it is in a list header. With
        // an absolute level it takes both the level's left and first indents, but only when
        // styleLeftIndent is unset.
        if (m_itemPending) {
            if (!m_listHeader) {
                format[TParAttr::List] = m_currentList->Id;
                format[TParAttr::ListLevel] = std::clamp(m_listDepth, 0, MaxImportListLevel);
            }
            if (level->RelativeIndent != 0) {
                AddLevelLeftIndent(format, *level);
            } else if (!IsSet(styleLeftIndent)) {
                if (IsSet(left))
                    format[TParAttr::LeftIndent] = left;
                if (IsSet(first))
                    format[TParAttr::FirstIndent] = first;
            }
            // Later paragraphs of the item are not numbered.
            m_itemPending = false;
        } else if (level->RelativeIndent != 0) {
            // Later paragraphs of the item, and paragraphs with no item pending, add a relative
            // level's left indent. With an absolute level they take only its left indent, never
            // its first indent, and only when styleLeftIndent is unset.
            AddLevelLeftIndent(format, *level);
        } else if (!IsSet(styleLeftIndent) && IsSet(left)) {
            format[TParAttr::LeftIndent] = left;
        }
    }
    // Every paragraph is noted, whether in a list or not, so its list becomes the target of a
    // later continue-numbering; ids that match no list are ignored there.
    NoteOdtParagraphList(format[TParAttr::List]);
}

// Records, per context, the list of the latest listed paragraph, both overall and under its list's
// style name; lists without a style are recorded under the empty name.
void TOdtReader::NoteOdtParagraphList(int32_t listId)
{
    const TAutoList* list = m_doc.ListById(listId);
    if (list == nullptr)
        return;
    m_lastParagraphList[m_context] = listId;
    m_lastListOfStyle[m_context][list->ImportStyleName] = listId;
}

// --- Level styles ------------------------------------------------------------------------

const TStyle* TOdtReader::OdtTextStyleOf(std::u16string_view name) const
{
    // Looks the name up among the automatic text styles first, then among the styles being read.
    // Returns nullptr when neither holds it or neither is available.
    if (m_autoTextStyles) {
        const int32_t index = FindOdtStyle(*m_autoTextStyles, true, name);
        if (index >= 0)
            return &(*m_autoTextStyles)[index];
    }
    if (m_state.ReadingStyles) {
        const int32_t index = FindOdtStyle(*m_state.ReadingStyles, false, name);
        if (index >= 0)
            return &(*m_state.ReadingStyles)[index];
    }
    return nullptr;
}

// Reads every level child of a list or outline style into list.Levels; a later child for the same
// level writes over what the earlier one set.
void TOdtReader::ReadOdtListLevelStyles(TAutoList& list, const TXML& listStyle)
{
    for (const TXML& child : listStyle.Children()) {
        const TOdfKeyword kind = OdfKeywordIndex(child.Name());
        // Level numbers run from 1 to ListLevelCount. Children without one, or outside that range,
        // are skipped, so k is always a valid index into Levels.
        if (!IsLevelStyle(kind) || !child.HasAttr("text:level"))
            continue;
        const int32_t n = OdfIntegerOr(child.Attr("text:level"), 1);
        if (n < 1 || n > ListLevelCount)
            continue;
        const int32_t k = n - 1;
        TListLevel& level = list.Levels[static_cast<size_t>(k)];

        // The named text style's differences become the level's base formats, replacing those from
        // any earlier child for the level; the properties read below are applied on top.
        if (const TStyle* textStyle = OdtTextStyleOf(Utf8ToWide(child.Attr("text:style-name")))) {
            level.ParFormat = textStyle->ParDiffs;
            level.CharFormat = textStyle->CharDiffs;
            // A label on a highlight keeps the paragraph's text colour.
            if (IsSet(level.CharFormat[TCharAttr::Color]) &&
                IsSet(level.CharFormat[TCharAttr::Highlight]))
                level.CharFormat[TCharAttr::Color] = NotSet;
        }

        // Number and outline level styles both reach the default case.
        switch (kind) {
        case TOdfKeyword::TextListLevelStyleBullet:
            // Without bullet-char the level keeps whatever text it had.
            if (child.HasAttr("text:bullet-char"))
                level.LevelText = Utf8ToWide(child.Attr("text:bullet-char"));
            level.NumberingType = FirstBulletType;
            break;
        case TOdfKeyword::TextListLevelStyleImage:
            ReadOdtPictureBullet(child, level);
            break;
        default:
            ReadNumberLevelStyle(child, level, k);
            break;
        }
        // The label's own look; a percentage size is of the read's default size.
        ReadOdfProperties(child.FindChild("style:text-properties"), level.ParFormat,
                          level.CharFormat);
        TCharFormat& label = level.CharFormat;
        // ResolveOdfFontSize turns the size read, a percentage among the possibilities, into a
        // size measured against the read's default size.
        label[TCharAttr::Size] =
            ResolveOdfFontSize(label[TCharAttr::Size], m_state.DefaultCharFormat[TCharAttr::Size]);
        // List-level properties come last, so their indents and label spacing override the text
        // style's.
        ReadOdfListLevelProperties(child.FindChild("style:list-level-properties"), level);
    }
}

// Every image level counts as a bullet. Without an href its level text stays as it was, and a
// picture that fails to load still leaves the bullet character.
void TOdtReader::ReadOdtPictureBullet(const TXML& element, TListLevel& level)
{
    level.NumberingType = FirstBulletType;
    if (!element.HasAttr("xlink:href"))
        return;
    level.LevelText = std::u16string(1, PictureBulletChar);
    TDocPicture* picture = LoadOdtPicture(element.Attr("xlink:href"));
    if (picture == nullptr)
        return;
    level.PictureBullet = picture;
    // Example: a picture 20 pixels high takes the first of the sizes 4, 6, 8 and so on whose 85
    // percent font height reaches 20 pixels. If no size up to 4000 does, the label size stays as
    // read.
    const int32_t pictureHeight = m_doc.TwipsToLayoutPixels(picture->Format.Height);
    for (int32_t i = FirstPictureBulletStep; i <= LastPictureBulletStep; ++i) {
        const int32_t size = 2 * i;
        // Font heights come negative, as font requests take them.
        const int32_t bulletHeight =
            std::abs(m_doc.FontHeightPixels(PercentOf(size, BulletHeightPercent)));
        if (bulletHeight >= pictureHeight) {
            level.CharFormat[TCharAttr::Size] = size;
            break;
        }
    }
}

// Two modes: label-alignment gives absolute indents, while the older mode builds a relative indent
// from the label's width and the spacing.
void TOdtReader::ReadOdfListLevelProperties(const TXML& element, TListLevel& level)
{
    if (element.Attr("text:list-level-position-and-space-mode") == "label-alignment") {
        const TXML& alignment = element.FindChild("style:list-level-label-alignment");
        const std::string_view follower = alignment.Attr("text:label-followed-by");
        // Other follower values, such as a tab, leave Follow as it was.
        if (follower == "nothing")
            level.Follow = lfNothing;
        else if (follower == "space")
            level.Follow = lfSpace;
        const std::string_view align = alignment.Attr("text:label-alignment");
        // Start alignment, or none given, keeps the level's NumberAlignment; only center and right
        // set it, to 1 and 2.
        if (align == "center")
            level.NumberAlignment = 1;
        else if (align == "right")
            level.NumberAlignment = 2;
        // In this mode the indents are absolute and RelativeIndent is not touched.
        if (alignment.HasAttr("fo:margin-left"))
            level.ParFormat[TParAttr::LeftIndent] =
                OdfLengthToTwips(alignment.Attr("fo:margin-left"));
        if (alignment.HasAttr("fo:text-indent"))
            level.ParFormat[TParAttr::FirstIndent] =
                OdfLengthToTwips(alignment.Attr("fo:text-indent"));
        return;
    }
    // The older mode: the label's width and the space before it make the indent, counted
    // from the paragraph's own.
    int32_t labelWidth = 0;
    // The label width counts only for end-aligned labels. Example: min-label-width 720 and
    // min-label-distance 144 with space-before 360, all in twips, give a relative left indent of
    // 1224.
    if (element.Attr("fo:text-align") == "end") {
        if (element.HasAttr("text:min-label-width"))
            labelWidth += OdfLengthToTwips(element.Attr("text:min-label-width"));
        if (element.HasAttr("text:min-label-distance"))
            labelWidth += OdfLengthToTwips(element.Attr("text:min-label-distance"));
    }
    const int32_t spaceBefore = element.HasAttr("text:space-before")
                                    ? OdfLengthToTwips(element.Attr("text:space-before"))
                                    : 0;
    // When all three are zero or absent, the level keeps any left indent from its text style and
    // RelativeIndent is not set.
    if (labelWidth != 0 || spaceBefore != 0) {
        level.ParFormat[TParAttr::LeftIndent] = ClampImportLength(labelWidth + spaceBefore);
        level.RelativeIndent = 1;
    }
    // A set left indent, from either mode or from the text style, always puts a space after the
    // label. Otherwise a level text that is empty or ends in a space gets nothing after it.
    if (IsSet(level.ParFormat[TParAttr::LeftIndent]))
        level.Follow = lfSpace;
    else
        level.Follow =
            level.LevelText.empty() || level.LevelText.back() == u' ' ? lfNothing : lfSpace;
}

// --- The outline style ---------------------------------------------------------------------

void TOdtReader::ReadOdtOutlineStyle()
{
    // Only the outline style among the common styles of the styles part is read; if there is none,
    // or the list limit has been reached, headings stay unnumbered.
    const TXML& outline = m_stylesRoot->FindChild("office:styles").FindChild("text:outline-style");
    if (outline.IsEmpty() || m_doc.ListTable.LastId() >= MaxOdtLists)
        return;
    auto made = std::make_unique<TAutoList>();
    ReadOdtListLevelStyles(*made, outline);
    const int32_t listId = m_doc.ListTable.Add(std::move(made));
    const TAutoList& list = *m_doc.ListById(listId);
    // Without a style list the outline list is still added, but no paragraph takes it through a
    // style.
    if (!m_doc.Styles)
        return;
    // Headings take the outline list through their styles.
    TStyleList& styles = *m_doc.Styles;
    for (int32_t i = 0; i < styles.Count(); ++i) {
        TStyle& style = styles[i];
        const int32_t outlineLevel = style.ParDiffs[TParAttr::OutlineLevel];
        // Levels 0 to 8 take the outline list at the same level; negative levels and those from
        // BodyTextLevel up are skipped.
        if (outlineLevel < 0 || outlineLevel >= BodyTextLevel)
            continue;
        style.ParDiffs[TParAttr::List] = listId;
        style.ParDiffs[TParAttr::ListLevel] = outlineLevel;
        const TParFormat& levelFormat = list.Levels[static_cast<size_t>(outlineLevel)].ParFormat;
        // Only the level indents that are set are copied, and only into ResolvedParFormat; the
        // style's ParDiffs do not get them.
        for (TParAttr indent : { TParAttr::LeftIndent, TParAttr::FirstIndent }) {
            if (IsSet(levelFormat[indent]))
                style.ResolvedParFormat[indent] = levelFormat[indent];
        }
    }
}
