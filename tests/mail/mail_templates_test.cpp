/*
 * Checks the functions behind mail templates: joining a subject and body into one text and
 * splitting it again, deciding which macros a template row offers, and naming, writing and listing
 * template files. The subject travels in a first line that starts with $$, and the same form is
 * what a written file contains.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include "mail/mail_templates.h"
#include "tests/support/temp_dir.h"

namespace dravik::mail {
namespace {

TEST(MailTemplates, SplitTable)
{
    struct Case {
        const char* text;
        std::optional<QString> subject;
        const char* body;
    };
    // An empty subject and no subject are different results. The marker followed by a line feed
    // gives an empty subject, while a marker without a line feed is no subject line at all, so the
    // whole text stays in the body.
    const Case cases[] = {
        { "$$ Welcome\n<B>Hi</B>", QStringLiteral("Welcome"), "<B>Hi</B>" },
        { "$$Welcome\nBody", QStringLiteral("Welcome"), "Body" },
        { "$$ \n", QString(), "" },
        { "$$ no line feed", std::nullopt, "$$ no line feed" },
        { "<B>plain</B>", std::nullopt, "<B>plain</B>" },
    };
    for (const Case& k : cases) {
        const SplitTemplate s = splitTemplateText(QString::fromLatin1(k.text));
        EXPECT_EQ(s.subject, k.subject) << k.text;
        EXPECT_EQ(s.body, QString::fromLatin1(k.body)) << k.text;
    }
    EXPECT_EQ(MailTemplateText(QString(), QString()), QStringLiteral("$$ \n"));
}

TEST(MailTemplates, MacrosPerType)
{
    // Rows 0 and 2 have macros the others lack: $E belongs to row 0, and $8 to row 2.
    EXPECT_FALSE(macroEnabled(0, "$3"));
    EXPECT_TRUE(macroEnabled(0, "$E"));
    EXPECT_TRUE(macroEnabled(2, "$3"));
    EXPECT_TRUE(macroEnabled(2, "$8"));
    EXPECT_FALSE(macroEnabled(2, "$E"));
    for (int row : { 1, 3, 4, 5, 6 }) {
        EXPECT_TRUE(macroEnabled(row, "$B")) << row;
        EXPECT_FALSE(macroEnabled(row, "$8")) << row;
        EXPECT_FALSE(macroEnabled(row, "$E")) << row;
    }
    for (int row : { -1, kSeparatorRow, kSignatureRow })
        for (const MacroCommand& m : macroCommands())
            EXPECT_FALSE(macroEnabled(row, m.code)) << row << m.text;
}

TEST(MailTemplates, ExportGetsTheExtensionOnce)
{
    // The extension is compared without regard to case, so MAIL.MT1 is returned unchanged.
    EXPECT_EQ(exportFilePath(QStringLiteral("/t/mail.mt1"), QStringLiteral(".mt1")), QStringLiteral("/t/mail.mt1"));
    EXPECT_EQ(exportFilePath(QStringLiteral("/t/MAIL.MT1"), QStringLiteral(".mt1")), QStringLiteral("/t/MAIL.MT1"));
    EXPECT_EQ(exportFilePath(QStringLiteral("/t/welcome"), QStringLiteral(".sig")), QStringLiteral("/t/welcome.sig"));
}

TEST(MailTemplates, FilesAreListedWithoutTheirExtensionAndWritesAreChecked)
{
    testsupport::TempDir dir;
    const QString folder = QString::fromStdString(dir.path().string());
    EXPECT_TRUE(writeTemplateFile(folder + "/a.mt1", QStringLiteral("Hi"), "{\\rtf1 x}"));
    // Only the last extension is taken off, so this file is listed as b.mt1.
    EXPECT_TRUE(writeTemplateFile(folder + "/b.mt1.mt1", QStringLiteral("Hi"), "{\\rtf1 y}"));
    EXPECT_TRUE(writeTemplateFile(folder + "/c.mt2", QStringLiteral("Hi"), "{\\rtf1 z}"));
    QStringList names = templateFileNames(folder, QStringLiteral(".mt1"));
    // Sorted first, so the check does not depend on the order in which the folder is read.
    names.sort();
    EXPECT_EQ(names, (QStringList{ "a", "b.mt1" }));
    QFile f(folder + "/a.mt1");
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("$$ Hi\n{\\rtf1 x}"));
    // The folder was never created, so the file cannot be opened and the function returns false.
    EXPECT_FALSE(writeTemplateFile(folder + "/missing/x.mt1", QStringLiteral("Hi"), "x"));
}

} // namespace
} // namespace dravik::mail
