// The diagnostic window's own handlers, and its size while load cycles write their trace into it.
#include "shell/DisplayDebug.h"
#include "support/MainWindowFixture.h"

#include <QCoreApplication>
#include <QMouseEvent>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>

using DiagnosticWindow = MainWindowFixture;

TEST_F(DiagnosticWindow, DoubleClickOnText1EmptiesIt)
{
    DisplayDebugWindow& window = *create().DisplayDebug();
    window.dbDisplay.setEnabled(false);
    window.Text1->setPlainText(QStringLiteral("trace of an earlier query\nsecond line"));
    const QPointF at(5, 5);
    QMouseEvent press(QEvent::MouseButtonDblClick, at, window.Text1->viewport()->mapToGlobal(at), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(window.Text1->viewport(), &press);
    EXPECT_TRUE(window.Text1->toPlainText().isEmpty());
}

namespace {
/// Where the window or any of its buttons leaves the screen's free area; empty when all are on it.
QString offScreen(const DisplayDebugWindow& window)
{
    const QRect area = window.screen()->availableGeometry();
    const auto where = [](const QRect& r) {
        return QStringLiteral("%1x%2 at %3,%4").arg(r.width()).arg(r.height()).arg(r.x()).arg(r.y());
    };
    if (!area.contains(window.frameGeometry()))
        return QStringLiteral("window ") + where(window.frameGeometry()) + QStringLiteral(" on ") + where(area);
    for (const QPushButton* b : window.findChildren<QPushButton*>()) {
        const QRect onScreen(b->mapToGlobal(QPoint(0, 0)), b->size());
        if (!area.contains(onScreen))
            return b->objectName() + u' ' + where(onScreen) + QStringLiteral(" on ") + where(area);
    }
    return {};
}
} // namespace

// Every reload adds the own picture and the server message to the load list, which only a Run
// empties: after many reloads, and with a long message and address, the window must still fit the
// screen with its buttons on it, and the list must still show the Run's entries first, the latest
// lines within reach.
TEST_F(DiagnosticWindow, StaysOnTheScreenThroughManyLoadCycles)
{
    FormPicture& f = load(QStringLiteral("-DEBUG_CODE"));
    f.generalClock.setEnabled(false);
    DisplayDebugWindow& window = *f.DisplayDebug();
    window.dbDisplay.setEnabled(false);
    ASSERT_TRUE(window.isVisible());
    ASSERT_TRUE(offScreen(window).isEmpty()) << offScreen(window).toStdString();

    // What a Run leaves: its ticked rows.
    f.diagnostics.clearLoadList();
    for (int row = 0; row < 5; ++row)
        f.diagnostics.addLoadLine(QStringLiteral("ticked row %1").arg(row));
    f.settings.User_Image_Path.clear();
    f.server.User_Message = QStringLiteral("Message of the server");
    const int cycles = 40;
    for (int cycle = 1; cycle <= cycles; ++cycle) {
        if (cycle == cycles) {
            f.server.User_Message += QString(400, u'm');
            f.diagnostics.showAddress(QStringLiteral("http://pictures.example/") + QString(400, u'u'));
        }
        bool ok = false;
        f.Load_Selected_Pictures(LOAD_RELOAD, ok);
        ASSERT_TRUE(ok) << "cycle " << cycle;
        QCoreApplication::processEvents();
        ASSERT_TRUE(offScreen(window).isEmpty()) << "cycle " << cycle << ": " << offScreen(window).toStdString();
    }
    EXPECT_TRUE(boxPrompts().isEmpty());
    EXPECT_EQ(endProcessCalls, 0);

    // The trace is all there: the Run's rows first, then two lines a reload.
    const QStringList lines = window.labelLst->text().split(u'\n');
    ASSERT_EQ(lines.size(), 5 + 2 * cycles);
    EXPECT_EQ(lines.first(), QStringLiteral("ticked row 0"));
    EXPECT_EQ(lines.last(), f.server.User_Message);
    // The list scrolls inside the window: the first row is on view, the last line is scrolled to.
    QWidget* viewport = window.labelLst->parentWidget();
    auto* scroll = qobject_cast<QScrollArea*>(viewport ? viewport->parentWidget() : nullptr);
    ASSERT_NE(scroll, nullptr) << "the load list is not inside a scroll area";
    const auto onView = [&](int y) {
        return scroll->viewport()->rect().contains(window.labelLst->mapTo(scroll->viewport(), QPoint(1, y)));
    };
    EXPECT_TRUE(onView(1));
    const int bottom = window.labelLst->height() - 2;
    EXPECT_FALSE(onView(bottom));
    scroll->verticalScrollBar()->setValue(scroll->verticalScrollBar()->maximum());
    EXPECT_TRUE(onView(bottom));
}
