#pragma once

#include "foundation/DateTime.h"

#include <cstdint>
#include <string>
#include <string_view>

class TCommandManager;
class TDoc;

// The parts of the insert, find and browse commands that live in their own files.

// --- Horizontal lines (InsertCommands.cpp) -----------------------------------------------
// The width (twips) a horizontal line may take: the widest text area among the sections
// where the selected ranges start, or the caret's section's.
int32_t AvailableLineWidth(TDoc& doc);

// --- Dates and times (DateTimeInsertion.cpp) ----------------------------------------------
// Case options of inserted dates ("LastUsedDateTimeCaseFormat").
enum TDateTimeCase : uint8_t
{
    dcNone = 0,
    dcUpper = 1,
    dcLower = 2,
    dcFirstCap = 3,
    dcCaps = 4,
};

// The value formatted for the language, blanks made no-break spaces when asked, and the
// case option applied.
std::u16string DateTimeInsertionText(std::u16string_view format, int32_t language, TDateTime value,
                                     uint8_t caseOption, bool noBreakSpaces);
// The instruction after the keyword of a DATE or TIME field that shows the format.
std::u16string DateTimeFieldInstruction(std::u16string_view format, uint8_t caseOption);
// The format as a \\@ picture carries it, escaped for the quotes around it: the short
// date, long date and time abbreviations and the "/" and ":" separators become the user's
// own, so that other programs read the picture too.
std::u16string FieldDateTimePicture(std::u16string_view format);
// For the life of the scope, the text typed and the fields inserted take the language,
// whatever the keyboard says: the document's field language is that language.
class TFieldLanguageScope
{
public:
    TFieldLanguageScope(TDoc& doc, int32_t language);
    TFieldLanguageScope(const TFieldLanguageScope&) = delete;
    TFieldLanguageScope& operator=(const TFieldLanguageScope&) = delete;
    ~TFieldLanguageScope();

private:
    TDoc& m_doc;
    int32_t m_savedLanguage;
};

// 3520, 3540, 3560, 4260-4300.
bool IsDateTimeCommand(int32_t commandId);
void InsertDateTime(TDoc& doc, int32_t commandId);

// --- Browse objects (BrowseObjects.cpp) -----------------------------------------------------
// Kinds of browse objects ("NavObjType").
enum TBrowseKind : uint8_t
{
    boFind = 0,
    boGraphic = 1,
    boHeading = 2,
    boSection = 3,
    boPage = 4,
    boField = 5,
    boHyperlink = 6,
    boBookmark = 7,
    boFootnote = 8,
    boEndnote = 9,
    boRepetition = 10,
    boOverlongSentence = 11,
    boTable = 12,
};

// Moves the caret to the previous or next object of the kind the options name.
void BrowseToObject(TCommandManager& manager, TDoc& doc, bool next);
