#pragma once

#include <cstdint>
#include <ctime>
#include <string>
#include <vector>

namespace standin {

// One task of the sample project.
struct DemoTask {
    int row = 0; // the task number; the record number is kFirstTaskRecord - 1 + row
    int level = 0; // outline level, 0 = top
    std::string name;
    int days = 0; // planned working days
    std::string owner; // a member's user id (and resource id); empty for a summary task
    bool milestone = false;
    bool summary = false;
    std::vector<int> predecessors; // rows
    std::time_t start = 0; // local midnight
    std::time_t end = 0; // local midnight of the last working day
    char status = '1'; // '1' + index of the status table
    std::string cost; // "%.3f"
};

// A member of the sample project; the user id is also the resource id.
struct DemoMember {
    std::string userId;
    std::string realName;
    std::string email;
    std::int32_t type = 0;
};

// The sample project the stand-in creates with --demo: about forty tasks in three outline levels
// with predecessor links, owners, durations and dates laid on the project's working calendar, and
// the texts of the reserved records written in the program's own grammars (calendar, rights and
// baseline flag in 100001, resources and their dated rates in 100002, assignments in 100003,
// project information in 100004). Dates follow the day it is built, so the plan is always current.
struct DemoPlan {
    static constexpr const char* kProjectId = "Demo";
    static constexpr std::int32_t kFirstTaskRecord = 100011;

    std::time_t start = 0;
    std::time_t end = 0;
    std::vector<DemoMember> members;
    std::vector<DemoTask> tasks;
    std::string calendarText; // 100001 rep
    std::string rightsText; // 100001 res
    std::string baselineText; // 100001 ver
    std::string resourceText; // 100002 rep
    std::string costText; // 100002 res
    std::string assignmentText; // 100003 rep
    std::string projectInfoText; // 100004 rep

    std::int32_t recordNumberOf(int row) const { return kFirstTaskRecord - 1 + row; }
};

DemoPlan buildDemoPlan(std::time_t now);

} // namespace standin
