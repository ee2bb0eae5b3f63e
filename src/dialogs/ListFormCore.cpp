/*
 * Implements the windowless rules of a list format dialog. Free functions edit one list level's
 * indents, start number, number style and level text; a level's own number is stored in its text
 * as the character whose code equals the level index. TListFormState keeps three working lists,
 * one per kind, and a current kind that may also be "no list" or "mixed"; TakeResult hands the
 * current one out on OK. Level memories keep the last bulleted and last numbered form of each
 * outline level, so switching a level's type swaps the two forms. TListFormGallery builds the
 * entries of the List Gallery or style-controlled tab from a TGalleryAccess and the state, checks
 * a command's enabled state before Execute runs it, and asks a TListFormHost for confirmations and
 * nested dialogs.
 */
#include "dialogs/ListFormCore.h"

#include "foundation/CharClasses.h"
#include "foundation/MessageDialog.h"
#include "foundation/MulDiv.h"
#include "foundation/OptionalMessages.h"
#include "foundation/Options.h"
#include "io/ListGallery.h"
#include "model/Doc.h"
#include "model/Style.h"
#include "model/StyleList.h"

#include <algorithm>
#include <utility>

namespace {

// The caution after a style is associated with a list other styles use.
constexpr int32_t AssociateStyleMessage = 35;

// Unset indents read as 0 so that the two indents can be added into positions.
int32_t IndentOrZero(int32_t value)
{
    return value == NotSet ? 0 : value;
}

// The last characters of a level text that a level's number goes before: a separator
// that is no number of any level.
bool IsTrailingSeparator(char16_t code)
{
    // Codes 0 to 8 are level number placeholders, so the range starts at 9 to keep them from
    // counting as a trailing separator; codes above 255 are excluded because the separator table
    // is indexed by a byte.
    return code >= 9 && code <= 255 && IsWordSeparator(static_cast<uint8_t>(code));
}

// The character before a final separator, for which the table decides alone: numbers of
// levels 3 to 9 count as separators, those of levels 1 and 2 do not.
bool IsSeparatorBefore(char16_t code)
{
    return code <= 255 && IsWordSeparator(static_cast<uint8_t>(code));
}

void InsertOwnNumber(std::u16string& text, int32_t ownLevel)
{
    const auto own = static_cast<char16_t>(ownLevel);
    const size_t n = text.size();
    // Empty text gets just the number. One character that is a trailing separator gets the number
    // in front of it. With two or more characters, the one before the last must also be a
    // separator. Otherwise the number is appended at the end.
    const bool beforeLast =
        n > 0 && IsTrailingSeparator(text[n - 1]) && (n == 1 || IsSeparatorBefore(text[n - 2]));
    text.insert(beforeLast ? n - 1 : n, 1, own);
}

// Looks for the placeholder anywhere in the text, not only where InsertOwnNumber would put it.
bool HasOwnNumber(const TListLevel& level, int32_t ownLevel)
{
    return level.LevelText.find(static_cast<char16_t>(ownLevel)) != std::u16string::npos;
}

// With a document, AssignToDoc ties the copy to that document. Without one, a plain Assign is
// used; the state's constructor does this for the numbered kind.
std::unique_ptr<TAutoList> CopyList(const TAutoList& list, TDoc* pictureHome)
{
    auto copy = std::make_unique<TAutoList>();
    if (pictureHome)
        copy->AssignToDoc(list, *pictureHome);
    else
        copy->Assign(list);
    return copy;
}

// A working list for a kind that has no gallery list: one plain level of that kind.
std::unique_ptr<TAutoList> PlainList(int32_t kind)
{
    auto list = std::make_unique<TAutoList>();
    // Only an outline list edits all its levels; the others are single-level, so EditedLevelIndex
    // keeps them on level 0.
    list->SingleLevel = kind == glOutline ? 0 : 1;
    for (int32_t i = 0; i < ListLevelCount; ++i) {
        TListLevel& level = list->Levels[static_cast<size_t>(i)];
        level.NumberingType = kind == glBulleted ? FirstBulletType : 0;
        // A numbered level i reads as its own placeholder followed by '.'. For example, level 2 is
        // the code-2 character then ".". Every bullet level gets U+2022 with the first bullet
        // numbering type.
        level.LevelText = kind == glBulleted ? std::u16string(1, u'\u2022')
                                             : std::u16string { static_cast<char16_t>(i), u'.' };
    }
    return list;
}

// Widens each byte, taken as unsigned, to one UTF-16 unit; here it only receives the decimal
// digits from std::to_string.
std::u16string Utf16(const std::string& text)
{
    std::u16string out;
    for (const char c : text)
        out.push_back(static_cast<unsigned char>(c));
    return out;
}

} // namespace

// --- One level ------------------------------------------------------------------------

int32_t LabelPosition(const TListLevel& level)
{
    // Example: left indent 720 and first-line indent -360 give a label at 360 and text at 720.
    return IndentOrZero(level.ParFormat[TParAttr::LeftIndent]) +
           IndentOrZero(level.ParFormat[TParAttr::FirstIndent]);
}

int32_t TextPosition(const TListLevel& level)
{
    return IndentOrZero(level.ParFormat[TParAttr::LeftIndent]);
}

void SetLabelPosition(TListLevel& level, int32_t twips)
{
    // The left indent is written back so that an unset value becomes an explicit 0. The first-line
    // indent then carries the difference. Example: left 720, label moved to 180, so the first
    // indent becomes -540.
    const int32_t left = TextPosition(level);
    level.ParFormat[TParAttr::LeftIndent] = left;
    level.ParFormat[TParAttr::FirstIndent] = twips - left;
}

void SetTextPosition(TListLevel& level, int32_t twips)
{
    // The label must be read before the left indent changes, because it is derived from it.
    // Example: label 360, text moved to 1080, so left becomes 1080 and first becomes -720.
    const int32_t label = LabelPosition(level);
    level.ParFormat[TParAttr::LeftIndent] = twips;
    level.ParFormat[TParAttr::FirstIndent] = label - twips;
}

int32_t MinimumStartNumber(int32_t type)
{
    return type >= 1 && type <= 7 ? 1 : 0;
}

void SetStartNumber(TListLevel& level, int32_t value)
{
    // Example: type 1 with value 0 becomes 1; values above MaxStartNumber are cut to 32767.
    level.StartNumber = std::clamp(value, MinimumStartNumber(level.NumberingType), MaxStartNumber);
}

void SetNumberStyle(TListLevel& level, int32_t ownLevel, int32_t type)
{
    level.NumberingType = type;
    std::u16string& text = level.LevelText;
    // std::erase removes every copy of the own placeholder. For any other style the number is
    // inserted only when absent, so switching styles repeatedly never duplicates it.
    if (type == NoneNumberStyle)
        std::erase(text, static_cast<char16_t>(ownLevel));
    else if (!HasOwnNumber(level, ownLevel))
        InsertOwnNumber(text, ownLevel);
    // Re-clamps the start number for the new type; for example, a start of 0 under type 0 becomes
    // 1 after switching to type 1.
    if (type != NoneNumberStyle)
        SetStartNumber(level, level.StartNumber);
}

void SetLevelText(TListLevel& level, int32_t ownLevel, std::u16string text)
{
    level.LevelText = std::move(text);
    // Only the loss of the own number is acted on here; a text that regains it keeps its type, and
    // InsertLevelNumber handles that direction.
    if (!HasOwnNumber(level, ownLevel) && level.NumberingType != NoneNumberStyle)
        level.NumberingType = NoneNumberStyle;
}

void InsertLevelNumber(TListLevel& level, int32_t ownLevel, int32_t k, int32_t& caret)
{
    std::u16string& text = level.LevelText;
    const auto code = static_cast<char16_t>(k);
    // The caret is clamped to the text length first, so the insert position is always in range.
    caret = std::clamp(caret, 0, static_cast<int32_t>(text.size()));
    // The number of level k is moved, not duplicated. Example: text [0,'.',1], caret 3, k = 0. The
    // 0 at index 0 is erased, leaving the caret at 2. The 0 is then inserted at 2, giving
    // ['.',1,0] with the caret at 3.
    if (const size_t at = text.find(code); at != std::u16string::npos) {
        text.erase(at, 1);
        if (static_cast<int32_t>(at) < caret)
            --caret;
    }
    text.insert(static_cast<size_t>(caret), 1, code);
    ++caret;
    // When the own number is back in a "(None)" level, the level returns to type 0 and its start
    // number is re-clamped.
    if (HasOwnNumber(level, ownLevel) && level.NumberingType == NoneNumberStyle) {
        level.NumberingType = 0;
        SetStartNumber(level, level.StartNumber);
    }
}

int32_t LevelTextCaret(const TListLevel& level, int32_t ownLevel)
{
    const size_t at = level.LevelText.find(static_cast<char16_t>(ownLevel));
    // An absent own number puts the caret at the start.
    return at == std::u16string::npos ? 0 : static_cast<int32_t>(at);
}

std::vector<TNumberStyleItem> NumberStyleItems(TDoc* doc, int32_t paragraph)
{
    std::vector<TNumberStyleItem> items {
        { u"(None)", NoneNumberStyle }, { u"1, 2, 3, ...", 0 }, { u"I, II, III, ...", 1 },
        { u"i, ii, iii, ...", 2 },      { u"A, B, C, ...", 3 }, { u"a, b, c, ...", 4 },
    };
    // Types 5 to 7 are rendered by the document at the given paragraph. Without a document they
    // fall back to plain digits, so each reads "1, 2, 3, ...".
    for (int32_t type = 5; type <= 7; ++type) {
        std::u16string text;
        for (int32_t n = 1; n <= 3; ++n) {
            text += doc ? FormatNumberByType(*doc, paragraph, n, type) : Utf16(std::to_string(n));
            text += u", ";
        }
        items.push_back({ text + u"...", type });
    }
    // Item order fixes the indices NumberStyleIndex returns: "(None)" is 0 and type 0 is 1.
    items.push_back({ u"01, 02, 03, ...", 22 });
    return items;
}

int32_t NumberStyleIndex(const std::vector<TNumberStyleItem>& items, int32_t type)
{
    const auto it = std::ranges::find(items, type, &TNumberStyleItem::Type);
    // The first item with the type wins; -1 when none matches.
    return it == items.end() ? -1 : static_cast<int32_t>(it - items.begin());
}

int32_t PictureSizeHolding(int32_t pictureHeightPixels,
                           const std::function<int32_t(int32_t halfPoints)>& fontHeightPixels)
{
    // A label's picture fills 85 % of the line's font height.
    constexpr int32_t PictureShare = 85;
    // Walks the point sizes upward; 2 * points converts to half points, of which 85 % is measured.
    // For 10 points, 85 % of 20 half points is passed to fontHeightPixels.
    for (int32_t points = MinPictureSizePoints; points <= MaxPictureSizePoints; ++points)
        if (fontHeightPixels(PercentOf(2 * points, PictureShare)) >= pictureHeightPixels)
            return points;
    // Reached when even the largest size is too small for the picture.
    return MaxPictureSizePoints;
}

// --- Level memories -------------------------------------------------------------------

TLevelMemories GalleryLevelMemories()
{
    TLevelMemories memories;
    // The true and false arguments fetch the bulleted and numbered gallery formats. A missing one
    // falls back to a plain list; the numbered fallback is the plain outline list.
    if (const std::unique_ptr<TAutoList> bullets = GetGalleryListFormat(true))
        memories.Bulleted = bullets->Levels;
    else
        memories.Bulleted = PlainList(glBulleted)->Levels;
    if (const std::unique_ptr<TAutoList> numbers = GetGalleryListFormat(false))
        memories.Numbered = numbers->Levels;
    else
        memories.Numbered = PlainList(glOutline)->Levels;
    return memories;
}

void RememberLevels(TLevelMemories& memories, const TAutoList& outline)
{
    for (int32_t i = 0; i < ListLevelCount; ++i) {
        const auto at = static_cast<size_t>(i);
        (outline.LevelIsBullet(i) ? memories.Bulleted : memories.Numbered)[at] = outline.Levels[at];
    }
}

void SwitchLevelType(TAutoList& list, int32_t level, bool toBullet, TLevelMemories& memories)
{
    // Does nothing for an out-of-range level or when the level already has the requested type.
    if (level < 0 || level >= ListLevelCount || list.LevelIsBullet(level) == toBullet)
        return;
    const auto at = static_cast<size_t>(level);
    auto& store = toBullet ? memories.Numbered : memories.Bulleted;
    const auto& load = toBullet ? memories.Bulleted : memories.Numbered;
    // The current form is stored before the remembered one is loaded, so switching back restores
    // any edits. Example: numbered level 3 switched to bullet saves into Numbered[3] and loads
    // Bulleted[3].
    store[at] = list.Levels[at];
    list.Levels[at] = load[at];
}

// --- Apply choice and notes -----------------------------------------------------------

TApplyChoiceSetup ApplyChoiceSetup(bool hasSelection, bool listOfStyle, bool selectionCoversList)
{
    TApplyChoiceSetup setup;
    // The second item is the whole list, matching ApplyWholeListItem.
    setup.Items = { hasSelection ? "selected paragraphs" : "current paragraph", "whole list" };
    // For a style's list the choice is fixed on the paragraphs item. For a selection covering the
    // whole list it is fixed on the whole list. Otherwise it is enabled and starts on the
    // selection when there is one, else on the whole list.
    if (listOfStyle) {
        setup.Index = 0;
        setup.Enabled = false;
    } else if (selectionCoversList) {
        setup.Index = ApplyWholeListItem;
        setup.Enabled = false;
    } else {
        setup.Index = hasSelection ? 0 : ApplyWholeListItem;
    }
    return setup;
}

const char* ListFormNote(bool mixed, bool styleEdited, bool hasStyleControlledLists)
{
    // The note is chosen in order: a mixed selection first, then no edited style, then by whether
    // style-controlled lists exist. '\r' marks the line breaks.
    if (mixed)
        return "The document selection contains multiple lists or a mix of lists\rand unlisted "
               "text.\r\r\rIf desired, you can define a list format manually.\rPlease, click "
               "the relevant tab above.\r\r\rYou can also load a preset list format from the "
               "Pelorind List Gallery below.";
    if (!styleEdited)
        return "The current specification is \"no list\".\r\r\rIf desired, you can define a "
               "list format manually.\rPlease, click the relevant tab above.\r\r\rYou can "
               "also load a preset list format from the Pelorind List Gallery below.";
    if (!hasStyleControlledLists)
        return "This style currently has no list-formatting properties.\r\rList-formatting "
               "properties can be specified for this style in two ways:\r\r\r1) Click the "
               "relevant tab above and specify the desired properties manually.\r\r\r2) Load "
               "a preset list format from the Pelorind List Gallery below.";
    return "This style currently has no list-formatting properties.\rList-formatting "
           "properties can be specified for this style in three ways:\r\r1) Click the "
           "relevant tab above and specify the desired properties manually.\r\r2) Load a "
           "preset list format from the Pelorind List Gallery below.\r\r3) Choose a list "
           "format from the \"Style-controlled list formats\" available below and associate "
           "it with the current style. From now on, the list-formatting properties of the "
           "current style will automatically be used in combination with those of any other "
           "style(s) already associated with the chosen list format.";
}

// --- The dialog's state -----------------------------------------------------------------

TListFormState::TListFormState(const TSetup& setup)
    : m_flags(setup.Flags), m_memories(setup.Memories)
{
    // The incoming list's kind is clamped to 0-2; -1 stands for no incoming list.
    const int32_t incomingKind = setup.List ? std::clamp(setup.List->Kind(), 0, 2) : -1;
    for (int32_t kind = 0; kind < 3; ++kind) {
        // The incoming list fills its own kind's slot and the gallery defaults fill the others. A
        // kind with neither gets a plain list, so every slot holds a list after construction.
        const TAutoList* source =
            kind == incomingKind ? setup.List : setup.Defaults[static_cast<size_t>(kind)];
        // The numbered copy keeps no pictures: a numbered list has none to show.
        m_working[static_cast<size_t>(kind)] =
            source ? CopyList(*source, kind == glNumbered ? nullptr : setup.Document)
                   : PlainList(kind);
    }
    // A mixed selection overrides the kind, so CurrentList is nullptr. With no current list, the
    // apply choice bit is cleared.
    m_current = setup.Mixed ? MixedMarker : incomingKind;
    if (m_current < 0)
        m_flags &= ~lfApplyChoice;
    // The start level and the current level both begin at the requested level, clamped to 0-8.
    m_startLevel = m_currentLevel = std::clamp(setup.Level, 0, ListLevelCount - 1);
    // An incoming outline seeds the level memories, so type switches start from its own levels.
    if (incomingKind == glOutline)
        RememberLevels(m_memories, *setup.List);
}

std::vector<int32_t> TListFormState::ShownKinds() const
{
    // lfKeepKind narrows the tabs to one only when there is a current kind; no list or a mixed
    // selection shows all three.
    if ((m_flags & lfKeepKind) != 0 && m_current >= 0)
        return { m_current };
    return { glBulleted, glNumbered, glOutline };
}

TAutoList* TListFormState::CurrentList()
{
    // Both negative markers (no list, mixed) give nullptr.
    return m_current >= 0 ? m_working[static_cast<size_t>(m_current)].get() : nullptr;
}

const TAutoList* TListFormState::CurrentList() const
{
    return m_current >= 0 ? m_working[static_cast<size_t>(m_current)].get() : nullptr;
}

void TListFormState::LoadList(const TAutoList& list, TDoc* pictureHome)
{
    // Replaces the working list of that kind, discarding any edits made to it, and makes it
    // current.
    const int32_t kind = std::clamp(list.Kind(), 0, 2);
    m_working[static_cast<size_t>(kind)] = CopyList(list, pictureHome);
    m_current = kind;
    if (kind == glOutline)
        RememberLevels(m_memories, list);
}

void TListFormState::SetCurrentLevel(int32_t level)
{
    m_currentLevel = std::clamp(level, 0, ListLevelCount - 1);
}

int32_t TListFormState::EditedLevelIndex() const
{
    const TAutoList* list = CurrentList();
    // A single-level list always edits level 0, whatever level is current.
    return list && !list->SingleLevel ? m_currentLevel : 0;
}

TListLevel* TListFormState::EditedLevel()
{
    TAutoList* list = CurrentList();
    return list ? &list->Levels[static_cast<size_t>(EditedLevelIndex())] : nullptr;
}

bool TListFormState::EditedLevelIsBullet() const
{
    const TAutoList* list = CurrentList();
    return list && list->LevelIsBullet(EditedLevelIndex());
}

void TListFormState::SetLevelType(bool bullet)
{
    // Single-level lists have no per-level type switch.
    if (TAutoList* list = CurrentList(); list && !list->SingleLevel)
        SwitchLevelType(*list, m_currentLevel, bullet, m_memories);
}

std::vector<TLevelEdit> TListFormState::EditsToValidate() const
{
    if (!CurrentList())
        return {};
    // Bullet levels check position and text. Numbered levels check the start number first, then
    // position and text.
    if (EditedLevelIsBullet())
        return { TLevelEdit::BulletPosition, TLevelEdit::BulletText };
    return { TLevelEdit::Start, TLevelEdit::NumberPosition, TLevelEdit::NumberText };
}

bool TListFormState::OkEnabled() const
{
    // With the gallery part or a kept kind, OK stays enabled even without a current list.
    return (m_flags & lfGalleryPart) != 0 || (m_flags & lfKeepKind) != 0 || CurrentList();
}

std::unique_ptr<TAutoList> TListFormState::TakeResult(int32_t& level)
{
    // The level is reported only for an outline list. The list is moved out, so the working slot
    // of that kind is empty afterwards.
    level = m_current == glOutline ? m_currentLevel : 0;
    if (m_current < 0)
        return nullptr;
    return std::move(m_working[static_cast<size_t>(m_current)]);
}

// --- Style-controlled lists and sample style names --------------------------------------

std::vector<TStyleControlledList>
CollectStyleControlledLists(const TDoc& doc, const TGenerateListPreviewOptions& options)
{
    std::vector<TStyleControlledList> lists;
    const TStyle* edited = options.PreviewStyle;
    // The style list is the edited style's owner when it has one, else the document's.
    const TStyleList* styles = edited && edited->Owner ? edited->Owner : doc.Styles.get();
    // Returns nothing without an edited style, when an associated list is already set, or without
    // a style list.
    if (!edited || options.AssociatedList || !styles)
        return lists;
    for (int32_t s = 0; s < styles->Count(); ++s) {
        const TStyle& style = (*styles)[s];
        // The edited style is skipped by either index or address, and so is any style without a
        // list.
        if (s == options.PreviewStyleIndex || &style == edited || !style.HasList())
            continue;
        const int32_t id = style.ParDiffs[TParAttr::List];
        const TAutoList* list = doc.ListById(id);
        // Ids with no list in the document are skipped, and so are ids already collected, so each
        // list appears once.
        if (!list || std::ranges::any_of(lists, [id](const auto& l) { return l.Id == id; }))
            continue;
        auto copy = std::make_unique<TAutoList>();
        copy->Assign(*list);
        lists.push_back({ id, std::move(copy) });
    }
    return lists;
}

void FillSampleStyles(const TDoc& doc, int32_t previewedId, bool current, int32_t associatedId,
                      int32_t currentLevel, TGenerateListPreviewOptions& options)
{
    // Cleared first, so the early return leaves no names from an earlier preview.
    options.SampleStyles.clear();
    const TStyle* edited = options.PreviewStyle;
    const TStyleList* styles = edited && edited->Owner ? edited->Owner : doc.Styles.get();
    if (!styles)
        return;
    const auto levelOf = [](const TStyle& style) {
        const int32_t level = style.ParDiffs[TParAttr::ListLevel];
        // An unset level counts as level 0; stored levels are clamped to 0-8.
        return level == NotSet ? 0 : std::clamp(level, 0, ListLevelCount - 1);
    };
    // 0 when no list is associated through the options; 0 never matches, because id must be
    // nonzero.
    const int32_t optionsAssociated = options.AssociatedList ? options.AssociatedList->Id : 0;
    for (int32_t s = 0; s < styles->Count(); ++s) {
        const TStyle& style = (*styles)[s];
        const bool isEdited = edited && (&style == edited || s == options.PreviewStyleIndex);
        if (isEdited || !style.HasList())
            continue;
        const int32_t id = style.ParDiffs[TParAttr::List];
        // A previewedId of 0 matches no style.
        const bool ownList = previewedId != 0 && id == previewedId;
        const bool associated =
            edited && current && id != 0 && (id == associatedId || id == optionsAssociated);
        if (ownList || associated)
            options.SampleStyles.emplace_back(StyleNameToUtf8(style.DisplayName), levelOf(style));
    }
    // The edited style goes last and shows the dialog's current level, not a stored one.
    if (edited && current)
        options.SampleStyles.emplace_back(StyleNameToUtf8(edited->DisplayName), currentLevel);
}

// --- The program's gallery ----------------------------------------------------------------

namespace {

class TProgramGallery : public TGalleryAccess
{
public:
    // The gallery is loaded from storage on first access only.
    static TListGallery& Gallery()
    {
        TListGallery& gallery = ProgramListGallery();
        if (!gallery.IsLoaded())
            gallery.Load(StoredListGallery());
        return gallery;
    }
    int32_t Count(int32_t kind) const override { return Gallery().Count(kind); }
    const TAutoList* List(int32_t kind, int32_t index) const override
    {
        return Gallery().List(kind, index);
    }
    int32_t DefaultIndex(int32_t kind) const override { return CurrentGalleryIndex(kind); }
    int32_t Find(const TAutoList& list) const override { return Gallery().Find(list); }
    // The list is copied into the gallery's document before insertion, so its pictures are
    // registered there.
    int32_t Insert(const TAutoList& list) override
    {
        TListGallery& gallery = Gallery();
        return gallery.Insert(CopyList(list, gallery.Document()));
    }
    void Replace(int32_t kind, int32_t index, const TAutoList& list) override
    {
        Gallery().Replace(kind, index, list);
    }
    bool Remove(int32_t kind, int32_t index) override { return Gallery().Remove(kind, index); }
    bool Move(int32_t kind, int32_t index, int32_t delta) override
    {
        return Gallery().Move(kind, index, delta);
    }
    void SetDefault(int32_t kind, int32_t index) override { Gallery().SetDefault(kind, index); }
    void Restore() override { ProgramListGallery().RestoreDefaults(); }
    bool Modified() const override
    {
        // Reads a program option flag rather than asking the gallery itself.
        return (GetOptions().Internal.Flags & TInternalOptions::ifListGalleryModified) != 0;
    }
};

} // namespace

TGalleryAccess& ProgramGalleryAccess()
{
    // One function-local instance serves every caller.
    static TProgramGallery gallery;
    return gallery;
}

// --- The gallery part -----------------------------------------------------------------------

const char* GalleryKindName(int32_t kind)
{
    // Any kind other than the first two is named "outline".
    return kind == glBulleted   ? "simple bulleted"
           : kind == glNumbered ? "simple numbered"
                                : "outline";
}

TListFormGallery::TListFormGallery(TListFormState& state, TGalleryAccess& gallery,
                                   TListFormHost& host, TDoc* document, std::string styleName)
    : m_state(state), m_gallery(gallery), m_host(host), m_document(document),
      m_styleName(std::move(styleName))
{}

void TListFormGallery::SetStyleTab(bool styleTab)
{
    m_styleTab = styleTab;
    // The entries depend on the tab, so they are rebuilt on every switch.
    Rebuild();
}

void TListFormGallery::Rebuild()
{
    m_entries.clear();
    if (m_styleTab) {
        // On the style tab, entry indices equal indices into m_styleLists.
        for (int32_t i = 0; i < static_cast<int32_t>(m_styleLists.size()); ++i)
            m_entries.push_back({ TGalleryEntry::StyleControlled, 0, i });
        // The associated list, when there is one, takes the selection. Otherwise the old selection
        // is clamped, and it becomes -1 when the tab is empty.
        m_selected = m_associated >= 0
                         ? m_associated
                         : std::min(m_selected, static_cast<int32_t>(m_entries.size()) - 1);
        return;
    }
    // The no-list entry, when requested, is always the first entry.
    if ((m_state.Flags() & lfNoListEntry) != 0)
        m_entries.push_back({ TGalleryEntry::NoList, 0, 0 });
    const int32_t current = m_state.CurrentKind();
    for (int32_t kind = 0; kind < 3; ++kind) {
        // With a current kind only its gallery lists are listed; with no list or a mixed selection
        // all three kinds are.
        if (current >= 0 && kind != current)
            continue;
        for (int32_t i = 0; i < m_gallery.Count(kind); ++i)
            m_entries.push_back({ TGalleryEntry::Gallery, kind, i });
    }
    // Keeps the selection inside the new entries; an empty box or an earlier -1 yields -1.
    m_selected = std::min(m_selected, static_cast<int32_t>(m_entries.size()) - 1);
}

void TListFormGallery::Select(int32_t entry)
{
    // Any index outside the entries clears the selection.
    m_selected = entry >= 0 && entry < static_cast<int32_t>(m_entries.size()) ? entry : -1;
}

const TGalleryEntry* TListFormGallery::SelectedEntry() const
{
    return m_selected >= 0 && m_selected < static_cast<int32_t>(m_entries.size())
               ? &m_entries[static_cast<size_t>(m_selected)]
               : nullptr;
}

bool TListFormGallery::SelectedIsReal() const
{
    const TGalleryEntry* entry = SelectedEntry();
    // "Real" means the entry has a list behind it; the no-list entry never qualifies.
    return entry && entry->Source != TGalleryEntry::NoList && ListOf(*entry);
}

const TAutoList* TListFormGallery::ListOf(const TGalleryEntry& entry) const
{
    switch (entry.Source) {
    case TGalleryEntry::Gallery:
        return m_gallery.List(entry.Kind, entry.Index);
    case TGalleryEntry::StyleControlled:
        return entry.Index < static_cast<int32_t>(m_styleLists.size())
                   ? m_styleLists[static_cast<size_t>(entry.Index)].List.get()
                   : nullptr;
    case TGalleryEntry::NoList:
        break;
    }
    return nullptr;
}

bool TListFormGallery::IsDefault(const TGalleryEntry& entry) const
{
    return entry.Source == TGalleryEntry::Gallery &&
           m_gallery.DefaultIndex(entry.Kind) == entry.Index;
}

TGalleryCommandState TListFormGallery::CommandState(int32_t command) const
{
    const TGalleryEntry* entry = SelectedEntry();
    const bool galleryTab = !m_styleTab;
    // Gallery editing commands depend on "real", which can only be true on the List Gallery tab.
    const bool real = galleryTab && SelectedIsReal();
    const TAutoList* current = m_state.CurrentList();
    TGalleryCommandState state;
    switch (command) {
    case cmAddToGallery:
        state = { galleryTab && current, "Add to List Gallery" };
        break;
    case cmLoadGalleryList: {
        bool differs = false;
        // Loading is enabled only when it would change something. That is the case when the entry
        // differs from the current list, compared by AutoListsEqual with 0, or when the no-list
        // entry is highlighted while a list is current.
        if (real)
            differs = !current || !AutoListsEqual(*ListOf(*entry), *current, 0);
        else if (galleryTab && entry && entry->Source == TGalleryEntry::NoList)
            differs = current != nullptr;
        state = { differs, "Load highlighted list format" };
        break;
    }
    case cmNewGalleryList:
        state = { galleryTab, "Add new list format" };
        break;
    case cmEditGalleryList:
        state = { real, "Edit highlighted list format" };
        break;
    case cmDeleteGalleryList:
        state = { real, "Delete highlighted list format" };
        break;
    case cmMoveGalleryListLeft:
        // Left and right moves stay within the entry's own kind.
        state = { real && entry->Index > 0, "Move highlighted item left" };
        break;
    case cmMoveGalleryListRight:
        state = { real && entry->Index < m_gallery.Count(entry->Kind) - 1,
                  "Move highlighted item right" };
        break;
    case cmSetDefaultGalleryList:
        state = { real && !IsDefault(*entry), "Set highlighted list format as default" };
        // The hint names the entry's kind when there is one.
        if (real)
            state.Hint = FormatMessageText("Set as default %s list format",
                                           { GalleryKindName(entry->Kind) });
        break;
    case cmRestoreGallery:
        state = { galleryTab && m_gallery.Modified(), "Restore default List Gallery" };
        break;
    case cmAssociateStyle:
        // Association is offered for any highlighted entry other than the one already associated.
        state = { m_styleTab && entry && entry->Index != m_associated,
                  FormatMessageText("Associate style \"%s\" with highlighted list format",
                                    { m_styleName }) };
        break;
    case cmDissociateStyle:
        state = { m_associated >= 0,
                  FormatMessageText("Dissociate style \"%s\" from its associated list format",
                                    { m_styleName }) };
        break;
    default:
        break;
    }
    return state;
}

bool TListFormGallery::Execute(int32_t command)
{
    // Every handler relies on this check, which is why they can dereference SelectedEntry without
    // testing it.
    if (!CommandState(command).Enabled)
        return false;
    switch (command) {
    // True is returned only where the current list, its kind or the tab changes: load, restore,
    // associate and dissociate.
    case cmAddToGallery:
        AddToGallery();
        return false;
    case cmLoadGalleryList:
        LoadSelected();
        return true;
    case cmNewGalleryList:
        NewList();
        return false;
    case cmEditGalleryList:
        EditSelected();
        return false;
    case cmDeleteGalleryList:
        DeleteSelected();
        return false;
    case cmMoveGalleryListLeft:
    case cmMoveGalleryListRight:
        MoveSelected(command == cmMoveGalleryListLeft ? -1 : 1);
        return false;
    case cmSetDefaultGalleryList:
        m_gallery.SetDefault(SelectedEntry()->Kind, SelectedEntry()->Index);
        m_changed = true;
        return false;
    case cmRestoreGallery:
        RestoreGallery();
        return true;
    case cmAssociateStyle:
        Associate();
        return true;
    case cmDissociateStyle:
        // Dissociating clears the association and puts the List Gallery tab back in front.
        m_associated = -1;
        SetStyleTab(false);
        return true;
    default:
        return false;
    }
}

void TListFormGallery::SelectGalleryList(int32_t kind, int32_t index)
{
    // Entries are rebuilt first, so the search sees the gallery after the change that preceded it.
    Rebuild();
    const auto it =
        std::ranges::find(m_entries, TGalleryEntry { TGalleryEntry::Gallery, kind, index });
    m_selected = it == m_entries.end() ? -1 : static_cast<int32_t>(it - m_entries.begin());
}

void TListFormGallery::AddToGallery()
{
    const TAutoList* current = m_state.CurrentList();
    // Invalid number boxes stop the command; the host has already reported the first bad one.
    if (!current || !m_host.ValidateEdits())
        return;
    const int32_t kind = std::clamp(current->Kind(), 0, 2);
    // A duplicate is highlighted before the question, so declining leaves the existing copy
    // selected.
    if (const int32_t found = m_gallery.Find(*current); found >= 0) {
        SelectGalleryList(kind, found);
        if (!m_host.Confirm("The List Gallery already contains a list with identical formatting. "
                            "Adding this list would create a duplicate entry in the List "
                            "Gallery. Do you still want to add this list to the List Gallery?"))
            return;
    }
    const int32_t index = m_gallery.Insert(*current);
    m_changed = true;
    SelectGalleryList(kind, index);
}

void TListFormGallery::LoadSelected()
{
    const TGalleryEntry* entry = SelectedEntry();
    if (!entry)
        return;
    // The no-list entry has no list, so loading it selects "no list".
    if (const TAutoList* list = ListOf(*entry))
        m_state.LoadList(*list, m_document);
    else
        m_state.SelectNoList();
}

void TListFormGallery::NewList()
{
    const int32_t current = m_state.CurrentKind();
    // Without a current kind the new list starts as bulleted (kind 0). It is seeded from that
    // kind's default gallery list, or from a plain list when there is none.
    const int32_t kind = std::max(current, 0);
    const TAutoList* start = m_gallery.List(kind, m_gallery.DefaultIndex(kind));
    auto copy = start ? CopyList(*start, m_document) : PlainList(kind);
    // The nested dialog is locked to the current kind when there is one.
    const int32_t flags = current >= 0 ? lfKeepKind : 0;
    const std::unique_ptr<TAutoList> made =
        m_host.RunNested("New List Format", std::move(copy), flags);
    if (!made)
        return;
    const int32_t index = m_gallery.Insert(*made);
    m_changed = true;
    // The new entry is found by the kind the nested dialog returned, which may differ from the
    // starting kind.
    SelectGalleryList(std::clamp(made->Kind(), 0, 2), index);
}

void TListFormGallery::EditSelected()
{
    const TGalleryEntry entry = *SelectedEntry();
    auto copy = CopyList(*ListOf(entry), m_document);
    const std::unique_ptr<TAutoList> edited =
        m_host.RunNested("Edit List Format", std::move(copy), lfKeepKind);
    if (!edited)
        return;
    m_gallery.Replace(entry.Kind, entry.Index, *edited);
    m_changed = true;
}

void TListFormGallery::DeleteSelected()
{
    const TGalleryEntry entry = *SelectedEntry();
    // A kind's default cannot be deleted; the user is told why instead of being asked.
    if (IsDefault(entry)) {
        m_host.Report(FormatMessageText("The selected list cannot be deleted because it is the "
                                        "default %s list in the List Gallery.",
                                        { GalleryKindName(entry.Kind) }));
        return;
    }
    if (!m_host.Confirm("Are you sure that you want to delete the selected list from the List "
                        "Gallery?"))
        return;
    if (!m_gallery.Remove(entry.Kind, entry.Index))
        return;
    m_changed = true;
    // The selection stays at the same index, or moves to the last remaining entry of that kind. An
    // emptied kind only rebuilds the entries.
    const int32_t remaining = m_gallery.Count(entry.Kind);
    if (remaining > 0)
        SelectGalleryList(entry.Kind, std::min(entry.Index, remaining - 1));
    else
        Rebuild();
}

void TListFormGallery::MoveSelected(int32_t delta)
{
    const TGalleryEntry entry = *SelectedEntry();
    if (!m_gallery.Move(entry.Kind, entry.Index, delta))
        return;
    m_changed = true;
    // The selection follows the moved item to its new index.
    SelectGalleryList(entry.Kind, entry.Index + delta);
}

void TListFormGallery::RestoreGallery()
{
    if (!m_host.Confirm("Are you sure that you want to restore the default List Gallery?"))
        return;
    m_gallery.Restore();
    m_changed = true;
    // The selection is dropped because the restored gallery's indices need not match the old ones.
    m_selected = -1;
    Rebuild();
}

void TListFormGallery::Associate()
{
    // On the style tab the selected entry index is also the style list index, so it can be stored
    // as the association.
    m_associated = m_selected;
    if (const TAutoList* list = ListOf(*SelectedEntry()))
        m_state.LoadList(*list, m_document);
    // The caution's text comes from the optional message table, with the style name filled in.
    m_host.Inform(FormatMessageText(OptionalMessage(AssociateStyleMessage).Text, { m_styleName }));
}
