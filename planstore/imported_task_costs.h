#pragma once

namespace dravik {

class COpenProject;
class Session;

// An import writes its tasks straight to the server, each with the owner its row named but with no
// assignment line, and prices nothing: the plan's other tasks of those owners still hold the shares
// they had without them. Once the import has written, the plan is read, each imported task (numbered
// above the highest number before the import) is given its owner's line, the days of the imported
// tasks are shared out by the cost rule with the server's rates, and the plan is saved: each task's
// cost and its assignment lines agree, and the tasks whose days the import met nowhere are not written.
class ImportedTaskCosts {
public:
    // False when the plan, the rates or the save failed (each tells its own failure).
    static bool settle(COpenProject& project, const Session& session, int highestBefore);
};

} // namespace dravik
