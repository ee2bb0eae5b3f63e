/*
 * Runs the Bullet Picture Size dialog for one list level, where a picture bullet either follows
 * its paragraph's font size or has a fixed size. The constructor copies the level into a one-level
 * list that the preview box redraws on each paint. Toggling the radio buttons or editing the size
 * box repaints the preview. ChosenSize turns the current choice into the level's character size in
 * half points, or the variable marker. ShowBulletPictureSize writes that value back only when the
 * dialog is accepted.
 */
#include "dialogs/ListFormPictureSize.h"

#include "controls/DlgButtons.h"
#include "controls/SpinButton.h"
#include "controls/UpDownEdit.h"
#include "dialogs/ListFormBoxes.h"
#include "dialogs/ListFormCore.h"
#include "layout/ListPreview.h"
#include "model/Doc.h"
#include "model/DocObject.h"
#include "platform/ColorRef.h"
#include "platform/DeviceContext.h"

#include <QGridLayout>
#include <QPainter>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

constexpr int32_t PreviewSide = 60;
constexpr int32_t DialogMargin = 10;
constexpr int32_t ButtonRowGap = 14;

} // namespace

TBulPicSizeFrm::TBulPicSizeFrm(const TListLevel& level, TDoc& doc, QWidget* owner)
    : TStdDlgForm(owner), m_doc(doc)
{
    setWindowTitle(QStringLiteral("Bullet Picture Size"));
    m_list.SingleLevel = 1;
    m_list.Levels[0] = level;
    m_variable = new QRadioButton(
        QStringLiteral(
            "&Variable size (relative to font size of corresponding paragraph end mark)"),
        this);
    m_fixed = new QRadioButton(QStringLiteral("&Fixed size:"), this);
    m_size = new TUpDownEdit(this);
    m_size->SetNrOfDigitsAfterSeparator(0);
    m_size->SetIncrement(1);
    m_size->SetMin(MinPictureSizePoints);
    m_size->SetMax(MaxPictureSizePoints);
    m_size->SetTailString(QStringLiteral(" pt"));
    m_size->setFixedWidth(80);
    m_preview = new TListPaintBox(palette().color(QPalette::WindowText), this);
    m_preview->setFixedSize(PreviewSide, PreviewSide);
    // Each paint first writes the current choice into the copied level, so the preview always
    // draws the size the dialog would store rather than the one it opened with.
    m_preview->OnPaint = [this](QPainter& painter, const QRect& rect) {
        TDeviceContext dc(painter, m_doc.BaseResolution, m_doc.BaseResolution);
        // QRect's right and bottom edges are inclusive, so one is added to get the exclusive edges
        // of the pixel rectangle.
        const TPixelRect area { rect.left(), rect.top(), rect.right() + 1, rect.bottom() + 1 };
        m_list.Levels[0].CharFormat[TCharAttr::Size] = ChosenSize();
        DrawListPreview({ &m_list, false }, 0, m_doc, dc, area, 1, lpfBulletBox, {}, nullptr,
                        static_cast<int32_t>(QColorToColorRef(palette().color(QPalette::Base))));
    };

    const int32_t size = level.CharFormat[TCharAttr::Size];
    const bool variable = size == VariablePictureSize;
    (variable ? m_variable : m_fixed)->setChecked(true);
    // Sizes are kept in half points, so 24 shows as 12 pt. For a variable size, the box instead
    // shows a point value derived from the picture's pixel height, using the document's mapping
    // from half points to font pixel height.
    int32_t points = size / 2;
    if (variable) {
        const int32_t height = level.PictureBullet ? level.PictureBullet->GetPixelSize().Height : 0;
        points = PictureSizeHolding(
            height, [&doc](int32_t halfPoints) { return doc.FontHeightPixels(halfPoints); });
    }
    // The value is set with range checking turned off and then turned back on. ChosenSize clamps
    // to the allowed range anyway.
    m_size->SetRangeCheck(false);
    m_size->SetValue(points);
    m_size->SetRangeCheck(true);
    // The radio buttons share a parent and exclude each other, so a toggle signal from one of them
    // is enough to catch every switch.
    connect(m_variable, &QRadioButton::toggled, this, &TBulPicSizeFrm::Refresh);
    connect(m_size, &TValidationEdit::valueChanged, m_preview, qOverload<>(&QWidget::update));

    TDlgButtons& row = DlgButtons();
    auto* grid = new QGridLayout(this);
    // The bottom margin leaves room for the dialog's button row, which is not part of this grid.
    grid->setContentsMargins(DialogMargin, DialogMargin, DialogMargin,
                             row.BottomMargin + row.ButtonHeight + ButtonRowGap);
    grid->addWidget(m_variable, 0, 0, 1, 3);
    grid->addWidget(m_fixed, 1, 0);
    grid->addLayout(SpinEditRow(m_size), 1, 1);
    grid->addWidget(m_preview, 1, 2, 2, 1, Qt::AlignRight);
    grid->setColumnStretch(1, 1);
    grid->setRowStretch(2, 1);
    Refresh();
    resize(sizeHint());
}

int32_t TBulPicSizeFrm::ChosenSize() const
{
    if (m_variable->isChecked())
        return VariablePictureSize;
    // The box holds whole points and the level holds half points; for example, 12 pt is stored as
    // 24.
    return 2 * std::clamp(m_size->Value(), MinPictureSizePoints, MaxPictureSizePoints);
}

void TBulPicSizeFrm::Refresh()
{
    m_size->setEnabled(m_fixed->isChecked());
    m_preview->update();
}

bool TBulPicSizeFrm::ValidateOnOk()
{
    // The size box is only checked when Fixed size is chosen, because the variable choice ignores
    // its value.
    if (!m_fixed->isChecked() || m_size->IsValid())
        return true;
    m_size->ReportInvalid();
    return false;
}

bool ShowBulletPictureSize(TListLevel& level, TDoc& doc, QWidget* owner)
{
    TBulPicSizeFrm form(level, doc, owner);
    // On Cancel the level is left untouched.
    if (form.exec() != QDialog::Accepted)
        return false;
    level.CharFormat[TCharAttr::Size] = form.ChosenSize();
    return true;
}
