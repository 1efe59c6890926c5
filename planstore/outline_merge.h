#pragma once

#include "core/model/saved_field.h"
#include "core/model/task_record.h"

#include <QHash>
#include <QString>

#include <optional>
#include <utility>
#include <vector>

namespace dravik {

class CTaskList;
class ServerPlan;

// The merge of the plan's outline at a save: where each task stands and which tasks are summaries,
// as this session (mine) and another session (theirs) left them since this plan loaded, took or
// wrote them.
class OutlineMerge {
public:
    // What the other session did to the outline, for one task this session changed; or what this
    // session did to it, against what the other session did to it.
    struct Change {
        QString theirWords; // as the question tells it
        bool myLinks = false; // this session changed the task's links
        bool myResources = false; // ... or its resources
        QString myWords; // this session moved the task too, or made it a summary, as the question tells it
        int theirLevel = -1; // both sessions moved the task: the level the server holds
        // This session made the task a summary, which the other session changed since: what it changed.
        SavedFieldSet theirFields;
        bool theirLinks = false;
        bool theirResources = false;
        // The other session made the task a summary: what this session holds of it, and the levels of
        // the tasks the other session moved under it (by position), should the user keep this version.
        std::optional<CTaskRecord> myVersion;
        std::vector<std::pair<qsizetype, int>> myLevels;
    };

    OutlineMerge(CTaskList& list, const ServerPlan& theirs, int userRole, const QString& userId);

    // Each task takes the level the server holds where only the other session moved it, a task that
    // is a summary now drops what a summary cannot carry (its owner, links and resources), and the
    // tasks this session changed whose place the other session changed are returned by position, to be
    // asked about; so are the tasks both sessions moved to different places, and the tasks this session
    // made summaries that the other session changed in what a summary cannot keep.
    QHash<qsizetype, Change> takeTheirs();
    // The other session changed the outline: the last takeTheirs() took its levels.
    bool theyMoved() const { return m_theyMoved; }
    // Tasks the other session made summaries that the merged outline leaves plain tasks (this session
    // moved the tasks under them elsewhere), by position, as this session held them at takeTheirs().
    const std::vector<std::pair<qsizetype, CTaskRecord>>& theirSummariesLeftPlain() const
    {
        return m_theirSummariesLeftPlain;
    }

    // At the user's word for the server's version: a task this session made a summary is a plain task
    // again (the tasks this session moved under it go back to their levels, the links to it come back),
    // with the server's links and resources.
    void undoMySummary(qsizetype pos);
    // At the user's word for this session's version: a task another session made a summary is a plain
    // task again, with this session's owner, links and resources, and the tasks moved under it go back
    // to their levels here.
    void undoTheirSummary(qsizetype pos, const CTaskRecord& mine, const std::vector<std::pair<qsizetype, int>>& levels);

private:
    struct OutlineSide;
    struct Outlines;
    // Each task's level as loaded, held and stored; whether either side moved any.
    void readOutlines(Outlines& o, bool& iMoved);
    // How the question tells where that side put the task.
    QString placeWords(const Outlines& o, const OutlineSide& side, qsizetype pos) const;
    // The cases a task meets, in their order.
    std::optional<Change> mySummaryAgainstTheirChanges(const Outlines& o, qsizetype pos) const;
    std::optional<Change> bothMoved(const Outlines& o, qsizetype pos) const;
    std::optional<Change> theirMoveAgainstMyChanges(const Outlines& o, qsizetype pos) const;
    void takeTheirLevels(const Outlines& o);
    void noteTheirSummariesLeftPlain(const Outlines& o, const QHash<qsizetype, Change>& changes);

    CTaskList& m_list;
    const ServerPlan& m_theirs;
    int m_userRole;
    QString m_userId;
    bool m_theyMoved = false;
    std::vector<std::pair<qsizetype, CTaskRecord>> m_theirSummariesLeftPlain;
};

} // namespace dravik
