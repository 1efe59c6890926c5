#pragma once

#include <QList>
#include <QString>

#include <memory>
#include <optional>

#include "core/server/server_records.h"
#include "core/text/assignment_text.h"

namespace dravik {

class Session;

// The plan's links and its assignments (the texts of record 100003), read on a thread of their own
// while the load reads the task list: at a large plan's open the three answers then come in the time
// of the longest. The reads tell the user nothing; what they could not read whole the load reads
// again the ordinary way, which tells the user what went wrong. Ending it ends its reads.
class PlanReadAside {
public:
    struct Result {
        std::optional<QList<PredecessorRecord>> links;
        std::optional<QList<AssignmentEntry>> assignments; // last line first, as the text gives them
    };

    // Starts the reads for the session's server, project and user.
    explicit PlanReadAside(const Session& session);
    ~PlanReadAside();
    PlanReadAside(const PlanReadAside&) = delete;
    PlanReadAside& operator=(const PlanReadAside&) = delete;

    // Waits for the reads as for any server call (the waiting window's Cancel ends them and stops the
    // load's calls); nothing when the wait was cut short.
    Result take();

private:
    struct Reads;
    std::shared_ptr<Reads> m_reads;
};

} // namespace dravik
