// The one store of the program's 8-bit exchange files: bytes as the server keeps them, the user asked
// before a character is lost, and a write that fails leaves the old file whole.
#include <gtest/gtest.h>

#include <QFile>

#include <csignal>
#include <sys/resource.h>

#include "core/files/ansi_text_file.h"
#include "core/text/code_page_check.h"
#include "core/prompt.h"
#include "tests/support/scripted_prompt.h"
#include "tests/support/temp_dir.h"

namespace {

using dravik::AnsiTextFile;
using dravik::PromptAnswer;
using Outcome = dravik::AnsiTextFile::WriteOutcome;

// Reads the raw bytes without going through AnsiTextFile, so its decoding cannot hide an encoding
// error. The marker text keeps an unreadable file from passing as an empty one.
QByteArray Bytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

class AnsiTextFileTest : public testing::Test {
protected:
    QString Path(const char* name) const { return QString::fromStdString(dir.file(name).string()); }

    testsupport::TempDir dir;
    testsupport::ScriptedPrompt prompt;
    // Declared after prompt because it refers to it: members are destroyed in reverse order, so
    // the scope ends while the prompt still exists.
    dravik::PromptScope scope{ prompt };
};

TEST_F(AnsiTextFileTest, KeepsTheServersBytesAndReadsUpToAZero)
{
    const QString path = Path("p.rsk");
    // Both special characters must take one byte each: the accented e becomes E9 and the euro sign
    // 80, where UTF-8 would need two and three bytes.
    const QString text = QStringLiteral("<1,Caf\u00E9 \u20AC>\r\n");
    ASSERT_EQ(AnsiTextFile::write(path, text), Outcome::Written);
    EXPECT_EQ(Bytes(path), QByteArray("<1,Caf\xE9 \x80>\r\n"));
    EXPECT_EQ(AnsiTextFile::read(path), text);

    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::Append));
    // The length is given because the data starts with a zero byte, at which a plain C string
    // would end. Reading must then stop before "tail".
    file.write(QByteArray("\0tail", 5));
    file.close();
    EXPECT_EQ(AnsiTextFile::read(path), text);
    EXPECT_EQ(AnsiTextFile::read(Path("missing.rsk")), std::nullopt);
    EXPECT_TRUE(prompt.messages().empty());
}

TEST_F(AnsiTextFileTest, CharactersTheFileCannotHoldAreNamedFirst)
{
    const QString path = Path("Demo.cal");
    ASSERT_EQ(AnsiTextFile::write(path, QStringLiteral("old\n")), Outcome::Written);
    const QString text = QStringLiteral("<CALENDER>\n<12,25,\u015Awi\u0119to>\n");

    // The answer is set before the write that asks for it. Declining must leave the old bytes in
    // place.
    prompt.answer(PromptAnswer::No);
    EXPECT_EQ(AnsiTextFile::write(path, text), Outcome::Declined);
    EXPECT_EQ(Bytes(path), QByteArray("old\n"));
    ASSERT_EQ(prompt.messages().size(), 1u);
    EXPECT_EQ(prompt.messages()[0].defaultAnswer, PromptAnswer::No);
    // The message gives the file name without its folder, the line counted from 1, and the
    // characters that would be lost; the holiday is on the second line.
    EXPECT_TRUE(prompt.messages()[0].text.contains(QStringLiteral("File \"Demo.cal\", line 2: \u015A \u0119")))
        << prompt.messages()[0].text.toStdString();

    // Accepting the loss writes the file with a question mark for each character it cannot hold.
    prompt.answer(PromptAnswer::Yes);
    EXPECT_EQ(AnsiTextFile::write(path, text), Outcome::Written);
    EXPECT_EQ(Bytes(path), QByteArray("<CALENDER>\n<12,25,?wi?to>\n"));
}

// A write cut short half-way (here by the file size limit, as a full disk would) must not leave a
// broken file where the good one was.
TEST_F(AnsiTextFileTest, AFailedWriteLeavesTheOldFileWhole)
{
    const QString path = Path("Demo.rsk");
    const QByteArray old = QByteArray("<RISK_DB>\n<ENDRISK_DB>\n");
    ASSERT_EQ(AnsiTextFile::write(path, QString::fromLatin1(old)), Outcome::Written);

    rlimit saved{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    // Only the soft limit is lowered, since an ordinary process could not raise a lowered hard
    // limit again. The 100000 characters written below go well past 4096 bytes.
    rlimit small = saved;
    small.rlim_cur = 4096;
    // By default this signal ends the process when a write passes the limit; ignored, it lets the
    // write return an error that the code under test can handle.
    const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    const Outcome outcome = AnsiTextFile::write(path, QString(100000, u'x'));
    // The limit and handler are restored before the checks, so a failing check cannot leave the
    // test early with the small limit still in force.
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, previousHandler);

    EXPECT_EQ(outcome, Outcome::Failed);
    EXPECT_EQ(Bytes(path), old);
    ASSERT_EQ(prompt.messages().size(), 1u);
    EXPECT_TRUE(prompt.messages()[0].text.startsWith(QStringLiteral("Could not write the file '")))
        << prompt.messages()[0].text.toStdString();
}

// Here the file cannot even be created, unlike the write cut short above; the outcome is the same
// and the user is told once.
TEST_F(AnsiTextFileTest, AFolderThatIsNotThereIsTold)
{
    EXPECT_EQ(AnsiTextFile::write(QStringLiteral("/nonexistent-folder/x.prs"), QStringLiteral("x")), Outcome::Failed);
    EXPECT_EQ(prompt.messages().size(), 1u);
}

} // namespace
