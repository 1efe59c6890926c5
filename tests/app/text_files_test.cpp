// Every text file the program writes and reads: what one part writes, the part that reads it reads
// as it was written, in the encoding the store states for the file; and a write that fails part-way
// leaves the file that was there byte for byte and tells the user why.
#include <gtest/gtest.h>

#include "core/files/ansi_text_file.h"
#include "core/files/attachment_folder.h"
#include "core/files/connection_settings_file.h"
#include "core/html/html_page.h"
#include "core/prompt.h"
#include "core/model/task_list.h"
#include "core/files/text_store.h"
#include "exchange/plan_export.h"
#include "mail/mail_customize_flow.h"
#include "mail/mail_templates.h"
#include "richtext/rich_document.h"
#include "shell/login_process.h"
#include "shell/view_options.h"
#include "tasklist/column_widths_file.h"
#include "tests/support/file_size_limit.h"
#include "tests/support/scripted_prompt.h"
#include "tests/support/temp_dir.h"
#include "tracking/report_texts.h"
#include "wizard/calendar_templates.h"
#include "wizard/task_templates.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <functional>
#include <optional>

namespace dravik {
namespace {

// The accented letters take one byte in a Western code page and two in UTF-8, and the euro sign
// has no place in Latin-1, so a wrong choice among the three changes the text or its bytes.
const QString kFrench = QStringLiteral("R\u00e9ponse: co\u00fbt \u20ac ok");
// Every non-ASCII character here lies outside Latin-1 and takes three bytes in UTF-8.
const QString kPunctuation = QStringLiteral("\u20ac \u2013 \u201c \u201d");

// A file that cannot be opened yields a marker, not an empty array, so a missing file shows up in
// a failed comparison as something other than an empty one.
QByteArray bytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

// Creates the parent folders first, so callers can pass names such as templates/plan.tsk. The
// ASSERT macros need a void function and leave only this helper, not the test that called it. The
// file is closed, and so flushed, on return.
void put(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    ASSERT_EQ(file.write(bytes), bytes.size());
}

// The smallest body a mail template export can be given. It is plain ASCII, so the non-ASCII bytes
// in an exported file come from the subject under test.
richtext::RichDocument body()
{
    richtext::RichDocument body;
    body.append(QStringLiteral("Dear $5"), richtext::RichCharFormat());
    body.normalize();
    return body;
}

// One text file: how the program writes a text into it (or how an installed one comes to be, for
// the files the program only reads) and how the part that uses it reads the text back.
struct TextFileCase {
    const char* name;
    // Selects the encoding in which the raw bytes of the file are checked.
    TextFile kind;
    // Relative to the temporary folder. A folder part matters, because some cases work out the
    // folder they pass on from the full path.
    const char* fileName;
    std::function<void(const QString& path, const QString& text)> write;
    // Returns a marker text when the reader gives nothing, so a refusal fails the comparison
    // instead of dereferencing an empty result.
    std::function<QString(const QString& path)> read;
};

// The round trip alone would pass if writer and reader shared the same wrong encoding, so the raw
// bytes are compared as well. The prompt must stay silent, since a lossless write has nothing to
// tell the user.
TEST(TextFiles, EachFileReadsBackWhatWasWrittenInItsOneEncoding)
{
    const TextFileCase cases[] = {
        { "response template: written at login and by Options > Templates, read by Modify Status",
            TextFile::ResponseTemplate, "Dvk/resp.tpt",
            [](const QString& path, const QString& text) {
                // The writer takes a folder and picks the file name itself, so the name in this
                // case has to match the one it uses.
                LoginProcess::writeTemplateFiles(QFileInfo(path).path(), text, QStringLiteral(" "));
            },
            [](const QString& path) { return reporttext::readResponseTemplate(path); } },
        { "calendar, risk and resource file: exported, then imported", TextFile::CodePageExchange, "plan.cal",
            [](const QString& path, const QString& text) { AnsiTextFile::write(path, text); },
            [](const QString& path) { return AnsiTextFile::read(path).value_or(QStringLiteral("<refused>")); } },
        { "mail template subject: exported, then loaded", TextFile::MailTemplate, "welcome.mt1",
            [](const QString& path, const QString& text) { mail::exportTemplate(0, path, text, body()); },
            [](const QString& path) {
                // The loader wants the name without its extension and the folder apart:
                // welcome.mt1 becomes "welcome" plus the temporary folder.
                const QFileInfo info(path);
                const auto loaded = mail::loadTemplateFile(0, info.completeBaseName(), info.path());
                return loaded && loaded->subject ? *loaded->subject : QStringLiteral("<refused>");
            } },
        { "task template: installed, read by the wizard", TextFile::TaskTemplate, "templates/plan.tsk",
            [](const QString& path, const QString& text) {
                // The test encodes this file itself, so the byte check holds by construction and
                // the reader is what is really tested. The text is the first line, which comes
                // back as the title; a task line follows it.
                put(path, TextStore::encode(TextFile::TaskTemplate, text + QStringLiteral("\n<1,Build,2,1,0,>\n")));
            },
            [](const QString& path) {
                // Two steps up: from templates/plan.tsk to templates, then to the folder above it,
                // with the trailing slash the reader is given.
                const QString appDir = QFileInfo(QFileInfo(path).path()).path() + QLatin1Char('/');
                const QList<wizard::TaskTemplate> list = wizard::readTaskTemplates(appDir);
                return list.isEmpty() ? QStringLiteral("<refused>") : list.first().title;
            } },
        { "calendar template: installed, read by the wizard", TextFile::CalendarTemplate, "templates/calendar.tsw",
            [](const QString& path, const QString& text) {
                put(path,
                    TextStore::encode(TextFile::CalendarTemplate,
                        QStringLiteral("1\n<NAME>\n") + text + QStringLiteral("\n<ENDNAME>\n<CALENDER>\n<->\n")));
            },
            [](const QString& path) {
                const QString appDir = QFileInfo(QFileInfo(path).path()).path() + QLatin1Char('/');
                const QList<wizard::CalendarTemplate> list = wizard::readCalendarTemplates(appDir);
                return list.isEmpty() ? QStringLiteral("<refused>") : list.first().name;
            } },
    };
    for (const TextFileCase& c : cases) {
        for (const QString& text : { kFrench, kPunctuation }) {
            SCOPED_TRACE(std::string(c.name) + ": " + text.toStdString());
            // A new folder for each text, so a file left by the previous round cannot satisfy the
            // read.
            testsupport::TempDir dir;
            testsupport::ScriptedPrompt prompt;
            // Declared after the prompt it refers to, so it is destroyed first.
            PromptScope scope{ prompt };
            const QString path = QString::fromStdString(dir.file(c.fileName).string());
            QDir().mkpath(QFileInfo(path).path());
            c.write(path, text);
            EXPECT_EQ(c.read(path), text);
            // Contains rather than equals, because several formats put markers or a body around
            // the text.
            EXPECT_TRUE(bytes(path).contains(TextStore::encode(c.kind, text)))
                << "not in the file's encoding: " << bytes(path).toHex().toStdString();
            EXPECT_TRUE(prompt.texts().isEmpty()) << prompt.texts().join(u'|').toStdString();
        }
    }
}

TEST(TextFiles, FilesAnEarlierBuildWroteInUtf8StillReadAsWritten)
{
    testsupport::TempDir dir;
    testsupport::ScriptedPrompt prompt;
    PromptScope scope{ prompt };
    const QString response = QString::fromStdString(dir.file("resp.tpt").string());
    put(response, kFrench.toUtf8());
    EXPECT_EQ(reporttext::readResponseTemplate(response), kFrench);

    // Cut by the view's limit inside a character, the rest still reads as UTF-8.
    put(response, QByteArray(49998, 'a') + kFrench.toUtf8());
    // The letters and the R fill 49,999 bytes, and the two bytes of the accented e are numbers
    // 50,000 and 50,001. A cut between them leaves a lone lead byte, which has to be dropped
    // without the whole text being taken for another encoding.
    EXPECT_EQ(reporttext::readResponseTemplate(response), QString(49998, u'a') + QStringLiteral("R"));

    const QString folder = QString::fromStdString(dir.path().string());
    // The subject is the first line after the "$$ " mark, which must not come back as part of it;
    // the RTF body follows.
    put(folder + QStringLiteral("/old.mt1"), "$$ " + kPunctuation.toUtf8() + "\n{\\rtf1 x}");
    const auto loaded = mail::loadTemplateFile(0, QStringLiteral("old"), folder);
    ASSERT_TRUE(loaded && loaded->subject);
    EXPECT_EQ(*loaded->subject, kPunctuation);
}

struct WriterCase {
    const char* name;
    const char* fileName;
    // Writes a file of well over the limit; false when the writer reports the failure itself, with
    // what it said in told (or through the prompt).
    std::function<bool(const QString& path, QString* told)> write;
};

// Each writer runs over an existing file under a tiny file size limit. Afterwards the old bytes,
// the reported reason and the folder's contents are checked.
TEST(TextFiles, AWriteThatFailsPartWayLeavesTheOldFileWholeAndSaysWhy)
{
    // Small enough that the writes fail in the file's buffer, where only a flush shows it.
    const QString text = QStringLiteral("<CALENDER>\n<YEARLY>\n<1,1,R\u00e9veillon>\n<ENDYEARLY>\n") + kFrench;
    // An attachment fetched into its folder before any limit applies, to be saved where the user chose.
    const testsupport::TempDir attachments;
    AttachmentFolder folder(QString::fromStdString(attachments.path().string()));
    const std::optional<QString> fetched = folder.localPathFor(QStringLiteral("report.doc"));
    // The writer cases below dereference this path, so the test stops here if there is none.
    ASSERT_TRUE(fetched);
    put(*fetched, QByteArray(4096, 'a'));
    const WriterCase cases[] = {
        { "response template", "resp.tpt",
            [&](const QString& path, QString*) {
                LoginProcess::writeTemplateFiles(QFileInfo(path).path(), text, QStringLiteral(" "));
                // This writer's result is not used, so returning true leaves the prompt as the
                // only place where the failure can be reported.
                return true;
            } },
        { "calendar, risk or resource export", "plan.cal",
            [&](const QString& path, QString*) {
                return AnsiTextFile::write(path, text) == AnsiTextFile::WriteOutcome::Written;
            } },
        { "HTML page", "plan.htm",
            [&](const QString& path, QString* told) {
                CHtmlPage page;
                page.begin(text);
                page.end();
                return page.save(path, told);
            } },
        { "mail template", "welcome.mt1",
            [&](const QString& path, QString*) { return mail::exportTemplate(0, path, text, body()); } },
        { "column widths", "listwdth.dat",
            [](const QString& path, QString* told) {
                return ColumnWidthsFile::save(path, { 0, 1, 2 }, { 111, 122, 133 }, told);
            } },
        { "view options", "P1set.cfg",
            [](const QString& path, QString* told) { return ViewOptions().save(path, told); } },
        { "plan exported to a workbook", "plan.xlsx",
            [](const QString& path, QString* told) { return CPlanExport::write(path, CTaskList(), told); } },
        { "attachment saved as", "report.doc",
            [&](const QString& path, QString* told) { return folder.deliverTo(*fetched, path, told); } },
        { "connection settings, at exit", "Dvk/dvkconfg.con",
            [](const QString& path, QString*) {
                // Takes the folder above Dvk, hence two steps up from the file.
                SaveConnectionSettings(QFileInfo(QFileInfo(path).path()).path());
                return true;
            } },
    };
    // Nine bytes, below the limit of 12, so a writer that truncated or overwrote the file in place
    // would leave different content.
    const QByteArray old("old file\n");
    for (const WriterCase& c : cases) {
        SCOPED_TRACE(c.name);
        testsupport::TempDir dir;
        testsupport::ScriptedPrompt prompt;
        PromptScope scope{ prompt };
        const QString path = QString::fromStdString(dir.file(c.fileName).string());
        put(path, old);
        QString told;
        bool written = false;
        {
            // The limit lives only in this block, so it covers the write alone and not the setup
            // before it or the checks after it.
            const testsupport::FileSizeLimit limit(12);
            ASSERT_TRUE(limit.set());
            written = c.write(path, &told);
        }
        // Fails only if the writer claims success and both channels are silent; the reason itself
        // is checked below.
        EXPECT_FALSE(written && told.isEmpty() && prompt.texts().isEmpty()) << "the failure was not reported";
        EXPECT_EQ(bytes(path), old);
        const QString said = told + prompt.texts().join(u'|');
        // This is the system's own wording for the size limit error, so a general "could not save"
        // message is not enough.
        EXPECT_TRUE(said.contains(QStringLiteral("File too large"))) << said.toStdString();
        const QStringList left
            = QDir(QString::fromStdString(dir.path().string())).entryList(QDir::Files | QDir::Hidden);
        // Matches the target's name followed by a dot: plan.cal itself passes, while plan.cal.x
        // would be reported.
        EXPECT_TRUE(left.filter(QLatin1String(c.fileName) + QLatin1Char('.')).isEmpty())
            << "a temporary file was left behind: " << left.join(u' ').toStdString();
    }
}

} // namespace
} // namespace dravik
