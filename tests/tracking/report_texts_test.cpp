/*
 * Checks the pure text functions behind the report windows: line ends for display, the response
 * template read from bytes or a file, and the subject and body of mails. No window or server is
 * involved; only the template file needs a temporary folder.
 */
#include <gtest/gtest.h>

#include "tests/support/temp_dir.h"
#include "tracking/report_texts.h"

#include <QFile>

namespace {

using namespace dravik::reporttext;

TEST(ReportTexts, ServerTextsGetCarriageReturnsAndTwoLineEnds)
{
    EXPECT_EQ(prepareForDisplay(QStringLiteral("one\ntwo")), QStringLiteral("one\r\ntwo\r\n\r\n"));
    EXPECT_EQ(prepareForDisplay(QString()), QStringLiteral("\r\n\r\n"));
    // The view drops the carriage returns again but keeps the two added line ends.
    EXPECT_EQ(viewText(prepareForDisplay(QStringLiteral("one\ntwo"))), QStringLiteral("one\ntwo\n\n"));
}

TEST(ReportTexts, ResponseTemplateIsCutAfterItsLimitAndNulBreaksALine)
{
    struct Case {
        QByteArray bytes;
        QString text;
    };
    // Exactly at the limit: this text comes through whole, and the same text with one more byte
    // loses that byte.
    const QByteArray longest(49999, 'a');
    // The NUL row gives its length, because a plain literal would end at the NUL.
    const Case cases[] = {
        { longest + "b", QString::fromLatin1(longest) },
        { longest, QString::fromLatin1(longest) },
        { QByteArray("one\0two", 7), QStringLiteral("one\ntwo") },
        { "a\r\r\nb\r\nc", QStringLiteral("a\nb\nc") }, // written by an edit control through a text-mode file
        { "", QString() },
    };
    for (const Case& c : cases)
        EXPECT_EQ(responseTemplateFromBytes(c.bytes), c.text) << c.bytes.left(20).toStdString();

    testsupport::TempDir dir;
    const QString path = QString::fromStdString(dir.file("resp.tpt").string());
    // The file does not exist yet, so the default text is returned.
    EXPECT_EQ(readResponseTemplate(path), QStringLiteral("Response Info : "));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("Done:\nNext:");
    file.close();
    EXPECT_EQ(readResponseTemplate(path), QStringLiteral("Done:\nNext:"));
}

TEST(ReportTexts, MailOfTheReportAndOfTheStatusChange)
{
    // The "%1" in the task name must come out unchanged; filling placeholders one after another
    // could replace it with a later value.
    const MailDraft report = reportMail(
        QStringLiteral("prj"), QStringLiteral("12"), QStringLiteral("Build %1"), QStringLiteral("text"), true);
    EXPECT_EQ(report.subject, QStringLiteral("The task details for task 12"));
    EXPECT_EQ(report.body,
        QStringLiteral("Project Name : prj\r\nTask id : 12\r\nTask name : Build %1\r\n\r\nReport :\r\ntext"));
    EXPECT_EQ(reportMail(QStringLiteral("prj"), QStringLiteral("12"), QString(), QString(), false).subject,
        QStringLiteral("The task review for task 12"));
    // With neither task id nor name, both lines are left out of the body and the subject changes.
    const MailDraft change = reportMail(QStringLiteral("prj"), QString(), QString(), QStringLiteral("comment"), true);
    EXPECT_EQ(change.subject, QStringLiteral("Modified task details"));
    EXPECT_EQ(change.body, QStringLiteral("Project Name : prj\r\nReport :\r\ncomment"));
}

} // namespace
