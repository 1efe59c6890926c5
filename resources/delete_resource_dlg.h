#pragma once

#include "core/text/resource_text.h"

#include <QDialog>
#include <QStringList>

class QCheckBox;
class QListWidget;

namespace dravik {

// "Delete a resource from project": the project's resources with a check box each; OK hands back
// the ids ticked. The plan window opens it and takes the resources out of its tasks itself.
class CDeleteResourceDlg : public QDialog {
    Q_OBJECT
public:
    static constexpr int kDialogId = 378;
    static const QString kNoResourcesMessage;

    // resources: as the reader of the stored list returns them.
    explicit CDeleteResourceDlg(const QList<CResourceRecord>& resources, QWidget* parent = nullptr);

    // A project without resources gets its message and Rejected without the dialog being shown.
    int exec() override;
    void accept() override;

    const QStringList& selectedIds() const { return m_selectedIds; }
    QListWidget* list() const { return m_list; }
    QCheckBox* selectAllBox() const { return m_selectAll; }

    void OnSelectAll();
    void OnListSelChange();

private:
    QStringList m_selectedIds;
    QListWidget* m_list;
    QCheckBox* m_selectAll;
};

} // namespace dravik
