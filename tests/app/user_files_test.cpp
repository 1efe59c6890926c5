// Every kind of file a user picks or names, given a pipe and a folder in its place: each is refused
// at once, and where the user chose it, with a message that names it. A pipe without a writer holds
// an opening of it for good: a watchdog ends such a wait by writing to it, and the case fails.
#include <gtest/gtest.h>

#include "calendar/calendar_import.h"
#include "core/model/open_project.h"
#include "core/files/ansi_text_file.h"
#include "core/files/attachment_folder.h"
#include "core/files/gzip_file.h"
#include "core/prompt.h"
#include "core/session.h"
#include "mail/mail_customize_flow.h"
#include "mail/mail_templates.h"
#include "mail/system_summary.h"
#include "platform/file/user_file.h"
#include "platform/workbook/workbook_reader.h"
#include "resources/import_resource_dlg.h"
#include "risks/import_risk_dlg.h"
#include "shell/proj_mgmt_app.h"
#include "shell/tip_file.h"
#include "shell/view_options.h"
#include "tasklist/column_widths_file.h"
#include "tests/app/program_fixture.h"
#include "tests/platform/env_guard.h"
#include "tests/support/scripted_prompt.h"
#include "tests/support/taken_place.h"
#include "tests/support/temp_dir.h"
#include "tracking/attachment_choice.h"
#include "tracking/report_texts.h"
#include "wizard/calendar_templates.h"
#include "wizard/task_templates.h"
#include "wizard/ui_config_file.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

#include <zlib.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace dravik {
namespace {

// Opens the pipe for writing when the case has not ended in time: a reader waiting on it goes on
// (and reads an end of file), and the case is failed rather than left hanging.
class PipeWatchdog {
public:
    explicit PipeWatchdog(const QString& pipe)
        : m_thread([this, name = QFile::encodeName(pipe)] {
            std::unique_lock lock(m_mutex);
            if (m_done.wait_for(lock, std::chrono::seconds(20), [this] { return m_ended; }))
                return;
            m_released = true;
            const int fd = ::open(name.constData(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
            if (fd >= 0)
                ::close(fd);
        })
    {
    }
    // True when the case waited on the pipe.
    bool stop()
    {
        {
            const std::lock_guard lock(m_mutex);
            m_ended = true;
        }
        m_done.notify_one();
        m_thread.join();
        return m_released;
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_done;
    bool m_ended = false;
    std::atomic<bool> m_released = false;
    std::thread m_thread;
};

struct Outcome {
    bool refused = false;
    QString message; // what the user is told; empty where nothing is said
};

struct Kind {
    const char* name;
    std::string fileName; // what the pipe or the folder is called
    std::function<Outcome(const QString& path, testsupport::ScriptedPrompt& prompt)> read;
    bool told; // the user chose the file and is told why it is refused
};

QString shown(const testsupport::ScriptedPrompt& prompt)
{
    return prompt.texts().join(QLatin1Char('|'));
}

// Start-up with the registry file at path: it ends at once, telling the user about the file.
Outcome startUpWithRegistry(const QString& path, testsupport::ScriptedPrompt& prompt)
{
    const EnvGuard registry("DRAVIK_REGISTRY", QFile::encodeName(path).constData());
    CProjMgmtApp app;
    return Outcome{ !app.InitInstance({}), shown(prompt) };
}

// A downloaded attachment in the attachment folder handed to the place the user chose.
Outcome delivered(const QString& path)
{
    AttachmentFolder folder(QFileInfo(path).path());
    return Outcome{ !folder.deliverTo(path, path + QStringLiteral(".saved")), QString() };
}

// The program folder of a file in its "templates" folder.
QString appDirOf(const QString& templateFile)
{
    return QFileInfo(QFileInfo(templateFile).path()).path() + QLatin1Char('/');
}

// The readers of files the user chooses or the program keeps, each as the part that uses it reads.
const Kind kRiskImport{ "risk file chosen for import", "risks.rsk",
    [](const QString& path, testsupport::ScriptedPrompt& prompt) {
        apptest::app();
        CImportRiskDlg dlg(dravik::session());
        return Outcome{ !dlg.openPath(path), shown(prompt) };
    },
    true };
const Kind kResourceImport{ "resource file chosen for import", "staff.prs",
    [](const QString& path, testsupport::ScriptedPrompt& prompt) {
        apptest::app();
        CImportResourceDlg dlg(0);
        dlg.openFile(path);
        return Outcome{ !prompt.texts().isEmpty(), shown(prompt) };
    },
    true };
const Kind kCalendarImport{ "calendar file", "holidays.cal",
    [](const QString& path, testsupport::ScriptedPrompt& prompt) {
        CalendarImport import(dravik::openProject(), dravik::session());
        return Outcome{ !import.openFile(path), shown(prompt) };
    },
    true };
const Kind kTaskTemplates{ "task template", "templates/plan.tsk",
    [](const QString& path, testsupport::ScriptedPrompt&) {
        QStringList refused;
        const bool none = wizard::readTaskTemplates(appDirOf(path), &refused).isEmpty();
        return Outcome{ none, refused.join(QLatin1Char('|')) };
    },
    false }; // the folder's listing holds only regular files: a pipe or a folder is no template
const Kind kCalendarTemplates{ "calendar template", "templates/calendar.tsw",
    [](const QString& path, testsupport::ScriptedPrompt&) {
        QString refusal;
        const bool none = wizard::readCalendarTemplates(appDirOf(path), &refusal).isEmpty();
        return Outcome{ none, refusal };
    },
    true };

const Kind kAttachment{ "attachment", "report.doc",
    [](const QString& path, testsupport::ScriptedPrompt&) {
        AttachmentChoice choice({}, {});
        QString refusal;
        const bool refused = choice.addFile(path, &refusal) == AttachmentChoice::AddResult::Unusable;
        return Outcome{ refused, refusal };
    },
    true };
// A function, not a constant: its file's name comes from the mail module's own table.
Kind mailTemplate()
{
    return { "mail template (rich text)", std::string("sign") + mail::mailTypeRow(mail::kSignatureRow).extension,
        [](const QString& path, testsupport::ScriptedPrompt& prompt) {
            const QFileInfo info(path);
            const bool refused = !mail::loadTemplateFile(mail::kSignatureRow, info.completeBaseName(), info.path());
            return Outcome{ refused, shown(prompt) };
        },
        true };
}

TEST(UserFiles, APipeOrAFolderInPlaceOfAFileIsRefusedAtOnceByName)
{
    const Kind kinds[] = {
        { "workbook", "plan.xlsx",
            [](const QString& path, testsupport::ScriptedPrompt&) {
                QString error;
                const bool refused = !workbook::workbookKindOf(path, &error, {});
                return Outcome{ refused, platform::UserFile::refusal(path, error) };
            },
            true },
        { "risk, resource or code-page file", "risks.rsk",
            [](const QString& path, testsupport::ScriptedPrompt&) {
                QString refusal;
                return Outcome{ !AnsiTextFile::read(path, &refusal), refusal };
            },
            true },
        kCalendarImport,
        kRiskImport,
        kResourceImport,
        kAttachment,
        { "attachment packed for upload", "packed.doc",
            [](const QString& path, testsupport::ScriptedPrompt&) {
                return Outcome{ CompressFileToGz(path, path + QStringLiteral(".gz"), "wb6f") != 1, QString() };
            },
            false },
        mailTemplate(),
        kTaskTemplates,
        kCalendarTemplates,
        { "response template", "Dvk/resp.tpt",
            [](const QString& path, testsupport::ScriptedPrompt&) {
                return Outcome{ reporttext::readResponseTemplate(path) == QStringLiteral("Response Info : "),
                    QString() };
            },
            false },
        { "tips file", "tips.txt",
            [](const QString& path, testsupport::ScriptedPrompt&) {
                return Outcome{ !TipFile(path).isOpen(), QString() };
            },
            false },
        { "column widths", "Dvk/listwdth.dat",
            [](const QString& path, testsupport::ScriptedPrompt&) {
                return Outcome{ ColumnWidthsFile::readValues(path).isEmpty(), QString() };
            },
            false },
        { "registry at start-up", "config/registry",
            [](const QString& path, testsupport::ScriptedPrompt& prompt) { return startUpWithRegistry(path, prompt); },
            true },
        { "downloaded attachment", "attachments/report.doc",
            [](const QString& path, testsupport::ScriptedPrompt&) { return delivered(path); }, false },
        { "view options", "Dvk/P1set.cfg",
            [](const QString& path, testsupport::ScriptedPrompt&) {
                return Outcome{ !ViewOptions().load(path), QString() };
            },
            false },
        { "installer's user information", "userinfo.txt",
            [](const QString& path, testsupport::ScriptedPrompt&) {
                QString text;
                mail::appendInstallerFile(text, path);
                return Outcome{ text.contains(QLatin1String("User info not taken")), QString() };
            },
            false },
        { "new project's menu configuration", "Project ManagementCfgUI.cfg",
            [](const QString& path, testsupport::ScriptedPrompt&) {
                return Outcome{ !wizard::readUiConfigFile(path), QString() };
            },
            false },
    };
    for (const Kind& kind : kinds) {
        for (const bool pipe : { true, false }) {
            const std::string what = std::string(kind.name) + (pipe ? " given a pipe" : " given a folder");
            testsupport::TempDir dir;
            const QString path = QString::fromStdString(dir.file(kind.fileName).string());
            QDir().mkpath(QFileInfo(path).path());
            if (pipe)
                ASSERT_EQ(::mkfifo(QFile::encodeName(path).constData(), 0600), 0) << what;
            else
                ASSERT_TRUE(QDir().mkpath(path)) << what;
            testsupport::ScriptedPrompt prompt;
            PromptScope scope{ prompt };
            PipeWatchdog watchdog(path);
            const Outcome outcome = kind.read(path, prompt);
            EXPECT_FALSE(watchdog.stop()) << what << ": waited on the opening";
            EXPECT_TRUE(outcome.refused) << what;
            if (kind.told) {
                EXPECT_TRUE(outcome.message.contains(QDir::toNativeSeparators(path)))
                    << what << ": " << outcome.message.toStdString();
                EXPECT_TRUE(outcome.message.contains(pipe ? QLatin1String("a pipe") : QLatin1String("a folder")))
                    << what << ": " << outcome.message.toStdString();
            }
        }
    }
}

// A registry that is a link to a device is named at start-up with what it leads to, as a pipe or a
// folder in its place is, and left as it is.
TEST(UserFiles, ARegistryThatLeadsToADeviceIsNamedAtStartUp)
{
    testsupport::TempDir dir;
    const testsupport::TakenPlace place(testsupport::TakenPlace::By::LinkToDevice, dir.file("config/registry"), "");
    if (!place.unavailable().empty())
        GTEST_SKIP() << place.unavailable();
    const QString path = QString::fromStdString(dir.file("config/registry").string());
    testsupport::ScriptedPrompt prompt;
    PromptScope scope{ prompt };
    const Outcome outcome = startUpWithRegistry(path, prompt);
    EXPECT_TRUE(outcome.refused);
    EXPECT_TRUE(outcome.message.contains(QDir::toNativeSeparators(path))) << outcome.message.toStdString();
    EXPECT_TRUE(outcome.message.contains(QLatin1String("a device"))) << outcome.message.toStdString();
    EXPECT_EQ(place.changed(), "");
}

// A file far larger than any of its kind is refused by its size before it is read: where the user chose
// it, the message names the file and its size. The large files are sparse, so they cost no disk.
TEST(UserFiles, AFileTooLargeForItsKindIsRefusedByNameAndSize)
{
    struct Large {
        Kind kind;
        qint64 size;
        const char* sizeShown; // what the message says of its size; nullptr where nothing is said
    };
    const qint64 kTwoGigabytes = qint64(2) << 30;
    const Large kinds[] = {
        { kCalendarImport, kTwoGigabytes, "2.0 GB" },
        { kRiskImport, kTwoGigabytes, "2.0 GB" },
        { kResourceImport, kTwoGigabytes, "2.0 GB" },
        { kTaskTemplates, kTwoGigabytes, "2.0 GB" },
        { kCalendarTemplates, kTwoGigabytes, "2.0 GB" },
        { mailTemplate(), kTwoGigabytes, "2.0 GB" },
        { kAttachment, kTwoGigabytes, "2.0 GB" },
        { { "attachment grown since it was chosen, packed for upload", "packed-report.doc",
              [](const QString& path, testsupport::ScriptedPrompt&) {
                  AttachmentFolder folder(QFileInfo(path).path() + QStringLiteral("/attachments"));
                  QString why;
                  const bool refused = !folder.packForUpload(path, &why);
                  return Outcome{ refused, platform::UserFile::refusal(path, why) };
              },
              true },
            kTwoGigabytes, "2.0 GB" },
        { { "downloaded attachment", "attachments/report.doc",
              [](const QString& path, testsupport::ScriptedPrompt&) { return delivered(path); }, false },
            qint64(300) << 20, nullptr },
        { { "registry at start-up", "config/registry",
              [](const QString& path, testsupport::ScriptedPrompt& prompt) {
                  return startUpWithRegistry(path, prompt);
              },
              true },
            qint64(17) << 20, "17.0 MB" },
    };
    for (const Large& large : kinds) {
        SCOPED_TRACE(large.kind.name);
        testsupport::TempDir dir;
        const QString path = QString::fromStdString(dir.file(large.kind.fileName).string());
        QDir().mkpath(QFileInfo(path).path());
        {
            QFile file(path);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write("<CALENDER>\n");
        }
        ASSERT_EQ(::truncate(QFile::encodeName(path).constData(), off_t(large.size)), 0);
        testsupport::ScriptedPrompt prompt;
        PromptScope scope{ prompt };
        const Outcome outcome = large.kind.read(path, prompt);
        EXPECT_TRUE(outcome.refused);
        if (large.sizeShown) {
            EXPECT_TRUE(outcome.message.contains(QDir::toNativeSeparators(path))) << outcome.message.toStdString();
            EXPECT_TRUE(outcome.message.contains(QLatin1String(large.sizeShown))) << outcome.message.toStdString();
        }
    }
}

// A packed download of a few hundred kilobytes that unpacks to more than a downloaded attachment may
// hold is not unpacked, and leaves nothing half-written behind.
TEST(UserFiles, ADownloadThatUnpacksPastItsLimitIsRefused)
{
    testsupport::TempDir dir;
    AttachmentFolder folder(QString::fromStdString(dir.file("attachments").string()));
    const QString packed = folder.path() + QStringLiteral("/zeros.bin.gz");
    gzFile out = gzopen(QFile::encodeName(packed).constData(), "wb1");
    ASSERT_NE(out, nullptr);
    const QByteArray block(1 << 20, '\0');
    for (qint64 written = 0; written <= AttachmentFolder::kMaxDownloadBytes; written += block.size())
        ASSERT_EQ(gzwrite(out, block.constData(), unsigned(block.size())), block.size());
    ASSERT_EQ(gzclose(out), Z_OK);
    EXPECT_EQ(folder.unpackDownload(packed), std::nullopt);
    EXPECT_FALSE(QFileInfo::exists(folder.path() + QStringLiteral("/zeros.bin")));
}

} // namespace
} // namespace dravik
