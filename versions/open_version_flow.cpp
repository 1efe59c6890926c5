/*
 * Guides the user through opening or deleting a stored version. load() fills m_versions, and both
 * actions accept only a name found there. open() settles what happens to the current tasks before
 * the server replaces them, and m_saved remembers that answer until the next load().
 * deleteVersion() renews the list and reports whether anything is left to choose from.
 */
#include "versions/open_version_flow.h"

#include "core/prompt.h"
#include "core/server/server_call.h"
#include "versions/wait_indicator.h"

namespace dravik {

const QString OpenVersionFlow::kNoVersions = QStringLiteral("You have not saved any versions of this project");
const QString OpenVersionFlow::kChooseToOpen = QStringLiteral("Please choose a version to open");
const QString OpenVersionFlow::kChooseToDelete = QStringLiteral("Please choose a version to delete");
const QString OpenVersionFlow::kSaveCurrentTasks = QStringLiteral(
    "Do you want to save the current tasks in a version?\nNote that opening a version will overwrite the current "
    "set of tasks in the project,with the task in the version.\nPress 'Yes' to save the current set of tasks into "
    "a version, 'No' to continue without saving and 'Cancel' to stop opening a version.");
const QString OpenVersionFlow::kContinueOpening = QStringLiteral("Continue with opening version '%1' ?");
const QString OpenVersionFlow::kRetrieved = QStringLiteral("The version %1 has been retreived");
const QString OpenVersionFlow::kConfirmDelete = QStringLiteral("Are you sure you want to delete the version '%1'?");
const QString OpenVersionFlow::kNoMoreVersions = QStringLiteral("There are no more versions to open");

OpenVersionFlow::OpenVersionFlow(std::function<bool()> runSaveDialog, WaitIndicator* wait)
    : m_runSaveDialog(std::move(runSaveDialog))
    , m_wait(wait)
{
}

// Replaces the target only after a successful call; on failure it keeps what it held, which
// deleteVersion relies on.
bool OpenVersionFlow::read(VersionList& into)
{
    QList<VersionRecord> records;
    int count = 0;
    if (!CServerCall().GetVersionList(records, count))
        return false;
    into = VersionList(std::move(records));
    return true;
}

OpenVersionFlow::Start OpenVersionFlow::load()
{
    // Each load starts afresh, so the next open asks about the current tasks again.
    m_saved = false;
    // A failed read has been reported by the call and leaves the list empty.
    if (read(m_versions) && m_versions.isEmpty()) {
        showMessage(kNoVersions, PromptIcon::Information);
        return Start::NoVersions;
    }
    return Start::Listed;
}

bool OpenVersionFlow::open(const QString& chosen)
{
    if (chosen.isEmpty()) {
        showMessage(kChooseToOpen, PromptIcon::Information);
        return false;
    }
    if (!m_versions.find(chosen))
        return false;
    // Asked until settled. If retrieval fails after the answer, a second attempt goes straight to
    // the server.
    if (!m_saved) {
        switch (prompt().message(QString(), kSaveCurrentTasks, PromptButtons::YesNoCancel, PromptIcon::Question)) {
        case PromptAnswer::Yes:
            // A save that was cancelled, or no save callback at all, does not end the opening: the
            // next question still lets the user go on. Example: after a successful save, answering
            // No there returns false but leaves m_saved true, so the next attempt asks neither
            // question; after a cancelled save it asks both again.
            m_saved = m_runSaveDialog && m_runSaveDialog();
            if (prompt().message(QString(), kContinueOpening.arg(chosen), PromptButtons::YesNo, PromptIcon::Question,
                    PromptAnswer::No)
                != PromptAnswer::Yes)
                return false;
            break;
        case PromptAnswer::No:
            // Here the flag means that the user declined to save, not that a version was written.
            m_saved = true;
            break;
        // Cancel leaves m_saved false, so the question returns on the next attempt.
        default:
            return false;
        }
    }
    int result = 0;
    {
        // The inner block ends the wait before the message below appears.
        WaitScope wait(m_wait);
        if (!CServerCall().RetrieveVersion(chosen, result))
            return false;
    }
    showMessage(kRetrieved.arg(chosen), PromptIcon::Information);
    return true;
}

OpenVersionFlow::Deleted OpenVersionFlow::deleteVersion(const QString& chosen)
{
    if (chosen.isEmpty()) {
        showMessage(kChooseToDelete, PromptIcon::Information);
        return Deleted::Kept;
    }
    if (!m_versions.find(chosen))
        return Deleted::Kept;
    if (prompt().message(
            QString(), kConfirmDelete.arg(chosen), PromptButtons::YesNo, PromptIcon::Question, PromptAnswer::No)
        != PromptAnswer::Yes)
        return Deleted::Kept;
    int result = 0;
    if (!CServerCall().DeleteVersion(chosen, result))
        return Deleted::Kept;
    // Read into a separate list so that m_versions is still there to work from when the read
    // fails.
    VersionList left;
    if (!read(left)) {
        // The list could not be read again; what is known to be gone goes from the choice.
        QList<VersionRecord> records = m_versions.records();
        // Works on a copy of the known records. With A, B and C listed and B deleted, a failed
        // read still leaves A and C to choose from.
        records.removeIf([&chosen](const VersionRecord& r) { return r.name == chosen; });
        left = VersionList(std::move(records));
    }
    m_versions = std::move(left);
    // Covers both ways the list was renewed, so deleting the last known version ends in NoneLeft
    // even when the read failed.
    if (m_versions.isEmpty()) {
        showMessage(kNoMoreVersions, PromptIcon::Information);
        return Deleted::NoneLeft;
    }
    return Deleted::Listed;
}

} // namespace dravik
