/*
 * Keeps a running editing time per document: each AccountEditingTime call adds the gap since the
 * previous call, or one second when there was no earlier call or the gap was negative or over 30
 * seconds. StoreEditingTime writes the total in whole seconds, with the keystroke count and a day
 * key, into the options' writing data, one entry per file path.
 */
#include "foundation/DateTime.h"
#include "foundation/FileUtils.h"
#include "foundation/OptionLists.h"
#include "foundation/Options.h"
#include "model/Doc.h"
#include "platform/TickCount.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// A longer pause than this was no editing: it counts as one second.
constexpr int64_t LongestEditingGap = 30000;
// Milliseconds credited for a first call, a backward gap or an over-long gap.
constexpr int64_t PauseCredit = 1000;

int32_t WholeSeconds(int64_t milliseconds)
{
    // Rounds to the nearest second: 1499 ms gives 1, 1500 ms gives 2.
    const double seconds = std::round(static_cast<double>(milliseconds) * 0.001);
    return static_cast<int32_t>(
        std::clamp(seconds, 0.0, static_cast<double>(std::numeric_limits<int32_t>::max())));
}

} // namespace

void TDoc::AccountEditingTime(int64_t now)
{
    const int64_t gap = now - LastEditingTick;
    // A LastEditingTick of 0 marks that no call came before.
    if (LastEditingTick != 0 && gap >= 0 && gap <= LongestEditingGap)
        EditingTime += gap;
    else
        EditingTime += PauseCredit;
    LastEditingTick = now;
}

void TDoc::AccountEditingTime()
{
    AccountEditingTime(TickCount());
}

void TDoc::StoreEditingTime()
{
    // A document without a file name has no path to key its entry by.
    if (FileName.empty())
        return;
    std::vector<TWritingDataEntry>& list = GetOptions().WritingData;
    auto entry = std::find_if(list.begin(), list.end(), [this](const TWritingDataEntry& e) {
        return SamePath(e.FileName, FileName);
    });
    if (entry == list.end()) {
        // The list is bounded as its settings value is: a full list gives up the entry
        // that was used longest ago.
        if (list.size() >= MaxOptionListEntries) {
            list.erase(std::min_element(list.begin(), list.end(),
                                        [](const TWritingDataEntry& a, const TWritingDataEntry& b) {
                                            // Values[2] holds the day key written on each store,
                                            // so the smallest one marks the oldest use.
                                            return a.Values[2] < b.Values[2];
                                        }));
        }
        list.push_back({ .FileName = FileName, .Values = {} });
        // The push_back may have moved the elements, so entry is taken anew.
        entry = list.end() - 1;
    }
    entry->Values = { WholeSeconds(EditingTime), Keystrokes, DateToDayKey(Now()) };
}
