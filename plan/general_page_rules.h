#pragma once

#include <QDate>
#include <QString>

namespace dravik {

class CWorkCalendar;
struct TaskSheetValues;

// The General page's planning: start, end and duration kept consistent on the working calendar while
// the user edits any of them, and the name checked when the page is left.
class CGeneralPageRules {
public:
    static const QString kNameMissing;
    static const QString kNegativeDuration;

    CGeneralPageRules(TaskSheetValues& values, const CWorkCalendar& calendar);

    // Today moved forward to a working day (invalid when the calendar has none).
    static QDate DefaultDate(const CWorkCalendar& calendar);

    void StartChosen(const QDate& start);
    void EndChosen(const QDate& end);
    // The duration text as typed or pasted.
    void DurationTyped(const QString& text);
    // False keeps the user on the page (the name is missing, or the risk log could not carry it).
    bool Leave();

private:
    static int Days(const QString& text) { return text.trimmed().toInt(); }
    bool NextWorkingDay(QDate& day) const;
    // end = the days-th working day from start (start moving to a working day first).
    bool Schedule(QDate& start, QDate& end, int days) const;

    TaskSheetValues& m_values;
    const CWorkCalendar& m_calendar;
    int m_nLastDuration = 0;
};

} // namespace dravik
