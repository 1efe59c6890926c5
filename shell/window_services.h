#pragma once

#include <QString>

#include "shell/display_settings.h"
#include "shell/view_options.h"

class QAction;
class QMenu;
class QMenuBar;
class QToolBar;
class QWidget;

namespace dravik {

class CChildFrame;
class CDocument;

// What the windows use of the main frame: its bars and menus, the commands they carry, the display
// settings, and the frame's own services around project windows. The main frame implements it; the
// windows reach it through their context, never by its class.
class WindowServices {
public:
    virtual ~WindowServices() = default;

    // The property by which a menu a window adds to the menu bar names the kind of that window; the
    // frame shows such a menu only while a window of that kind is active.
    static constexpr const char* kMenuOwnerProperty = "viewKind";

    // The window dialogs open over.
    virtual QWidget* dialogParent() = 0;
    // The side bar, hidden while a print preview is open; null when there is none.
    virtual QWidget* sideBarWidget() const = 0;

    virtual QToolBar* toolBar(int resourceId) const = 0;
    virtual void showViewToolBar(int resourceId) = 0;
    virtual QMenuBar* menuBar() const = 0;
    virtual QMenu* menu(const QString& path) const = 0;
    virtual QAction* windowCommandAction(int id, const QString& text) = 0;
    virtual void updateCommandUi() = 0;
    virtual CChildFrame* activeChildFrame() const = 0;

    virtual DisplaySettings displaySettings() const = 0;
    virtual void setTaskColours(const QColor& newTask, const QColor& openTask, const QColor& closedTask) = 0;
    virtual void setTaskListFont(const QFont& font) = 0;
    virtual void applyDisplaySettings() = 0;
    virtual const ViewOptions& viewOptions() const = 0;
    virtual void setViewOptions(const ViewOptions& options) = 0;
    // The folder of per-user files (column widths, the response template).
    virtual QString dvkFolder() const = 0;

    virtual void LoadProjectPlan() = 0;
    virtual bool closeProjectWindows() = 0;
    virtual bool takeOpenTaskListAfterPlan() = 0;
    virtual void CloseTaskReportDoc() = 0;
    virtual CDocument* OpenTaskReportDoc() = 0;
    virtual void CloseStatusChangeDoc() = 0;
    virtual CDocument* OpenStatusChangeDoc() = 0;
};

} // namespace dravik
