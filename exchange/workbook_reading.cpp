#include "exchange/workbook_reading.h"

#include "platform/workbook/xls_child.h"
#include "shell/progress_dlg.h"

#include <QDir>
#include <QEventLoop>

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
    : m_parent(parent)
{
}

CWorkbookReading::~CWorkbookReading() = default;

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
    // The program's other windows go on answering while the reader works.
    CProgressDlg window(m_parent, CProgressDlg::Form::Cancellable);
    window.setWindowModality(Qt::NonModal);
    window.setWindowTitle(QStringLiteral("Import from XL"));
    window.m_strCaption = QStringLiteral("Reading %1...").arg(QDir::toNativeSeparators(path));
    window.setUnmeasured();
    window.setShowAfter(kShowAfterMs);
    workbook::XlsChild child(xlsReader, path, limits);
    QEventLoop loop;
    QObject::connect(&child, &workbook::XlsChild::ended, &loop, &QEventLoop::quit);
    QObject::connect(&window, &CProgressDlg::canceled, &child, &workbook::XlsChild::cancel);
    child.start();
    if (child.end() == workbook::XlsChildEnd::Running)
        loop.exec();
    // The loop also ends when the program quits: the reader goes with it.
    if (child.end() == workbook::XlsChildEnd::Running)
        child.cancel();
    window.hide();
    if (child.end() == workbook::XlsChildEnd::Cancelled) {
        m_cancelled = true;
        return std::nullopt;
    }
    if (child.end() != workbook::XlsChildEnd::Read && error)
        *error = child.error();
    return child.sheet();
}

} // namespace dravik
