// Document-wide words, the reader's own flags, lists being read and date parts.

#include "io/OpenState.h"
#include "io/RtfActionsInternal.h"
#include "io/RtfReader.h"
#include "model/AutoList.h"
#include "model/Doc.h"
#include "model/OpenDocument.h"
#include "model/Par.h"

#include <algorithm>
#include <cstdint>

namespace {

// Bounds of the view scale in percent; "\viewscale" values outside them are clamped.
constexpr int32_t MinZoom = 10;
constexpr int32_t MaxZoom = 500;
// The tab width used when "\deftab" is zero or negative.
constexpr int32_t DefaultTabWidth = 720;
// More fallback characters than this is no sensible \u alternative; the count stays
// bounded so a file cannot make the reader swallow text wholesale.
constexpr int32_t MaxUcCount = 255;
constexpr int32_t MaxHyphenLimit = 255;

// Maps the file's "\viewzk" number to the document's zoom mode; for example 1 (whole pages) gives
// 3. Any other number gives -1, and the caller then leaves the mode as it was.
int32_t ZoomModeOf(int32_t n)
{
    switch (n) {
    case 0:
        return 0; // percent
    case 1:
        return 3; // whole pages
    case 2:
        return 1; // page width
    case 3:
        return 2; // text width
    default:
        return -1;
    }
}

// Sets the default for paragraphs still to come, and also for the first paragraph when one already
// exists.
void SetWidowControlDefault(TRtfReader& reader)
{
    reader.WidowControlDefault = 1;
    if (!reader.Doc.Paragraphs.empty())
        reader.Doc.Paragraphs.front()->Format[TParAttr::WidowControl] = 1;
}

bool DispatchDocValueWord(TRtfReader& reader, const TRtfWordArgs& word)
{
    TDoc& doc = reader.Doc;
    const int32_t n = word.N;
    switch (word.Index) {
    case rwDeftab:
        // For example "\deftab0" gives 720 and "\deftab360" gives 360. Larger values are capped at
        // MaxImportLength.
        doc.DefaultTabStop = n < 1 ? DefaultTabWidth : std::min(n, MaxImportLength);
        return true;
    case rwHyphauto:
        doc.AutoHyphenate = word.V != 0 ? 1 : 0;
        return true;
    case rwHyphcaps:
        doc.HyphenateCaps = word.V != 0 ? 1 : 0;
        return true;
    case rwHyphconsec:
        doc.ConsecutiveHyphenLimit = std::clamp(n, 0, MaxHyphenLimit);
        return true;
    case rwHyphhotz:
        doc.HyphenationZone = ClampImportLength(n, 0);
        return true;
    case rwViewscale:
        // Only the vertical zoom changes; the current mode is passed back unchanged.
        doc.SetZoomState(std::clamp(n, MinZoom, MaxZoom), doc.ZoomMode);
        return true;
    case rwViewzk:
        if (const int32_t mode = ZoomModeOf(n); mode >= 0)
            doc.SetZoomState(doc.VertZoom, static_cast<uint8_t>(mode));
        return true;
    case rwWidowctrl:
        SetWidowControlDefault(reader);
        return true;
    case rwDeflangcoding:
        doc.ChosenDefaultLanguage = std::max(n, 0);
        return true;
    case rwDuvavezidu:
        doc.SetFlag(dfIsDuvaveZidu, true);
        return true;
    case rwTblseltype:
        // Values outside 0..255 become 255 rather than being clamped, so both -1 and 300 give 255.
        doc.TableSelectionType = n >= 0 && n <= 255 ? n : 255;
        return true;
    case rwWrttarg:
        reader.WritingTarget = n;
        return true;
    case rwWrttargrelto:
        reader.WritingTargetReference = n;
        return true;
    case rwWrttargtype:
        reader.WritingTargetType = n;
        return true;
    case rwDskparnr:
        reader.Open.CaretParagraph = n;
        return true;
    case rwDskcharnr:
        reader.Open.CaretOffset = n;
        return true;
    default:
        return false;
    }
}

bool DispatchReaderWord(TRtfReader& reader, const TRtfWordArgs& word)
{
    switch (word.Index) {
    case rwUc:
        reader.UcCount = std::clamp(word.N, 0, MaxUcCount);
        return true;
    case rwMac:
        reader.MacCharset = true;
        return true;
    case rwDeleted:
        // "\deleted0" turns skipping off again; any other value turns it on.
        reader.SkipText = word.V != 0;
        return true;
    default:
        return false;
    }
}

// The list the list table is reading; the reading state's first list stands for no
// list and is never one.
TAutoList* ListBeingRead(TRtfReader& reader)
{
    // With fewer than two entries only the no-list entry is there, so no list is being read.
    if (reader.Open.ListsRead.size() < 2)
        return nullptr;
    return reader.Open.ListsRead.back().get();
}

TListLevel& OverrideLevel(TRtfReader& reader)
{
    // LevelCounter is clamped into the array, so a counter outside 0..ListLevelCount-1 writes to
    // the first or last level.
    const int32_t level = std::clamp(reader.LevelCounter, 0, ListLevelCount - 1);
    return reader.OverrideLevels[static_cast<size_t>(level)];
}

bool DispatchListWord(TRtfReader& reader, const TRtfWordArgs& word)
{
    switch (word.Index) {
    case rwListid:
        // Inside an override, the id names the list being overridden. Otherwise it becomes the id
        // of the list being read.
        if (reader.InListOverride)
            reader.OverrideListId = word.N;
        else if (TAutoList* list = ListBeingRead(reader))
            list->ListId = word.N;
        return true;
    case rwListsimple:
    case rwListhybrid:
        if (TAutoList* list = ListBeingRead(reader))
            list->SingleLevel = word.Index == rwListsimple && word.V != 0 ? 1 : 0;
        return true;
    case rwLevelstartat:
        if (reader.InListOverride)
            OverrideLevel(reader).StartNumber = word.N;
        return true;
    case rwListoverridestartat:
        reader.OverrideHasStart = true;
        return true;
    default:
        return false;
    }
}

bool DispatchDateWord(TRtfReader& reader, const TRtfWordArgs& word)
{
    switch (word.Index) {
    case rwYr:
        reader.Year = word.N;
        return true;
    case rwMo:
        reader.Month = word.N;
        return true;
    case rwDy:
        reader.Day = word.N;
        return true;
    case rwHr:
        reader.Hour = word.N;
        return true;
    case rwMin:
        reader.Minute = word.N;
        return true;
    case rwSec:
        reader.Second = word.N;
        return true;
    default:
        return false;
    }
}

} // namespace

// Tries the groups in order and stops at the first that handles the word; false means none knew
// it. No id appears in two groups.
bool DispatchRtfDocWord(TRtfReader& reader, const TRtfWordArgs& word)
{
    return DispatchDocValueWord(reader, word) || DispatchReaderWord(reader, word) ||
           DispatchListWord(reader, word) || DispatchDateWord(reader, word);
}
