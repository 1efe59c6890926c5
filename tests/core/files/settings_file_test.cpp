/*
 * Writes the connection settings into a temporary working folder and checks the file byte by byte,
 * along with its permissions and those of the key that protects the password.
 * ConnectionSettingsFile lays out the lines, while DataProtection seals the password with a key
 * kept in a separate folder. When the password can't be sealed, the settings are still written,
 * with that line empty.
 */
#include "core/files/connection_settings_file.h"
#include "core/files/data_protection.h"
#include "tests/support/file_size_limit.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace dravik {
namespace {

// Every permission bit of the group and of others; a single one left set makes the checks below
// fail.
constexpr auto kOthers
    = QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup | QFile::ReadOther | QFile::WriteOther | QFile::ExeOther;

QByteArray readAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

class SettingsFileTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(QDir(m_work.path()).mkdir(QStringLiteral("Dvk"))); }

    // Members are built in the order declared, and the initializers of m_protection and m_file ask
    // these two folders for paths, so the folders have to stay first.
    QTemporaryDir m_work;
    QTemporaryDir m_config;
    DataProtection m_protection{ m_config.filePath("dravik/protect.key") };
    QString m_file = ConnectionSettingsFile::pathIn(m_work.path());
};

TEST_F(SettingsFileTest, WritesTwelveLinesWithoutTheClearPassword)
{
    const ConnectionSettings values{ 6900, "127.0.0.1", "", "ann", "mail.example.org", "s3cret-Pa55" };
    ASSERT_TRUE(ConnectionSettingsFile::write(m_file, values, m_protection));
    EXPECT_EQ(m_file, m_work.path() + QStringLiteral("/Dvk/dvkconfg.con"));

    const QByteArray text = readAll(m_file);
    const QList<QByteArray> lines = text.split('\n');
    ASSERT_EQ(lines.size(), 13); // twelve lines and nothing after the last line end
    // Splitting at the line feed gives one piece more than there are line ends, so twelve ended
    // lines make 13 pieces with the last one empty. Each of the others keeps its carriage return,
    // which is why lines[11] is trimmed before decoding.
    EXPECT_TRUE(lines[12].isEmpty());
    const QByteArray head = "[Port]\r\n6900\r\n[Host]\r\n127.0.0.1\r\n[Project]\r\n\r\n[User]\r\nann\r\n"
                            "[SMTPServer]\r\nmail.example.org\r\n[Password]\r\n";
    ASSERT_TRUE(text.startsWith(head));

    // Neither the password nor any plain encoding of it is in the file; the protected form opens
    // again only with this user's key.
    EXPECT_FALSE(text.contains("s3cret"));
    EXPECT_FALSE(text.contains(QByteArray("s3cret-Pa55").toBase64()));
    const QByteArray sealed = QByteArray::fromBase64(lines[11].trimmed());
    EXPECT_EQ(m_protection.unprotect(sealed), QByteArray("s3cret-Pa55"));
    QTemporaryDir otherUser;
    EXPECT_EQ(DataProtection(otherUser.filePath("protect.key")).unprotect(sealed), std::nullopt);
}

TEST_F(SettingsFileTest, FileAndKeyAreReadableOnlyByTheirOwner)
{
    // An older file that others could read is narrowed before anything is written into it.
    QFile old(m_file);
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.close();
    QFile::setPermissions(m_file, QFile::permissions(m_file) | QFile::ReadGroup | QFile::ReadOther);

    ASSERT_TRUE(ConnectionSettingsFile::write(m_file, { 6900, "h", "P", "u", "", "pw" }, m_protection));
    EXPECT_FALSE(QFile::permissions(m_file) & kOthers);
    EXPECT_FALSE(QFile::permissions(m_protection.keyFile()) & kOthers);
}

TEST_F(SettingsFileTest, AKeyThatCannotBeWrittenWholeIsNotLeftHalfWritten)
{
    // The folder is made beforehand so that the size limit, not a missing folder, is what stops
    // the key.
    QDir().mkpath(m_config.filePath("dravik"));
    {
        // The limit has to end with this block, because the second protect call below must be able
        // to write a whole key.
        const testsupport::FileSizeLimit limit(12);
        ASSERT_TRUE(limit.set());
        EXPECT_EQ(m_protection.protect("pw"), std::nullopt);
    }
    // Hidden files are listed too, so a leftover temporary file with a leading dot would also be
    // found.
    EXPECT_EQ(QDir(m_config.filePath("dravik")).entryList(QDir::Files | QDir::Hidden), QStringList());
    // The next run makes a whole key.
    const auto sealed = m_protection.protect("pw");
    ASSERT_TRUE(sealed);
    EXPECT_EQ(m_protection.unprotect(*sealed), QByteArray("pw"));
}

TEST_F(SettingsFileTest, TheLastRunWins)
{
    ASSERT_TRUE(ConnectionSettingsFile::write(m_file, { 6900, "first-host", "P1", "ann", "", "a" }, m_protection));
    ASSERT_TRUE(ConnectionSettingsFile::write(m_file, { 7000, "second", "P2", "bob", "", "" }, m_protection));
    // The whole file is compared, so a tail left from the longer first version would show. An
    // empty password gives an empty line, not a sealed empty value.
    EXPECT_EQ(readAll(m_file),
        QByteArray("[Port]\r\n7000\r\n[Host]\r\nsecond\r\n[Project]\r\nP2\r\n[User]\r\nbob\r\n"
                   "[SMTPServer]\r\n\r\n[Password]\r\n\r\n"));
}

TEST_F(SettingsFileTest, APasswordThatCannotBeProtectedIsLeftOut)
{
    // A key file others may read is not trusted, so the password line stays empty.
    QDir().mkpath(m_config.filePath("dravik"));
    QFile key(m_protection.keyFile());
    ASSERT_TRUE(key.open(QIODevice::WriteOnly));
    key.write(QByteArray(32, 'k'));
    key.close();
    QFile::setPermissions(m_protection.keyFile(), QFile::ReadOwner | QFile::WriteOwner | QFile::ReadOther);

    // Leaving out the password doesn't count as a failure: write still returns true and the other
    // settings are kept.
    ASSERT_TRUE(ConnectionSettingsFile::write(m_file, { 6900, "h", "", "u", "", "s3cret" }, m_protection));
    const QByteArray text = readAll(m_file);
    EXPECT_FALSE(text.contains("s3cret"));
    EXPECT_TRUE(text.endsWith("[Password]\r\n\r\n"));
}

// A plain TEST skips the fixture's SetUp, so the Dvk folder is never made here. write must return
// false without creating it or the file.
TEST(SettingsFile, AMissingWorkingFolderIsSkippedQuietly)
{
    QTemporaryDir work, config;
    const QString file = ConnectionSettingsFile::pathIn(work.path());
    EXPECT_FALSE(
        ConnectionSettingsFile::write(file, { 6900, "h", "", "", "", "" }, DataProtection(config.filePath("k"))));
    EXPECT_FALSE(QFile::exists(file));
}

} // namespace
} // namespace dravik
