// One session of the program on a project, in a process of its own, for the tests of saves that
// overlap: the session is program-wide, so a second one at the same time needs a second process.
//
//   plan_save_session --port N --project P --user U --password W
//
// Logs in, then takes one command a line from standard input and answers each with one line. Every
// edit runs through the plan window's command runner, as the window's own commands do: what it touched
// is priced with the rates the plan read at its load, and every summary adds up its children.
//   load                      the plan read as the plan window reads it, with the project's rates:
//                             "loaded <tasks>"
//   rename <task> <name...>   the task's name
//   link <task> <pred>        the predecessor added in the task's first free slot
//   unlink <task> <pred>      the predecessor taken off
//   assign <task> <resource>  the resource added to the task
//   unassign <task> <resource>
//   staff <task> <resource>   the resource chosen on the task sheet's Resources page, and the sheet
//                             confirmed
//   days <task> <n>           the duration typed on the task sheet's General page, and the sheet
//                             confirmed
//   holiday <yyyy-mm-dd>      a holiday stored in the calendar and the plan dated by it, as the
//                             calendar editor's Ok has the plan window do
//   apply <yyyy-mm-dd>        the holiday stored by the calendar editor's Apply, then Cancel: the
//                             plan keeps its dates
//   cost                      every resource's cost shared out again and the summaries rolled up, as
//                             Update Project Cost does
//   risks <text...>           from now on each save runs the plan window's risk step, once the project
//                             has a baseline, and its risks-occurred dialog names these risks
//   save                      the program's save of the plan: "saved <outcome>|<what the user was told>"
//   quit
// An edit answers "ok", or "error <why>". Every question is answered with its default.

#include <QCoreApplication>
#include <QString>
#include <QStringList>
#include <QTextStream>

#include <algorithm>
#include <functional>
#include <cstdio>
#include <iostream>
#include <optional>
#include <string>

#include "calendar/calendar_store.h"
#include "core/model/open_project.h"
#include "core/model/resource_cost.h"
#include "core/model/schedule_upkeep.h"
#include "core/model/task_record.h"
#include "core/text/holiday_calendar_text.h"
#include "core/model/status_tables.h"
#include "core/model/task_list.h"
#include "core/model/user_rights_record.h"
#include "core/model/work_calendar.h"
#include "core/prompt.h"
#include "core/server/server_call.h"
#include "core/session.h"
#include "plan/general_page_rules.h"
#include "plan/plan_calendar_dating.h"
#include "plan/plan_command_runner.h"
#include "plan/resource_assignments.h"
#include "plan/task_sheet_exchange.h"
#include "planstore/plan_save.h"
#include "planstore/plan_loader.h"
#include "risks/risk_step.h"

namespace {

using dravik::PlanSave;

// Answers every box with its default and keeps what the user was told.
class DefaultAnswers final : public dravik::Prompt {
public:
    using dravik::Prompt::message;
    dravik::PromptAnswer message(const QString&, const QString& text, dravik::PromptButtons, dravik::PromptIcon,
        dravik::PromptAnswer defaultAnswer) override
    {
        told.append(text);
        return defaultAnswer;
    }
    std::optional<QString> askText(const QString&, const QString&, const QString&) override { return std::nullopt; }

    QStringList told;
};

const char* outcomeName(PlanSave::Outcome outcome)
{
    switch (outcome) {
    case PlanSave::Outcome::Saved:
        return "Saved";
    case PlanSave::Outcome::Incomplete:
        return "Incomplete";
    case PlanSave::Outcome::Stopped:
        return "Stopped";
    case PlanSave::Outcome::Refused:
        return "Refused";
    case PlanSave::Outcome::Declined:
        return "Declined";
    case PlanSave::Outcome::Locked:
        return "Locked";
    }
    return "?";
}

QString argument(const QStringList& args, const QString& name)
{
    const qsizetype at = args.indexOf(name);
    return at >= 0 && at + 1 < args.size() ? args.at(at + 1) : QString();
}

void reply(const QString& line)
{
    std::cout << line.toStdString() << std::endl;
}

// One line of text: what the user was told, one box after the other.
QString oneLine(const QStringList& told)
{
    QString text = told.join(QStringLiteral(" || "));
    text.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return text;
}

// The project's rates as the plan window holds them: read with the plan, none when they could not be.
std::optional<QList<dravik::ResourceRateRecord>>& planRates()
{
    static std::optional<QList<dravik::ResourceRateRecord>> rates;
    return rates;
}

// The plan window's command runner, which prices what a command touched with the window's rates.
const dravik::CPlanCommandRunner& planRunner()
{
    static const dravik::CPlanCommandRunner runner(dravik::openProject().taskList(),
        dravik::openProject().workCalendar(), [] { return planRates() ? &*planRates() : nullptr; });
    return runner;
}

// As the calendar editor's Apply: the holiday stored and the working calendar read again; its Ok
// then has the plan dated by it (datePlan), its Cancel leaves the plan's dates alone.
QString addHoliday(const QString& date, bool datePlan)
{
    const QDate day = QDate::fromString(date, Qt::ISODate);
    if (!day.isValid())
        return QStringLiteral("error no such date");
    QString read;
    const dravik::CalendarStore::LoadOutcome loaded = dravik::CalendarStore::load(read, dravik::session());
    dravik::HolidayLists lists = dravik::HolidayCalendarText::read(read).lists;
    lists.dated.append(dravik::DateHoliday{ day.day(), day.month(), day.year(), QStringLiteral("day off") });
    if (dravik::CalendarStore::save(
            read, dravik::HolidayCalendarText::write(lists), loaded, dravik::openProject(), dravik::session())
        != dravik::CalendarStore::SaveOutcome::Saved)
        return QStringLiteral("error calendar not saved");
    if (datePlan) {
        if (!planRates())
            return QStringLiteral("error rates unread");
        dravik::COpenProject& project = dravik::openProject();
        if (!planRunner().run([&] {
                return dravik::PlanCalendarDating::date(
                    project.taskList(), project.workCalendar(), project, *planRates());
            }))
            return QStringLiteral("error the plan could not be dated");
    }
    return QStringLiteral("ok");
}

QString updateCost()
{
    const std::optional<QList<dravik::ResourceRateRecord>> rates = dravik::readResourceRates();
    if (!rates)
        return QStringLiteral("error rates unread");
    dravik::CTaskList& tasks = dravik::openProject().taskList();
    planRunner().run([&] {
        dravik::CScheduleUpkeep upkeep(tasks, dravik::g_workCalendar);
        upkeep.updateCostFromResources(dravik::ResourceCosts(*rates, tasks, dravik::g_workCalendar), {});
        upkeep.rollUpSummaries();
        dravik::openProject().setPlanModified(true);
    });
    return QStringLiteral("ok");
}

// The task's sheet opened, changed and confirmed, as the plan window's task sheet carries it.
QString onSheet(qsizetype pos, const std::function<QString(dravik::TaskSheetValues&)>& change)
{
    dravik::COpenProject& project = dravik::openProject();
    dravik::CTaskList& tasks = project.taskList();
    // The window hands the sheet the rates it holds, or has them read when it holds none.
    std::optional<QList<dravik::ResourceRateRecord>> known = planRates();
    if (!known || known->isEmpty())
        known = dravik::readResourceRates();
    dravik::CTaskSheetExchange exchange(tasks, project.workCalendar(), project);
    dravik::TaskSheetValues values = exchange.open(
        tasks.at(pos).m_nRow, 2, std::nullopt, dravik::CTaskSheetExchange::defaultPredecessorSetting(), known);
    if (const QString refused = change(values); !refused.isEmpty())
        return refused;
    return exchange.confirm(values, known) ? QStringLiteral("ok") : QStringLiteral("error the sheet was refused");
}

QString typeDuration(qsizetype pos, const QString& days)
{
    return onSheet(pos, [&](dravik::TaskSheetValues& values) {
        dravik::CGeneralPageRules rules(values, dravik::openProject().workCalendar());
        rules.durationTyped(days);
        return rules.leave() ? QString() : QStringLiteral("error no such duration");
    });
}

QString chooseResource(qsizetype pos, const QString& id)
{
    if (!planRates())
        return QStringLiteral("error rates unread");
    dravik::CTaskList& tasks = dravik::openProject().taskList();
    const dravik::ResourceCosts costs(*planRates(), tasks, dravik::openProject().workCalendar());
    if (!costs.find(id))
        return QStringLiteral("error no such resource");
    return onSheet(pos, [&](dravik::TaskSheetValues& values) {
        dravik::CResourceAssignments page(tasks, costs, values.taskNo);
        page.load(values.assignments, values.owner, values.start, values.end);
        const auto& rows = page.rows();
        const auto empty = std::find_if(
            rows.begin(), rows.end(), [](const auto& row) { return row.id.isEmpty() && row.units.isEmpty(); });
        if (empty == rows.end())
            return QStringLiteral("error no free row");
        page.chooseResource(int(empty - rows.begin()), id);
        values.assignments = page.result();
        values.owner = page.owner();
        values.cost = page.totalCost();
        values.sharesChanged = page.sharesChanged();
        values.changedResources = page.changedResources();
        return QString();
    });
}

// One field of the task set, as a command of the plan window sets it.
QString setField(dravik::CTaskList& tasks, qsizetype pos, const QStringList& words)
{
    const QString& verb = words.at(0);
    const dravik::CTaskList::TaskEdit task = tasks.edit(pos);
    if (verb == QLatin1String("rename")) {
        task->m_strName = words.mid(2).join(QLatin1Char(' '));
        return QStringLiteral("ok");
    }
    if (verb == QLatin1String("link") || verb == QLatin1String("unlink")) {
        const int pred = words.at(2).toInt();
        const qsizetype predPos = tasks.indexOfTaskNo(pred);
        if (predPos < 0)
            return QStringLiteral("error no such predecessor");
        auto& numbers = task->m_preds.taskNo;
        const auto at = std::find(numbers.begin(), numbers.end(), verb == QLatin1String("link") ? 0 : pred);
        if (at == numbers.end())
            return QStringLiteral("error no slot");
        const int slot = static_cast<int>(at - numbers.begin());
        if (verb == QLatin1String("link")) {
            *at = pred;
            task->m_preds.setName(slot, tasks.at(predPos).m_strName);
        } else {
            // The slots after it move up, as the grid's predecessor cell leaves them.
            dravik::TaskPredecessors kept;
            int to = 0;
            for (int from = 0; from < dravik::TaskPredecessors::kSlots; ++from)
                if (const int n = numbers[static_cast<std::size_t>(from)]; n != 0 && from != slot) {
                    kept.taskNo[static_cast<std::size_t>(to)] = n;
                    kept.setName(to++, tasks.at(tasks.indexOfTaskNo(n)).m_strName);
                }
            task->m_preds = kept;
        }
        return QStringLiteral("ok");
    }
    if (verb == QLatin1String("assign")) {
        task->m_assignments.push_back(dravik::TaskResourceAssignment{ words.at(2), 1, 0.0, false });
        return QStringLiteral("ok");
    }
    if (verb == QLatin1String("unassign")) {
        auto& list = task->m_assignments;
        const auto before = list.size();
        list.erase(std::remove_if(list.begin(), list.end(),
                       [&](const dravik::TaskResourceAssignment& a) { return a.m_strResourceId == words.at(2); }),
            list.end());
        return list.size() < before ? QStringLiteral("ok") : QStringLiteral("error not assigned");
    }
    return QStringLiteral("error unknown command");
}

QString edit(const QStringList& words)
{
    if (words.size() == 2 && (words.at(0) == QLatin1String("holiday") || words.at(0) == QLatin1String("apply")))
        return addHoliday(words.at(1), words.at(0) == QLatin1String("holiday"));
    if (words.size() == 1 && words.at(0) == QLatin1String("cost"))
        return updateCost();
    dravik::CTaskList& tasks = dravik::openProject().taskList();
    const qsizetype pos = words.size() > 1 ? tasks.indexOfTaskNo(words.at(1).toInt()) : -1;
    if (pos < 0 || words.size() < 3)
        return QStringLiteral("error no such task");
    const QString& verb = words.at(0);
    if (verb == QLatin1String("days"))
        return typeDuration(pos, words.at(2));
    if (verb == QLatin1String("staff"))
        return chooseResource(pos, words.at(2));
    return planRunner().run([&] { return setField(tasks, pos, words); });
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    DefaultAnswers prompt;
    const dravik::PromptScope scope(prompt);

    dravik::Session& s = dravik::session();
    s.serverHost = QStringLiteral("127.0.0.1");
    s.serverPort = static_cast<std::uint16_t>(argument(args, QStringLiteral("--port")).toInt());
    s.project = argument(args, QStringLiteral("--project"));
    s.userId = argument(args, QStringLiteral("--user"));
    s.password = argument(args, QStringLiteral("--password"));
    int role = 0;
    if (!dravik::CServerCall().Login(s.project, s.userId, s.password, role)) {
        reply(QStringLiteral("error login %1 %2").arg(role).arg(oneLine(prompt.told)));
        return 1;
    }
    s.userRole = role;
    dravik::statusTables().fillDefaults();
    if (!dravik::g_workCalendar.LoadFromServer(s.serverHost, s.serverPort, s.project, s.userId, s.password)) {
        reply(QStringLiteral("error calendar %1").arg(oneLine(prompt.told)));
        return 1;
    }
    reply(QStringLiteral("ready %1").arg(role));

    QString risks;
    std::optional<dravik::RiskStep> riskStep;
    std::string line;
    while (std::getline(std::cin, line)) {
        const QStringList words = QString::fromStdString(line).split(QLatin1Char(' '), Qt::SkipEmptyParts);
        if (words.isEmpty())
            continue;
        prompt.told.clear();
        if (words.at(0) == QLatin1String("quit"))
            break;
        if (words.at(0) == QLatin1String("load")) {
            dravik::PlanLoader(dravik::openProject()).load();
            planRates() = dravik::readResourceRates();
            reply(QStringLiteral("loaded %1%2")
                      .arg(dravik::openProject().taskList().count())
                      .arg(prompt.told.isEmpty() ? QString() : QStringLiteral("|") + oneLine(prompt.told)));
        } else if (words.at(0) == QLatin1String("risks")) {
            risks = words.mid(1).join(QLatin1Char(' '));
            // As the plan window reads it when it opens.
            dravik::openProject().setBaselineSaved(dravik::ReadBaselineFlag());
            riskStep.emplace([&risks](const dravik::PlanSaveChanges&) { return risks; });
            reply(QStringLiteral("ok"));
        } else if (words.at(0) == QLatin1String("save")) {
            PlanSave save(dravik::openProject(), s);
            if (riskStep)
                save.setRiskLogStep(&*riskStep);
            const PlanSave::Outcome outcome = save.run();
            reply(QStringLiteral("saved %1|%2").arg(QLatin1String(outcomeName(outcome)), oneLine(prompt.told)));
        } else {
            reply(edit(words));
        }
    }
    return 0;
}
