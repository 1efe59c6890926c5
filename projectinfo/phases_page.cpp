/*
 * Builds the phases report as an HTML page and saves it under a chosen path. save() settles the
 * extension, has build() fill the page, writes it to the file and then offers to open it. build()
 * sets the header, the project's identification and the footer around WritePhasesHtml(), which
 * adds the phase table to a page already begun. The templates are format strings: each %s takes
 * the next value of the list passed with it, and a literal percent sign is doubled.
 */
#include "projectinfo/phases_page.h"

#include "core/files/desktop_actions.h"
#include "core/html/html_page.h"
#include "core/html/html_tables.h"
#include "core/model/project_info_record.h"
#include "core/prompt.h"
#include "core/session.h"

namespace dravik {

namespace {

constexpr const char16_t* kHeading
    = u"<h3 align=\"center\"><a name=\"Phases and Documents\"><font size=\"4\" \t\t\t\t\t\t\tface=\"Arial\"><u>Phases "
      u"and Documents - %s</u></font></a></h3>";

// The column widths of 10, 25, 25 and 40 percent add up to 100 and are repeated in kPhaseRow.
// Change them in both places, or titles and cells ask for different columns.
constexpr const char16_t* kHeaderRow
    = u"<tr> \t\t\t\t\t\t<td align=\"center\" width=\"10%%\" bgcolor=\"#808080\"><font \t\t\t\t\t\tcolor=\"#FFFFFF\" "
      u"size=\"2\"><strong>S. No</strong></font></td> \t\t\t\t\t\t<td align=\"center\" width=\"25%%\" "
      u"bgcolor=\"#808080\"><font \t\t\t\t\t\tcolor=\"#FFFFFF\" size=\"2\"><strong>Phase Name</strong></font></td> "
      u"\t\t\t\t\t\t<td align=\"center\" width=\"25%%\" bgcolor=\"#808080\"><font \t\t\t\t\t\tcolor=\"#FFFFFF\" "
      u"size=\"2\"><strong>Reviewer(s)</strong></font></td> \t\t\t\t\t\t<td align=\"center\" width=\"40%%\" "
      u"bgcolor=\"#808080\"><font \t\t\t\t\t\tcolor=\"#FFFFFF\" size=\"2\"><strong>Documents</strong></font></td> "
      u"\t\t\t\t\t\t</tr>";

// Takes the number, the name and the reviewers, in that order. The fourth cell stays open because
// the documents are written inside it; WritePhasesHtml() closes it afterwards.
constexpr const char16_t* kPhaseRow
    = u"<tr>         <td align=\"center\" width=\"10%%\"><font size=\"2\"></font>%s&nbsp;</td>         <td "
      u"width=\"25%%\"><font size=\"2\"></font>%s&nbsp;</td>         <td width=\"25%%\"><font "
      u"size=\"2\"></font>%s&nbsp;</td>         <td width=\"40%%\">";

// Opens the nested table and writes its title row only. The closing tag has to follow the last
// document row.
constexpr const char16_t* kDocumentsHead
    = u"<table border=\"0\" cellpadding=\"0\" width=\"100%%\"> \t\t\t\t\t\t\t\t<tr> \t\t\t\t\t\t\t\t<td "
      u"align=\"center\" width=\"50%%\" bgcolor=\"#808080\"><font \t\t\t\t\t\t\t\tcolor=\"#FFFFFF\" "
      u"size=\"2\"><strong>Document Name</strong></font></td> \t\t\t\t\t\t\t\t<td align=\"center\" width=\"50%%\" "
      u"bgcolor=\"#808080\"><font \t\t\t\t\t\t\t\tcolor=\"#FFFFFF\" size=\"2\"><strong>Review "
      u"Type</strong></font></td> \t\t\t\t\t\t\t\t</tr>";

constexpr const char16_t* kDocumentRow = u"<tr><td width=\"50%%\">%s&nbsp;</td> \t\t\t\t\t\t\t\t\t<td "
                                         u"width=\"50%%\">%s&nbsp;</td> \t\t\t\t\t\t\t\t\t</tr>";

constexpr const char16_t* kHeaderTable
    = u"<table border=\"0\" cellpadding=\"0\" cellspacing=\"0\" width=\"100%%\"><tr><td align=\"center\" "
      u"width=\"50%%\"><p align=\"left\"><font size=\"1\" face=\"Arial\">%s</font></p></td><td align=\"center\" "
      u"width=\"50%%\"><p align=\"right\"><font size=\"1\" face=\"Arial\">Quorvex Tembrel</font></p></td></tr></table>";

constexpr const char16_t* kProjectRows
    = u"<table border=\"0\" cellpadding=\"0\" cellspacing=\"0\" width=\"50%%\"><tr><td width=\"25%%\"><font size = "
      u"\"2\"><strong>ID :</strong></font></td><td width=\"75%%\"><font size = \"2\">%s&nbsp;</font></td></tr><tr><td "
      u"width=\"25%%\"><font size = \"2\"><strong>Name :</strong></font></td><td width=\"75%%\"><font size = "
      u"\"2\">%s&nbsp;</font></td></tr><tr><td width=\"25%%\"><font size = \"2\"><strong>Current Status "
      u":</strong></font></td><td width=\"75%%\"><font size = \"2\"></font></td></tr></table>";

constexpr const char16_t* kFooter
    = u"<table border=\"0\" cellpadding=\"0\" cellspacing=\"0\" width=\"100%%\"><tr><td width=\"50%%\"><p "
      u"align=\"left\"><font size=\"1\" face=\"Arial\">User - %s</font></p></td><td width=\"50%%\"><p "
      u"align=\"right\"><font size=\"1\">%s</font></p></td></tr></table>";

} // namespace

// Writes into the caller's page, so it must run between the page's begin() and end(). Rows follow
// the order of the list, while the number shown is the phase's own serialNo: a phase numbered 3
// that comes first still shows 3.
void WritePhasesHtml(CHtmlPage& page, const QString& project, const QList<PhaseRecord>& phases)
{
    page.write(kHeading, { project });
    page.write(u"<table border=\"1\" cellpadding=\"0\" cellspacing=\"0\" width=\"100%%\">");
    page.write(kHeaderRow);
    for (const PhaseRecord& phase : phases) {
        page.write(kPhaseRow, { QString::number(phase.serialNo), phase.name, phase.reviewer });
        // Without documents the sentence goes straight into the open cell. Otherwise the nested
        // table gets its titles and a row per document, so two documents make three rows.
        if (phase.documents.isEmpty()) {
            page.write(u"<font size=\"2\"></font>No documents are associated with this phase");
        } else {
            page.write(kDocumentsHead);
            for (const PhaseDocument& doc : phase.documents)
                page.write(kDocumentRow, { doc.name, doc.reviewType });
            page.write(u"</table>");
        }
        // The phase row is ended by the next "<tr>" or by the table's end.
        page.write(u"</td>");
    }
    page.write(u"</table>");
}

const QString PhasesPage::kCouldNotOpen
    = QStringLiteral("Could not open the File the save the plan as HTML. Try saving with another file name.");
const QString PhasesPage::kSavedQuestion
    = QStringLiteral("The Project Phases and Documents has been saved in to "
                     "the file,\n%1.\n\nDo you want to open and view this file now?");

// The project Alpha gives Alpha-phases.htm. The name already ends in the extension that save()
// asks for.
QString PhasesPage::proposedName(const QString& project)
{
    return project + QStringLiteral("-phases.htm");
}

QString PhasesPage::withExtension(const QString& path)
{
    return dravik::withHtmExtension(path);
}

// The pieces appear in the order they are written, so the order of these calls is the layout of
// the report. The user and the time come from the caller; of the project information, the ID and
// the name are used.
CHtmlPage PhasesPage::build(const QString& project, const QString& userId, const CProjectInfo& info,
    const QDateTime& now, const QList<PhaseRecord>& phases)
{
    CHtmlPage page;
    page.begin(QStringLiteral("Project Phases and Documents - ") + project);
    page.write(kHeaderTable, { project });
    page.write(u"<hr>");
    page.write(u"<h3 align=\"center\"><a name=\"Phases and Documents\"><u><font face=\"Arial\" size=\"4\">Phases and "
               u"Documents - %s</font></u></a></h3>",
        { project });
    page.write(u"<p align=\"left\"><a name=\"Project Information\"><strong>Project Information</strong></a></p>");
    page.write(kProjectRows, { info.id, info.name });
    WritePhasesHtml(page, project, phases);
    page.write(u"<hr>");
    page.write(kFooter, { userId, htmlTableDate(now) });
    page.end();
    return page;
}

// False means that the file was not written. Answering No to the question still returns true, and
// the outcome of opening the file does not change the result.
bool PhasesPage::save(const QString& chosenPath, const QDateTime& now, const Session& s,
    const QList<PhaseRecord>& phases, const CProjectInfo& info)
{
    // Settled before anything else because this one path is written, named in the question and
    // opened.
    const QString path = withExtension(chosenPath);
    const CHtmlPage page = build(s.project, s.userId, info, now, phases);
    QString error;
    if (!page.save(path, &error)) {
        showMessage(kCouldNotOpen + QLatin1Char('\n') + error, PromptIcon::Information);
        return false;
    }
    if (prompt().message(QString(), kSavedQuestion.arg(path), PromptButtons::YesNo, PromptIcon::Question)
        == PromptAnswer::Yes)
        desktopActions().openFile(path);
    return true;
}

} // namespace dravik
