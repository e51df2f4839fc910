#pragma once
// A main window with the local picture server at hand: a test starts the server on a free port of
// 127.0.0.1 with the catalogue it needs and points the window or the configuration at the server's
// addresses. The server stops before the window goes, which also lets go of any reply it holds
// back, so that no transfer of the window waits on it while the window closes.
#include "picture-server/PictureServer.h"
#include "support/MainWindowFixture.h"

#include <QString>
#include <gtest/gtest.h>

class ServedWindowFixture : public MainWindowFixture {
protected:
    void TearDown() override;

    /// Starts the server on a free port of 127.0.0.1 with the catalogue of `folder`.
    ::testing::AssertionResult serveCatalogue(const QString& folder);
    /// Starts the server with the sample catalogue that ships with it.
    ::testing::AssertionResult serveSampleCatalogue();
    /// The query script's address on the server, ready for "p=1&x00=...".
    QString scriptUrl() const;
    /// The server's site root as the configuration holds a site: without the closing slash.
    QString siteUrl() const;

    picture_server::PictureServer server;
};

/// The query script's address of a picture server that ran and has stopped: its port refuses
/// connections. Empty, with a failure recorded, when that server did not start.
QString refusedScriptUrl();
