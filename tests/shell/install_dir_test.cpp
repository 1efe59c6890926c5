/*
 * Checks how the folder with the program's data files is found: candidate folders are tried in the
 * order given, and the first one that contains the named marker file comes back as a path ending
 * in a slash. The folders are really created, below the fixture's temporary directory.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include "shell/install_dir.h"
#include "tests/shell/shell_fixture.h"

namespace {

using dravik::InstallDir;

class InstallDirTest : public shelltest::ShellTest {
protected:
    QString folder(const char* name, bool withTips)
    {
        const QString path = QString::fromStdString(m_dir.path().string()) + u'/' + QLatin1String(name);
        QDir().mkpath(path);
        if (withTips) {
            QFile f(path + QStringLiteral("/tips.txt"));
            EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        }
        return path;
    }
};

TEST_F(InstallDirTest, TheFirstFolderHoldingTheProgramsFilesWins)
{
    const QString recorded = folder("recorded", false);
    const QString program = folder("bin", false);
    const QString data = folder("share/dravik", true);
    // This candidate still contains "..", so bin/../share/dravik has to come back resolved as
    // share/dravik/ to equal the expected path.
    const QString relative = program + QStringLiteral("/../share/dravik");
    EXPECT_EQ(InstallDir::firstHolding({ recorded, program, relative }, "tips.txt"), data + u'/');
    // An empty candidate is passed over and does not end the search.
    EXPECT_EQ(InstallDir::firstHolding({ QString(), data, program }, "tips.txt"), data + u'/');
    EXPECT_TRUE(InstallDir::firstHolding({ recorded, program }, "tips.txt").isEmpty());
}

TEST_F(InstallDirTest, TheInstalledDataFolderSitsBesideTheProgramsFolder)
{
    EXPECT_EQ(QString::fromLatin1(InstallDir::kDataFromProgram), QStringLiteral("../share/dravik"));
    // In the build tree the files are beside the program.
    EXPECT_TRUE(QFile::exists(InstallDir::locate() + QStringLiteral("dravik.htm")));
}

} // namespace
