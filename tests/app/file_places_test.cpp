// Every file the program writes, given something other than a regular file in its place: a link to a
// file elsewhere, a link to a device, a pipe, a folder. The program's own files are never written
// through a link, a file the user chose may be a link to a regular file, and nothing ever replaces a
// device, a pipe or a folder: each stays as it was, and where the program tells of a failed write, the
// message names the file and why.
#include <gtest/gtest.h>

#include "core/files/ansi_text_file.h"
#include "core/files/attachment_folder.h"
#include "core/files/connection_settings_file.h"
#include "core/files/data_protection.h"
#include "core/files/gzip_file.h"
#include "core/html/html_page.h"
#include "core/files/program_settings.h"
#include "core/prompt.h"
#include "core/model/task_list.h"
#include "core/files/text_store.h"
#include "exchange/plan_export.h"
#include "mail/mail_customize_flow.h"
#include "platform/account/admin_account.h"
#include "platform/registry/registry.h"
#include "richtext/rich_document.h"
#include "serverapi/wire/local_files.h"
#include "serverapi/wire/result_codes.h"
#include "settings/advanced_settings.h"
#include "shell/login_process.h"
#include "shell/print_job.h"
#include "shell/print_loop.h"
#include "shell/view_options.h"
#include "tasklist/column_widths_file.h"
#include "tests/app/program_fixture.h"
#include "tests/platform/env_guard.h"
#include "tests/support/scripted_prompt.h"
#include "tests/support/taken_place.h"
#include "tests/support/temp_dir.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPainter>
#include <QPrinter>
#include <QSettings>
#include <QStandardPaths>
#include <QSysInfo>

#include <unistd.h>

#include <functional>
#include <stdexcept>
#include <string>

namespace dravik {
namespace {

using testsupport::TakenPlace;

// A printout of one page with a line of text on it.
class OnePageJob final : public CPrintJob {
public:
    bool OnPreparePrinting(CPrintInfo&) override { return true; }
    void OnBeginPrinting(QPainter&, CPrintInfo& info) override { info.maxPage = 1; }
    void OnPrint(QPainter& painter, CPrintInfo&) override { painter.drawText(100, 100, QStringLiteral("Plan")); }
};

richtext::RichDocument body()
{
    richtext::RichDocument body;
    body.append(QStringLiteral("Dear $5"), richtext::RichCharFormat());
    body.normalize();
    return body;
}

QString shown(const testsupport::ScriptedPrompt& prompt)
{
    return prompt.texts().join(QLatin1Char('|'));
}

// What a writer that did not write says of it.
enum class Tells {
    Nothing, // the program goes on without the file
    Reason, // to the caller, which names the file to the user
    NameAndReason,
};

struct Writer {
    const char* name;
    std::string fileName;
    bool usersChoice; // a file the user chose, which may be a link to a regular file
    Tells tells;
    // What a link in the file's place leads to: a file of the kind, so that a writer that reads the
    // file before it writes takes it for its own and goes on to the write.
    std::string earlierFile;
    // Writes the file at path; what the user or the caller was told.
    std::function<QString(const QString& path, testsupport::ScriptedPrompt& prompt)> write;
};

const std::string kSomeonesFile = "someone else's file\n";

// The settings of the maker's organization and application name kept under folder, for the life of a
// scope; then under the user's configuration folder again.
class SettingsFolder {
public:
    explicit SettingsFolder(const QString& folder)
    {
        QSettings::setPath(QSettings::defaultFormat(), QSettings::UserScope, folder);
    }
    ~SettingsFolder()
    {
        QSettings::setPath(QSettings::defaultFormat(), QSettings::UserScope,
            QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation));
    }
    SettingsFolder(const SettingsFolder&) = delete;
    SettingsFolder& operator=(const SettingsFolder&) = delete;
};

const QString kSettingsMaker = QStringLiteral("Velmora-tests");
const QString kSettingsProgram = QStringLiteral("file-places");
// Where Qt keeps them under a settings folder, in the program's own format.
const std::string kSettingsFile = "config/Velmora-tests/file-places.conf";

void changeASetting(const QString& settingsFile)
{
    const SettingsFolder folder(QFileInfo(QFileInfo(settingsFile).path()).path());
    ProgramSettings::open(kSettingsMaker, kSettingsProgram).setValue(QStringLiteral("Tip/StartUp"), 0);
}

TEST(FilePlaces, NothingTheProgramWritesLandsWhereItDidNotMeanTo)
{
    apptest::app();
    const testsupport::TempDir attachments;
    AttachmentFolder folder(QString::fromStdString(attachments.path().string()));
    const std::optional<QString> fetched = folder.localPathFor(QStringLiteral("report.doc"));
    ASSERT_TRUE(fetched);
    {
        QFile file(*fetched);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("the attachment");
    }
    const QString packed = *fetched + QStringLiteral(".gz");
    ASSERT_EQ(CompressFileToGz(*fetched, packed, "wb6f"), 1);
    const Writer writers[] = {
        // The program's own files.
        { "response template, at login", "Dvk/resp.tpt", false, Tells::NameAndReason, kSomeonesFile,
            [](const QString& path, testsupport::ScriptedPrompt& prompt) {
                LoginProcess::writeTemplateFiles(
                    QFileInfo(path).path(), QStringLiteral("Response info :\t"), QStringLiteral("Review info : "));
                return shown(prompt);
            } },
        { "review template, at login", "Dvk/revw.tpt", false, Tells::NameAndReason, kSomeonesFile,
            [](const QString& path, testsupport::ScriptedPrompt& prompt) {
                LoginProcess::writeTemplateFiles(
                    QFileInfo(path).path(), QStringLiteral("Response info :\t"), QStringLiteral("Review info : "));
                return shown(prompt);
            } },
        { "view options, at login and at quit", "Dvk/P1set.cfg", false, Tells::Reason, kSomeonesFile,
            [](const QString& path, testsupport::ScriptedPrompt&) {
                QString error;
                ViewOptions().save(path, &error);
                return error;
            } },
        { "column widths of the task list", "Dvk/listwdth.dat", false, Tells::Reason, kSomeonesFile,
            [](const QString& path, testsupport::ScriptedPrompt&) {
                QString error;
                ColumnWidthsFile::save(path, { 0, 1, 2 }, { 111, 122, 133 }, &error);
                return error;
            } },
        { "connection settings, at exit", "Dvk/dvkconfg.con", false, Tells::NameAndReason, kSomeonesFile,
            [](const QString& path, testsupport::ScriptedPrompt& prompt) {
                SaveConnectionSettings(QFileInfo(QFileInfo(path).path()).path());
                return shown(prompt);
            } },
        { "key that seals stored passwords", "config/dravik/protect.key", false, Tells::Nothing, kSomeonesFile,
            [](const QString& path, testsupport::ScriptedPrompt&) {
                DataProtection(path).protect("password");
                return QString();
            } },
        { "registry", "config/dravik/registry", false, Tells::Nothing, "; someone's registry\n",
            [](const QString& path, testsupport::ScriptedPrompt&) {
                const EnvGuard registry("DRAVIK_REGISTRY", QFile::encodeName(path).constData());
                registry::Registry::setString(registry::Root::CurrentUser, "Software\\Velmora\\Test", "Name", "x");
                return QString();
            } },
        { "administrator account setting", "config/dravik/admin-account", false, Tells::NameAndReason,
            "user=admin\npassword=theirs\n",
            [](const QString& path, testsupport::ScriptedPrompt&) {
                const EnvGuard account("DRAVIK_ADMIN_ACCOUNT", QFile::encodeName(path).constData());
                try {
                    platform::saveAdminPassword("changed");
                } catch (const std::runtime_error& refusal) {
                    return QString::fromLocal8Bit(refusal.what());
                }
                return QString();
            } },
        { "program settings, as a setting changes", kSettingsFile, false, Tells::NameAndReason, "[Tip]\nStartUp=1\n",
            [](const QString& path, testsupport::ScriptedPrompt& prompt) {
                changeASetting(path);
                return shown(prompt);
            } },
        { "lock of the program settings, as a setting changes", kSettingsFile + ".lock", false, Tells::NameAndReason,
            "12345\nfile-places\nsomewhere\n",
            [](const QString& path, testsupport::ScriptedPrompt& prompt) {
                changeASetting(path.chopped(5));
                return shown(prompt);
            } },
        { "settings of the Advanced page", "config/Velmora/dvk.conf", false, Tells::NameAndReason,
            "[settings]\nrlimit=5\n",
            [](const QString& path, testsupport::ScriptedPrompt& prompt) {
                const SettingsFolder folder(QFileInfo(QFileInfo(path).path()).path());
                AdvancedSettings::writeLimit(3);
                return shown(prompt);
            } },
        { "attachment downloaded by the module", "attachments/report.doc", false, Tells::Nothing, kSomeonesFile,
            [](const QString& path, testsupport::ScriptedPrompt&) {
                const std::uint8_t bytes[] = { 'n', 'e', 'w' };
                return ombrix::WriteWholeFile(QFile::encodeName(path).toStdString(), bytes) == ombrix::kLinkOk
                    ? QString()
                    : QStringLiteral("not written");
            } },
        { "attachment packed for upload", "attachments/report.doc.gz", false, Tells::Nothing, kSomeonesFile,
            [&](const QString& path, testsupport::ScriptedPrompt&) {
                return CompressFileToGz(*fetched, path, "wb6f") == 1 ? QString() : QStringLiteral("not written");
            } },
        { "attachment unpacked from its download", "attachments/report.doc", false, Tells::Nothing, kSomeonesFile,
            [&](const QString& path, testsupport::ScriptedPrompt&) {
                return DecompressGzFile(packed, path) == 1 ? QString() : QStringLiteral("not written");
            } },
        // Files the user chose.
        { "calendar, risk or resource export", "plan.cal", true, Tells::NameAndReason, kSomeonesFile,
            [](const QString& path, testsupport::ScriptedPrompt& prompt) {
                AnsiTextFile::write(path, QStringLiteral("<CALENDER>\n<ENDCALENDER>\n"));
                return shown(prompt);
            } },
        { "HTML report", "plan.htm", true, Tells::Reason, kSomeonesFile,
            [](const QString& path, testsupport::ScriptedPrompt&) {
                CHtmlPage page;
                page.begin(QStringLiteral("Plan"));
                page.end();
                QString error;
                page.save(path, &error);
                return error;
            } },
        { "mail template export", "welcome.mt1", true, Tells::NameAndReason, kSomeonesFile,
            [](const QString& path, testsupport::ScriptedPrompt& prompt) {
                mail::exportTemplate(0, path, QStringLiteral("Welcome"), body());
                return shown(prompt);
            } },
        { "plan exported to a workbook", "plan.xlsx", true, Tells::Reason, kSomeonesFile,
            [](const QString& path, testsupport::ScriptedPrompt&) {
                QString error;
                CPlanExport::write(path, CTaskList(), &error);
                return error;
            } },
        { "plan printed to a PDF file", "plan.pdf", true, Tells::NameAndReason, kSomeonesFile,
            [](const QString& path, testsupport::ScriptedPrompt& prompt) {
                OnePageJob job;
                QPrinter printer(QPrinter::HighResolution);
                printer.setOutputFormat(QPrinter::PdfFormat);
                printer.setOutputFileName(path);
                CPrintInfo info;
                printWithProgress(nullptr, job, printer, info);
                return shown(prompt);
            } },
        { "attachment saved as", "report.doc", true, Tells::Reason, kSomeonesFile,
            [&](const QString& path, testsupport::ScriptedPrompt&) {
                QString error;
                folder.deliverTo(*fetched, path, &error);
                return error;
            } },
        { "project information saved as a file", "Bridge.doc", true, Tells::Reason, kSomeonesFile,
            [](const QString& path, testsupport::ScriptedPrompt&) {
                QString error;
                TextStore::write(TextFile::ProjectInfoDocument, path, QStringLiteral("{\\rtf1 Bridge}"), &error);
                return error;
            } },
    };
    std::string unavailable; // places this machine would not let the test make
    for (const Writer& writer : writers) {
        for (const TakenPlace::By by : TakenPlace::kAll) {
            const std::string what = std::string(writer.name) + " given " + TakenPlace::name(by);
            SCOPED_TRACE(what);
            testsupport::TempDir dir;
            const QString path = QString::fromStdString(dir.file(writer.fileName).string());
            const TakenPlace place(by, dir.file(writer.fileName), writer.earlierFile);
            if (!place.unavailable().empty()) {
                unavailable = place.unavailable();
                continue;
            }
            testsupport::ScriptedPrompt prompt;
            PromptScope scope{ prompt };
            const QString said = writer.write(path, prompt);
            if (by == TakenPlace::By::LinkToFileElsewhere && writer.usersChoice) {
                EXPECT_EQ(place.changed(TakenPlace::Elsewhere::MayBeWritten), "");
                EXPECT_NE(place.elsewhereBytes(), writer.earlierFile) << "the file the link leads to was not written";
                EXPECT_EQ(said, "");
                continue;
            }
            EXPECT_EQ(place.changed(), "");
            if (writer.tells == Tells::Nothing)
                continue;
            if (writer.tells == Tells::NameAndReason)
                EXPECT_TRUE(said.contains(QDir::toNativeSeparators(path))) << said.toStdString();
            // A program's file read before it is written may be refused by its reader first, for what
            // the link leads to.
            const bool reasonTold = by == TakenPlace::By::Pipe ? said.contains(QLatin1String("a pipe"))
                : by == TakenPlace::By::Folder                 ? said.contains(QLatin1String("a folder"))
                : by == TakenPlace::By::LinkToFileElsewhere
                ? said.contains(QLatin1String("a symbolic link"))
                : said.contains(QLatin1String("a symbolic link")) || said.contains(QLatin1String("a device"));
            EXPECT_TRUE(reasonTold) << said.toStdString();
        }
    }
    if (!unavailable.empty())
        GTEST_SKIP() << "the other places were tried, but " << unavailable;
}

// The program's settings file refused: the user is told once, and the settings of the run hold from
// one open to the next in a file of the program's own, starting from their defaults, never from what
// stands in the refused place.
TEST(FilePlaces, ARunWhoseSettingsFileIsRefusedKeepsItsSettingsElsewhere)
{
    apptest::app();
    const testsupport::TempDir dir;
    const QString path = QString::fromStdString(dir.file(kSettingsFile).string());
    const TakenPlace place(TakenPlace::By::LinkToFileElsewhere, dir.file(kSettingsFile), "[Tip]\nFilePos=7\n");
    testsupport::ScriptedPrompt prompt;
    PromptScope scope{ prompt };

    changeASetting(path);
    const SettingsFolder folder(QString::fromStdString(dir.file("config").string()));
    const QSettings again = ProgramSettings::open(kSettingsMaker, kSettingsProgram);
    EXPECT_EQ(again.value(QStringLiteral("Tip/StartUp")).toString(), QStringLiteral("0"));
    EXPECT_FALSE(again.contains(QStringLiteral("Tip/FilePos")));
    EXPECT_FALSE(again.fileName().startsWith(QString::fromStdString(dir.path().string())))
        << again.fileName().toStdString();
    EXPECT_EQ(place.changed(), "");
    ASSERT_EQ(prompt.texts().size(), 1);
    EXPECT_TRUE(prompt.texts().front().contains(path));
}

// Qt's lock beside the settings, left by a run of this machine that has ended, or by another
// machine's run over half a minute ago (as old as Qt lets a lock it cannot test stand): taken away
// before Qt would wait for it to grow old, and the setting is written. A run of this machine that
// holds it now keeps it. A fresh lock of another machine sharing the folder is that machine's write:
// kept, and this session refuses the settings file by name instead of writing beside it.
TEST(FilePlaces, AStaleLockOfTheSettingsIsTakenAwayBeforeAnyWait)
{
    apptest::app();
    enum class Outcome {
        Taken,
        Kept,
        Refused
    };
    struct Lock {
        const char* whose;
        QByteArray bytes;
        int ageSeconds;
        Outcome outcome;
    };
    const QByteArray here = QSysInfo::machineHostName().toUtf8();
    const QByteArray elsewhere = "another-machine-" + here;
    const QByteArray running = QByteArray::number(qint64(::getpid()));
    const Lock locks[] = {
        { "another machine's, old", running + "\nfile-places\n" + elsewhere + "\n", 120, Outcome::Taken },
        { "another machine's, fresh", running + "\nfile-places\n" + elsewhere + "\n", 0, Outcome::Refused },
        { "an ended run's", "2147483646\nfile-places\n" + here + "\n", 0, Outcome::Taken },
        { "unreadable", "\x01\x02", 0, Outcome::Taken },
        { "a running process's", running + "\nfile-places\n" + here + "\n", 0, Outcome::Kept },
    };
    for (const Lock& lock : locks) {
        SCOPED_TRACE(lock.whose);
        const testsupport::TempDir dir;
        const QString path = QString::fromStdString(dir.file(kSettingsFile).string());
        QDir().mkpath(QFileInfo(path).path());
        QFile file(path + QStringLiteral(".lock"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(lock.bytes);
        file.flush();
        file.setFileTime(QDateTime::currentDateTime().addSecs(-lock.ageSeconds), QFileDevice::FileModificationTime);
        file.close();
        testsupport::ScriptedPrompt prompt;
        PromptScope scope{ prompt };
        const SettingsFolder folder(QString::fromStdString(dir.file("config").string()));
        QSettings settings = ProgramSettings::open(kSettingsMaker, kSettingsProgram);
        EXPECT_EQ(QFile::exists(path + QStringLiteral(".lock")), lock.outcome != Outcome::Taken);
        if (lock.outcome == Outcome::Refused) {
            EXPECT_NE(settings.fileName(), path);
            ASSERT_EQ(prompt.texts().size(), 1);
            EXPECT_TRUE(prompt.texts().front().contains(path + QStringLiteral(".lock"))) << shown(prompt).toStdString();
            EXPECT_TRUE(prompt.texts().front().contains(QString::fromUtf8(elsewhere))) << shown(prompt).toStdString();
            continue;
        }
        EXPECT_EQ(settings.fileName(), path);
        EXPECT_TRUE(prompt.texts().isEmpty()) << shown(prompt).toStdString();
        if (lock.outcome == Outcome::Kept)
            continue;
        settings.setValue(QStringLiteral("Tip/StartUp"), 0);
        settings.sync();
        EXPECT_EQ(settings.status(), QSettings::NoError);
        EXPECT_TRUE(QFile::exists(path));
    }
}

} // namespace
} // namespace dravik
