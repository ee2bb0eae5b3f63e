/*
 * Builds and shows the statistics dialog. ShowStatisticsReport takes full counts from
 * GetStatistics and fills them into a fixed template with FillIn. It then puts the selection and
 * page lines in front, adds the dates after, plays a sound and shows a message box. Lines are
 * split by carriage returns.
 */
#include "editing/DocStatistics.h"
#include "foundation/CodePages.h"
#include "foundation/DateFormatting.h"
#include "foundation/FileUtils.h"
#include "foundation/MessageDialog.h"
#include "foundation/TextHelpers.h"
#include "io/FormatDetection.h"
#include "io/SaveDocument.h"
#include "model/Doc.h"
#include "services/SoundManager.h"

#include <algorithm>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

namespace {

constexpr int32_t StatisticsReportSound = 2160;

// The footnote, endnote, table and picture counts are plain numbers, while the other counts get
// thousands grouping, but each one goes in as a finished string.
constexpr std::string_view CountsText =
    "Words: %s\rSentences: %s\rChar. (without spaces): %s\rChar. (with spaces): %s\r"
    "Paragraphs: %s\rLines: %s\rFootnotes: %d\rEndnotes: %d\rTables: %d\rPictures: %d\r\r\r"
    "File size: %s\rFormat: %s";

// The format with each "%s" or "%d" in turn replaced by the next argument.
std::string FillIn(std::string_view format, std::initializer_list<std::string> arguments)
{
    std::string text;
    auto argument = arguments.begin();
    for (size_t i = 0; i < format.size(); ++i) {
        const bool placeholder = format[i] == '%' && i + 1 < format.size() &&
                                 (format[i + 1] == 's' || format[i + 1] == 'd');
        // Placeholders left over once the arguments run out stay as literal text, and extra
        // arguments are dropped. For example, FillIn("a %d b %s", {"7"}) gives "a 7 b %s".
        if (placeholder && argument != arguments.end()) {
            text += *argument++;
            // Skips the placeholder's letter so that it does not reach the output.
            ++i;
        } else {
            text += format[i];
        }
    }
    return text;
}

std::string DateText(TDateTime value)
{
    return WideToUtf8(FormatShortDateTime(value));
}

std::string FileSizeText(const TDoc& doc)
{
    // These documents have no saved file whose size would mean anything.
    if (doc.Flag(dfUntitled) || doc.Flag(dfRestoredSafeCopy))
        return "(unsaved document)";
    // Documents do not hold their files open: the file on disk tells its size.
    const int64_t size = doc.Flag(dfIsDuvaveZidu) ? GetFileSizeByName(DuvaveZiduFileName())
                                                  : GetFileSizeByName(doc.FileName);
    // A negative size shows as 0 bytes rather than a minus sign.
    return FormatThousands(static_cast<double>(std::max<int64_t>(size, 0))) + " bytes";
}

// Creation, change, last author and printing, one line each; empty when none applies.
std::string DatesText(const TDoc& doc)
{
    std::vector<std::string> lines;
    // A file whose creation time the system does not keep has none: day 0 is no date.
    if (doc.CreationTime != 0)
        lines.push_back("Created: " + DateText(doc.CreationTime));
    // A change time equal to the creation time adds no line of its own.
    if (doc.ModificationTime != 0 && doc.ModificationTime != doc.CreationTime)
        lines.push_back("Modified: " + DateText(doc.ModificationTime));
    if (!doc.Flag(dfUntitled)) {
        // Falls back to the author when no last author is recorded.
        const std::u16string& author = doc.LastAuthor.empty() ? doc.Author : doc.LastAuthor;
        if (!author.empty())
            lines.push_back("Last saved by: " + WideToUtf8(author));
    }
    if (doc.PrintTime != 0)
        lines.push_back("Last printed: " + DateText(doc.PrintTime));
    std::string text;
    // The carriage return goes only between lines, so there is none at the end and none when the
    // list is empty.
    for (const std::string& line : lines)
        text += (text.empty() ? "" : "\r") + line;
    return text;
}

} // namespace

void TDoc::ShowStatisticsReport()
{
    TDocStatistics statistics;
    GetStatistics(TStatisticsMode::Full, TStatisticsProgress::Shown, statistics);

    std::string text = FillIn(
        CountsText, { FormatThousands(statistics.Words), FormatThousands(statistics.Sentences),
                      FormatThousands(statistics.CharsWithoutSpaces),
                      FormatThousands(statistics.CharsWithSpaces),
                      FormatThousands(statistics.Paragraphs), FormatThousands(statistics.Lines),
                      std::to_string(statistics.Footnotes), std::to_string(statistics.Endnotes),
                      std::to_string(statistics.Tables), std::to_string(statistics.Pictures),
                      FileSizeText(*this), DocumentFormatName(statistics.FormatCode) });
    // Pages are counted in every case, but they are only shown in view mode 0.
    if (ViewMode == 0)
        text = FillIn("Pages: %s\r", { FormatThousands(statistics.Pages) }) + text;
    if (const std::string dates = DatesText(*this); !dates.empty())
        text += "\r\r" + dates;

    std::string caption = "Document Statistics";
    if (HasSelection()) {
        // Added after the Pages line, so the selection count ends up first in the dialog.
        text = FillIn("Selected fragments: %d\r", { std::to_string(Selection->Count()) }) + text;
        caption = "Selection Statistics";
    } else if (EditedHeaderFooter) {
        caption = "Header/Footer Statistics";
    }

    PlayEventSound(StatisticsReportSound);
    TMessageDlgScope look;
    look.SetCaption(caption);
    MessageDialog(text, mtCustom, ButtonSet({ mbOK }));
}
