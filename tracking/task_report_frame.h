#pragma once

#include "shell/document_template.h"

namespace dravik {

class CTaskReportView;
class Session;

// The window of a task report or a status change. Its caption is always set by its content, never
// taken from the document; its commands are its view's. While it is active the menu bar carries the
// task list's menu with "Modify status".
class CReadSupportFrame : public CChildFrame {
    Q_OBJECT
public:
    explicit CReadSupportFrame(QWidget* parent = nullptr);

    CTaskReportView* reportView() const;
    WindowCommands windowCommands() override;
    void onActivate(bool active) override;
    // The status change window shares its number with the Gantt chart but carries the task report's
    // menus.
    int menuKind() const override;
};

// A task report window's document holds nothing: the window stores nothing anywhere. A comment
// being written marks it modified, and closing it then asks the save question.
class CReadSupportDoc : public CDocument {
    Q_OBJECT
public:
    explicit CReadSupportDoc(const Session& session, QObject* parent = nullptr);

    // "Tembrel - " and the project.
    QString title() const;
    bool saveModified() override;

private:
    const Session& m_session;
};

} // namespace dravik
