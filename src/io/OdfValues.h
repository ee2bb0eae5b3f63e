#pragma once

// The vocabulary and the units of OpenDocument text packages: the names that the ODT
// reader dispatches on, lengths, colours, number formats and the date pictures of date
// and time data styles. Numbers are read the same way whatever the locale.

#include <cstdint>
#include <string>
#include <string_view>

class TXML;

// The element names, attribute names and attribute values that the ODT reader knows, in
// byte order of their names ("content:qvx" is the parser's name for a run of character
// data). Unknown stands for every name outside the list.
enum class TOdfKeyword : uint8_t
{
    Unknown,
    Always,
    Center,
    Chapter,
    Char,
    ContentQvx,
    Dash,
    DcCreator,
    DcDate,
    DcDescription,
    DcSubject,
    DcTitle,
    Document,
    DotDash,
    DotDotDash,
    Dotted,
    Double,
    DrawA,
    DrawFrame,
    DrawG,
    Embossed,
    End,
    Engraved,
    FoBackgroundColor,
    FoBreakBefore,
    FoColor,
    FoFontSize,
    FoFontStyle,
    FoFontVariant,
    FoFontWeight,
    FoHyphenate,
    FoKeepTogether,
    FoKeepWithNext,
    FoLanguage,
    FoLetterSpacing,
    FoLineHeight,
    FoMarginBottom,
    FoMarginLeft,
    FoMarginRight,
    FoMarginTop,
    FoOrphans,
    FoPageHeight,
    FoPageWidth,
    FoTextAlign,
    FoTextIndent,
    FoTextShadow,
    FoTextTransform,
    FoWidows,
    Justify,
    LongDash,
    MetaCreationDate,
    MetaInitialCreator,
    MetaKeyword,
    MetaPrintDate,
    None,
    Normal,
    Nothing,
    NumberAmPm,
    NumberDay,
    NumberDayOfWeek,
    NumberHours,
    NumberMinutes,
    NumberMonth,
    NumberSeconds,
    NumberText,
    NumberYear,
    Page,
    Portrait,
    Right,
    Section,
    SmallCaps,
    Solid,
    Space,
    StyleColumn,
    StyleColumnSep,
    StyleColumns,
    StyleDefaultStyle,
    StyleFontName,
    StyleFontRelief,
    StyleLetterKerning,
    StyleLineHeightAtLeast,
    StyleLineSpacing,
    StyleNumFormat,
    StylePrintOrientation,
    StyleStyle,
    StyleTabStop,
    StyleTabStopDistance,
    StyleTabStops,
    StyleTextLineThroughStyle,
    StyleTextLineThroughType,
    StyleTextOutline,
    StyleTextPosition,
    StyleTextScale,
    StyleTextUnderlineColor,
    StyleTextUnderlineStyle,
    StyleUseWindowFontColor,
    TableTable,
    TableTableCell,
    TableTableColumn,
    TableTableHeaderRows,
    TableTableRow,
    Text,
    TextA,
    TextAuthorInitials,
    TextAuthorName,
    TextBibliographyMark,
    TextBookmark,
    TextBookmarkEnd,
    TextBookmarkRef,
    TextBookmarkStart,
    TextChapter,
    TextCharacterCount,
    TextConditionalText,
    TextCreationDate,
    TextCreationTime,
    TextCreator,
    TextDate,
    TextDescription,
    TextDropDown,
    TextEditingCycles,
    TextEditingDuration,
    TextFileName,
    TextFootnotesPosition,
    TextH,
    TextImageCount,
    TextIndexBody,
    TextIndexTitle,
    TextInitialCreator,
    TextKeywords,
    TextLineBreak,
    TextList,
    TextListHeader,
    TextListItem,
    TextListLevelStyleBullet,
    TextListLevelStyleImage,
    TextListLevelStyleNumber,
    TextModificationDate,
    TextModificationTime,
    TextNote,
    TextNoteRef,
    TextNumberedParagraph,
    TextObjectCount,
    TextOutlineLevelStyle,
    TextP,
    TextPageContinuation,
    TextPageCount,
    TextPageNumber,
    TextParagraphCount,
    TextPrintDate,
    TextPrintTime,
    TextPrintedBy,
    TextReferenceRef,
    TextS,
    TextSection,
    TextSenderCity,
    TextSenderCompany,
    TextSenderCountry,
    TextSenderEmail,
    TextSenderFax,
    TextSenderFirstname,
    TextSenderInitials,
    TextSenderLastname,
    TextSenderPhonePrivate,
    TextSenderPhoneWork,
    TextSenderPosition,
    TextSenderPostalCode,
    TextSenderStateOrProvince,
    TextSenderStreet,
    TextSenderTitle,
    TextSequence,
    TextSequenceRef,
    TextSpan,
    TextStartNumberingAt,
    TextStartValue,
    TextSubject,
    TextTab,
    TextTableCount,
    TextTableIndex,
    TextTableOfContent,
    TextTemplateName,
    TextTextInput,
    TextTime,
    TextTitle,
    TextUserDefined,
    TextUserFieldGet,
    TextWordCount,
    True,
    Uppercase,
    Wave,
    Zxx,
};

inline constexpr int OdfKeywordCount = static_cast<int>(TOdfKeyword::Zxx) + 1;

// The keyword of a name, compared exactly (case and prefix included); Unknown for an empty
// name or one that is not in the list.
TOdfKeyword OdfKeywordIndex(std::string_view name);
// The name of a keyword; empty for Unknown.
std::string_view OdfKeywordName(TOdfKeyword keyword);

// A whole decimal integer ("12", "-3", "+7"); fallback for anything else, a number
// beyond 32 bits included.
int32_t OdfIntegerOr(std::string_view text, int32_t fallback);

// The unit of a measure: what follows its number, compared exactly ("PT" and " cm" are
// not units).
enum class TOdfUnit : uint8_t
{
    None, // no unit, or one that is not recognised
    Point,
    Inch,
    Centimetre,
    Percent,
    Millimetre,
    Pica,
    Pixel, // a 96th of an inch
};

// Splits a measure into its number and its unit. The number is the longest prefix of
// digits, minus signs and points; one that does not read as a whole decimal number
// ("", "-", "1.2.3") gives 0.
TOdfUnit ParseOdfMeasure(std::string_view text, double& value);
// A length in twips, within the import limits. A measure without a recognised unit, and
// a percentage, is taken as a number of twips.
int32_t OdfLengthToTwips(std::string_view text);

// The colour of "#RRGGBB" in the model's encoding; ColorAuto for anything else
// ("transparent", an empty value, a digit that is not hexadecimal).
int32_t ParseOdfColor(std::string_view text);

// The number format of "style:num-format", by its first character.
enum class TOdfNumFormat : uint8_t
{
    Arabic, // "1" and anything unknown
    LowerLetter,
    UpperLetter,
    LowerRoman,
    UpperRoman,
};
TOdfNumFormat OdfNumFormatKind(std::string_view text);

// The date and time picture of the data style of that name, for a field's picture
// switch: found among the automatic styles of content.xml (root contentRoot) and then of
// styles.xml (stylesRoot); empty when neither has it. Literal text of the style is
// quoted in apostrophes so that its letters are not read as date codes.
std::u16string OdfDataStyleToFormat(std::u16string_view styleName, const TXML& contentRoot,
                                    const TXML& stylesRoot);
