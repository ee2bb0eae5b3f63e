#include "dialogs/FormattingDialogs.h"

#include "commands/FieldDialogServices.h"
#include "commands/FormattingDialogServices.h"
#include "commands/ListGalleryServices.h"
#include "commands/ObjectDialogServices.h"
#include "dialogs/ColumnsDialog.h"
#include "dialogs/FontFormatDialog.h"
#include "dialogs/IndexEntryDialog.h"
#include "dialogs/InsertSymbolDialog.h"
#include "dialogs/NoteOptionsDialog.h"
#include "dialogs/PageNumbersDialog.h"
#include "dialogs/PageSettingsDialog.h"
#include "dialogs/ParagraphFormatDialog.h"
#include "dialogs/StyleEditorDialog.h"
#include "dialogs/StyleManagerCore.h"
#include "dialogs/StyleManagerDialog.h"
#include "dialogs/StringListPopup.h"
#include "dialogs/StyleNameDialog.h"
#include "dialogs/TabsDialog.h"
#include "model/PageNumbersDialog.h"

namespace {

class TFormattingTable : public TFormattingDialogServices
{
public:
    bool HasTabsDialog() const override { return true; }
    bool ShowTabsDialog(int32_t positionPreset, TTabsDialogRecord& record) override
    {
        return RunTabsDialog(positionPreset, record);
    }
    bool HasFontFormatDialog() const override { return true; }
    bool ShowFontFormatDialog(TCharFormat& format, uint8_t flags, int32_t helpTopic) override
    {
        return ::ShowFontFormatDialog(format, flags, helpTopic);
    }
};

// The paragraph table is the List Gallery's with the paragraph and style dialogs beside it.
class TParagraphTable : public TListGalleryServices
{
public:
    TParagraphTable() : TListGalleryServices(StoredListGallery) {}

    bool HasParagraphFormatDialog() const override { return true; }
    bool ShowParagraphFormatDialog(TParFormat& format, const TPageParams& pageParams,
                                   uint8_t flags, int32_t helpTopic) override
    {
        return ::ShowParagraphFormatDialog(format, pageParams, flags, helpTopic);
    }

    bool HasStyleNameDialog() const override { return true; }
    bool AskStyleName(std::string& name) override { return ::AskStyleName(name); }
    bool HasStyleManager() const override { return true; }
    bool EditStyleList(TFormatStyleListInfo& info, const TStyleList& styles,
                       int32_t preselected) override
    {
        return ::EditStyleList(info, styles, preselected);
    }
};

class TFieldTable : public TFieldDialogServices
{
public:
    bool HasNoteOptionsDialog() const override { return true; }
    int32_t EditNoteOptions(int32_t mode, TNoteSettings& footnotes, TNoteSettings& endnotes,
                            TInsertNote_Options& options, int32_t& scope) override
    {
        return ::EditNoteOptions(mode, footnotes, endnotes, options, scope);
    }
    bool HasInsertSymbolDialog() const override { return ::HasInsertSymbolDialog(); }
    void ActivateInsertSymbolDialog() override { ::ActivateInsertSymbolDialog(); }
    void ShowInsertSymbolForm(const std::string& fontName, int32_t symbol) override
    {
        ::ShowInsertSymbolForm(fontName, symbol);
    }
    bool HasIndexEntryDialog() const override { return true; }
    int32_t EditIndexEntry(std::u16string& instruction) override
    {
        return ::EditIndexEntry(instruction, IndexEntryModeMark);
    }
    bool HasStringListPopup() const override { return true; }
    int32_t ShowStringListPopup(const std::vector<std::string>& items) override
    {
        return ::ShowStringListPopup(items);
    }
    bool HasSymbolPicker() const override { return ::HasInsertSymbolDialog(); }
    bool PickSymbol(std::string& fontName, int32_t& symbol) override
    {
        // Any character of any font, starting from the one given.
        constexpr int32_t AnyFont = 1;
        const int32_t chosen = ShowInsertSymbolDialog(fontName, symbol, nullptr, AnyFont);
        if (chosen == 0)
            return false;
        symbol = chosen;
        return true;
    }
};

// The section dialogs of the object table.
class TObjectTable : public TObjectDialogServices
{
public:
    bool HasColumnsDialog() const override { return true; }
    void ShowColumnsDialog(TDoc& doc) override { ::ShowColumnsDialog(doc); }
    bool HasPageSettingsDialog() const override { return true; }
    bool EditPageSettings(TDoc& doc, TPageParams& params, int32_t& scope,
                          TTextRange& range) override
    {
        return ::EditPageSettings(doc, params, scope, range);
    }
};

} // namespace

TFormattingDialogs::TFormattingDialogs()
    : m_formatting(std::make_unique<TFormattingTable>()),
      m_paragraph(std::make_unique<TParagraphTable>()),
      m_field(std::make_unique<TFieldTable>()),
      m_object(std::make_unique<TObjectTable>())
{
    SetFormattingDialogServices(m_formatting.get());
    SetParagraphDialogServices(m_paragraph.get());
    SetFieldDialogServices(m_field.get());
    SetObjectDialogServices(m_object.get());
    SetPageNumbersDialog(RunPageNumbersDialog);
    SetStyleEditorRunner(EditStyle);
}

TFormattingDialogs::~TFormattingDialogs()
{
    SetStyleEditorRunner(nullptr);
    SetPageNumbersDialog(nullptr);
    SetObjectDialogServices(nullptr);
    SetFieldDialogServices(nullptr);
    SetParagraphDialogServices(nullptr);
    SetFormattingDialogServices(nullptr);
    FreeInsertSymbolForm();
}
