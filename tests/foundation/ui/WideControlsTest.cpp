/*
 * Tests the wide-text controls. SetTextW and GetTextW must round trip UTF-16 text in several
 * scripts, including a surrogate pair, and equal text must report no change. FillComboBoxW,
 * GetItemsW and SetItemsW keep each item's text and object in order. Typed keys reach an edit
 * unless an event filter takes them, ReplaceSelW touches only the selection, and a label shows
 * markup as plain text.
 */
#include "controls/ComboBoxW.h"
#include "controls/EditW.h"
#include "controls/LabelW.h"
#include "controls/ListBoxW.h"
#include "controls/MemoW.h"

#include <QKeyEvent>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Latin, Greek, Cyrillic, CJK and a character outside the basic plane (a surrogate pair).
const std::u16string AnyScript = u"Ab \u03B1\u03B2 \u0416 \u4E2D \U0001F600 \u00E9";

// Each control's text round trips and an equal text reports no change; signal is the
// control's change notification, or null where the control has none.
template <typename TControl>
void CheckTextRoundTrip(TControl& control, const char* signal)
{
    // The spy must exist before the first SetTextW so that it counts that change.
    std::unique_ptr<QSignalSpy> changes;
    if (signal)
        changes = std::make_unique<QSignalSpy>(&control, signal);
    control.SetTextW(AnyScript);
    EXPECT_EQ(control.GetTextW(), AnyScript);
    const int afterFirst = changes ? changes->count() : 0;
    if (changes) {
        EXPECT_GE(afterFirst, 1);
    }
    // Setting the same text a second time must not raise the count recorded after the first.
    control.SetTextW(AnyScript);
    if (changes) {
        EXPECT_EQ(changes->count(), afterFirst);
    }
    control.SetTextW(u"");
    EXPECT_EQ(control.GetTextW(), u"");
}

TEST(WideControls, TextRoundTripsAndEqualTextIsNoChange)
{
    TEditW edit;
    CheckTextRoundTrip(edit, SIGNAL(textChanged(QString)));
    TMemoW memo;
    CheckTextRoundTrip(memo, SIGNAL(textChanged()));
    TComboBoxW combo;
    // Made editable so that SetTextW sets free text; the list-only case is tested separately.
    combo.setEditable(true);
    CheckTextRoundTrip(combo, SIGNAL(currentTextChanged(QString)));
    TLabelW label;
    CheckTextRoundTrip(label, nullptr);
}

TEST(WideControls, AListOnlyComboSelectsTheItemOfTheText)
{
    TComboBoxW combo;
    FillComboBoxW(combo, { { u"\u0416uk", 1 }, { u"\U0001F600", 2 } });
    QSignalSpy changes(&combo, &QComboBox::currentIndexChanged);
    // On a list-only combo, setting the second item's text selects index 1 with one change.
    // Setting it again raises no further change.
    combo.SetTextW(u"\U0001F600");
    EXPECT_EQ(combo.currentIndex(), 1);
    EXPECT_EQ(changes.count(), 1);
    combo.SetTextW(u"\U0001F600");
    EXPECT_EQ(changes.count(), 1);
}

// Types each character as a keyboard layout of its script would deliver it.
void TypeText(QWidget& widget, const std::u16string& text)
{
    // The loop walks UTF-16 code units, so a character outside the basic plane would arrive as two
    // events. The texts typed here stay in the basic plane.
    for (const QChar character : QString::fromStdU16String(text)) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(character));
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(character));
        QCoreApplication::sendEvent(&widget, &press);
        QCoreApplication::sendEvent(&widget, &release);
    }
}

TEST(WideControls, TypedCharactersArriveUnlessAFilterSwallowsThem)
{
    TEditW edit;
    edit.show();
    TypeText(edit, u"\u0416\u03B1");
    EXPECT_EQ(edit.GetTextW(), u"\u0416\u03B1");

    // A handler that cancels the key prevents the insertion.
    struct TSwallow : QObject
    {
        bool eventFilter(QObject*, QEvent* event) override
        {
            // Returning true swallows only the key press carrying U+4E2D. Its release and all
            // other keys pass on to the edit.
            return event->type() == QEvent::KeyPress &&
                   static_cast<QKeyEvent*>(event)->text() == QString::fromUtf16(u"\u4E2D");
        }
    } swallow;
    edit.installEventFilter(&swallow);
    TypeText(edit, u"\u4E2Dx");
    EXPECT_EQ(edit.GetTextW(), u"\u0416\u03B1x");
}

TEST(WideControls, ReplaceSelReplacesOnlyTheSelection)
{
    TEditW edit;
    edit.SetTextW(u"one two three");
    // Start 4 and length 3 select "two".
    edit.setSelection(4, 3);
    edit.ReplaceSelW(u"\U0001F600");
    EXPECT_EQ(edit.GetTextW(), u"one \U0001F600 three");
    edit.ReplaceSelW(u"!"); // nothing selected: inserted at the cursor
    EXPECT_EQ(edit.GetTextW(), u"one \U0001F600! three");
}

TEST(WideControls, FilledListsKeepEachItemsObject)
{
    // The items include a repeated text, a negative object, a zero object and an empty text, to
    // show that each pair is kept as it stands.
    const TWideStringList items {
        { u"\u03B1", 11 }, { u"\U0001F600", -3 }, { u"\u03B1", 0 }, { u"", 42 }
    };
    TComboBoxW combo;
    combo.addItems({ "old", "items" });
    combo.setCurrentIndex(1);
    QSignalSpy changes(&combo, &QComboBox::currentIndexChanged);
    FillComboBoxW(combo, items);
    // Filling raises no currentIndexChanged and leaves nothing selected.
    EXPECT_EQ(changes.count(), 0);
    EXPECT_EQ(combo.currentIndex(), -1);
    // The read list starts with a leftover item, showing that GetItemsW replaces the list rather
    // than appending to it.
    TWideStringList read { { u"left over", 1 } };
    combo.GetItemsW(read);
    EXPECT_EQ(read, items);

    // Any combo box can be filled.
    QComboBox plain;
    plain.setEditable(true);
    FillComboBoxW(plain, items);
    ASSERT_EQ(plain.count(), 4);
    EXPECT_EQ(plain.itemText(1), QString::fromUtf16(u"\U0001F600"));
    // The object is stored as the item's data and reads back as an intptr_t.
    EXPECT_EQ(plain.itemData(1).value<intptr_t>(), -3);

    TListBoxW list;
    list.SetItemsW(items);
    ASSERT_EQ(list.count(), 4);
    for (int i = 0; i < list.count(); ++i) {
        EXPECT_EQ(list.item(i)->text().toStdU16String(), items[size_t(i)].Text);
        // Each list item keeps its object under Qt::UserRole.
        EXPECT_EQ(list.item(i)->data(Qt::UserRole).value<intptr_t>(), items[size_t(i)].Object);
    }
    list.SetItemsW({});
    EXPECT_EQ(list.count(), 0);
    // Filling with an empty list clears the combo, so reading it back yields nothing.
    FillComboBoxW(combo, {});
    combo.GetItemsW(read);
    EXPECT_TRUE(read.empty());
}

TEST(WideControls, ALabelShowsMarkupAsItStands)
{
    const std::u16string markup = u"<b>Heading</b> &amp; more";
    TLabelW label;
    label.SetTextW(markup);
    QLabel plain;
    plain.setTextFormat(Qt::PlainText);
    plain.setText(QString::fromStdU16String(markup));
    // An equal size hint to a plain-text QLabel shows the bold tag and the entity are not
    // interpreted.
    EXPECT_EQ(label.sizeHint(), plain.sizeHint());
    EXPECT_EQ(label.GetTextW(), markup);
}

} // namespace
