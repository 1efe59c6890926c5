/*
 * Takes a stored calendar out to a file and back, comparing the bytes on both sides, and covers
 * the ways an import or export is turned down. The tests set the project's calendar record through
 * stored() before a call and read it again afterwards. CalendarExchange runs a whole command, with
 * hooks standing in for the file choice, the import dialog and the editor. CalendarImport does the
 * work inside that dialog: openFile has to accept a file before import can store it.
 */
#include "calendar/calendar_exchange.h"
#include "calendar/calendar_import.h"
#include "core/model/open_project.h"
#include "core/files/ansi_text_file.h"
#include "core/session.h"
#include "core/model/work_calendar.h"
#include "tests/support/temp_dir.h"

#include "calendar_fixture.h"

#include <QFile>
#include <QSignalSpy>

namespace dravik {
namespace {

// Held as UTF-8, as in the record, so each accented letter takes two bytes here and one in the
// file. A hex escape runs on while hex digits follow, so a letter from a to f right after one
// would change the byte.
const char* const kCalendar = "<CALENDER>\n<YEARLY>\n<12,25,Christmas, \xc3\xa9t\xc3\xa9>\n<ENDYEARLY>\n<MONTHLY>\n"
                              "<1,1,0,1,0,0,0,Sun>\n<ENDMONTHLY>\n<OTHER>\n<3,5,2002,Fair>\n<ENDOTHER>\n"
                              "<ENDCALENDER>\n";

class CalendarFilesTest : public calendartest::CalendarFixture {
protected:
    // Writes the bytes unconverted, so each test settles encoding and line ends itself. The QFile
    // closes on return, before the path is used.
    QString writeFile(const QString& name, const QByteArray& bytes)
    {
        const QString path = dir() + u'/' + name;
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return path;
    }
    static QByteArray bytes(const QString& path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    QString dir() const { return QString::fromStdString(m_dir.path().string()); }

    testsupport::TempDir m_dir;
};

TEST_F(CalendarFilesTest, AnExportedCalendarImportsAsTheSameBytes)
{
    stored() = kCalendar;
    const QString path = dir() + QStringLiteral("/P1.cal");
    QString offered;
    CalendarExchange::Hooks hooks;
    hooks.chooseExportPath = [&](const QString& name) {
        offered = name;
        return path;
    };
    CalendarExchange::exportCalendar(hooks, dravik::session());
    EXPECT_EQ(offered, QStringLiteral("P1.cal"));
    const QByteArray file = bytes(path);
    EXPECT_TRUE(file.contains("Christmas, \xe9t\xe9")); // Windows-1252 in the file

    // Emptied so that the calendar found at the end can only have come from the import.
    stored() = "";
    CalendarImport import(dravik::openProject(), dravik::session());
    ASSERT_TRUE(import.openFile(path));
    // The week flags 1,0,1,0,0,0 of weekday 1 are shown as Sunday with weeks 1 and 3.
    const CalendarImport::Preview expected{ { "December, 25" }, { "Sunday's - 1,3,weeks" }, { "March, 5, 2002" } };
    EXPECT_EQ(import.currentPreview(), expected);
    ASSERT_TRUE(import.import());
    EXPECT_EQ(stored(), kCalendar);
    EXPECT_EQ(m_state.writes.back().writeIn, 1);

    stored() = kCalendar;
    const QString again = dir() + QStringLiteral("/again.cal");
    hooks.chooseExportPath = [&](const QString&) { return again; };
    CalendarExchange::exportCalendar(hooks, dravik::session());
    EXPECT_EQ(bytes(again), file);
}

// The working calendar and the windows follow an import at once, whether or not the editor that
// opens next is kept or cancelled.
TEST_F(CalendarFilesTest, AnImportReloadsTheWorkingCalendarEvenWhenTheEditorIsCancelled)
{
    // The file has Windows line ends, while the stored record must have plain line feeds.
    const QString path = writeFile(QStringLiteral("crlf.cal"),
        "<CALENDER>\r\n<YEARLY>\r\n<ENDYEARLY>\r\n<MONTHLY>\r\n<1,1,1,1,1,1,1,Sunday>\r\n<ENDMONTHLY>\r\n"
        "<OTHER>\r\n<ENDOTHER>\r\n<ENDCALENDER>\r\n");
    // A spy counts only the signals sent after it was made, so it has to come before the import.
    QSignalSpy told(&openProject(), &COpenProject::calendarChanged);
    bool editorOpened = false;
    CalendarExchange::Hooks hooks;
    hooks.runImportDialog = [&] {
        CalendarImport import(dravik::openProject(), dravik::session());
        return import.openFile(path) && import.import();
    };
    hooks.openEditor = [&] { editorOpened = true; }; // and the user cancels it
    CalendarExchange::importCalendar(hooks, dravik::session());
    EXPECT_TRUE(editorOpened);
    EXPECT_EQ(stored(),
        "<CALENDER>\n<YEARLY>\n<ENDYEARLY>\n<MONTHLY>\n<1,1,1,1,1,1,1,Sunday>\n<ENDMONTHLY>\n<OTHER>\n<ENDOTHER>\n"
        "<ENDCALENDER>\n");
    // 3 May 2026 is a Sunday and the imported record covers all six week rows. Nothing in the test
    // loads g_workCalendar, so the import must have done it.
    EXPECT_TRUE(g_workCalendar.IsNonWorkingDay(QDate(2026, 5, 3)));
    EXPECT_EQ(told.count(), 1);
    EXPECT_EQ(m_prompt.texts(), QStringList{ "The Calender was imported" });
}

struct RefusedFile {
    const char* name;
    const char* bytes;

    // GoogleTest calls this to print the parameter, so a failure shows the name of the case and
    // not its bytes.
    friend void PrintTo(const RefusedFile& c, std::ostream* os) { *os << c.name; }
};

class RefusedFiles : public CalendarFilesTest, public testing::WithParamInterface<RefusedFile> { };

// A refused file empties the preview but leaves the path and contents of the good file in place,
// so the import that follows still stores kCalendar.
TEST_P(RefusedFiles, AreNotStoredAndKeepTheLastAcceptedFile)
{
    const QString good = dir() + QStringLiteral("/good.cal");
    ASSERT_EQ(AnsiTextFile::write(good, QString::fromUtf8(kCalendar)), AnsiTextFile::WriteOutcome::Written);
    const QString bad = writeFile(QStringLiteral("bad.cal"), GetParam().bytes);
    CalendarImport import(dravik::openProject(), dravik::session());
    ASSERT_TRUE(import.openFile(good));
    EXPECT_FALSE(import.openFile(bad));
    EXPECT_EQ(m_prompt.texts(), QStringList{ "This file does not contain calendar information" });
    EXPECT_EQ(import.currentPreview(), CalendarImport::Preview{});
    EXPECT_EQ(import.path(), good);
    ASSERT_TRUE(import.import());
    EXPECT_EQ(stored(), kCalendar);
}

// Opening the calendar is not enough: a file also needs a section that is closed. The last case
// has one, but three empty lines stand between it and the opening tag, and it is refused as well.
INSTANTIATE_TEST_SUITE_P(Files, RefusedFiles,
    testing::Values(RefusedFile{ "NoCalendarTag", "<YEARLY>\n<ENDYEARLY>\n" }, RefusedFile{ "Empty", "" },
        RefusedFile{ "NoSection", "<CALENDER>\n<ENDCALENDER>\n" },
        RefusedFile{ "SectionLeftOpen", "<CALENDER>\n<YEARLY>\n<12,25,x>\n" },
        RefusedFile{ "SectionsOutOfPlace", "<CALENDER>\n\n\n\n<OTHER>\n<ENDOTHER>\n" }));

TEST_F(CalendarFilesTest, ImportFailuresAreToldAndKeepTheDialogOpen)
{
    CalendarImport import(dravik::openProject(), dravik::session());
    EXPECT_FALSE(import.import());
    EXPECT_FALSE(import.openFile(dir() + QStringLiteral("/missing.cal")));
    ASSERT_TRUE(import.openFile(writeFile(QStringLiteral("good.cal"), kCalendar)));
    // Makes the server's write fail with -1512, the number the last message has to carry.
    m_state.writeResult = -1511 - 1;
    EXPECT_FALSE(import.import());
    EXPECT_EQ(m_prompt.texts(),
        (QStringList{ "Please choose a file before trying to import", "Could not open and read the file",
            "The Calender could not be imported, the server returned error -1512" }));
}

TEST_F(CalendarFilesTest, ExportOffersTheEditorWhenThereIsNoCalendar)
{
    stored() = "something else";
    bool editorOpened = false;
    CalendarExchange::Hooks hooks;
    // Reaching this hook fails the test, as there is nothing to export. The return type is spelled
    // out because a lambda cannot deduce one from empty braces.
    hooks.chooseExportPath = [](const QString&) -> QString {
        ADD_FAILURE() << "no file for a project without a calendar";
        return {};
    };
    hooks.openEditor = [&] { editorOpened = true; };
    m_prompt.answer(PromptAnswer::Yes);
    CalendarExchange::exportCalendar(hooks, dravik::session());
    EXPECT_TRUE(editorOpened);
    EXPECT_TRUE(m_prompt.texts().first().startsWith(QStringLiteral("Could not export Calendar.\nThere were no")));
}

TEST_F(CalendarFilesTest, ImportAsksBeforeReplacingAStoredCalendar)
{
    stored() = calendartest::kEmptyCalendar; // empty sections still make a calendar
    bool ran = false;
    CalendarExchange::Hooks hooks;
    // Sets the flag and reports a finished import in one step.
    hooks.runImportDialog = [&] { return ran = true; };
    m_prompt.answer(PromptAnswer::No);
    CalendarExchange::importCalendar(hooks, dravik::session());
    EXPECT_FALSE(ran);
    EXPECT_TRUE(m_prompt.texts().first().startsWith(QStringLiteral("Tembrel has found that you already have")));
    EXPECT_EQ(m_prompt.messages().front().defaultAnswer, PromptAnswer::No); // Yes overwrites the calendar

    // Now the record cannot be read at all: one message is given and the dialog is not run. The
    // prompt is cleared first so that the count covers this call alone.
    m_state.readResult = -3;
    m_prompt.clear();
    CalendarExchange::importCalendar(hooks, dravik::session());
    EXPECT_FALSE(ran);
    EXPECT_EQ(m_prompt.texts().size(), 1);
}

} // namespace
} // namespace dravik
