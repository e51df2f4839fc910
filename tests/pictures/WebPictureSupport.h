#pragma once
// Shared by the web-picture suites: a main window shown over the whole (offscreen) screen, and the
// local picture server serving a catalogue folder of test pages and pictures, with time running
// slowly enough for the browser to load and draw a page inside the capture's waits.
#include "platform/Events.h"
#include "platform/TextFile.h"
#include "shell/setup/SetupPanel.h"

#include "PictureTestSupport.h"
#include "support/TestPaths.h"

#include <QFileInfo>
#include <QGuiApplication>
#include <QScreen>

namespace web_test {

/// A page of one background colour with a red block in the top-left corner and a green block in
/// the bottom-right corner (each 200 x 100 pixels), plus `body`.
inline QByteArray colourPage(const char* background, const QByteArray& body = {})
{
    return QByteArray("<html><head><style>html,body{margin:0;height:100%;overflow:hidden;background:") + background +
           "}#r{position:fixed;left:0;top:0;width:200px;height:100px;background:#ff0000}"
           "#g{position:fixed;right:0;bottom:0;width:200px;height:100px;background:#00ff00}</style></head>"
           "<body><div id=r></div><div id=g></div>" +
           body + "</body></html>";
}

/// A page showing the images at `sources`, in that order.
inline QByteArray imagesPage(std::initializer_list<const char*> sources)
{
    QByteArray page("<html><body>");
    for (const char* src : sources)
        page += QByteArray("<img src=\"") + src + "\">";
    return page + "</body></html>";
}

/// A GIF other than sampleGif(): the sample catalogue's cloud-top loop.
inline QByteArray otherGif()
{
    return pictures_test::readBytes(
        QString::fromStdString(testpaths::sourceDir() + "/tools/picture-server/catalogue/pictures/cloud_top.gif"));
}

class WebPictureTest : public pictures_test::PictureWindowTest {
protected:
    void SetUp() override
    {
        PictureWindowTest::SetUp();
        platform::setTimeScale(0.2);
        siteFolder = root() + QStringLiteral("/site");
        ASSERT_TRUE(QDir().mkpath(siteFolder));
        ASSERT_TRUE(platform::writeTextLines(siteFolder + QStringLiteral("/catalogue.txt"),
                                             {QStringLiteral("1 | http://{server}/pages/none.html | page | a-b-0-c")}));
        ASSERT_TRUE(serveCatalogue(siteFolder));
        FormPicture& f = window();
        f.panel->SSTCfg_timeRefresh->setText(QStringLiteral("7"));
        f.setGeometry(QGuiApplication::primaryScreen()->geometry());
        f.Disegna_Barra2(); // the status bar along the bottom edge, where a capture must not show it
        f.show();
    }
    /// Serves `bytes` at `path` below the catalogue folder ("pages/a.html").
    void serve(const QString& path, const QByteArray& bytes)
    {
        const QString file = siteFolder + u'/' + path;
        ASSERT_TRUE(QDir().mkpath(QFileInfo(file).path()));
        ASSERT_TRUE(pictures_test::writeBytes(file, bytes));
    }

    /// The stored address of `path` on the server with `code` in place of the "h" of "http".
    QString entry(QChar code, const QString& path) const
    {
        return code + QStringLiteral("ttp://127.0.0.1:%1/").arg(server.port()) + path;
    }

    /// Runs a saved-selection cycle over `entries`.
    void loadEntries(const QStringList& entries)
    {
        FormPicture& f = window();
        for (int i = 0; i < entries.size(); ++i)
            f.catalogue.listURL[i] = entries[i];
        bool ok = false;
        f.Load_Selected_Pictures(LOAD_SAVED_SELECTION, ok);
        EXPECT_TRUE(ok);
    }

    /// Request targets the server received that start with `prefix`.
    QStringList requestsFor(const std::string& prefix) const
    {
        QStringList found;
        for (const std::string& target : server.requests())
            if (target.starts_with(prefix))
                found << QString::fromStdString(target);
        return found;
    }

    static QSize screenSize() { return QGuiApplication::primaryScreen()->geometry().size(); }

    QString siteFolder;
};

} // namespace web_test
