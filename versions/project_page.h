#pragma once

#include "versions/project_details_rules.h"

#include <QDate>
#include <QWidget>

#include <functional>
#include <optional>

class QPlainTextEdit;

namespace dravik {

// What the three pages of the Project Details sheet share: a free text that grows only by dated
// notes, the clock that dates them and the question that asks for them.
class CProjectPage : public QWidget {
    Q_OBJECT
public:
    // The note to add, asked with the field's current text; nullopt when the user cancelled.
    using AskNote = std::function<std::optional<QString>(const QString& current, int limit)>;

    explicit CProjectPage(QWidget* parent = nullptr);

    void setClock(std::function<QDate()> today) { m_today = std::move(today); }
    void setAskNote(AskNote ask) { m_askNote = std::move(ask); }

    // Stores the page's fields into the information at the sheet's OK.
    virtual void store(CProjectInfo& info) const = 0;

protected:
    // A multi-line edit that only notes change.
    QPlainTextEdit* noteEdit(const char* id);
    // Asks for a note and adds it, dated, to text; the edit shows the result.
    void addNote(ProjectDetailsRules::NoteField field, QString& text, QPlainTextEdit* shown);
    static void showText(QPlainTextEdit* edit, const QString& text);

private:
    std::function<QDate()> m_today;
    AskNote m_askNote;
};

} // namespace dravik
