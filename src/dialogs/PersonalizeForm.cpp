/*
 * Runs the Quick Personalization wizard as a modal form and connects it to the running program.
 * The form has three parts: a side panel that paints the step count and a progress bar, a heading
 * panel that paints the page title, and a stack of ten pages whose controls pass the user's
 * choices to TPersonalizeWizard. Each choice goes through OnControl. OnControl ignores signals
 * raised while ShowPage is copying the wizard's state back into the controls, and it calls
 * ShowPage again after each change. A 50 ms timer calls the wizard's Tick. TProgramPersonalizeHost
 * answers the wizard's questions about commands, documents, window state and sounds, using the
 * program's managers. ShowQuickPersonalization sets up the host and wizard, calls Begin, runs the
 * form, then calls End with the result.
 */
#include "dialogs/PersonalizeForm.h"

#include "commandbars/CommandBarBand.h"
#include "commandbars/CustomizeToolbarsApply.h"
#include "commandbars/CustomizeToolbarsForm.h"
#include "commandbars/DocBar.h"
#include "commandbars/HighlightFrame.h"
#include "commandbars/MainWindowParts.h"
#include "commands/CommandManager.h"
#include "commands/PersonalizeHighlight.h"
#include "dialogs/EnvelopeForm.h"
#include "dialogs/PersonalizeWizard.h"
#include "documents/ClipLibPreviewCache.h"
#include "documents/DocDispatcher.h"
#include "documents/DocWindowFactory.h"
#include "docwindow/DocFormCore.h"
#include "foundation/DataPlugin.h"
#include "foundation/KeyInput.h"
#include "foundation/MessageDialog.h"
#include "foundation/Options.h"
#include "foundation/OptionsHolder.h"
#include "foundation/ProcessFlags.h"
#include "foundation/UiScale.h"
#include "model/Colors.h"
#include "model/Doc.h"
#include "model/DocFormServices.h"
#include "model/MainFormServices.h"
#include "platform/ColorRef.h"
#include "platform/TickCount.h"
#include "services/KeySounds.h"
#include "services/SoundManager.h"

#include <filesystem>
#include <random>

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QSvgRenderer>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// Milliseconds between the form's timer ticks, so the wizard's Tick runs about twenty times a
// second.
constexpr int TimerPeriod = 50;
// The sample types with random pauses of up to this many milliseconds more, like a person.
constexpr int32_t MaxTypingPause = 699;
// Point size of the bold heading font that both panels use.
constexpr int32_t HeadingPointSize = 16;
// Design sizes in pixels. ScaleToUiFont scales each one before use, so the layout grows with the
// UI font.
constexpr int32_t SidePanelWidth = 170;
constexpr int32_t HeadingPanelHeight = 48;
constexpr int32_t PictureSize = 96;
constexpr int32_t PictureGap = 20;
constexpr int32_t ColorBoxesTop = 60;
// Texts and controls that belong to the choice above them stand this far in.
constexpr int32_t IndentWidth = 20;
constexpr int32_t ProgressInset = 2;
// Starting size of the form before scaling. The layouts can still make it larger.
constexpr QSize DefaultSize(640, 430);

// Colour values for the panels. ColorRefToQColor converts each one before painting.
const uint32_t SideBackground = 0xF0F0F0;
const uint32_t HeadingBackground = 0xF5F5F5;
const uint32_t PanelInk = 0x800000;
const uint32_t ProgressTrack = 0x696969;
const uint32_t ProgressFill = 0xEE687B;
const uint32_t BoxFrame = 0xA0A0A0;
const uint32_t ChosenBoxFrame = 0x0000FF;
// A chosen colour box gets this many nested frames. Every other box gets one.
constexpr int ChosenBoxFrames = 4;

// "\r" separates paragraphs in the texts, as in the message dialogs.
QString Text(const char* text)
{
    // For example, "a\r\rb" becomes "a\n\nb", which leaves a blank line between the two
    // paragraphs.
    return QString::fromUtf8(text).replace(QLatin1Char('\r'), QLatin1Char('\n'));
}

// Plain text format, so the label shows characters such as '<' as they are and never reads them as
// markup.
QLabel* MakeLabel(const char* text, QWidget* parent)
{
    auto* label = new QLabel(Text(text), parent);
    label->setWordWrap(true);
    label->setTextFormat(Qt::PlainText);
    return label;
}

// The picture of a panel is drawn off screen first, at the screen's pixel ratio.
template <typename TPaint>
void PaintBuffered(QWidget& widget, TPaint paint)
{
    // The buffer has as many device pixels as the widget shows. For example, a 170x430 widget at
    // ratio 1.5 gives a 255x645 image, and the image's own ratio keeps the painter working in
    // widget coordinates.
    const qreal ratio = widget.devicePixelRatioF();
    QImage buffer(widget.size() * ratio, QImage::Format_ARGB32_Premultiplied);
    buffer.setDevicePixelRatio(ratio);
    {
        // The image's painter lives in its own scope so it has finished before the image is drawn
        // onto the widget.
        QPainter painter(&buffer);
        paint(painter);
    }
    // A temporary painter on the widget copies the finished image in one step, at the widget's
    // origin.
    QPainter(&widget).drawImage(0, 0, buffer);
}

// Left column of the form. It shows the wizard's picture, "Step", "n of m" and a progress bar for
// the current position.
class TSidePanel : public QWidget
{
public:
    TSidePanel(TPersonalizeForm& form, QWidget* parent)
        : QWidget(parent), m_form(form), m_picture(QStringLiteral(":/program/personalize.svg"))
    {
        // The width is fixed. Only the height follows the form.
        setFixedWidth(ScaleToUiFont(SidePanelWidth));
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        PaintBuffered(*this, [this](QPainter& painter) { Paint(painter); });
    }

private:
    void Paint(QPainter& painter)
    {
        const int w = width();
        const int h = height();
        painter.fillRect(rect(), ColorRefToQColor(SideBackground));
        painter.fillRect(w - 1, 0, 1, h, ColorRefToQColor(PanelInk));
        painter.setFont(m_form.HeadingFont());
        painter.setPen(ColorRefToQColor(PanelInk));
        const QFontMetrics metrics(painter.font());
        const int lineHeight = metrics.height();
        // The three lines of text and bar are placed two thirds of the way down the free space.
        // For example, with h=430 and lineHeight=24, y0 = (430-72)*2/3 = 238.
        const int y0 = (h - 3 * lineHeight) * 2 / 3;
        const int picture = ScaleToUiFont(PictureSize);
        // The picture is centred across the panel and sits one gap above the "Step" line.
        m_picture.render(
            &painter,
            QRectF((w - picture) / 2, y0 - ScaleToUiFont(PictureGap) - picture, picture, picture));
        const TPersonalizeWizard& wizard = m_form.Wizard();
        const int count = static_cast<int>(wizard.Pages().size());
        // Positions are counted from 1 for display. The third page shows "3 of 10".
        const int position = static_cast<int>(wizard.CurrentPosition()) + 1;
        painter.drawText(QRect(0, y0, w, lineHeight), Qt::AlignHCenter | Qt::AlignTop,
                         QStringLiteral("Step"));
        const int y1 = y0 + lineHeight;
        painter.drawText(QRect(0, y1, w, lineHeight), Qt::AlignHCenter | Qt::AlignTop,
                         QStringLiteral("%1 of %2").arg(position).arg(count));
        // The bar leaves w/8 on each side and starts a tenth of a line below the "n of m" text. It
        // is 8/10 of a line high. For w=170 that gives left 21 and width 128.
        const QRect track(w / 8, y1 + lineHeight + lineHeight / 10, w - 2 * (w / 8),
                          lineHeight * 8 / 10);
        painter.fillRect(track, ColorRefToQColor(ProgressTrack));
        const QRect inner =
            track.adjusted(ScaleToUiFont(ProgressInset), ScaleToUiFont(ProgressInset),
                           -ScaleToUiFont(ProgressInset), -ScaleToUiFont(ProgressInset));
        // The count check avoids a division by zero, and the width check skips a bar with no room
        // inside. The fill is proportional: an inner width of 124 at step 3 of 10 gives 124*3/10 =
        // 37 pixels.
        if (count > 0 && inner.width() > 0) {
            painter.fillRect(
                QRect(inner.left(), inner.top(), inner.width() * position / count, inner.height()),
                ColorRefToQColor(ProgressFill));
        }
    }

    // The form is the panel's parent, so it outlives this reference.
    TPersonalizeForm& m_form;
    // Read once: the panel repaints with every step.
    QSvgRenderer m_picture;
};

// Strip above the pages that shows the current page's title on a background, with a one-pixel line
// at the bottom.
class THeadingPanel : public QWidget
{
public:
    THeadingPanel(TPersonalizeForm& form, QWidget* parent) : QWidget(parent), m_form(form)
    {
        setFixedHeight(ScaleToUiFont(HeadingPanelHeight));
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        PaintBuffered(*this, [this](QPainter& painter) {
            painter.fillRect(rect(), ColorRefToQColor(HeadingBackground));
            painter.fillRect(0, height() - 1, width(), 1, ColorRefToQColor(PanelInk));
            painter.setFont(m_form.HeadingFont());
            painter.setPen(ColorRefToQColor(PanelInk));
            const QFontMetrics metrics(painter.font());
            // The text is centred in the height above the bottom line, and the same offset is used
            // as the left margin. For example, a height of 48 and a font height of 25 give
            // (48-25-1)/2 = 11.
            const int offset = (height() - metrics.height() - 1) / 2;
            // PersonalizePageInfo supplies the title of whichever page the wizard is on.
            const char* title = PersonalizePageInfo(m_form.Wizard().CurrentPage()).Title;
            painter.drawText(offset, offset + metrics.ascent(), QString::fromUtf8(title));
        });
    }

private:
    TPersonalizeForm& m_form;
};

// The seven toolbar colours; a click chooses one. The boxes are placed on the whole page,
// by its width and from its top whatever the text above them takes, so the widget covers
// the page and follows its size.
class TColorBoxes : public QWidget
{
public:
    // The widget starts at the page's full size and watches the page's events, so it can resize
    // whenever the page does.
    TColorBoxes(TPersonalizeWizard& wizard, std::function<void(uint32_t)> choose, QWidget* page)
        : QWidget(page), m_wizard(wizard), m_choose(std::move(choose))
    {
        setGeometry(page->rect());
        page->installEventFilter(this);
    }

    // PersonalizeColorBox works out where a box goes from the widget's width, the scaled top and
    // the box index. The same call is used for painting and for hit testing, so the two always
    // agree.
    QRect BoxRect(int index) const
    {
        const TColorBoxPlace place =
            PersonalizeColorBox(width(), ScaleToUiFont(ColorBoxesTop), index);
        return QRect(place.Left, place.Top, place.Size, place.Size);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // The base class's answer is returned, so the page still gets its own resize.
        if (watched == parentWidget() && event->type() == QEvent::Resize)
            setGeometry(parentWidget()->rect());
        return QWidget::eventFilter(watched, event);
    }

    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        // The chosen box is the one whose colour equals the wizard's current background colour. If
        // no colour matches, every box gets the single plain frame.
        const uint32_t current = m_wizard.PageState().BackgroundColor;
        for (size_t i = 0; i < PersonalizeToolbarColors.size(); ++i) {
            const QRect box = BoxRect(static_cast<int>(i));
            const uint32_t color = PersonalizeToolbarColors[i];
            painter.fillRect(box, ColorRefToQColor(color));
            const bool chosen = color == current;
            painter.setPen(ColorRefToQColor(chosen ? ChosenBoxFrame : BoxFrame));
            // Frames move inward one pixel at a time. The extra -1 keeps a one-pixel pen inside
            // the box, because drawRect covers one pixel past the right and bottom edges.
            for (int frame = 0; frame < (chosen ? ChosenBoxFrames : 1); ++frame)
                painter.drawRect(box.adjusted(frame, frame, -frame - 1, -frame - 1));
        }
    }

    // The first box that contains the click chooses the colour. A click between boxes chooses
    // nothing.
    void mousePressEvent(QMouseEvent* event) override
    {
        for (size_t i = 0; i < PersonalizeToolbarColors.size(); ++i) {
            if (BoxRect(static_cast<int>(i)).contains(event->position().toPoint())) {
                m_choose(PersonalizeToolbarColors[i]);
                return;
            }
        }
    }

private:
    TPersonalizeWizard& m_wizard;
    std::function<void(uint32_t)> m_choose;
};

// The tag becomes the button's id in the group. The group's idClicked signal sends that id back,
// and CheckTagged looks buttons up by it.
QRadioButton* AddRadio(const char* caption, int tag, QButtonGroup* group, QLayout* layout,
                       QWidget* parent)
{
    auto* button = new QRadioButton(QString::fromUtf8(caption), parent);
    group->addButton(button, tag);
    layout->addWidget(button);
    return button;
}

// Checks the button whose id is tag. If no button has that id, every button is cleared.
void CheckTagged(QButtonGroup* group, int tag)
{
    if (QAbstractButton* button = group->button(tag)) {
        button->setChecked(true);
        return;
    }
    // No button of that value: none shows as chosen.
    group->setExclusive(false);
    for (QAbstractButton* button : group->buttons())
        button->setChecked(false);
    group->setExclusive(true);
}

// A page, opening with its text when it has one.
QWidget* NewPage(QVBoxLayout*& layout, const char* intro = nullptr)
{
    // The page is created without a parent. The form's QStackedWidget takes it over when it is
    // added.
    auto* page = new QWidget;
    layout = new QVBoxLayout(page);
    if (intro)
        layout->addWidget(MakeLabel(intro, page));
    return page;
}

// --- the running program as the wizard sees it -----------------------------------

TDocFormCore* FormCoreOf(TDoc& doc)
{
    // Null when the document has no form, so callers skip acting on it.
    return doc.DocForm ? doc.DocForm->FormCore() : nullptr;
}

// Adapts the running program to the wizard's host interface. When a manager or window is missing,
// each query answers with a neutral value and each action does nothing.
class TProgramPersonalizeHost : public TPersonalizeHost
{
public:
    void ExecuteCommand(int32_t command) override
    {
        if (TCommandManager* commands = GetCommandManager())
            commands->ExecuteCommand(command);
    }
    bool RulerShown(bool vertical) const override
    {
        TCommandManager* commands = GetCommandManager();
        // A ruler counts as shown when its command's check state is csChecked.
        return commands &&
               commands->GetCommandCheckState(vertical ? VerticalRulerCommand
                                                       : HorizontalRulerCommand) == csChecked;
    }
    bool IsFullScreen() const override { return GetMainForm() && GetMainForm()->IsFullScreen(); }
    bool InPrintPreview() const override
    {
        const TDoc* doc = GetActiveDoc();
        return doc && doc->PrintPreview != 0;
    }
    uint8_t ActiveViewMode() const override
    {
        const TDoc* doc = GetActiveDoc();
        // Without an active document the view mode is reported as 0.
        return doc ? doc->ViewMode : 0;
    }
    void RequestUpdate() override
    {
        if (TMainFormServices* form = GetMainForm())
            form->RequestUpdate();
    }
    void ApplyOptions() override
    {
        // The scheme of the options becomes the screen's; the views repaint with it.
        GetColorManager().ApplyUserScheme();
        // The scheme is applied first, then the cache is cleared, and only after that are the
        // options applied.
        GetInlinePreviewCache().Clear();
        GetOptionsHolder().Apply();
    }
    void ApplyToolbarSettings() override { ::ApplyToolbarSettings(); }
    // Repaints the bar that matches a highlight bit. The control board is repainted only if it
    // exists, and any other bit is ignored.
    void InvalidateHighlighted(uint8_t bit) override
    {
        TMainWindowParts* parts = GetMainWindowParts();
        if (!parts)
            return;
        if (bit == phToolbarBand)
            ::InvalidateHighlighted(parts->ToolbarBand());
        else if (bit == phDocBar)
            ::InvalidateHighlighted(parts->DocumentBar());
        else if (bit == phControlBoard && parts->ControlBoard())
            ::InvalidateHighlighted(*parts->ControlBoard());
        else if (bit == phRulers)
            InvalidateRulers();
    }
    void ShowHelpTopic(int32_t context) override
    {
        // Stand-in until the help pages are built: the wizard's own text for the page.
        const std::string_view text = PersonalizeHelpText(context);
        // A context with no text shows nothing.
        if (!text.empty())
            ShowInformation(std::string(text));
    }
    void SaveWindowState() override
    {
        // The user's document comes back to the front the way it was, after the sample
        // documents opened over it and closed.
        TDocDispatcher& dispatcher = GetDocDispatcher();
        // The active document and its maximized state are recorded before anything else changes.
        m_activeDoc = GetActiveDoc();
        m_activeMaximized = m_activeDoc && dispatcher.WindowFactory && m_activeDoc->DocForm &&
                            dispatcher.WindowFactory->IsMaximized(*m_activeDoc);
        if (QWidget* window = MainWindowOwner()) {
            m_windowState = window->windowState();
            // Maximizing is added to the window's existing state flags. RestoreWindowState later
            // sets back exactly the saved flags, so it must run after this method has been called.
            window->setWindowState(m_windowState | Qt::WindowMaximized);
        }
    }
    void RestoreWindowState() override
    {
        TDocDispatcher& dispatcher = GetDocDispatcher();
        // The saved document is brought back only if the dispatcher still lists it. The pointer is
        // only compared there, so a document closed in the meantime is never used.
        if (m_activeDoc && IsDocumentOpen(m_activeDoc) && m_activeDoc->DocForm &&
            dispatcher.WindowFactory)
            dispatcher.WindowFactory->ShowWindow(*m_activeDoc, m_activeMaximized);
        if (QWidget* window = MainWindowOwner())
            window->setWindowState(m_windowState);
    }

    int32_t OpenDocumentCount() const override
    {
        return static_cast<int32_t>(GetDocDispatcher().Documents.size());
    }
    TDoc* NewDocument() override
    {
        TDocDispatcher& dispatcher = GetDocDispatcher();
        // Success needs both a true result and a longer list. The new document is then taken to be
        // the last one in the list.
        const size_t before = dispatcher.Documents.size();
        if (!dispatcher.NewDocument("", GetOptions().General.DefDocTemplates.DefaultFormat,
                                    false) ||
            dispatcher.Documents.size() <= before)
            return nullptr;
        return dispatcher.Documents.back().get();
    }
    void CloseDocument(TDoc& doc) override { GetDocDispatcher().CloseDoc(doc, true); }
    bool IsDocumentOpen(const TDoc* doc) const override
    {
        // IndexOf returns a negative value for a document that is not listed, or for null.
        return GetDocDispatcher().IndexOf(doc) >= 0;
    }
    TDoc* ActiveDocument() const override { return GetActiveDoc(); }
    void ActivateDocument(TDoc& doc) override
    {
        TDocDispatcher& dispatcher = GetDocDispatcher();
        if (doc.DocForm && dispatcher.WindowFactory)
            dispatcher.WindowFactory->ShowWindow(doc, dispatcher.WindowFactory->IsMaximized(doc));
    }
    void TypeCharacter(TDoc& doc, char32_t character) override
    {
        if (TDocFormCore* core = FormCoreOf(doc)) {
            // A key input with only its character set goes through the form core's character
            // handling, the same path typed text takes.
            TKeyInput key;
            key.Character = character;
            core->CNChar(key);
        }
    }
    void UndoAll(TDoc& doc) override { doc.UndoAll(); }
    void HideCaret(TDoc& doc) override
    {
        if (doc.DocForm)
            doc.DocForm->HideCaret();
    }
    void ShowCaret(TDoc& doc) override
    {
        if (doc.DocForm)
            doc.DocForm->ShowCaret();
    }

    // The user's copy of the scheme, else the one the program ships.
    bool TypewriterSchemeExists() const override
    {
        // The error_code overload turns any file system error into false instead of an exception.
        std::error_code error;
        return std::filesystem::is_regular_file(
            ResolveDataPluginPath(std::string(TypewriterSchemeName)), error);
    }
    // The sound manager's live settings: the wizard's choice is what the program plays and
    // saves at exit.
    TPersonalizeSounds Sounds() const override
    {
        // Without a sound manager the result is an empty scheme with no event sounds.
        TPersonalizeSounds sounds;
        if (const TSoundManager* manager = GetSoundManager()) {
            sounds.Scheme = manager->Settings.SchemePath;
            for (const TSoundOverride& entry : manager->Settings.Overrides)
                sounds.EventSounds.emplace_back(entry.EventId, entry.FileName);
        }
        return sounds;
    }
    void SetSounds(const TPersonalizeSounds& sounds) override
    {
        TSoundManager* manager = GetSoundManager();
        if (!manager)
            return;
        manager->Settings.SchemePath = sounds.Scheme;
        // The overrides are replaced in full, so events missing from the wizard's list lose their
        // override.
        manager->Settings.Overrides.clear();
        for (const auto& [event, file] : sounds.EventSounds)
            manager->Settings.Overrides.push_back({ event, file });
    }
    bool HasSound(int32_t event) const override { return GetKeySounds().HasSound(event); }
    void LoadSoundScheme() override
    {
        if (TSoundManager* manager = GetSoundManager())
            manager->LoadScheme();
    }

private:
    static void InvalidateRulers()
    {
        // The rulers paint the frame themselves; they only need painting again.
        if (const TDoc* doc = GetActiveDoc(); doc && doc->DocForm)
            doc->DocForm->RepaintRulers();
    }

    // Set by SaveWindowState and read by RestoreWindowState.
    Qt::WindowStates m_windowState;
    TDoc* m_activeDoc { nullptr };
    bool m_activeMaximized { false };
};

} // namespace

// Builds the side panel, heading and page stack in one row, with the button row under the pages.
// It then fills the scheme list, shows the first page and starts the timer.
TPersonalizeForm::TPersonalizeForm(TPersonalizeWizard& wizard, QWidget* owner)
    : TFormEx(owner), m_wizard(wizard)
{
    setWindowTitle(QStringLiteral("Quick Personalization"));
    setModal(true);
    // The heading font is set here once. Both panels ask the form for it each time they paint.
    m_headingFont = QFont(QStringLiteral("Arial"));
    m_headingFont.setPointSize(HeadingPointSize);
    m_headingFont.setBold(true);

    auto* outer = new QHBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    m_sidePanel = new TSidePanel(*this, this);
    outer->addWidget(m_sidePanel);
    auto* right = new QVBoxLayout;
    right->setSpacing(0);
    outer->addLayout(right, 1);
    m_headingPanel = new THeadingPanel(*this, this);
    right->addWidget(m_headingPanel);
    m_pages = new QStackedWidget(this);
    m_pages->setContentsMargins(ScaleToUiFont(12), ScaleToUiFont(8), ScaleToUiFont(12), 0);
    // The pages are added in this order because ShowPage uses the wizard's current page number
    // directly as the stack index, and the page numbers must match this order.
    for (QWidget* page : { MakeToolbarStylePage(), MakeButtonsPage(), MakeColorPage(),
                           MakeDocBarPage(), MakeAutoHidePage(), MakeControlBoardPage(),
                           MakeRulersPage(), MakeSchemePage(), MakeSoundsPage(), MakeBackupPage() })
        m_pages->addWidget(page);
    right->addWidget(m_pages, 1);

    auto* buttons = new QHBoxLayout;
    buttons->setContentsMargins(ScaleToUiFont(8), ScaleToUiFont(8), ScaleToUiFont(8),
                                ScaleToUiFont(8));
    m_infoBtn = new QPushButton(QStringLiteral("More &Info..."), this);
    m_backBtn = new QPushButton(QStringLiteral("< &Back"), this);
    m_nextBtn = new QPushButton(QStringLiteral("&Next >"), this);
    m_cancelBtn = new QPushButton(QStringLiteral("Cancel"), this);
    // Next is the default button, so Enter moves the wizard forward.
    m_nextBtn->setDefault(true);
    buttons->addWidget(m_infoBtn);
    buttons->addStretch(1);
    buttons->addWidget(m_backBtn);
    buttons->addWidget(m_nextBtn);
    buttons->addSpacing(ScaleToUiFont(8));
    buttons->addWidget(m_cancelBtn);
    right->addLayout(buttons);
    // More Info is left to the wizard. ShowPage hides the button on pages without a help context.
    connect(m_infoBtn, &QPushButton::clicked, this, [this] { m_wizard.ShowMoreInfo(); });
    connect(m_backBtn, &QPushButton::clicked, this, [this] { BackClick(); });
    connect(m_nextBtn, &QPushButton::clicked, this, [this] { NextClick(); });
    connect(m_cancelBtn, &QPushButton::clicked, this, [this] { reject(); });

    FillSchemes();
    resize(ScaleToUiFont(DefaultSize.width()), ScaleToUiFont(DefaultSize.height()));

    // The blinking and the sample typing run on the form's own clock.
    m_timer = new QTimer(this);
    m_timer->setInterval(TimerPeriod);
    // The generator and distribution are statics, so they are seeded once from the tick count on
    // the first timeout and shared from then on. Each tick passes the current time and a pause
    // between 0 and 699 ms.
    connect(m_timer, &QTimer::timeout, this, [this] {
        static std::minstd_rand random(static_cast<unsigned>(TickCount()));
        static std::uniform_int_distribution<int32_t> pause(0, MaxTypingPause);
        m_wizard.Tick(TickCount(), pause(random));
    });
    // The first page's controls are set before the timer starts, so the first Tick sees a page
    // already shown.
    ShowPage();
    m_timer->start();
}

TPersonalizeForm::~TPersonalizeForm() = default;

// Every control change goes through here. While m_updating is false, ShowPage is setting controls
// from the wizard, and any signals that raises are dropped instead of being sent back. After a
// real change, ShowPage reloads the state so that dependent controls follow.
template <typename TCall>
void TPersonalizeForm::OnControl(TCall call)
{
    if (!m_updating)
        return;
    call();
    ShowPage();
}

// Connects to clicked, which fires only on user action, and calls the given wizard setter with the
// new check state.
QCheckBox* TPersonalizeForm::AddCheckBox(const char* caption, QLayout* layout, QWidget* parent,
                                         void (TPersonalizeWizard::*set)(bool))
{
    auto* box = new QCheckBox(QString::fromUtf8(caption), parent);
    layout->addWidget(box);
    connect(box, &QCheckBox::clicked, this,
            [this, set](bool on) { OnControl([this, set, on] { (m_wizard.*set)(on); }); });
    return box;
}

// Group ids are narrowed to uint8_t, so tags must stay within 0 to 255.
QButtonGroup* TPersonalizeForm::AddGroup(QWidget* parent, void (TPersonalizeWizard::*set)(uint8_t))
{
    auto* group = new QButtonGroup(parent);
    connect(group, &QButtonGroup::idClicked, this, [this, set](int tag) {
        OnControl([this, set, tag] { (m_wizard.*set)(static_cast<uint8_t>(tag)); });
    });
    return group;
}

// The panel is returned so that ShowPageControls can hide a whole dependent section with one call.
QWidget* TPersonalizeForm::AddIndentedPanel(QVBoxLayout* layout, QWidget* page, QVBoxLayout*& inner)
{
    auto* panel = new QWidget(page);
    inner = new QVBoxLayout(panel);
    inner->setContentsMargins(ScaleToUiFont(IndentWidth), 0, 0, 0);
    layout->addWidget(panel);
    return panel;
}

QWidget* TPersonalizeForm::MakeToolbarStylePage()
{
    QVBoxLayout* layout = nullptr;
    QWidget* page = NewPage(layout, "Most commands and features of Pelorind Word Processor can be "
                                    "accessed through its toolbars.\r\rYou can choose from two "
                                    "toolbar styles:");
    // Tags 0 and 1 are the two ToolbarStyle values that ShowPageControls checks for.
    QButtonGroup* styles = AddGroup(page, &TPersonalizeWizard::SetToolbarStyle);
    m_toolBandsRb = AddRadio("Tool ban&ds", 0, styles, layout, page);
    QLabel* bands = MakeLabel("Each of the tool bands includes commands belonging to a specific "
                              "category. Hovering the mouse over a tool band might display "
                              "additional commands belonging to a specific category.",
                              page);
    bands->setIndent(ScaleToUiFont(IndentWidth));
    layout->addWidget(bands);
    m_classicRb = AddRadio("&Classic toolbars", 1, styles, layout, page);
    QLabel* classic = MakeLabel("Classic toolbars contain multiple continuous rows of commands "
                                "from different categories.",
                                page);
    classic->setIndent(ScaleToUiFont(IndentWidth));
    layout->addWidget(classic);
    layout->addStretch(1);
    return page;
}

QWidget* TPersonalizeForm::MakeButtonsPage()
{
    QVBoxLayout* layout = nullptr;
    QWidget* page = NewPage(layout, "Choose the size of toolbar buttons:");
    // The size constants serve as ids, so CheckTagged can check the button that matches the
    // state's ButtonSize.
    m_sizeGroup = AddGroup(page, &TPersonalizeWizard::SetButtonSize);
    AddRadio("&Small", bsSmall, m_sizeGroup, layout, page);
    AddRadio("Nor&mal", bsNormal, m_sizeGroup, layout, page);
    AddRadio("&Large", bsLarge, m_sizeGroup, layout, page);
    layout->addSpacing(ScaleToUiFont(IndentWidth));
    layout->addWidget(MakeLabel("Choose the spacing between toolbar buttons:", page));
    // Compact is tag 1 and Uncondensed is tag 0, matching the CompactSpacing ? 1 : 0 mapping in
    // ShowPageControls.
    m_spacingGroup = AddGroup(page, &TPersonalizeWizard::SetCompactSpacing);
    AddRadio("&Compact", 1, m_spacingGroup, layout, page);
    AddRadio("&Uncondensed", 0, m_spacingGroup, layout, page);
    layout->addStretch(1);
    return page;
}

QWidget* TPersonalizeForm::MakeColorPage()
{
    QVBoxLayout* layout = nullptr;
    QWidget* page = NewPage(layout, "Choose the background color of toolbars:");
    // The boxes are placed by their own geometry over the whole page rather than through the
    // layout. Because they are created after the intro label, they lie above it in the stacking
    // order.
    m_colorBoxes = new TColorBoxes(
        m_wizard,
        [this](uint32_t color) {
            OnControl([this, color] { m_wizard.SetBackgroundColor(color); });
        },
        page);
    layout->addStretch(1);
    return page;
}

QWidget* TPersonalizeForm::MakeDocBarPage()
{
    QVBoxLayout* layout = nullptr;
    QWidget* page = NewPage(layout, "With the Document Bar you can switch among open documents as "
                                    "easily as you switch among running programs through the "
                                    "taskbar of your desktop.");
    m_docBarCb = AddCheckBox("&Show Document Bar", layout, page, &TPersonalizeWizard::SetDocBar);
    QVBoxLayout* positions = nullptr;
    m_docBarPositions = AddIndentedPanel(layout, page, positions);
    positions->addWidget(MakeLabel("The Document Bar can be docked to any of the 4 sides of the "
                                   "Pelorind window. It can also be embedded in the Pelorind "
                                   "toolbars in order to gain space for document contents in the "
                                   "Pelorind window. Choose the Document Bar position:",
                                   m_docBarPositions));
    // The radio buttons belong to the indented panel, so hiding the panel hides them too.
    m_docBarAlignGroup = AddGroup(m_docBarPositions, &TPersonalizeWizard::SetDocBarAlign);
    auto* row = new QHBoxLayout;
    AddRadio("&Top", daTop, m_docBarAlignGroup, row, m_docBarPositions);
    AddRadio("&Left", daLeft, m_docBarAlignGroup, row, m_docBarPositions);
    AddRadio("&Right", daRight, m_docBarAlignGroup, row, m_docBarPositions);
    AddRadio("B&ottom", daBottom, m_docBarAlignGroup, row, m_docBarPositions);
    AddRadio("&Embedded in toolbars", daEmbedded, m_docBarAlignGroup, row, m_docBarPositions);
    row->addStretch(1);
    positions->addLayout(row);
    m_docBarHideCb = AddCheckBox("&Hide Document Bar for single open document", positions,
                                 m_docBarPositions, &TPersonalizeWizard::SetDocBarHideForOneDoc);
    layout->addStretch(1);
    return page;
}

QWidget* TPersonalizeForm::MakeAutoHidePage()
{
    QVBoxLayout* layout = nullptr;
    QWidget* page =
        NewPage(layout, "In order to free up space for document contents in the Pelorind "
                        "window, you can set Pelorind to autohide its own toolbars, just "
                        "as many desktops can hide their own panels until the mouse reaches "
                        "them.");
    m_autoHideCb =
        AddCheckBox("Enable toolbar auto&hide", layout, page, &TPersonalizeWizard::SetAutoHide);
    layout->addStretch(1);
    return page;
}

QWidget* TPersonalizeForm::MakeControlBoardPage()
{
    QVBoxLayout* layout = nullptr;
    QWidget* page = NewPage(layout, "The Pelorind Control Board brings together various tools and "
                                    "commands for document design. It is a set of panels, each "
                                    "dealing with one specific characteristic of the active "
                                    "document.");
    m_controlBoardCb =
        AddCheckBox("&Show Control Board", layout, page, &TPersonalizeWizard::SetControlBoard);
    QVBoxLayout* sides = nullptr;
    m_controlBoardSides = AddIndentedPanel(layout, page, sides);
    sides->addWidget(MakeLabel("Which side of the Pelorind main window do you want the Control "
                               "Board to be docked to?",
                               m_controlBoardSides));
    m_controlBoardGroup = AddGroup(m_controlBoardSides, &TPersonalizeWizard::SetControlBoardAlign);
    AddRadio("&Left", ControlBoardLeft, m_controlBoardGroup, sides, m_controlBoardSides);
    AddRadio("&Right", ControlBoardRight, m_controlBoardGroup, sides, m_controlBoardSides);
    layout->addStretch(1);
    return page;
}

QWidget* TPersonalizeForm::MakeRulersPage()
{
    QVBoxLayout* layout = nullptr;
    QWidget* page =
        NewPage(layout, "The rulers let you control the page margins and the indentation "
                        "of paragraphs. They can be also used to manage tab stop "
                        "positions, and adjust widths of newspaper columns.");
    // The box has a third state so it can show a rulers state that is neither 0 nor 1. Qt cycles a
    // tristate box from Unchecked to PartiallyChecked to Checked and back, so only a click on a
    // checked box ends Unchecked.
    m_rulersCb = new QCheckBox(QStringLiteral("&Show the rulers"), page);
    m_rulersCb->setTristate(true);
    layout->addWidget(m_rulersCb);
    layout->addStretch(1);
    // A click on an empty or grey box shows both rulers; on a checked one hides both.
    connect(m_rulersCb, &QCheckBox::clicked, this, [this] {
        OnControl([this] { m_wizard.SetRulers(m_rulersCb->checkState() != Qt::Unchecked); });
    });
    return page;
}

QWidget* TPersonalizeForm::MakeSchemePage()
{
    QVBoxLayout* layout = nullptr;
    QWidget* page = NewPage(layout, "Choose a color scheme for the document window:");
    m_schemeList = new QListWidget(page);
    layout->addWidget(m_schemeList, 1);
    // The scheme list is rebuilt from the current options on every change. The row can be used as
    // an index only if this list comes in the same order FillSchemes used. A row of -1 or one past
    // the end is ignored.
    connect(m_schemeList, &QListWidget::currentRowChanged, this, [this](int row) {
        OnControl([this, row] {
            const std::vector<TColorScheme> schemes =
                PersonalizeColorSchemes(GetOptions().ColorScheme);
            if (row >= 0 && static_cast<size_t>(row) < schemes.size())
                m_wizard.SelectColorScheme(schemes[static_cast<size_t>(row)]);
        });
    });
    return page;
}

QWidget* TPersonalizeForm::MakeSoundsPage()
{
    QVBoxLayout* layout = nullptr;
    // Unlike the other pages, this one has no intro text, only the check box.
    QWidget* page = NewPage(layout);
    m_soundsCb = AddCheckBox("&Play typewriter sounds when I type text in Pelorind", layout, page,
                             &TPersonalizeWizard::SetTypewriterSounds);
    layout->addStretch(1);
    return page;
}

QWidget* TPersonalizeForm::MakeBackupPage()
{
    QVBoxLayout* layout = nullptr;
    QWidget* page =
        NewPage(layout, "Pelorind can create automatic and regular backups of all open "
                        "documents. Successive versions of each document are saved to a "
                        "special folder. In this way, you will always be able to go back "
                        "to earlier versions of any document.");
    m_backupCb = AddCheckBox("&Enable automatic creation of Backup Files", layout, page,
                             &TPersonalizeWizard::SetCreateBackups);
    m_customizeBtn = new QPushButton(QStringLiteral("&Customize..."), page);
    auto* row = new QHBoxLayout;
    row->addWidget(m_customizeBtn);
    row->addStretch(1);
    layout->addLayout(row);
    layout->addStretch(1);
    // The button is enabled only while backups are on, as ShowPageControls sets it.
    connect(m_customizeBtn, &QPushButton::clicked, this,
            [this] { OnControl([this] { m_wizard.CustomizeBackups(); }); });
    return page;
}

void TPersonalizeForm::FillSchemes()
{
    // The list shows the available schemes. The current row is found by matching the colours in
    // the options against that list.
    const std::vector<TColorScheme> schemes = PersonalizeColorSchemes(GetOptions().ColorScheme);
    for (const TColorScheme& scheme : schemes)
        m_schemeList->addItem(QString::fromStdString(scheme.Name));
    TColorScheme current;
    current.SetColorsFromHex(GetOptions().ColorScheme.Colors);
    m_schemeList->setCurrentRow(CurrentColorSchemeIndex(schemes, current));
}

void TPersonalizeForm::ShowPage()
{
    // Control signals raised between here and the end of this method are ignored by OnControl.
    m_updating = false;
    m_sidePanel->update();
    m_headingPanel->update();
    const int32_t page = m_wizard.CurrentPage();
    // A negative page number leaves the stack where it is.
    if (page >= 0)
        m_pages->setCurrentIndex(page);
    ShowPageControls();
    // More Info is shown only when the page has a non-zero help context.
    const int32_t help = PersonalizePageInfo(page).HelpContext;
    m_infoBtn->setVisible(help != 0);
    m_backBtn->setVisible(!m_wizard.IsFirstPage());
    // On the last page Next reads "Finish". Clicking it returns Finished from Next.
    m_nextBtn->setText(m_wizard.IsLastPage() ? QStringLiteral("&Finish")
                                             : QStringLiteral("&Next >"));
    m_updating = true;
}

void TPersonalizeForm::ShowPageControls()
{
    // Only the current page's controls are set from the wizard. The other pages are set when they
    // are shown.
    const TPersonalizePageState state = m_wizard.PageState();
    switch (m_wizard.CurrentPage()) {
    case ppToolbarStyle:
        m_toolBandsRb->setChecked(state.ToolbarStyle == 0);
        m_classicRb->setChecked(state.ToolbarStyle == 1);
        break;
    case ppToolbarButtons:
        CheckTagged(m_sizeGroup, state.ButtonSize);
        CheckTagged(m_spacingGroup, state.CompactSpacing ? 1 : 0);
        break;
    case ppToolbarColor:
        m_colorBoxes->update();
        break;
    case ppDocumentBar:
        m_docBarCb->setChecked(state.DocBar);
        // The position choices are visible only while the Document Bar is on. The control board's
        // sides follow the same rule below.
        m_docBarPositions->setVisible(state.DocBar);
        CheckTagged(m_docBarAlignGroup, state.DocBarAlign);
        m_docBarHideCb->setChecked(state.DocBarHideForOneDoc);
        break;
    case ppAutoHide:
        m_autoHideCb->setChecked(state.AutoHide);
        break;
    case ppControlBoard:
        m_controlBoardCb->setChecked(state.ControlBoard);
        m_controlBoardSides->setVisible(state.ControlBoard);
        CheckTagged(m_controlBoardGroup, state.ControlBoardAlign);
        break;
    case ppRulers:
        m_rulersCb->setCheckState(state.Rulers == 1   ? Qt::Checked
                                  : state.Rulers == 0 ? Qt::Unchecked
                                                      : Qt::PartiallyChecked);
        break;
    case ppSounds:
        m_soundsCb->setChecked(state.TypewriterSounds);
        break;
    case ppBackups:
        m_backupCb->setChecked(state.CreateBackups);
        m_customizeBtn->setEnabled(state.CreateBackups);
        break;
    default:
        break;
    }
}

// When the wizard reports Finished, the form closes with mrOk, so the wizard's End receives true.
void TPersonalizeForm::NextClick()
{
    if (m_wizard.Next() == TPersonalizeWizard::TStep::Finished) {
        SetModalResult(mrOk);
        CloseWithModalResult();
        return;
    }
    ShowPage();
}

void TPersonalizeForm::BackClick()
{
    m_wizard.Back();
    ShowPage();
}

// Decides whether the form may close. A finished wizard, an earlier confirmation, or the program's
// drive leaving all close it without asking. Otherwise the wizard's question is asked, and only
// Yes lets the form close.
bool TPersonalizeForm::CloseQuery()
{
    // The program's drive is going: nothing may wait for an answer.
    if (GetProcessFlags().ProgramDriveLeaving || ModalResult() == mrOk || m_cancelConfirmed)
        return true;
    const bool yes =
        MessageDialog(m_wizard.CancelQuestion(), mtConfirm, ButtonSet({ mbYes, mbNo })) == mrYes;
    // Remembered so that a second close request after Yes does not ask again.
    m_cancelConfirmed = yes;
    if (yes)
        SetModalResult(mrCancel);
    return yes;
}

// Runs the whole wizard. The host and wizard live on this stack frame, and the form lives in an
// inner scope, so it is destroyed before End and the notice run.
void ShowQuickPersonalization(bool firstRun)
{
    TProgramPersonalizeHost host;
    TPersonalizeWizard wizard(host, firstRun ? TPersonalizeWizard::TFirstRun::Yes
                                             : TPersonalizeWizard::TFirstRun::No);
    wizard.Begin();
    bool finished = false;
    {
        TPersonalizeForm form(wizard, MainWindowOwner());
        finished = form.exec() == mrOk;
        // The timer is stopped once the modal loop has returned, so Tick no longer runs after this
        // point.
        form.Timer()->stop();
    }
    wizard.End(finished);
    const std::string notice = wizard.EndNotice(finished);
    // The closing notice is skipped when empty, or when the program's drive has been removed.
    if (!notice.empty() && !GetProcessFlags().ProgramDriveRemoved)
        ShowInformation(notice);
}

void OfferQuickPersonalization()
{
    // The offer runs only on the first run, when RunCount is 0, or when the force flag is set. The
    // flag is cleared before the question, so a forced offer happens only once.
    TInternalOptions& internal = GetOptions().Internal;
    if (internal.RunCount != 0 && !(internal.Flags & TInternalOptions::ifForcePersonalization))
        return;
    internal.Flags &= ~static_cast<uint32_t>(TInternalOptions::ifForcePersonalization);
    bool yes = false;
    {
        // The custom button captions and wide buttons apply only within this scope, to this one
        // question.
        TMessageDlgScope scope;
        scope.SetButtonCaption(mbYes, "Yes, let's do it right now");
        scope.SetButtonCaption(mbNo, "No, I will do it later");
        scope.SetWideButtons(true);
        yes = MessageDialog("Thanks for installing Pelorind Word Processor.\r\rYou might want to "
                            "set up Pelorind right away to suit your own tastes. This will take "
                            "only a couple of minutes.\r",
                            mtConfirm, ButtonSet({ mbYes, mbNo })) == mrYes;
    }
    if (yes) {
        ShowQuickPersonalization(true);
        return;
    }
    // Declining leaves the user a note on where the same settings can be found later.
    ShowInformation("You can always personalize Pelorind to your liking through the \"View\" and "
                    "\"Tools\" commands of the main menu at the top of the Pelorind window. You "
                    "can also right-click various GUI elements for additional settings.");
}

// Each method passes the call on to the toolbar customization services or to the global envelope
// function.
bool TPersonalizeToolsServices::HasToolbarCustomization() const
{
    return CustomizeToolbarsServices().HasToolbarCustomization();
}

void TPersonalizeToolsServices::ShowToolbarCustomization()
{
    CustomizeToolbarsServices().ShowToolbarCustomization();
}

void TPersonalizeToolsServices::ShowEnvelopes()
{
    ::ShowEnvelopes();
}

// A single shared instance, created on the first call and returned by reference after that.
TPersonalizeToolsServices& PersonalizeToolsServices()
{
    static TPersonalizeToolsServices services;
    return services;
}
