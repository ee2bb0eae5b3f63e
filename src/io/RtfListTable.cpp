/*
 * Reads an RTF list table and list override table into the reader's open state and the document's
 * list table, and turns old-style paragraph numbering into single-level lists. The list table and
 * each override are read inside a TListReadingScope, so their text lands in a scratch paragraph
 * and the reader's formats come back afterwards. Each list group pushes a new TAutoList onto
 * ListsRead after a placeholder at index 0, and each level group fills the next of its levels
 * through LevelCounter, with CurrentListLevel telling level text where to go. An override gathers
 * its levels in the reader's OverrideLevels; ResolveOverride then either records the override
 * number against the read list or adds a copy carrying the override's values.
 */
#include "foundation/CodePages.h"
#include "io/OpenState.h"
#include "io/ReaderRoutines.h"
#include "io/RtfActions.h"
#include "io/RtfDestinationHandlers.h"
#include "io/RtfDestinations.h"
#include "io/RtfReader.h"
#include "io/RtfWords.h"
#include "model/AutoList.h"
#include "model/Doc.h"
#include "model/Par.h"
#include "model/TabManager.h"

#include <algorithm>
#include <array>
#include <memory>
#include <string>

namespace {

// Bounds against hostile files: list definitions and overrides are looked up one by
// one, and every list costs the document a full nine-level record.
constexpr size_t MaxRtfListDefinitions = 4096;
constexpr int32_t MaxRtfListOverrides = 4096;
constexpr int32_t MaxRtfDocumentLists = 32768;
// Larger start numbers would only produce absurd labels (roman numerals of millions).
constexpr int32_t MaxListStartNumber = 32767;
constexpr size_t MaxLevelTextLength = 255;
// Levels are indexed 0..LastListLevel.
constexpr int32_t LastListLevel = ListLevelCount - 1;
// "Not set" for the byte-sized values of an override level.
constexpr uint8_t UnsetByte = 0xFF;

// The formatting words a list level takes for its label; any other word in a level
// is not meant for it.
constexpr std::array LevelFormatWords = {
    rwB,          rwCaps,        rwCf,        rwCharscalex, rwDn,        rwEmbo,    rwExpnd,
    rwExpndtw,    rwF,           rwFi,        rwFs,         rwHyphpar,   rwI,       rwImpr,
    rwJclisttab,  rwKeep,        rwKeepn,     rwKeepnoff,   rwKeepoff,   rwKerning, rwLi,
    rwNosupersub, rwNowidctlpar, rwOutl,      rwPagebb,     rwPagebboff, rwPlain,   rwQc,
    rwQj,         rwQl,          rwQr,        rwRi,         rwSa,        rwSb,      rwScaps,
    rwShad,       rwSl,          rwSlmult,    rwStrike,     rwStriked,   rwSub,     rwSuper,
    rwTb,         rwTldot,       rwTlhyph,    rwTlul,       rwTqc,       rwTqdec,   rwTqr,
    rwTx,         rwUl,          rwUlc,       rwUld,        rwUldash,    rwUldashd, rwUldashdd,
    rwUldb,       rwUlhwave,     rwUlldash,   rwUlnone,     rwUlth,      rwUlthd,   rwUlthdash,
    rwUlthdashd,  rwUlthdashdd,  rwUlthldash, rwUluldbwave, rwUlw,       rwUlwave,  rwUp,
    rwWidctlpar,
};

// A linear search over the fixed table, done once for each word that no other case of
// ApplyLevelWord takes.
bool IsLevelFormatWord(int32_t word)
{
    return std::find(LevelFormatWords.begin(), LevelFormatWords.end(), word) !=
           LevelFormatWords.end();
}

// Bounds are inclusive, and a value out of range takes the fallback rather than the nearer bound:
// 5 with range 0..2 gives 0, not 2.
int32_t InRangeOr(int32_t value, int32_t low, int32_t high, int32_t fallback)
{
    return value >= low && value <= high ? value : fallback;
}

// The text of the lists and overrides never reaches the document: they are read into a
// paragraph of their own, and the formats in force before them come back afterwards.
class TListReadingScope
{
public:
    // Saves the current paragraph, character format, Unicode skip count, skip flag and any pending
    // tabs, then points the reader at a new scratch paragraph that takes the current paragraph
    // format, with SkipText on.
    explicit TListReadingScope(TRtfReader& reader)
        : m_reader(reader), m_paragraph(reader.Open.CurrentParagraph),
          m_charFormat(reader.CharFormat), m_ucCount(reader.UcCount), m_skipText(reader.SkipText)
    {
        // ReadingTabs may be null; the pending tabs are saved and restored only when it is set.
        if (reader.Open.ReadingTabs)
            m_pendingTabs = *reader.Open.ReadingTabs;
        m_scratch = NewParagraph(&reader.Doc);
        m_scratch->Format = reader.CurrentParFormat();
        reader.Open.CurrentParagraph = m_scratch;
        reader.SkipText = true;
    }
    TListReadingScope(const TListReadingScope&) = delete;
    TListReadingScope& operator=(const TListReadingScope&) = delete;
    ~TListReadingScope()
    {
        // A break word inside may have moved the reader on to a new paragraph of the
        // document; the reader then stays with that one.
        if (m_reader.Open.CurrentParagraph == m_scratch)
            m_reader.Open.CurrentParagraph = m_paragraph;
        // The scratch paragraph is freed in both cases; when the reader has moved on,
        // CurrentParagraph no longer names it.
        FreeParagraph(m_scratch);
        m_reader.CharFormat = m_charFormat;
        m_reader.UcCount = m_ucCount;
        m_reader.SkipText = m_skipText;
        if (m_reader.Open.ReadingTabs)
            *m_reader.Open.ReadingTabs = m_pendingTabs;
    }

private:
    TRtfReader& m_reader;
    TPar* m_paragraph;
    TPar* m_scratch { nullptr };
    TCharFormat m_charFormat;
    int32_t m_ucCount;
    bool m_skipText;
    // Written back on exit, so tab words read inside the scope do not reach the document's
    // paragraphs.
    TTabTable m_pendingTabs;
};

// Every value an override may set starts as NotSet or UnsetByte, so ApplyOverrideLevel can tell
// which ones the file gave.
TListLevel UnsetOverrideLevel()
{
    TListLevel level;
    level.StartNumber = NotSet;
    level.NumberingType = NotSet;
    level.NumberAlignment = NotSet;
    level.Follow = UnsetByte;
    level.Continue = UnsetByte;
    level.Legal = UnsetByte;
    return level;
}

// Out-of-range values are mended: a start of 40000 becomes 32767 and -3 becomes 0; numbering type
// and alignment fall back to 0 and follow to lfTab. Legal and no-restart take 1 for any nonzero
// value.
void ApplyLevelWord(TRtfReader& reader, TListLevel& level, const TRtfItem& item)
{
    const int32_t n = item.Parameter;
    switch (item.Word) {
    case rwLevelstartat:
        level.StartNumber = std::clamp(n, 0, MaxListStartNumber);
        return;
    case rwLevelnfc:
        level.NumberingType = InRangeOr(n, 0, NoNumberingType, 0);
        return;
    case rwLeveljc:
        level.NumberAlignment = InRangeOr(n, 0, 2, 0);
        return;
    case rwLevelfollow:
        level.Follow = static_cast<uint8_t>(InRangeOr(n, lfTab, lfNothing, lfTab));
        return;
    case rwLevellegal:
        level.Legal = item.Value != 0 ? 1 : 0;
        return;
    case rwLevelnorestart:
        level.Continue = item.Value != 0 ? 1 : 0;
        return;
    case rwLevelpicture:
        // Only pictures already read can be named; the list pictures come before the
        // lists in files that have them.
        if (n >= 0 && static_cast<size_t>(n) < reader.ListPictures.size())
            level.PictureBullet = reader.ListPictures[static_cast<size_t>(n)];
        return;
    default:
        // Label formatting words are dispatched into the level's own character and paragraph
        // formats, not the reader's current ones.
        if (IsLevelFormatWord(item.Word))
            DispatchRtfControlWord(reader, item.Word, reader.LastScan, level.CharFormat,
                                   level.ParFormat);
        return;
    }
}

// The override's level values that are set replace the list's.
void ApplyOverrideLevel(TListLevel& target, const TListLevel& override)
{
    if (override.StartNumber != NotSet)
        target.StartNumber = std::clamp(override.StartNumber, 0, MaxListStartNumber);
    if (override.NumberingType != NotSet)
        target.NumberingType = override.NumberingType;
    if (override.NumberAlignment != NotSet)
        target.NumberAlignment = override.NumberAlignment;
    if (override.Follow != UnsetByte)
        target.Follow = override.Follow;
    if (override.Continue != UnsetByte)
        target.Continue = override.Continue;
    // An empty override level text counts as not set, so an override cannot clear a list's label.
    if (!override.LevelText.empty())
        target.LevelText = override.LevelText;
    for (int i = 0; i < TCharFormat::Count; ++i) {
        if (override.CharFormat[i] != NotSet)
            target.CharFormat[i] = override.CharFormat[i];
    }
    for (int i = 0; i < TParFormat::Count; ++i) {
        if (override.ParFormat[i] != NotSet)
            target.ParFormat[i] = override.ParFormat[i];
    }
}

// Searches from the newest list back, so with duplicate ids the last one read wins; index 0 is
// never tested.
const TAutoList* FindReadList(const TOpenState& open, int32_t listId)
{
    // The first list read is a placeholder that no id names.
    for (size_t i = open.ListsRead.size(); i-- > 1;) {
        if (open.ListsRead[i]->ListId == listId)
            return open.ListsRead[i].get();
    }
    return nullptr;
}

bool RoomForDocumentList(const TDoc& doc)
{
    return doc.ListTable.LastId() < MaxRtfDocumentLists;
}

// An unknown list id drops the override. Without a start-at word, the override number is first
// offered to AddListOverrideNumber, and no copy is made if it accepts it. Otherwise a copy of the
// read list, keeping its list id, takes the override's set level values and the override number as
// its source number, and is added to the document while there is room.
void ResolveOverride(TRtfReader& reader)
{
    const TAutoList* read = FindReadList(reader.Open, reader.OverrideListId);
    if (read == nullptr)
        return;
    if (!reader.OverrideHasStart &&
        AddListOverrideNumber(reader.Open, reader.OverrideListId, reader.OverrideNumber))
        return;
    if (!RoomForDocumentList(reader.Doc))
        return;
    auto copy = std::make_unique<TAutoList>();
    copy->Assign(*read);
    copy->Name = read->Name;
    copy->ListId = reader.OverrideListId;
    copy->SourceNumbers.push_back(reader.OverrideNumber);
    for (int32_t level = 0; level < ListLevelCount; ++level)
        ApplyOverrideLevel(copy->Levels[static_cast<size_t>(level)],
                           reader.OverrideLevels[static_cast<size_t>(level)]);
    reader.Doc.ListTable.Add(std::move(copy));
}

} // namespace

void ReadRtfListTable(TRtfReader& reader)
{
    {
        // The inner block ends the scope, restoring the reader, before the list table is marked as
        // read.
        TListReadingScope scope(reader);
        reader.ReadRtfGroupContent();
    }
    reader.Open.ListTable = true;
}

void ReadRtfList(TRtfReader& reader)
{
    // With the placeholder at index 0 counted in the size, 4096 lists can be read; the 4097th list
    // group is skipped.
    if (reader.Open.ListsRead.size() > MaxRtfListDefinitions) {
        reader.SkipRtfGroup();
        return;
    }
    reader.Open.ListsRead.push_back(std::make_unique<TAutoList>());
    // Each list's levels start at 0; ReadRtfListLevel advances the counter.
    reader.LevelCounter = 0;
    reader.ReadRtfGroupContent();
}

void ReadRtfListLevel(TRtfReader& reader)
{
    TListLevel unused; // a tenth level and beyond: read and dropped
    TListLevel* level = &unused;
    // Inside an override the counter is clamped, so each level group lands in one of the nine
    // override levels. Inside a list, a level beyond the last, or one read while ListsRead holds
    // only the placeholder, goes into the local record and is dropped.
    if (reader.InListOverride) {
        level = &reader.OverrideLevels[static_cast<size_t>(
            std::clamp(reader.LevelCounter, 0, LastListLevel))];
    } else if (reader.Open.ListsRead.size() > 1 && reader.LevelCounter >= 0 &&
               reader.LevelCounter <= LastListLevel) {
        TAutoList& list = *reader.Open.ListsRead.back();
        level = &list.Levels[static_cast<size_t>(reader.LevelCounter)];
    }

    // Saved and restored, so level text read afterwards goes to the level that was current before
    // this group.
    TListLevel* outer = reader.CurrentListLevel;
    reader.CurrentListLevel = level;
    // Copied before the level's words, so tab stops set for the label are undone once the group
    // ends.
    TTabTable pendingTabs;
    if (reader.Open.ReadingTabs)
        pendingTabs = *reader.Open.ReadingTabs;
    for (;;) {
        const TRtfItem item = NextRtfItem(reader);
        if (item.Kind == TRtfItemKind::End)
            break;
        if (item.Kind == TRtfItemKind::Word)
            ApplyLevelWord(reader, *level, item);
        else if (item.Kind == TRtfItemKind::Group && item.HasWord &&
                 (item.Word == rwLeveltext || item.Word == rwLevelnumbers))
            ReadRtfDestination(reader, item.Word);
        else if (item.Kind == TRtfItemKind::Group)
            reader.SkipRtfGroup();
    }
    // Tab words of the level describe the label, not a paragraph of the text.
    if (reader.Open.ReadingTabs)
        *reader.Open.ReadingTabs = pendingTabs;
    reader.CurrentListLevel = outer;
    // The counter stops at ListLevelCount, so further level groups stay out of range and are
    // dropped; inside an override ReadRtfOverrideLevel moves the counter instead.
    if (!reader.InListOverride && reader.LevelCounter < ListLevelCount)
        ++reader.LevelCounter;
}

void ReadRtfLevelText(TRtfReader& reader)
{
    TListLevel* level = reader.CurrentListLevel;
    // Level text outside any level has nowhere to go and is skipped.
    if (level == nullptr) {
        reader.SkipRtfGroup();
        return;
    }
    // Bytes below 32 are the number placeholders (and the length prefix): they stay
    // as they are, whatever the code page.
    const int32_t codePage = reader.RtfFontCodePage();
    std::u16string text;
    std::string run;
    // Bytes from 32 up are gathered and converted in one call per run, so a character written as
    // several bytes is converted whole.
    const auto flushRun = [&] {
        if (!run.empty())
            text += AnsiToWide(run, codePage);
        run.clear();
    };
    for (;;) {
        const TRtfItem item = NextRtfItem(reader);
        if (item.Kind == TRtfItemKind::End)
            break;
        if (item.Kind == TRtfItemKind::Text) {
            if (item.Byte < 32) {
                flushRun();
                text += static_cast<char16_t>(item.Byte);
            } else {
                run += static_cast<char>(item.Byte);
            }
        } else if (item.Kind == TRtfItemKind::Word && item.Word == rwU) {
            flushRun();
            int32_t unused = 0;
            char16_t wide = 0;
            reader.ReadRtfUnicodeChar(reader.LastScan, unused, wide);
            text += wide;
        } else if (item.Kind == TRtfItemKind::Group) {
            reader.SkipRtfGroup();
        }
    }
    flushRun();
    // Example: the bytes 2, 0, '.', ';' lose the ';' and then the length byte, leaving the
    // placeholder 0 and '.'. The ';' goes only when it is the last character.
    if (!text.empty() && text.back() == u';')
        text.pop_back();
    if (!text.empty())
        text.erase(0, 1); // the length prefix
    // Text over 255 characters is cut to 255.
    if (text.size() > MaxLevelTextLength)
        text.resize(MaxLevelTextLength);
    level->LevelText = std::move(text);
}

void ReadRtfOverrideLevel(TRtfReader& reader)
{
    // An override level outside an override is skipped.
    if (!reader.InListOverride) {
        reader.SkipRtfGroup();
        return;
    }
    reader.ReadRtfGroupContent();
    // Each override level advances the counter, stopping at the last level, so a tenth or later
    // override level overwrites the ninth.
    reader.LevelCounter = std::min(reader.LevelCounter + 1, LastListLevel);
}

void ReadRtfListPicture(TRtfReader& reader)
{
    // The outer flag is restored, so a picture group inside another leaves the outer one still
    // marked as a list picture.
    const bool outer = reader.InListPicture;
    reader.InListPicture = true;
    reader.ReadRtfGroupContent();
    reader.InListPicture = outer;
}

void ReadRtfListOverride(TRtfReader& reader)
{
    // A nested override is skipped, and no more than MaxRtfListOverrides overrides are read.
    if (reader.InListOverride || reader.OverridesRead >= MaxRtfListOverrides) {
        reader.SkipRtfGroup();
        return;
    }
    ++reader.OverridesRead;
    // Every override starts from unset levels, no list id, number 0 and counter 0, so nothing
    // carries over from the previous one.
    reader.OverrideLevels.fill(UnsetOverrideLevel());
    reader.OverrideListId = NotSet;
    reader.OverrideNumber = 0;
    reader.OverrideHasStart = false;
    reader.LevelCounter = 0;
    reader.InListOverride = true;
    {
        TListReadingScope scope(reader);
        reader.ReadRtfGroupContent();
    }
    // The flag is cleared before resolving; ResolveOverride works only from the values gathered in
    // the reader.
    reader.InListOverride = false;
    ResolveOverride(reader);
}

void ReadRtfNumberText(TRtfReader& reader, int32_t word)
{
    std::u16string text;
    reader.ReadRtfDestinationText(text);
    // Both the before and after text are cut to 255 characters.
    if (text.size() > MaxLevelTextLength)
        text.resize(MaxLevelTextLength);
    (word == rwPntxtb ? reader.NumberTextBefore : reader.NumberTextAfter) = std::move(text);
}

// Reads an old-style numbering group, taking only the font, level, bullet and start words and the
// before and after text groups. A list is made only when there is label text, no list table was
// read, and the paragraph names no list of its own.
void ReadRtfParagraphNumbering(TRtfReader& reader, TParFormat& target)
{
    TListLevel level;
    int32_t listLevel = NotSet;
    reader.NumberTextBefore.clear();
    reader.NumberTextAfter.clear();
    for (;;) {
        const TRtfItem item = NextRtfItem(reader);
        if (item.Kind == TRtfItemKind::End)
            break;
        if (item.Kind == TRtfItemKind::Group) {
            if (item.HasWord && (item.Word == rwPntxta || item.Word == rwPntxtb))
                ReadRtfNumberText(reader, item.Word);
            else
                reader.SkipRtfGroup();
            continue;
        }
        if (item.Kind != TRtfItemKind::Word)
            continue;
        switch (item.Word) {
        case rwPnf:
            // The file's font number is looked up in the sorted font table, falling back to the
            // table's first font when it is not found.
            level.CharFormat[TCharAttr::Font] = RtfFontOfNumber(reader, item.Parameter);
            break;
        case rwPnlvl:
            // The file counts levels from 1: pnlvl3 gives level 2, 0 or a negative value gives 0,
            // and anything above nine gives the last level.
            listLevel = std::clamp(item.Parameter - 1, 0, LastListLevel);
            break;
        case rwPnlvlblt:
            level.NumberingType = FirstBulletType;
            listLevel = 0;
            break;
        case rwPnstart:
            level.StartNumber = std::clamp(item.Parameter, 0, MaxListStartNumber);
            break;
        default:
            break; // pnprev and the rest change nothing here
        }
    }
    if (reader.NumberTextBefore.empty() && reader.NumberTextAfter.empty())
        return;
    // Files with a list table repeat each list paragraph's label this old way for readers
    // without lists: their paragraphs name their lists from the table, before or after.
    const int32_t named = target[TParAttr::List];
    const bool listsFromTable = reader.Open.ListsRead.size() > 1;
    // A List value of 0 or NotSet means the paragraph names no list.
    if (listsFromTable || (named != 0 && named != NotSet))
        return;
    if (!RoomForDocumentList(reader.Doc))
        return;
    // The level takes the paragraph's own indents, so the label lines up with the text as the file
    // placed it.
    level.ParFormat[TParAttr::FirstIndent] = target[TParAttr::FirstIndent];
    level.ParFormat[TParAttr::LeftIndent] = target[TParAttr::LeftIndent];
    // The two texts join into one label: "(" and ")" give "()".
    level.LevelText = reader.NumberTextBefore + reader.NumberTextAfter;
    auto list = std::make_unique<TAutoList>();
    list->SingleLevel = 1;
    list->Levels[0] = std::move(level);
    // Add returns the new list's id, which the paragraph then names as its list.
    target[TParAttr::List] = reader.Doc.ListTable.Add(std::move(list));
    if (listLevel != NotSet)
        target[TParAttr::ListLevel] = listLevel;
}
