#pragma once

#include <QDate>
#include <QDialog>

#include <array>

#include "calendar/calendar_editor.h"
#include "calendar/calendar_store.h"

class QCheckBox;
class QGroupBox;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QMenu;
class QPlainTextEdit;
class QPushButton;
class QTreeWidget;

namespace dravik {

class COpenProject;
class Session;

// The calendar editor "Calender": the month grid with its weekday headers and navigation, the side
// panel "Holiday Setting", the holiday list, the cell and header menus, and Ok, Cancel, Reset,
// Apply and Help. Its work is done by CalendarEditor; this window shows it and passes the mouse on.
class CCalendarConfigDlg : public QDialog {
    Q_OBJECT
public:
    // The editor of that project's calendar.
    explicit CCalendarConfigDlg(COpenProject& project, const Session& session, QWidget* parent = nullptr,
        const QDate& today = QDate::currentDate());

    // Reads the stored calendar into the editor; the dialog opens whatever the outcome.
    void LoadCalendar();
    // Runs the dialog with the comment box answering the holiday questions.
    int exec() override;

    // Apply: saves and stays open. Ok: saves and closes only when the calendar was stored.
    void OnApply();
    void OnOkButton();
    void OnReset();

    CalendarEditor& editor() { return m_editor; }
    CalendarStore::LoadOutcome loadOutcome() const { return m_loaded; }

    // Shows the editor's state in every control.
    void refresh();
    // Runs a context-menu command by its id.
    void runMenuCommand(int id);
    // The menu a right click on a cell opens, built but not shown; null for none.
    QMenu* cellMenuFor(int cellIndex);

    QLabel* dayCell(int index) const { return m_cells[static_cast<std::size_t>(index)]; }
    QLabel* header(int weekday) const { return m_headers[static_cast<std::size_t>(weekday - 1)]; }
    QLabel* caption() const { return m_pCaption; }
    QCheckBox* holidayCheck() const { return m_pHolidayCheck; }
    QCheckBox* yearlyCheck() const { return m_pYearlyCheck; }
    QCheckBox* weeklyCheck() const { return m_pWeeklyCheck; }
    QLineEdit* dateEdit() const { return m_pDate; }
    QPlainTextEdit* commentEdit() const { return m_pComment; }
    QTreeWidget* holidayList() const { return m_pList; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void build();
    QGroupBox* buildMonth();
    QGroupBox* buildHolidayPanel();
    QHBoxLayout* buildButtons();
    bool save();
    void OnHelp();
    int cellIndexOf(QObject* object) const;
    int headerWeekdayOf(QObject* object) const;
    void onCellRightClick(int index, const QPoint& globalPos);
    void onHeaderRightClick(int weekday, const QPoint& globalPos);

    COpenProject& m_project;
    const Session& m_session;
    CalendarEditor m_editor;
    CalendarStore::LoadOutcome m_loaded = CalendarStore::LoadOutcome::Failed;
    QString m_read; // the stored text as loaded or last saved, for the merge with what the server holds
    QPushButton* m_okButton = nullptr;
    QPushButton* m_applyButton = nullptr;
    QPushButton* m_resetButton = nullptr;
    // The stored calendar was read: the holidays may be changed. A change made over a calendar that
    // was not read could never be stored.
    bool m_mayEdit = true;
    std::array<QLabel*, MonthGrid::kCells> m_cells{};
    std::array<QLabel*, 7> m_headers{};
    QLabel* m_pCaption = nullptr;
    QCheckBox* m_pHolidayCheck = nullptr;
    QCheckBox* m_pYearlyCheck = nullptr;
    QCheckBox* m_pWeeklyCheck = nullptr;
    QLineEdit* m_pDate = nullptr;
    QPlainTextEdit* m_pComment = nullptr;
    QTreeWidget* m_pList = nullptr;
    QPushButton* m_pHelp = nullptr;
};

} // namespace dravik
