#pragma once
// A main window in a throw-away portable installation: program folder <tmp>/App/Cirrolux, data in
// <tmp>/Data. Message boxes are answered by a hook and recorded, frames waiting for the user are
// answered (a direct connection, the town as shown), file dialogs are cancelled, the browser and the
// process end are captured, and time runs compressed.
#include "platform/Config.h"
#include "platform/MsgBox.h"
#include "shell/FormPicture.h"

#include <QStringList>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

class MainWindowFixture : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    /// Creates the main window for the argument text (does not run Form_Load).
    FormPicture& create(const QString& commandLine = {}, const QString& programFolder = {});
    /// Creates the window and runs its load handler.
    FormPicture& load(const QString& commandLine = {});
    /// Loads the window and stops its start-up wait before its first tick (which would read the
    /// language and caption the panel while the test works on it, or inside a wait under test).
    FormPicture& loadWithoutStartupWait(const QString& commandLine = {});

    /// A configuration whose every address is a closed port on 127.0.0.1.
    static platform::AppConfig loopbackConfig();

    QString root() const { return tmp_.path(); }
    QString appFolder() const { return tmp_.path() + QStringLiteral("/App/Cirrolux"); }
    QString workFile(const QString& name) const;

    /// Prompts of the boxes shown since SetUp.
    QStringList boxPrompts() const;
    /// Emits the click of the named icon or caption label under root, as a mouse click would.
    static void click(const QWidget& root, const char* name);

    std::unique_ptr<FormPicture> form;
    int msgBoxAnswer = platform::vbOK;
    /// The language option clicked as soon as the language frame shows (1 English .. 4 Spanish);
    /// 0 leaves the frame to the test.
    int languageAnswer = 1;
    int endProcessCalls = 0;
    int endStatus = -1; ///< the status the last end asked for
    QStringList openedPages;

private:
    void answerLanguageFrame();
    QTemporaryDir tmp_;
};
