#include "commands/FieldDialogServices.h"
#include "commands/InsertCommandSteps.h"
#include "editing/OperationRequests.h"
#include "foundation/CommandNumbers.h"
#include "foundation/DateFormatting.h"
#include "foundation/DateTimeFormats.h"
#include "foundation/Memory.h"
#include "foundation/Options.h"
#include "foundation/StartupTables.h"
#include "language/AutocorrectEngine.h"
#include "language/AutocorrectRules.h"
#include "model/Doc.h"
#include "model/EditingFlags.h"
#include "model/Field.h"
#include "model/FieldInstructions.h"
#include "model/FieldResults.h"
#include "model/Formats.h"
#include "platform/Locale.h"
#include "services/SoundManager.h"

#include <algorithm>
#include <array>

namespace {

constexpr int32_t seDateTime = 2460;
constexpr char16_t NoBreakSpace = 160;

// The \* switch arguments of the case options 1 to 4.
constexpr std::array<std::u16string_view, 4> CaseSwitchNames { u"Upper", u"Lower", u"FirstCap",
                                                               u"Caps" };

bool IsCaseOption(uint8_t caseOption)
{
    return caseOption >= dcUpper && caseOption <= dcCaps;
}

// The case switch of the option (" \\* Caps"); empty for none.
std::u16string CaseSwitch(uint8_t caseOption)
{
    if (!IsCaseOption(caseOption))
        return {};
    return u" \\* " + std::u16string(CaseSwitchNames[static_cast<size_t>(caseOption - dcUpper)]);
}

std::u16string ApplyCaseOption(const std::u16string& text, int32_t language, uint8_t caseOption)
{
    // Only the first character: the rest keeps the case the format gave it.
    if (caseOption == dcFirstCap)
        return text.empty() ? text : ToUpperLocale(text.substr(0, 1), language) + text.substr(1);
    // The other options case the text as a date field's switch cases its result, so that
    // a typed date and an updatable one look alike: the options count as the switches do.
    return IsCaseOption(caseOption) ? ApplyCaseSwitch(static_cast<TCaseSwitch>(caseOption), text)
                                    : text;
}

// Stand-in until the AutoCorrect language data holds its no-break-space switch: no
// language asks for no-break spaces.
bool WantsNoBreakSpaces(int32_t /*language*/)
{
    return false;
}

int32_t FormatIndexFor(const TLangDateTimeFormatInfo& info, int32_t commandId)
{
    switch (commandId) {
    case cmDateTimeDialog:
        return info.LastIndex;
    case cmInsertDate:
        return info.DateIndex;
    case cmInsertTime:
        return info.TimeIndex;
    default:
        return commandId - cmFirstFormatIndex;
    }
}

// The format of the list entry with the index; nullopt when the list has none.
std::optional<std::u16string> ListedFormat(const TLangDateTimeFormatInfo& info, int32_t index)
{
    const std::vector<TDateTimeFormatItem> list = info.FormatList(dtkDates | dtkTimes, false);
    const auto found = std::ranges::find(list, index, &TDateTimeFormatItem::Index);
    if (found == list.end())
        return std::nullopt;
    return found->Format;
}

void TypeDateTimeText(TDoc& doc, const std::u16string& text)
{
    TMemory memory;
    memory.AppendWideString(text);
    uint16_t flags = inUtf16;
    if (GetOptions().Edit.Has(TEditOptions::efWiseCutAndPaste))
        flags |= dlSmartSpacing;
    doc.Perform(TInsertAtCaretRequest { .Text = memory, .Flags = flags });
}

} // namespace

std::u16string DateTimeInsertionText(std::u16string_view format, int32_t language, TDateTime value,
                                     uint8_t caseOption, bool noBreakSpaces)
{
    std::u16string text = FormatDateTimeForLanguage(format, language, value);
    if (noBreakSpaces)
        std::ranges::replace(text, u' ', NoBreakSpace);
    return ApplyCaseOption(text, language, caseOption);
}

std::u16string FieldDateTimePicture(std::u16string_view format)
{
    // The time marker stays "tt": field pictures are read in the notation of the format
    // lists (FormatDateTimeForLanguage), where "tt" is the AM/PM marker, so the field shows
    // what the format shows.
    const TLocaleDateTimeFormats user = GetLocaleDateTimeFormats(GetUserDefaultLangId());
    return EscapeFieldArgument(ExpandDateTimeFormat(format, user));
}

std::u16string DateTimeFieldInstruction(std::u16string_view format, uint8_t caseOption)
{
    return u"\\@ \"" + FieldDateTimePicture(format) + u"\"" + CaseSwitch(caseOption);
}

TFieldLanguageScope::TFieldLanguageScope(TDoc& doc, int32_t language)
    : m_doc(doc), m_savedLanguage(doc.DefaultCharFormat[TCharAttr::Language])
{
    m_doc.DefaultCharFormat[TCharAttr::Language] = language;
    m_doc.PushFlagOn(dfDocumentLanguageTyping);
}

TFieldLanguageScope::~TFieldLanguageScope()
{
    m_doc.PopFlag();
    m_doc.DefaultCharFormat[TCharAttr::Language] = m_savedLanguage;
}

bool IsDateTimeCommand(int32_t commandId)
{
    if (commandId == cmDateTimeDialog)
        return GetFieldDialogServices().HasChooseDateTimeFormat();
    return commandId == cmInsertDate || commandId == cmInsertTime ||
           (commandId >= cmFirstFormatIndex && commandId <= cmLastFormatIndex);
}

void InsertDateTime(TDoc& doc, int32_t commandId)
{
    int32_t language = doc.GetTypingLanguage();
    if (commandId == cmDateTimeDialog && !GetFieldDialogServices().ChooseDateTimeFormat(language))
        return;

    const TFieldLanguageScope dateLanguage(doc, language);

    TDateTimeFormatInfo& formats = GetOptions().DateTimeFormats;
    const TLangDateTimeFormatInfo& info = formats.LangInfo(language);
    const int32_t index = FormatIndexFor(info, commandId);
    const std::optional<std::u16string> format = ListedFormat(info, index);
    if (!format)
        return;

    if (formats.AutoUpdate) {
        const bool isDate = index < DateFormatCount(DateFormatLangGroup(language));
        const std::u16string instruction = DateTimeFieldInstruction(*format, formats.CaseFormat);
        doc.Perform(TInsertFieldOfTypeRequest { .TypeCode = isDate ? uint8_t { ftDate }
                                                                   : uint8_t { ftTime },
                                                .Instruction = instruction });
    } else {
        TTextRange typed;
        typed.Start = doc.Caret;
        TypeDateTimeText(doc, DateTimeInsertionText(*format, language, Now(), formats.CaseFormat,
                                                    WantsNoBreakSpaces(language)));
        typed.End = doc.Caret;
        // A French date writes the first of the month "1er": the ordinal rule raises its
        // ending, undone together with the date.
        if (PrimaryLanguage(language) == AutocorrectFrench &&
            typed.Start.Paragraph == typed.End.Paragraph)
            doc.AutocorrectRange(typed, AutocorrectRuleBit(arOrdinals));
    }
    PlayEventSound(seDateTime);
}
