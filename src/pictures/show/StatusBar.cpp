/*
 * Builds the status bar along the foot of the screen as loose children of the window, gives its
 * image boxes their icons, and lays them out from the rectangle that layOutStatusBar computes for
 * the screen size and Ratio_X_Y. The constructor creates the controls and loads their icons;
 * layOut is a separate call, which sizes and places them and refreshes the hidden layout trace.
 * Nascondi_Barra records each control's visibility in visBar before hiding them all, and
 * Esponi_Barra restores exactly that record. Both rely on statusBarControls returning the controls
 * in the same order each time.
 */
#include "pictures/show/StatusBar.h"

#include "pictures/show/StatusBarLayout.h"
#include "platform/Screen.h"
#include "platform/Units.h"

#include <QLineEdit>
#include <QPlainTextEdit>

using namespace platform;
using namespace show;

namespace {
/// One line of the layout trace: CR LF, the label, the value.
QString traceLine(const char* label, double value)
{
    // Precision 15 with 'g' drops trailing zeros, so 1.3333333333333333 becomes "1.33333333333333"
    // and 3900 prints as "3900".
    return QStringLiteral("\r\n") + QLatin1String(label) + QString::number(value, 'g', 15);
}
} // namespace

StatusBar::StatusBar(QWidget* window) : QObject(window)
{
    // Must run first, because loadIcons sets pictures on the boxes that createControls allocates.
    createControls(window);
    loadIcons();
}

void StatusBar::createControls(QWidget* window)
{
    BackWhoWeAre = new QLabel(window);
    // Makes the label paint its palette's window colour, giving a solid band behind the bar's
    // other controls.
    BackWhoWeAre->setAutoFillBackground(true);
    // The status label and the message line show text from the server and the settings files: never
    // read as markup, so no server can style the screen or make a label draw a local file.
    whoWeAre = new ClickLabel(window);
    whoWeAre->setTextFormat(Qt::PlainText);
    QPalette captionColours = whoWeAre->palette();
    captionColours.setColor(QPalette::WindowText, Qt::white);
    whoWeAre->setPalette(captionColours);
    lCountDown = new QLabel(window);
    lCountDown->setTextFormat(Qt::PlainText);
    lCountDown->setStyleSheet(QStringLiteral("color: yellow; background: transparent;"));
    // Stepping through the members' addresses lets one statement allocate all nine boxes.
    for (ImageBox** b : {&btSetup, &btHelp, &btWait, &btTermina, &BtAnimation, &btLogo, &connectStatus, &ImageConnesso,
                         &ImageDisconnesso})
        *b = new ImageBox(window);
    ImageConnesso->hide();
    ImageDisconnesso->hide();
    PotBar = new QWidget(window);
    PotBar->hide();
    timerflag = new QLineEdit(window);
    timerflag->setReadOnly(true);
    // The size is in twips; only the position is changed later by layOut.
    Move(timerflag, 0, 0, 375, 285); // a small box; the layout places it
    DebugBarra = new QPlainTextEdit(window);
    DebugBarra->setReadOnly(true);
    DebugBarra->hide();
    // The language tables find the controls they caption by name.
    const std::pair<QWidget*, const char*> named[] = {{btSetup, "btSetup"},
                                                      {btHelp, "btHelp"},
                                                      {btWait, "btWait"},
                                                      {btTermina, "btTermina"},
                                                      {ImageConnesso, "ImageConnesso"},
                                                      {ImageDisconnesso, "ImageDisconnesso"}};
    for (const auto& [w, name] : named)
        w->setObjectName(QLatin1String(name));
}

// The static initialiser runs the registration once, on the first icon requested, however many
// icons are loaded afterwards.
Picture StatusBar::icon(const char* name)
{
    // The icons are compiled into this static library, so its resources are registered by hand.
    static const bool iconsRegistered = [] {
        Q_INIT_RESOURCE(icons);
        return true;
    }();
    (void)iconsRegistered;
    // A name with no matching resource gives a null QImage, so that box shows nothing.
    return Picture(QImage(QStringLiteral(":/icons/%1.png").arg(QLatin1String(name))));
}

void StatusBar::loadIcons()
{
    const std::pair<ImageBox*, const char*> icons[] = {{btSetup, "setup"},
                                                       {btHelp, "help"},
                                                       {btWait, "wait"},
                                                       {btTermina, "quit"},
                                                       {BtAnimation, "animation"},
                                                       {btLogo, "logo"},
                                                       {ImageConnesso, "connected"},
                                                       {ImageDisconnesso, "disconnected"}};
    for (const auto& [box, name] : icons)
        box->setPicture(icon(name));
    // ImageConnesso and ImageDisconnesso are left out of this list, so they draw their icons
    // unstretched.
    for (ImageBox* box : {btSetup, btHelp, btWait, btTermina, BtAnimation, btLogo, connectStatus})
        box->setStretch(true);
    BtAnimation->setToolTip(QStringLiteral("Frame of animation."));
    ImageConnesso->setToolTip(QStringLiteral("Connected"));
    ImageDisconnesso->setToolTip(QStringLiteral("Not connected"));
}

void StatusBar::layOut()
{
    const double screenH = screenHeightTwips();
    const StatusBarLayout bar = layOutStatusBar(screenWidthTwips(), screenH, Ratio_X_Y);
    const double h = bar.barHeight;
    setLeft(BackWhoWeAre, 0);
    setHeight(BackWhoWeAre, h);
    // The band's top is set from its own height, so its bottom edge meets the screen's bottom
    // edge.
    setTop(BackWhoWeAre, screenH - Height(BackWhoWeAre));
    // Lowered so the band lies beneath every other bar control created on the same window.
    BackWhoWeAre->lower();
    for (QWidget* w : {static_cast<QWidget*>(whoWeAre), static_cast<QWidget*>(btSetup), static_cast<QWidget*>(btWait),
                       static_cast<QWidget*>(btTermina), static_cast<QWidget*>(BtAnimation),
                       static_cast<QWidget*>(btHelp), static_cast<QWidget*>(btLogo)})
        setHeight(w, h);
    // Uses whoWeAre's height, which the loop above has just set to h.
    setHeight(connectStatus, Height(whoWeAre));
    // btSetup and btWait share one slot; showWaitSign and showSetupButton show only one of the two
    // at a time.
    placeBarControl(btSetup, bar.setupLeft, bar.setupWidth);
    placeBarControl(btWait, bar.setupLeft, bar.setupWidth);
    placeBarControl(btTermina, bar.iconLeft, bar.iconWidth);
    placeBarControl(btHelp, bar.iconLeft, bar.iconWidth);
    // BtAnimation sits at the label's left edge with an icon's width, over the start of whoWeAre.
    placeBarControl(BtAnimation, bar.labelLeft, bar.iconWidth);
    placeBarControl(whoWeAre, bar.labelLeft, bar.labelWidth);
    placeBarControl(btLogo, bar.logoLeft, bar.logoWidth);
    placeBarControl(connectStatus, bar.connectLeft, bar.iconWidth);
    // Puts timerflag one bar height above the bar's top edge.
    setTop(timerflag, Top(whoWeAre) - Height(whoWeAre));
    setLeft(timerflag, 0);
    timerflag->raise();
    // A computed size of zero or less keeps the label's current font.
    if (bar.fontPoints > 0) {
        QFont font = whoWeAre->font();
        font.setPointSizeF(bar.fontPoints);
        whoWeAre->setFont(font);
    }
    btSetup->setEnabled(false);
    for (QWidget* w : {static_cast<QWidget*>(btSetup), static_cast<QWidget*>(btWait), static_cast<QWidget*>(btTermina),
                       static_cast<QWidget*>(btHelp), static_cast<QWidget*>(btLogo)})
        w->raise();
    setLeft(PotBar, 100);
    setTop(PotBar, 5000);
    PotBar->hide();
    traceBarLayout();
}

void StatusBar::placeBarControl(QWidget* w, double left, double width)
{
    setWidth(w, width);
    setLeft(w, left);
    // Every bar control's top comes from whoWeAre's height, so that height has to be set before
    // any control is placed, as layOut does.
    setTop(w, screenHeightTwips() - Height(whoWeAre));
}

void StatusBar::traceBarLayout()
{
    // The trace only refreshes the text and position; the box stays hidden.
    DebugBarra->hide();
    setTop(DebugBarra, 100);
    setLeft(DebugBarra, 100);
    setHeight(DebugBarra, 4000);
    QString text = QStringLiteral("Debug Barra");
    text += traceLine("BackWhoWeAre.Height  ", Height(BackWhoWeAre));
    text += traceLine("Ratio_X_Y  ", Ratio_X_Y);
    const std::pair<const char*, QWidget*> widths[] = {
        {"btSetup.Width  ", btSetup},         {"btWait.Width  ", btWait}, {"btTermina.Width  ", btTermina},
        {"BtAnimation.Width  ", BtAnimation}, {"btLogo.Width  ", btLogo}, {"connectStatus.Width  ", connectStatus}};
    for (const auto& [label, w] : widths)
        text += traceLine(label, Width(w));
    const std::pair<const char*, QWidget*> heights[] = {
        {"btSetup.Height  ", btSetup},         {"btWait.Height  ", btWait}, {"btTermina.Height  ", btTermina},
        {"BtAnimation.Height  ", BtAnimation}, {"btLogo.Height  ", btLogo}, {"connectStatus.Height  ", connectStatus}};
    for (const auto& [label, w] : heights)
        text += traceLine(label, Height(w));
    text += traceLine("potbar.Value  ", PotBarValue);
    DebugBarra->setPlainText(text);
}

std::array<QWidget*, 10> StatusBar::statusBarControls() const
{
    // The order is the index into visBar, so hiding and restoring must both read it from here.
    return {BackWhoWeAre, btSetup, btTermina, BtAnimation, btHelp, btLogo, connectStatus, whoWeAre, btWait, lCountDown};
}

void StatusBar::Nascondi_Barra()
{
    const std::array<QWidget*, 10> controls = statusBarControls();
    // isHidden reads the widget's own hide flag, so the record holds even while the window itself
    // is not shown.
    for (std::size_t i = 0; i < controls.size(); ++i)
        visBar[i] = !controls[i]->isHidden();
    for (QWidget* w : controls)
        w->hide();
}

void StatusBar::Esponi_Barra()
{
    const std::array<QWidget*, 10> controls = statusBarControls();
    for (std::size_t i = 0; i < controls.size(); ++i)
        controls[i]->setVisible(visBar[i]);
}

void StatusBar::showWaitSign()
{
    // btTermina is left as it is; only the setup, wait and help buttons change.
    btSetup->setVisible(false);
    btWait->setVisible(true);
    btHelp->setVisible(false);
}

void StatusBar::showSetupButton()
{
    btSetup->setVisible(true);
    btWait->setVisible(false);
    btHelp->setVisible(true);
}
