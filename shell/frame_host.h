#pragma once

#include <QList>
#include <QString>

namespace dravik {

class CDocTemplate;
class CDocument;
class CMainFrame;
class WindowContext;
class FrameCommands;

// What the main frame asks of the application that made it: the registered templates and commands,
// the documents as a whole, the application commands and the state the application keeps for the
// frame. The application implements it, so the frame never needs the application's class.
class FrameHost {
public:
    virtual ~FrameHost() = default;

    // The context the window families were handed; the frame fills in its part.
    virtual WindowContext& windowContext() = 0;
    // The frame is going.
    virtual void frameGone(CMainFrame* frame) = 0;

    virtual CDocTemplate* docTemplate(int viewKind) const = 0;
    virtual QList<CDocTemplate*> docTemplates() const = 0;
    // The frame's menus: its own lines and the rows every folder registered.
    virtual const FrameCommands& commands() const = 0;

    virtual bool anyModified() const = 0;
    virtual bool saveAllModified() = 0;
    virtual void closeAllDocuments() = 0;

    virtual QString dvkFolder() const = 0;
    virtual bool runLoginDialog() = 0;
    virtual void onAppAbout() = 0;
    virtual void onTipOfTheDay() = 0;
    virtual void onAppExit() = 0;

    // The kind of window the frame is opening (0 when none).
    virtual void setOpeningViewKind(int viewKind) = 0;
    // The two task-report documents of task tracking.
    virtual CDocument* taskReportDoc() const = 0;
    virtual void setTaskReportDoc(CDocument* doc) = 0;
    virtual CDocument* statusChangeDoc() const = 0;
    virtual void setStatusChangeDoc(CDocument* doc) = 0;
};

} // namespace dravik
