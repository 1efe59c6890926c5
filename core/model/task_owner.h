#pragma once

#include "core/model/task_record.h"

#include <QString>

#include <vector>

namespace dravik {

// The owner's flag follows the task's owner, and a task with an owner has its owner among its
// resources (first, with one unit and no cost, where it was not among them). With no owner no
// resource carries the flag.
void ownedBy(std::vector<TaskResourceAssignment>& resources, const QString& owner);

} // namespace dravik
