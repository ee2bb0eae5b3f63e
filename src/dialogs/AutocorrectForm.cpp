/*
 * Runs the window through which an interactive AutoCorrect pass asks about each change.
 * AskAutocorrectConfirmation makes the single window on first use and keeps it in a guarded
 * pointer. It calls ShowQuestion, then runs a local event loop until a button, Esc or closing the
 * window emits Answered. EndQuestion then stops the blink and leaves the change applied. While a
 * full question is open, a timer steps TAutocorrectBlink, whose steps undo and redo the active
 * document's last edit. DisableOtherWindows and EndAutocorrectConfirmationWindow bracket a pass
 * and share the list of windows disabled, so only those are enabled again.
 */
#include "dialogs/AutocorrectForm.h"

#include "commandbars/ToolbarImageStrip.h"
#include "commands/CommandManager.h"
#include "controls/FloatingForm.h"
#include "controls/WorkArea.h"
#include "dialogs/AutocorrectOptionsDialog.h"
#include "foundation/CodePages.h"
#include "foundation/CommandNumbers.h"
#include "foundation/MessageDialog.h"
#include "foundation/ScopeGuard.h"
#include "foundation/UiScale.h"
#include "language/AutocorrectManager.h"
#include "language/LanguageDialogServices.h"
#include "model/Doc.h"
#include "model/DocFormServices.h"
#include "model/DocumentHost.h"
#include "model/LangManager.h"
#include "model/MainFormServices.h"

#include <vector>

#include <QApplication>
#include <QCloseEvent>
#include <QEventLoop>
#include <QFontDatabase>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

using TServices = TLanguageDialogServices;

constexpr int32_t ConfirmationHelpTopic = 20100;
// The client size given before layout; resize grows each side to the layout's minimum size hint
// when that is larger.
constexpr int ClientWidth = 474;
constexpr int ClientHeight = 87;
constexpr int Margin = 8;
constexpr int ButtonGap = 4;
constexpr int ButtonWidth = 100;
constexpr int ButtonHeight = 22;
constexpr int MessageWidth = 242;
constexpr int MessageHeight = 45;
// The small buttons: their glyphs, their least side and the gap between them.
constexpr int32_t AddExceptionGlyph = 20;
constexpr int32_t OptionsGlyph = 21;
constexpr int GlyphSize = 16;
constexpr int SmallButtonSide = 20;
constexpr int SmallButtonGap = 3;
constexpr const char* MessageFamily = "Arial";
constexpr const char* WideCoverageFamily = "Arial Unicode MS";

// Left to right, top to bottom: the answer each button gives is its place in the list
// plus one.
constexpr std::array<const char*, 6> ButtonCaptions {
    "&Accept", "Accept A&ll", "A&utoCorrect All", "&Reject", "R&eject All", "Cancel",
};

// Owned by the main window when there is one, so the pointer follows its deletion.
QPointer<TAutocorrectForm>& FormHolder()
{
    // A function-local static, so the pointer exists before the first question. QPointer turns
    // null when the window is deleted, by FreeAutocorrectForm or by its owner, and the next
    // question then builds a new window.
    static QPointer<TAutocorrectForm> form;
    return form;
}

// The windows the pass disabled, to be enabled again at its end: only those, so that a
// window disabled for a reason of its own stays so.
std::vector<QPointer<QWidget>>& DisabledWindows()
{
    // Guarded pointers: a window deleted during the pass reads as null and is skipped when the
    // list is enabled again.
    static std::vector<QPointer<QWidget>> windows;
    return windows;
}

QString Shown(std::u16string_view text)
{
    // The view carries no terminator, so its size alone sets the QString's length.
    return QString::fromUtf16(text.data(), static_cast<qsizetype>(text.size()));
}

bool StatusBarShown(const QWidget& mainForm)
{
    // The status bar is found among the main window's children by its object name. It counts only
    // when it is found and visible, so a hidden bar makes Place pass 0 to PlaceAboveStatusBar.
    const auto* statusBar =
        mainForm.findChild<const QWidget*>(QLatin1StringView(StatusBarObjectName));
    return statusBar && statusBar->isVisible();
}

QToolButton* SmallButton(int32_t glyph, QWidget* parent)
{
    // A flat tool button that never takes the keyboard focus, so clicking it leaves the focus
    // where it was. The glyph is drawn at the parent's device pixel ratio so it stays sharp on
    // scaled screens.
    auto* button = new QToolButton(parent);
    button->setAutoRaise(true);
    button->setFocusPolicy(Qt::NoFocus);
    button->setIcon(QIcon(QPixmap::fromImage(GlyphImage(glyph, parent->devicePixelRatioF()))));
    button->setIconSize(QSize(GlyphSize, GlyphSize));
    return button;
}

} // namespace

TAutocorrectForm::TAutocorrectForm(QWidget* owner) : TFormEx(owner)
{
    // A title, system menu and close button, but no minimize or maximize; closing counts as Cancel
    // through closeEvent.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    setWindowTitle(QStringLiteral("AutoCorrect"));
    SetHelpTopic(ConfirmationHelpTopic);

    auto* suggestedLbl = new QLabel(QStringLiteral("Suggested correction:"), this);
    auto* bevel = new QFrame(this);
    bevel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    m_correct2Lbl = new QLabel(bevel);
    m_correct2Lbl->setTextFormat(Qt::PlainText);
    m_correct2Lbl->setWordWrap(true);
    m_correct2Lbl->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_correct2Lbl->setMinimumSize(ScaleToUiFont(MessageWidth), ScaleToUiFont(MessageHeight));
    // The message is bold at the form's own point size, in the wide-coverage family when it is
    // installed and the plain one otherwise, so more of a replacement's characters can be shown.
    QFont messageFont(QString::fromLatin1(
        QFontDatabase::families().contains(QLatin1String(WideCoverageFamily)) ? WideCoverageFamily
                                                                              : MessageFamily));
    messageFont.setPointSizeF(font().pointSizeF());
    messageFont.setBold(true);
    m_correct2Lbl->setFont(messageFont);

    m_addExceptionBtn = SmallButton(AddExceptionGlyph, bevel);
    m_optionsBtn = SmallButton(OptionsGlyph, bevel);
    auto* smallButtons = new QHBoxLayout;
    smallButtons->setSpacing(ScaleToUiFont(SmallButtonGap));
    smallButtons->addWidget(m_addExceptionBtn);
    smallButtons->addWidget(m_optionsBtn);
    auto* inBevel = new QHBoxLayout(bevel);
    inBevel->setContentsMargins(ButtonGap, ButtonGap, ButtonGap, ButtonGap);
    inBevel->addWidget(m_correct2Lbl, 1);
    inBevel->addLayout(smallButtons);
    inBevel->setAlignment(smallButtons, Qt::AlignTop);

    auto* buttons = new QGridLayout;
    buttons->setSpacing(ButtonGap);
    // The captions run down the first column and then the second: button i sits at row i % 3,
    // column i / 3, so "&Reject" (i = 3) heads the second column. Its answer is i + 1, which
    // matches Button(answer) reading m_buttons[answer - 1].
    for (size_t i = 0; i < m_buttons.size(); ++i) {
        auto* button = new QPushButton(QString::fromUtf8(ButtonCaptions[i]), this);
        button->setMinimumSize(ScaleToUiFont(ButtonWidth), ScaleToUiFont(ButtonHeight));
        const auto answer = static_cast<uint8_t>(i + 1);
        connect(button, &QPushButton::clicked, this, [this, answer] { Answer(answer); });
        buttons->addWidget(button, static_cast<int>(i % 3), static_cast<int>(i / 3));
        m_buttons[i] = button;
    }
    // Enter presses Accept.
    Button(TServices::caAccept)->setDefault(true);

    auto* left = new QVBoxLayout;
    left->setSpacing(2);
    left->addWidget(suggestedLbl);
    left->addWidget(bevel, 1);
    auto* body = new QHBoxLayout(this);
    body->setContentsMargins(Margin, Margin, Margin, Margin);
    body->setSpacing(Margin);
    body->addLayout(left, 1);
    body->addLayout(buttons);

    connect(m_addExceptionBtn, &QToolButton::clicked, this, &TAutocorrectForm::AddExceptionClick);
    connect(m_optionsBtn, &QToolButton::clicked, this, &TAutocorrectForm::OptionsClick);
    m_blinkTimer.setInterval(TAutocorrectBlink::TickMilliseconds);
    connect(&m_blinkTimer, &QTimer::timeout, this, &TAutocorrectForm::BlinkTick);

    // Called after the answer buttons exist, because the small buttons take their height from
    // Accept's.
    SizeSmallButtons();
    resize(QSize(ClientWidth, ClientHeight).expandedTo(minimumSizeHint()));
}

void TAutocorrectForm::SizeSmallButtons()
{
    // Square, as high as the answer buttons and at least 20 pixels; one pixel wider when
    // the glyph could not stand in its middle.
    int side =
        std::max(Button(TServices::caAccept)->minimumHeight(), ScaleToUiFont(SmallButtonSide));
    // For example, a side of 23 leaves 7 pixels around the 16-pixel glyph. That odd number cannot
    // be split evenly, so the side becomes 24, with 4 pixels on each side.
    if ((side - GlyphSize) % 2 != 0)
        ++side;
    for (QToolButton* button : { m_addExceptionBtn, m_optionsBtn })
        button->setFixedSize(side, side);
}

void TAutocorrectForm::ShowQuestion(const std::u16string& message, const std::u16string& word,
                                    int32_t language, bool progressOnly)
{
    // The timer stops first. A progress-only call leaves it stopped; a full question restarts it
    // below with a fresh count.
    m_progressOnly = progressOnly;
    m_blinkTimer.stop();
    // A progress-only call keeps the language, word, title and message of the last full question.
    if (!progressOnly) {
        m_language = language;
        m_word = word;
        setWindowTitle(QString::fromStdString(
            FormatMessageText("AutoCorrect: %s", { GetLangManager().GetLanguageName(language) })));
        m_addExceptionBtn->setToolTip(Shown(u"Add \"" + word + u"\" to the exceptions"));
        TCommandManager* commands = GetCommandManager();
        m_optionsBtn->setToolTip(QString::fromStdString(
            commands ? commands->GetCommandHint(cmAutocorrectOptions, false, false, true)
                     : std::string()));
        // The message's lines are broken with CR.
        QString text = Shown(message);
        text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
        m_correct2Lbl->setText(text);
        // The blink starts again with the change shown; each timeout then calls BlinkTick.
        m_blink.Start();
        m_blinkTimer.start();
    }
    // Every answer button but the last, Cancel, follows the mode, so a progress-only pass can
    // still be cancelled.
    for (size_t i = 0; i + 1 < m_buttons.size(); ++i)
        m_buttons[i]->setEnabled(!progressOnly);
    m_correct2Lbl->setEnabled(!progressOnly);
    m_addExceptionBtn->setEnabled(!progressOnly);
    m_optionsBtn->setEnabled(!progressOnly);
    // The add-exception button is offered only when there is a word to add.
    m_addExceptionBtn->setVisible(!progressOnly && !m_word.empty());
    m_optionsBtn->setVisible(!progressOnly);

    // Cleared before showing, so the caller's event loop waits for a new answer and a leftover one
    // cannot end it at once.
    m_result = TServices::caNone;
    // Shown over the disabled windows: the pass disabled the owner too.
    setEnabled(true);
    show();
    raise();
    activateWindow();
}

void TAutocorrectForm::EndQuestion()
{
    // Progress-only questions never started the blink, so there is no change to restore.
    if (m_progressOnly)
        return;
    // The timer stops before Finish, so no later tick can undo the change again. When the last
    // tick left the earlier text shown, Finish asks for a Redo, which is skipped if the document
    // has nothing to redo.
    m_blinkTimer.stop();
    // The document leaves every question with the change applied; the pass then keeps or
    // undoes it by the answer.
    if (m_blink.Finish() == TAutocorrectBlink::TStep::Redo)
        if (TDoc* doc = GetActiveDoc(); doc && doc->CanRedo())
            doc->Redo();
}

void TAutocorrectForm::BlinkTick()
{
    TDoc* doc = GetActiveDoc();
    // With no active document the tick is dropped before it reaches TAutocorrectBlink, so the
    // count does not advance.
    if (!doc)
        return;
    // The counter decides the step. Undo and Redo are each guarded by CanUndo and CanRedo, so a
    // document with nothing to undo or redo is not touched.
    switch (m_blink.Tick()) {
    case TAutocorrectBlink::TStep::Undo:
        if (doc->CanUndo())
            doc->Undo(true);
        break;
    case TAutocorrectBlink::TStep::Redo:
        if (doc->CanRedo())
            doc->Redo();
        break;
    case TAutocorrectBlink::TStep::None:
        break;
    }
}

void TAutocorrectForm::Answer(uint8_t result)
{
    // The result is stored before the signal, so the event loop that Answered quits finds it set.
    m_result = result;
    emit Answered();
}

void TAutocorrectForm::reject()
{
    // Esc and the close button both give caCancel, the same answer as the Cancel button.
    Answer(TServices::caCancel);
}

void TAutocorrectForm::closeEvent(QCloseEvent* event)
{
    Answer(TServices::caCancel);
    TFormEx::closeEvent(event);
}

void TAutocorrectForm::AddExceptionClick()
{
    // The options belong to the language of the current question, not to any document's language.
    TAutocorrectLangOptions& options = TAutocorrectManager::GetLangOptions(m_language);
    // A word the language's code page cannot hold would join the list with "?" in its
    // letters' place and spare other words.
    const std::string word = WideToAnsi(m_word, options.CodePage());
    if (FitsCodePage(m_word, options.CodePage()) && options.OtherEx.IndexOf(word) < 0)
        options.OtherEx.Add(word);
    // The click answers Reject whether or not the word was added, and that ends the question
    // through Answer.
    Button(TServices::caReject)->click();
}

void TAutocorrectForm::OptionsClick()
{
    TMainFormServices* mainForm = GetMainForm();
    // The main window's status text is pushed before the options dialog opens. The guard pops it
    // when this method leaves, including when the dialog throws.
    if (mainForm)
        mainForm->PushStatusText();
    const TScopeGuard restore([mainForm] {
        if (mainForm)
            mainForm->PopStatusText();
    });
    // Opened with no word to start from and with this window as its owner.
    ShowAutocorrectOptions(m_language, {}, this);
}

void TAutocorrectForm::Place()
{
    const QWidget* mainForm = MainFormWidget();
    PlaceAboveStatusBar(*this, mainForm && StatusBarShown(*mainForm) ? 1 : 0);
}

TAutocorrectForm* AutocorrectFormInstance()
{
    return FormHolder().data();
}

void FreeAutocorrectForm()
{
    // Deleting through a null pointer does nothing, so this may run before any question or a
    // second time; the holder clears itself.
    delete FormHolder().data();
}

uint8_t AskAutocorrectConfirmation(const std::u16string& message, const std::u16string& word,
                                   int32_t language, bool progressOnly)
{
    QPointer<TAutocorrectForm>& holder = FormHolder();
    // Created and placed once; later questions reuse the window wherever it stands.
    if (!holder) {
        holder = new TAutocorrectForm(MainFormWidget());
        holder->Place();
    }
    TAutocorrectForm& form = *holder;
    form.ShowQuestion(message, word, language, progressOnly);
    if (progressOnly) {
        // In progress-only mode, pending events are handled once, so a Cancel clicked since the
        // last call sets the result, and the call returns without waiting.
        QApplication::processEvents();
    } else {
        QEventLoop loop;
        QObject::connect(&form, &TAutocorrectForm::Answered, &loop, &QEventLoop::quit);
        // The program quitting ends every loop: the pass is cancelled then.
        if (form.Result() == TLanguageDialogServices::caNone)
            loop.exec();
    }
    uint8_t result = form.Result();
    // A result still caNone after the loop means the loop ended with no button, Esc or close, so
    // the pass gets caCancel.
    if (!progressOnly && result == TLanguageDialogServices::caNone)
        result = TLanguageDialogServices::caCancel;
    // Runs for every answer, leaving the change applied for the pass to keep or undo.
    form.EndQuestion();
    TAutocorrectManager::SetAsked(true);
    return result;
}

void DisableOtherWindows()
{
    std::vector<QPointer<QWidget>>& disabled = DisabledWindows();
    // Cleared first, so only the windows disabled by this pass are remembered.
    disabled.clear();
    const QWidget* form = AutocorrectFormInstance();
    for (QWidget* window : QApplication::topLevelWidgets()) {
        // The confirmation window and windows already disabled are skipped, so only the windows
        // this call disabled are recorded.
        if (window == form || !window->isEnabled())
            continue;
        window->setEnabled(false);
        disabled.emplace_back(window);
    }
}

void EndAutocorrectConfirmationWindow()
{
    // Windows deleted during the pass read as null here and are skipped.
    for (const QPointer<QWidget>& window : DisabledWindows())
        if (window)
            window->setEnabled(true);
    DisabledWindows().clear();
    if (TAutocorrectForm* form = AutocorrectFormInstance())
        form->hide();
    // The main window is activated and the active document's view focused, so typing goes back to
    // the document.
    if (QWidget* mainForm = MainFormWidget())
        mainForm->activateWindow();
    if (TDoc* doc = GetActiveDoc(); doc && doc->DocForm)
        doc->DocForm->FocusView();
}
