#pragma once
// Shared by the picture-loading suites: pictures made in memory, a local picture site that serves
// them over HTTP on 127.0.0.1, and a main window ready to load pictures (work folders made, no
// timer running, placeholder file in the program folder) with the local picture server at hand.
#include "platform/HttpTestServer.h"
#include "shell/setup/SetupPanel.h"
#include "support/ServedWindowFixture.h"
#include "support/TestPaths.h"

#include <QBuffer>
#include <QColor>
#include <QDataStream>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QImageWriter>
#include <QRandomGenerator>

#include <algorithm>
#include <chrono>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace pictures_test {

/// A w x h picture of one colour (with alpha when the colour has it).
inline QImage solidImage(int w, int h, const QColor& colour)
{
    QImage img(w, h, colour.alpha() == 255 ? QImage::Format_RGB32 : QImage::Format_ARGB32);
    img.fill(colour);
    return img;
}

/// The picture encoded in `format` ("JPG", "PNG", "GIF", "BMP").
inline QByteArray encode(const QImage& img, const char* format)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    EXPECT_TRUE(writer.write(img)) << format;
    return bytes;
}

/// A JPEG of `side` x `side` pixels of noise, which no compression shrinks much: a slow server
/// takes a while to send it (48 pixels: some 4 KB; 120 pixels: some 20 KB).
inline QByteArray noiseJpeg(int side)
{
    QImage img(side, side, QImage::Format_RGB32);
    QRandomGenerator noise(7);
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            img.setPixel(x, y, noise.generate() | 0xff000000u);
    return encode(img, "JPG");
}

/// A real GIF file (400 x 300): the image library writes no GIFs of its own.
inline QByteArray sampleGif()
{
    QFile f(QString::fromStdString(testpaths::sourceDir() + "/resources/pictures/pic_not_available.gif"));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

/// A BMP file whose header declares w x h pixels of 24 bits, without any pixel data.
inline QByteArray bmpHeaderOnly(qint32 w, qint32 h)
{
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out.setByteOrder(QDataStream::LittleEndian);
    out.writeRawData("BM", 2);
    out << quint32(54 + 3 * w * h) << quint32(0) << quint32(54);
    out << quint32(40) << w << h << quint16(1) << quint16(24);
    out << quint32(0) << quint32(0) << qint32(2835) << qint32(2835) << quint32(0) << quint32(0);
    return bytes;
}

inline bool writeBytes(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

inline QByteArray readBytes(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

/// Files served by path; any other path answers 404.
class PictureSite {
public:
    PictureSite()
    {
        server_.routes().Get(R"(/(.+))", [this](const httplib::Request& req, httplib::Response& res) {
            std::lock_guard lock(mutex_);
            ++hits_[req.path];
            log_.emplace_back(req.path, std::chrono::steady_clock::now());
            const auto it = files_.find(req.path);
            if (it == files_.end()) {
                res.status = 404;
                res.set_content("not found", "text/plain");
                return;
            }
            const std::size_t pace = paces_[req.path];
            // Pages as pages, so that a browser shows them; anything else as bytes.
            const char* type = req.path.ends_with(".html") ? "text/html" : "application/octet-stream";
            if (pace == 0) {
                res.set_content(it->second, type);
                return;
            }
            // `pace` bytes every 50 ms, until the whole file is sent or the client goes away.
            res.set_chunked_content_provider(
                type, [content = it->second, pace](size_t offset, httplib::DataSink& sink) {
                    if (offset >= content.size()) {
                        sink.done();
                        return true;
                    }
                    std::this_thread::sleep_for(std::chrono::milliseconds(50));
                    return sink.write(content.data() + offset, std::min(pace, content.size() - offset));
                });
        });
        server_.start();
    }

    /// Serves `bytes` at `path` (starting with "/").
    void put(const std::string& path, const QByteArray& bytes) { putPaced(path, bytes, 0); }

    /// Serves `bytes` at `path`, `bytesPerTick` bytes every 50 ms (0: at once).
    void putPaced(const std::string& path, const QByteArray& bytes, std::size_t bytesPerTick)
    {
        std::lock_guard lock(mutex_);
        files_[path] = bytes.toStdString();
        paces_[path] = bytesPerTick;
    }

    QString url(const QString& path) const { return server_.url(path); }
    int requests() const { return server_.requestCount(); }
    /// Requests for `path` so far.
    int requestsFor(const std::string& path)
    {
        std::lock_guard lock(mutex_);
        return hits_[path];
    }

    /// Paths requested after `moment` (of the steady clock, which all processes here share).
    std::vector<std::string> requestedAfter(std::chrono::steady_clock::time_point moment)
    {
        std::lock_guard lock(mutex_);
        std::vector<std::string> paths;
        for (const auto& [path, at] : log_)
            if (at > moment)
                paths.push_back(path);
        return paths;
    }

private:
    platform_test::HttpTestServer server_;
    std::mutex mutex_;
    std::vector<std::pair<std::string, std::chrono::steady_clock::time_point>> log_;
    std::map<std::string, std::string> files_;
    std::map<std::string, std::size_t> paces_;
    std::map<std::string, int> hits_;
};

/// The show running over `entries` (each slot holding a picture already) with a reload due, so
/// that the next show tick loads them all again.
inline void prepareDueReload(FormPicture& f, const QStringList& entries)
{
    for (int i = 0; i < entries.size(); ++i) {
        f.catalogue.listImageSELECTED[i] = entries[i];
        f.catalogue.listIMAGE[i] = platform::Picture(solidImage(40, 30, Qt::blue));
    }
    f.load.cntPictures = static_cast<int16_t>(entries.size());
    f.server.flagCatalogueSynced = 1;
    f.panel->SSTCfg_timeDwLoad->setText(QStringLiteral("1"));
    f.panel->SSTCfg_timeRefresh->setText(QStringLiteral("5"));
    f.slideShow.cntCounterDwLoadImage = 1000;
    f.modes.flagCmdButton = CMD_SHOW;
}

/// The setup panel open in setup mode over a synchronised catalogue, Run and Exit offered.
inline void openPanelInSetupMode(FormPicture& f)
{
    f.panel->SSTCfg_timeDwLoad->setText(QStringLiteral("15"));
    f.panel->SSTCfg_timeRefresh->setText(QStringLiteral("5"));
    f.modes.flagCmdButton = CMD_IN_SETUP;
    f.server.flagCatalogueSynced = 1;
    f.panel->SSTCfg->setVisible(true);
    f.Enable_Run_Exit_Buttons();
}

/// A main window whose work folders exist, with "pic_not_available.gif" in its program folder.
class PictureWindowTest : public ServedWindowFixture {
protected:
    void SetUp() override
    {
        ServedWindowFixture::SetUp();
        FormPicture& f = create();
        f.Check_Portable_Path();
        f.Init_Work_Dirs();
        f.paths.Work_Path = f.paths.Cirrolux_Work_Dir + u'/';
        f.paths.Img_Path_Prefix = f.paths.Cirrolux_Work_Dir + QStringLiteral("/Cirrolux6_Img");
        f.load.AniGif_Stem = QStringLiteral("_ANIGIF_");
        QFile::copy(QString::fromStdString(testpaths::sourceDir() + "/resources/pictures/pic_not_available.gif"),
                    appFolder() + QStringLiteral("/pic_not_available.gif"));
    }

    FormPicture& window() { return *form; }

    /// The maker's site (version page, extractor, help pages) is the test's site, where what the
    /// window asks for is counted.
    void useSiteAsMakersSite()
    {
        platform::AppConfig config = platform::appConfig();
        config.site_url = site.url(QString());
        config.local_site_url = site.url(QString());
        platform::setAppConfig(config);
    }

    /// Catalogue rows 0..rows-1 served by the site: JPEG pictures 10, 20, 30 ... pixels wide, each
    /// with an unticked row in the selection list.
    void addServedRows(int rows)
    {
        for (int row = 0; row < rows; ++row) {
            const QString path = QStringLiteral("/cat/p%1.jpg").arg(row);
            site.put(path.toStdString(), encode(solidImage(10 * (row + 1), 8, Qt::red), "JPG"));
            form->catalogue.listURL[row] = site.url(path);
            auto* item = new QListWidgetItem(QStringLiteral("row %1").arg(row), form->panel->Tabella_Mappe_Selezionate);
            item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
            item->setCheckState(Qt::Unchecked);
        }
    }
    QString imgFile(const QString& suffix) const { return form->paths.Img_Path_Prefix + suffix; }

    PictureSite site;
};

} // namespace pictures_test
