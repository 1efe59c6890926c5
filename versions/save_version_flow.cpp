#include "versions/save_version_flow.h"

#include "core/text/code_page_check.h"
#include "core/text/code_page_gate.h"
#include "core/model/open_project.h"
#include "core/prompt.h"
#include "core/server/server_call.h"
#include "core/server/server_error.h"
#include "core/model/user_rights_record.h"
#include "versions/version_name_check.h"
#include "versions/wait_indicator.h"

namespace dravik {

const QString SaveVersionFlow::kBaselineName = QStringLiteral("Baseline");
const QString SaveVersionFlow::kBaselineDescription = QStringLiteral("Baseline for the project");
const QString SaveVersionFlow::kReplaceBaseline
    = QStringLiteral("You already have a baseline saved for this project are you sure you want to replace it?");
const QString SaveVersionFlow::kBaselineSaved = QStringLiteral("The Baseline version has been saved");
const QString SaveVersionFlow::kVersionSaved = QStringLiteral("The Version %1 has been saved");
const QString SaveVersionFlow::kBaselineFailed = QStringLiteral("Could not save baseline.\n");
const QString SaveVersionFlow::kVersionFailed = QStringLiteral("Could not save version.\n");
const QString SaveVersionFlow::kChooseVersion = QStringLiteral("Please choose a version from the combo box to update");

namespace {

// The server's words for a failure, put after the dialog's own first line.
void reportFailure(const QString& lead, int result)
{
    QString text;
    CServerError().ReportServerError(result, 0, text);
    showMessage(lead + text, PromptIcon::Information);
}

} // namespace

SaveVersionFlow::SaveVersionFlow(COpenProject& project, WaitIndicator* wait)
    : m_project(project)
    , m_wait(wait)
{
}

bool SaveVersionFlow::load()
{
    QList<VersionRecord> records;
    int count = 0;
    if (!CServerCall().GetVersionList(records, count))
        return false;
    m_versions = VersionList(std::move(records));
    return true;
}

bool SaveVersionFlow::save(Kind kind, const QString& name, const QString& description, const QString& chosen)
{
    switch (kind) {
    case kBaseline:
        return saveBaseline();
    case kNewVersion:
        if (const QString problem = VersionNameCheck::problem(name, m_versions); !problem.isEmpty()) {
            showMessage(problem, PromptIcon::Information);
            return false;
        }
        {
            CodePageCheck check;
            check.add(QStringLiteral("Version Name"), name);
            check.add(QStringLiteral("Description"), description);
            const std::optional<CodePageConsent> consent = check.ask();
            if (!consent)
                return false;
            const CodePageConsentScope agreed(*consent);
        }
        // Two names that differ only in letters the server can't keep are one name there. Only the
        // duplicate is checked again: the '?' the user just agreed to is no punctuation they typed.
        if (m_versions.find(storedForm(name))) {
            showMessage(VersionNameCheck::kDuplicateName, PromptIcon::Information);
            return false;
        }
        return saveNamed(name, description, true);
    case kUpdate:
        if (chosen.isEmpty()) {
            showMessage(kChooseVersion, PromptIcon::Information);
            return false;
        }
        return saveNamed(chosen, QString(), false);
    }
    return false;
}

bool SaveVersionFlow::saveBaseline()
{
    const bool replace = baselineExists();
    if (replace
        && prompt().message(QString(), kReplaceBaseline, PromptButtons::YesNo, PromptIcon::Question, PromptAnswer::No)
            != PromptAnswer::Yes)
        return false;
    int result = 0;
    {
        WaitScope wait(m_wait);
        CServerCall call;
        const bool saved = (replace || call.CreateVersion(kBaselineName, kBaselineDescription, result))
            && call.SaveVersion(kBaselineName, result);
        if (!saved) {
            wait.end();
            reportFailure(kBaselineFailed, result);
            return false;
        }
    }
    showMessage(kBaselineSaved, PromptIcon::Information);
    // Only a baseline that exists is noted: a flag written before it, by a server that then went away,
    // would claim one the project does not hold. From now on the plan save collects its changes for
    // the risk log.
    WriteBaselineFlag(true);
    m_project.setBaselineSaved(true);
    return true;
}

bool SaveVersionFlow::saveNamed(const QString& name, const QString& description, bool create)
{
    int result = 0;
    {
        WaitScope wait(m_wait);
        CServerCall call;
        const bool saved = (!create || call.CreateVersion(name, description, result)) && call.SaveVersion(name, result);
        if (!saved) {
            wait.end();
            reportFailure(kVersionFailed, result);
            return false;
        }
    }
    showMessage(kVersionSaved.arg(storedForm(name)), PromptIcon::Information);
    return true;
}

} // namespace dravik
