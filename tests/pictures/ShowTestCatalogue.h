#pragma once
// A small catalogue for the slide-show tests: the local picture server serves it from a temporary
// folder, and the work folder holds the settings and the saved selection that go with it.
#include "picture-server/PictureServer.h"
#include "platform/TextFile.h"
#include "shell/FormPicture.h"

#include <QDir>
#include <QImage>
#include <QListWidget>
#include <QSize>
#include <QString>
#include <QStringList>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace show_test {

/// One row of the catalogue; a picture that is not written answers 404.
struct Row {
    int id;
    QString file;
    QString description;
    QString credit;
    QSize size;
    bool present = true;
};

/// The five rows of the tests: the first four are the saved selection (ids 14, 1, 5 and 20).
inline std::vector<Row> sampleRows()
{
    return {
        {14,
         QStringLiteral("alpha.png"),
         QStringLiteral("Alpha"),
         QStringLiteral("a-Alpha credit-0-alpha line"),
         {64, 48}},
        {1,
         QStringLiteral("bravo.png"),
         QStringLiteral("Bravo"),
         QStringLiteral("b-Bravo credit-95-bravo line"),
         {80, 40}},
        {5,
         QStringLiteral("charlie.png"),
         QStringLiteral("Charlie"),
         QStringLiteral("c-Charlie credit-200-charlie line"),
         {30, 60}},
        {20,
         QStringLiteral("delta.png"),
         QStringLiteral("Delta"),
         QStringLiteral("d-Delta credit-99-delta line"),
         {50, 50}},
        {2, QStringLiteral("echo.png"), QStringLiteral("Echo"), QStringLiteral("e-Echo credit--echo line"), {20, 10}}};
}

/// Writes catalogue.txt and the pictures (each filled with its own grey level) into folder.
inline void writeCatalogue(const QString& folder, const std::vector<Row>& rows, const QString& message)
{
    ASSERT_TRUE(QDir().mkpath(folder));
    QStringList lines;
    if (!message.isEmpty())
        lines << QStringLiteral("message: ") + message;
    int grey = 40;
    for (const Row& r : rows) {
        lines << QStringLiteral("%1 | http://{server}/%2 | %3 | %4").arg(r.id).arg(r.file, r.description, r.credit);
        if (!r.present)
            continue;
        QImage img(r.size, QImage::Format_RGB32);
        img.fill(QColor(grey, grey, grey));
        grey += 40;
        ASSERT_TRUE(img.save(QDir(folder).filePath(r.file)));
    }
    ASSERT_TRUE(platform::writeTextLines(QDir(folder).filePath(QStringLiteral("catalogue.txt")), lines));
}

/// Writes the sample catalogue (with the server message) into the folder "catalogue" below `root`
/// and returns that folder.
inline QString writeSampleCatalogue(const QString& root, const QString& message)
{
    const QString folder = root + QStringLiteral("/catalogue");
    writeCatalogue(folder, sampleRows(), message);
    return folder;
}

/// Points the window's work folder at "work" and its slide folder at "slides" below `root` (both
/// created) and its server queries at `scriptUrl`.
inline void useServedFolders(FormPicture& f, const QString& root, const QString& scriptUrl)
{
    QDir().mkpath(root + QStringLiteral("/work"));
    QDir().mkpath(root + QStringLiteral("/slides"));
    f.paths.Work_Path = root + QStringLiteral("/work/");
    f.paths.Img_Path_Prefix = f.paths.Work_Path + QStringLiteral("Cirrolux6_Img");
    f.paths.Cirrolux_Slide_Dir = root + QStringLiteral("/slides");
    f.server.Server_Script_Url = scriptUrl;
}

/// Indexes of the ticked rows of a selection list.
inline std::vector<int> tickedRows(const QListWidget& list)
{
    std::vector<int> rows;
    for (int i = 0; i < list.count(); ++i)
        if (list.item(i)->checkState() == Qt::Checked)
            rows.push_back(i);
    return rows;
}

/// Writes the settings file (download minutes, slide seconds, full screen, no own picture).
inline void writeSettings(const QString& workPath, const QString& minutes, const QString& seconds)
{
    ASSERT_TRUE(platform::writeTextLines(workPath + QStringLiteral("Cirrolux6_Config.dat"),
                                         {minutes, seconds, QStringLiteral("Full_Screen"), QString(), QString()}));
}

/// Writes the picture list: the given lines, then the end line.
inline void writePictureList(const QString& workPath, QStringList lines)
{
    lines << QString();
    ASSERT_TRUE(platform::writeTextLines(workPath + QStringLiteral("Cirrolux6_Picture_List.dat"), lines));
}

/// The pairs of the first four sample rows: catalogue rows 0..3 with ids 14, 1, 5, 20.
inline QStringList savedSelectionLines()
{
    return {QStringLiteral("0"), QStringLiteral("14"), QStringLiteral("1"), QStringLiteral("1"),
            QStringLiteral("2"), QStringLiteral("5"),  QStringLiteral("3"), QStringLiteral("20")};
}

/// The x00 values of the script queries the server received, in order (file requests left out).
inline std::vector<std::string> scriptQueries(const picture_server::PictureServer& server)
{
    std::vector<std::string> tags;
    for (const std::string& target : server.requests()) {
        const auto at = target.find("x00=");
        if (target.rfind(picture_server::PictureServer::kScriptPath, 0) == 0 && at != std::string::npos)
            tags.push_back(target.substr(at + 4));
    }
    return tags;
}

} // namespace show_test
