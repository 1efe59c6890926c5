/*
 * Sets up the session, status tables and attachment folder that the tracking tests share, and
 * fills the plan and the recording server side by side, so that a record read back belongs to a
 * task of the plan.
 */
#include "tests/tracking/tracking_fixture.h"

#include "core/session.h"
#include "core/model/status_tables.h"

#include <QDir>
#include <QFile>

namespace trackingtest {

TrackingTest::TrackingTest()
{
    dravik::session().userId = QStringLiteral("ann");
    dravik::session().project = QStringLiteral("prj");
    dravik::session().userRole = dravik::Session::kProjectManager;
    dravik::statusTables().fillDefaults();
    m_folder
        = std::make_unique<dravik::AttachmentFolder>(QString::fromStdString((m_dir.path() / "attachments").string()));
    // The program gets a plain pointer to this folder, so the destructor puts the previous one
    // back before m_folder is destroyed.
    m_previousFolder = dravik::setAttachmentFolder(m_folder.get());
}

TrackingTest::~TrackingTest()
{
    dravik::setAttachmentFolder(m_previousFolder);
}

qsizetype TrackingTest::addTask(int level, int status)
{
    dravik::CTaskRecord task;
    // Rows count from 1: the first task gets row 1, report number 100011 and index 0.
    task.m_nRow = int(plan.count()) + 1;
    task.m_nTaskNo = task.m_nRow;
    task.m_nReportNo = 100010 + task.m_nRow;
    task.m_nLevel = level;
    task.m_nStatus = status;
    task.m_strOwner = QStringLiteral("ann");
    plan.append(task);
    m_server.addTask(task.m_nReportNo, status);
    return plan.count() - 1;
}

QString TrackingTest::makeFile(const QString& name, const QByteArray& content)
{
    const QString path = QString::fromStdString(m_dir.path().string()) + u'/' + name;
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write(content);
    return path;
}

} // namespace trackingtest
