#include "shell/setup/LanguageFrame.h"

#include "platform/Controls.h"

namespace {
QFont boldVerdana()
{
    QFont f(QStringLiteral("Verdana"));
    f.setBold(true);
    return f;
}

QRadioButton* option(QWidget* frame, const char* name, const QString& text, double top)
{
    auto* button = new QRadioButton(text, frame);
    button->setObjectName(QLatin1String(name));
    // Set on each option, not only inherited from the frame: under the main window's style sheet a
    // child resolves its font against the application's, and the options would lose the bold face.
    button->setFont(boldVerdana());
    platform::Move(button, 480, top, 2655, 375);
    return button;
}
} // namespace

LanguageFrame::LanguageFrame(QWidget* parent) : QGroupBox(QStringLiteral("Select Language"), parent)
{
    setObjectName(QStringLiteral("Frame_Select_Language"));
    setToolTip(QStringLiteral("Click on your Language to continue"));
    setFont(boldVerdana());
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(0xC0, 0xC0, 0xFF)); // 0x00FFC0C0, the frame and its options
    pal.setColor(QPalette::Button, QColor(0xC0, 0xC0, 0xFF));
    setPalette(pal);
    platform::Move(this, 0, 0, 2415, 2775);
    English_01 = option(this, "English_01", QStringLiteral("English"), 720);
    Italian_02 = option(this, "Italian_02", QStringLiteral("Italiano"), 1200);
    French_03 = option(this, "French_03", QStringLiteral("French"), 1680);
    Spanish_04 = option(this, "Spanish_04", QStringLiteral("Español"), 2160);
    Default_Language = option(this, "Default_Language", QStringLiteral("Invisible-Default"), 2160);
    Default_Language->hide();
    Default_Language->setChecked(true);
    hide();
}
