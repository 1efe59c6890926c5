#pragma once

#include "resources/resource_editing.h"
#include "widgets/grid_view.h"

#include <QChar>
#include <QDate>

#include <functional>
#include <memory>
#include <optional>

class QMenu;

namespace dravik {

class COpenProject;
class Session;
class CResourcePropSheet;
class CTypeAhead;
class ResourceGridModel;

// The resource list's grid. Cells are never edited in place: a double click or a typed key opens
// the resource sheet on the row, and a right click offers managers and leaders "Delete Resource".
class CResourceGrid : public CGridView {
    Q_OBJECT
public:
    static constexpr int kDeleteResourceCommand = 32853;

    // The grid of that project's resources: its tasks' owners keep theirs, its dates bound the costs.
    CResourceGrid(COpenProject& project, const Session& session, QWidget* parent = nullptr);
    ~CResourceGrid() override;

    void setResourceModel(ResourceGridModel* model);
    ResourceGridModel* resourceModel() const { return m_model; }

    // Opens the sheet on the current row, a typed key as a new resource's id.
    void EditResource(std::optional<QChar> typed = std::nullopt);
    // Deletes the resources of the selected rows, refusing those tasks use.
    void OnDeleteResource();
    // The role menu for a row; nullptr when none is offered (an empty row, a team member).
    QMenu* roleMenu(int row);
    // Whether the grid takes changes: not while it shows a list that was not read (nothing entered
    // there could ever be saved).
    void setEditable(bool editable) { m_editable = editable; }
    bool isEditable() const { return m_editable; }

    // How a sheet is run: exec() in the program, a script in tests.
    std::function<int(CResourcePropSheet&)> m_runSheet;
    // Whether a resource is still used by the plan's tasks; the program reads the assignments.
    std::function<bool(const QString& id)> m_inUse;

signals:
    void modified();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    // Puts what a confirmed sheet holds into the grid.
    void applySheet(const ResourceSheetSetup& setup, const ResourceSheetResult& result);

    COpenProject& m_project;
    const Session& m_session;
    ResourceGridModel* m_model = nullptr;
    bool m_editable = true;
    // The keys typed after the key or double click that opens a sheet, from then until they are all
    // where they were typed for: the sheet, and after the key that closes it, the grid again.
    std::unique_ptr<CTypeAhead> m_typedKeys;
};

} // namespace dravik
