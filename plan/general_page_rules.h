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
    static QDate defaultDate(const CWorkCalendar& calendar);

    void startChosen(const QDate& start);
    void endChosen(const QDate& end);
    // The duration text as typed or pasted.
    void durationTyped(const QString& text);
    // False keeps the user on the page (the name is missing, the risk log could not carry it, a date lies
    // past the last one the server can store, or the calendar cannot work out the duration).
    bool leave();

private:
    static int days(const QString& text) { return text.trimmed().toInt(); }
    bool nextWorkingDay(QDate& day) const;
    // end = the days-th working day from start (start moving to a working day first).
    bool schedule(QDate& start, QDate& end, int days) const;
    // Why the page's dates cannot be kept; empty when they can.
    QString unstorable() const;

    TaskSheetValues& m_values;
    const CWorkCalendar& m_calendar;
    int m_nLastDuration = 0;
};

} // namespace dravik
