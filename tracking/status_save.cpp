/*
 * Checks a status change, stores it on the server and brings the task list up to date. run makes
 * its checks before anything is stored, then sends the status with the comment, then the links,
 * then the files. Once the status is accepted the outcome is Saved, even if links or files fail; a
 * message names those instead. At the end the changed entries are read back and the summary tasks
 * above them recomputed. File lists pass through usedSlots at each step, so the checks, the detail
 * text, the sending and the message agree on which files count.
 */
#include "tracking/status_save.h"

#include "core/files/attachment_folder.h"
#include "core/text/code_page_check.h"
#include "core/text/code_page_gate.h"
#include "core/prompt.h"
#include "core/session.h"
#include "core/model/status_change_rule.h"
#include "core/model/status_tables.h"
#include "core/model/task_list.h"
#include "tracking/status_rollup.h"
#include "tracking/task_read_back.h"
#include "tracking/tracking_server.h"
#include "tracking/url_list_store.h"

namespace dravik {

namespace {

// The first kMaxFiles slots are the ones the form offers.
QStringList usedSlots(const QStringList& files)
{
    return files.mid(0, StatusSave::kMaxFiles);
}

// The question naming the characters of what the change stores that the server can't.
CodePageCheck storableTextsCheck(const StatusChange& change)
{
    CodePageCheck check;
    check.add(QStringLiteral("Status comment"), change.comment);
    for (const QString& file : usedSlots(change.files)) {
        check.add(QStringLiteral("Attachment \"%1\"").arg(file), file);
        // The server keeps the name the file is sent under (".gz" added when it is packed), which
        // the same answer covers.
        if (!file.isEmpty())
            check.addComposed(AttachmentFolder::sentName(file));
    }
    for (const QString& link : change.links)
        check.add(QStringLiteral("Link \"%1\"").arg(link), link);
    return check;
}

} // namespace

StatusSave::StatusSave(TrackingServer& server, CTaskList& list, AttachmentFolder& folder, const Session& session)
    : m_server(server)
    , m_list(list)
    , m_folder(folder)
    , m_session(session)
{
}

// The whole path goes into the text, not just the name: the comment "Done" with /a/b.txt gives
// "Done", a blank line, a dashed line and " Attachment : < /a/b.txt >".
QString StatusSave::detailText(const QString& comment, const QStringList& files)
{
    QString text = comment;
    for (const QString& path : usedSlots(files))
        if (!path.isEmpty())
            text += QStringLiteral("\n\n------\n Attachment : < ") + path + QStringLiteral(" >");
    return text;
}

// Keeps what follows the last slash: /a/b.txt and /c/d.txt give "b.txt,d.txt". An entry without a
// slash adds no name.
QString StatusSave::attachmentNames(const QStringList& files)
{
    QStringList names;
    for (const QString& path : usedSlots(files)) {
        const qsizetype cut = path.lastIndexOf(u'/');
        if (!path.isEmpty() && cut >= 0)
            names.append(path.mid(cut + 1));
    }
    return names.join(u',');
}

// kFirstClosedStatus itself already counts as closed.
QString StatusSave::statusLabel(int statusIndex)
{
    const bool closed = statusIndex >= StatusTables::kFirstClosedStatus;
    return StatusName(statusIndex) + (closed ? QStringLiteral(" (Close)") : QStringLiteral(" (Open)"));
}

StatusSave::Outcome StatusSave::run(const StatusChange& change)
{
    const Session& s = m_session;
    if (!mayModifyTaskStatus(s.userRole, s.userId, change.owner)) {
        showMessage(QStringLiteral("Only the owner of the task can change its status"), PromptIcon::Information);
        return Outcome::Refused;
    }
    // The question comes up only for an unchanged status. Yes returns to the form so that another
    // can be picked; a different answer goes on and saves the details under the same status.
    if (change.newStatus == change.oldStatus
        && prompt().message(QString(), QStringLiteral("Do you want to change the status ?"), PromptButtons::YesNo,
               PromptIcon::Question)
            == PromptAnswer::Yes)
        return Outcome::Refused;
    // Links alone are no details: a status change says what happened, in words or in files.
    if (change.comment.isEmpty() && attachmentNames(change.files).isEmpty()) {
        showMessage(QStringLiteral("Please fill in the details"), PromptIcon::Information);
        return Outcome::Refused;
    }
    // Asked before the first call that changes the server, so declining leaves nothing stored.
    const CodePageCheck check = storableTextsCheck(change);
    const std::optional<CodePageConsent> consent = check.ask();
    if (!consent)
        return Outcome::Refused;
    // A named local, so the consent lasts until run returns and spans the link and file calls as
    // well as the status.
    const CodePageConsentScope agreed(*consent);
    // A failure here ends the change before links or files are tried. The status is sent counted
    // from 1, so index 0 goes out as 1.
    if (!m_server.modifyReportStatus(change.reportNo, detailText(change.comment, change.files),
            short(change.newStatus + 1), QString::fromLatin1(kRelease)))
        return Outcome::Refused;

    // From here on the status is stored, so later failures are collected for the message rather
    // than returned as a refusal.
    QStringList stored{ QStringLiteral("the status \"%1\"").arg(statusLabel(change.newStatus)) };
    if (!change.comment.isEmpty())
        stored.append(QStringLiteral("the comment"));
    QStringList notStored;
    // addLinks runs inside the condition, and its result picks the list that gets the entry.
    if (!change.links.isEmpty())
        (addLinks(change.reportNo, change.links) ? stored : notStored).append(linksItem(change.links.size()));
    const QStringList notAttached = attachFiles(change.reportNo, change.files);
    for (const QString& path : usedSlots(change.files))
        if (!path.isEmpty())
            (notAttached.contains(path) ? notStored : stored).append(fileItem(path));
    if (!notStored.isEmpty())
        showMessage(partlyStoredMessage(stored, notStored), PromptIcon::Warning);
    // Comes after the links and files, so the record read back can include the new attachments.
    if (change.reportNo > 0)
        readBackAndRollUp(change.reportNo);
    return Outcome::Saved;
}

QString StatusSave::linksItem(qsizetype count)
{
    return count == 1 ? QStringLiteral("the link") : QStringLiteral("the %1 links").arg(count);
}

QString StatusSave::fileItem(const QString& path)
{
    return QStringLiteral("the file \"%1\"").arg(path);
}

// Both texts fill their placeholders in one call, so a "%2" inside a file name isn't taken for a
// placeholder.
QString StatusSave::partlyStoredMessage(const QStringList& stored, const QStringList& notStored)
{
    return QStringLiteral("Only part of the status change was stored.\n\nStored: %1.\n\nNot stored: %2.")
        .arg(stored.join(QStringLiteral(", ")), notStored.join(QStringLiteral(", ")));
}

bool StatusSave::addLinks(int reportNo, const QStringList& links)
{
    // Without a folder path the links fail before the server is asked.
    if (m_folder.path().isEmpty())
        return false;
    const auto records = m_server.readAttachmentList(reportNo);
    if (!records)
        return false;
    UrlListStore store(m_server, m_folder);
    const auto old = UrlListStore::listInUse(*records);
    QStringList all;
    if (old) {
        const auto stored = store.read(reportNo, *old);
        // Without the stored links a new list would drop them: the old list stays as it is.
        if (!stored)
            return false;
        all = *stored;
    }
    // The list on the server is replaced as a whole, so the stored links go in first and the new
    // ones follow. With no list in use, the new links make up the list alone.
    all += links;
    return store.replace(reportNo, old, all);
}

// Returns the paths that did not get through, in order. If the second of three files fails, the
// second and the third come back and the first is attached.
QStringList StatusSave::attachFiles(int reportNo, const QStringList& files)
{
    QStringList notAttached;
    for (const QString& path : usedSlots(files)) {
        if (path.isEmpty())
            continue;
        // After a failure the rest is not sent.
        if (!notAttached.isEmpty() || !m_server.attachFile(reportNo, kFileType, path))
            notAttached.append(path);
    }
    return notAttached;
}

void StatusSave::readBackAndRollUp(int reportNo)
{
    SummaryRollUp rollUp(m_list, m_server);
    // The loop goes on after a match, so each entry with this report number is updated and has its
    // own parents recomputed.
    for (qsizetype pos = 0; pos < m_list.count(); ++pos) {
        if (m_list.at(pos).m_nReportNo != reportNo)
            continue;
        if (const auto record = m_server.recordDetails(reportNo))
            applyReadBack(*m_list.edit(pos), *record, ReadBackAttachments::Take);
        // Runs even when the read-back failed, and then works with the status the list still
        // holds.
        rollUp.run(pos);
    }
}

} // namespace dravik
