/*
 * Shows the risk log in a six-column grid and offers to save it as a page. The constructor builds
 * the widgets, sets the two replaceable hooks and, when asked to load, reads the log and passes it
 * to fill(). fill() turns the events into rows kept in m_rows, where an index is also the grid's
 * row number, and draws them with merged cells. A double click goes through detailsAt() to m_rows
 * and on to a second, read-only dialog, so the grid and m_rows must change together.
 */
#include "risks/risk_log_dlg.h"

#include "core/model/risk_record.h"
#include "core/prompt.h"
#include "risks/risk_log_header.h"
#include "risks/risk_log_page.h"
#include "shell/dialog_buttons.h"
#include "shell/save_file_dialog.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextDocument>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace dravik {

namespace {

// Integer division makes this 133, the least width of a column; a wider header caption takes more.
constexpr int kColumnPixels = 2000 / 15;
constexpr int kSaveAsId = 1292;

QTableWidgetItem* cell(const QString& text)
{
    auto* item = new QTableWidgetItem(text);
    // What the server holds, shown as its characters: a tip that looks like markup is escaped.
    item->setToolTip(Qt::mightBeRichText(text) ? Qt::convertFromPlainText(text, Qt::WhiteSpaceNormal) : text);
    return item;
}

} // namespace

const QString CRiskLogDlg::kCaption = QStringLiteral("Risk's Occured");

CRiskLogDlg::CRiskLogDlg(const Session& session, QWidget* parent, bool load)
    : QDialog(parent)
    , m_session(session)
{
    setObjectName(QStringLiteral("341"));
    setWindowTitle(kCaption);
    // Both hooks are looked up when the user clicks, not when the dialog is built, so a caller may
    // replace them after construction.
    showDetails = [this](const QString& text) {
        CRiskLogTextDlg dlg(text, this);
        dlg.exec();
    };
    askSavePath = [this](const QString& defaultName) {
        return SaveFileDialog::ask(
            this, QString(), defaultName, QStringLiteral("HTML Document (*.htm)"), QStringLiteral(".htm"));
    };

    auto* layout = new QVBoxLayout(this);
    m_grid = new QTableWidget(this);
    m_grid->setObjectName(QStringLiteral("1001"));
    m_grid->setColumnCount(6);
    // "Details" heads the four detail columns as one.
    m_grid->setHorizontalHeader(new CRiskLogHeader(2, 5, m_grid));
    m_grid->setHorizontalHeaderLabels({ QStringLiteral("Date Of Occurrence"), QStringLiteral("Changes"),
        QStringLiteral("Details"), QString(), QString(), QString() });
    // The font belongs to the header object, so it is set after the custom header is in place, and
    // before the widths below, which are measured with it.
    QFont headerFont = m_grid->horizontalHeader()->font();
    headerFont.setBold(true);
    headerFont.setPointSizeF(headerFont.pointSizeF() + 2);
    m_grid->horizontalHeader()->setFont(headerFont);
    m_grid->verticalHeader()->hide();
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->setWordWrap(true);
    for (int c = 0; c < 6; ++c)
        m_grid->setColumnWidth(c, std::max(kColumnPixels, m_grid->horizontalHeader()->sectionSizeHint(c)));
    layout->addWidget(m_grid, 1);

    auto* bottom = new QHBoxLayout;
    bottom->addWidget(new QLabel(QStringLiteral("Total number of risks occured"), this));
    m_total = new QLineEdit(this);
    m_total->setObjectName(QStringLiteral("1121"));
    m_total->setReadOnly(true);
    m_total->setMaximumWidth(80);
    bottom->addWidget(m_total);
    bottom->addStretch();
    auto* box = new DialogButtons(this,
        { .actions = { { QStringLiteral("Save As"), kSaveAsId } },
            .cancel = {},
            .helpTopic = QStringLiteral("Risk Management"),
            .helpId = 1003 });
    bottom->addWidget(box);
    layout->addLayout(bottom);
    resize(860, 520);

    // Save As reads the log again inside write(), so the page holds the log at that moment and not
    // the rows in the grid.
    connect(
        box->action(kSaveAsId), &QPushButton::clicked, this, [this] { RiskLogPage::write(askSavePath, m_session); });
    connect(m_grid, &QTableWidget::cellDoubleClicked, this, [this](int row, int column) {
        const QString text = detailsAt(row, column);
        if (!text.isEmpty())
            showDetails(text);
    });

    if (load) {
        const RecordRead<QList<RiskLogEvent>> log = GetRiskLog();
        if (log)
            fill(log.value());
        else
            showMessage(recordReadFailureText(QStringLiteral("risk log"), log.reason()), PromptIcon::Warning);
    }
}

void CRiskLogDlg::fill(const QList<RiskLogEvent>& events)
{
    m_rows = RiskLogRows::rows(events);
    // clearContents() removes the items but not the merged cells, so the spans of an earlier fill
    // would otherwise lie over the new rows.
    m_grid->clearSpans();
    m_grid->clearContents();
    m_grid->setRowCount(static_cast<int>(m_rows.size()));
    int eventStart = 0;
    for (int r = 0; r < m_rows.size(); ++r) {
        const RiskLogRows::Row& row = m_rows[r];
        if (row.kind == RiskLogRows::Kind::Risks)
            eventStart = r;
        // The date and the caption span their rows and read from the top of the span.
        QTableWidgetItem* date = cell(row.date);
        date->setTextAlignment(Qt::AlignTop | Qt::AlignHCenter);
        m_grid->setItem(r, 0, date);
        QTableWidgetItem* caption = cell(row.caption);
        caption->setTextAlignment(Qt::AlignTop | Qt::AlignLeft);
        m_grid->setItem(r, 1, caption);
        if (row.spans()) {
            QTableWidgetItem* item = cell(row.details.first());
            if (row.kind == RiskLogRows::Kind::Risks)
                item->setForeground(QColor(0, 0, 255));
            m_grid->setItem(r, 2, item);
            m_grid->setSpan(r, 2, 1, 4);
        } else {
            for (int c = 0; c < 4; ++c) {
                QTableWidgetItem* item = cell(row.details.value(c));
                if (row.kind == RiskLogRows::Kind::TaskHeading) {
                    QFont bold = item->font();
                    bold.setBold(true);
                    item->setFont(bold);
                    item->setTextAlignment(Qt::AlignCenter);
                    item->setBackground(QColor(191, 255, 191));
                }
                m_grid->setItem(r, 2 + c, item);
            }
        }
        // An event's date, and its "Changed Tasks" caption, show once for all their rows.
        const bool lastOfEvent = r + 1 == m_rows.size() || m_rows[r + 1].kind == RiskLogRows::Kind::Risks;
        // An event with two changed tasks that starts at row 0 ends at r = 5: the date spans rows
        // 0 to 5, and the caption spans rows 3 to 5, the heading and both tasks. Without changed
        // tasks r is 3, equal to tasksFrom, and the caption needs no span. The 3 counts the Risks,
        // Schedule and Cost rows that RiskLogRows::rows() puts first.
        if (lastOfEvent) {
            if (r > eventStart)
                m_grid->setSpan(eventStart, 0, r - eventStart + 1, 1);
            const int tasksFrom = eventStart + 3;
            if (r > tasksFrom)
                m_grid->setSpan(tasksFrom, 1, r - tasksFrom + 1, 1);
        }
    }
    m_grid->resizeRowsToContents();
    m_grid->setCurrentCell(-1, -1);
    // Counts events, so one that names several risks, or none, adds one.
    m_total->setText(QString::number(events.size()));
}

QString CRiskLogDlg::detailsAt(int row, int column) const
{
    // Columns 0 and 1, the date and the caption, open nothing; the detail columns of a row all
    // give the same text.
    if (column <= 1 || row < 0 || row >= m_rows.size())
        return QString();
    return RiskLogRows::detailsText(m_rows[row]);
}

CRiskLogTextDlg::CRiskLogTextDlg(const QString& text, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("379"));
    auto* layout = new QVBoxLayout(this);
    auto* edit = new QPlainTextEdit(this);
    edit->setObjectName(QStringLiteral("1121"));
    edit->setReadOnly(true);
    // detailsText() separates a task's parts with CR LF; the change is made on a copy, as text is
    // const.
    edit->setPlainText(QString(text).replace(QLatin1String("\r\n"), QLatin1String("\n")));
    layout->addWidget(edit);
    layout->addWidget(new DialogButtons(this, { .cancel = {} }));
    resize(420, 260);
}

} // namespace dravik
