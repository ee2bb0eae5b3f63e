/*
 * Answers questions about list definitions (which levels are bullets or numbered, what kind a list
 * is, whether two lists match) and turns list numbers into text. Every level lookup goes through
 * Level, so a single-level list answers each level with record 0. Number formatting widens narrow
 * results byte by byte into UTF-16. The language-dependent types read the primary language of the
 * paragraph's first character.
 */
#include "model/AutoList.h"

#include "foundation/NumberTexts.h"
#include "foundation/NumberWords.h"
#include "model/Doc.h"
#include "model/DocObject.h"

#include <algorithm>
#include <climits>
#include <string>

const TListLevel* TAutoList::Level(int32_t level) const
{
    if (SingleLevel)
        return &Levels[0];
    // A level outside 0..8 gives nullptr, so LevelIsBullet and LevelIsNumbered both return false
    // for it.
    if (level < 0 || level >= ListLevelCount)
        return nullptr;
    return &Levels[static_cast<size_t>(level)];
}

bool TAutoList::LevelIsBullet(int32_t level) const
{
    const TListLevel* record = Level(level);
    // Bullets are types 23 to 254: type 23 is a bullet, while type 22 and type 255 are not.
    return record && record->NumberingType >= FirstBulletType &&
           record->NumberingType < NoNumberingType;
}

bool TAutoList::LevelIsNumbered(int32_t level) const
{
    const TListLevel* record = Level(level);
    // Type 255 counts as numbered here, so a level without a label keeps AllLevelsBullets false.
    return record &&
           (record->NumberingType < FirstBulletType || record->NumberingType == NoNumberingType);
}

void TAutoList::Assign(const TAutoList& other)
{
    SingleLevel = other.SingleLevel;
    Levels = other.Levels;
}

void TAutoList::AssignToDoc(const TAutoList& other, TDoc& doc)
{
    Assign(other);
    // Only the levels in use get their picture bullets copied; the other levels keep the pointers
    // Assign took from the other list.
    for (int32_t level = 0; level < LevelsInUse(); ++level) {
        TDocObject*& bullet = Levels[static_cast<size_t>(level)].PictureBullet;
        // A null bullet stays null; a non-null one is replaced by the object CopyObject returns.
        if (bullet)
            bullet = doc.CopyObject(*bullet);
    }
}

int32_t TAutoList::Kind() const
{
    if (!SingleLevel)
        return 2;
    return LevelIsBullet(0) ? 0 : 1;
}

bool TAutoList::AllLevelsBullets() const
{
    for (int32_t level = 0; level < LevelsInUse(); ++level) {
        if (LevelIsNumbered(level))
            return false;
    }
    return true;
}

namespace {

bool LevelsEqual(const TListLevel& a, const TListLevel& b, int32_t options)
{
    if (a.NumberingType != b.NumberingType)
        return false;
    // leTypesOnly returns before the start number is looked at, so with it leIgnoreStart changes
    // nothing.
    if (options & leTypesOnly)
        return true;
    if (!(options & leIgnoreStart) && a.StartNumber != b.StartNumber)
        return false;
    return a.CharFormat == b.CharFormat && a.ParFormat == b.ParFormat &&
           a.NumberAlignment == b.NumberAlignment && a.LevelText == b.LevelText &&
           a.Follow == b.Follow && a.Continue == b.Continue && a.Legal == b.Legal &&
           SamePictureBullets(a.PictureBullet, b.PictureBullet);
}

// The primary language (low 10 bits) at the start of the paragraph.
int32_t PrimaryLanguageOf(TDoc& doc, int32_t paragraph)
{
    if (paragraph < 0 || paragraph >= doc.ParCount())
        return 0;
    TCharFormat format;
    doc.GetCharFormatInPar(paragraph, 0, format);
    const int32_t language = format[TCharAttr::Language];
    // An unset language gives 0. Example: 0x0809 masks to 0x009, the same primary language as
    // 0x0409.
    return language == NotSet ? 0 : language & 0x3FF;
}

std::u16string Widen(const std::string& text)
{
    std::u16string wide;
    wide.reserve(text.size());
    for (const char c : text)
        wide.push_back(static_cast<char16_t>(static_cast<unsigned char>(c)));
    return wide;
}

} // namespace

bool AutoListsEqual(const TAutoList& a, const TAutoList& b, int32_t options)
{
    if (a.SingleLevel != b.SingleLevel)
        return false;
    // The single-level flags already match, so both lists use the same count of levels here.
    for (int32_t level = 0; level < a.LevelsInUse(); ++level) {
        if (!LevelsEqual(a.Levels[static_cast<size_t>(level)], b.Levels[static_cast<size_t>(level)],
                         options))
            return false;
    }
    return true;
}

bool SamePictureBullets(const TDocObject* a, const TDocObject* b)
{
    // With a null on either side they match only when both are null; identical pointers match
    // without comparing pictures.
    if (!a || !b)
        return a == b;
    return a == b || SameObjectPicture(*a, *b);
}

std::u16string FormatNumberByType(TDoc& doc, int32_t paragraph, int32_t n, int32_t type)
{
    // Types not listed here give an empty string.
    switch (type) {
    case 0:
        return Widen(std::to_string(n));
    case 1:
        return Widen(FormatNumberInStyle(n, nsUpperRoman));
    case 2:
        return Widen(FormatNumberInStyle(n, nsLowerRoman));
    case 3:
        return Widen(FormatNumberInStyle(n, nsUpperLetters));
    case 4:
        return Widen(FormatNumberInStyle(n, nsLowerLetters));
    case 5:
        // The lowest int32 has no positive counterpart; its neighbour stands in for it.
        return Widen(FormatOrdinalNumber(n < 0 ? -std::max(n, -INT32_MAX) : n,
                                         PrimaryLanguageOf(doc, paragraph)));
    case 6:
        return Widen(NumberToWords(n, PrimaryLanguageOf(doc, paragraph)));
    case 7:
        return Widen(NumberToOrdinalWords(n, PrimaryLanguageOf(doc, paragraph)));
    case 22:
        // Example: 7 gives "07", 12 gives "12", and -3 gives "-3" with no zero added.
        return Widen((n >= 0 && n < 10 ? "0" : "") + std::to_string(n));
    default:
        return {};
    }
}

bool ParagraphsInSameList(TDoc& doc, int32_t a, int32_t b)
{
    if (a < 0 || b < 0 || a >= doc.ParCount() || b >= doc.ParCount())
        return false;
    // The list id comes from the first paragraph only; 0 or unset means no list, and an id
    // ListById does not resolve also fails.
    const int32_t list = doc.Par(a)->Format[TParAttr::List];
    return list != 0 && list != NotSet && doc.ListById(list) &&
           doc.Par(b)->Format[TParAttr::List] == list;
}
