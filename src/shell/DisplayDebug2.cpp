#include "shell/DisplayDebug2.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QVBoxLayout>

DisplayDebug2Window::DisplayDebug2Window(QWidget* owner)
    : QWidget(owner, Qt::Window), Command_Nascondi(new QPushButton(QStringLiteral("Nascondi"), this))
{
    setWindowTitle(QStringLiteral("DisplayDebug2"));
    Command_Nascondi->setObjectName(QStringLiteral("Command_Nascondi"));
    auto* rows = new QHBoxLayout;
    for (size_t i = 0; i < ListData_txt.size(); ++i) {
        auto* label = new QLabel(this);
        label->setObjectName(QStringLiteral("ListData_txt_%1").arg(i));
        label->setTextFormat(Qt::PlainText); // array values come from the server and the user
        label->setAlignment(Qt::AlignTop | Qt::AlignLeft);
        label->installEventFilter(this);
        rows->addWidget(label);
        ListData_txt[i] = label;
    }
    auto* column = new QVBoxLayout(this);
    column->addLayout(rows);
    column->addWidget(Command_Nascondi);
    connect(Command_Nascondi, &QPushButton::clicked, this, [this] { Command_Nascondi_Click(); });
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
    return QWidget::eventFilter(watched, event);
}
