// Task templates (.tsk) against raw bytes: a template is either refused with a line or gives tasks
// whose preview and records are made without overflow, in memory bounded by the input.
#include <QDateTime>

#include <cstddef>
#include <cstdint>

#include "fuzz_check.h"
#include "wizard/task_templates.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace dravik::wizard;
    const auto templ = parseTaskTemplate(QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)));
    if (!templ)
        return 0;
    QString problem;
    const QList<TemplateTask> tasks = parseTemplateTasks(templ->text, &problem);
    if (!problem.isEmpty()) {
        FUZZ_CHECK(tasks.isEmpty());
        FUZZ_CHECK(problem.startsWith(QStringLiteral("line ")));
        return 0;
    }
    for (const TemplateTask& t : tasks) {
        FUZZ_CHECK(t.level >= 0 && t.level <= kMaxTemplateLevel);
        FUZZ_CHECK(t.offset >= -kMaxTemplateDays && t.offset <= kMaxTemplateDays);
    }
    const QDateTime start(QDate(2030, 3, 4), QTime(9, 30), Qt::UTC);
    const QList<TaskPreviewRow> rows = previewRows(tasks, start);
    FUZZ_CHECK(rows.size() == tasks.size());
    for (const TaskPreviewRow& r : rows)
        FUZZ_CHECK(r.start.isValid() && r.end.isValid());
    const QList<dravik::TaskListRecord> records = buildTaskRecords(rows, start);
    FUZZ_CHECK(records.size() == rows.size());
    for (const dravik::TaskListRecord& r : records)
        FUZZ_CHECK(r.outlineLevel >= '1' && r.outlineLevel <= 'B');
    return 0;
}
