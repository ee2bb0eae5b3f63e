#include "dialogs/FormattingDialogs.h"

#include "commands/FormattingDialogServices.h"
#include "commands/ListGalleryServices.h"
#include "dialogs/FontFormatDialog.h"
#include "dialogs/PageNumbersDialog.h"
#include "dialogs/StyleEditorDialog.h"
#include "dialogs/StyleManagerCore.h"
#include "dialogs/StyleManagerDialog.h"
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

// The paragraph table is the List Gallery's with the style dialogs beside it.
class TParagraphTable : public TListGalleryServices
{
public:
    TParagraphTable() : TListGalleryServices(StoredListGallery) {}

    bool HasStyleNameDialog() const override { return true; }
    bool AskStyleName(std::string& name) override { return ::AskStyleName(name); }
    bool HasStyleManager() const override { return true; }
    bool EditStyleList(TFormatStyleListInfo& info, const TStyleList& styles,
                       int32_t preselected) override
    {
        return ::EditStyleList(info, styles, preselected);
    }
};

} // namespace

TFormattingDialogs::TFormattingDialogs()
    : m_formatting(std::make_unique<TFormattingTable>()),
      m_paragraph(std::make_unique<TParagraphTable>())
{
    SetFormattingDialogServices(m_formatting.get());
    SetParagraphDialogServices(m_paragraph.get());
    SetPageNumbersDialog(RunPageNumbersDialog);
    SetStyleEditorRunner(EditStyle);
}

TFormattingDialogs::~TFormattingDialogs()
{
    SetStyleEditorRunner(nullptr);
    SetPageNumbersDialog(nullptr);
    SetParagraphDialogServices(nullptr);
    SetFormattingDialogServices(nullptr);
}
