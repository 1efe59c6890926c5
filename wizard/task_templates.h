#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

#include "core/server/server_records.h"

namespace dravik::wizard {

// A task template file: its title line and the whole text.
struct TaskTemplate {
    QString title;
    QString text;
};

// The templates of the program's data folder ("templates/*.tsk"), in the folder's order; files without
// a line feed are not offered, nor are those with a value a plan cannot hold: each of those adds one
// message naming it and its line to `refused`.
QList<TaskTemplate> readTaskTemplates(const QString& appDir, QStringList* refused = nullptr);
// One file's template; nullopt without a line feed.
std::optional<TaskTemplate> parseTaskTemplate(const QByteArray& file);

// One task line: "<id,name,duration,level,offset,>".
struct TemplateTask {
    QString id;
    QString name;
    QString duration; // as written
    int level = 1;
    int offset = 0; // days from the project's start
};
// The largest level a task record holds, and the most days a day count may take: a record's times
// are 32-bit seconds, which hold 68 years.
inline constexpr int kMaxTemplateLevel = 18;
inline constexpr int kMaxTemplateDays = 24855;

// The task lines after the title, up to the first line with fewer than five fields; a last line
// without its line feed does not count. A level, duration or offset written as a number outside what
// a plan holds makes the whole template unusable: the list is empty and `problem`, when given, says
// which line and value ("line 2: ...", lines counted from the title's).
QList<TemplateTask> parseTemplateTasks(const QString& text, QString* problem = nullptr);

// A preview row of the tasks page.
struct TaskPreviewRow {
    QString id;
    QString name; // two blanks per level below the top
    QString status;
    QString duration;
    QDateTime start;
    QDateTime end;
};
QList<TaskPreviewRow> previewRows(const QList<TemplateTask>& tasks, const QDateTime& projectStart);

// Why the rows cannot become records: the first row with a date no record can carry, named with it.
std::optional<QString> unstorableRow(const QList<TaskPreviewRow>& rows, const QDateTime& now);
// The records the new project's first plan is imported from, one per preview row.
QList<TaskListRecord> buildTaskRecords(const QList<TaskPreviewRow>& rows, const QDateTime& now);

} // namespace dravik::wizard
