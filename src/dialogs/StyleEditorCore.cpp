/*
 * Implements the style editor's rules on a working copy of a style, apart from its widgets. The
 * constructor builds the sorted based-on and next-style choices, and the setters and format
 * buttons write into the working style. The font, paragraph, tabs and list buttons edit a copy of
 * the style's format differences through the dialog services and store the result only when the
 * dialog returns true. CheckOk runs the name checks and then the hot-key checks, and it stops at
 * the first refusal. RunStyleEditorSession ties this together: it backs up the document's lists,
 * runs the dialog on a copy of the style, and then either assigns the copy back or restores the
 * lists.
 */
#include "dialogs/StyleEditorCore.h"

#include "commands/FormattingDialogServices.h"
#include "commands/HotKeys.h"
#include "commands/ParagraphDialogServices.h"
#include "dialogs/HotKeyLists.h"
#include "foundation/MessageDialog.h"
#include "model/AutoList.h"
#include "model/Doc.h"
#include "model/ListFormatDialog.h"
#include "model/ListSupport.h"
#include "model/Style.h"
#include "model/StyleList.h"
#include "platform/TextCollation.h"

#include <algorithm>

namespace {

constexpr int32_t FontDialogHelpTopic = 14000;
constexpr int32_t ParagraphDialogHelpTopic = 15000;
// Both format dialogs may leave every field unset: a style sets only some.
constexpr uint8_t PartialFormat = 1;
// The paragraph dialog keeps the outline level of a heading style.
constexpr uint8_t OutlineLevelLocked = 2;
// The list dialog offers its gallery and names the style in its preview.
constexpr int32_t StyleListFlags = 3;
// The Tabs dialog selects its first stop.
constexpr int32_t NoTabPreset = NotSet;

// Used by OtherStyleNamed to find duplicates; both names are compared in their wide form.
bool SameName(const std::string& a, const std::string& b)
{
    return SameTextLocale(StyleNameToWide(a), StyleNameToWide(b));
}

// Orders choices by locale, ignoring letter case, and breaks ties by style index so the order is
// stable. For example, "Body" at index 3 and "body" at index 7 compare equal, so index 3 comes
// first.
bool ChoiceBefore(const TStyleChoice& a, const TStyleChoice& b)
{
    const int32_t order =
        CompareTextLocale(StyleNameToWide(a.Text), StyleNameToWide(b.Text), TLetterCase::Ignore);
    return order != 0 ? order < 0 : a.Value < b.Value;
}

// Linear search that returns the first entry with the value. It returns -1 when the value is not
// offered, for example when the based-on value is the style's own index, which is left out of the
// based-on choices.
int32_t PositionOf(const std::vector<TStyleChoice>& choices, int32_t value)
{
    const auto found = std::find_if(choices.begin(), choices.end(),
                                    [value](const TStyleChoice& c) { return c.Value == value; });
    return found == choices.end() ? -1 : static_cast<int32_t>(found - choices.begin());
}

void RefuseHotKey(const std::string& format, std::initializer_list<std::string_view> args)
{
    ShowInformation(FormatMessageText(format, args));
}

} // namespace

// m_openedHotKey keeps the key the style came with, so that CheckOk can put it back when it
// refuses a new key.
TStyleEditorCore::TStyleEditorCore(TStyle& style, TStyleList& list, int32_t index, int32_t flags)
    : m_style(style), m_list(list), m_index(index), m_flags(flags),
      m_openedHotKey(static_cast<uint32_t>(style.HotKey))
{
    if (!m_style.Owner)
        m_style.Owner = &m_list;
    // A new style's index equals Count(), so it is outside the list and has no derived styles to
    // collect.
    if (m_index >= 0 && m_index < m_list.Count())
        m_list.CollectDerived(m_index, m_derived, TRecursive::Yes);
    m_basedOnChoices.push_back({ "(None)", -1 });
    // The style's own index is skipped, so a style is never offered as its own base. With three
    // styles and index 1, the box holds "(None)" followed by styles 0 and 2 in sorted order.
    for (int32_t i = 0; i < m_list.Count(); ++i) {
        if (i != m_index)
            m_basedOnChoices.push_back({ m_list[i].DisplayName, i });
    }
    // Sorting starts after the first entry so that "(None)" stays at the top.
    std::sort(m_basedOnChoices.begin() + 1, m_basedOnChoices.end(), ChoiceBefore);
    BuildNextChoices();
}

// Rebuilt from scratch on each rename. The style's own entry uses the working display name,
// because m_list[m_index] still holds the name the style had when the editor opened.
void TStyleEditorCore::BuildNextChoices()
{
    m_nextChoices.clear();
    for (int32_t i = 0; i < m_list.Count(); ++i)
        m_nextChoices.push_back({ i == m_index ? m_style.DisplayName : m_list[i].DisplayName, i });
    // A new style is not in the list yet, but it may be its own next style.
    if (m_index >= m_list.Count())
        m_nextChoices.push_back({ m_style.DisplayName, m_index });
    std::sort(m_nextChoices.begin(), m_nextChoices.end(), ChoiceBefore);
}

std::string TStyleEditorCore::Caption() const
{
    return (m_flags & esNewStyle) != 0 ? "New Style" : "Edit Style";
}

bool TStyleEditorCore::NameEditable() const
{
    // A negative BuiltInType marks a style of the user's own.
    return m_style.BuiltInType < 0 || (m_flags & esBuiltInNameEditable) != 0;
}

int32_t TStyleEditorCore::BasedOnPosition() const
{
    return PositionOf(m_basedOnChoices, m_style.BasedOn);
}

int32_t TStyleEditorCore::NextStylePosition() const
{
    return PositionOf(m_nextChoices, m_style.NextStyle);
}

std::string TStyleEditorCore::Description() const
{
    return DescribeStyle(m_style, true);
}

void TStyleEditorCore::SetName(const std::string& name)
{
    // Both fields take the text, and the next-style box is re-sorted so the own entry moves to its
    // new place.
    m_style.Name = name;
    m_style.DisplayName = name;
    BuildNextChoices();
}

bool TStyleEditorCore::SetBasedOn(int32_t value)
{
    // Choosing the style itself or any style derived from it would make the base chain loop back,
    // so these are refused. The value -1 ("(None)") always passes.
    const bool derived =
        value >= 0 && (value == m_index ||
                       std::find(m_derived.begin(), m_derived.end(), value) != m_derived.end());
    if (derived) {
        const std::string name = StyleNameToUtf8(m_style.DisplayName);
        // The message names the derived style first, then this style twice.
        ShowInformation(FormatMessageText(
            "Style \"%s\" is derived from style \"%s\" and cannot be specified as base style "
            "for style \"%s\".",
            { StyleNameToUtf8(m_list[value].DisplayName), name, name }));
        return false;
    }
    m_style.BasedOn = value;
    return true;
}

void TStyleEditorCore::SetNextStyle(int32_t value)
{
    m_style.NextStyle = value;
}

void TStyleEditorCore::SetHotKey(uint32_t key)
{
    m_style.HotKey = static_cast<int32_t>(key);
}

// --- The format buttons ------------------------------------------------------------------

bool TStyleEditorCore::CanEditFont()
{
    return GetFormattingDialogServices().HasFontFormatDialog();
}

bool TStyleEditorCore::CanEditParagraph()
{
    return GetParagraphDialogServices().HasParagraphFormatDialog();
}

bool TStyleEditorCore::CanEditTabs()
{
    return GetFormattingDialogServices().HasTabsDialog();
}

bool TStyleEditorCore::CanEditList()
{
    return HasListFormatEditor();
}

bool TStyleEditorCore::EditFont()
{
    // The dialog works on a copy, so a cancel leaves CharDiffs untouched.
    TCharFormat format = m_style.CharDiffs;
    if (!GetFormattingDialogServices().ShowFontFormatDialog(format, PartialFormat,
                                                            FontDialogHelpTopic))
        return false;
    // A style's language is the document's business, not the style's.
    format[TCharAttr::Language] = NotSet;
    m_style.CharDiffs = format;
    return true;
}

bool TStyleEditorCore::EditParagraph()
{
    TDoc* doc = m_list.Owner;
    // A style list without a document gets default page parameters.
    const TPageParams page = doc ? doc->GetPageParams() : TPageParams {};
    TParFormat format = m_style.ParDiffs;
    // Heading styles also pass the flag that locks their outline level.
    const uint8_t flags = PartialFormat | (IsHeadingStyleType(m_style) ? OutlineLevelLocked : 0);
    if (!GetParagraphDialogServices().ShowParagraphFormatDialog(format, page, flags,
                                                                ParagraphDialogHelpTopic))
        return false;
    m_style.ParDiffs = format;
    return true;
}

bool TStyleEditorCore::EditTabs()
{
    const TDoc* doc = m_list.Owner;
    const int32_t table = m_style.ParDiffs[TParAttr::TabTable];
    // Without a document the default interval is 720. A tab table of NotSet goes to the dialog as
    // -1, and a -1 coming back is stored as NotSet again.
    TTabsDialogRecord record { .DefaultTabInterval = doc ? doc->DefaultTabStop : 720,
                               .TabTableIndex = table == NotSet ? -1 : table,
                               .DefaultHidden = true };
    if (!GetFormattingDialogServices().ShowTabsDialog(NoTabPreset, record))
        return false;
    m_style.ParDiffs[TParAttr::TabTable] =
        record.TabTableIndex == -1 ? NotSet : record.TabTableIndex;
    return true;
}

bool TStyleEditorCore::EditList()
{
    TDoc* doc = m_list.Owner;
    // The list is kept with the document: a loose style list has none to offer or keep.
    if (!doc)
        return false;
    TListFormatRequest request;
    // The current list is copied, so that changes made in the dialog do not touch the document's
    // list.
    const TAutoList* current =
        m_style.HasList() ? doc->ListById(m_style.ParDiffs[TParAttr::List]) : nullptr;
    if (current) {
        request.List = std::make_unique<TAutoList>();
        request.List->Assign(*current);
    }
    int32_t level = m_style.ParDiffs[TParAttr::ListLevel];
    // Without a list level, heading styles take BuiltInType minus one. Other styles take their
    // outline level when it lies in 0..ListLevelCount-1, and level 0 otherwise. For example,
    // outline level NotSet gives level 0.
    if (level == NotSet) {
        const int32_t outline = m_style.ParDiffs[TParAttr::OutlineLevel];
        level = IsHeadingStyleType(m_style) ? m_style.BuiltInType - 1
                : outline != NotSet && outline >= 0 && outline < ListLevelCount ? outline
                                                                                : 0;
    }
    request.Level = level;
    request.Document = doc;
    request.Caption = "List";
    request.Preview.PreviewStyle = &m_style;
    request.Preview.PreviewStyleIndex = m_index;
    request.Flags = StyleListFlags;
    // Copies of every list of the document are offered as the gallery.
    ForEachDocList(*doc, [&request](const TAutoList& list) {
        auto copy = std::make_unique<TAutoList>();
        copy->Assign(list);
        request.Choices.push_back(std::move(copy));
    });
    if (!EditListFormat(request))
        return false;
    // When no list was chosen, the style's list is set to 0 and its level to NotSet.
    if (!request.List) {
        m_style.ParDiffs[TParAttr::List] = 0;
        m_style.ParDiffs[TParAttr::ListLevel] = NotSet;
        return true;
    }
    // The style keeps its list when the dialog left it as it was; any other list joins
    // the document's definitions, so that paragraphs of other lists do not change.
    // A list other styles use, chosen unchanged, is shared with them.
    const TAutoList* associated = doc->ListById(request.AssociatedListId);
    // Tried in order: the style's own list if it is unchanged, then the associated list if it is
    // unchanged, and otherwise a new entry in the document's list table, whose id the style takes.
    const int32_t chosen = current && AutoListsEqual(*current, *request.List, 0) ? current->Id
                           : associated && AutoListsEqual(*associated, *request.List, 0)
                               ? associated->Id
                               : doc->ListTable.Add(std::move(request.List));
    m_style.ParDiffs[TParAttr::List] = chosen;
    // The returned level is clamped into the valid range of levels.
    m_style.ParDiffs[TParAttr::ListLevel] = std::clamp(request.Level, 0, ListLevelCount - 1);
    return true;
}

// --- OK ----------------------------------------------------------------------------------------

int32_t TStyleEditorCore::OtherStyleNamed(const std::string& name, bool stored) const
{
    for (int32_t i = 0; i < m_list.Count(); ++i) {
        // stored selects whether the Name or the DisplayName fields are compared; the edited style
        // itself is skipped.
        if (i != m_index && SameName(stored ? m_list[i].Name : m_list[i].DisplayName, name))
            return i;
    }
    return -1;
}

// The name is checked first: it must not be blank, it must not be too long, and it must not repeat
// another display name or stored name. Name refusals leave HotKey as it is.
TStyleEditorCheck TStyleEditorCore::CheckOk(uint32_t key, THotKeyEditor& hotKeys,
                                            const std::function<void()>& commandKeyReleased)
{
    const std::string& name = m_style.DisplayName;
    if (name.empty()) {
        ShowInformation("Style name cannot be blank.");
        return TStyleEditorCheck::NameRefused;
    }
    // Length is counted in wide characters, not UTF-8 bytes, so a name of 255 non-ASCII letters
    // passes.
    if (StyleNameToWide(name).size() > static_cast<size_t>(MaxStyleNameLength)) {
        ShowInformation(FillPlaceholder("Style name cannot be longer than %d characters.", "%d",
                                        std::to_string(MaxStyleNameLength)));
        return TStyleEditorCheck::NameRefused;
    }
    constexpr const char* Present =
        "Style \"%s\" is already present in the style list being edited.";
    if (OtherStyleNamed(name, false) >= 0) {
        ShowInformation(FormatMessageText(Present, { StyleNameToUtf8(name) }));
        return TStyleEditorCheck::NameRefused;
    }
    // The message shows the stored name with the other style's display name in parentheses.
    if (const int32_t other = OtherStyleNamed(m_style.Name, true); other >= 0) {
        ShowInformation(FormatMessageText(
            Present, { StyleNameToUtf8(m_style.Name + "(" + m_list[other].DisplayName + ")") }));
        return TStyleEditorCheck::NameRefused;
    }

    // Key 0 means no hot key, and every hot-key check is skipped.
    if (key != 0) {
        const std::string keyText = THotKeyManager::KeyToText(key);
        bool refused = false;
        if (IsReservedHotKey(key)) {
            RefuseHotKey("The \"%s\" hot key is reserved. Please choose another hot key.",
                         { keyText });
            refused = true;
        } else if (const int32_t other =
                       [&] {
                           // Looks for another style of this list that already holds the key; the
                           // edited style's own key is ignored.
                           for (int32_t i = 0; i < m_list.Count(); ++i) {
                               if (i != m_index && static_cast<uint32_t>(m_list[i].HotKey) == key)
                                   return i;
                           }
                           return -1;
                       }();
                   other >= 0) {
            RefuseHotKey("The \"%s\" hot key is already assigned to style \"%s\" in the style "
                         "list being edited.",
                         { keyText, StyleNameToUtf8(m_list[other].DisplayName) });
            refused = true;
        } else if (const THotKeyOwner owner = hotKeys.FindOwner(key);
                   owner.Kind != THotKeyOwnerKind::None) {
            const std::string question = FormatMessageText(
                "The \"%s\" hot key is already assigned to the \"%s\" command.\rWould you like "
                "to reassign this hot key to style \"%s\"?",
                { keyText, owner.Text, StyleNameToUtf8(name) });
            // Only a Yes takes the key from its current owner; any other answer refuses it.
            if (MessageDialog(question, mtConfirm, ButtonSet({ mbYes, mbNo })) == mrYes) {
                hotKeys.TakeFromOwner(owner, key);
                // The callback runs only when the key came from a command, not from any other kind
                // of owner.
                if (owner.Kind == THotKeyOwnerKind::Command && commandKeyReleased)
                    commandKeyReleased();
            } else {
                refused = true;
            }
        }
        if (refused) {
            // On a refusal the style gets back the key it opened with, as
            // TStyleEditorCheck::HotKeyRefused promises.
            m_style.HotKey = static_cast<int32_t>(m_openedHotKey);
            return TStyleEditorCheck::HotKeyRefused;
        }
    }
    m_style.HotKey = static_cast<int32_t>(key);
    return TStyleEditorCheck::Accepted;
}

// --- The session -------------------------------------------------------------------------------

TListLevelsBackup::TListLevelsBackup(TStyleList& list) : m_list(list)
{
    // Without a document there is nothing to copy, and Restore will do nothing either.
    TDoc* doc = m_list.Owner;
    if (!doc)
        return;
    // Ids run from 1 to LastId(); ids without a list are skipped.
    for (int32_t id = 1; id <= doc->ListTable.LastId(); ++id) {
        if (const TAutoList* source = doc->ListById(id)) {
            auto copy = std::make_unique<TAutoList>();
            copy->Assign(*source);
            m_copies.emplace_back(id, std::move(copy));
        }
    }
}

TListLevelsBackup::~TListLevelsBackup() = default;

void TListLevelsBackup::Restore()
{
    TDoc* doc = m_list.Owner;
    if (!doc)
        return;
    // Only lists whose id still exists are reassigned. Lists added after the backup are left as
    // they are, and the copies are kept, so Restore can run more than once.
    for (const auto& [id, copy] : m_copies) {
        if (TAutoList* list = doc->ListById(id))
            list->Assign(*copy);
    }
}

bool RunStyleEditorSession(TStyle& style, const std::function<bool(TStyle& working)>& runDialog)
{
    // A style without a list owner is refused before any dialog runs.
    TStyleList* list = style.Owner;
    if (!list)
        return false;
    // The backup is taken before the dialog, so that list levels changed through the List button
    // can be put back on cancel.
    TListLevelsBackup backup(*list);
    TStyle working(list, style);
    if (!runDialog(working)) {
        backup.Restore();
        return false;
    }
    // The caller's style changes only after runDialog returns true.
    style.Assign(working);
    return true;
}
