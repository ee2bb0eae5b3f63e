/*
 * Paints a list of language rows through TLanguageItemDelegate and inspects the viewport's grabbed
 * pixels. AddLanguage stores the language id and the separator flag in the delegate's own item
 * roles, and RowHas scans one pixel row for a colour. Spellcheckers are cleared first so no mark
 * is drawn before the names. A scope guard reloads them however the test ends.
 */
#include "controls/LanguageItemDelegate.h"

#include "foundation/ScopeGuard.h"
#include "support/ListedSpellcheckers.h"

#include <QImage>
#include <QListWidget>
#include <gtest/gtest.h>

namespace {

QListWidgetItem* AddLanguage(QListWidget& list, int32_t langId, bool separatorBelow)
{
    auto* item = new QListWidgetItem(&list);
    item->setData(TLanguageItemDelegate::LanguageIdRole, langId);
    item->setData(TLanguageItemDelegate::SeparatorBelowRole, separatorBelow);
    item->setSizeHint(QSize(200, 22));
    return item;
}

// Whether any pixel of the row between the columns has the colour.
bool RowHas(const QImage& image, int y, int fromX, int toX, const QColor& color)
{
    // Both column bounds are inclusive.
    for (int x = fromX; x <= toX; ++x)
        if (image.pixelColor(x, y) == color)
            return true;
    return false;
}

TEST(LanguageItemDelegate, DrawsTheNameAndTheSeparatorBelowTheRecentLanguages)
{
    // Without spellcheckers no mark stands before the names; the user's come back after.
    ListSpellcheckers(SpellcheckManager(), {});
    const TScopeGuard restore([] { SpellcheckManager().LoadSpellcheckers(); });
    QListWidget list;
    TLanguageItemDelegate delegate;
    list.setItemDelegate(&delegate);
    list.resize(220, 100);
    QListWidgetItem* english = AddLanguage(list, 1033, false);
    QListWidgetItem* russian = AddLanguage(list, 1049, true);
    AddLanguage(list, 0x7FFF, false);
    list.show();
    const QImage image = list.viewport()->grab().toImage();

    const QColor text = list.palette().color(QPalette::Text);
    const QColor base = list.palette().color(QPalette::Base);
    for (QListWidgetItem* item : { english, russian }) {
        const QRect rect = list.visualItemRect(item);
        // The name starts three pixels in and is centred: nothing in the margin.
        for (int y = rect.top(); y <= rect.bottom() - 3; ++y)
            EXPECT_EQ(image.pixelColor(rect.left() + 1, y), base) << y;
        // Two neighbouring pixel rows are tried because a vertically centred glyph may land on
        // either side of center().y() when the row height is even.
        EXPECT_TRUE(RowHas(image, rect.center().y(), rect.left() + 3, rect.left() + 60, text) ||
                    RowHas(image, rect.center().y() + 1, rect.left() + 3, rect.left() + 60, text));
    }
    const QRect withSeparator = list.visualItemRect(russian);
    const QRect without = list.visualItemRect(english);
    // On the separator row, text colour appears two pixels above the bottom and on the bottom
    // pixel, with base colour between them. A row without a separator keeps base on its bottom
    // pixel.
    for (int y : { withSeparator.bottom() - 2, withSeparator.bottom() })
        EXPECT_EQ(image.pixelColor(withSeparator.right() - 2, y), text) << y;
    EXPECT_EQ(image.pixelColor(withSeparator.right() - 2, withSeparator.bottom() - 1), base);
    EXPECT_EQ(image.pixelColor(without.right() - 2, without.bottom()), base);
}

} // namespace
