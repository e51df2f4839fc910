/*
 * Builds the five-tab setup panel: a tab row with wrapping captions, and one full-size page per
 * tab holding a background picture, icons, captions, boxes and help texts. It then wires clicks on
 * icons and labels to tab changes or box highlighting. The constructor builds each page with
 * buildPage before filling it, fills the help boxes, raises the tab row and connects the controls.
 * Only after that does it select tab 4, so currentChanged runs showPageOf. The link table and the
 * help texts find controls by object name, so the names set here must match those tables.
 */
#include "shell/setup/SetupPanel.h"

#include "lang/HelpBoxTexts.h"
#include "lang/ModeWords.h"
#include "platform/Units.h"

#include <QEvent>
#include <QFontMetrics>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QStyleOptionTab>
#include <QTabBar>
#include <array>
#include <string>

using platform::ClickLabel;
using platform::ImageBox;
using platform::Move;
using platform::setWidth;

namespace {

// These colours are blue-green-red numbers as read by oleColour, so kRedDot is pure red and
// kTitleBlue has only a blue part of 0xC0.
constexpr uint32_t kTitleBlue = 0xC00000;   ///< an index label naming its own tab, a highlighted label
constexpr uint32_t kIndexGrey = 0xA17A6C;   ///< the other index labels
constexpr uint32_t kIndexGreen = 0xFF00;    ///< index labels reset by Highlight_Tab_Label
constexpr uint32_t kIndexBack = 0xF8DED7;   ///< background of the index labels
constexpr uint32_t kInputBack = 0xFFFFC0;   ///< the four input boxes as built
constexpr uint32_t kOwnPathBack = 0xFFC0C0; ///< the own-picture path label
constexpr uint32_t kSaveBarBack = 0xFFFF80;
constexpr uint32_t kSaveBarFront = 0xFF0000;
constexpr uint32_t kRedDot = 0xFF;

// This 7.5-point face is the starting font of every label, caption, box and the tab row, and
// fitFaceToText always shrinks from it.
QFont panelFont()
{
    QFont f(QStringLiteral("Verdana"));
    f.setPointSizeF(7.5);
    return f;
}

// Returns its argument so that creating, naming and assigning a control fit in one expression;
// findChild lookups elsewhere depend on these names.
template <typename W> W* named(W* w, const char* name)
{
    w->setObjectName(QLatin1String(name));
    return w;
}

void setColour(QWidget* w, QPalette::ColorRole role, uint32_t bgr)
{
    // Changes one role on a copy of the palette and sets the copy back, so the other roles keep
    // their colours.
    QPalette pal = w->palette();
    pal.setColor(role, SetupPanel::oleColour(bgr));
    w->setPalette(pal);
}

void setBackground(QWidget* w, uint32_t bgr)
{
    // Without autoFillBackground the Window colour would not be painted behind the widget.
    w->setAutoFillBackground(true);
    setColour(w, QPalette::Window, bgr);
}

ImageBox* icon(QWidget* page, const char* name, const char* picture, const char* toolTip = nullptr)
{
    // Each icon's picture is loaded from the panel resources by name. It starts as a 675-square at
    // the corner with a pointing-hand cursor, and callers move it or change the cursor afterwards.
    auto* box = named(new ImageBox(page), name);
    box->setStretch(true);
    box->setPicture(platform::Picture(QImage(QStringLiteral(":/panel/%1.png").arg(QLatin1String(picture)))));
    box->setCursor(Qt::PointingHandCursor);
    if (toolTip)
        box->setToolTip(QString::fromUtf8(toolTip));
    Move(box, 0, 0, 675, 675);
    return box;
}

/// A caption label under an icon: its text wraps within the width the layout gives it.
ClickLabel* caption(QWidget* page, const char* name, const char* text, double height)
{
    auto* label = named(new ClickLabel(QString::fromUtf8(text), page), name);
    label->setFont(panelFont());
    label->setWordWrap(true);
    label->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    // Plain text keeps a caption from being read as rich text markup.
    label->setTextFormat(Qt::PlainText);
    // Every caption is 1200 wide; only its height comes from the caller.
    Move(label, 0, 0, 1200, height);
    return label;
}

QLabel* plainLabel(QWidget* page, const char* name, const char* text, double width, double height)
{
    // Built as a ClickLabel so callers can cast the result back and connect clicked, as the
    // TextTool labels and Label11 do.
    auto* label = named(new ClickLabel(QString::fromUtf8(text), page), name);
    label->setFont(panelFont());
    label->setTextFormat(Qt::PlainText);
    Move(label, 0, 0, width, height);
    return label;
}

QLabel* title(QWidget* page, const char* name, const char* text, double width, double height)
{
    QLabel* label = plainLabel(page, name, text, width, height);
    // Bold is set on a copy of the label's own font, so the face and size from plainLabel stay.
    QFont f = label->font();
    f.setBold(true);
    label->setFont(f);
    return label;
}

QLineEdit* inputBox(QWidget* page, const char* name, const QString& text, double width, double height)
{
    auto* box = named(new QLineEdit(text, page), name);
    box->setFont(panelFont());
    // Base is the role a line edit fills its text area with; boxColour reads the same role back.
    setColour(box, QPalette::Base, kInputBack);
    Move(box, 0, 0, width, height);
    return box;
}

/// The panel's face for `box`, made smaller in quarter points (down to 5 points) until its whole
/// text shows without scrolling.
void fitFaceToText(QLineEdit& box)
{
    // The face restarts from the panel font on every call, so a shorter text returns the box to
    // full size.
    QFont f = panelFont();
    const int room = SetupPanel::unscrolledTextWidth(box);
    // Example: a text too wide at 7.5 points is tried at 7.25, 7.0 and so on, and the loop stops
    // when it fits or when the size reaches 5.0.
    while (f.pointSizeF() > 5.0 && QFontMetrics(f).horizontalAdvance(box.text()) > room)
        f.setPointSizeF(f.pointSizeF() - 0.25);
    box.setFont(f);
}

QPlainTextEdit* helpBox(QWidget* page, const char* name, double height)
{
    auto* box = named(new QPlainTextEdit(page), name);
    box->setFont(panelFont());
    // Read-only, frameless and without a vertical scroll bar: the box shows only text, at a fixed
    // 2821 width.
    box->setReadOnly(true);
    box->setFrameShape(QFrame::NoFrame);
    box->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    Move(box, 0, 0, 2821, height);
    return box;
}

/// A hidden filled shape (red dot, save bar).
QLabel* shape(QWidget* page, const char* name, uint32_t bgr, double left, double top, double width, double height)
{
    auto* s = named(new QLabel(page), name);
    // Unlike icons, a shape gets its place here, and it starts hidden.
    setBackground(s, bgr);
    Move(s, left, top, width, height);
    s->hide();
    return s;
}

QLabel* redDot(QWidget* page, const char* name, double top)
{
    QLabel* dot = shape(page, name, kRedDot, 585, top, 130, 130);
    // The style sheet rounds the corners of the 130-square and paints its background with the same
    // red that kRedDot gives.
    dot->setStyleSheet(QStringLiteral("background: #ff0000; border-radius: 4px;"));
    return dot;
}

} // namespace

QColor SetupPanel::oleColour(uint32_t bgr)
{
    // The low byte is red, the next green and the third blue; the top byte is ignored. Example:
    // 0xF8DED7 gives red 0xD7, green 0xDE and blue 0xF8.
    return QColor(bgr & 0xFF, (bgr >> 8) & 0xFF, (bgr >> 16) & 0xFF);
}

namespace {

/// The tab row: five tabs of equal width sharing the control's width, 500 twips high, each caption
/// wrapped onto two lines when it does not fit on one.
class TabRow : public QTabBar {
public:
    using QTabBar::QTabBar;

protected:
    QSize tabSizeHint(int index) const override
    {
        // The width comes from the tab widget when there is one, so the five tabs fill the whole
        // control rather than the bar's own width.
        const int w = parentWidget() ? parentWidget()->width() : width();
        const int share = w / std::max(1, count());
        // max guards against dividing by zero with no tabs. The last tab takes the remainder: with
        // width 473 the share is 94 and the last tab gets 473 - 376 = 97.
        return {index == count() - 1 ? w - share * (count() - 1) : share, platform::twipsToPixels(500)};
    }
    // The minimum equals the hint, so the style cannot shrink a tab and elide its caption.
    QSize minimumTabSizeHint(int index) const override { return tabSizeHint(index); }

    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        for (int i = 0; i < count(); ++i) {
            QStyleOptionTab option;
            initStyleOption(&option, i);
            // The style draws only the tab's shape, with its text cleared, because its own label
            // would keep the caption on one line; the caption is drawn below with word wrap.
            option.text.clear();
            style()->drawControl(QStyle::CE_TabBarTabShape, &option, &painter, this);
            painter.setPen(palette().color(QPalette::WindowText));
            painter.setFont(font());
            // The rectangle is inset 3 pixels at the sides, 2 at the top and 1 at the bottom, so
            // wrapped text clears the tab's edges.
            painter.drawText(tabRect(i).adjusted(3, 2, -3, -1), Qt::AlignCenter | Qt::TextWordWrap, tabText(i));
        }
    }
};

} // namespace

SetupPanel::SetupPanel(QWidget* parent) : QTabWidget(parent)
{
    // The pictures are compiled into the window library, so its resources are registered by hand.
    static const bool picturesRegistered = [] {
        Q_INIT_RESOURCE(panel);
        return true;
    }();
    (void)picturesRegistered;
    // Set before any addTab, so every tab lives on the TabRow and takes its size hints.
    setTabBar(new TabRow(this));
    setObjectName(QStringLiteral("SSTCfg"));
    hide();
    // The panel stands over pictures: every page is drawn on an opaque background.
    setBackground(this, 0xFFFFFF);
    tabBar()->setFont(panelFont());
    // Not expanding and without scroll buttons: TabRow's hints already share the full width, and
    // scroll buttons would take room from them.
    tabBar()->setExpanding(false);
    tabBar()->setUsesScrollButtons(false);
    const char* captions[5] = {"Display  Timers", "Connection", "Picture  Selection", "Run / Exit", "Tools"};
    for (const char* text : captions) {
        // The tab control only keeps the tab row; each tab's controls stand on a page of their own
        // that covers the whole control, so their places count from the control's own corner.
        addTab(new QWidget, QString::fromUtf8(text));
    }
    Move(this, 0, 0, 7095, 5055);
    // buildPage runs first on each line, and its page becomes the parent of every control of that
    // tab.
    buildDisplayTimers(buildPage(0, SfondoDisplayTimer));
    buildConnection(buildPage(1, SfondoConnection));
    buildPictureSelection(buildPage(2, SfondoPicturSel));
    buildRunExit(buildPage(3, SfondoRunExit));
    buildTools(buildPage(4, SfondoTools));
    // Runs after every page exists, since it finds the help boxes by name among the panel's
    // descendants.
    buildHelpBoxes();
    // The pages are created after the tab row and cover the control from its corner, so without
    // this the row would lie beneath them.
    tabBar()->raise();
    connectControls();
    // The connections now exist, so moving from tab 0 to tab 4 fires currentChanged, shows the
    // Tools page and emits tabChanged with previousTab_'s starting value.
    setCurrentIndex(4);
}

QWidget* SetupPanel::buildPage(int tab, ImageBox*& background)
{
    auto* page = new QWidget(this);
    page->setObjectName(QStringLiteral("SSTCfgPage%1").arg(tab));
    setBackground(page, 0xF8F8F8);
    Move(page, 0, 0, 7095, 5055);
    // While building, currentIndex is 0 from the first addTab, so only page 0 starts visible.
    page->setVisible(tab == currentIndex());
    pages_[tab] = page;
    const char* names[5] = {"SfondoDisplayTimer", "SfondoConnection", "SfondoPicturSel", "SfondoRunExit",
                            "SfondoTools"};
    // The background picture is chosen by tab number. It keeps the arrow cursor because it leads
    // nowhere.
    background = icon(page, names[tab], QStringLiteral("page%1").arg(tab).toLatin1().constData());
    background->setCursor(Qt::ArrowCursor);
    return page;
}

/// The index column of a tab: four small icons and the four labels beside them, leading to tabs 0
/// to 3; the label that names the tab it stands on is dark blue and underlined.
void SetupPanel::buildIndexColumn(QWidget* page, int tab, std::array<ImageBox**, 4> icons,
                                  std::array<ClickLabel**, 4> labels)
{
    const char* texts[4] = {"Display Timers", "Connection", "Picture Selection", "Run Exit"};
    const double heights[4] = {450, 525, 450, 525};
    // kTabLinks lists these generated names literally, so both must keep the same pattern.
    const auto names = indexColumnNames(tab);
    for (int row = 0; row < 4; ++row) {
        const auto& [iconName, labelName] = names[row];
        *icons[row] = icon(page, iconName.toLatin1().constData(), ("index" + std::to_string(row)).c_str());
        Move(*icons[row], 0, 0, 600, heights[row]);
        // Writing through the member pointer fills the panel's field, for example TextConnection1
        // for tab 1, row 1.
        auto* label = *labels[row] =
            named(new ClickLabel(QString::fromUtf8(texts[row]), page), labelName.toLatin1().constData());
        label->setCursor(Qt::PointingHandCursor);
        setBackground(label, kIndexBack);
        // own marks the row that points at the column's own tab; it alone is blue and underlined.
        const bool own = row == tab;
        setColour(label, QPalette::WindowText, own ? kTitleBlue : kIndexGrey);
        QFont f = panelFont();
        f.setUnderline(own);
        label->setFont(f);
        Move(label, 0, 0, 1665, 240);
    }
}

std::array<std::pair<QString, QString>, 4> SetupPanel::indexColumnNames(int tab)
{
    const char* labelStems[4] = {"TextDisplayTimers", "TextConnection", "TextPictureSelection", "TextRunExit"};
    std::array<std::pair<QString, QString>, 4> names;
    for (int row = 0; row < 4; ++row)
        names[row] = {QStringLiteral("LittleTool%1%2").arg(tab).arg(row),
                      QLatin1String(labelStems[row]) + QString::number(tab)};
    return names;
}

void SetupPanel::buildDisplayTimers(QWidget* page)
{
    TextDisplayTimers = title(page, "TextDisplayTimers", "Display Timers", 1781, 221);
    // The cast holds because plainLabel always creates a ClickLabel.
    TextTool1 = static_cast<ClickLabel*>(plainLabel(page, "TextTool1", "Tools", 832, 195));
    buildIndexColumn(page, 0, {&LittleTool00, &LittleTool01, &LittleTool02, &LittleTool03},
                     {&TextDisplayTimers0, &TextConnection0, &TextPictureSelection0, &TextRunExit0});
    SSTCfg_Download = icon(page, "SSTCfg_Download", "download_timer");
    SSTCfg_Download2 = caption(page, "SSTCfg_Download2", "Download Img. Timer", 481);
    SSTCfg_timeDwLoad = inputBox(page, "SSTCfg_timeDwLoad", "1", 858, 312);
    TextMinuts = plainLabel(page, "TextMinuts", "(minuts)", 819, 234);
    SSTCfg_Aggiorna = icon(page, "SSTCfg_Aggiorna", "slide_timer");
    SSTCfg_Aggiorna2 = caption(page, "SSTCfg_Aggiorna2", "Slide Show Img. Timer", 533);
    SSTCfg_timeRefresh = inputBox(page, "SSTCfg_timeRefresh", "2", 858, 299);
    textSeconds = plainLabel(page, "textSeconds", "(seconds)", 819, 234);
    dyMode = icon(page, "dyMode", "display_mode");
    dyMode2 = caption(page, "dyMode2", "Display Picture Mode", 468);
    txtDisplay = inputBox(page, "txtDisplay", mode_words::kNormal, 1455, 330);
    txtDisplay2 = inputBox(page, "txtDisplay2", mode_words::kNormal, 1455, 330);
    // The second display box only shows a word, and its face shrinks to fit through the connection
    // below.
    txtDisplay2->setReadOnly(true);
    // Some languages' words are longer than the box: the box takes a smaller face for them.
    connect(txtDisplay2, &QLineEdit::textChanged, this, [this] { fitFaceToText(*txtDisplay2); });
    helpTime = icon(page, "helpTime", "help");
    helpTime2 = caption(page, "helpTime2", "Help", 234);
    Box_Help_Display_Timer = helpBox(page, "Box_Help_Display_Timer", 1530);
    Pallino_Rosso_Timers = redDot(page, "Pallino_Rosso_Timers", 3042);
    // These three boxes send presses to eventFilter, and the two timer boxes also send focus loss;
    // txtDisplay2 has no filter.
    for (QLineEdit* box : {SSTCfg_timeDwLoad, SSTCfg_timeRefresh, txtDisplay})
        box->installEventFilter(this);
}

void SetupPanel::buildConnection(QWidget* page)
{
    TextTool2 = static_cast<ClickLabel*>(plainLabel(page, "TextTool2", "Tools", 715, 195));
    buildIndexColumn(page, 1, {&LittleTool10, &LittleTool11, &LittleTool12, &LittleTool13},
                     {&TextDisplayTimers1, &TextConnection1, &TextPictureSelection1, &TextRunExit1});
    Connection = named(new QPushButton(QStringLiteral("Modif. Connection"), page), "Connection");
    // The modify button and the cleanup icon and caption all start hidden.
    Connection->hide();
    Cleanup = icon(page, "Cleanup", "cleanup");
    Cleanup->hide();
    Cleanup2 = caption(page, "Cleanup2", "Cleanup Config.", 465);
    Cleanup2->hide();
}

void SetupPanel::buildPictureSelection(QWidget* page)
{
    TextPictureSelection = title(page, "TextPictureSelection", "Picture Selection", 1785, 225);
    TextTool3 = static_cast<ClickLabel*>(plainLabel(page, "TextTool3", "Tools", 715, 195));
    Image3 = icon(page, "Image3", "to_tools");
    // Shrunk after creation from the icon's default 675-square.
    Move(Image3, 0, 0, 135, 135);
    Tabella_Mappe_Selezionate = named(new QListWidget(page), "Tabella_Mappe_Selezionate");
    Tabella_Mappe_Selezionate->setFont(panelFont());
    // Mouse presses land on the list's viewport rather than the list, so the filter watches the
    // viewport; eventFilter turns each press into selectionListPressed.
    Tabella_Mappe_Selezionate->viewport()->installEventFilter(this);
    Tabella_Mappe_Selezionate->setAutoFillBackground(true);
    setWidth(Tabella_Mappe_Selezionate, 6735);
    Image1 = icon(page, "Image1", "clear_list", "Clear All Picture Selected");
    Move(Image1, 3240, 840, 390, 390);
    Label11 = static_cast<ClickLabel*>(plainLabel(page, "Label11", "", 2628, 228));
    // The text comes from clearSelectionLabelInitialText and replaces the empty text given to
    // plainLabel.
    Label11->setText(clearSelectionLabelInitialText());
    Move(Label11, 3600, 840, 2628, 228);
    LabelOwnerImage = plainLabel(page, "LabelOwnerImage", "Owner Picture:", 1183, 221);
    Move(LabelOwnerImage, 117, 3393, 1183, 221);
    SSTCfg_LblinserisciImg = plainLabel(page, "SSTCfg_LblinserisciImg", "", 2928, 240);
    setBackground(SSTCfg_LblinserisciImg, kOwnPathBack);
    Move(SSTCfg_LblinserisciImg, 1404, 3396, 2928, 240);
    SSTCfg_FileUser = icon(page, "SSTCfg_FileUser", "add_picture");
    SSTCfg_FileUser2 = caption(page, "SSTCfg_FileUser2", "Add Owner Image", 481);
    SSTCfg_resetUserImg = icon(page, "SSTCfg_resetUserImg", "remove_picture");
    SSTCfg_resetUserImg2 = caption(page, "SSTCfg_resetUserImg2", "Remove Own. Img.", 480);
    helpImg = icon(page, "helpImg", "help");
    helpImg2 = caption(page, "helpImg2", "Help", 364);
    SSTCfg_BackUpcnf = icon(page, "SSTCfg_BackUpcnf", "backup", "Save Your Selected Collection");
    SSTCfg_Backupconf = caption(page, "SSTCfg_Backupconf", "Back Up Config", 480);
    SSTCfg_Loadcnf = icon(page, "SSTCfg_Loadcnf", "load", "Load XML Collection");
    SSTCfg_Loadconf = caption(page, "SSTCfg_Loadconf", "Load Collections", 480);
    Wait_Ico = icon(page, "Wait_Ico", "busy");
    // Wait_Ico shares the top of 840 with Image1 and Label11, at the row's right end.
    Move(Wait_Ico, 6300, 840, 390, 390);
    Wait_Ico->hide();
}

void SetupPanel::buildRunExit(QWidget* page)
{
    TextRunExit = title(page, "TextRunExit", "Run - Exit", 1785, 225);
    TextTool4 = static_cast<ClickLabel*>(plainLabel(page, "TextTool4", "Tools", 715, 195));
    buildIndexColumn(page, 3, {&LittleTool30, &LittleTool31, &LittleTool32, &LittleTool33},
                     {&TextDisplayTimers3, &TextConnection3, &TextPictureSelection3, &TextRunExit3});
    SSTCfg_cmdConferma = icon(page, "SSTCfg_cmdConferma", "run", "Start Slide Show");
    SSTCfg_cmdConferma_BW = icon(page, "SSTCfg_cmdConferma_BW", "run_grey", "Wait please");
    SSTCfg_cmdConferma2 = caption(page, "SSTCfg_cmdConferma2", "Start Slide Show", 481);
    SSTCfg_ExitProgram = icon(page, "SSTCfg_ExitProgram", "exit", "Quit Program");
    SSTCfg_ExitProgram_BW = icon(page, "SSTCfg_ExitProgram_BW", "exit_grey");
    SSTCfg_ExitProgram2 = caption(page, "SSTCfg_ExitProgram2", "Quit Program", 481);
    // The grey twins get the arrow cursor, unlike the pointing hand of their coloured versions.
    for (ImageBox* twin : {SSTCfg_cmdConferma_BW, SSTCfg_ExitProgram_BW})
        twin->setCursor(Qt::ArrowCursor);
    SSTCfg_salvaConfig = icon(page, "SSTCfg_salvaConfig", "save", "Save Configurations");
    SSTCfg_salvaConfig2 = caption(page, "SSTCfg_salvaConfig2", "Save Configur.", 481);
    BarSaveAllBG = shape(page, "BarSaveAllBG", kSaveBarBack, 4680, 1989, 2002, 130);
    // Both bars share left, top and height; the front starts 1 wide over the 2002-wide back.
    BarSaveAllFG = shape(page, "BarSaveAllFG", kSaveBarFront, 4680, 1989, 1, 130);
    helpEsegui = icon(page, "helpEsegui", "help");
    helpEsegui2 = caption(page, "helpEsegui2", "Help", 364);
    qpxStatusBar = icon(page, "qpxStatusBar", "about", "Info");
    qpxStatusBar2 = caption(page, "qpxStatusBar2", "About", 598);
    YourTownIco = icon(page, "YourTownIco", "town");
    YourTownLbl = caption(page, "YourTownLbl", "Your Town", 360);
    Box_Help_Run_Exit = helpBox(page, "Box_Help_Run_Exit", 1530);
    Pallino_Rosso_Run_Exit = redDot(page, "Pallino_Rosso_Run_Exit", 3042);
}

void SetupPanel::buildTools(QWidget* page)
{
    TextTools = title(page, "TextTools", "Tools", 1785, 225);
    TextTool5 = static_cast<ClickLabel*>(plainLabel(page, "TextTool5", "Tools", 715, 195));
    TextTool0 = plainLabel(page, "TextTool0", "Tools", 481, 195);
    Move(TextTool0, 299, 650, 481, 195);
    TextTool0->hide(); // lies under TextTool5, which carries the same word
    IcoSwapSST0 = icon(page, "IcoSwapSST0", "go_timers");
    IcoSwapSST02 = caption(page, "IcoSwapSST02", "Display Timers", 600);
    IcoSwapSST1 = icon(page, "IcoSwapSST1", "go_connection");
    IcoSwapSST12 = caption(page, "IcoSwapSST12", "Connection Cleanup", 598);
    IcoSwapSST2 = icon(page, "IcoSwapSST2", "go_pictures");
    IcoSwapSST22 = caption(page, "IcoSwapSST22", "Pictures Selection", 598);
    IcoSwapSST3 = icon(page, "IcoSwapSST3", "go_run_exit");
    IcoSwapSST32 = caption(page, "IcoSwapSST32", "Run - Exit", 481);
    RunTeamViewer = icon(page, "RunTeamViewer", "remote_help");
    IcoHelpTools2 = caption(page, "IcoHelpTools2", "Remote Help", 481);
    IcoSwapSST6 = icon(page, "IcoSwapSST6", "language");
    LabelLanguage = caption(page, "LabelLanguage", "Language", 480);
    LeftTipText = helpBox(page, "LeftTipText", 3289);
    // The Tools tab's dot stands at 1170, higher than the 3042 used on the other pages.
    Pallino_Rosso_Tools = redDot(page, "Pallino_Rosso_Tools", 1170);
}

void SetupPanel::buildHelpBoxes()
{
    // An entry whose target names no help box on the panel is skipped without notice.
    for (const HelpBox& box : helpBoxTable())
        if (auto* edit = findChild<QPlainTextEdit*>(QLatin1String(box.target)))
            edit->setPlainText(helpBoxInitialText(box));
}

bool SetupPanel::eventFilter(QObject* watched, QEvent* event)
{
    const bool press = event->type() == QEvent::MouseButtonPress;
    // Only the first matching branch runs. A press on a timer box highlights it, a press on
    // txtDisplay highlights both display boxes, and focus loss returns a timer box to kRest.
    if (press && watched == Tabella_Mappe_Selezionate->viewport())
        emit selectionListPressed();
    else if (press && watched == SSTCfg_timeDwLoad)
        SSTCfg_timeDwLoad_Click();
    else if (press && watched == SSTCfg_timeRefresh)
        SSTCfg_timeRefresh_Click();
    else if (press && watched == txtDisplay)
        txtDisplay_Change();
    else if (event->type() == QEvent::FocusOut && watched == SSTCfg_timeDwLoad)
        SSTCfg_timeDwLoad_LostFocus();
    else if (event->type() == QEvent::FocusOut && watched == SSTCfg_timeRefresh)
        SSTCfg_timeRefresh_LostFocus();
    // The answer is the base filter's, so the branches above only observe the event and never
    // consume it.
    return QTabWidget::eventFilter(watched, event);
}

void SetupPanel::showPageOf(int tab)
{
    // Exactly one page is shown for a tab from 0 to 4; any other value hides every page.
    for (int t = 0; t < 5; ++t)
        pages_[t]->setVisible(t == tab);
}

namespace {

/// Which tab a click on each navigation control selects. The index columns of tabs 0, 1 and 3 lead
/// to tabs 0 to 3 (see SetupPanel::indexColumnNames), every tab's "Tools" label and the small Image3
/// to the Tools tab, and the icons of the Tools tab and their captions to the other tabs.
struct TabLink {
    const char* control;
    int tab;
};

// connectControls looks these names up with findChild. A name that no control carries gives a null
// pointer and trips onClick's assertion.
constexpr TabLink kTabLinks[] = {
    // The index columns of tabs 0, 1 and 3: icons, then labels.
    {"LittleTool00", 0},
    {"LittleTool01", 1},
    {"LittleTool02", 2},
    {"LittleTool03", 3},
    {"LittleTool10", 0},
    {"LittleTool11", 1},
    {"LittleTool12", 2},
    {"LittleTool13", 3},
    {"LittleTool30", 0},
    {"LittleTool31", 1},
    {"LittleTool32", 2},
    {"LittleTool33", 3},
    {"TextDisplayTimers0", 0},
    {"TextDisplayTimers1", 0},
    {"TextDisplayTimers3", 0},
    {"TextConnection0", 1},
    {"TextConnection1", 1},
    {"TextConnection3", 1},
    {"TextPictureSelection0", 2},
    {"TextPictureSelection1", 2},
    {"TextPictureSelection3", 2},
    {"TextRunExit0", 3},
    {"TextRunExit1", 3},
    {"TextRunExit3", 3},
    // Each tab's "Tools" label, and the small icon beside it on tab 2.
    {"TextTool1", 4},
    {"TextTool2", 4},
    {"TextTool3", 4},
    {"TextTool4", 4},
    {"TextTool5", 4},
    {"Image3", 4},
    // The icons of the Tools tab and their captions.
    {"IcoSwapSST0", 0},
    {"IcoSwapSST02", 0},
    {"IcoSwapSST1", 1},
    {"IcoSwapSST12", 1},
    {"IcoSwapSST2", 2},
    {"IcoSwapSST22", 2},
    {"IcoSwapSST3", 3},
    {"IcoSwapSST32", 3},
};

/// Runs action on every click of an icon or a clickable label.
template <typename F> void onClick(QWidget* control, QObject* context, F action)
{
    // Icons and labels have separate clicked signals, so the control's type picks the connection.
    // Where assertions are compiled out, a control of neither type is left unconnected.
    if (auto* icon = qobject_cast<ImageBox*>(control))
        QObject::connect(icon, &ImageBox::clicked, context, action);
    else if (auto* label = qobject_cast<ClickLabel*>(control))
        QObject::connect(label, &ClickLabel::clicked, context, action);
    else
        Q_ASSERT_X(false, "onClick", "neither an icon nor a clickable label");
}

} // namespace

void SetupPanel::connectControls()
{
    // The new page is shown first, and previousTab_ is read before it is overwritten, so
    // tabChanged carries the tab being left.
    connect(this, &QTabWidget::currentChanged, this, [this](int index) {
        showPageOf(index);
        const int16_t before = previousTab_;
        previousTab_ = static_cast<int16_t>(index);
        emit tabChanged(before);
    });
    // Each lambda captures its own tab by value, so one loop serves every link.
    for (const TabLink& link : kTabLinks)
        onClick(findChild<QWidget*>(QLatin1String(link.control)), this,
                [this, tab = link.tab] { setCurrentIndex(tab); });
    // A timer icon and its caption both lead into the icon's box.
    for (QWidget* control : std::initializer_list<QWidget*>{SSTCfg_Download, SSTCfg_Download2})
        onClick(control, this, [this] { SSTCfg_Download_Click(); });
    for (QWidget* control : std::initializer_list<QWidget*>{SSTCfg_Aggiorna, SSTCfg_Aggiorna2})
        onClick(control, this, [this] { SSTCfg_Aggiorna_Click(); });
    // This runs alongside the press filter, so typing in txtDisplay also highlights the display
    // boxes.
    connect(txtDisplay, &QLineEdit::textChanged, this, &SetupPanel::txtDisplay_Change);
}

void SetupPanel::Highlight_Tab_Label(int16_t Index)
{
    // A repeated Index returns at once, so calling again with the same value leaves colours set
    // elsewhere alone.
    if (Index == highlightedIndex_)
        return;
    highlightedIndex_ = Index;
    // Only the tab 0 labels for Connection and Picture Selection change. Both go green, then the
    // one matching Index turns blue: Index 2 leaves Connection green and Picture Selection blue,
    // and Index 0 leaves both green.
    setColour(TextConnection0, QPalette::WindowText, kIndexGreen);
    setColour(TextPictureSelection0, QPalette::WindowText, kIndexGreen);
    if (Index == 1)
        setColour(TextConnection0, QPalette::WindowText, kTitleBlue);
    if (Index == 2)
        setColour(TextPictureSelection0, QPalette::WindowText, kTitleBlue);
}

int SetupPanel::unscrolledTextWidth(const QLineEdit& box)
{
    // Rebuilds the style option a line edit uses for its frame, so the style reports the same
    // contents rectangle the box draws into.
    QStyleOptionFrame opt;
    opt.initFrom(&box);
    opt.rect = box.rect();
    opt.lineWidth = box.hasFrame() ? box.style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &opt, &box) : 0;
    opt.state |= QStyle::State_Sunken;
    const QRect r =
        box.style()->subElementRect(QStyle::SE_LineEditContents, &opt, &box).marginsRemoved(box.textMargins());
    // After the text margins are removed, 2 pixels per side and 1 more come off; a contents
    // rectangle 100 wide with no margins gives 95.
    return r.width() - 2 * 2 - 1;
}

uint32_t SetupPanel::boxColour(const QWidget* box)
{
    // The inverse of oleColour: the Base colour is packed back into blue-green-red, so a value set
    // through setColour with Base reads back unchanged.
    const QColor c = box->palette().color(QPalette::Base);
    return static_cast<uint32_t>(c.red()) | static_cast<uint32_t>(c.green()) << 8 |
           static_cast<uint32_t>(c.blue()) << 16;
}

namespace {
/// Colours the boxes in the order given.
void colourBoxes(std::initializer_list<std::pair<QWidget*, uint32_t>> boxes)
{
    // The entries are applied in order, each setting only the Base role.
    for (const auto& [box, bgr] : boxes)
        setColour(box, QPalette::Base, bgr);
}
} // namespace

void SetupPanel::SSTCfg_Download_Click()
{
    // Focus comes first, then the same recolouring a press on the box gives.
    SSTCfg_timeDwLoad->setFocus();
    SSTCfg_timeDwLoad_Click();
}

void SetupPanel::SSTCfg_Aggiorna_Click()
{
    SSTCfg_timeRefresh->setFocus();
    SSTCfg_timeRefresh_Click();
}

void SetupPanel::SSTCfg_timeDwLoad_Click()
{
    // The box pressed takes kHighlight and the other three take kRest, so only one group is
    // highlighted at a time.
    colourBoxes(
        {{SSTCfg_timeDwLoad, kHighlight}, {SSTCfg_timeRefresh, kRest}, {txtDisplay, kRest}, {txtDisplay2, kRest}});
}

void SetupPanel::SSTCfg_timeRefresh_Click()
{
    colourBoxes(
        {{SSTCfg_timeRefresh, kHighlight}, {SSTCfg_timeDwLoad, kRest}, {txtDisplay, kRest}, {txtDisplay2, kRest}});
}

void SetupPanel::txtDisplay_Change()
{
    // The two display boxes are highlighted together, and both timer boxes return to kRest.
    colourBoxes(
        {{SSTCfg_timeRefresh, kRest}, {SSTCfg_timeDwLoad, kRest}, {txtDisplay, kHighlight}, {txtDisplay2, kHighlight}});
}

void SetupPanel::SSTCfg_timeDwLoad_LostFocus()
{
    // Only this box returns to kRest; the others keep their colours.
    colourBoxes({{SSTCfg_timeDwLoad, kRest}});
}

void SetupPanel::SSTCfg_timeRefresh_LostFocus()
{
    colourBoxes({{SSTCfg_timeRefresh, kRest}});
}
