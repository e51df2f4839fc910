/*
 * Builds a separate window, owned by the given widget, that holds a row of thirteen plain-text
 * labels inside a scroll area above a hide button. The constructor makes the labels and watches
 * them with an event filter that turns a mouse release into ListData_txt_Click. fitToScreen sizes
 * the window from wantedSize and keeps it on the screen's free area.
 */
#include "shell/DisplayDebug2.h"

#include <QEvent>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QScreen>
#include <QScrollArea>
#include <QStyle>
#include <QVBoxLayout>
#include <algorithm>

DisplayDebug2Window::DisplayDebug2Window(QWidget* owner)
    : QWidget(owner, Qt::Window), Command_Nascondi(new QPushButton(QStringLiteral("Nascondi"), this)),
      scroll_(new QScrollArea(this))
{
    setWindowTitle(QStringLiteral("DisplayDebug2"));
    Command_Nascondi->setObjectName(QStringLiteral("Command_Nascondi"));
    // Made without a parent; the scroll area takes it as its widget further down.
    auto* table = new QWidget;
    auto* rows = new QHBoxLayout(table);
    for (size_t i = 0; i < ListData_txt.size(); ++i) {
        auto* label = new QLabel(table);
        label->setObjectName(QStringLiteral("ListData_txt_%1").arg(i));
        label->setTextFormat(Qt::PlainText); // array values come from the server and the user
        label->setAlignment(Qt::AlignTop | Qt::AlignLeft);
        label->installEventFilter(this);
        rows->addWidget(label);
        ListData_txt[i] = label;
    }
    // Rows of long addresses are far wider than a screen: the labels scroll inside the window.
    scroll_->setWidget(table);
    scroll_->setWidgetResizable(true);
    auto* column = new QVBoxLayout(this);
    column->addWidget(scroll_);
    column->addWidget(Command_Nascondi);
    connect(Command_Nascondi, &QPushButton::clicked, this, [this] { Command_Nascondi_Click(); });
}

QSize DisplayDebug2Window::wantedSize() const
{
    const QMargins m = layout()->contentsMargins();
    const int frame = 2 * scroll_->frameWidth();
    const int bar = style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    const QSize table = scroll_->widget()->sizeHint();
    // Room for one scroll bar is added in each direction, so a bar that appears does not cover
    // part of a label. The height also counts the layout spacing and the button.
    return {m.left() + frame + table.width() + bar + m.right(), m.top() + frame + table.height() + bar +
                                                                    layout()->spacing() +
                                                                    Command_Nascondi->sizeHint().height() + m.bottom()};
}

void DisplayDebug2Window::fitToScreen()
{
    // When screen() gives none, the primary screen's free area is used.
    const QScreen* on = screen() ? screen() : QGuiApplication::primaryScreen();
    const QRect area = on->availableGeometry();
    // A window manager's frame, once there is one, takes its part of the screen too.
    const QSize decoration = frameGeometry().size() - geometry().size();
    resize(wantedSize().boundedTo(area.size() - decoration));
    const QSize outer = size() + decoration;
    // x is kept between the area's left edge and the last position where the whole frame still
    // fits. On an area 1920 wide starting at 0, right() is 1919, so an outer width of 800 allows x
    // from 0 to 1120.
    move(std::clamp(x(), area.left(), area.right() + 1 - outer.width()),
         std::clamp(y(), area.top(), area.bottom() + 1 - outer.height()));
}

void DisplayDebug2Window::Hide_Debug_List()
{
    hide();
}

void DisplayDebug2Window::Command_Nascondi_Click()
{
    Hide_Debug_List();
}

void DisplayDebug2Window::ListData_txt_Click(int Index)
{
    // An index outside 0..12 is ignored.
    if (Index >= 0 && Index < static_cast<int>(ListData_txt.size()))
        ListData_txt[static_cast<size_t>(Index)]->raise();
}

bool DisplayDebug2Window::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::MouseButtonRelease) {
        for (size_t i = 0; i < ListData_txt.size(); ++i)
            if (watched == ListData_txt[i])
                ListData_txt_Click(static_cast<int>(i));
    }
    // The release is not consumed, so the label still handles it after ListData_txt_Click has run.
    return QWidget::eventFilter(watched, event);
}
