/*
 * Reads the document information destinations of an RTF file into the document's properties.
 * ReadRtfDocumentProperty reads the destination's text and stores it in the field chosen by the
 * word; any other word drops the text. ReadRtfDocumentTime clears the reader's date fields, lets
 * the group's content words fill them, then stores one time value in the creation, modification or
 * print time. ReadRtfSafeCopyWord stores either the source format index or the file name.
 */
#include "foundation/DateTime.h"
#include "foundation/FormatNames.h"
#include "io/OpenState.h"
#include "io/RtfDestinationHandlers.h"
#include "io/RtfReader.h"
#include "io/RtfWords.h"
#include "model/Doc.h"

#include <string>

namespace {

bool IsLeapYear(int32_t year)
{
    // Gregorian rule: 2024 and 2000 are leap years, 1900 is not.
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

int32_t DaysInMonth(int32_t year, int32_t month)
{
    static constexpr int32_t days[12] = { 31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31 };
    // The month must already be in 1..12, since it indexes the table directly.
    return month == 2 && IsLeapYear(year) ? 29 : days[month - 1];
}

bool ValidDateParts(const TDateTimeParts& parts)
{
    // The month range is tested before DaysInMonth indexes its table, and && stops at the first
    // failed test. Example: 2023-02-29 fails because DaysInMonth gives 28.
    return parts.Year >= 1 && parts.Year <= 9999 && parts.Month >= 1 && parts.Month <= 12 &&
           parts.Day >= 1 && parts.Day <= DaysInMonth(parts.Year, parts.Month) && parts.Hour >= 0 &&
           parts.Hour <= 23 && parts.Minute >= 0 && parts.Minute <= 59 && parts.Second >= 0 &&
           parts.Second <= 59;
}

std::string UpperCaseAscii(std::string text)
{
    for (char& c : text) {
        // Only ASCII letters change; every other byte, including those of multibyte text, stays as
        // it is.
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    }
    return text;
}

} // namespace

void ReadRtfDocumentProperty(TRtfReader& reader, int32_t word)
{
    std::u16string text;
    reader.ReadRtfDestinationText(text);
    TDoc& doc = reader.Doc;
    switch (word) {
    case rwAuthor:
        doc.Author = std::move(text);
        return;
    case rwOperator:
        doc.LastAuthor = std::move(text);
        return;
    case rwTitle:
        doc.Title = std::move(text);
        return;
    case rwSubject:
        doc.Subject = std::move(text);
        return;
    case rwKeywords:
        doc.Keywords = std::move(text);
        return;
    case rwDoccomm:
        doc.Comments = std::move(text);
        return;
    default:
        return;
    }
}

void ReadRtfDocumentTime(TRtfReader& reader, int32_t word)
{
    // Cleared first so that parts this group does not write count as zero, not as values left from
    // an earlier time group.
    reader.Year = reader.Month = reader.Day = 0;
    reader.Hour = reader.Minute = reader.Second = 0;
    reader.ReadRtfGroupContent();
    const TDateTimeParts parts { reader.Year,   reader.Month,  reader.Day, reader.Hour,
                                 reader.Minute, reader.Second, 0 };
    // A group of zeros (or of nothing) is how writers say "never": never printed is the
    // usual one. It is no date, and the writer then writes no group either.
    const bool none = parts.Year == 0 && parts.Month == 0 && parts.Day == 0 && parts.Hour == 0 &&
                      parts.Minute == 0 && parts.Second == 0;
    TDateTime time = 0;
    // A group with some parts set that do not form a valid date, such as month 13, gets the
    // current time rather than being dropped.
    if (!none)
        time = ValidDateParts(parts) ? EncodeDateTime(parts) : Now();
    TDoc& doc = reader.Doc;
    if (word == rwCreatim)
        doc.CreationTime = time;
    else if (word == rwRevtim)
        doc.ModificationTime = time;
    else if (word == rwPrintim)
        doc.PrintTime = time;
}

void ReadRtfSafeCopyWord(TRtfReader& reader, int32_t word)
{
    std::string text;
    reader.ReadRtfDestinationText(text);
    // The name is upper-cased before the lookup, so "rtf" and "RTF" reach it in the same form.
    if (word == rwAutosavedorigfmt)
        reader.Open.SourceFormat = FormatIndexOfName(UpperCaseAscii(text));
    else
        reader.Doc.FileName = text;
}
