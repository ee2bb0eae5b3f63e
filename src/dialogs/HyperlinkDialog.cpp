/*
 * The constructor builds the controls, asks OpenHyperlinkForm what to show, and fills the boxes
 * from that opening; OpenHyperlinkForm may also change the selection. The file and bookmark
 * buttons only write the address box, making files relative to the document's folder when the
 * option is set. OK gathers the boxes into a THyperlinkEntry for CheckHyperlinkEntry, and
 * ApplyHyperlink changes the document once it is accepted. Cancel and "&Deactivate" pass the same
 * stored opening to their own core calls, so m_opening must stay unchanged for the form's life.
 */
#include "dialogs/HyperlinkDialog.h"

#include "controls/DlgButtons.h"
#include "controls/WorkArea.h"
#include "dialogs/BookmarkDialog.h"
#include "dialogs/DocumentFileDialogs.h"
#include "dialogs/OpenFileDialog.h"
#include "documents/DocumentDialogServices.h"
#include "foundation/CodePages.h"
#include "foundation/CommandNumbers.h"
#include "foundation/MessageDialog.h"
#include "foundation/Options.h"
#include "foundation/ScopeGuard.h"
#include "model/Doc.h"
#include "model/DocumentHost.h"
#include "model/OpenDocument.h"

#include <algorithm>
#include <memory>
#include <string>

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

constexpr int32_t Margin = 10;
constexpr int32_t RowGap = 14;
// The narrowest the form opens; a wider size hint wins (see the constructor).
constexpr int32_t DefaultWidth = 520;

constexpr const char* NoBookmarksText = "Sorry but this document contains no bookmarks.";

QString ToQString(std::u16string_view text)
{
    // The length is passed explicitly, so the view need not be null-terminated.
    return QString::fromUtf16(text.data(), static_cast<qsizetype>(text.size()));
}

QString AnsiText(const std::string& text)
{
    // Narrow text is read in the system's default code page and widened through UTF-16, as with
    // the bookmark names ShowBookmarkDialog returns.
    return ToQString(AnsiToWide(text, GetDefaultCodePage()));
}

// The file last chosen with "Book&mark from another document...", for this run.
std::string& RememberedBookmarkFile()
{
    // A function-local static: it starts empty and is set only after a bookmark from another file
    // is actually chosen.
    static std::string file;
    return file;
}

// The program's "Open Document" dialog for one file, starting at the file given; its
// own initial file comes back afterwards. Empty when cancelled.
std::string ChooseDocumentFile(const std::string& start)
{
    TDocumentDialogServices& services = GetDocumentDialogServices();
    // Only the TDocumentFileDialogs services expose a dialog whose start file can be set; the
    // fallback below shows the plain open dialog and ignores start.
    if (auto* dialogs = dynamic_cast<TDocumentFileDialogs*>(&services)) {
        TExOpenDialog& dialog = dialogs->OpenDocDlg();
        // The guard puts back the dialog's own FileName and MultiSelect on every return, whether
        // Execute succeeded or not.
        const TScopeGuard restore([&dialog, saved = dialog.FileName, multi = dialog.MultiSelect] {
            dialog.FileName = saved;
            dialog.MultiSelect = multi;
        });
        dialog.FileName = start;
        dialog.MultiSelect = false;
        return dialog.Execute() ? dialog.FileName : std::string();
    }
    const bool multi = services.OpenDialogMultiSelect();
    const TScopeGuard restore([&services, multi] { services.SetOpenDialogMultiSelect(multi); });
    // Multi-select is forced off for one file and restored by the guard; filter and readOnly are
    // only out-parameters whose results are dropped.
    services.SetOpenDialogMultiSelect(false);
    int32_t filter = 0;
    bool readOnly = false;
    const std::vector<std::string> files = services.ShowOpenDialog(filter, readOnly);
    return files.empty() ? std::string() : files.front();
}

} // namespace

THyperlinkForm::THyperlinkForm(TDoc& doc, int32_t mode, QWidget* owner)
    : TStdDlgForm(owner), m_doc(doc)
{
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    SetHelpTopic(HelpTopicId);
    CreateControls();
    // This runs after CreateControls because ShowOpening fills the edits it creates;
    // OpenHyperlinkForm may already move the selection here.
    m_opening = OpenHyperlinkForm(doc, mode);
    ShowOpening();
    m_urlEdt->setFocus();
    // The width is at least DefaultWidth: a size hint 430 wide gives 520, one 600 wide stays 600;
    // the height is the hint's.
    resize(std::max(DefaultWidth, sizeHint().width()), sizeHint().height());
    const QRect workArea = GetWorkArea();
    move(workArea.center() - QPoint(width() / 2, height() / 2));
}

void THyperlinkForm::CreateControls()
{
    m_textEdt = new QLineEdit(this);
    auto* textLbl = new QLabel(QStringLiteral("&Text to display:"), this);
    textLbl->setBuddy(m_textEdt);
    m_tipEdt = new QLineEdit(this);
    auto* tipLbl = new QLabel(QStringLiteral("&ScreenTip:"), this);
    tipLbl->setBuddy(m_tipEdt);
    m_urlEdt = new QLineEdit(this);
    auto* urlLbl = new QLabel(
        QStringLiteral("Enter the name of the &file, bookmark, or Internet address to create a "
                       "hyperlink to:"),
        this);
    urlLbl->setWordWrap(true);
    urlLbl->setBuddy(m_urlEdt);
    auto* hintLbl = new QLabel(QStringLiteral("Or use the right-hand buttons to choose a file or "
                                              "document bookmark to create a hyperlink to."),
                               this);
    hintLbl->setWordWrap(true);
    m_fileBtn = new QPushButton(QStringLiteral("&File..."), this);
    m_bookmarkBtn = new QPushButton(QStringLiteral("&Bookmark from the active document..."), this);
    m_bookmark2Btn = new QPushButton(QStringLiteral("Book&mark from another document..."), this);
    m_relPathChkBx = new QCheckBox(QStringLiteral("S&uggest relative file paths"), this);
    m_rmvBtn = new QPushButton(QStringLiteral("&Deactivate"), this);
    // Without this, one of these buttons would act as the default and be clicked by Enter while it
    // has focus.
    for (QPushButton* button : { m_fileBtn, m_bookmarkBtn, m_bookmark2Btn, m_rmvBtn })
        button->setAutoDefault(false);

    auto* buttons = new QVBoxLayout;
    buttons->addWidget(m_fileBtn);
    buttons->addWidget(m_bookmarkBtn);
    buttons->addWidget(m_bookmark2Btn);
    buttons->addStretch();

    auto* grid = new QGridLayout(this);
    const TDlgButtons& row = DlgButtons();
    // The bottom margin leaves room for the dialog-button row, which is outside this grid: its
    // bottom margin, its button height and a RowGap.
    grid->setContentsMargins(Margin, Margin, Margin, row.BottomMargin + row.ButtonHeight + RowGap);
    grid->addWidget(textLbl, 0, 0);
    grid->addWidget(m_textEdt, 0, 1, 1, 2);
    grid->addWidget(tipLbl, 1, 0);
    grid->addWidget(m_tipEdt, 1, 1, 1, 2);
    // Row 2 stays empty as a spacer half a RowGap high between the tip and the address label.
    grid->setRowMinimumHeight(2, RowGap / 2);
    grid->addWidget(urlLbl, 3, 0, 1, 3);
    grid->addWidget(m_urlEdt, 4, 0, 1, 2);
    grid->addWidget(hintLbl, 5, 0, 1, 2, Qt::AlignTop);
    // The button column spans rows 4 to 6, beside the address box, the hint and the check box.
    grid->addLayout(buttons, 4, 2, 3, 1);
    grid->addWidget(m_relPathChkBx, 6, 0, 1, 2, Qt::AlignBottom);
    grid->addWidget(m_rmvBtn, 7, 0, Qt::AlignLeft);
    grid->setColumnStretch(1, 1);

    connect(m_fileBtn, &QPushButton::clicked, this, &THyperlinkForm::ChooseFileBtnClick);
    connect(m_bookmarkBtn, &QPushButton::clicked, this, &THyperlinkForm::BookmarkBtnClick);
    connect(m_bookmark2Btn, &QPushButton::clicked, this, &THyperlinkForm::Bookmark2BtnClick);
    connect(m_relPathChkBx, &QCheckBox::clicked, this, &THyperlinkForm::RelPathChkBxClick);
    connect(m_rmvBtn, &QPushButton::clicked, this, &THyperlinkForm::RmvBtnClick);
}

void THyperlinkForm::ShowOpening()
{
    const bool editing = m_opening.Link != nullptr;
    setWindowTitle(editing ? QStringLiteral("Edit Hyperlink") : QStringLiteral("Insert Hyperlink"));
    m_rmvBtn->setVisible(editing);
    m_urlEdt->setText(ToQString(m_opening.Target));
    m_tipEdt->setText(ToQString(m_opening.ScreenTip));
    if (m_opening.DisplayLocked) {
        m_textEdt->setEnabled(false);
        QPalette palette = m_textEdt->palette();
        // The disabled box takes the button colour as its base, so the locked placeholder reads as
        // greyed out.
        palette.setColor(QPalette::Disabled, QPalette::Base, palette.color(QPalette::Button));
        m_textEdt->setPalette(palette);
        m_textEdt->setText(QString::fromLatin1(LockedDisplayText.data(),
                                               static_cast<qsizetype>(LockedDisplayText.size())));
    } else {
        m_textEdt->setText(ToQString(m_opening.DisplayText));
    }
    // The field list is refreshed before BookmarkNames is read; the other-document button stays
    // enabled and checks its file's bookmarks only after one is chosen.
    m_doc.UpdateFieldList();
    m_bookmarkBtn->setEnabled(!m_doc.BookmarkNames.empty());
    // The box mirrors the shared option flag, which RelPathChkBxClick writes back, so the setting
    // is kept in the options rather than in the form.
    m_relPathChkBx->setChecked(RelativePaths());
}

bool THyperlinkForm::RelativePaths() const
{
    return (GetOptions().Internal.Flags & TInternalOptions::ifRelativeHyperlinks) != 0;
}

QString THyperlinkForm::TargetOfFile(const std::string& file) const
{
    // With the option on, a file one folder above the document's folder becomes "../a.rtf"; with
    // no document folder or no common root, the path stays as given.
    const std::string target = RelativePaths() ? RelativeLinkPath(file, m_doc.FileName) : file;
    return QString::fromStdString(target);
}

void THyperlinkForm::ChooseFileBtnClick()
{
    TExOpenDialog dialog(this);
    dialog.Title = "Link to File";
    dialog.Filter = "All Files (*.*)|*.*";
    dialog.ShowPreview = false;
    dialog.MultiSelect = false;
    if (!dialog.Execute())
        return;
    m_urlEdt->setText(TargetOfFile(dialog.FileName));
    m_urlEdt->setFocus();
}

void THyperlinkForm::BookmarkBtnClick()
{
    std::string name;
    if (!ShowBookmarkDialog(m_doc, name))
        return;
    // A bookmark in this document has an empty part before "#", so the address is "#" plus its
    // name.
    m_urlEdt->setText(QStringLiteral("#") + AnsiText(name));
    m_urlEdt->setFocus();
}

void THyperlinkForm::Bookmark2BtnClick()
{
    const std::string file = ChooseDocumentFile(RememberedBookmarkFile());
    if (file.empty())
        return;
    std::unique_ptr<TDoc> hidden;
    // An open document for the file is used as it is; otherwise the file is read into a hidden
    // document owned by hidden and freed when this method returns.
    TDoc* other = GetDocumentHost().FindDoc(file, true);
    if (!other) {
        hidden = ReadHiddenDocument(file);
        other = hidden.get();
    }
    // If the file can be neither found open nor read, the click does nothing.
    if (!other)
        return;
    other->UpdateFieldList();
    if (other->BookmarkNames.empty()) {
        ShowInformation(NoBookmarksText);
        return;
    }
    std::string name;
    if (!ShowBookmarkDialog(*other, name))
        return;
    // The file is remembered only once a bookmark in it is chosen, so a cancelled choice or a file
    // without bookmarks leaves the earlier file in place.
    RememberedBookmarkFile() = file;
    // With the option on, this gives, for example, "../a.rtf#Intro".
    m_urlEdt->setText(TargetOfFile(file) + QStringLiteral("#") + AnsiText(name));
    m_urlEdt->setFocus();
}

void THyperlinkForm::RelPathChkBxClick()
{
    // The flag is written to the shared options on each click, not on OK, so Cancel does not undo
    // it.
    uint32_t& flags = GetOptions().Internal.Flags;
    if (m_relPathChkBx->isChecked())
        flags |= TInternalOptions::ifRelativeHyperlinks;
    else
        flags &= ~TInternalOptions::ifRelativeHyperlinks;
}

void THyperlinkForm::RmvBtnClick()
{
    // Deactivation changes the document directly and closes the form without running the OK
    // checks.
    DeactivateHyperlink(m_doc, m_opening);
    accept();
}

void THyperlinkForm::DlgButtonClick(QObject* sender)
{
    // On Cancel, only a selection the form itself made is undone; accept is not called here.
    if (DlgButtons().LastClicked() == bkCancel) {
        CancelHyperlinkForm(m_doc, m_opening);
        return;
    }
    THyperlinkEntry entry;
    entry.Target = m_urlEdt->text().toStdU16String();
    // With a locked display, the entry's text is left empty and the selected content stays the
    // link text.
    entry.DisplayText =
        m_opening.DisplayLocked ? std::u16string() : m_textEdt->text().toStdU16String();
    entry.ScreenTip = m_tipEdt->text().toStdU16String();
    entry.DisplayLocked = m_opening.DisplayLocked;
    const THyperlinkOkResult result = CheckHyperlinkEntry(m_doc, entry);
    if (result.Check == THyperlinkCheck::Accepted) {
        ApplyHyperlink(m_doc, m_opening, result);
        if (qobject_cast<TDlgButton*>(sender) == nullptr)
            accept();
        return;
    }
    // A zero modal result keeps the form open; ChooseBookmark then opens this document's bookmark
    // chooser as the button would.
    SetModalResult(0);
    m_urlEdt->setFocus();
    if (result.Check == THyperlinkCheck::ChooseBookmark)
        BookmarkBtnClick();
}

void ShowHyperlinkForm(int32_t mode)
{
    TDoc* doc = GetActiveDoc();
    // Without an active document, nothing is shown.
    if (!doc)
        return;
    THyperlinkForm form(*doc, mode);
    form.exec();
}
