#include "calendar/calendar_editor.h"
#include "calendar/holiday_names.h"
#include "core/text/holiday_calendar_text.h"
#include "tests/support/scripted_prompt.h"

#include <gtest/gtest.h>

namespace dravik {
namespace {

using testsupport::ScriptedPrompt;

const QDate kToday(2026, 5, 14); // May 2026 starts on a Friday and reaches a sixth row
const char* const kEmptyCalendar
    = "<CALENDER>\n<YEARLY>\n<ENDYEARLY>\n<MONTHLY>\n<ENDMONTHLY>\n<OTHER>\n<ENDOTHER>\n<ENDCALENDER>\n";

class EditorTest : public testing::Test {
protected:
    int CodeOfDay(int day) const { return MonthGrid::CodeOf(editor.Grid().IndexOfDay(day)); }
    const DayCell& CellOfDay(int day) const { return editor.Grid().Cell(editor.Grid().IndexOfDay(day)); }
    QStringList Questions() const
    {
        QStringList labels;
        for (const auto& q : prompt.textQuestions())
            labels.append(q.label);
        return labels;
    }

    ScriptedPrompt prompt;
    PromptScope scope{ prompt };
    CalendarEditor editor{ kToday };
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

struct RowDay {
    int row;
    int day; // a day of May 2026 in that row
    const char* weekday;
    const char* ordinal;
};

const RowDay kRows[] = { { 1, 1, "Friday", "first" }, { 2, 4, "Monday", "second" }, { 3, 12, "Tuesday", "third" },
    { 4, 20, "Wednesday", "fourth" }, { 5, 28, "Thursday", "fifth" }, { 6, 31, "Sunday", "sixth" } };

class CommandPrompts : public EditorTest, public testing::WithParamInterface<std::tuple<Command, RowDay>> {
protected:
    void Run(Command command, int code)
    {
        switch (command) {
        case Command::SetAsHoliday:
            editor.RightClickCell(code);
            return editor.SetAsHoliday();
        case Command::SetAsYearlyHoliday:
            editor.RightClickCell(code);
            return editor.SetAsYearlyHoliday();
        case Command::SetAsWeeklyHoliday:
            editor.RightClickCell(code);
            return editor.SetAsWeeklyHoliday();
        case Command::Holiday:
            editor.RightClickCell(code);
            return editor.Holiday();
        case Command::OccursYearly:
            editor.RightClickCell(code);
            return editor.OccursYearly();
        case Command::OccursWeekly:
            editor.RightClickCell(code);
            return editor.OccursWeekly();
        case Command::CheckHoliday:
            editor.ClickCell(code);
            return editor.CheckHoliday(true);
        case Command::CheckYearly:
            editor.ClickCell(code);
            return editor.CheckYearly(true);
        case Command::CheckWeekly:
            editor.ClickCell(code);
            return editor.CheckWeekly(true);
        }
    }
};

TEST_P(CommandPrompts, AskTheCommandsQuestionAndCancelChangesNothing)
{
    const auto [command, rowDay] = GetParam();
    const int code = CodeOfDay(rowDay.day);
    ASSERT_EQ(code / 10, rowDay.row);
    const QString before = editor.Text();
    const DayCell cellBefore = CellOfDay(rowDay.day);

    QString question;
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

    prompt.answerText(std::nullopt);
    Run(command, code);
    EXPECT_EQ(Questions(), QStringList{ question });
    EXPECT_EQ(editor.Text(), before);
    EXPECT_EQ(CellOfDay(rowDay.day).text, cellBefore.text);
    EXPECT_FALSE(CellOfDay(rowDay.day).holiday);
    EXPECT_TRUE(editor.HolidayRows().isEmpty());

    prompt.answerText(QStringLiteral("note"));
    Run(command, code);
    EXPECT_EQ(Questions(), (QStringList{ question, question }));
    EXPECT_EQ(CellOfDay(rowDay.day).text, text);
    EXPECT_TRUE(CellOfDay(rowDay.day).holiday);
    EXPECT_EQ(editor.Grid().Colour(editor.Grid().IndexOfDay(rowDay.day)),
        rowDay.day == kToday.day() ? CellColour::Today : CellColour::Holiday);
    EXPECT_EQ(editor.HolidayRows().size(), 1);
    EXPECT_EQ(editor.Book()
                  .Details(rowDay.day, 5, 2026, MonthGrid::ColumnOf(editor.Grid().IndexOfDay(rowDay.day)), rowDay.row)
                  .comment,
        QStringLiteral("note"));
}

INSTANTIATE_TEST_SUITE_P(EveryCommandEveryRow, CommandPrompts,
    testing::Combine(testing::Values(Command::SetAsHoliday, Command::SetAsYearlyHoliday, Command::SetAsWeeklyHoliday,
                         Command::Holiday, Command::OccursYearly, Command::OccursWeekly, Command::CheckHoliday,
                         Command::CheckYearly, Command::CheckWeekly),
        testing::ValuesIn(kRows)));

TEST_F(EditorTest, TogglesRemoveWithoutAsking)
{
    editor.Load(HolidayCalendarText::Read(QStringLiteral("<CALENDER>\n<YEARLY>\n<5,4,y>\n<ENDYEARLY>\n<MONTHLY>\n"
                                                         "<2,1,1,0,0,0,0,w>\n<ENDMONTHLY>\n<OTHER>\n<5,4,2026,d>\n"
                                                         "<ENDOTHER>\n<ENDCALENDER>\n"))
                    .lists);
    const int code = CodeOfDay(4); // Monday 4 May, row 2
    HolidayDetails marks;
    EXPECT_EQ(editor.RightClickCell(code, &marks), CellMenu::Other);
    EXPECT_TRUE(marks.dated && marks.yearly && marks.weekly);
    EXPECT_EQ(editor.Panel().comment, QStringLiteral("d"));
    editor.Holiday();
    EXPECT_EQ(CellOfDay(4).text, QStringLiteral("4 (w)(y)"));
    editor.OccursYearly();
    EXPECT_EQ(CellOfDay(4).text, QStringLiteral("4 (w)"));
    editor.OccursWeekly();
    EXPECT_EQ(CellOfDay(4).text, QStringLiteral("4 "));
    EXPECT_FALSE(CellOfDay(4).holiday);
    EXPECT_TRUE(editor.Book().IsMonthlyHoliday(2, 1)); // the Monday of row 1 stays
    EXPECT_EQ(editor.HolidayRows(), (QList<HolidayRow>{ { "monthly-Monday", "1,weeks" } }));
    EXPECT_TRUE(prompt.textQuestions().empty());
    EXPECT_EQ(editor.RightClickCell(code), CellMenu::Set);
}

TEST_F(EditorTest, AWeekdayWithARecordGetsMoreWeeksWithoutAQuestion)
{
    prompt.answerText(QStringLiteral("Fridays"));
    editor.RightClickCell(CodeOfDay(1));
    editor.SetAsWeeklyHoliday();
    editor.RightClickCell(CodeOfDay(8));
    editor.SetAsWeeklyHoliday();
    EXPECT_EQ(prompt.textQuestions().size(), 1u);
    EXPECT_EQ(editor.Book().Lists().monthly[0].weekFlags, (std::array<int, 6>{ 1, 1, 0, 0, 0, 0 }));
    EXPECT_EQ(editor.Book().GetMonthlyComment(6), QStringLiteral("Fridays"));
}

TEST_F(EditorTest, SetAsHolidayNeverStoresADateTwice)
{
    prompt.answerText(QStringLiteral("one"));
    editor.RightClickCell(CodeOfDay(7));
    editor.SetAsHoliday();
    editor.SetAsHoliday();
    EXPECT_EQ(editor.Book().Lists().dated.size(), 1);
    EXPECT_EQ(prompt.textQuestions().size(), 1u);
}

TEST_F(EditorTest, CommentsLongerThanTheBoxAreCut)
{
    prompt.answerText(QString(100, u'c'));
    editor.RightClickCell(CodeOfDay(7));
    editor.SetAsYearlyHoliday();
    EXPECT_EQ(editor.Book().GetYearlyComment(7, 5).size(), 79);
}

TEST_F(EditorTest, WeekdayHeadersAddAndRemoveWholeWeekdays)
{
    prompt.answerText(QStringLiteral("weekend"));
    editor.ClickHeader(7);
    EXPECT_EQ(Questions(), QStringList{ "Give comments for setting all saturdays as weekly holidays" });
    for (int day : { 2, 9, 16, 23, 30 })
        EXPECT_EQ(CellOfDay(day).text, QString::number(day) + QStringLiteral(" (w)"));
    EXPECT_FALSE(editor.RightClickHeader(2)); // Monday has no record: no menu
    EXPECT_TRUE(editor.RightClickHeader(7));
    EXPECT_FALSE(editor.Panel().checksEnabled);
    editor.RemoveHoliday();
    EXPECT_TRUE(editor.Book().IsEmpty());
    EXPECT_EQ(CellOfDay(2).text, QStringLiteral("2 "));

    prompt.answerText(std::nullopt);
    editor.ClickHeader(3);
    EXPECT_TRUE(editor.Book().IsEmpty());
    EXPECT_EQ(prompt.textQuestions().back().label,
        QStringLiteral("Give comments for setting all Tuesdays as weekly holidays"));
}

// The boxes describe the day the panel shows; when that is not the selected day they are off.
TEST_F(EditorTest, CheckBoxesAreOffWhileThePanelShowsAnotherDay)
{
    EXPECT_FALSE(editor.Panel().checksEnabled); // nothing selected yet
    editor.ClickCell(CodeOfDay(5));
    EXPECT_TRUE(editor.Panel().checksEnabled);
    EXPECT_EQ(editor.Panel().date, QStringLiteral("May, 5, 2026"));
    EXPECT_EQ(editor.Panel().comment, QStringLiteral("Working day"));

    editor.RightClickCell(CodeOfDay(6));
    EXPECT_EQ(editor.Panel().date, QStringLiteral("May, 6, 2026"));
    EXPECT_FALSE(editor.Panel().checksEnabled);
    editor.CheckHoliday(true); // as if the box had been reached anyway
    EXPECT_TRUE(editor.Book().IsEmpty());
    EXPECT_TRUE(prompt.textQuestions().empty());

    editor.RightClickCell(CodeOfDay(5)); // back on the selected day
    EXPECT_TRUE(editor.Panel().checksEnabled);

    EXPECT_EQ(editor.HoverCell(CodeOfDay(9)), QStringLiteral("Working day"));
    EXPECT_FALSE(editor.Panel().checksEnabled);

    editor.ClickCell(CodeOfDay(5));
    editor.NextMonth();
    editor.Today();
    EXPECT_FALSE(editor.Panel().checksEnabled);

    editor.ClickCell(CodeOfDay(5));
    editor.Today(); // already there: nothing changes
    EXPECT_TRUE(editor.Panel().checksEnabled);

    editor.ClickCell(11); // a grey cell
    EXPECT_FALSE(editor.Panel().checksEnabled);
    EXPECT_EQ(editor.Panel().date, QStringLiteral("May, 5, 2026"));
    EXPECT_EQ(editor.RightClickCell(11), CellMenu::None);
    EXPECT_TRUE(editor.Panel().date.isEmpty());
}

TEST_F(EditorTest, ClearingABoxRemovesOnlyItsKind)
{
    editor.Load(HolidayCalendarText::Read(QStringLiteral("<CALENDER>\n<YEARLY>\n<5,17,y>\n<ENDYEARLY>\n<MONTHLY>\n"
                                                         "<ENDMONTHLY>\n<OTHER>\n<5,17,2026,d>\n<ENDOTHER>\n"))
                    .lists);
    editor.ClickCell(CodeOfDay(17));
    EXPECT_TRUE(editor.Panel().holiday && editor.Panel().yearly && !editor.Panel().weekly);
    editor.CheckYearly(false);
    EXPECT_EQ(CellOfDay(17).text, QStringLiteral("17 "));
    EXPECT_TRUE(CellOfDay(17).holiday);
    EXPECT_EQ(editor.HolidayRows(), (QList<HolidayRow>{ { "Other", "May, 17, 2026" } }));
}

TEST_F(EditorTest, ResetAsksAndThenLeavesTheEmptyCalendar)
{
    prompt.answerText(QStringLiteral("x"));
    editor.ClickHeader(1);
    prompt.answer(PromptAnswer::No);
    EXPECT_FALSE(editor.Reset());
    EXPECT_FALSE(editor.Book().IsEmpty());
    prompt.answer(PromptAnswer::Yes);
    EXPECT_TRUE(editor.Reset());
    EXPECT_EQ(prompt.texts(),
        (QStringList{ "Are you sure you want to remove all the holidays?",
            "Are you sure you want to remove all the holidays?" }));
    EXPECT_EQ(prompt.messages()[0].buttons, PromptButtons::YesNo);
    EXPECT_EQ(prompt.messages()[0].defaultAnswer, PromptAnswer::No);
    EXPECT_TRUE(editor.HolidayRows().isEmpty());
    EXPECT_EQ(CellOfDay(3).text, QStringLiteral("3 "));
    EXPECT_EQ(editor.Text(), QString::fromLatin1(kEmptyCalendar));
}

TEST_F(EditorTest, LoadingListsEveryLineReadUntilTheListIsRebuilt)
{
    editor.Load(HolidayCalendarText::Read(QStringLiteral("<CALENDER>\n<YEARLY>\n<12,25,Christmas, the day>\n"
                                                         "<ENDYEARLY>\n<MONTHLY>\n<2,1,0,0,0,0,0,A>\n"
                                                         "<2,0,1,0,0,0,0,B>\n<ENDMONTHLY>\n<OTHER>\n<ENDOTHER>\n"))
                    .lists);
    EXPECT_EQ(editor.HolidayRows(),
        (QList<HolidayRow>{
            { "monthly-Monday", "1,weeks" }, { "monthly-Monday", "2,weeks" }, { "Yearly", "December, 25" } }));
    EXPECT_EQ(editor.Book().GetYearlyComment(25, 12), QStringLiteral("Christmas, the day"));
    editor.ClickCell(CodeOfDay(3));
    EXPECT_EQ(
        editor.HolidayRows(), (QList<HolidayRow>{ { "monthly-Monday", "1,2,weeks" }, { "Yearly", "December, 25" } }));
    EXPECT_EQ(editor.Text(),
        QStringLiteral("<CALENDER>\n<YEARLY>\n<12,25,Christmas, the day>\n<ENDYEARLY>\n<MONTHLY>\n"
                       "<2,1,1,0,0,0,0,A>\n<ENDMONTHLY>\n<OTHER>\n<ENDOTHER>\n<ENDCALENDER>\n"));
}

} // namespace
} // namespace dravik
