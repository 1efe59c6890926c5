#pragma once

#include <QDateTime>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

#include "core/text/code_page_check.h"
#include "core/model/project_info_record.h"
#include "core/text/project_info_text.h"
#include "core/text/resource_text.h"
#include "core/text/risk_text.h"
#include "wizard/task_templates.h"

namespace dravik {
class Session;
}

namespace dravik::wizard {

// Each page's share of creating a project on the server. Every save acts on the new project's id,
// not on the project the user is logged in to, and remembers what the server has accepted, so that a
// Finish repeated after a failure sends nothing twice. The texts each save sends are named to a
// CodePageCheck by its Add...Texts function beforehand: the wizard asks about all of them at once,
// before anything is sent, and keeps the check while the saves run. Where the functions are told
// how, going back to edit takes the user to the page and the row or field of the first text named.

// Takes the user to the row at that index of a page's list.
using ShowRow = std::function<void(int index)>;

// The project, its templates, its interface configuration and its ten reserved records.
class ProjectCreationSave {
public:
    static constexpr int kReservedRecords = 10;
    // False (after telling the user) when a step is refused; the next Run resumes at that step.
    bool run(const QString& projectId, const QString& configPath, Session& session);
    bool created() const { return m_created; }
    int placeholdersAccepted() const { return m_placeholders; }
    // The project and what of it the server holds, as the user is told; empty before it is created.
    QString stored(const QString& projectId) const;

private:
    bool m_created = false;
    bool m_templates = false;
    bool m_interface = false;
    int m_placeholders = 0;
};

// Writes a calendar text into the calendar record; false when no server object can be made.
void addCalendarTexts(CodePageCheck& check, const QString& calendarText, CodePageCheck::ShowField showCalendar = {});
bool saveCalendar(const QString& projectId, const QString& calendarText, const Session& session);

// A project manager listed on the resources page.
struct NewManager {
    QString userId;
    QString name;
    double costPerDay = 0.0;
    QString eMail;
};
// The resource record a manager is stored as: a sharable person whose cost does not vary.
CResourceRecord managerResource(const NewManager& manager);

class ManagersSave {
public:
    static void addTexts(CodePageCheck& check, const QList<NewManager>& managers, const ShowRow& showManager = {});
    // Adds the managers as users (each once, even over repeated runs) and writes the accepted ones as
    // the project's resources. Refusals are shown together; false without a server object.
    bool run(const QString& projectId, const QList<NewManager>& managers, const Session& session);
    const QStringList& accepted() const { return m_accepted; }

private:
    QStringList m_accepted;
    QList<NewManager> m_acceptedManagers;
};

// Sends the template's tasks as the project's first plan; refusals are reported, never stop Finish.
void addTaskTemplateTexts(CodePageCheck& check, const QList<TaskPreviewRow>& rows, const ShowRow& showTask = {});
bool saveTaskTemplate(const QString& projectId, const QList<TaskPreviewRow>& rows, const QDateTime& now);

// The risk database and the project information.
class RisksSave {
public:
    static const QString kCannotStoreRisk; // %1: the risk's id, %2: its name, %3: what it holds

    // False (after naming it) when a risk holds what the risk database can't carry; else the texts
    // that Run sends go into check.
    bool check(CodePageCheck& check, const QList<CRiskRecord>& risks, const CProjectInfo& info,
        const ShowRow& showRisk = {}, const ShowProjectInfoField& showInfoField = {}) const;
    // False when no server object can be made; the caller keeps its risks until this succeeds.
    bool run(
        const QString& projectId, const QList<CRiskRecord>& risks, const CProjectInfo& info, const Session& session);
    bool risksWritten() const { return m_risksWritten; }

private:
    bool m_risksWritten = false;
};

} // namespace dravik::wizard
