#pragma once

#include "core/model/task_record.h"

#include <QDate>
#include <QHash>
#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

namespace dravik {

class CTaskList;
class ResourceCosts;
struct ResourceRateRecord;

// The Resources page's rows: the task's resources with their units (a person's share of the days it
// is shared on), cost and the owner mark; the owner listed when it is missing; every resource checked
// against what the tasks overlapping this one already use of it.
class CResourceAssignments {
public:
    static const QString kExhausted;
    static const QString kOneOwner;
    static const QString kOwnerAlready;
    static const QString kAlreadyAdded;
    static const QString kNotFound;
    static const QString kOverAllocated;
    static constexpr int kSpareRows = 20;

    struct Row {
        QString id;
        QString units;
        QString cost;
        bool owner = false;
    };

    CResourceAssignments(const CTaskList& tasks, const ResourceCosts& costs, int taskNo);

    // Units as text: "1 (33.3%)" for a person shared by three tasks on the task's last working day.
    static QString shareText(int sharers);
    // Unlimited (-1) for a person; otherwise the number of its availability text when that text is
    // longer than three characters and the number is not 0, else unlimited.
    static int availability(const ResourceRateRecord& resource);

    // Lists the assignments whose resource is in the project's list (others are dropped), then the
    // owner in the first empty row when it is not listed yet.
    void load(const std::vector<TaskResourceAssignment>& assignments, const QString& owner, const QDate& start,
        const QDate& end);
    // The task's dates changed on the General page: what the others use is counted again.
    void setDates(const QDate& start, const QDate& end);

    // Whether the grid shows a row now: a resource already chosen in a row scrolled out of view is
    // named in a message, one in view is seen by the user. Without it every row counts as shown.
    void setRowShown(std::function<bool(int row)> shown) { m_rowShown = std::move(shown); }
    void chooseResource(int row, const QString& id); // empty id: "Select One"
    void typeUnits(int row, const QString& text);
    void clickOwner(int row);

    // The rows whose name is set, the last row first (the order the assignment text keeps).
    std::vector<TaskResourceAssignment> result() const;
    QString owner() const { return m_strOwner; }
    QString totalCost() const;
    int usedByOthers(const QString& id) const { return m_usedByOthers.value(id); }

    const std::vector<Row>& rows() const { return m_rows; }
    bool sharesChanged() const { return m_bSharesChanged; }
    const QStringList& changedResources() const { return m_changed; }

private:
    std::function<bool(int row)> m_rowShown;
    void buildUsedUnits();
    void Record(const QString& id);
    void clearRow(int row);
    Row& at(int row);
    // The units and cost of one unit of the resource for this task.
    void priceOneUnit(Row& row, const ResourceRateRecord& resource, bool record);

    const CTaskList& m_tasks;
    const ResourceCosts& m_costs;
    int m_nTaskNumber;
    QDate m_start;
    QDate m_end;
    QString m_strOwner;
    std::vector<Row> m_rows;
    QHash<QString, int> m_usedByOthers;
    bool m_bSharesChanged = false;
    QStringList m_changed;
};

} // namespace dravik
