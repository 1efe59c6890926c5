#pragma once

#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>

namespace dravik {

// The three small editors a grid lays over the cell being edited; the grid fills one from the cell and
// copies its value back when the editing ends. A double click in the text or date editor asks the grid
// for what a double click on its current cell would do (the grids' message 8224).

// Text and numbers. Esc empties and hides it, so a grid that copies the text back finds nothing.
class CGridTextEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit CGridTextEdit(QWidget* parent = nullptr);

    // When false, typed blanks are refused.
    bool m_bAllowSpaces = true;

signals:
    void doubleClicked(int source); // 0: the text editor

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
};

// A choice from a list; m_bChanged tells whether the user picked another entry.
class CGridComboEdit : public QComboBox {
    Q_OBJECT
public:
    explicit CGridComboEdit(QWidget* parent = nullptr);
    // Shows an entry without counting as the user's choice.
    void showIndex(int index);

    bool m_bChanged = false;

private:
    int m_nShown = -1;
};

// Dates from 1 January 1980 to 31 December 2030; a date already stored outside them is shown as it is,
// and the range reaches as far as it while it is shown. m_bChanged tells whether the user changed the date.
class CGridDateEdit : public QDateEdit {
    Q_OBJECT
public:
    static const QDate kFirstDate;
    static const QDate kLastDate;

    explicit CGridDateEdit(QWidget* parent = nullptr);
    // Shows a date without counting as the user's change.
    void showDate(const QDate& date);

    bool m_bChanged = false;

signals:
    void doubleClicked(int source); // 1: the date editor

protected:
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool m_bFilling = false;
};

} // namespace dravik
