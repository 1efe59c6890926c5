#pragma once

#include <QWidget>

#include "core/text/user_rights_text.h"

class QCheckBox;
class QLineEdit;

namespace dravik {

class Session;

// Preferences page "Advanced": the resource overload limit of the usage graphs and whether a new
// task's predecessor defaults to the task before it.
class CPropPrefaList : public QWidget {
    Q_OBJECT
public:
    static constexpr int kDialogId = 429;
    static const QString kLimitTooLow; // "The limit should atleast be 1"

    // That session's limit, editable as its user's role and the rights let.
    CPropPrefaList(Session& session, const UserRights& rights, QWidget* parent = nullptr);

    QLineEdit* limitEdit() const { return m_edLimit; }
    QCheckBox* defaultPredecessorBox() const { return m_chkDefPred; }
    int limit() const;

    // Leaving the page: a limit of 0 is told and keeps the user on it.
    bool OnKillActive();
    // OK: the limit (which the program uses once it is stored) and the predecessor default.
    void store() const;

private:
    Session& m_session;
    QLineEdit* m_edLimit;
    QCheckBox* m_chkDefPred;
};

} // namespace dravik
