// Rule 11: a bullet or number label typed at the start of a paragraph becomes an automatic
// list.

#include "foundation/CodePages.h"
#include "foundation/NumberTexts.h"
#include "io/ListGallery.h"
#include "language/AutocorrectRules.h"
#include "model/AutoList.h"
#include "model/Doc.h"
#include "model/DocObject.h"
#include "model/EditingHelpers.h"
#include "model/Field.h"
#include "model/FieldInstructions.h"
#include "model/FontManager.h"
#include "model/Formats.h"
#include "model/ListSupport.h"
#include "model/Par.h"
#include "platform/Fonts.h"
#include "platform/Locale.h"

#include <algorithm>
#include <map>
#include <memory>
#include <set>
#include <string>

namespace {

// A picture larger than an inch either way is an illustration, not a bullet.
constexpr int32_t LargestBulletPicture = 1440;
constexpr int32_t PercentScale = 100;
// A typed number label and its blank stand within the paragraph's first 13 positions:
// the list operation removes labels of up to 12 characters.
constexpr int32_t LastLabelSeparator = 12;
// A break and a repeated bullet are looked for from the fourth position on.
constexpr int32_t FirstRepeatedItem = 3;
// Symbol fonts place their glyphs at U+F000 + code.
constexpr char16_t SymbolFontBase = 0xF000;
constexpr char16_t FirstPrivateUse = 0xE000;
constexpr char16_t LastPrivateUse = 0xF8FF;
// The arrow that a typed ">" stands for.
constexpr char16_t WingdingsArrow = 0xF0D8;
constexpr const char* ArrowFont = "Wingdings";

bool IsLabelBlank(uint8_t code)
{
    return code == ccTab || code == ' ';
}

bool IsItemBreak(uint8_t code)
{
    return code == ccSectionBreak || code == ccColumnBreak || code == ccLineBreak ||
           code == ccPageBreak;
}

bool IsPrivateUse(char16_t c)
{
    return c >= FirstPrivateUse && c <= LastPrivateUse;
}

// The shown size of the picture stays within a bullet's.
bool FitsAsBullet(const TDocObject& picture)
{
    const TDocObjFormatParams& format = picture.Format;
    return format.Scaled == 0 &&
           static_cast<int64_t>(format.Width) * format.HorzScale <=
               static_cast<int64_t>(LargestBulletPicture) * PercentScale &&
           static_cast<int64_t>(format.Height) * format.VertScale <=
               static_cast<int64_t>(LargestBulletPicture) * PercentScale;
}

// The paragraph's text goes on at the offset with a letter or digit.
bool LetterOrDigitAt(TDoc& doc, int32_t paragraph, int32_t offset)
{
    return offset + 1 < doc.Par(paragraph)->Length() &&
           IsAlphaNumericW(doc.WideCharAt(paragraph, offset));
}

// The symbol font the paragraph's first character shows in: its own, or the font a SYMBOL
// field at the paragraph's start names; -1 when it is in none.
int32_t FirstCharacterSymbolFont(TDoc& doc, int32_t paragraph)
{
    constexpr int32_t None = -1;
    TCharFormat format;
    // The format in effect at an offset is that of the character before it.
    doc.GetCharFormatInPar(paragraph, 1, format);
    if (IsSymbolFont(format[TCharAttr::Font]))
        return format[TCharAttr::Font];
    TTextRange range {};
    const TField* symbol = doc.FindFieldAt(PositionAt(paragraph, 0), &range, ftSymbol, fkField);
    if (!symbol || range.Start.Paragraph != paragraph || range.Start.Offset != 0)
        return None;
    std::string fontName;
    ParseSymbolInstruction(WideToAnsi(symbol->Instruction, GetDefaultCodePage()), fontName);
    if (fontName.empty())
        return None;
    // The font layout shows the field's character in.
    const int32_t font = GetFontManager().FindFont(fontName, NotSet, false);
    return IsSymbolFont(font) ? font : None;
}

// The paragraph holds further items behind breaks, each opened by the same bullet and
// blank: the user keeps a manual list in one paragraph.
bool HoldsRepeatedItems(const TPar& par)
{
    const int32_t length = par.Length() - 1;
    for (int32_t i = FirstRepeatedItem; i + 2 < length; ++i) {
        if (IsItemBreak(par.CodeAt(i)) && par.CodeAt(i + 1) == par.CodeAt(0) &&
            par.CodeAt(i + 2) == par.CodeAt(1))
            return true;
    }
    return false;
}

// The fields of the first character's format that differ from the default format.
TCharFormat DifferencesFromDefault(const TCharFormat& format)
{
    const TCharFormat& defaults = DefaultCharFormat();
    TCharFormat differences = UnsetCharFormat();
    for (int a = 0; a < TCharFormat::Count; ++a) {
        const auto attr = static_cast<TCharAttr>(a);
        if (format[attr] != defaults[attr])
            differences[attr] = format[attr];
    }
    return differences;
}

// The level's picture bullet, if it has one, leaves the document.
void DropPictureBullet(TDoc& doc, TListLevel& level)
{
    doc.RemoveObject(level.PictureBullet);
    level.PictureBullet = nullptr;
}

// A copy of the List Gallery's current bullet list for the document, picture bullets
// included; nullptr when the gallery has none.
std::unique_ptr<TAutoList> CopyOfCurrentBulletList(TDoc& doc)
{
    const TAutoList* gallery = LoadedProgramListGallery().Current(glBulleted);
    if (!gallery)
        return nullptr;
    auto list = std::make_unique<TAutoList>();
    list->AssignToDoc(*gallery, doc);
    return list;
}

// An identical list of the document that no style uses stands in for the new one, which
// then gives its pictures back; otherwise the new one is added.
TAutoList& AdoptBulletList(TDoc& doc, std::unique_ptr<TAutoList> list)
{
    TAutoList* same = nullptr;
    ForEachDocList(doc, [&](TAutoList& candidate) {
        if (!same && AutoListsEqual(candidate, *list, 0) && !doc.ListUsedByStyle(candidate))
            same = &candidate;
    });
    if (same) {
        for (TListLevel& level : list->Levels)
            DropPictureBullet(doc, level);
        return *same;
    }
    TAutoList& added = *list;
    doc.ListTable.Add(std::move(list));
    return added;
}

// Level 0 of a new bullet list takes the typed bullet at the paragraph's start.
void TakeTypedBullet(TDoc& doc, int32_t paragraph, TListLevel& level)
{
    const uint8_t first = doc.Par(paragraph)->CodeAt(0);
    const int32_t symbolFont = FirstCharacterSymbolFont(doc, paragraph);
    const char16_t wide = doc.WideCharAt(paragraph, 0);
    level.Follow = lfTab;
    if (first == '*' && symbolFont < 0)
        return; // the gallery's bullet stays
    DropPictureBullet(doc, level);
    if (symbolFont >= 0 || IsPrivateUse(wide)) {
        const bool byteCode = first != ccUnicodeChar && symbolFont >= 0;
        level.LevelText.assign(1, byteCode ? static_cast<char16_t>(SymbolFontBase + first) : wide);
        TCharFormat format;
        doc.GetCharFormatInPar(paragraph, 1, format);
        level.CharFormat = DifferencesFromDefault(format);
        if (symbolFont >= 0)
            level.CharFormat[TCharAttr::Font] = symbolFont;
        return;
    }
    switch (first) {
    case ccEmDash:
        level.LevelText = u"\u2014";
        break;
    case ccEnDash:
        level.LevelText = u"\u2013";
        break;
    case '>':
        level.LevelText.assign(1, WingdingsArrow);
        level.CharFormat[TCharAttr::Font] = GetFontManager().FindFont(ArrowFont, csSymbol, false);
        return;
    default: // '-'
        level.LevelText = u"-";
        break;
    }
    level.CharFormat[TCharAttr::Font] = NotSet;
}

// The reading of a typed label that starts a new list: the one numbered 1, else the one
// numbered 0; -1 when there is neither.
int32_t StartingReading(const TTypedListLabel& label)
{
    for (const int32_t number : { 1, 0 }) {
        const auto at = std::find(label.Numbers.begin(), label.Numbers.end(), number);
        if (at != label.Numbers.end())
            return static_cast<int32_t>(at - label.Numbers.begin());
    }
    return -1;
}

bool LevelZeroIs(const TAutoList& list, int32_t type, const std::u16string* levelText)
{
    const TListLevel& level = list.Levels[0];
    return level.NumberingType == type && (!levelText || level.LevelText == *levelText);
}

// The gallery's numbered list a new list of the type and label copies: the current one
// when it matches, else the first with the same type and label, else the first with the
// same type, else the current one.
const TAutoList* GalleryNumberedListFor(int32_t type, const std::u16string& levelText)
{
    const TListGallery& gallery = LoadedProgramListGallery();
    const TAutoList* current = gallery.Current(glNumbered);
    if (current && LevelZeroIs(*current, type, &levelText))
        return current;
    for (const std::u16string* text : { &levelText, static_cast<const std::u16string*>(nullptr) }) {
        for (int32_t i = 0; i < gallery.Count(glNumbered); ++i) {
            const TAutoList* list = gallery.List(glNumbered, i);
            if (LevelZeroIs(*list, type, text))
                return list;
        }
    }
    return current;
}

// The list above whose next number is the typed one: looking back through the story, the
// first list met that no style uses, of one level, whose level 0 reads like the label and
// has numbered as many paragraphs as bring it to the label's number. A list is met first at
// its last paragraph, so the paragraphs it has numbered are all those above that carry it:
// counted in one pass, when the first list worth the count is met.
TAutoList* ListToContinue(TDoc& doc, int32_t paragraph, const TTypedListLabel& label)
{
    const int32_t storyFirst = std::max(doc.StoryFirst(doc.StoryOfParagraph(paragraph)), 0);
    std::map<int32_t, int32_t> carrying;
    const auto paragraphsCarrying = [&](const TAutoList& list) {
        if (carrying.empty())
            for (int32_t p = storyFirst; p < paragraph; ++p)
                ++carrying[doc.Par(p)->Format[TParAttr::List]];
        return carrying[list.Id];
    };
    std::set<int32_t> seen;
    for (int32_t p = paragraph - 1; p >= storyFirst; --p) {
        TAutoList* list = ListOfParagraph(doc, p);
        if (!list || !seen.insert(list->Id).second)
            continue;
        if (!list->SingleLevel || doc.ListUsedByStyle(*list) ||
            list->Levels[0].LevelText != label.Template)
            continue;
        const int32_t next = list->Levels[0].StartNumber + paragraphsCarrying(*list);
        for (size_t i = 0; i < label.Types.size(); ++i) {
            if (label.Types[i] == list->Levels[0].NumberingType && label.Numbers[i] == next)
                return list;
        }
    }
    return nullptr;
}

} // namespace

void TAutocorrector::MakeAutomaticList()
{
    const int32_t paragraph = Paragraph();
    if (Offset() != ParagraphLength() || ParagraphLength() == 0 ||
        ListOfParagraph(m_doc, paragraph) || ParagraphStyleCarriesList(m_doc, paragraph) ||
        m_doc.FindFieldAt(m_call.Position, nullptr, ftToc, fkField))
        return;
    const int32_t lengthBefore = m_doc.Par(paragraph)->Length();
    TAutoList* list = CodeAt(0) == ccPicture ? PictureBulletList() : CharacterBulletList();
    if (!list && CodeAt(0) != ccPicture)
        list = NumberedList();
    if (!list)
        return;
    // The list operation takes off the typed bullet or label with its blank.
    m_doc.ClearSelection(TDoc::ssNoInterfaceRefresh);
    m_doc.Caret = m_call.Position;
    m_doc.ApplyListToSelection(*list);
    m_call.Position.Offset =
        std::max(0, m_call.Position.Offset + m_doc.Par(paragraph)->Length() - lengthBefore);
    // Typing goes on in the paragraph Enter has just opened: it is the list's next item.
    if (m_call.Mode == TAutocorrectMode::Typing && paragraph + 1 < m_doc.ParCount()) {
        m_doc.Caret = PositionAt(paragraph + 1, 0);
        m_doc.ApplyListToSelection(*list);
    }
    AnnounceAfter(0, ParagraphLength());
}

TAutoList* TAutocorrector::PictureBulletList()
{
    const TDocObject* picture = m_doc.GetObjectAt(At(0));
    if (!picture || !FitsAsBullet(*picture))
        return nullptr;
    const bool blankAfter = IsLabelBlank(CodeAt(1));
    if (!LetterOrDigitAt(m_doc, Paragraph(), blankAfter ? 2 : 1))
        return nullptr;
    std::unique_ptr<TAutoList> list = CopyOfCurrentBulletList(m_doc);
    if (!list)
        return nullptr;
    TListLevel& level = list->Levels[0];
    DropPictureBullet(m_doc, level);
    level.PictureBullet = m_doc.CopyObject(*picture);
    level.CharFormat[TCharAttr::Size] = NotSet;
    level.Follow = lfTab;
    m_call.Subject.clear();
    AnnounceBefore(0, ParagraphLength());
    // The list shows the picture now; the typed one goes with its blank.
    m_doc.DeleteRange(nullptr, At(0), At(blankAfter ? 2 : 1), 0);
    return &AdoptBulletList(m_doc, std::move(list));
}

TAutoList* TAutocorrector::CharacterBulletList()
{
    const uint8_t first = CodeAt(0);
    const char16_t wide = m_doc.WideCharAt(Paragraph(), 0);
    const bool typedBullet = first == ccEmDash || first == ccEnDash || first == '*' ||
                             first == '-' || first == '>' ||
                             (first == ccUnicodeChar && IsPrivateUse(wide));
    if (!typedBullet && FirstCharacterSymbolFont(m_doc, Paragraph()) < 0)
        return nullptr;
    if (!IsLabelBlank(CodeAt(1)) || !LetterOrDigitAt(m_doc, Paragraph(), 2) ||
        HoldsRepeatedItems(*m_doc.Par(Paragraph())))
        return nullptr;
    std::unique_ptr<TAutoList> list = CopyOfCurrentBulletList(m_doc);
    if (!list)
        return nullptr;
    TakeTypedBullet(m_doc, Paragraph(), list->Levels[0]);
    m_call.Subject.assign(1, wide);
    AnnounceBefore(0, ParagraphLength());
    return &AdoptBulletList(m_doc, std::move(list));
}

TAutoList* TAutocorrector::NumberedList()
{
    const int32_t last = std::min(ParagraphLength() - 1, LastLabelSeparator);
    int32_t separator = 0;
    while (separator <= last && !IsLabelBlank(CodeAt(separator)))
        ++separator;
    if (separator == 0 || separator > last)
        return nullptr;
    const std::u16string typed = WideText(0, separator);
    TTypedListLabel label;
    if (!ParseTypedListLabel(typed, label))
        return nullptr;
    TAutoList* list = ListToContinue(m_doc, Paragraph(), label);
    if (!list) {
        const int32_t reading = StartingReading(label);
        if (reading < 0)
            return nullptr;
        const auto r = static_cast<size_t>(reading);
        const TAutoList* gallery = GalleryNumberedListFor(label.Types[r], label.Template);
        if (!gallery)
            return nullptr;
        auto made = std::make_unique<TAutoList>();
        made->Assign(*gallery);
        TListLevel& level = made->Levels[0];
        level.StartNumber = label.Numbers[r];
        level.NumberingType = label.Types[r];
        level.LevelText = label.Template;
        list = made.get();
        m_doc.ListTable.Add(std::move(made));
    }
    m_call.Subject = typed;
    AnnounceBefore(0, ParagraphLength());
    return list;
}
