/*
 * Implements four service tables that carry the command system's dialog requests to the dialog
 * functions, and installs them together with several single-function slots. Every table answers
 * its "Has..." queries with true, except the symbol entries, which pass on
 * ::HasInsertSymbolDialog. Each Show, Edit, Ask or Choose call is forwarded to a free function,
 * mostly of the same name. The constructor creates the tables before registering them, and the
 * destructor clears every registration before the members free the tables. The registrations are
 * process-wide, so they must not outlive this object.
 */
#include "dialogs/FormattingDialogs.h"

#include "commands/FieldDialogServices.h"
#include "commands/FormattingDialogServices.h"
#include "commands/ListGalleryServices.h"
#include "commands/ObjectDialogServices.h"
#include "dialogs/ColumnsDialog.h"
#include "dialogs/DateTimeDialog.h"
#include "dialogs/FieldDialog.h"
#include "dialogs/FontFormatDialog.h"
#include "dialogs/GoToDialog.h"
#include "dialogs/HorizontalLineDialog.h"
#include "dialogs/HyperlinkDialog.h"
#include "dialogs/IndexDialog.h"
#include "dialogs/IndexEntryDialog.h"
#include "dialogs/InsertSymbolDialog.h"
#include "dialogs/ListForm.h"
#include "dialogs/ListFormBullets.h"
#include "dialogs/NoteOptionsDialog.h"
#include "dialogs/PageNumbersDialog.h"
#include "dialogs/PageSettingsDialog.h"
#include "dialogs/ParagraphFormatDialog.h"
#include "dialogs/PictureFormatDialog.h"
#include "dialogs/SmallValueDialogs.h"
#include "dialogs/StringListPopup.h"
#include "dialogs/StyleEditorDialog.h"
#include "dialogs/StyleManagerCore.h"
#include "dialogs/StyleManagerDialog.h"
#include "dialogs/StyleNameDialog.h"
#include "dialogs/TableDialogs.h"
#include "dialogs/TablePropsForm.h"
#include "dialogs/TabsDialog.h"
#include "dialogs/TocDialog.h"
#include "documents/DocumentPropertiesDialog.h"
#include "model/Doc.h"
#include "model/LayoutManager.h"
#include "model/PageNumbersDialog.h"
#include "panels/ListsPage.h"
#include "panels/StylesPage.h"

namespace {

// Forwards the Tabs, Font Format, Go To, Paste Special and Font Scale requests to their free
// functions.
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
        // The "::" is needed here and in the other tables: the member has the same name and
        // signature, so an unqualified call would recurse into itself.
        return ::ShowFontFormatDialog(format, flags, helpTopic);
    }
    bool HasGoToDialog() const override { return true; }
    void ShowGoToDialog(uint8_t objectKind) override { ::ShowGoToDialog(objectKind); }
    bool HasPasteSpecialDialog() const override { return true; }
    bool ChoosePasteFormat(int32_t& format) override { return ::ChoosePasteFormat(format); }
    bool HasFontScaleDialog() const override { return true; }
    bool AskFontScale(int32_t& percent) override { return ::AskFontScale(percent); }
};

// The paragraph table is the List Gallery's with the paragraph and style dialogs beside it.
class TParagraphTable : public TListGalleryServices
{
public:
    // Hands StoredListGallery to the List Gallery base, so one table serves both the gallery and
    // the paragraph and style requests below.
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

    // The Lists page answers while it exists.
    static TListsPageCommands& ListsPage() { return ServiceTable<TListsPageCommands>(); }
    // Both list calls look up the Lists page table at the time of each call, not one captured
    // earlier.
    void SelectListInDocument() override { ListsPage().SelectListInDocument(); }
    void ForgetListSelection(TDoc& doc) override { ListsPage().ForgetListSelection(doc); }

    // The Styles page answers while it exists.
    static TStylesPageCommands& StylesPage() { return ServiceTable<TStylesPageCommands>(); }
    // Unlike the other "Has..." answers, this one follows whether a Styles page table is installed
    // right now, so it can change while the program runs.
    bool HasStylesPage() const override
    {
        return InstalledServiceTable<TStylesPageCommands>() != nullptr;
    }
    void ExecuteStylePanelCommand(int32_t commandId) override
    {
        StylesPage().ExecuteCommand(commandId);
    }
    void DeleteSelectedStyle() override { StylesPage().DeleteSelectedStyle(); }
    void SelectStyleParagraphs() override { StylesPage().SelectStyleParagraphs(false); }
    // Writes the style index straight into the document's panel state without going through the
    // Styles page, so it works even when no Styles page is installed.
    void NoteUpdatedStyle(TDoc& doc, int32_t style) override { doc.Panels.CurrentStyle = style; }

    bool HasBulletSymbolDialog() const override { return true; }
    bool ChooseBulletSymbol(TListLevel& level) override { return ::ChooseBulletSymbol(level); }
    bool HasBulletPictureDialog() const override { return true; }
    bool ChooseBulletPicture(TListLevel& level, TDoc& doc) override
    {
        return ::ChooseBulletPicture(level, doc);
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
    // Availability of Insert Symbol comes from the dialog module itself rather than being fixed to
    // true; the symbol picker below uses the same test.
    bool HasInsertSymbolDialog() const override { return ::HasInsertSymbolDialog(); }
    void ActivateInsertSymbolDialog() override { ::ActivateInsertSymbolDialog(); }
    void ShowInsertSymbolForm(const std::string& fontName, int32_t symbol) override
    {
        ::ShowInsertSymbolForm(fontName, symbol);
    }
    bool HasIndexEntryDialog() const override { return true; }
    int32_t EditIndexEntry(std::u16string& instruction) override
    {
        // Index entries edited from this table always open in IndexEntryModeMark mode.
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
        // A result of 0 is taken as no choice: the symbol is left as it was and false is returned.
        // Any other value becomes the new symbol.
        const int32_t chosen = ShowInsertSymbolDialog(fontName, symbol, nullptr, AnyFont);
        if (chosen == 0)
            return false;
        symbol = chosen;
        return true;
    }
    bool HasEditFieldDialog() const override { return true; }
    bool EditFieldDialog(TDoc& doc, int32_t& fieldType,
                         std::vector<std::u16string>& instructions) override
    {
        return ::EditFieldDialog(doc, fieldType, instructions);
    }
    bool HasChooseDateTimeFormat() const override { return true; }
    bool ChooseDateTimeFormat(int32_t& language) override
    {
        return ::ChooseDateTimeFormat(language);
    }
    bool HasTocDialog() const override { return true; }
    bool ShowTOCDialog(TGenerateTOC_Options& options) override { return ::ShowTOCDialog(options); }
    bool HasIndexFieldDialog() const override { return true; }
    bool EditIndexField(std::u16string& instruction, bool inTable) override
    {
        // The dialog's flag is the negation of inTable, so it is true when the field is outside a
        // table.
        return ::EditIndexField(instruction, !inTable);
    }
    bool HasEditHorizontalLine() const override { return true; }
    bool EditHorizontalLine(TDocObjFormatParams& params, int32_t width) override
    {
        return ::EditHorizontalLine(params, width);
    }
    bool HasHyperlinkForm() const override { return true; }
    void ShowHyperlinkForm(int32_t mode) override { ::ShowHyperlinkForm(mode); }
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
    bool HasPictureFormatDialog() const override { return true; }
    bool EditPictureFormat(const std::vector<TDocObject*>& objects,
                           std::vector<TDocObjFormatParams>& formats) override
    {
        return ::EditPictureFormat(objects, formats);
    }
    bool HasPageNumberFormatDialog() const override { return true; }
    bool EditPageNumberFormat(TPageNumbering& numbering) override
    {
        return ::EditPageNumberFormat(numbering);
    }
    bool HasInsertTableDialog() const override { return true; }
    bool EditInsertTable(TInsertTableChoice& choice) override { return ::EditInsertTable(choice); }
    bool AskInsertCells(bool& down) override { return ::AskInsertCells(down); }
    bool AskDeleteCells(bool& left) override { return ::AskDeleteCells(left); }
    bool AskSplitCells(TDoc& doc, int32_t& columns, int32_t& rows, int32_t maximum) override
    {
        return ::AskSplitCells(doc, columns, rows, maximum);
    }
    bool AskTableToText(TTableToTextChoice& choice) override { return ::AskTableToText(choice); }
    bool HasTablePropertiesDialog() const override { return true; }
    bool EditTableProperties(TDoc& doc, TRowFormatRequest& request) override
    {
        // Table properties go through ShowTablePropertiesForm, whose name differs from the
        // service's.
        return ShowTablePropertiesForm(doc, request);
    }
};

} // namespace

// The tables are owned by the unique_ptr members, so the pointers registered below stay valid
// until the destructor clears them.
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
    // The remaining dialogs are installed as plain function slots rather than through the tables.
    SetPageNumbersDialog(RunPageNumbersDialog);
    SetStyleEditorRunner(EditStyle);
    SetListFormatEditor(ShowListFormatDialog);
    SetKeyboardLayoutChooser(ChooseKeyboardLayoutsDialog);
    SetDocumentPropertiesEditor(EditDocumentProperties);
}

// Clears the slots and tables in the reverse order of installation. The members are destroyed only
// after this body runs, so no registered pointer is left dangling when a table is freed.
TFormattingDialogs::~TFormattingDialogs()
{
    SetDocumentPropertiesEditor(nullptr);
    SetKeyboardLayoutChooser(nullptr);
    SetListFormatEditor(nullptr);
    SetStyleEditorRunner(nullptr);
    SetPageNumbersDialog(nullptr);
    SetObjectDialogServices(nullptr);
    SetFieldDialogServices(nullptr);
    SetParagraphDialogServices(nullptr);
    SetFormattingDialogServices(nullptr);
    // The Insert Symbol and Go To forms are freed last, after every service that could open them
    // has been unregistered.
    FreeInsertSymbolForm();
    FreeGoToForm();
}
