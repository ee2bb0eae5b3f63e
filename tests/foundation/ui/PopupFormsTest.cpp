/*
 * Checks that a TPopupStayOnTopForm deletes itself when another window becomes active or when a
 * modal window blocks it. Each test holds the popup through a QPointer, which becomes null once
 * the object is destroyed. It then flushes deferred deletes, so that any deleteLater the popup
 * queued takes effect before the check.
 */
#include "controls/PopupForms.h"

#include <QApplication>
#include <QDialog>
#include <QPointer>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Delivers pending DeferredDelete events now, so objects queued with deleteLater are destroyed
// before the caller looks at them.
void ProcessDeferredDeletes()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

TEST(PopupStayOnTopForm, FreesItselfWhenAnotherWindowIsActivated)
{
    QWidget other;
    other.show();
    QPointer<TPopupStayOnTopForm> popup = new TPopupStayOnTopForm;
    popup->show();
    popup->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(popup));
    ProcessDeferredDeletes();
    ASSERT_FALSE(popup.isNull()); // activation alone keeps it

    other.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
    ProcessDeferredDeletes();
    EXPECT_TRUE(popup.isNull());
}

TEST(PopupStayOnTopForm, FreesItselfWhenAModalWindowBlocksIt)
{
    QPointer<TPopupStayOnTopForm> popup = new TPopupStayOnTopForm;
    // The popup is shown without taking activation, so only the modal dialog's blocking can be
    // what frees it.
    popup->setAttribute(Qt::WA_ShowWithoutActivating);
    popup->show();
    QDialog modal;
    modal.setModal(true);
    modal.show();
    ProcessDeferredDeletes();
    EXPECT_TRUE(popup.isNull());
}

} // namespace
