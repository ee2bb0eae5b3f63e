/*
 * Implements the Qt widget of the Reveal formatting page and ties it to the page model and the
 * report links. The constructor builds the controls and wires the report box's callbacks: clicks,
 * cursors, hints and hover previews go to the RevealLinks functions, and the pop-up's expand and
 * collapse commands set the category option. RefreshPage is the entry point. It brings colour,
 * scope box and comparison label in step with the active document, then asks TRevealPageModel
 * whether the inputs changed. It either shows rebuilt text at once or, for a whole-document report
 * whose only change is the text, leaves the build to a single-shot timer. The style methods carry
 * out the report's requests as one style-list change each.
 */
#include "panels/RevealPanel.h"

#include "commandbars/ToolbarMetrics.h"
#include "controls/ControlTexts.h"
#include "controls/HyperBox.h"
#include "dialogs/StyleManagerCore.h"
#include "documents/CommandTarget.h"
#include "editing/OperationRequests.h"
#include "editing/StyleListOperation.h"
#include "foundation/CommandState.h"
#include "foundation/Options.h"
#include "foundation/ScopeGuard.h"
#include "foundation/UiScale.h"
#include "model/CompoundFragment.h"
#include "model/Doc.h"
#include "model/DocumentHost.h"
#include "model/MainFormServices.h"
#include "model/PushedFlags.h"
#include "model/Style.h"
#include "model/StyleList.h"
#include "platform/ColorRef.h"

#include <QComboBox>
#include <QLabel>
#include <QMouseEvent>

namespace {

// The page's layout: controls inset by PageInset, the scope box at ScopeTop, the report
// box's lines and the room its frame takes.
constexpr int32_t PageInset = 2;
constexpr int32_t ScopeTop = 17;
// Used unscaled in SetPanelSize, unlike PageInset and ScopeTop, which pass through ScaleToUiFont.
constexpr int32_t BoxFrameHeight = 8;
// How long after an edit the whole-document report is built again.
constexpr int WholeDocumentRebuildDelayMs = 250;
// The widest a long hint may be, in halves of the panel's width.
constexpr int WideHintHalves = 3;
// The Style command.
constexpr int32_t StyleCommand = 9300;
// Commands of the report box's pop-up menu, and the category bits they set.
constexpr uint8_t AllCategories = 127;

// Applies the work to the document as one style-sheet change.
void ApplyStyleListWork(TDoc& doc, TStyleListWork& work)
{
    // FinishStyleListWork turns the edited copy into the request's info; the pushed flag is held
    // while Perform runs, so the change is made without scrolling to the caret.
    TFormatStyleListInfo info;
    FinishStyleListWork(work, info);
    TPushedFlags inPlace(doc, { dfNoCaretScroll });
    doc.Perform(TFormatStyleListRequest { .Info = info });
}

} // namespace

TRevealPanel::TRevealPanel(QWidget* board) : QWidget(board)
{
    SetCustomControlFont(*this, QStringLiteral("Arial"));
    m_title = new QLabel(QStringLiteral("Reveal formatting"), this);
    m_title->setTextFormat(Qt::PlainText);
    m_scope = new QComboBox(this);
    m_comparing = new QLabel(QStringLiteral("Comparing formatting:"), this);
    m_comparing->setTextFormat(Qt::PlainText);
    QFont bold = m_comparing->font();
    bold.setBold(true);
    m_comparing->setFont(bold);
    m_comparing->hide();
    m_box = new THyperBox(this);
    // The filter sees the box's button events before the box acts on them, so m_clickModifiers is
    // current when OnLinkClick runs.
    m_box->installEventFilter(this);

    connect(m_scope, &QComboBox::currentIndexChanged, this, &TRevealPanel::ScopeChanged);
    m_box->OnLinkClick = [this](const THyperBoxHLink& link, QPoint) {
        // The callback receives no modifiers, so Ctrl is taken from the last button event the
        // filter recorded.
        ClickLink(link.LinkId, link.LinkParam, link.LinkHint,
                  m_clickModifiers.testFlag(Qt::ControlModifier));
    };
    m_box->OnLinkCursor = [](int32_t action) { return RevealLinkCursor(action); };
    m_box->OnLinkHint = [this](std::string& hint, int32_t action, int32_t argument) {
        if (TDoc* doc = GetActiveDoc())
            hint = RevealLinkHint(*doc, m_model.Shown(), action, argument);
    };
    // The style descriptions of the default-formatting links are long: they may take one
    // and a half times the panel's width.
    m_box->OnLinkHintWidth = [this](int32_t action) {
        // For example, a 240-pixel panel gives 240 * 3 / 2 = 360; other actions get 0.
        return RevealLinkHasWideHint(action) ? width() * WideHintHalves / 2 : 0;
    };
    m_box->OnHotLinkChange = [this] { PreviewHotLink(); };
    m_box->UsePopupMenu("HYPERBOX");
    m_box->OnPopupCommand = [this](int32_t command) {
        // Other pop-up commands are left to the box.
        if (command != HyperBoxExpandAllCommand && command != HyperBoxCollapseAllCommand)
            return;
        // Expand all sets bits 0 to 6, and the report tests bit 1 << category. The mask is one of
        // the page's inputs, so the refresh below builds the text again.
        GetOptions().Internal.RevealCategories =
            command == HyperBoxExpandAllCommand ? AllCategories : uint8_t { 0 };
        RefreshPage();
    };

    // The timer is started only when it is not already running, so it fires 250 ms after the first
    // unbuilt edit; further typing does not push it back.
    m_idleBuild.setSingleShot(true);
    m_idleBuild.setInterval(WholeDocumentRebuildDelayMs);
    connect(&m_idleBuild, &QTimer::timeout, this, &TRevealPanel::BuildAtIdle);
}

TRevealPanel::~TRevealPanel()
{
    // Otherwise a hover preview still active at destruction would leave the previewed selection in
    // place.
    if (TDoc* doc = GetActiveDoc(); doc && doc->SelectionPreviewState != 0)
        doc->RestorePreviewedSelection();
}

TRevealRequest TRevealPanel::RequestFor(const TDoc& doc) const
{
    TRevealRequest request;
    // DirectCheckBox and any other request fields keep their defaults here.
    request.WholeDocument = (GetOptions().Internal.Flags & TInternalOptions::ifRevealForDoc) != 0;
    request.Subject = RevealSelectionKind(doc, request.WholeDocument);
    request.PanelColour = ToolbarBackColor();
    return request;
}

void TRevealPanel::RefreshPage()
{
    TDoc* doc = GetActiveDoc();
    // While a hover preview stands in for the selection, refreshing would report the previewed
    // fragment instead.
    if (!doc || doc->SelectionPreviewState != 0)
        return;
    m_busy = true;
    // m_busy keeps ScopeChanged from treating UpdateScopeBox's own setCurrentIndex as a user
    // choice; the guard clears it on every return.
    TScopeGuard notBusy([this] { m_busy = false; });
    // m_topLine belongs to the document last shown; another document keeps its own first line.
    if (doc->SerialNumber == m_shownDoc)
        doc->Panels.RevealFirstLine = m_topLine;
    ApplyPanelColour();
    UpdateScopeBox(*doc);
    const bool comparing = doc->Panels.RevealCompareState != csNone;
    // Equal values mean the label's visibility is out of step with the comparison state, so only
    // then are the three controls switched.
    if (m_comparing->isHidden() == comparing) {
        m_title->setVisible(!comparing);
        m_scope->setVisible(!comparing);
        m_comparing->setVisible(comparing);
    }
    const TRevealRequest request = RequestFor(*doc);
    const TRevealInputs inputs = RevealInputsOf(*doc, request);
    if (m_model.NeedsBuild(inputs)) {
        // An edit of a long document is reported once typing pauses, never inside a key.
        if (request.WholeDocument && !comparing && m_model.OnlyTextChanged(inputs)) {
            if (!m_idleBuild.isActive())
                m_idleBuild.start();
        } else {
            m_idleBuild.stop();
            ShowText(*doc);
        }
    }
    // Finishes a layout that SetPanelSize put off because no document was active.
    if (m_layoutPending)
        SetPanelSize(width(), height());
}

void TRevealPanel::BuildAtIdle()
{
    // Forgetting the stored inputs makes NeedsBuild true for this refresh.
    m_model.Forget();
    RefreshPage();
}

void TRevealPanel::ShowText(TDoc& doc)
{
    const bool changed = m_model.Build(doc, RequestFor(doc));
    // Text is reloaded on a change of document even when it is equal, because the box must take
    // the new document's first line.
    if (!changed && doc.SerialNumber == m_shownDoc)
        return;
    m_shownDoc = doc.SerialNumber;
    m_topLine = doc.Panels.RevealFirstLine;
    m_box->MarkupText = m_model.Text();
    m_box->LayoutText(m_topLine);
    m_box->update();
}

void TRevealPanel::ApplyPanelColour()
{
    const uint32_t colour = ToolbarBackColor();
    // Skipping the unchanged case avoids resetting the scope box's palette on every refresh.
    if (m_box->BackgroundColor() == colour)
        return;
    m_box->SetBackgroundColor(colour);
    QPalette colours = m_scope->palette();
    colours.setColor(QPalette::Base, ColorRefToQColor(colour));
    colours.setColor(QPalette::Button, ColorRefToQColor(colour));
    m_scope->setPalette(colours);
}

void TRevealPanel::UpdateScopeBox(const TDoc& doc)
{
    const QString items[] { QString::fromStdString(RevealScopeItemText(doc, 0)),
                            QString::fromStdString(RevealScopeItemText(doc, 1)) };
    // Items are renamed in place rather than cleared and re-added, which would move the current
    // index and fire ScopeChanged.
    for (int i = 0; i < 2; ++i) {
        if (m_scope->count() <= i)
            m_scope->addItem(items[i]);
        else if (m_scope->itemText(i) != items[i])
            m_scope->setItemText(i, items[i]);
    }
    const int index = (GetOptions().Internal.Flags & TInternalOptions::ifRevealForDoc) ? 1 : 0;
    if (m_scope->currentIndex() != index)
        m_scope->setCurrentIndex(index);
}

void TRevealPanel::ScopeChanged(int index)
{
    // A negative index comes from an emptied combo box.
    if (m_busy || index < 0)
        return;
    uint32_t& flags = GetOptions().Internal.Flags;
    flags = index == 1 ? (flags | TInternalOptions::ifRevealForDoc)
                       : (flags & ~uint32_t { TInternalOptions::ifRevealForDoc });
    // Other views that read the same option flag are asked to update too.
    if (TMainFormServices* mainForm = GetMainForm())
        mainForm->RequestUpdate();
    RefreshPage();
}

void TRevealPanel::ClickLink(int32_t action, int32_t argument, const std::string& payload,
                             bool ctrl)
{
    TDoc* doc = GetActiveDoc();
    if (!doc)
        return;
    RunRevealLink(
        *doc, *this, m_model.Shown(),
        TRevealClick { .Action = action, .Argument = argument, .Payload = payload, .Ctrl = ctrl });
    // The active document is looked up again after the action, so the refresh and focus follow
    // whichever document is active once it has run.
    if (TDoc* active = GetActiveDoc()) {
        RefreshPage();
        FocusDocumentWindow(*active);
    }
}

void TRevealPanel::PreviewHotLink()
{
    TDoc* doc = GetActiveDoc();
    if (!doc)
        return;
    const THyperBoxHLink* link = m_box->HotLink();
    // The pooled fragment is filled by RevealLinkPreview; symbols tells the preview whether the
    // fragment needs symbols shown.
    TPooledFragment fragment { NewFragment() };
    bool symbols = false;
    if (link && MayPreviewOnHover(*m_box, false) &&
        RevealLinkPreview(*doc, m_model.Shown(), link->LinkId, link->LinkParam, *fragment,
                          symbols)) {
        doc->PreviewSelection(*fragment,
                              symbols ? TDoc::TNeedsSymbols::Yes : TDoc::TNeedsSymbols::No);
        return;
    }
    // No previewable hot link: any preview from an earlier hover is undone.
    if (doc->SelectionPreviewState != 0)
        doc->RestorePreviewedSelection();
}

bool TRevealPanel::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_box &&
        (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonRelease))
        m_clickModifiers = static_cast<QMouseEvent*>(event)->modifiers();
    return QWidget::eventFilter(watched, event);
}

QWidget* TRevealPanel::WheelTarget()
{
    return m_box;
}

void TRevealPanel::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    SetPanelSize(width(), height());
}

void TRevealPanel::SetPanelSize(int width, int height)
{
    // A zero width comes before the widget has been sized.
    if (width == 0)
        return;
    TDoc* doc = GetActiveDoc();
    if (!doc) {
        // RefreshPage lays the page out once a document is active.
        m_layoutPending = true;
        return;
    }
    m_layoutPending = false;
    const int inset = ScaleToUiFont(PageInset);
    const int innerWidth = std::max(0, width - 2 * inset);
    m_title->setGeometry(inset, 0, innerWidth, m_title->sizeHint().height());
    m_scope->setGeometry(inset, ScaleToUiFont(ScopeTop), innerWidth, m_scope->sizeHint().height());
    const int boxTop = m_scope->geometry().bottom() + 1 + inset;
    // At least 1, so the division below cannot be by zero.
    const int lineHeight = std::max(1, m_box->LineHeight());
    // Worked example: height 300, boxTop 60, frame 8, line height 16 give (300 - 60 - 8) / 16 = 14
    // lines, and a box 14 * 16 + 8 = 232 high.
    const int lines = std::max(0, (height - boxTop - BoxFrameHeight) / lineHeight);
    m_box->setGeometry(inset, boxTop, innerWidth, lines * lineHeight + BoxFrameHeight);
    m_box->SetVisibleLines(lines);
    const int labelHeight = m_comparing->sizeHint().height();
    // Centred in the band above the box, where the title and scope box stand when no comparison
    // runs.
    m_comparing->setGeometry(inset, std::max(0, (boxTop - labelHeight) / 2), innerWidth,
                             labelHeight);
    // Text of another document is laid out by the next ShowText instead.
    if (doc->SerialNumber == m_shownDoc)
        m_box->LayoutText(m_topLine);
}

// --- Style edits ----------------------------------------------------------------------

void TRevealPanel::EditStyle(TDoc& doc, int32_t style)
{
    TStyleListWork work = MakeStyleListWork(*doc.Styles, -1);
    work.Doc = &doc;
    // The work holds a copy of the style list; if the edit is not accepted, it is dropped and the
    // document is not changed.
    if (EditStyleInList(work, style, 0))
        ApplyStyleListWork(doc, work);
    else
        DropStyleListWork(work);
}

void TRevealPanel::IncludeIntoStyle(TDoc& doc, int32_t style, const TCharFormat& charFormat,
                                    const TParFormat& parFormat)
{
    TStyleListWork work = MakeStyleListWork(*doc.Styles, -1);
    work.Doc = &doc;
    TStyle& copy = (*work.Styles)[style];
    // Only attributes set in the given formats overwrite the style's differences; NotSet ones
    // leave the style's own values.
    for (int i = 0; i < TCharFormat::Count; ++i)
        if (charFormat[i] != NotSet)
            copy.CharDiffs[i] = charFormat[i];
    for (int i = 0; i < TParFormat::Count; ++i)
        if (parFormat[i] != NotSet)
            copy.ParDiffs[i] = parFormat[i];
    MarkStyleModified(work, style, true);
    ApplyStyleListWork(doc, work);
}

void TRevealPanel::DeleteStyles(TDoc& doc, const std::vector<int32_t>& styles)
{
    TStyleListWork work = MakeStyleListWork(*doc.Styles, -1);
    work.Doc = &doc;
    bool deleted = false;
    for (int32_t style : styles) {
        // Earlier deletions move the indexes: the styles are found by name.
        int32_t selected = work.Styles->IndexOfName((*doc.Styles)[style].Name);
        // Zero, the first style, is never deleted, and a negative index (name not found) is
        // skipped.
        if (selected > 0)
            deleted = DeleteStyleFromList(work, selected, true) || deleted;
    }
    if (deleted)
        ApplyStyleListWork(doc, work);
    else
        DropStyleListWork(work);
}

void TRevealPanel::ChooseStyle(TDoc& /*doc*/)
{
    // Runs the Style command whatever the document.
    ExecuteCommand(StyleCommand);
}
