#pragma once

#include <QDialog>

#include "calendar/calendar_import.h"

class QLineEdit;
class QTreeWidget;
class QTreeWidgetItem;

namespace dravik {

class COpenProject;
class Session;

// "Import Calendar Information": a ".cal" file chosen, its holidays previewed as a tree, and its
// text stored as the project's calendar on Import.
class CImportCalendarDlg : public QDialog {
    Q_OBJECT
public:
    CImportCalendarDlg(COpenProject& project, const Session& session, QWidget* parent = nullptr);

    // Open File with a path already chosen.
    void openPath(const QString& path);
    void accept() override; // Import

    QTreeWidget* tree() const { return m_pTree; }
    QLineEdit* pathEdit() const { return m_pPath; }
    const CalendarImport& import() const { return m_import; }

private:
    void OnOpenFile();
    void resetTree();

    CalendarImport m_import;
    QTreeWidget* m_pTree = nullptr;
    QLineEdit* m_pPath = nullptr;
};

} // namespace dravik
