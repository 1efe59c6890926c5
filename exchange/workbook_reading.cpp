#include "exchange/workbook_reading.h"

#include "platform/workbook/xls_child.h"
#include "shell/dialog_buttons.h"

#include <QDir>
#include <QEventLoop>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace dravik {

namespace {

int g_reads = 0;

// Counts a read for busy() over its scope.
class ReadScope {
public:
    ReadScope() { ++g_reads; }
    ~ReadScope() { --g_reads; }
    ReadScope(const ReadScope&) = delete;
    ReadScope& operator=(const ReadScope&) = delete;
};

} // namespace

CWorkbookReading::CWorkbookReading(QWidget* parent)
    : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Import from XL"));
    setModal(false);
    auto* label = new QLabel(this);
    label->setObjectName(QStringLiteral("reading"));
    auto* bar = new QProgressBar(this);
    bar->setRange(0, 0); // no measure of progress: only that it goes on
    bar->setTextVisible(false);
    // Cancel, Escape and the window's close button all reject.
    auto* buttons = new DialogButtons(this, { .accept = {} });
    m_cancel = buttons->cancelButton();
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(label);
    layout->addWidget(bar);
    layout->addWidget(buttons);
    setMinimumWidth(360);
    m_showTimer.setSingleShot(true);
    connect(&m_showTimer, &QTimer::timeout, this, &QWidget::show);
}

bool CWorkbookReading::busy()
{
    return g_reads > 0;
}

std::optional<workbook::Sheet> CWorkbookReading::read(
    const QString& path, const workbook::ReadLimits& limits, const QString& xlsReader, QString* error)
{
    m_cancelled = false;
    // Only the first bytes are read here, of a regular file only: a pipe is refused at once.
    if (!workbook::workbookKindOf(path, error, limits))
        return std::nullopt;

    const ReadScope scope;
    findChild<QLabel*>(QStringLiteral("reading"))
        ->setText(QStringLiteral("Reading %1...").arg(QDir::toNativeSeparators(path)));
    workbook::XlsChild child(xlsReader, path, limits);
    QEventLoop loop;
    connect(&child, &workbook::XlsChild::ended, &loop, &QEventLoop::quit);
    const QMetaObject::Connection cancel = connect(this, &QDialog::rejected, &child, &workbook::XlsChild::cancel);
    m_showTimer.start(kShowAfterMs);
    child.start();
    if (child.end() == workbook::XlsChildEnd::Running)
        loop.exec();
    // The loop also ends when the program quits: the reader goes with it.
    if (child.end() == workbook::XlsChildEnd::Running)
        child.cancel();
    disconnect(cancel);
    m_showTimer.stop();
    hide();
    if (child.end() == workbook::XlsChildEnd::Cancelled) {
        m_cancelled = true;
        return std::nullopt;
    }
    if (child.end() != workbook::XlsChildEnd::Read && error)
        *error = child.error();
    return child.sheet();
}

} // namespace dravik
