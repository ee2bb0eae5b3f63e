/*
 * Shows the spellcheck manager's candidates in a frameless list beside the caret. A
 * TRoduzIdodPopupHost, installed as the window's popup services, makes the form on first use and
 * delays each hide to the end of the event. ShowFor fills the list, then ArrangeAndPlace measures
 * it in the caret's font, sizes and places it through the layout functions, and reverses the
 * manager's candidate order when the list goes above the caret. The highlight is tracked by text,
 * so it survives refills. The document's keys move the highlight, and a double click sends Return
 * to the view.
 */
#include "docwindow/RoduzIdodPopup.h"

#include "controls/WorkArea.h"
#include "docwindow/DocView.h"
#include "foundation/EventGuard.h"
#include "foundation/InputState.h"
#include "language/SpellcheckManager.h"
#include "language/Spellchecker.h"
#include "model/Doc.h"
#include "model/FontManager.h"
#include "model/Formats.h"
#include "platform/PixelRectQt.h"
#include "services/KeySounds.h"
#include "services/SoundEvents.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include <QFontMetrics>
#include <QGuiApplication>
#include <QListWidget>
#include <QPainter>
#include <QScreen>
#include <QStyle>
#include <QTimer>
#include <qdrawutil.h>

namespace {

constexpr int ListInset = 2;
constexpr int ItemTextIndent = 2;

// Text of the spellchecker's code page as the list shows it.
QString ToQString(const std::string& text)
{
    // Without that spellchecker, each byte is read as Latin-1.
    if (const TSpellchecker* checker = SpellcheckManager().RoduzIdodSpellchecker)
        return QString::fromStdU16String(checker->ToWide(text));
    return QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size()));
}

// The font of the text at the caret, as high as it shows at the current zoom, never
// below the smallest readable size.
QFont CaretFont(TDoc& doc, int pixelsPerInch)
{
    TCharFormat format;
    doc.GetCharFormatAt(doc.Caret, format);
    QFont font;
    const std::vector<TRegFont>& fonts = GetFontManager().RegisteredFonts;
    const int32_t index = format[TCharAttr::Font];
    // A font index outside the registered fonts keeps Qt's default family.
    if (index >= 0 && static_cast<size_t>(index) < fonts.size())
        font.setFamily(QString::fromStdString(fonts[static_cast<size_t>(index)].Name));
    font.setPixelSize(
        RoduzIdodFontPixels(doc.FontHeightZoomedPixels(format[TCharAttr::Size]), pixelsPerInch));
    font.setBold(format[TCharAttr::Bold] != 0);
    font.setItalic(format[TCharAttr::Italic] != 0);
    return font;
}

// A hide waits for the end of the event: the typing that moved the caret shows the pop-up
// again at once, and then it stays, with its highlight.
class TRoduzIdodPopupHost : public TRoduzIdodPopupServices
{
public:
    explicit TRoduzIdodPopupHost(QWidget* owner) : m_owner(owner) {}
    // Deletes the form only if it still exists; the QPointer is null once the owner has deleted
    // it.
    ~TRoduzIdodPopupHost() override { delete m_form.data(); }

    void Show(TDoc& doc) override
    {
        // Clearing the flag makes a hide queued earlier in the same event do nothing when its
        // timer fires.
        m_hidePending = false;
        Form().ShowFor(doc);
    }
    void Hide() override
    {
        // A hidden form, a form not yet made, or a hide already queued needs no new hide.
        if (!m_form || !m_form->isVisible() || m_hidePending)
            return;
        m_hidePending = true;
        // The call is tied to the form, so Qt drops it if the form is destroyed first. The flag is
        // checked again because Show may have cleared it meanwhile.
        QTimer::singleShot(0, m_form.data(), [this] {
            if (!m_hidePending)
                return;
            m_hidePending = false;
            m_form->HideAndForget();
        });
    }
    bool ShownFor(const TDoc& doc) const override
    {
        // A queued hide already counts as not shown.
        return m_form && !m_hidePending && m_form->ShownFor(doc);
    }
    int32_t Highlighted() const override { return m_form ? m_form->Highlighted() : -1; }
    bool MoveHighlight(int32_t virtualKey) override
    {
        return m_form && m_form->MoveHighlight(virtualKey);
    }

    TRoduzIdodForm* MadeForm() const { return m_form; }

private:
    TRoduzIdodForm& Form()
    {
        // The owner becomes the form's parent, and the form lives until the owner or the host
        // deletes it.
        if (!m_form)
            m_form = new TRoduzIdodForm(m_owner);
        return *m_form;
    }

    QPointer<QWidget> m_owner;
    QPointer<TRoduzIdodForm> m_form;
    bool m_hidePending { false };
};

std::unique_ptr<TRoduzIdodPopupHost> g_host;

} // namespace

TRoduzIdodForm::TRoduzIdodForm(QWidget* owner) : TShadowedForm(owner)
{
    // A tool-tip window that takes no focus, so keys go on reaching the document.
    setWindowFlags(Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint |
                   Qt::WindowDoesNotAcceptFocus);
    setAttribute(Qt::WA_ShowWithoutActivating);
    setFocusPolicy(Qt::NoFocus);
    setBackgroundRole(QPalette::ToolTipBase);
    setAutoFillBackground(true);

    m_lstBx = new QListWidget(this);
    m_lstBx->setFocusPolicy(Qt::NoFocus);
    m_lstBx->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    m_lstBx->setUniformItemSizes(true);
    m_lstBx->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_lstBx->setItemDelegate(new TRoduzIdodItemDelegate(m_lstBx));
    // The text is kept rather than the row, so the highlight can be found again after a refill or
    // a reversal. Row -1, which an unblocked clear would report, is ignored.
    connect(m_lstBx, &QListWidget::currentRowChanged, this, [this](int row) {
        if (row >= 0)
            m_highlightedText = m_lstBx->item(row)->text();
    });
    connect(m_lstBx, &QListWidget::itemDoubleClicked, this, [this] { LstBxDblClick(); });
}

void TRoduzIdodForm::ShowFor(TDoc& doc)
{
    auto* view = dynamic_cast<TDocView*>(doc.DocForm);
    // The owner form must be a TDocView, because placing the list needs its caret rectangle.
    if (!view || SpellcheckManager().RoduzIdodCandidates.IsEmpty()) {
        HideAndForget();
        return;
    }
    // The sound plays only when the list appears, not each time it follows the typing.
    const bool wasVisible = isVisible();
    m_view = view;
    m_doc = &doc;
    FillList(doc);
    ArrangeAndPlace(doc);
    if (!wasVisible)
        GetKeySounds().Play(se::RoduzIdod, TKeySounds::TInterrupt::Yes);
}

void TRoduzIdodForm::HideAndForget()
{
    hide();
    m_highlightedText.reset();
    m_doc = nullptr;
    // The signals are blocked so that clearing does not report a row change.
    const QSignalBlocker quiet(m_lstBx);
    m_lstBx->clear();
}

bool TRoduzIdodForm::ShownFor(const TDoc& doc) const
{
    return isVisible() && m_doc == &doc && m_lstBx->count() > 0;
}

int32_t TRoduzIdodForm::Highlighted() const
{
    return m_lstBx->currentRow();
}

bool TRoduzIdodForm::MoveHighlight(int32_t virtualKey)
{
    const int count = m_lstBx->count();
    if (count == 0 || (virtualKey != vk::Up && virtualKey != vk::Down))
        return false;
    const int step = virtualKey == vk::Up ? -1 : 1;
    // The highlight wraps around. Example: with 5 rows, Down on row 4 gives (4+1+5)%5 = 0; with no
    // row, Up counts from row 0 and gives 4.
    const int row = (std::max(0, m_lstBx->currentRow()) + step + count) % count;
    m_lstBx->setCurrentRow(row);
    m_lstBx->scrollToItem(m_lstBx->item(row));
    return true;
}

void TRoduzIdodForm::FillList(TDoc& /*doc*/)
{
    const TLangStringList& candidates = SpellcheckManager().RoduzIdodCandidates;
    // Blocked signals keep the remembered highlight text while the rows are replaced.
    const QSignalBlocker quiet(m_lstBx);
    m_lstBx->clear();
    for (int32_t i = 0; i < candidates.Count(); ++i)
        m_lstBx->addItem(ToQString(candidates[i]));
}

bool TRoduzIdodForm::ArrangeAndPlace(TDoc& doc)
{
    TSpellcheckManager& manager = SpellcheckManager();
    // The caret rectangle comes in view coordinates and is mapped to the screen to find the screen
    // and the place.
    const QRect caret =
        static_cast<QWidget*>(m_view.data())->inputMethodQuery(Qt::ImCursorRectangle).toRect();
    const QRect caretOnScreen(m_view->mapToGlobal(caret.topLeft()), caret.size());
    const TScreenPlace screen = ScreenPlaceAt(caretOnScreen.topLeft(), *m_view);

    const QFont font = CaretFont(doc, screen.PixelsPerInch);
    m_lstBx->setFont(font);
    const QFontMetrics metrics(font);
    // The height is measured on the first item, which exists because ShowFor returns early when
    // there are no candidates.
    const int itemHeight =
        RoduzIdodItemHeight(metrics.boundingRect(m_lstBx->item(0)->text()).height());
    int widest = 0;
    for (int i = 0; i < m_lstBx->count(); ++i)
        widest = std::max(widest, metrics.horizontalAdvance(m_lstBx->item(i)->text()));
    const TRoduzIdodPopupLayout layout =
        LayoutRoduzIdodPopup(itemHeight, widest, m_lstBx->count(), screen.ScreenHeight,
                             style()->pixelMetric(QStyle::PM_ScrollBarExtent));
    // The delegate's height is set before the layout, so sizeHint reports the same height the
    // layout used.
    static_cast<TRoduzIdodItemDelegate*>(m_lstBx->itemDelegate())->ItemHeight = itemHeight;
    m_lstBx->setVerticalScrollBarPolicy(layout.ScrollBar ? Qt::ScrollBarAlwaysOn
                                                         : Qt::ScrollBarAlwaysOff);
    m_lstBx->setGeometry(ListInset, ListInset, layout.ListWidth, layout.ListHeight);
    setFixedSize(layout.Width, layout.Height);

    // The prefix width lets the candidates start under the text already typed.
    const std::string prefix = doc.GetSpanText(manager.RoduzIdodPrefix);
    const int prefixWidth = metrics.horizontalAdvance(ToQString(prefix));
    const std::optional<TPixelPoint> shown =
        isVisible() ? std::optional<TPixelPoint>(TPixelPoint { x(), y() }) : std::nullopt;
    const TRoduzIdodPlace place =
        PlaceRoduzIdodPopup(FromQRect(caretOnScreen), prefixWidth, layout.Width, layout.Height,
                            FromQRect(screen.WorkArea), shown);
    if (place.Above) {
        // The best candidate goes next to the text: the list and the manager's order turn
        // round together, so that a row stays the candidate's index.
        TLangStringList& candidates = manager.RoduzIdodCandidates;
        TLangStringList reversed = candidates;
        reversed.Clear();
        // Counts down from the end, so items and their objects are appended last to first.
        for (int32_t i = candidates.Count(); i-- > 0;)
            reversed.Insert(reversed.Count(), candidates[i], candidates.Object(i));
        candidates = std::move(reversed);
        // The list is refilled from the reversed order, so row n is again the manager's candidate
        // n, as Highlighted promises.
        FillList(doc);
    }
    // The best candidate is the default row: the bottom one above the caret, the top one below it.
    // A remembered highlight overrides it.
    int row = place.Above ? m_lstBx->count() - 1 : 0;
    if (m_highlightedText) {
        const QList<QListWidgetItem*> same =
            m_lstBx->findItems(*m_highlightedText, Qt::MatchExactly | Qt::MatchCaseSensitive);
        if (!same.isEmpty())
            row = m_lstBx->row(same.front());
    }
    // The items are laid out first, so that scrollToItem works on real geometry.
    m_lstBx->doItemsLayout();
    m_lstBx->setCurrentRow(row);
    m_lstBx->scrollToItem(m_lstBx->item(row));
    move(place.X, place.Y);
    show();
    raise();
    update();
    return place.Above;
}

void TRoduzIdodForm::paintEvent(QPaintEvent* /*event*/)
{
    QPainter painter(this);
    // Draws the form's bevel around the list.
    qDrawShadePanel(&painter, rect(), palette(), false, 1);
}

void TRoduzIdodForm::LstBxDblClick()
{
    // The view is a QPointer and may be gone by the time of the double click.
    RunGuarded([this] {
        if (!m_view)
            return;
        TKeyInput key;
        key.VirtualKey = vk::Return;
        // Taking a candidate goes through the same key path as Enter typed in the document.
        m_view->FormCore()->CNKeyDown(key);
    });
}

QSize TRoduzIdodItemDelegate::sizeHint(const QStyleOptionViewItem& option,
                                       const QModelIndex& index) const
{
    // Keeps the default width and uses the height ArrangeAndPlace set.
    return { QStyledItemDelegate::sizeHint(option, index).width(), ItemHeight };
}

void TRoduzIdodItemDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                   const QModelIndex& index) const
{
    const QPalette& colours = option.palette;
    const bool selected = (option.state & QStyle::State_Selected) != 0;
    // The list never has the focus: its highlight is drawn as an active one all the same.
    painter->save();
    // The Active colour group keeps the highlight from looking inactive in a list without focus.
    painter->fillRect(option.rect, colours.color(QPalette::Active,
                                                 selected ? QPalette::Highlight : QPalette::Base));
    painter->setPen(
        colours.color(QPalette::Active, selected ? QPalette::HighlightedText : QPalette::Text));
    painter->setFont(option.font);
    painter->drawText(option.rect.adjusted(ItemTextIndent, 0, 0, 0),
                      Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                      index.data(Qt::DisplayRole).toString());
    painter->restore();
}

void InstallRoduzIdodPopup(QWidget* owner)
{
    // The services are reset first, so the service table never points at the old host while the
    // assignment destroys it.
    SetRoduzIdodPopup(nullptr);
    g_host = std::make_unique<TRoduzIdodPopupHost>(owner);
    SetRoduzIdodPopup(g_host.get());
}

void UninstallRoduzIdodPopup()
{
    // The table is cleared before the host it points to is freed.
    SetRoduzIdodPopup(nullptr);
    g_host.reset();
}

TRoduzIdodForm* RoduzIdodPopupForm()
{
    return g_host ? g_host->MadeForm() : nullptr;
}
