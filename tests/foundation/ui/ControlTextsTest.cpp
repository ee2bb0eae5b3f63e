/*
 * Checks two control-text helpers. One puts a line edit's full text in its tooltip only while the
 * text is too wide to show, and clears it once the text fits. The other gives custom controls,
 * nested ones included, a chosen font family and gives their other child widgets Arial.
 */
#include "controls/CVControl.h"
#include "controls/ControlTexts.h"

#include <QLabel>
#include <QLineEdit>

#include <gtest/gtest.h>

TEST(ControlTexts, AClippedTextBecomesTheHintAndAFittingOneClearsIt)
{
    QLineEdit edit;
    // At 80 pixels the long path is clipped but "a.rtf" fits, so the two calls exercise both
    // branches.
    edit.resize(80, 24);
    const QString longPath = QStringLiteral("/home/anna/Documents/Letters/2026/December/Letter.rtf");
    edit.setText(longPath);
    UpdateClippedTextHint(edit);
    EXPECT_EQ(edit.toolTip(), longPath);

    edit.setText(QStringLiteral("a.rtf"));
    UpdateClippedTextHint(edit);
    EXPECT_TRUE(edit.toolTip().isEmpty());
}

TEST(ControlTexts, CustomControlsTakeTheFontAndTheirOtherChildrenArial)
{
    TCVControl bar;
    auto* label = new QLabel(&bar);
    // The nested custom control also takes the chosen family, and the label inside it still gets
    // Arial.
    auto* inner = new TCVControl(&bar);
    auto* innerLabel = new QLabel(inner);

    SetCustomControlFont(bar, QStringLiteral("DejaVu Serif"));

    EXPECT_EQ(bar.font().family(), QStringLiteral("DejaVu Serif"));
    EXPECT_EQ(label->font().family(), QStringLiteral("Arial"));
    EXPECT_EQ(inner->font().family(), QStringLiteral("DejaVu Serif"));
    EXPECT_EQ(innerLabel->font().family(), QStringLiteral("Arial"));
}
