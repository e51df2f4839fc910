// The diagnostic window's own handlers.
#include "shell/DisplayDebug.h"

#include <QCoreApplication>
#include <QMouseEvent>
#include <gtest/gtest.h>

namespace {

TEST(DiagnosticWindow, DoubleClickOnText1EmptiesIt)
{
    DisplayDebugWindow window([] {});
    window.dbDisplay.setEnabled(false);
    window.Text1->setPlainText(QStringLiteral("trace of an earlier query\nsecond line"));
    const QPointF at(5, 5);
    QMouseEvent press(QEvent::MouseButtonDblClick, at, window.Text1->viewport()->mapToGlobal(at), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(window.Text1->viewport(), &press);
    EXPECT_TRUE(window.Text1->toPlainText().isEmpty());
}

} // namespace
