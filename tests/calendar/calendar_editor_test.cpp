/*
 * Drives a CalendarEditor for May 2026 with cell clicks, header clicks and menu commands, then
 * checks the day cells, the side panel, the holiday list, the saved text and the questions asked.
 * Each test starts with a fresh editor and a ScriptedPrompt, so the answer to a question has to be
 * scripted before the command that asks it. One parameterised test sends nine commands through six
 * week rows; the others take up narrower rules, such as merging weeks or switching the check boxes
 * off. Days are picked by number and turned into cell codes through the editor's own grid.
 */
#include "calendar/calendar_editor.h"
#include "calendar/holiday_names.h"
#include "core/text/holiday_calendar_text.h"
#include "tests/support/scripted_prompt.h"

#include <gtest/gtest.h>

namespace dravik {
namespace {

using testsupport::ScriptedPrompt;

// The expected weekdays, rows and texts rest on this month: 1 May is in column 6, and 3 May, a
// Sunday, opens row 2. With another date, kRows and the day numbers in the tests have to be worked
// out again.
const QDate kToday(2026, 5, 14); // May 2026 starts on a Friday and reaches a sixth row
// An editor without holidays still writes every section, each one empty. The tags are compared
// letter for letter, spelling included.
const char* const kEmptyCalendar
    = "<CALENDER>\n<YEARLY>\n<ENDYEARLY>\n<MONTHLY>\n<ENDMONTHLY>\n<OTHER>\n<ENDOTHER>\n<ENDCALENDER>\n";

class EditorTest : public testing::Test {
protected:
    // Dividing a cell code by ten gives its week row, so 4 May, in row 2, has a code in the
    // twenties.
    int codeOfDay(int day) const { return MonthGrid::codeOf(m_editor.grid().indexOfDay(day)); }
    const DayCell& cellOfDay(int day) const { return m_editor.grid().cell(m_editor.grid().indexOfDay(day)); }
    // The prompt keeps the questions of the whole test in the order asked, so after a second
    // command the list holds the first question as well.
    QStringList questions() const
    {
        QStringList labels;
        for (const auto& q : m_prompt.textQuestions())
            labels.append(q.label);
        return labels;
    }

    // Members are built in this order and destroyed in reverse, so the prompt outlives both the
    // scope that refers to it and the editor that asks through it.
    ScriptedPrompt m_prompt;
    PromptScope m_scope{ m_prompt };
    CalendarEditor m_editor{ kToday };
};

// Every command that adds a holiday, on a day of each week row.
enum class Command {
    SetAsHoliday,
    SetAsYearlyHoliday,
    SetAsWeeklyHoliday,
    Holiday,
    OccursYearly,
    OccursWeekly,
    CheckHoliday,
    CheckYearly,
    CheckWeekly
};

// The ordinal names the week row, not the count of that weekday: 4 May is the first Monday of the
// month but lies in row 2, so the question calls it the second Monday.
struct RowDay {
    int row;
    int day; // a day of May 2026 in that row
    const char* weekday;
    const char* ordinal;
};

// Each row has a day on a weekday of its own, so a question with a fixed weekday or ordinal would
// fail in the other rows.
const RowDay kRows[] = { { 1, 1, "Friday", "first" }, { 2, 4, "Monday", "second" }, { 3, 12, "Tuesday", "third" },
    { 4, 20, "Wednesday", "fourth" }, { 5, 28, "Thursday", "fifth" }, { 6, 31, "Sunday", "sixth" } };

class CommandPrompts : public EditorTest, public testing::WithParamInterface<std::tuple<Command, RowDay>> {
protected:
    // Picks the day in the way each command needs: the menu commands act on the cell right-clicked
    // last, the check boxes on the day selected by a plain click. Returning the void call leaves
    // the switch, so no case needs a break.
    void Run(Command command, int code)
    {
        switch (command) {
        case Command::SetAsHoliday:
            m_editor.rightClickCell(code);
            return m_editor.setAsHoliday();
        case Command::SetAsYearlyHoliday:
            m_editor.rightClickCell(code);
            return m_editor.setAsYearlyHoliday();
        case Command::SetAsWeeklyHoliday:
            m_editor.rightClickCell(code);
            return m_editor.setAsWeeklyHoliday();
        case Command::Holiday:
            m_editor.rightClickCell(code);
            return m_editor.holiday();
        case Command::OccursYearly:
            m_editor.rightClickCell(code);
            return m_editor.occursYearly();
        case Command::OccursWeekly:
            m_editor.rightClickCell(code);
            return m_editor.occursWeekly();
        case Command::CheckHoliday:
            m_editor.clickCell(code);
            return m_editor.checkHoliday(true);
        case Command::CheckYearly:
            m_editor.clickCell(code);
            return m_editor.checkYearly(true);
        case Command::CheckWeekly:
            m_editor.clickCell(code);
            return m_editor.checkWeekly(true);
        }
    }
};

// Runs the command twice on the same day, first cancelled and then answered. A weekday or date
// that has a record is not asked about again, so getting the same question twice also shows that
// the cancelled run stored nothing.
TEST_P(CommandPrompts, AskTheCommandsQuestionAndCancelChangesNothing)
{
    const auto [command, rowDay] = GetParam();
    const int code = codeOfDay(rowDay.day);
    // Checks the table against the grid first, because a wrong row would also make the expected
    // ordinal wrong.
    ASSERT_EQ(code / 10, rowDay.row);
    const QString before = m_editor.text();
    // This has to be a copy: cellOfDay returns a reference into the grid, which would show the
    // cell as it is after the command.
    const DayCell cellBefore = cellOfDay(rowDay.day);

    QString question;
    // A day's text is its number, a space and the marks of its kinds: 20 May becomes "20 (w)" as a
    // weekly and "20 (y)" as a yearly holiday. A dated holiday has no mark and stays "20 ".
    QString text = QString::number(rowDay.day) + u' ';
    switch (command) {
    case Command::SetAsHoliday:
    case Command::Holiday:
    case Command::CheckHoliday:
        question = QStringLiteral("Give comments for setting May, %1 2026 as a holiday").arg(rowDay.day);
        break;
    case Command::SetAsYearlyHoliday:
    case Command::OccursYearly:
    case Command::CheckYearly:
        question = QStringLiteral("Give comments for setting May, %1 as a yearly holiday").arg(rowDay.day);
        text += QStringLiteral("(y)");
        break;
    case Command::SetAsWeeklyHoliday:
    case Command::OccursWeekly:
    case Command::CheckWeekly:
        // Set as Weekly Holiday asks for the first week in capitals of its own.
        question = command == Command::SetAsWeeklyHoliday && rowDay.row == 1
            ? QStringLiteral("Give Comments for Setting first %1 of every month as a Holiday")
                  .arg(QLatin1String(rowDay.weekday))
            : QStringLiteral("Give comments for setting %1 %2 of every month as a holiday")
                  .arg(QLatin1String(rowDay.ordinal), QLatin1String(rowDay.weekday));
        text += QStringLiteral("(w)");
        break;
    }

    // An answer without a value plays the user cancelling the question.
    m_prompt.answerText(std::nullopt);
    Run(command, code);
    EXPECT_EQ(questions(), QStringList{ question });
    EXPECT_EQ(m_editor.text(), before);
    EXPECT_EQ(cellOfDay(rowDay.day).text, cellBefore.text);
    EXPECT_FALSE(cellOfDay(rowDay.day).holiday);
    EXPECT_TRUE(m_editor.holidayRows().isEmpty());

    m_prompt.answerText(QStringLiteral("note"));
    Run(command, code);
    EXPECT_EQ(questions(), (QStringList{ question, question }));
    EXPECT_EQ(cellOfDay(rowDay.day).text, text);
    EXPECT_TRUE(cellOfDay(rowDay.day).holiday);
    EXPECT_EQ(m_editor.grid().colour(m_editor.grid().indexOfDay(rowDay.day)),
        rowDay.day == kToday.day() ? CellColour::Today : CellColour::Holiday);
    EXPECT_EQ(m_editor.holidayRows().size(), 1);
    // The lookup takes the date as well as the weekday column and week row, so one call finds the
    // comment whichever kind was stored. For 4 May the column and the row are both 2.
    EXPECT_EQ(m_editor.book()
                  .details(rowDay.day, 5, 2026, MonthGrid::columnOf(m_editor.grid().indexOfDay(rowDay.day)), rowDay.row)
                  .comment,
        QStringLiteral("note"));
}

// Nine commands on six days make 54 cases. A new command has to be listed here as well as in both
// switches, or it is never run.
INSTANTIATE_TEST_SUITE_P(EveryCommandEveryRow, CommandPrompts,
    testing::Combine(testing::Values(Command::SetAsHoliday, Command::SetAsYearlyHoliday, Command::SetAsWeeklyHoliday,
                         Command::Holiday, Command::OccursYearly, Command::OccursWeekly, Command::CheckHoliday,
                         Command::CheckYearly, Command::CheckWeekly),
        testing::ValuesIn(kRows)));

// 4 May starts as a holiday of all three kinds, and each menu command takes away the kind that it
// would add to a day without it.
TEST_F(EditorTest, TogglesRemoveWithoutAsking)
{
    // The yearly line gives the month before the day. The weekly line gives weekday 2, Monday, and
    // then six week flags, of which rows 1 and 2 are set.
    m_editor.load(HolidayCalendarText::read(QStringLiteral("<CALENDER>\n<YEARLY>\n<5,4,y>\n<ENDYEARLY>\n<MONTHLY>\n"
                                                           "<2,1,1,0,0,0,0,w>\n<ENDMONTHLY>\n<OTHER>\n<5,4,2026,d>\n"
                                                           "<ENDOTHER>\n<ENDCALENDER>\n"))
                      .lists);
    const int code = codeOfDay(4); // Monday 4 May, row 2
    HolidayDetails marks;
    EXPECT_EQ(m_editor.rightClickCell(code, &marks), CellMenu::Other);
    EXPECT_TRUE(marks.dated && marks.yearly && marks.weekly);
    // Of the three comments that apply to this day, the panel shows the dated one.
    EXPECT_EQ(m_editor.panel().comment, QStringLiteral("d"));
    m_editor.holiday();
    EXPECT_EQ(cellOfDay(4).text, QStringLiteral("4 (w)(y)"));
    m_editor.occursYearly();
    EXPECT_EQ(cellOfDay(4).text, QStringLiteral("4 (w)"));
    // Clears the flag of row 2 only: 1,1 becomes 1,0, so the Monday record lives on with one week.
    m_editor.occursWeekly();
    EXPECT_EQ(cellOfDay(4).text, QStringLiteral("4 "));
    EXPECT_FALSE(cellOfDay(4).holiday);
    EXPECT_TRUE(m_editor.book().IsMonthlyHoliday(2, 1)); // the Monday of row 1 stays
    EXPECT_EQ(m_editor.holidayRows(), (QList<HolidayRow>{ { "monthly-Monday", "1,weeks" } }));
    EXPECT_TRUE(m_prompt.textQuestions().empty());
    // With no kind left on the day, the menu is again the one for setting a holiday.
    EXPECT_EQ(m_editor.rightClickCell(code), CellMenu::Set);
}

// 1 and 8 May are Fridays in rows 1 and 2, so the second command only sets another flag in the
// record made by the first. The comment belongs to the weekday, which leaves nothing to ask.
TEST_F(EditorTest, AWeekdayWithARecordGetsMoreWeeksWithoutAQuestion)
{
    m_prompt.answerText(QStringLiteral("Fridays"));
    m_editor.rightClickCell(codeOfDay(1));
    m_editor.setAsWeeklyHoliday();
    m_editor.rightClickCell(codeOfDay(8));
    m_editor.setAsWeeklyHoliday();
    EXPECT_EQ(m_prompt.textQuestions().size(), 1u);
    EXPECT_EQ(m_editor.book().lists().monthly[0].weekFlags, (std::array<int, 6>{ 1, 1, 0, 0, 0, 0 }));
    EXPECT_EQ(m_editor.book().GetMonthlyComment(6), QStringLiteral("Fridays"));
}

// The second call needs no new click, as the right-clicked day stays the target. Its date is
// already stored, so neither a record nor a question is added.
TEST_F(EditorTest, SetAsHolidayNeverStoresADateTwice)
{
    m_prompt.answerText(QStringLiteral("one"));
    m_editor.rightClickCell(codeOfDay(7));
    m_editor.setAsHoliday();
    m_editor.setAsHoliday();
    EXPECT_EQ(m_editor.book().lists().dated.size(), 1);
    EXPECT_EQ(m_prompt.textQuestions().size(), 1u);
}

// Of the 100 characters answered, 79 are stored. The lookup takes the day before the month, the
// reverse of the order in the file.
TEST_F(EditorTest, CommentsLongerThanTheBoxAreCut)
{
    m_prompt.answerText(QString(100, u'c'));
    m_editor.rightClickCell(codeOfDay(7));
    m_editor.setAsYearlyHoliday();
    EXPECT_EQ(m_editor.book().GetYearlyComment(7, 5).size(), 79);
}

TEST_F(EditorTest, WeekdayHeadersAddAndRemoveWholeWeekdays)
{
    m_prompt.answerText(QStringLiteral("weekend"));
    // Column 7 is Saturday. One click sets all its weeks and asks a single question.
    m_editor.clickHeader(7);
    EXPECT_EQ(questions(), QStringList{ "Give comments for setting all saturdays as weekly holidays" });
    for (int day : { 2, 9, 16, 23, 30 })
        EXPECT_EQ(cellOfDay(day).text, QString::number(day) + QStringLiteral(" (w)"));
    EXPECT_FALSE(m_editor.rightClickHeader(2)); // Monday has no record: no menu
    EXPECT_TRUE(m_editor.rightClickHeader(7));
    EXPECT_FALSE(m_editor.panel().checksEnabled);
    // Acts on the header right-clicked last, so the whole weekday goes and not just one week.
    m_editor.removeHoliday();
    EXPECT_TRUE(m_editor.book().isEmpty());
    EXPECT_EQ(cellOfDay(2).text, QStringLiteral("2 "));

    m_prompt.answerText(std::nullopt);
    m_editor.clickHeader(3);
    EXPECT_TRUE(m_editor.book().isEmpty());
    // The Saturday question is still in the prompt's list, so only the last one is compared.
    // Capitals count: this text has Tuesdays where the other has saturdays.
    EXPECT_EQ(m_prompt.textQuestions().back().label,
        QStringLiteral("Give comments for setting all Tuesdays as weekly holidays"));
}

// The boxes describe the day the panel shows; when that is not the selected day they are off.
TEST_F(EditorTest, CheckBoxesAreOffWhileThePanelShowsAnotherDay)
{
    EXPECT_FALSE(m_editor.panel().checksEnabled); // nothing selected yet
    m_editor.clickCell(codeOfDay(5));
    EXPECT_TRUE(m_editor.panel().checksEnabled);
    EXPECT_EQ(m_editor.panel().date, QStringLiteral("May, 5, 2026"));
    EXPECT_EQ(m_editor.panel().comment, QStringLiteral("Working day"));

    // A right click moves the panel to 6 May but leaves 5 May selected.
    m_editor.rightClickCell(codeOfDay(6));
    EXPECT_EQ(m_editor.panel().date, QStringLiteral("May, 6, 2026"));
    EXPECT_FALSE(m_editor.panel().checksEnabled);
    m_editor.checkHoliday(true); // as if the box had been reached anyway
    EXPECT_TRUE(m_editor.book().isEmpty());
    EXPECT_TRUE(m_prompt.textQuestions().empty());

    m_editor.rightClickCell(codeOfDay(5)); // back on the selected day
    EXPECT_TRUE(m_editor.panel().checksEnabled);

    // Hovering moves the panel too, so passing over another day is enough to turn the boxes off.
    EXPECT_EQ(m_editor.hoverCell(codeOfDay(9)), QStringLiteral("Working day"));
    EXPECT_FALSE(m_editor.panel().checksEnabled);

    m_editor.clickCell(codeOfDay(5));
    // Leaving the month and coming back shows May again, but the boxes stay off until a day is
    // clicked.
    m_editor.nextMonth();
    m_editor.today();
    EXPECT_FALSE(m_editor.panel().checksEnabled);

    m_editor.clickCell(codeOfDay(5));
    m_editor.today(); // already there: nothing changes
    EXPECT_TRUE(m_editor.panel().checksEnabled);

    // Code 11 is the Sunday of row 1, which comes before 1 May. A click there turns the boxes off
    // while the panel keeps its date; the right click further down empties it.
    m_editor.clickCell(11); // a grey cell
    EXPECT_FALSE(m_editor.panel().checksEnabled);
    EXPECT_EQ(m_editor.panel().date, QStringLiteral("May, 5, 2026"));
    EXPECT_EQ(m_editor.rightClickCell(11), CellMenu::None);
    EXPECT_TRUE(m_editor.panel().date.isEmpty());
}

TEST_F(EditorTest, ClearingABoxRemovesOnlyItsKind)
{
    m_editor.load(HolidayCalendarText::read(QStringLiteral("<CALENDER>\n<YEARLY>\n<5,17,y>\n<ENDYEARLY>\n<MONTHLY>\n"
                                                           "<ENDMONTHLY>\n<OTHER>\n<5,17,2026,d>\n<ENDOTHER>\n"))
                      .lists);
    m_editor.clickCell(codeOfDay(17));
    EXPECT_TRUE(m_editor.panel().holiday && m_editor.panel().yearly && !m_editor.panel().weekly);
    m_editor.checkYearly(false);
    // The dated holiday that remains has no mark, so the text is the same as a working day's and
    // only the holiday flag tells them apart.
    EXPECT_EQ(cellOfDay(17).text, QStringLiteral("17 "));
    EXPECT_TRUE(cellOfDay(17).holiday);
    EXPECT_EQ(m_editor.holidayRows(), (QList<HolidayRow>{ { "Other", "May, 17, 2026" } }));
}

TEST_F(EditorTest, ResetAsksAndThenLeavesTheEmptyCalendar)
{
    m_prompt.answerText(QStringLiteral("x"));
    // Makes every Sunday a holiday, 3 May among them, so that there is something for the reset to
    // remove.
    m_editor.clickHeader(1);
    m_prompt.answer(PromptAnswer::No);
    EXPECT_FALSE(m_editor.reset());
    EXPECT_FALSE(m_editor.book().isEmpty());
    m_prompt.answer(PromptAnswer::Yes);
    EXPECT_TRUE(m_editor.reset());
    // Only the two confirmations are in this list; the comment question of the header click is
    // kept apart.
    EXPECT_EQ(m_prompt.texts(),
        (QStringList{ "Are you sure you want to remove all the holidays?",
            "Are you sure you want to remove all the holidays?" }));
    EXPECT_EQ(m_prompt.messages()[0].buttons, PromptButtons::YesNo);
    EXPECT_EQ(m_prompt.messages()[0].defaultAnswer, PromptAnswer::No);
    EXPECT_TRUE(m_editor.holidayRows().isEmpty());
    EXPECT_EQ(cellOfDay(3).text, QStringLiteral("3 "));
    EXPECT_EQ(m_editor.text(), QString::fromLatin1(kEmptyCalendar));
}

TEST_F(EditorTest, LoadingListsEveryLineReadUntilTheListIsRebuilt)
{
    m_editor.load(HolidayCalendarText::read(QStringLiteral("<CALENDER>\n<YEARLY>\n<12,25,Christmas, the day>\n"
                                                           "<ENDYEARLY>\n<MONTHLY>\n<2,1,0,0,0,0,0,A>\n"
                                                           "<2,0,1,0,0,0,0,B>\n<ENDMONTHLY>\n<OTHER>\n<ENDOTHER>\n"))
                      .lists);
    // Right after loading, each line read has its own row, even two for the same weekday. Weekday
    // rows come before yearly ones, although the file has them the other way round.
    EXPECT_EQ(m_editor.holidayRows(),
        (QList<HolidayRow>{
            { "monthly-Monday", "1,weeks" }, { "monthly-Monday", "2,weeks" }, { "Yearly", "December, 25" } }));
    // Only the first two commas of a yearly line separate fields; later ones belong to the
    // comment.
    EXPECT_EQ(m_editor.book().GetYearlyComment(25, 12), QStringLiteral("Christmas, the day"));
    // 3 May is no holiday here; the click serves only to have the list built again, which joins
    // the two Monday rows.
    m_editor.clickCell(codeOfDay(3));
    EXPECT_EQ(
        m_editor.holidayRows(), (QList<HolidayRow>{ { "monthly-Monday", "1,2,weeks" }, { "Yearly", "December, 25" } }));
    // The two Monday lines are written as one: flags 1,0 and 0,1 become 1,1, and the comment A of
    // the first line is kept while B is dropped.
    EXPECT_EQ(m_editor.text(),
        QStringLiteral("<CALENDER>\n<YEARLY>\n<12,25,Christmas, the day>\n<ENDYEARLY>\n<MONTHLY>\n"
                       "<2,1,1,0,0,0,0,A>\n<ENDMONTHLY>\n<OTHER>\n<ENDOTHER>\n<ENDCALENDER>\n"));
}

} // namespace
} // namespace dravik
