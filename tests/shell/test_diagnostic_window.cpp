// The diagnostic window's own handlers.
#include "shell/DisplayDebug.h"
#include "support/MainWindowFixture.h"

#include <QCoreApplication>
#include <QMouseEvent>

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
