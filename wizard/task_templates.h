#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>

#include "core/server_records.h"

namespace dravik::wizard {

// A task template file: its title line and the whole text.
struct TaskTemplate {
    QString title;
    QString text;
};

// The templates of the program's data folder ("templates/*.tsk"), in the folder's order; files without
// a line feed are not offered.
QList<TaskTemplate> ReadTaskTemplates(const QString& appDir);
// One file's template; nullopt without a line feed.
std::optional<TaskTemplate> ParseTaskTemplate(const QByteArray& file);

// One task line: "<id,name,duration,level,offset,>".
struct TemplateTask {
    QString id;
    QString name;
    QString duration; // as written
    int level = 1;
    int offset = 0; // days from the project's start
};
// The task lines after the title, up to the first line with fewer than five fields; a last line
// without its line feed does not count.
QList<TemplateTask> ParseTemplateTasks(const QString& text);

// A preview row of the tasks page.
struct TaskPreviewRow {
    QString id;
    QString name; // two blanks per level below the top
    QString status;
    QString duration;
    QDateTime start;
    QDateTime end;
};
QList<TaskPreviewRow> PreviewRows(const QList<TemplateTask>& tasks, const QDateTime& projectStart);

// The records the new project's first plan is imported from, one per preview row.
QList<TaskListRecord> BuildTaskRecords(const QList<TaskPreviewRow>& rows, const QDateTime& now);

} // namespace dravik::wizard
