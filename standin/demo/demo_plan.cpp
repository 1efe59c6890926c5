#include "standin/demo/demo_plan.h"

#include <algorithm>
#include <initializer_list>
#include <map>
#include <set>

#include "serverapi/wire/numbers.h"

namespace standin {

namespace {

struct Row {
    int level;
    const char* name;
    int days; // leaf tasks; summaries take their children's span
    const char* owner; // leaf tasks
    bool milestone;
    std::initializer_list<int> predecessors;
};

// Rows 1 to 40. Leaves mostly follow one another; a few run side by side and join again, so the
// plan has parallel paths and tasks with several predecessors.
const Row kRows[] = {
    { 0, "Planning", 0, "", false, {} },
    { 1, "Requirements", 0, "", false, {} },
    { 2, "Gather requirements", 3, "alice", false, {} },
    { 2, "Review requirements", 2, "bob", false, { 3 } },
    { 2, "Requirements signed off", 1, "alice", true, { 4 } },
    { 1, "Project plan", 0, "", false, {} },
    { 2, "Draft schedule", 2, "carol", false, { 5 } },
    { 2, "Estimate costs", 2, "carol", false, { 5 } },
    { 2, "Plan approved", 1, "alice", true, { 7, 8 } },
    { 0, "Design", 0, "", false, {} },
    { 1, "Architecture", 0, "", false, {} },
    { 2, "System architecture", 4, "bob", false, { 9 } },
    { 2, "Data model", 3, "dave", false, { 12 } },
    { 2, "Interface design", 3, "carol", false, { 12 } },
    { 1, "Detailed design", 0, "", false, {} },
    { 2, "Module design", 5, "bob", false, { 13, 14 } },
    { 2, "Design review", 1, "alice", true, { 16 } },
    { 0, "Build", 0, "", false, {} },
    { 1, "Server side", 0, "", false, {} },
    { 2, "Data layer", 5, "dave", false, { 17 } },
    { 2, "Services", 6, "bob", false, { 20 } },
    { 2, "Reports", 4, "dave", false, { 20 } },
    { 1, "Client side", 0, "", false, {} },
    { 2, "Main window", 4, "carol", false, { 17 } },
    { 2, "Dialogs", 5, "carol", false, { 24 } },
    { 2, "Charts", 4, "erin", false, { 24 } },
    { 1, "Integration", 0, "", false, {} },
    { 2, "Build scripts", 2, "erin", false, { 17 } },
    { 2, "Integrate modules", 3, "bob", false, { 21, 22, 25, 26 } },
    { 0, "Testing", 0, "", false, {} },
    { 1, "Test preparation", 0, "", false, {} },
    { 2, "Test plan", 2, "erin", false, { 17 } },
    { 2, "Test data", 2, "dave", false, { 32 } },
    { 1, "Test runs", 0, "", false, {} },
    { 2, "System tests", 5, "erin", false, { 29, 33 } },
    { 2, "Fix defects", 5, "bob", false, { 35 } },
    { 2, "Acceptance tests", 3, "alice", false, { 36 } },
    { 0, "Rollout", 0, "", false, {} },
    { 1, "Install at customer", 2, "dave", false, { 37 } },
    { 1, "Handover", 1, "alice", true, { 39 } },
};

struct Resource {
    const char* id;
    const char* name;
    const char* type;
    double rate; // per working day
    bool varies;
    const char* email;
};

const Resource kResources[] = {
    { "alice", "Alice Archer", "Project Manager", 400.0, false, "alice@example.com" },
    { "carol", "Carol Chen", "Project Leader", 350.0, false, "carol@example.com" },
    { "bob", "Bob Baker", "Team Member", 320.0, true, "bob@example.com" },
    { "dave", "Dave Dunn", "Team Member", 300.0, true, "dave@example.com" },
    { "erin", "Erin Evans", "Team Member", 280.0, false, "erin@example.com" },
    { "testrig", "Test server", "Hardware", 50.0, false, "" },
};

// The material resource and the tasks that use it besides their owner.
constexpr const char* kRig = "testrig";
const int kRigRows[] = { 29, 35 };

std::tm localOf(std::time_t t)
{
    std::tm tm{};
    localtime_r(&t, &tm);
    return tm;
}

// Day arithmetic goes through the calendar fields, never by adding seconds, so a change of
// daylight-saving time can't shift a day.
std::time_t midnightOf(int year, int month, int day)
{
    std::tm tm{};
    tm.tm_year = year - 1900;
    tm.tm_mon = month - 1;
    tm.tm_mday = day;
    tm.tm_isdst = -1;
    return std::mktime(&tm);
}

std::time_t addDays(std::time_t day, int n)
{
    const std::tm tm = localOf(day);
    return midnightOf(tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday + n);
}

std::string seconds(std::time_t t)
{
    return std::to_string(static_cast<long>(t));
}

// The project's holidays: weekends as weekday rules, three yearly days and one team day.
class DemoCalendar {
public:
    explicit DemoCalendar(std::time_t teamDay)
        : m_teamDay(localOf(teamDay))
    {
    }

    bool isWorking(std::time_t day) const
    {
        const std::tm tm = localOf(day);
        if (tm.tm_wday == 0 || tm.tm_wday == 6)
            return false;
        for (const auto& [month, mday, comment] : yearly())
            if (tm.tm_mon + 1 == month && tm.tm_mday == mday)
                return false;
        return !(tm.tm_year == m_teamDay.tm_year && tm.tm_mon == m_teamDay.tm_mon && tm.tm_mday == m_teamDay.tm_mday);
    }

    std::time_t nextWorking(std::time_t day) const
    {
        while (!isWorking(day))
            day = addDays(day, 1);
        return day;
    }

    // The last day of `days` working days from start (a working day).
    std::time_t endOf(std::time_t start, int days) const
    {
        std::time_t day = start;
        for (int left = std::max(days, 1) - 1; left > 0;) {
            day = addDays(day, 1);
            if (isWorking(day))
                --left;
        }
        return day;
    }

    int workingDays(std::time_t from, std::time_t to) const
    {
        int n = 0;
        for (std::time_t day = from; day <= to; day = addDays(day, 1))
            n += isWorking(day) ? 1 : 0;
        return n;
    }

    std::string text() const
    {
        std::string t = "<CALENDER>\n<YEARLY>\n";
        for (const auto& [month, mday, comment] : yearly())
            t += "<" + std::to_string(month) + "," + std::to_string(mday) + "," + comment + ">\n";
        t += "<ENDYEARLY>\n<MONTHLY>\n";
        t += "<1,1,1,1,1,1,1,Weekend>\n"; // Sunday, every week row
        t += "<7,1,1,1,1,1,1,Weekend>\n"; // Saturday
        t += "<ENDMONTHLY>\n<OTHER>\n";
        t += "<" + std::to_string(m_teamDay.tm_mon + 1) + "," + std::to_string(m_teamDay.tm_mday) + ","
            + std::to_string(m_teamDay.tm_year + 1900) + ",Team day>\n";
        t += "<ENDOTHER>\n<ENDCALENDER>\n";
        return t;
    }

private:
    struct Yearly {
        int month;
        int day;
        const char* comment;
    };
    static const std::vector<Yearly>& yearly()
    {
        static const std::vector<Yearly> days{ { 1, 1, "New Year's Day" }, { 12, 25, "Christmas Day" },
            { 12, 26, "Boxing Day" } };
        return days;
    }

    std::tm m_teamDay;
};

const Resource& resourceOf(const std::string& id)
{
    return *std::find_if(std::begin(kResources), std::end(kResources), [&](const Resource& r) { return id == r.id; });
}

} // namespace

DemoPlan buildDemoPlan(std::time_t now)
{
    DemoPlan plan;
    const std::tm today = localOf(now);
    const std::time_t todayMidnight = midnightOf(today.tm_year + 1900, today.tm_mon + 1, today.tm_mday);
    // Three weeks ago on Monday, so some work is done, some under way, and most still ahead.
    const int sinceMonday = (today.tm_wday + 6) % 7;
    const std::time_t monday = addDays(todayMidnight, -sinceMonday - 21);
    const DemoCalendar calendar(addDays(monday, 11)); // the Friday of the second week
    plan.start = calendar.nextWorking(monday);
    plan.calendarText = calendar.text();

    // Leaves first, in row order (every predecessor stands before its successors), then the
    // summaries over their children.
    std::map<int, DemoTask> byRow;
    for (int i = 0; i < static_cast<int>(std::size(kRows)); ++i) {
        const Row& row = kRows[i];
        DemoTask t;
        t.row = i + 1;
        t.level = row.level;
        t.name = row.name;
        t.days = row.days;
        t.owner = row.owner;
        t.milestone = row.milestone;
        t.predecessors = row.predecessors;
        const bool nextDeeper = i + 1 < static_cast<int>(std::size(kRows)) && kRows[i + 1].level > row.level;
        t.summary = nextDeeper;
        if (!t.summary) {
            std::time_t earliest = plan.start;
            for (const int p : t.predecessors)
                earliest = std::max(earliest, addDays(byRow.at(p).end, 1));
            t.start = calendar.nextWorking(earliest);
            t.end = calendar.endOf(t.start, t.days);
        }
        byRow.emplace(t.row, t);
    }
    for (auto it = byRow.rbegin(); it != byRow.rend(); ++it) {
        DemoTask& t = it->second;
        if (!t.summary)
            continue;
        t.start = 0;
        for (auto child = std::next(byRow.find(t.row)); child != byRow.end() && child->second.level > t.level;
             ++child) {
            if (child->second.level != t.level + 1)
                continue;
            t.start = t.start == 0 ? child->second.start : std::min(t.start, child->second.start);
            t.end = std::max(t.end, child->second.end);
        }
        t.days = calendar.workingDays(t.start, t.end);
        t.owner.clear();
    }

    // Resources whose rate changes get a raise a month into the plan (their cost text below).
    const std::time_t raise = addDays(plan.start, 30);
    const auto rateOn = [&](const Resource& r, std::time_t day) {
        return ombrix::numbers::leadingReal(ombrix::numbers::money(r.varies && day >= raise ? r.rate * 1.05 : r.rate));
    };
    const auto covers = [](const DemoTask& t, std::time_t day) { return !t.summary && t.start <= day && day <= t.end; };
    // The program's cost rules, so that confirming a task unchanged leaves its cost as stored: a
    // person costs each working day's rate divided among the tasks he works on that day; the shared
    // test rig costs one day's rate, the task's first day, divided among the tasks using it then.
    const auto personCost = [&](const DemoTask& t) {
        const Resource& r = resourceOf(t.owner);
        double cost = 0.0;
        for (std::time_t day = t.start; day <= t.end; day = addDays(day, 1)) {
            if (!calendar.isWorking(day))
                continue;
            int users = 0;
            for (const auto& [row, other] : byRow)
                users += covers(other, day) && other.owner == t.owner ? 1 : 0;
            cost += rateOn(r, day) / std::max(users, 1);
        }
        return cost;
    };
    const auto rigCost = [&](const DemoTask& t) {
        int users = 0;
        for (const int row : kRigRows)
            users += covers(byRow.at(row), t.start) ? 1 : 0;
        return rateOn(resourceOf(kRig), t.start) / std::max(users, 1);
    };

    // Status by the calendar: done before today, half done across it, new after it.
    std::string assignments = "<RES>\n";
    for (auto& [row, t] : byRow) {
        t.status = t.end < todayMidnight ? 'C' : t.start <= todayMidnight ? '8' : '1';
        plan.end = std::max(plan.end, t.end);
        if (t.summary)
            continue;
        double cost = personCost(t);
        assignments += std::to_string(plan.recordNumberOf(t.row)) + "," + t.owner + ",1," + ombrix::numbers::money(cost)
            + ",y\n";
        if (std::find(std::begin(kRigRows), std::end(kRigRows), t.row) != std::end(kRigRows)) {
            const double rig = rigCost(t);
            assignments += std::to_string(plan.recordNumberOf(t.row)) + "," + kRig + ",1," + ombrix::numbers::money(rig)
                + ",n\n";
            cost += rig;
        }
        t.cost = ombrix::numbers::money(cost);
    }
    // A summary's cost is its children's, deepest summaries first.
    for (auto it = byRow.rbegin(); it != byRow.rend(); ++it) {
        DemoTask& t = it->second;
        if (!t.summary)
            continue;
        double sum = 0.0;
        for (auto child = std::next(byRow.find(t.row)); child != byRow.end() && child->second.level > t.level; ++child)
            if (child->second.level == t.level + 1)
                sum += ombrix::numbers::leadingReal(child->second.cost);
        t.cost = ombrix::numbers::money(sum);
    }
    assignments += "<RES_END>\n";
    plan.assignmentText = assignments;
    for (auto& [row, t] : byRow)
        plan.tasks.push_back(t);

    // Rights as the program's defaults (leaders may edit and see everything, members see no
    // graphs); no baseline saved yet.
    plan.rightsText = "yyynynyn";
    plan.baselineText = "n";

    plan.resourceText = "<RE-SOURCE>\n";
    for (const Resource& r : kResources) {
        const bool person = std::string_view(r.type) == "Project Manager"
            || std::string_view(r.type) == "Project Leader" || std::string_view(r.type) == "Team Member";
        // As the resource window writes them: people are always sharable and cost by the day.
        plan.resourceText += std::string("<") + (person ? "h" : "o") + "," + r.id + "," + r.name + "," + r.type
            + ",1 u/d," + ombrix::numbers::money(r.rate) + (person ? " /d" : " /u") + ",y," + (r.varies ? "y" : "n")
            + "," + r.email + ">\n";
    }
    plan.resourceText += "<RE-SOURCE_END>\n";

    // Resources whose rate changes: the first rate for the plan's first month, a raise after it.
    // Blocks and periods stand as the program writes them: newest period first.
    plan.costText = "<RESOURCE_COST>\n";
    for (const Resource& r : kResources) {
        if (!r.varies)
            continue;
        plan.costText += std::string("<res_name>\n") + r.id + "\n";
        plan.costText += "<" + seconds(raise) + "," + seconds(addDays(plan.end, 365)) + ","
            + ombrix::numbers::money(r.rate * 1.05) + ">\n";
        plan.costText += "<" + seconds(plan.start) + "," + seconds(addDays(raise, -1)) + ","
            + ombrix::numbers::money(r.rate) + ">\n";
        plan.costText += "<res_name_end>\n";
    }
    plan.costText += "<RESOURCE_COST_END>\n";

    double budget = 0.0;
    for (const DemoTask& t : plan.tasks)
        if (!t.summary)
            budget += ombrix::numbers::leadingReal(t.cost);
    auto block = [](const char* tag, const std::string& value) {
        return std::string("<[") + tag + "]>" + value + "<[" + tag + "_END]>";
    };
    plan.projectInfoText = "<PROJECT_INFO>\n" + block("ID", DemoPlan::kProjectId) + block("NAME", "Demo Project")
        + block("TYPE", "Software development")
        + block("SCOPE", "An order-tracking system for a small shop:\nserver, client and reports.")
        + block("PURPOSE", "Shows what the planning program does with a project of its own.")
        + block("ASSUMPTION", "The customer's staff is available for the acceptance tests.")
        + block("INFO", "Sample data created by the stand-in server.") + block("MAXTM", "6") + block("MINTM", "3")
        + block("CONTRACT", "SAMPLE-001") + block("CUSTOMER", "Corner Shop Ltd.") + block("PMONTH", "4")
        + block("BUDGET", ombrix::numbers::money(budget)) + block("START", seconds(plan.start))
        + block("END", seconds(plan.end)) + block("DEFECTPROJ", "");

    plan.members = {
        { "alice", "Alice Archer", "alice@example.com", 9 },
        { "carol", "Carol Chen", "carol@example.com", 8 },
        { "bob", "Bob Baker", "bob@example.com", 3 },
        { "dave", "Dave Dunn", "dave@example.com", 3 },
        { "erin", "Erin Evans", "erin@example.com", 2 },
    };
    return plan;
}

} // namespace standin
