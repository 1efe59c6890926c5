#pragma once

#include "gantt/gantt_print_layout.h"

#include <QWidget>

#include <array>

class QCheckBox;
class QDateEdit;

namespace dravik {

// The Gantt chart's own page of the print dialog: "Print Date Range" (the tasks' whole span or the
// days picked) and "Print items" (which task columns). It opens on the tasks' span with the pickers
// off and all four columns ticked, and writes every change into the choice at once; From never lies
// after To, each picker pulling the other along.
class CGanttPrintOptions : public QWidget {
    Q_OBJECT
public:
    static constexpr int kWholeRangeId = 1300;
    static constexpr int kFromId = 1301;
    static constexpr int kToId = 1172;
    static constexpr std::array<int, gantt::kPrintColumnCount> kColumnIds{ 1228, 1178, 1179, 1180 };

    // The choice must outlive the page; its dates are the tasks' span.
    explicit CGanttPrintOptions(gantt::GanttPrintChoice& choice, QWidget* parent = nullptr);

    QCheckBox* wholeRange() const { return m_whole; }
    QDateEdit* fromDate() const { return m_from; }
    QDateEdit* toDate() const { return m_to; }
    QCheckBox* columnBox(int column) const { return m_columns[size_t(column)]; }

private:
    void OnWholeRange(bool whole);
    void OnFromDateChange();
    void OnToDateChange();

    gantt::GanttPrintChoice& m_choice;
    QCheckBox* m_whole = nullptr;
    QDateEdit* m_from = nullptr;
    QDateEdit* m_to = nullptr;
    std::array<QCheckBox*, gantt::kPrintColumnCount> m_columns{};
};

} // namespace dravik
