// The Open File dialog as its callers see it (answered by the test hook).
#include "platform/FileDialog.h"

#include <QDir>
#include <gtest/gtest.h>

namespace {

TEST(OpenFileDialog, ChosenPathOrTheInitialNameFollowedByBlanks)
{
    std::optional<QString> answer = QStringLiteral("/data/c.xml");
    platform::OpenFileCall seen;
    // The hook receives each call instead of a dialog being shown. It records the call in `seen`
    // and answers with `answer`.
    platform::setOpenFileHook([&](const platform::OpenFileCall& call) {
        seen = call;
        return answer;
    });
    EXPECT_EQ(platform::Open_File_Dialog(QStringLiteral("Title"), QStringLiteral("All Files|*.xml"), QString()),
              QStringLiteral("/data/c.xml"));
    EXPECT_EQ(seen.title, QStringLiteral("Title"));
    // A "label|pattern" filter is passed on as "label (pattern)", and an empty folder becomes the
    // current directory.
    EXPECT_EQ(seen.filter, QStringLiteral("All Files (*.xml)"));
    EXPECT_EQ(seen.folder, QDir::currentPath());
    answer.reset();
    const QString cancelled =
        platform::Open_File_Dialog(QStringLiteral("T"), QStringLiteral("*.xml"), QStringLiteral("x"));
    // On cancel, the initial name comes back followed by 1024 blanks.
    EXPECT_EQ(cancelled, QStringLiteral("x") + QString(1024, u' '));
    EXPECT_EQ(seen.filter, QStringLiteral("*.xml"));
    EXPECT_EQ(seen.initial, QStringLiteral("x"));
    EXPECT_TRUE(platform::Open_File_Dialog(QString(), QString(), QString()).startsWith(u' '));
    // Clears the hook so that no later call reaches a lambda referring to this test's locals.
    platform::setOpenFileHook({});
}

} // namespace
