/*
 * Post-read fix-ups that bring a freshly read document's styles and lists into line with the
 * model's rules. ResolveLoadedStyles makes sure a Normal style exists and reduces full style
 * formats to differences when the reader did not store them that way. It then repairs each style's
 * outline level and list reference, copies list and outline values onto paragraphs, and tidies
 * row-end paragraphs. NeedsImportedListMerge decides whether MergeImportedLists runs; that merge
 * marks every list single-level, joins runs of paragraphs story by story through each list's Link,
 * completes the lists that survive, redirects paragraph and style references along Link chains,
 * removes the linked lists and clears Link. FixBulletSymbols gives every list level concrete
 * indents and moves symbol-font bullets into the font's symbol area.
 */
#include "io/PostLoadFixUps.h"

#include "io/FixUpFieldMarkers.h"
#include "io/OpenState.h"
#include "model/AutoList.h"
#include "model/Doc.h"
#include "model/DocumentFormat.h"
#include "model/FontManager.h"
#include "model/Par.h"
#include "model/Style.h"
#include "model/StyleList.h"
#include "model/StyleManager.h"

#include <algorithm>
#include <vector>

namespace {

// The paragraph fields a style keeps as its own values, never as differences.
constexpr TParAttr OwnStyleFields[] = { TParAttr::Style, TParAttr::OutlineLevel, TParAttr::List,
                                        TParAttr::ListLevel };

// Reduces every style to what it changes over the full formats of its based-on style
// (or the document's defaults for a root style).
void ReduceStylesToDifferences(TDoc& doc, TStyleList& styles)
{
    // All full formats are resolved before any style is reduced. A base style is then compared in
    // its full form even when it comes later in the list and the second loop has already rewritten
    // its stored differences.
    const int32_t count = styles.Count();
    std::vector<TCharFormat> fullChar(static_cast<size_t>(count));
    std::vector<TParFormat> fullPar(static_cast<size_t>(count));
    for (int32_t i = 0; i < count; ++i)
        ResolveStyleFormat(styles[i], &fullChar[static_cast<size_t>(i)],
                           &fullPar[static_cast<size_t>(i)], rsUnsetBase | rsKeepLanguage);
    for (int32_t i = 0; i < count; ++i) {
        TStyle& style = styles[i];
        const int32_t base = style.BasedOn;
        // A base index outside the list, or one naming the style itself, counts as no base, and
        // the style is compared with the document defaults instead.
        const bool hasBase = base >= 0 && base < count && base != i;
        TCharFormat charDiffs = fullChar[static_cast<size_t>(i)];
        TParFormat parDiffs = fullPar[static_cast<size_t>(i)];
        StripEqualCharFormat(charDiffs,
                             hasBase ? fullChar[static_cast<size_t>(base)] : doc.DefaultCharFormat);
        StripEqualParFormat(parDiffs,
                            hasBase ? fullPar[static_cast<size_t>(base)] : DefaultParFormat());
        // The fields in OwnStyleFields keep the style's stored values even when they equal the
        // base's, so the style index, outline level, list and level survive the stripping.
        for (TParAttr field : OwnStyleFields)
            parDiffs[field] = style.ParDiffs[field];
        style.CharDiffs = charDiffs;
        style.ParDiffs = parDiffs;
    }
}

// The id of the document's list (the last one read first) that an RTF override
// number was mapped to; 0 when none was.
int32_t ListOfOverride(const TDoc& doc, int32_t number)
{
    for (int32_t id = doc.ListTable.LastId(); id > 0; --id) {
        const TAutoList* list = doc.ListById(id);
        if (list == nullptr)
            continue;
        // SourceNumbers holds the override numbers that AddListOverrideNumber attached to this
        // list while reading.
        for (int32_t source : list->SourceNumbers) {
            if (source == number)
                return id;
        }
    }
    return 0;
}

// Repairs one style after reading: its language is dropped, a heading style's outline level comes
// from its built-in type, and its list reference ends as either a real list id or 0, with a valid
// level when a list is set.
void FixStyleValues(TOpenState& state, TStyle& style)
{
    const TDoc& doc = state.Doc;
    style.CharDiffs[TCharAttr::Language] = NotSet;
    // Example: a heading style with BuiltInType 3 gets outline level 2.
    if (IsHeadingStyleType(style))
        style.ParDiffs[TParAttr::OutlineLevel] = style.BuiltInType - 1;
    int32_t& list = style.ParDiffs[TParAttr::List];
    if (list == NotSet)
        list = 0;
    // For RTF and encrypted files read with a list table, the stored list value is treated as an
    // override number and translated through ListOfOverride; a number no list claims becomes 0.
    const bool overrideNumbers =
        (doc.FormatCode == fmtRtf || doc.FormatCode == fmtEncrypted) && state.ListTable;
    if (list != 0 && overrideNumbers)
        list = ListOfOverride(doc, list);
    else if (list != 0 && doc.ListById(list) == nullptr)
        list = 0; // a reference that names no list would dangle
    int32_t& level = style.ParDiffs[TParAttr::ListLevel];
    // A listed style whose level lies outside 0 to ListLevelCount - 1 falls back to level 0.
    if (list != 0 && (level < 0 || level >= ListLevelCount))
        level = 0;
}

// A paragraph whose style index lies outside the list is left alone. Others take list and level
// only when the style has a list, so a style without one never clears a paragraph's own list; they
// take the outline level only from heading styles.
void ApplyStylesToParagraphs(TDoc& doc, const TStyleList& styles)
{
    for (TPar* par : doc.Paragraphs) {
        const int32_t index = par->Format[TParAttr::Style];
        if (index < 0 || index >= styles.Count())
            continue;
        const TStyle& style = styles[index];
        if (style.HasList()) {
            par->Format[TParAttr::List] = style.ParDiffs[TParAttr::List];
            par->Format[TParAttr::ListLevel] = style.ParDiffs[TParAttr::ListLevel];
        }
        if (IsHeadingStyleType(style))
            par->Format[TParAttr::OutlineLevel] = style.ParDiffs[TParAttr::OutlineLevel];
    }
}

// A row's end mark shows nothing: it takes the default format, and character formats
// set before it go. Other zero-width tags (field markers) stay, or their fields would
// lose an end.
void TidyRowEndParagraph(TPar& par)
{
    // Only paragraphs whose last code is ccRowEnd are touched; an empty paragraph returns before
    // CodeAt is called with a negative offset.
    if (par.Length() == 0 || par.CodeAt(par.Length() - 1) != ccRowEnd)
        return;
    // InTable is saved across the reset, because the default format would otherwise take the row
    // end out of its table.
    const int32_t inTable = par.Format[TParAttr::InTable];
    par.Format = DefaultParFormat();
    par.Format[TParAttr::InTable] = inTable;
    std::vector<int32_t> formats;
    // Tags are collected only up to the first item that takes a position; tag kinds up to
    // tkLastCharAttr are the character-format ones.
    for (const TStreamItem& item : TStreamItems(par)) {
        if (item.TakesPosition())
            break;
        if (item.Tag.Kind <= tkLastCharAttr)
            formats.push_back(item.Offset);
    }
    // From the back, so that the offsets still to go stay where they were.
    for (auto at = formats.rbegin(); at != formats.rend(); ++at)
        par.Stream.Delete(*at, ParTagSize);
    // Tags were removed, so the paragraph is marked as no longer normalized.
    par.Flags &= static_cast<uint16_t>(~TPar::pfNormalized);
}

// Follows Link until a list without one is reached. A null list gives nullptr, so callers leave
// references to missing lists untouched.
TAutoList* MergeTarget(TAutoList* list)
{
    // Each list links to one merged earlier than itself, so the chain ends.
    while (list != nullptr && list->Link != nullptr)
        list = list->Link;
    return list;
}

// Joins the story's runs of numbered list paragraphs into the list of each run's first.
void MergeStoryRuns(TDoc& doc, int32_t story)
{
    // run is the list that the current run of numbered paragraphs merges into; a paragraph with no
    // list ends the run.
    TAutoList* run = nullptr;
    for (int32_t i = doc.StoryFirst(story); i <= doc.StoryLast(story); ++i) {
        TParFormat& format = doc.Par(i)->Format;
        TAutoList* list = doc.ListById(format[TParAttr::List]);
        if (list == nullptr) {
            run = nullptr;
            continue;
        }
        // The level is clamped, so a stored level of -1 reads as 0 and one of ListLevelCount or
        // more reads as the last level.
        const int32_t level = std::clamp(format[TParAttr::ListLevel], 0, ListLevelCount - 1);
        const bool numbered = list->Level(level)->NumberingType < FirstBulletType;
        // Three cases are skipped: a bullet at level 0, a paragraph already in the run's list, and
        // a list already linked elsewhere. None of them ends the run.
        if ((level == 0 && !numbered) || list == run || list->Link != nullptr) {
            if (list == run && level > 0)
                run->SingleLevel = 0;
            continue;
        }
        const TListLevel record = *list->Level(level);
        // A later list in the run hands its level record to the run's list, and the paragraph is
        // pointed at the run's list. The later list is linked to the run's list so that
        // MergeImportedLists can redirect and remove it. Example: level-0 numbered paragraphs in
        // lists 4, 5 and 6 all end up in list 4, with 5 and 6 linked to 4.
        if (run != nullptr) {
            run->Levels[static_cast<size_t>(level)] = record;
            format[TParAttr::List] = run->Id;
            list->Link = run;
        } else {
            run = list;
            run->Levels[static_cast<size_t>(level)] = record;
        }
        // Any level above 0 in a run makes the merged list multi-level.
        if (level > 0)
            run->SingleLevel = 0;
    }
}

// The label template of a numbered level that was read as plain text around the number:
// the number goes in front of it, and a bare number gets a full stop.
void AddNumberPlaceholder(TListLevel& record, int32_t level)
{
    // A text that already holds a character below ListLevelCount, the range the inserted
    // placeholder uses, is left alone.
    for (char16_t c : record.LevelText) {
        if (c < ListLevelCount)
            return;
    }
    // Example: level 2 with an empty text and a numbering type ends as the character with code 2
    // followed by '.'.
    if (record.LevelText.empty() && record.NumberingType != NoNumberingType)
        record.LevelText.assign(1, u'.');
    record.LevelText.insert(record.LevelText.begin(), static_cast<char16_t>(level));
}

void CompleteMergedList(TDoc& doc, TAutoList& list)
{
    // In a multi-level list, each empty level above 0 copies the level before it and adds 720 to a
    // left indent that is set. Because the loop walks upward, a gap grows step by step: if level 1
    // has 720 and levels 2 and 3 are empty, they get 1440 and 2160.
    if (!list.SingleLevel) {
        for (int32_t level = 1; level < ListLevelCount; ++level) {
            TListLevel& record = list.Levels[static_cast<size_t>(level)];
            if (!record.LevelText.empty())
                continue;
            record = list.Levels[static_cast<size_t>(level - 1)];
            int32_t& indent = record.ParFormat[TParAttr::LeftIndent];
            if (indent != NotSet)
                indent += 720;
        }
    }
    for (int32_t level = 0; level < list.LevelsInUse(); ++level) {
        if (list.LevelIsNumbered(level))
            AddNumberPlaceholder(list.Levels[static_cast<size_t>(level)], level);
    }
    // Only single-level lists whose levels are all bullets are compared with earlier unlinked
    // lists. The first equal list becomes the link target, so identical bullet lists collapse into
    // one.
    if (!list.SingleLevel || !list.AllLevelsBullets())
        return;
    for (int32_t id = 1; id < list.Id; ++id) {
        TAutoList* earlier = doc.ListById(id);
        if (earlier != nullptr && earlier->Link == nullptr && AutoListsEqual(list, *earlier, 0)) {
            list.Link = earlier;
            return;
        }
    }
}

} // namespace

// Styles are repaired before ApplyStylesToParagraphs, so paragraphs copy only valid list ids,
// levels and outline levels; row ends are tidied last, after those copies.
void ResolveLoadedStyles(TOpenState& state)
{
    TDoc& doc = state.Doc;
    if (!doc.Styles)
        return;
    TStyleList& styles = *doc.Styles;
    GetStyleManager().EnsureNormalStyle(styles);
    // StyleDifferences set means the reader already stored differences; otherwise styles hold full
    // formats and are reduced here.
    if (!state.StyleDifferences)
        ReduceStylesToDifferences(doc, styles);
    for (int32_t i = 0; i < styles.Count(); ++i)
        FixStyleValues(state, styles[i]);
    ApplyStylesToParagraphs(doc, styles);
    for (TPar* par : doc.Paragraphs)
        TidyRowEndParagraph(*par);
}

// The merge applies only to RTF, Word binary and encrypted files read without a list table, and
// only when at least one list exists among ids 1 to LastId.
bool NeedsImportedListMerge(const TOpenState& state)
{
    const TDoc& doc = state.Doc;
    if (state.ListTable || (doc.FormatCode != fmtRtf && doc.FormatCode != fmtWordBinary &&
                            doc.FormatCode != fmtEncrypted))
        return false;
    for (int32_t id = 1; id <= doc.ListTable.LastId(); ++id) {
        if (doc.ListById(id) != nullptr)
            return true;
    }
    return false;
}

void MergeImportedLists(TOpenState& state)
{
    TDoc& doc = state.Doc;
    const int32_t lastId = doc.ListTable.LastId();
    // Every list starts single-level and unlinked. MergeStoryRuns clears SingleLevel where a run
    // uses deeper levels and sets Link on the lists it absorbs.
    for (int32_t id = 1; id <= lastId; ++id) {
        if (TAutoList* list = doc.ListById(id)) {
            list->SingleLevel = 1;
            list->Link = nullptr;
        }
    }
    for (int32_t story = siMainText; story < StoryCount; ++story)
        MergeStoryRuns(doc, story);
    // Only run heads (lists without Link) are completed. CompleteMergedList may itself link an
    // all-bullet list to an earlier equal one, and the redirect steps below follow that link too.
    for (int32_t id = 1; id <= lastId; ++id) {
        TAutoList* list = doc.ListById(id);
        if (list != nullptr && list->Link == nullptr)
            CompleteMergedList(doc, *list);
    }
    // References go through MergeTarget, so a chain of several links ends at its final list.
    for (TPar* par : doc.Paragraphs) {
        int32_t& list = par->Format[TParAttr::List];
        if (TAutoList* target = MergeTarget(doc.ListById(list)))
            list = target->Id;
    }
    if (doc.Styles) {
        for (int32_t i = 0; i < doc.Styles->Count(); ++i) {
            int32_t& list = (*doc.Styles)[i].ParDiffs[TParAttr::List];
            if (TAutoList* target = MergeTarget(doc.ListById(list)))
                list = target->Id;
        }
    }
    // Linked lists are removed only after every paragraph and style reference has been moved off
    // them.
    for (int32_t id = 1; id <= lastId; ++id) {
        TAutoList* list = doc.ListById(id);
        if (list != nullptr && list->Link != nullptr)
            doc.ListTable.Remove(id);
    }
    for (int32_t id = 1; id <= lastId; ++id) {
        if (TAutoList* list = doc.ListById(id))
            list->Link = nullptr;
    }
}

void FixBulletSymbols(TOpenState& state)
{
    TDoc& doc = state.Doc;
    TFontManager& fonts = GetFontManager();
    for (int32_t id = 1; id <= doc.ListTable.LastId(); ++id) {
        TAutoList* list = doc.ListById(id);
        if (list == nullptr)
            continue;
        for (int32_t level = 0; level < ListLevelCount; ++level) {
            TListLevel& record = list->Levels[static_cast<size_t>(level)];
            // Unset first and left indents become 0 on every level, bullet or not.
            for (TParAttr field : { TParAttr::FirstIndent, TParAttr::LeftIndent }) {
                if (record.ParFormat[field] == NotSet)
                    record.ParFormat[field] = 0;
            }
            // Only a bullet level whose first character fits in one byte is considered; characters
            // above 255 are left as they are.
            if (!list->LevelIsBullet(level) || record.LevelText.empty() ||
                record.LevelText[0] > 255)
                continue;
            const int32_t font = record.CharFormat[TCharAttr::Font];
            // An unset font, or one the font manager does not know, leaves the character
            // unchanged.
            const TRegFont* reg = font == NotSet ? nullptr : fonts.RegFont(font);
            // Symbol fonts map their glyphs at 0xF000 and above.
            if (reg != nullptr && reg->Charset == csSymbol)
                record.LevelText[0] = static_cast<char16_t>(record.LevelText[0] + 0xF000);
        }
    }
}
