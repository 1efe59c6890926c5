/*
 * Shows what a plan save changed beside the stored risks and lets the user check those that caused
 * it. The constructor builds the widgets, reads the risks into m_risks and fills the list. A list
 * row and its risk are tied only by row number, so whatever reloads m_risks must refill the list
 * straight after. Choosing a row shows its risk, Update Plan adds a note to the working copy, and
 * OK passes the checked rows to m_risks, whose answer decides whether the dialog closes.
 */
#include "risks/risks_occurred_dlg.h"

#include "core/prompt.h"
#include "core/session.h"
#include "risks/contingency_plan_dlg.h"
#include "risks/risks_occurred_summary.h"
#include "risks/update_risk_db_dlg.h"
#include "shell/dialog_buttons.h"
#include "shell/report_mail.h"
#include "widgets/dialog_controls.h"

#include <QCloseEvent>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTextCursor>
#include <QTextEdit>
#include <QVBoxLayout>

namespace dravik {

namespace {

// The headings of the summary stand out, bold and underlined.
void emphasiseHeadings(QTextDocument* summary)
{
    // Each search starts at the top of the document, so the first match of a heading is the one
    // formatted.
    for (const QString& heading : RisksOccurredSummary::kHeadings) {
        QTextCursor found = summary->find(heading, 0, QTextDocument::FindCaseSensitively);
        if (found.isNull())
            continue;
        QTextCharFormat format;
        format.setFontWeight(QFont::Bold);
        format.setFontUnderline(true);
        // Merging sets just the weight and the underline and leaves the rest of the text's format
        // as it was.
        found.mergeCharFormat(format);
    }
}

} // namespace

const QString CRisksOccurredDlg::kCaption = QStringLiteral("Risks occured");

// The session is kept by reference and must outlive the dialog. With load false nothing is read
// and the list starts from whatever m_risks holds; a caller can then set risks through risks() and
// call fillRiskList().
CRisksOccurredDlg::CRisksOccurredDlg(const PlanSaveChanges& changes, const Session& session, QWidget* parent, bool load,
    std::shared_ptr<ReportMail> reportMail)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
    , m_session(session)
    , m_mail(std::move(reportMail))
{
    setObjectName(QStringLiteral("339"));
    setWindowTitle(kCaption);
    // Cancel gives nullopt, which is not the same as an accepted empty note: the first ends
    // OnUpdatePlan, the second still goes to addPlanNote.
    askPlanNote = [this](const QString& current) -> std::optional<QString> {
        CContingencyPlanDlg dlg(current, this);
        if (dlg.exec() != Accepted)
            return std::nullopt;
        return dlg.newPlan();
    };
    // True means that the other dialog has saved its list, so the risks held here are out of date
    // and have to be read again.
    runRiskDatabase = [this] {
        CUpdateRiskDbDlg dlg(m_session, this);
        return dlg.exec() == Accepted;
    };

    auto* layout = new QVBoxLayout(this);
    auto* changesRow = new QHBoxLayout;
    changesRow->addWidget(new QLabel(QStringLiteral("Plan Changes"), this));
    const std::pair<int, const char*> links[] = { { 1254, "Schedule" }, { 1255, "Scope" }, { 1256, "Resources" } };
    for (const auto& [id, text] : links) {
        // The "#" target leads nowhere; it just makes the label a link that emits linkActivated.
        // Where to scroll is held by the lambda.
        auto* link
            = withId(new QLabel(QStringLiteral("<a href=\"#\">%1</a>").arg(QString::fromLatin1(text)), this), id);
        // Must equal the heading in the summary to the letter, as the search is case sensitive:
        // "Scope" becomes "Scope :-". With any difference the link would silently do nothing.
        const QString heading = QString::fromLatin1(text) + QStringLiteral(" :-");
        connect(link, &QLabel::linkActivated, this, [this, heading] { ScrollToSection(heading); });
        changesRow->addWidget(link);
    }
    changesRow->addStretch();
    layout->addLayout(changesRow);

    m_summary = withId(new QTextEdit(this), 1257);
    m_summary->setReadOnly(true);
    m_summary->setPlainText(RisksOccurredSummary::text(changes).replace(QLatin1String("\r\n"), QLatin1String("\n")));
    // Has to follow setPlainText, which replaces the document's text and with it any formatting.
    emphasiseHeadings(m_summary->document());
    layout->addWidget(m_summary, 1);

    auto* risksRow = new QHBoxLayout;
    auto* table = new QGroupBox(QStringLiteral("Risks in risk table"), this);
    auto* tableLayout = new QVBoxLayout(table);
    tableLayout->addWidget(new QLabel(QStringLiteral("( Check a risk to denote that the risk has occured )"), table));
    m_list = withId(new QListWidget(table), 1251);
    tableLayout->addWidget(m_list);
    risksRow->addWidget(table, 1);

    auto* chosen = new QGroupBox(QStringLiteral("Currently choosen risk"), this);
    auto* chosenForm = new QFormLayout(chosen);
    chosenForm->addRow(new QLabel(QStringLiteral("( Choose a risk in the table to view the plan )"), chosen));
    chosenForm->addRow(QStringLiteral("Risk ID"), m_id = readOnlyEdit(chosen, 1244));
    chosenForm->addRow(QStringLiteral("Name"), m_name = readOnlyEdit(chosen, 1245));
    chosenForm->addRow(QStringLiteral("Type"), m_type = readOnlyEdit(chosen, 1125));
    chosenForm->addRow(QStringLiteral("Current plan"), m_plan = withId(new QPlainTextEdit(chosen), 1247));
    m_plan->setReadOnly(true);
    risksRow->addWidget(chosen, 1);
    layout->addLayout(risksRow, 1);

    auto* updateDb = withId(new QPushButton(QStringLiteral("Update Risk Database"), this), 1253);
    m_updatePlan = withId(new QPushButton(QStringLiteral("Update Plan"), this), 1252);
    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setDefault(true);
    // The mail form belongs to the mail folder; without the report mail the button stays disabled.
    auto* mail = withId(new QPushButton(QStringLiteral("Send Mail"), this), 1003);
    mail->setEnabled(bool(m_mail));
    QPushButton* help = helpButton(this, QStringLiteral("Risk Management"), 1004);
    layout->addLayout(widgetRow({ updateDb, m_updatePlan, ok, mail, help }));
    resize(760, 620);

    // Both signals lead to a slot without parameters, which asks the list for its current row, so
    // it does not matter that one sends a row and the other an item.
    connect(m_list, &QListWidget::currentRowChanged, this, &CRisksOccurredDlg::OnSelChangeRisk);
    // A click selects its row even when it was the current one already (the list's only row, say),
    // which the current-row signal does not tell.
    connect(m_list, &QListWidget::itemClicked, this, &CRisksOccurredDlg::OnSelChangeRisk);
    connect(m_updatePlan, &QPushButton::clicked, this, &CRisksOccurredDlg::OnUpdatePlan);
    connect(updateDb, &QPushButton::clicked, this, &CRisksOccurredDlg::OnUpdateRiskDatabase);
    connect(ok, &QPushButton::clicked, this, &CRisksOccurredDlg::OnOK);
    connect(mail, &QPushButton::clicked, this, &CRisksOccurredDlg::OnSendMail);

    // The result is not needed: after a failed read there are no risks, and the dialog still opens
    // with the summary and an empty list.
    if (load)
        m_risks.load();
    fillRiskList();
}

void CRisksOccurredDlg::fillRiskList()
{
    // Clearing and filling can move the current row; without the blocker OnSelChangeRisk could run
    // on a half-filled list.
    const QSignalBlocker quiet(m_list);
    m_list->clear();
    for (const QString& line : m_risks.lines()) {
        auto* item = new QListWidgetItem(line, m_list);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        // The check box appears only once an item has a check state. A refill starts every row
        // unchecked, so earlier checks do not survive it.
        item->setCheckState(Qt::Unchecked);
    }
    // After clearing no row is current, so there is no plan to add a note to until the user picks
    // one.
    m_updatePlan->setEnabled(false);
}

void CRisksOccurredDlg::OnSelChangeRisk()
{
    // The row is -1 when nothing is current; the fields then keep what they show.
    const int row = m_list->currentRow();
    if (row < 0)
        return;
    const CRiskRecord* risk = m_risks.riskOfRow(row);
    m_id->setText(risk ? QString::number(risk->id) : QString());
    m_name->setText(risk ? risk->name : QString());
    m_type->setText(risk ? risk->type : QString());
    m_plan->setPlainText(
        risk ? QString(risk->contingencyPlan).replace(QLatin1String("\r\n"), QLatin1String("\n")) : QString());
    // Only the plan of a risk that has occurred gets a note.
    m_updatePlan->setEnabled(risk && m_list->item(row)->checkState() == Qt::Checked);
}

void CRisksOccurredDlg::OnUpdatePlan()
{
    const int row = m_list->currentRow();
    // This is the working risk, so the plan shown in the question already has the notes added
    // earlier in this dialog.
    const CRiskRecord* risk = m_risks.riskOfRow(row);
    if (!risk) {
        showMessage(RisksOccurred::kCouldNotUpdatePlan, PromptIcon::Information);
        return;
    }
    const std::optional<QString> note = askPlanNote(risk->contingencyPlan);
    if (!note)
        return;
    // The note goes back by row, not through the pointer; OnSelChangeRisk then fetches the risk
    // anew and shows the plan with its note.
    if (m_risks.addPlanNote(row, *note, today()))
        OnSelChangeRisk();
}

void CRisksOccurredDlg::OnUpdateRiskDatabase()
{
    if (!runRiskDatabase())
        return;
    // Risks may have been added or removed, which shifts the rows, so the list is rebuilt before
    // anyone can use an old row number.
    m_risks.load();
    fillRiskList();
}

void CRisksOccurredDlg::OnOK()
{
    QList<int> checked;
    for (int i = 0; i < m_list->count(); ++i)
        if (m_list->item(i)->checkState() == Qt::Checked)
            checked.append(i);
    // On false the dialog stays open with its checks untouched. accept() sets the result that
    // closeEvent looks for.
    if (m_risks.finish(checked))
        accept();
}

void CRisksOccurredDlg::ScrollToSection(const QString& heading)
{
    const QTextCursor found = m_summary->document()->find(heading, 0, QTextDocument::FindCaseSensitively);
    if (found.isNull())
        return;
    // cursorRect counts from the top of the visible part, so the current scroll position is added
    // to get a position in the whole text: a heading 120 pixels down with the bar at 300 gives
    // 420. The bar limits the value to its maximum, so a heading near the end may not reach the
    // top.
    m_summary->verticalScrollBar()->setValue(
        m_summary->cursorRect(found).top() + m_summary->verticalScrollBar()->value());
}

void CRisksOccurredDlg::keyPressEvent(QKeyEvent* event)
{
    // The dialog is left only by OK.
    if (event->key() == Qt::Key_Escape) {
        // Accepting the event marks the key as handled; passed on to QDialog it would reject the
        // dialog.
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

void CRisksOccurredDlg::closeEvent(QCloseEvent* event)
{
    // The result becomes Accepted only through OnOK, so a close request from the window system
    // before that is refused.
    if (result() != Accepted)
        event->ignore();
}

void CRisksOccurredDlg::OnSendMail()
{
    // The button is disabled without a mail object, but this method is public and can be called
    // directly.
    if (!m_mail)
        return;
    m_mail->send(QStringLiteral("Risk has happened in project - ") + m_session.project,
        QStringLiteral("The Following changes occured to the plan.\r\n\r\n") + m_summary->toPlainText()
            + QStringLiteral("\r\n\r\nFrom :") + m_session.userId);
}

} // namespace dravik
