// Emptying the Duvave Zidu: its text goes and its formats come again from its template.

#include "documents/DuvaveZidu.h"

#include "documents/Templates.h"
#include "editing/OwnedOperation.h"
#include "editing/StyleListOperation.h"
#include "foundation/CodePages.h"
#include "foundation/Options.h"
#include "model/AutoList.h"
#include "model/Doc.h"
#include "model/DocProps.h"
#include "model/Field.h"
#include "model/Formats.h"
#include "model/HeaderFooters.h"
#include "model/Par.h"
#include "model/Section.h"
#include "model/Style.h"
#include "model/StyleList.h"
#include "model/StyleManager.h"
#include "model/UndoNames.h"

#include <map>
#include <memory>
#include <string>

namespace {

// Lists by id: the template's, and the bank's copies of them.
using TListCopies = std::map<int32_t, int32_t>;

// The id of the bank's copy of a template list; 0 (no list) for an id that names none.
int32_t CopiedList(const TListCopies& copies, int32_t id)
{
    if (id == NotSet || id <= 0)
        return id;
    const auto found = copies.find(id);
    return found == copies.end() ? 0 : found->second;
}

// The template's styles for the bank: each list a style carries becomes a new list of
// the bank, which the style points to.
std::unique_ptr<TStyleList> StylesFromTemplate(TDoc& bank, const TDoc& source, TListCopies& copies)
{
    auto styles = std::make_unique<TStyleList>(&bank);
    styles->Assign(*source.Styles);
    for (int32_t index = 0; index < styles->Count(); ++index) {
        TStyle& style = (*styles)[index];
        if (!style.HasList())
            continue;
        const int32_t id = style.ParDiffs[TParAttr::List];
        if (!copies.contains(id)) {
            const TAutoList* list = source.ListById(id);
            if (!list) {
                style.ParDiffs[TParAttr::List] = 0;
                continue;
            }
            auto copy = std::make_unique<TAutoList>();
            copy->AssignToDoc(*list, bank);
            copies[id] = bank.ListTable.Add(std::move(copy));
        }
        style.ParDiffs[TParAttr::List] = copies[id];
    }
    return styles;
}

// The template's page, section, styles, first paragraph and first character.
void ApplyTemplateFormats(TDoc& bank, TDoc& source)
{
    const TTextRange mainText = bank.GetMainTextRange();
    const TSection& section = *source.SectionOfParagraph(0);
    bank.ChangeSectionFormat(mainText, section.Format);
    bank.ChangePageSettings(section.PageParams, mainText);

    TListCopies copies;
    TFormatStyleListInfo styles;
    styles.NewStyles = StylesFromTemplate(bank, source, copies);
    styles.KeepFormatting = 1;
    bank.FormatStyleList(nullptr, nullptr, styles);

    TParFormat paragraph = source.Par(0)->Format;
    const int32_t style = paragraph[TParAttr::Style];
    const bool sameStyle = style >= 0 && style < bank.Styles->Count() &&
                           style < source.Styles->Count() &&
                           (*bank.Styles)[style].Name == (*source.Styles)[style].Name;
    if (!sameStyle)
        paragraph[TParAttr::Style] = 0;
    paragraph[TParAttr::List] = CopiedList(copies, paragraph[TParAttr::List]);
    bank.FormatParagraphs(nullptr, &mainText, paragraph);

    TCharFormat character;
    source.GetCharFormatInPar(0, 0, character);
    if (bank.ChosenDefaultLanguage != 0)
        character[TCharAttr::Language] = bank.ChosenDefaultLanguage;
    bank.FormatFont(nullptr, &mainText, character, 0);
}

// Notes went with their references; the headers and footers of the one section left go
// now.
void DeleteHeadersAndFooters(TDoc& bank)
{
    if (bank.ParCount() <= 1)
        return;
    TSection& section = *bank.SectionOfParagraph(0);
    const std::array<TField*, HeaderFooterSlotCount> containers = section.HeadersFooters;
    bank.ChangeSectionHeaders(section, {});
    for (TField* container : containers) {
        if (container && bank.FieldById(container->Id) == container)
            DeleteHeaderFooterContainer(bank, container);
    }
    bank.Caret = TTextPosition {};
}

void ResetToNormalStyle(TDoc& bank)
{
    const int32_t style = bank.Par(0)->Format[TParAttr::Style];
    const bool normal = style >= 0 && style < bank.Styles->Count() &&
                        (*bank.Styles)[style].BuiltInType == FindBuiltInStyleType("Normal");
    if (normal)
        return;
    const TTextRange mainText = bank.GetMainTextRange();
    bank.ApplyStyle(nullptr, &mainText, 0, 0, nullptr, nullptr);
}

void DeleteFields(TDoc& bank)
{
    constexpr int32_t anyType = 255;
    constexpr int32_t anyKind = 255;
    const TTextPosition start {};
    TField* previous = nullptr;
    // A field that would not go must not hold the loop.
    while (TField* field = bank.FindFieldAt(start, nullptr, anyType, anyKind)) {
        if (field == previous)
            break;
        bank.DeleteField(field);
        previous = field;
    }
}

void ResetProperties(TDoc& bank)
{
    TDocProps properties;
    properties.Author = bank.Author;
    if (!properties.Author.empty())
        properties.Author = AnsiToWide(GetOptions().General.UserName, GetDefaultCodePage());
    properties.CreationTime = bank.CreationTime;
    bank.ChangeDocumentProperties(properties);
}

} // namespace

void TDuvaveZidu::Clear()
{
    if (!HasContent())
        return;
    TDoc& bank = *m_document;
    TOwnedOperation step(bank, unDeleteText);
    const int32_t last = bank.StoryLast(siMainText);
    const TTextPosition start {};
    TTextPosition end;
    end.Paragraph = last;
    end.Offset = bank.Par(last)->Length() - 1;
    if (last > 0 || end.Offset > 0)
        bank.DeleteRange(nullptr, start, end, 0);

    const TTemplateDoc source = OpenTemplate(std::string(DuvaveZiduTemplateName));
    if (source.Doc)
        ApplyTemplateFormats(bank, *source.Doc);
    DeleteHeadersAndFooters(bank);
    ResetToNormalStyle(bank);
    DeleteFields(bank);
    ResetProperties(bank);
    // The emptied bank starts at its one paragraph, whatever the steps selected.
    bank.GetPostActions().Selection->Clear();
    bank.GetPostActions().Caret = start;
    step.Finish();
}
