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

    // Each step keeps start, end and duration consistent on the calendar. A step the calendar cannot
    // work out, or one that would date the task where no record can carry it, is refused at once
    // with a message naming the task and the date, and the page's dates and duration stay as they were.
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

    // What a step may have to put back.
    struct Step {
        QDate start, end;
        QString duration;
        int lastDuration = 0;
    };
    Step current() const;
    // True when the step that started from before may stand: worked out by the calendar (computed),
    // its dates storable. Otherwise the page goes back to before and the user is told why, naming the
    // date he chose.
    bool settle(const Step& before, bool computed, const QDate& chosen);

    TaskSheetValues& m_values;
    const CWorkCalendar& m_calendar;
    int m_nLastDuration = 0;
};

} // namespace dravik
