/*
 * Checks how TipFile hands out tips from a text file: which lines count, how their bytes become
 * text, and how reading wraps round or resumes. Tests write bytes to tips.txt in a temporary
 * folder, open a TipFile on that path and call nextTip(). A position taken with pos() can be
 * passed to a second reader through seek().
 */
#include <gtest/gtest.h>

#include <QDate>
#include <QFile>

#include "shell/tip_file.h"
#include "tests/shell/shell_fixture.h"

namespace {

class TipFileRead : public ::testing::Test {
protected:
    // The local QFile closes when this returns, so the bytes are on disk before a TipFile opens
    // the path. A second call in the same test replaces the file.
    QString write(const QByteArray& text)
    {
        const QString path = QString::fromStdString(m_dir.file("tips.txt").string());
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text);
        return path;
    }
    testsupport::TempDir m_dir;
};

TEST_F(TipFileRead, SkipsCommentsAndIndentedLinesAndGoesRound)
{
    dravik::TipFile tips(write("; comment\nFirst tip\n indented\n\tTabbed\n\nSecond tip\n"));
    ASSERT_TRUE(tips.isOpen());
    EXPECT_EQ(tips.nextTip(), QStringLiteral("First tip"));
    EXPECT_EQ(tips.nextTip(), QStringLiteral("Second tip"));
    EXPECT_EQ(tips.nextTip(), QStringLiteral("First tip"));
    // The stamp is the file's own, written just now.
    EXPECT_TRUE(tips.timeStamp().endsWith(QString::number(QDate::currentDate().year())))
        << tips.timeStamp().toStdString();
}

TEST_F(TipFileRead, TipsInTheCodePageOrInUtf8ReadAsWritten)
{
    const QString tip = QStringLiteral("Caf\u00e9 \u20ac \u201cquoted\u201d");
    // The first bytes are single-byte Windows code page characters and are not valid UTF-8 (0xE9
    // is followed by a blank); the second are the same text in UTF-8.
    for (const QByteArray& bytes : { QByteArray("Caf\xe9 \x80 \x93quoted\x94\n"), (tip + u'\n').toUtf8() }) {
        dravik::TipFile tips(write(bytes));
        EXPECT_EQ(tips.nextTip(), tip) << bytes.toHex().toStdString();
    }
}

TEST_F(TipFileRead, AFileWithoutTipsGivesAnEmptyTipAndEnds)
{
    dravik::TipFile tips(write(";a\n;b\n"));
    EXPECT_EQ(tips.nextTip(), QString());
    // Asking again shows that the search for a tip ends each time instead of going round forever.
    EXPECT_EQ(tips.nextTip(), QString());
}

TEST_F(TipFileRead, ContinuesFromAStoredPosition)
{
    dravik::TipFile first(write("One\nTwo\nThree\n"));
    first.nextTip();
    const qint64 pos = first.pos();
    dravik::TipFile again(QString::fromStdString(m_dir.file("tips.txt").string()));
    ASSERT_TRUE(again.seek(pos));
    EXPECT_EQ(again.nextTip(), QStringLiteral("Two"));
}

TEST_F(TipFileRead, AMissingFileIsNotOpen)
{
    dravik::TipFile tips(QString::fromStdString(m_dir.file("none.txt").string()));
    EXPECT_FALSE(tips.isOpen());
    EXPECT_EQ(tips.nextTip(), QString());
}

} // namespace
