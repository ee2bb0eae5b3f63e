/*
 * Runs the colour dialog either through an installed test runner or through QColorDialog. In the
 * second case it loads the options' custom colours into the dialog before it opens and writes them
 * back afterwards, whether the user pressed OK or not.
 */
#include "controls/ColorDialogSeam.h"

#include "foundation/Options.h"
#include "platform/ColorRef.h"

#include <QColorDialog>

namespace {

// A function-local static, so the runner exists on first use whichever caller comes first.
TColorDialogRunner& Runner()
{
    static TColorDialogRunner runner;
    return runner;
}

// Custom colours that were never set are 0xFFFFFFFF in the settings and white here.
constexpr uint32_t UnsetCustomColor = 0xFFFFFFFF;

} // namespace

void SetColorDialogRunner(TColorDialogRunner runner)
{
    Runner() = std::move(runner);
}

bool RunColorDialog(uint32_t& color, QWidget* parent)
{
    if (Runner())
        return Runner()(color);
    auto& custom = GetOptions().ColorScheme.CustomColors;
    for (int i = 0; i < static_cast<int>(custom.size()); ++i) {
        const uint32_t value = custom[static_cast<size_t>(i)];
        QColorDialog::setCustomColor(i, value == UnsetCustomColor ? QColor(Qt::white)
                                                                  : ColorRefToQColor(value));
    }
    // Masking drops the high byte, so a value such as 0xFF000000 starts the dialog at black.
    QColorDialog dialog(ColorRefToQColor(color & 0xFFFFFF), parent);
    const bool ok = dialog.exec() == QDialog::Accepted;
    for (int i = 0; i < static_cast<int>(custom.size()); ++i) {
        uint32_t& value = custom[static_cast<size_t>(i)];
        const QColor chosen = QColorDialog::customColor(i);
        // An unset slot that the dialog still shows as white stays unset; every other slot takes
        // the dialog's colour.
        if (value != UnsetCustomColor || chosen != QColor(Qt::white))
            value = QColorToColorRef(chosen);
    }
    if (ok)
        color = QColorToColorRef(dialog.selectedColor());
    return ok;
}
