#pragma once

#include "shell/window_command.h"

#include <QList>
#include <QMdiSubWindow>
#include <QObject>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>

class QMdiArea;
class QCloseEvent;

namespace dravik {

class CChildFrame;
class CDocTemplate;
class CToolBarChoices;
class CView;
class WindowContext;
class WindowServices;

// The data behind one MDI window (or several). A document lives as long as it has a view: when its
// last view goes, it deletes itself.
class CDocument : public QObject {
    Q_OBJECT
public:
    explicit CDocument(QObject* parent = nullptr);
    ~CDocument() override;

    CDocTemplate* docTemplate() const { return m_pTemplate; }
    const QList<CView*>& views() const { return m_views; }
    // The context the document's window family was handed; null when its template has none.
    WindowContext* context() const;
    // The main frame's services out of that context; null without a frame.
    WindowServices* frameServices() const;

    bool isModified() const { return m_bModified; }
    void setModifiedFlag(bool modified = true);

    // Runs once after the document, its frame and its view exist; false refuses the new document
    // and closes its window again.
    virtual bool onNewDocument() { return true; }

    // Gives the user the chance to save a modified document before it closes: true to go on
    // closing, false when the user cancelled. The base asks nothing. Documents that hold unsaved
    // work override it with their own question (and look at isModified() themselves).
    virtual bool saveModified() { return true; }

    // Asked when one of its frames is about to close; asks saveModified when that frame is the
    // document's last one.
    virtual bool canCloseFrame(CChildFrame* frame);

    // Closes every window of the document without asking; the document deletes itself.
    void onCloseDocument();

    // Tells every view but the sender that the document changed.
    void updateAllViews(CView* sender, int hint = 0);

signals:
    void modifiedChanged(bool modified);

private:
    friend class CDocTemplate;
    friend class CView;
    void addView(CView* view);
    void removeView(CView* view);

    CDocTemplate* m_pTemplate = nullptr;
    QList<CView*> m_views;
    bool m_bModified = false;
    bool m_bClosing = false;
};

// A window's content: shows (part of) a document.
class CView : public QWidget {
    Q_OBJECT
public:
    explicit CView(QWidget* parent = nullptr);
    ~CView() override;

    CDocument* document() const { return m_pDocument; }
    // The MDI child window that holds the view.
    CChildFrame* parentFrame() const;
    // The document's context and the frame's services in it; null when there are none.
    WindowContext* context() const;
    WindowServices* frameServices() const;

    // Runs once the view is bound to its document, before its window is first shown.
    virtual void onInitialUpdate() { }
    // Runs when another view of the document announced a change.
    virtual void onUpdate(CView* sender, int hint)
    {
        Q_UNUSED(sender);
        Q_UNUSED(hint);
    }
    // Runs when its frame becomes (or stops being) the active MDI child.
    virtual void onActivateView(bool active) { Q_UNUSED(active); }

private:
    friend class CDocument;
    friend class CDocTemplate;
    QPointer<CDocument> m_pDocument;
};

// The MDI child window around one view. It remembers the kind of window the main frame was opening
// when it was created, and the toolbar that goes with it.
class CChildFrame : public QMdiSubWindow {
    Q_OBJECT
public:
    explicit CChildFrame(QWidget* parent = nullptr);

    int viewKind() const { return m_nViewKind; }
    // The kind whose menus show while this window is active (see CMainFrame::kMenuOwnerProperty):
    // its own, unless it carries another kind's menus.
    virtual int menuKind() const { return m_nViewKind; }
    // The toolbar resource shown while this window is active (the template's resource).
    int toolBarId() const { return m_nToolBarId; }
    CView* view() const;
    CDocument* document() const;
    // The document's context and the frame's services in it; null when there are none.
    WindowContext* context() const;
    WindowServices* frameServices() const;

    // Asked before the window closes; false keeps it open. The base asks the document.
    virtual bool canClose();
    // Runs when the window becomes (or stops being) the active MDI child; the base tells its view.
    virtual void onActivate(bool active);
    // While the window is active, after the main frame has set its own enabling: the window enables
    // the toolbar choices it reads and disables those it does not.
    virtual void updateCommandUI(CToolBarChoices& choices) { Q_UNUSED(choices); }
    // The commands this window handles (or will handle) while it is active; the frame's own commands
    // of the same id give way to them.
    virtual WindowCommands windowCommands() { return {}; }

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    friend class CDocTemplate;
    int m_nViewKind = 0;
    int m_nToolBarId = 0;
};

// Binds a kind of document to its frame and view classes. Opening a document creates the trio in
// the main frame's MDI area; the template keeps its open documents in the order they were opened.
class CDocTemplate {
public:
    using DocumentFactory = std::function<CDocument*()>;
    using FrameFactory = std::function<CChildFrame*()>;
    using ViewFactory = std::function<CView*()>;

    CDocTemplate(int resourceId, DocumentFactory newDocument, FrameFactory newFrame, ViewFactory newView);
    ~CDocTemplate();
    CDocTemplate(const CDocTemplate&) = delete;
    CDocTemplate& operator=(const CDocTemplate&) = delete;

    template <class Doc, class Frame, class View> static std::unique_ptr<CDocTemplate> create(int resourceId)
    {
        return std::make_unique<CDocTemplate>(
            resourceId, [] { return new Doc; }, [] { return new Frame; }, [] { return new View; });
    }

    // The resource number: menu, toolbar and icon of the windows it opens.
    int resourceId() const { return m_nResourceId; }

    // What the program handed the window family when it registered the template; its documents,
    // frames and views reach the main frame and the open project through it.
    WindowContext* context() const { return m_pContext; }
    void setContext(WindowContext* context) { m_pContext = context; }

    // Opens a new document with one frame and view in the area and shows the window; nullptr when
    // the document refused (onNewDocument) or no area was given. viewKind is what the new frame
    // remembers.
    CDocument* openDocument(QMdiArea* area, int viewKind);

    // The open documents, oldest first.
    QList<CDocument*> documents() const;

    // The first view of class V, walking documents in order and each document's views in order.
    template <class V> V* findView() const
    {
        for (CDocument* doc : documents())
            for (CView* view : doc->views())
                if (auto* found = qobject_cast<V*>(view))
                    return found;
        return nullptr;
    }
    // The same with the class given at run time; any view when viewClass is null.
    CView* findView(const QMetaObject* viewClass = nullptr) const;

    // Asks every open document to save its changes; false as soon as one is cancelled.
    bool saveAllModified();
    // Closes every open document without asking.
    void closeAllDocuments();

private:
    friend class CDocument;
    void removeDocument(CDocument* doc);

    int m_nResourceId;
    WindowContext* m_pContext = nullptr;
    DocumentFactory m_newDocument;
    FrameFactory m_newFrame;
    ViewFactory m_newView;
    QList<QPointer<CDocument>> m_documents;
};

} // namespace dravik
