#pragma once

#include "model/Formats.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class TDoc;
class TDocObject;
class TPar;

inline constexpr int32_t ListLevelCount = 9;

// Numbering types: below 23 a number format, 23 to 254 a bullet, 255 none.
inline constexpr int32_t FirstBulletType = 23;
inline constexpr int32_t NoNumberingType = 255;

// What follows a list label.
enum TListFollow : uint8_t
{
    lfTab = 0,
    lfSpace = 1,
    lfNothing = 2,
};

// One level of a list definition.
struct TListLevel
{
    int32_t StartNumber { 1 };
    int32_t NumberingType { 0 };
    TDocObject* PictureBullet { nullptr }; // shown instead of text; owned by the document
    // The number of the picture a reader found for this level's bullet among the pictures
    // the file keeps apart; -1 none. The fix-ups after loading turn it into PictureBullet.
    int32_t PendingPictureBullet { -1 };
    // Unset fields take the paragraph's values.
    TCharFormat CharFormat { UnsetCharFormat() };
    // Unset fields do not apply; fields 0 and 1 are the level's indents.
    TParFormat ParFormat { UnsetParFormat() };
    int32_t NumberAlignment { 0 }; // 0 left, 1 centre, 2 right
    // The label template: characters 0 to 8 stand for the numbers of levels 0 to 8.
    std::u16string LevelText;
    uint8_t Follow { lfTab };
    // The numbering does not restart after a paragraph of a higher level.
    uint8_t Continue { 0 };
    // The numbers of every level shown in this level's text are decimal.
    uint8_t Legal { 0 };
    // The level's indents count from the paragraph's own indents, not from the margin
    // (ODT).
    uint8_t RelativeIndent { 0 };
    int32_t Mark { 0 };
};

// A list definition that list paragraphs name by its id (paragraph format field 17).
class TAutoList
{
public:
    // Copies the single-level flag and the nine levels; not the id, name or lists.
    void Assign(const TAutoList& other);
    // Assign, then the picture bullets of the levels in use become copies registered in
    // the document.
    void AssignToDoc(const TAutoList& other, TDoc& doc);
    // 2 for a nine-level list; else 0 when level 0 is a bullet, 1 when it is numbered.
    int32_t Kind() const;
    // 1 for a single-level list, else 9.
    int32_t LevelsInUse() const { return SingleLevel ? 1 : ListLevelCount; }
    // The level record that serves a level: level 0 of a single-level list whatever is
    // asked; nullptr for a level outside 0..8.
    const TListLevel* Level(int32_t level) const;
    bool LevelIsBullet(int32_t level) const;
    // Numbered also counts a level without numbering (type 255).
    bool LevelIsNumbered(int32_t level) const;
    // No level in use is numbered.
    bool AllLevelsBullets() const;

    // The number the list had in the file it was read from.
    int32_t ListId { 0 };
    std::string Name;
    // Only level 0 is used, whatever level a paragraph names.
    uint8_t SingleLevel { 0 };
    std::array<TListLevel, ListLevelCount> Levels {};
    // The file list numbers mapped to this definition while reading.
    std::vector<int32_t> SourceNumbers;
    // Scratch state of renumbering: the paragraphs numbered so far.
    std::vector<TPar*> NumberingPass;
    int32_t NumberingPassUsed { 0 };
    // Used while lists are merged after reading.
    TAutoList* Link { nullptr };
    // What paragraph formats hold in field 17; 0 is no list.
    int32_t Id { 0 };

    // --- What readers of other formats keep while they read ---------------------------
    // The list's key in the file (a DOCX numId or abstractNumId).
    int32_t ImportId { 0 };
    // The numbering style whose list this one stands for (DOCX "w:numStyleLink").
    std::string ImportStyleName;
};

// Options bits of AutoListsEqual.
enum : int32_t
{
    leIgnoreStart = 1, // start numbers may differ
    leTypesOnly = 2,   // only the single-level flag and the numbering types count
};
bool AutoListsEqual(const TAutoList& a, const TAutoList& b, int32_t options);
// Both without a picture bullet, or both with pictures of the same bytes.
bool SamePictureBullets(const TDocObject* a, const TDocObject* b);
// The text of n in a numbering type; types 5-7 speak the language at the start of the
// paragraph.
std::u16string FormatNumberByType(TDoc& doc, int32_t paragraph, int32_t n, int32_t type);
// Both indexes are paragraphs and the first one's list is also the second's.
bool ParagraphsInSameList(TDoc& doc, int32_t a, int32_t b);
// A copy of the built-in List Gallery's outline list that serves as the template of
// bulleted (or numbered) outline levels, found by its list id; nullptr when there is none.
// The caller owns it.
std::unique_ptr<TAutoList> GetGalleryListFormat(bool bulletKind);
