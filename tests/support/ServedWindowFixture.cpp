/*
 * Starts the fixture's picture server on a catalogue folder through one shared helper and stops it
 * before the base fixture tears the window down. The server's std::string addresses are turned
 * into QStrings for the window and the configuration. refusedScriptUrl runs a server of its own
 * only long enough to learn a port that is then freed.
 */
#include "ServedWindowFixture.h"

namespace {

/// Loads the catalogue of `folder` into `server` and starts it on a free port of 127.0.0.1.
::testing::AssertionResult startOn(picture_server::PictureServer& server, const std::filesystem::path& folder)
{
    std::string error;
    // On a failed load the error names the folder, and the server is never started.
    if (!server.loadCatalogue(folder, &error))
        return ::testing::AssertionFailure() << "catalogue " << folder << ": " << error;
    if (!server.start())
        return ::testing::AssertionFailure() << "the picture server did not start";
    return ::testing::AssertionSuccess();
}

} // namespace

void ServedWindowFixture::TearDown()
{
    // The server stops before the base TearDown resets the window, so no transfer of the window is
    // still waiting on a held reply while the window closes.
    server.stop();
    MainWindowFixture::TearDown();
}

::testing::AssertionResult ServedWindowFixture::serveCatalogue(const QString& folder)
{
    return startOn(server, folder.toStdString());
}

::testing::AssertionResult ServedWindowFixture::serveSampleCatalogue()
{
    return startOn(server, picture_server::PictureServer::sampleCatalogueDir());
}

QString ServedWindowFixture::scriptUrl() const
{
    return QString::fromStdString(server.scriptUrl());
}

QString ServedWindowFixture::siteUrl() const
{
    return QString::fromStdString(server.siteUrl()).chopped(1);
}

QString refusedScriptUrl()
{
    picture_server::PictureServer gone;
    const auto started = startOn(gone, picture_server::PictureServer::sampleCatalogueDir());
    if (!started) {
        ADD_FAILURE() << started.message();
        return {};
    }
    const QString url = QString::fromStdString(gone.scriptUrl());
    // Stopping frees the port, so a connection to the returned address is refused; the server
    // itself goes out of scope right after.
    gone.stop();
    return url;
}
