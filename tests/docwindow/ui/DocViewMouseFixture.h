#pragma once

#include "docwindow/DocView.h"
#include "model/CaretGeometry.h"
#include "model/Doc.h"
#include "model/DocObject.h"
#include "support/ParagraphBuilder.h"
#include "support/TableBuilder.h"
#include "support/TestPictures.h"

#include <memory>
#include <string>
#include <vector>

#include <QApplication>
#include <QMouseEvent>
#include <QTest>
#include <gtest/gtest.h>

// The group the mouse tests' pictures go under (see TestPictures.h).
inline const char* const MousePictures = "mouse";

// A shown document window of 700 x 500 pixels with the focus; the test builds its text
// (Show) before it shows.
class DocViewMouseTest : public testing::Test
{
protected:
    DocViewMouseTest() { doc.BaseResolution = 96; }
    ~DocViewMouseTest() override
    {
        if (QWidget* popup = QApplication::activePopupWidget())
            popup->close();
        if (view && QWidget::mouseGrabber() == view)
            view->releaseMouse();
    }

    // The paragraphs, the first the document's own.
    void Paragraphs(const std::vector<std::string>& texts)
    {
        TParagraphBuilder(*doc.Par(0)).Text(texts.at(0)).End();
        doc.Par(0)->Format = DefaultParFormat();
        TTableBuilder more(doc);
        for (size_t i = 1; i < texts.size(); ++i)
            more.Text(texts[i]);
    }

    // Lines enough for several pages: "line 0", "line 1" ...
    void ManyLines()
    {
        constexpr int Count = 80;
        std::vector<std::string> lines;
        for (int i = 0; i < Count; ++i)
            lines.push_back("line " + std::to_string(i));
        Paragraphs(lines);
    }

    void Show()
    {
        doc.SetFlag(dfSectionBoundsDirty, true);
        doc.SetFlag(dfFieldListDirty, true);
        doc.ResetPagination();
        doc.PaginateAll();
        view = new TDocView(doc);
        view->setParent(&window);
        view->resize(700, 500);
        window.resize(700, 500);
        window.show();
        window.activateWindow();
        [[maybe_unused]] const bool active = QTest::qWaitForWindowActive(&window);
        view->setFocus();
        doc.ArrangePages();
        doc.SetCursorPos(0, 0, 0, 0);
    }

    TDocFormCore& Core() { return *view->FormCore(); }

    // A picture of 96 x 48 pixels (at 100 %) for the text to hold; it has no image.
    TDocObject& AddPicture()
    {
        auto object = std::make_unique<TDocObject>(&doc);
        object->Format.Width = 1440;
        object->Format.Height = 720;
        return *doc.AddObject(std::move(object));
    }

    // The client point over the middle of the character at the position.
    QPoint At(int32_t paragraph, int32_t offset)
    {
        TTextPosition position { paragraph, offset, 0, 0 };
        doc.LocatePosition(position);
        TPixelPoint point;
        EXPECT_TRUE(CaretPointAt(doc, position, point));
        const TPixelPoint client = Core().DocToClient(point);
        return { client.X + 2, client.Y + doc.CaretHeight / 2 };
    }

    void Send(QEvent::Type type, Qt::MouseButton button, Qt::MouseButtons held, QPoint point,
              Qt::KeyboardModifiers keys = Qt::NoModifier)
    {
        QMouseEvent event(type, QPointF(point), view->mapToGlobal(QPointF(point)), button, held,
                          keys);
        QApplication::sendEvent(view, &event);
    }
    void Press(QPoint point, Qt::MouseButton button = Qt::LeftButton,
               Qt::KeyboardModifiers keys = Qt::NoModifier)
    {
        Send(QEvent::MouseButtonPress, button, button, point, keys);
    }
    void Release(QPoint point, Qt::MouseButton button = Qt::LeftButton,
                 Qt::KeyboardModifiers keys = Qt::NoModifier)
    {
        Send(QEvent::MouseButtonRelease, button, Qt::NoButton, point, keys);
    }
    // As the desktop delivers it: the second press comes as the double click.
    void DoubleClick(QPoint point)
    {
        Press(point);
        Release(point);
        Send(QEvent::MouseButtonDblClick, Qt::LeftButton, Qt::LeftButton, point);
        Release(point);
    }
    // Moves with the left button held, in steps of a few pixels, as a hand moves.
    void DragTo(QPoint from, QPoint to, Qt::KeyboardModifiers keys = Qt::NoModifier)
    {
        constexpr int Steps = 8;
        for (int i = 1; i <= Steps; ++i) {
            const QPoint at = from + (to - from) * i / Steps;
            Send(QEvent::MouseMove, Qt::NoButton, Qt::LeftButton, at, keys);
        }
    }

    std::string ParagraphText(int32_t paragraph)
    {
        std::u16string text = doc.GetParagraphTextW(paragraph);
        while (!text.empty() && (text.back() == u'\r' || text.back() == u'\n'))
            text.pop_back();
        return QString::fromStdU16String(text).toStdString();
    }

    TDoc doc { TDocVisibility::WithWindow };
    QWidget window;
    TDocView* view { nullptr };
};
