#include "shell/FormPicture.h"

#include "pictures/show/PictureViews.h"
#include "pictures/show/StatusBar.h"
#include "platform/Inet.h"
#include "platform/Screen.h"
#include "platform/TerminateSignal.h"
#include "shell/setup/LanguageFrame.h"
#include "shell/setup/SetupPanel.h"

#include <QCloseEvent>

namespace {

template <typename T> T* hidden(T* w)
{
    w->hide();
    return w;
}

// A label that shows text from the server, a settings file or the user: never read as markup, so
// no server can style the screen or make a label draw a local file.
template <typename T> T* plainText(T* label)
{
    label->setTextFormat(Qt::PlainText);
    return label;
}
} // namespace

FormPicture::FormPicture(const QString& programFolder, const QString& commandLine, QWidget* parent)
    : QWidget(parent), generalClock(
                           500, [this] { generalClock_Timer(); }, this),
      utilityTmr(
          300, [this] { utilityTmr_Timer(); }, this),
      panControl(
          1000, [this] { panControl_Timer(); }, this),
      imgClock(
          500, [this] { imgClock_Timer(); }, this),
      Timer4000(
          1000, [this] { Timer4000_Timer(); }, this)
{
    command.CommandLineText = commandLine;
    paths.App_Path = programFolder;
    setWindowTitle(QStringLiteral("Cirrolux"));
    platform::fillScreen(this);
    createControls();
    createConnectionFrame();
    createTownFrame();
    connectHandlers();
    initWebControls();
    loadPlaceholderPictures();
}

FormPicture::~FormPicture()
{
    unloadDisplayDebug();
    // The selection list's model reports its own clearing when the children are deleted, after
    // the values it would write to are gone.
    panel->Tabella_Mappe_Selezionate->model()->disconnect(this);
}

void FormPicture::createControls()
{
    using platform::ImageBox;
    views = new PictureViews(this);
    Inet1 = new platform::Inet(this);

    statusBar = new StatusBar(this);
    lblMsgUser = hidden(plainText(new QLabel(this)));
    lblMsgUser->setStyleSheet(QStringLiteral("color: white; background: transparent;"));
    for (ImageBox** b :
         {&ImageLogoPortable, &ImageNonDisponibile, &ErrLoadPicture, &MessaggioAggiornate, &Miniatura, &PngBuffer})
        *b = hidden(new ImageBox(this));
    ImageLogoPortable->setPicture(StatusBar::icon("logo_portable"));
    Miniatura->setStretch(true);
    DownloadPreview = hidden(new QLineEdit(QStringLiteral("Download In Progress:  Preview"), this));
    // Wide enough for its caption, read from its start.
    DownloadPreview->resize(DownloadPreview->fontMetrics().horizontalAdvance(DownloadPreview->text()) + 16,
                            DownloadPreview->sizeHint().height());
    DownloadPreview->setCursorPosition(0);
    HelpCaller = new QWidget(this);
    panel = new SetupPanel(this);
    Frame_Select_Language = new LanguageFrame(this);
}

void FormPicture::connectHandlers()
{
    connect(statusBar->btSetup, &platform::ImageBox::clicked, this, [this] { btSetup_Click(); });
    connect(statusBar->btTermina, &platform::ImageBox::clicked, this, [this] { btTermina_Click(); });
    connect(statusBar->btLogo, &platform::ImageBox::clicked, this, [this] { btLogo_Click(); });
    connect(statusBar->btHelp, &platform::ImageBox::clicked, this, [this] { btHelp_Click(); });
    connect(statusBar->whoWeAre, &platform::ClickLabel::clicked, this, [this] { whoWeAre_Click(); });
    connect(statusBar->ImageConnesso, &platform::ImageBox::clicked, this, [this] { ImageConnesso_Click(); });
    connectPanelHandlers();
    connect(Inet1, &platform::Inet::StateChanged, this,
            [this](int state) { Inet1_StateChanged(static_cast<int16_t>(state)); });
    // A logout ends the program as a close of its window does.
    platform::onTerminateSignal(this, [this] { Close_Program(); });
}

void FormPicture::closeEvent(QCloseEvent* e)
{
    // A close that does not come from one of the program's exit paths (the window manager, the
    // system) ends the program like the quit image: nothing saved.
    if (!modes.ExitToProgram)
        Close_Program();
    e->accept();
}
