/*
 * Carries the user rights and the baseline flag between one reserved server record and the open
 * project. Loading keeps the raw text in RecordReadState and hands the parsed rights to the open
 * project. Saving goes through SharedRecordSave, which works on the one-letter entries defined
 * here, and then refreshes both places from the text the server ended up with. The baseline flag
 * travels in the record's ver text, apart from the rights in res.
 */
#include "core/model/user_rights_record.h"
#include "core/model/record_read_state.h"

#include "core/server/reserved_record_io.h"
#include "core/server/server_call.h"
#include "core/model/open_project.h"
#include "core/session.h"
#include "core/text/user_rights_text.h"

namespace dravik {

void LoadUserRights()
{
    const auto texts = ReservedRecordIo::read(kCalendarRecord);
    // The raw text is kept, not the parsed rights; nullopt tells a failed read from a record whose
    // text is empty.
    RecordReadState::userRights() = texts ? std::optional<QString>(texts->res) : std::nullopt;
    openProject().setUserRights(texts ? UserRightsText::parse(texts->res) : UserRightsText::defaults());
}

RecordEntries userRightsEntries()
{
    static const char* const kNames[]
        = { "Project leaders may modify the plan", "Project leaders may modify the resources",
              "Project leaders may view the project graphs", "Team members may view the project graphs",
              "Project leaders may view the cost graphs", "Team members may view the cost graphs",
              "Project leaders may view the usage graphs", "Team members may view the usage graphs" };
    RecordEntries entries;
    // A text too short to hold the rights stands for the defaults, as its reader takes it.
    entries.split = [](const QString& text) {
        // Parsing and formatting first gives one letter per right, whose position becomes the
        // entry's key.
        const QString letters = UserRightsText::format(UserRightsText::parse(text));
        QList<RecordEntry> list;
        for (qsizetype i = 0; i < letters.size(); ++i)
            list.append(RecordEntry{ QString::number(i), letters.mid(i, 1) });
        return list;
    };
    entries.join = [](const QList<RecordEntry>& list) {
        // A right that has no entry in the list keeps its default.
        UserRights rights = UserRightsText::defaults();
        for (const RecordEntry& e : list) {
            const int i = e.key.toInt();
            if (i >= 0 && i < int(rights.size()))
                rights[i] = e.text == u"y";
        }
        return UserRightsText::format(rights);
    };
    entries.name = [](const QString& key) {
        const int i = key.toInt();
        return i >= 0 && i < 8 ? QString::fromLatin1(kNames[i]) : key;
    };
    entries.show = [](const QString& text) { return text == u"y" ? QStringLiteral("yes") : QStringLiteral("no"); };
    return entries;
}

std::optional<int> saveUserRights(const QString& read, const UserRights& rights, QString* failure)
{
    const SharedRecordSave save = SharedRecordSave::reserved(
        kCalendarRecord, QStringLiteral("privileges"), ReservedRecordIo::kRes, { userRightsEntries() }, QString());
    const SharedRecordSave::Outcome outcome = save.save({ read }, { UserRightsText::format(rights) });
    if (outcome.saved()) {
        // The stored text replaces the rights passed in, since a merge may have kept another
        // session's change.
        RecordReadState::userRights() = outcome.stored.value(0);
        openProject().setUserRights(UserRightsText::parse(outcome.stored.value(0)));
        return kServerOk;
    }
    if (failure)
        *failure = outcome.reason;
    // Tested before the code is returned, so a call that was never made can't pass for a server
    // answer.
    if (outcome.notCalled)
        return std::nullopt;
    return outcome.code;
}

void WriteBaselineFlag(bool saved)
{
    const auto result = ReservedRecordIo::write(
        kCalendarRecord, QString(), QString(), UserRightsText::formatBaselineFlag(saved), ReservedRecordIo::kVer);
    // An empty result never equals kServerOk, so the session's flag also stays when no code came
    // back.
    if (result == kServerOk)
        openProject().setBaselineSaved(saved);
}

bool ReadBaselineFlag()
{
    const auto texts = ReservedRecordIo::read(kCalendarRecord);
    return texts && UserRightsText::parseBaselineFlag(texts->ver);
}

bool HasBaselineProject()
{
    QList<ProjectDetailsRecord> projects;
    int count = 0;
    CServerCall call;
    // A failed listing gives the same answer as a list without the project.
    if (!call.ListProjects(projects, count))
        return false;
    for (const ProjectDetailsRecord& project : projects) {
        if (project.projectId.compare(QStringLiteral("Baseline"), Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

} // namespace dravik
