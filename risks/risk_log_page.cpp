/*
 * Turns the risk log into an HTML page and saves it where the user chooses. write() runs the whole
 * course: it reads the log, stops with a message when that fails or there are no events, asks for
 * a path, has build() make the page and reports the result. build() takes the events, project,
 * user and date as arguments and does not read the log itself. The sentences come from
 * RiskLogRows, the same functions the log's dialog uses, so page and grid word an event alike.
 */
#include "risks/risk_log_page.h"

#include "core/text/date_helpers.h"
#include "core/html/html_page.h"
#include "core/prompt.h"
#include "core/model/risk_record.h"
#include "core/session.h"
#include "risks/risk_log_rows.h"

namespace dravik {

namespace {

// Takes the label, then the text. It ends its own row and opens the next one, so it needs an open
// row before it and leaves one for whatever follows.
const QString kDetailRow = QStringLiteral(
    "<td width=\"20%%\" bgcolor=\"#C0C0C0\"><font size=\"2\"><strong>%s</strong></font></td><td width=\"80%%\"><font "
    "size=\"2\" face=\"Arial\">%s</font></td></tr><tr>");
const QString kCell = QStringLiteral("<td><font size=\"2\" face=\"Arial\">%s</font></td>");

} // namespace

const QString RiskLogPage::kNoEvents
    = QStringLiteral("Did not save the risk log because, there are no risks to save into the file.");
const QString RiskLogPage::kCouldNotOpen = QStringLiteral("Could not open the file");
const QString RiskLogPage::kSaved = QStringLiteral("The Risk log information has been saved in to the file,\n%1");

CHtmlPage RiskLogPage::build(
    const QList<RiskLogEvent>& events, const QString& project, const QString& user, const QDate& today)
{
    CHtmlPage page;
    page.begin(QStringLiteral("Risk Log for Project - ") + project);
    page.write(u"<table border=\"0\" cellpadding=\"0\" cellspacing=\"0\" width=\"100%%\"><tr><td align=\"center\" "
               u"width=\"50%%\"><p align=\"left\"><font size=\"1\" face=\"Arial\">%s</font></p></td><td "
               u"align=\"center\" width=\"50%%\"><p align=\"right\"><font size=\"1\" face=\"Arial\">Quorvex "
               u"Tembrel</font></p></td></tr></table>",
        { project });
    page.write(u"<hr>");
    page.write(
        u"<h3 align=\"center\"><font size=\"4\" face=\"Arial\"><u>Project Risk log - %s</u></font></h3>", { project });
    // Numbers the blocks as they are written and serves as the total at the foot, which therefore
    // counts events, not the risks named in them.
    int count = 0;
    for (const RiskLogEvent& e : events) {
        page.write(u"<p align=\"left\"><font size=\"1\" face=\"Arial\">%d.</font></p>", { QString::number(++count) });
        // Opens the framing table, the table inside it and the first row; the closing tags after
        // the task loop must match these and the ones opened for the task table.
        page.write(u"<table border=\"1\" cellpadding=\"0\" cellspacing=\"0\" width=\"100%%\"> <tr><td><table "
                   u"border=\"0\" cellpadding=\"2\" width=\"100%%\"><tr>");
        page.write(kDetailRow, { QStringLiteral("Date of Occurrence :"), RiskLogRows::eventTime(e.time) });
        page.write(kDetailRow,
            { QStringLiteral("Risks Occurred :"), e.risks.isEmpty() ? RiskLogRows::kNoRisksChosen : e.risks });
        page.write(kDetailRow, { QStringLiteral("Impact on Schedule :"), RiskLogRows::scheduleSentence(e) });
        page.write(kDetailRow, { QStringLiteral("Impact on Cost :"), RiskLogRows::costSentence(e) });
        // Fills the row that the cost line left open, then opens a row across both columns for the
        // task table.
        page.write(u"<td width=\"20%%\" bgcolor=\"#C0C0C0\"><font size=\"2\"><strong>Task Changes "
                   u":</strong></font></td><td width=\"80%%\"><font size=\"2\" face=\"Arial\">The following are the "
                   u"tasks that were Changed</font></td></tr><tr><td colspan=\"2\" width=\"100%%\"><div "
                   u"align=\"center\"><center>");
        page.write(u"<table border=\"1\" cellpadding=\"0\" cellspacing=\"0\" width=\"90%%\"><tr><td "
                   u"bgcolor=\"#C0C0C0\"><font size=\"2\"><strong><em>Task ID and Name "
                   u"</em></strong></font></td><td bgcolor=\"#C0C0C0\"><font size=\"2\"><strong><em>Change Type "
                   u"</em></strong></font></td><td bgcolor=\"#C0C0C0\"><font size=\"2\"><strong><em>Schedule Change "
                   u"</em></strong></font></td><td bgcolor=\"#C0C0C0\"><font size=\"2\"><strong><em>Resource Change "
                   u"</em></strong></font></td></tr>");
        for (const RiskLogTaskChange& c : e.changes) {
            page.write(u"<tr>");
            page.write(kCell, { QStringLiteral("%1 - ").arg(c.taskNo) + c.name });
            page.write(kCell, { RiskLogRows::changeType(c) });
            page.write(kCell, { RiskLogRows::scheduleChange(c) });
            page.write(kCell, { RiskLogRows::resourceChange(c) });
            page.write(u"</tr>");
        }
        page.write(u"</table></center></div></td></tr></table></td></tr></table>");
    }
    page.write(u"<p><font size=\"2\" face=\"Arial\">Total Number of Risk that occured - <strong>%d</strong></font></p>",
        { QString::number(count) });
    page.write(u"<hr>");
    // The day is padded to two digits, so 7 is written as 07, followed by the month's name, a
    // comma and the year.
    page.write(u"<table border=\"0\" cellpadding=\"0\" cellspacing=\"0\" width=\"100%%\"><tr><td width=\"50%%\"><p "
               u"align=\"left\"><font size=\"1\" face=\"Arial\">User - %s</font></p></td><td width=\"50%%\"><p "
               u"align=\"right\"><font size=\"1\">%s</font></p></td></tr></table>",
        { user,
            QStringLiteral("%1 ").arg(today.day(), 2, 10, QLatin1Char('0')) + MonthName(today.month())
                + QStringLiteral(", %1").arg(today.year()) });
    page.end();
    return page;
}

QString RiskLogPage::withExtension(const QString& path)
{
    return withHtmExtension(path);
}

void RiskLogPage::write(const std::function<QString(const QString& defaultName)>& choosePath, const Session& session)
{
    // The log is read before the path is asked for, so the user is not made to choose a file when
    // there is nothing to write.
    const RecordRead<QList<RiskLogEvent>> log = GetRiskLog();
    if (!log) {
        showMessage(recordReadFailureText(QStringLiteral("risk log"), log.reason()), PromptIcon::Warning);
        return;
    }
    const QList<RiskLogEvent>& events = log.value();
    if (events.isEmpty()) {
        showMessage(kNoEvents, PromptIcon::Information);
        return;
    }
    // For a project named Alpha the suggested name is Alpha-risklog.htm. A missing choosePath
    // gives an empty path, which ends here like a cancel, without a message.
    const QString chosen = choosePath ? choosePath(session.project + QStringLiteral("-risklog.htm")) : QString();
    if (chosen.isEmpty())
        return;
    // The extension is settled first, so the file written and the path told to the user are the
    // same.
    const QString path = withExtension(chosen);
    QString error;
    if (!build(events, session.project, session.userId, QDate::currentDate()).save(path, &error)) {
        showMessage(kCouldNotOpen + QStringLiteral("\n") + error, PromptIcon::Information);
        return;
    }
    showMessage(kSaved.arg(path), PromptIcon::Information);
}

} // namespace dravik
