#pragma once

#include "foundation/DateTime.h"
#include "model/DocStatistics.h"
#include "model/Formats.h"
#include "model/TextPosition.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

class TDoc;
class TField;

// Type codes of the computable fields.
enum : uint8_t
{
    ftStyleRef = 10,
    ftTitle = 15,
    ftSubject = 16,
    ftAuthor = 17,
    ftKeywords = 18,
    ftComments = 19,
    ftLastSavedBy = 20,
    ftCreateDate = 21,
    ftSaveDate = 22,
    ftPrintDate = 23,
    ftNumPages = 26,
    ftNumWords = 27,
    ftNumChars = 28,
    ftFileName = 29,
    ftDate = 31,
    ftTime = 32,
    ftSection = 65,
    ftSectionPages = 66,
    ftFileSize = 69,
    ftNoteRef = 72,
};

// Results are cut to this many characters.
inline constexpr size_t MaxFieldResultLength = 256;

// One field's new result and what of its character format must change.
struct TField_UpdatedValue_Info
{
    TField* Field { nullptr };
    std::u16string Result;
    // Only the attributes the result must show; the others NotSet.
    TCharFormat Format { UnsetCharFormat() };
    TTextRange Range;     // the field's range when the result was computed
    uint8_t Simple { 0 }; // overwritten in place: same length, letters and digits only
};

// What one update computes at most once for all of its fields.
struct TFieldUpdateState
{
    // Of the whole text, taken when the first NUMWORDS or NUMCHARS field asks.
    std::optional<TDocStatistics> Statistics;
};

// n in the number style of the field's \* switch (default: defaultStyle, 255 decimal),
// then the field's case switch.
std::string FormatFieldNumber(const TField& field, int32_t n, int32_t defaultStyle);
// The value with the field's \@ picture, or the language's default picture; empty for 0.
std::u16string FormatFieldDate(const TField& field, int32_t langId, TDateTime value);
// The case a field's \* switch asks for.
enum class TCaseSwitch : uint8_t
{
    None,
    Upper,
    Lower,
    FirstCap,
    Caps,
};
// The text in the case the field's \* Upper, Lower, FirstCap or Caps switch asks for.
std::u16string ApplyFieldCaseSwitch(const TField& field, std::u16string_view text);
std::u16string ApplyCaseSwitch(TCaseSwitch which, std::u16string_view text);

// The statistics of the range (of the whole text for an empty one), counted with the
// selection set to it for the while.
TDocStatistics StatisticsOfRange(TDoc& doc, const TTextRange& range);

// Whether a type has a result computed here; other fields keep the text they hold.
bool IsComputedFieldType(int32_t typeCode);
// Computes the field's result into info (its Field, Range, Result and Format).
void ComputeFieldResult(TDoc& doc, TField& field, TField_UpdatedValue_Info& info,
                        TFieldUpdateState& state);
