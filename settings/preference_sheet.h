#pragma once

#include <QDialog>
#include <QList>
#include <QSet>

#include "settings/preference_pages.h"

class QPushButton;
class QTabWidget;

namespace dravik {

class COpenProject;
class Session;

class WindowServices;
class CPropPrefaList;
class CPropPrefcList;
class CPropPreftlist;
class CPropPrefsList;

// The "Preferences" sheet: the pages it is given, OK, Cancel and Help. OK stores only what the
// pages the user looked at show: the task list's columns, font and colours go to the main frame,
// the chart colours and the Advanced values to the settings, the privileges to the server.
class CPropPreferenceSheet : public QDialog {
    Q_OBJECT
public:
    // The privileges page shows and stores the project's rights; the Advanced page the session's limit.
    CPropPreferenceSheet(WindowServices& frame, const COpenProject& project, Session& session,
        const QList<PreferencePage>& pages, QWidget* parent = nullptr);

    QTabWidget* tabs() const { return m_tabs; }
    QPushButton* okButton() const { return m_ok; }
    CPropPreftlist* taskListPage() const { return m_taskList; }
    CPropPrefcList* colorsPage() const { return m_colors; }
    CPropPrefsList* privilegesPage() const { return m_privileges; }
    CPropPrefaList* advancedPage() const { return m_advanced; }

    // OK: stays open when the Advanced page refuses its limit.
    void OnOK();

private:
    void onTabChanging(int index);

    WindowServices& m_frame;
    const COpenProject& m_project;
    Session& m_session;
    QTabWidget* m_tabs;
    QPushButton* m_ok = nullptr;
    CPropPreftlist* m_taskList = nullptr;
    CPropPrefcList* m_colors = nullptr;
    CPropPrefsList* m_privileges = nullptr;
    CPropPrefaList* m_advanced = nullptr;
    QSet<QWidget*> m_shown;
    int m_current = 0;
};

} // namespace dravik
