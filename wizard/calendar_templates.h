#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

namespace dravik::wizard {

// One ready-made holiday calendar of the calendar template file: its display name and the calendar
// text stored into a new project.
struct CalendarTemplate {
    QString name;
    QString text; // after the "<ENDNAME>" line, up to the separator line
    friend bool operator==(const CalendarTemplate&, const CalendarTemplate&) = default;
};

// The template file's path below the program's data folder.
QString CalendarTemplateFile(const QString& appDir);

// The entries of a template file: a count line, then entries each ended by a "<->" line. Lines end
// with a line feed alone; a file whose lines end otherwise offers nothing.
QList<CalendarTemplate> parseCalendarTemplates(const QByteArray& file);

// The entries of the template file below appDir; none when it is missing. A file that is no regular
// file or is too large for its kind offers none either, and refusal says why.
QList<CalendarTemplate> readCalendarTemplates(const QString& appDir, QString* refusal = nullptr);

// The first entry of that name (two entries may share one).
const CalendarTemplate* findCalendarTemplate(const QList<CalendarTemplate>& list, const QString& name);

// The preview lines of a calendar text: yearly holidays, weekly rules and single dates.
QStringList holidayPreview(const QString& calendarText);

} // namespace dravik::wizard
