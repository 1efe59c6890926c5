// One session of the program on a project, in a process of its own, for the tests of saves that
// overlap: the session is program-wide, so a second one at the same time needs a second process.
//
//   plan_save_session --port N --project P --user U --password W
//
// Logs in, then takes one command a line from standard input and answers each with one line:
//   load                      the plan read as the plan window reads it: "loaded <tasks>"
//   rename <task> <name...>   the task's name
//   link <task> <pred>        the predecessor added in the task's first free slot
//   unlink <task> <pred>      the predecessor taken off
//   assign <task> <resource>  the resource added to the task
//   unassign <task> <resource>
//   staff <task> <resource>   the resource added to the task and priced, as the task sheet does
//   days <task> <n>           the task's duration, its end, cost, summaries and successors after it,
//                             as the task sheet does
//   holiday <yyyy-mm-dd>      a holiday stored in the calendar, the plan dated by it and each task
//                             moved priced, as the calendar editor's Ok does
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
#include <cstdio>
#include <iostream>
#include <optional>
#include <string>

#include "calendar/calendar_store.h"
#include "core/model/open_project.h"
#include "core/model/resource_cost.h"
#include "core/model/schedule_upkeep.h"
#include "core/text/holiday_calendar_text.h"
#include "core/model/status_tables.h"
#include "core/model/task_list.h"
#include "core/model/user_rights_record.h"
#include "core/model/work_calendar.h"
#include "core/prompt.h"
#include "core/server/server_call.h"
#include "core/session.h"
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
        const std::optional<QList<dravik::ResourceRateRecord>> rates = dravik::readResourceRates();
        if (!rates)
            return QStringLiteral("error rates unread");
        dravik::CTaskList& tasks = dravik::openProject().taskList();
        dravik::CScheduleUpkeep upkeep(tasks, dravik::openProject().workCalendar());
        upkeep.recomputeDatesFromCalendar();
        upkeep.recostTasks(upkeep.moved(), dravik::ResourceCosts(*rates, tasks, dravik::openProject().workCalendar()));
    }
    return QStringLiteral("ok");
}

QString updateCost()
{
    const std::optional<QList<dravik::ResourceRateRecord>> rates = dravik::readResourceRates();
    if (!rates)
        return QStringLiteral("error rates unread");
    dravik::CTaskList& tasks = dravik::openProject().taskList();
    dravik::CScheduleUpkeep upkeep(tasks, dravik::g_workCalendar);
    upkeep.updateCostFromResources(dravik::ResourceCosts(*rates, tasks, dravik::g_workCalendar), {});
    upkeep.rollUpSummaries();
    return QStringLiteral("ok");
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
    if (verb == QLatin1String("staff") || verb == QLatin1String("days")) {
        const std::optional<QList<dravik::ResourceRateRecord>> rates = dravik::readResourceRates();
        if (!rates)
            return QStringLiteral("error rates unread");
        dravik::CScheduleUpkeep upkeep(tasks, dravik::g_workCalendar);
        const dravik::ResourceCosts costs(*rates, tasks, dravik::g_workCalendar);
        if (verb == QLatin1String("staff")) {
            if (!costs.find(words.at(2)))
                return QStringLiteral("error no such resource");
            task->m_assignments.push_back(dravik::TaskResourceAssignment{ words.at(2), 1, 0.0, false });
        } else {
            int days = words.at(2).toInt();
            QDateTime start = task->m_tPlannedStart, end;
            if (days < 1 || !dravik::g_workCalendar.ComputeSchedule(start, end, days))
                return QStringLiteral("error no such duration");
            task->m_strPlannedDays = QString::number(days);
            task->m_tPlannedStart = start;
            task->m_tPlannedEnd = end;
        }
        upkeep.RollUpAncestors(pos);
        upkeep.RescheduleSuccessors(pos);
        std::vector<qsizetype> priced = upkeep.moved();
        priced.push_back(pos);
        upkeep.recostTasks(priced, costs);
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
