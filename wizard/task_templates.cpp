#include "wizard/task_templates.h"

#include "core/files/text_store.h"
#include "core/text/wire_time.h"

#include <QDir>

#include <algorithm>

namespace dravik::wizard {

namespace {

// A duration of 0 still takes a day of the calendar.
int calendarDays(const QString& duration)
{
    const int days = duration.toInt();
    return days == 0 ? 1 : days;
}

QString cut(const QString& text, int field)
{
    return text.left(field - 1);
}

// A field's number, or what the program always took for a text that is not one (0). A number outside
// [low, high] is refused with what it was meant to be.
std::optional<int> boundedField(const QString& field, const char* what, int low, int high, QString* problem)
{
    bool isNumber = false;
    const qlonglong value = field.trimmed().toLongLong(&isNumber);
    if (!isNumber) {
        // Too long even for 64 bits, or not a number at all: only the first is refused.
        const QString digits = field.trimmed();
        const qsizetype sign = digits.startsWith(QLatin1Char('-')) ? 1 : 0;
        const bool allDigits = digits.size() > sign
            && std::all_of(digits.begin() + sign, digits.end(), [](QChar c) { return c.isDigit(); });
        if (!allDigits)
            return 0;
    } else if (value >= low && value <= high) {
        return int(value);
    }
    *problem = QStringLiteral("the %1 %2 is outside %3 to %4")
                   .arg(QLatin1String(what), field.trimmed().left(40))
                   .arg(low)
                   .arg(high);
    return std::nullopt;
}

} // namespace

std::optional<TaskTemplate> parseTaskTemplate(const QByteArray& file)
{
    const qsizetype lf = file.indexOf('\n');
    if (lf < 0)
        return std::nullopt;
    return TaskTemplate{ TextStore::decode(TextFile::TaskTemplate, file.left(lf)),
        TextStore::decode(TextFile::TaskTemplate, file) };
}

QList<TaskTemplate> readTaskTemplates(const QString& appDir, QStringList* refused)
{
    QList<TaskTemplate> list;
    const QDir dir(appDir + QStringLiteral("templates"));
    for (const QString& name : dir.entryList({ QStringLiteral("*.tsk") }, QDir::Files, QDir::Unsorted)) {
        // A pipe or a device given a template's name is passed over without waiting on it, and a file
        // too large for a template without reading it.
        QString refusal;
        const std::optional<QByteArray> bytes
            = TextStore::readBytes(TextFile::TaskTemplate, dir.filePath(name), &refusal);
        if (!bytes) {
            if (refused)
                refused->append(refusal);
            continue;
        }
        auto t = parseTaskTemplate(*bytes);
        if (!t)
            continue;
        QString problem;
        parseTemplateTasks(t->text, &problem);
        if (problem.isEmpty())
            list.append(*t);
        else if (refused)
            refused->append(QStringLiteral("The task template \"%1\" (%2) cannot be used: %3.")
                                .arg(t->title.left(80), name, problem));
    }
    return list;
}

QList<TemplateTask> parseTemplateTasks(const QString& text, QString* problem)
{
    QList<TemplateTask> tasks;
    QString ignored;
    QString& why = problem ? *problem : ignored;
    why.clear();
    qsizetype pos = text.indexOf(QLatin1Char('\n'));
    if (pos < 0)
        return tasks;
    ++pos;
    for (int lineNo = 2;; ++lineNo) {
        const qsizetype lf = text.indexOf(QLatin1Char('\n'), pos);
        if (lf < 0)
            break;
        const QString line = text.mid(pos, lf - pos);
        pos = lf + 1;
        const QStringList parts = line.mid(1).split(QLatin1Char(','));
        if (parts.size() < 6)
            break; // fewer than five comma-ended fields
        const auto duration = boundedField(parts[2], "duration", 0, kMaxTemplateDays, &why);
        const auto level = duration ? boundedField(parts[3], "level", 0, kMaxTemplateLevel, &why) : std::nullopt;
        const auto offset
            = level ? boundedField(parts[4], "start offset", -kMaxTemplateDays, kMaxTemplateDays, &why) : std::nullopt;
        if (!offset) {
            why = QStringLiteral("line %1: %2").arg(lineNo).arg(why);
            return {};
        }
        tasks.append(TemplateTask{ parts[0], parts[1], parts[2], *level, *offset });
    }
    return tasks;
}

QList<TaskPreviewRow> previewRows(const QList<TemplateTask>& tasks, const QDateTime& projectStart)
{
    QList<TaskPreviewRow> rows;
    for (const TemplateTask& t : tasks) {
        TaskPreviewRow r;
        r.id = t.id;
        r.name = QString(2 * qMax(0, t.level - 1), QLatin1Char(' ')) + t.name;
        r.status = QStringLiteral("New Task");
        r.duration = t.duration;
        r.start = projectStart.addDays(t.offset);
        r.end = projectStart.addDays(t.offset + calendarDays(t.duration));
        rows.append(r);
    }
    return rows;
}

std::optional<QString> unstorableRow(const QList<TaskPreviewRow>& rows, const QDateTime& now)
{
    const QDateTime today = WireTime::midnightOf(now.date());
    for (const TaskPreviewRow& row : rows) {
        QDateTime start = row.start.isValid() ? WireTime::midnightOf(row.start.date()) : QDateTime();
        if (!start.isValid() || start < today)
            start = today;
        for (const QDateTime& time : { start, start.addDays(calendarDays(row.duration)) })
            if (!WireTime::fits(time))
                return QStringLiteral("Task %1 \"%2\" would fall on %3, after %4, the last date the server can store.")
                    .arg(row.id, row.name.trimmed(), WireTime::dateText(time), WireTime::lastDateText());
    }
    return std::nullopt;
}

QList<TaskListRecord> buildTaskRecords(const QList<TaskPreviewRow>& rows, const QDateTime& now)
{
    QList<TaskListRecord> records;
    const std::int32_t nowSecs = WireTime::seconds(now).value_or(0);
    const QDateTime today = WireTime::midnightOf(now.date());
    for (const TaskPreviewRow& row : rows) {
        TaskListRecord r;
        r.reportNo = 1;
        r.taskNumber = cut(row.id, 15);
        r.creationTime = nowSecs;
        r.cost = QStringLiteral("0.000");
        r.milestone = '2';
        r.priority = '3';
        r.status = '1';
        qsizetype blanks = 0;
        while (blanks < row.name.size() && row.name.at(blanks) == QLatin1Char(' '))
            ++blanks;
        r.outlineLevel = char('1' + qMin<qsizetype>(blanks / 2, 17));
        r.reviewStatus = '1';
        r.flags = '1';
        r.name = cut(row.name.mid(blanks), 90);
        r.functionalArea = QStringLiteral("None");
        r.actualDuration = QStringLiteral("0");
        r.plannedDuration = cut(QStringLiteral("D") + row.duration, 20);
        // The preview's day at local midnight, but never before today: a task can't start in the past. A
        // planned date is a calendar date, so today is today's midnight too.
        QDateTime start = row.start.isValid() ? WireTime::midnightOf(row.start.date()) : QDateTime();
        if (!start.isValid() || start < today)
            start = today;
        // A date no record can carry is refused before the records are made (unstorableRow); never wrapped.
        // A new plan has no midnight of its own yet: its dates go at the writer's, out of the band where
        // readers could take them for another day.
        r.plannedStart = WireTime::secondsOf(start.date(), std::nullopt).value_or(0);
        r.plannedEnd = WireTime::secondsOf(start.date().addDays(calendarDays(row.duration)), std::nullopt).value_or(0);
        if (!records.isEmpty() && r.outlineLevel == records.last().outlineLevel + 1)
            records.last().summary = QStringLiteral("Summary");
        records.append(r);
    }
    return records;
}

} // namespace dravik::wizard
