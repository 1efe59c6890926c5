#pragma once

#include "core/model/task_record.h"
#include "tests/support/temp_dir.h"

#include <QApplication>
#include <QDateTime>
#include <QString>

namespace exchangetest {

inline QDateTime day(int y, int m, int d)
{
    return QDateTime(QDate(y, m, d), QTime(0, 0));
}

inline QString pathIn(const testsupport::TempDir& dir, const char* name)
{
    return QString::fromStdString(dir.file(name).string());
}

// A task as a loaded plan holds it: its row is its number.
inline dravik::CTaskRecord Task(int no, const QString& name, int level = 0)
{
    dravik::CTaskRecord t;
    t.m_nReportNo = 100010 + no;
    t.m_nTaskNo = no;
    t.m_nRow = no;
    t.m_strName = name;
    t.m_nLevel = level;
    t.m_strPlannedDays = QStringLiteral("1");
    t.m_strCost = QStringLiteral("0.000");
    return t;
}

// The one QApplication of the test program, on the offscreen platform the test environment sets.
inline QApplication& app()
{
    static int argc = 1;
    static char name[] = "exchange_tests";
    static char* argv[] = { name, nullptr };
    static QApplication* app = new QApplication(argc, argv);
    return *app;
}

} // namespace exchangetest
