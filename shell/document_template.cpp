/*
 * Ties documents, views and MDI child windows together and governs how they open and go away. A
 * template builds the three from its factories, links them and gives the document a chance to
 * refuse. A close by the user runs from closeEvent through canClose to the document's
 * saveModified, whereas onCloseDocument tears everything down unasked. A dying view unregisters
 * from its document and a dying document from its template, so deleting a window can end the whole
 * chain.
 */
#include "shell/document_template.h"

#include <QCloseEvent>
#include <QMdiArea>

#include "core/server/server_call_wait.h"
#include "shell/window_context.h"

namespace dravik {

// ---- CDocument ----

CDocument::CDocument(QObject* parent)
    : QObject(parent)
{
}

CDocument::~CDocument()
{
    // The template is already null here when onCloseDocument has detached the document or the
    // template died first.
    if (m_pTemplate)
        m_pTemplate->removeDocument(this);
}

WindowContext* CDocument::context() const
{
    return m_pTemplate ? m_pTemplate->context() : nullptr;
}

WindowServices* CDocument::frameServices() const
{
    WindowContext* c = context();
    return c ? c->services() : nullptr;
}

void CDocument::setModifiedFlag(bool modified)
{
    if (m_bModified == modified)
        return;
    m_bModified = modified;
    emit modifiedChanged(modified);
}

// Views without a frame are ignored, and a second view in the same frame is no second window. With
// two windows open, closing the first returns true unasked; closing the other then reaches
// saveModified.
bool CDocument::canCloseFrame(CChildFrame* frame)
{
    // Only the last window of a document decides whether unsaved work may be lost.
    for (CView* view : m_views)
        if (view->parentFrame() && view->parentFrame() != frame)
            return true;
    return saveModified();
}

void CDocument::onCloseDocument()
{
    if (m_bClosing)
        return;
    // Stops removeView from scheduling a second deletion when the last view goes, and turns a
    // nested call into a no-op.
    m_bClosing = true;
    // A copy, because each view deleted below takes itself out of m_views.
    const QList<CView*> views = m_views;
    for (CView* view : views) {
        if (CChildFrame* frame = view->parentFrame()) {
            // Closed without asking: the caller has already dealt with unsaved work.
            frame->setAttribute(Qt::WA_DeleteOnClose, false);
            frame->hide();
            // The view is a child widget of the frame and is destroyed with it.
            delete frame;
        } else {
            delete view;
        }
    }
    if (m_pTemplate) {
        m_pTemplate->removeDocument(this);
        m_pTemplate = nullptr;
    }
    // The document must live on the heap, and callers must not touch it after this call.
    delete this;
}

void CDocument::updateAllViews(CView* sender, int hint)
{
    const QList<CView*> views = m_views;
    for (CView* view : views)
        if (view != sender)
            view->onUpdate(sender, hint);
}

void CDocument::addView(CView* view)
{
    if (!m_views.contains(view))
        m_views.append(view);
    view->m_pDocument = this;
}

// Runs from the view's destructor, so the document's own deletion is left to the event loop,
// unless onCloseDocument is already deleting it.
void CDocument::removeView(CView* view)
{
    m_views.removeAll(view);
    // A document without a window has nobody to show it any more.
    if (m_views.isEmpty() && !m_bClosing)
        deleteLater();
}

// ---- CView ----

CView::CView(QWidget* parent)
    : QWidget(parent)
{
}

CView::~CView()
{
    // The guarded pointer is null when the document was destroyed before its view.
    if (m_pDocument)
        m_pDocument->removeView(this);
}

CChildFrame* CView::parentFrame() const
{
    for (QWidget* w = parentWidget(); w; w = w->parentWidget())
        if (auto* frame = qobject_cast<CChildFrame*>(w))
            return frame;
    return nullptr;
}

WindowContext* CView::context() const
{
    return m_pDocument ? m_pDocument->context() : nullptr;
}

WindowServices* CView::frameServices() const
{
    return m_pDocument ? m_pDocument->frameServices() : nullptr;
}

// ---- CChildFrame ----

CChildFrame::CChildFrame(QWidget* parent)
    : QMdiSubWindow(parent)
{
    // Closing deletes the window instead of hiding it, which takes the view along and, with the
    // last view, the document.
    setAttribute(Qt::WA_DeleteOnClose);
}

CView* CChildFrame::view() const
{
    return qobject_cast<CView*>(widget());
}

WindowContext* CChildFrame::context() const
{
    CDocument* doc = document();
    return doc ? doc->context() : nullptr;
}

WindowServices* CChildFrame::frameServices() const
{
    CDocument* doc = document();
    return doc ? doc->frameServices() : nullptr;
}

CDocument* CChildFrame::document() const
{
    CView* v = view();
    return v ? v->document() : nullptr;
}

bool CChildFrame::canClose()
{
    CDocument* doc = document();
    return doc ? doc->canCloseFrame(this) : true;
}

void CChildFrame::onActivate(bool active)
{
    if (CView* v = view())
        v->onActivateView(active);
}

void CChildFrame::closeEvent(QCloseEvent* event)
{
    if (!canClose()) {
        event->ignore();
        return;
    }
    QMdiSubWindow::closeEvent(event);
}

// ---- CDocTemplate ----

CDocTemplate::CDocTemplate(int resourceId, DocumentFactory newDocument, FrameFactory newFrame, ViewFactory newView)
    : m_nResourceId(resourceId)
    , m_newDocument(std::move(newDocument))
    , m_newFrame(std::move(newFrame))
    , m_newView(std::move(newView))
{
}

CDocTemplate::~CDocTemplate()
{
    // Documents may outlive their template; clearing the back pointer keeps their destructors from
    // calling into a destroyed object.
    for (const QPointer<CDocument>& doc : m_documents)
        if (doc)
            doc->m_pTemplate = nullptr;
}

CDocument* CDocTemplate::openDocument(QMdiArea* area, int viewKind)
{
    if (!area)
        return nullptr;
    // However many records a window reads as it opens, the user waits for it once: one Cancel ends
    // the opening, whoever opens it.
    const ServerCallBatch calls;
    CDocument* doc = m_newDocument();
    doc->m_pTemplate = this;
    m_documents.append(doc);

    CChildFrame* frame = m_newFrame();
    frame->m_nViewKind = viewKind;
    frame->m_nToolBarId = m_nResourceId;
    // The view has no document until addView, so inside its constructor context() and
    // frameServices() return null.
    CView* view = m_newView();
    doc->addView(view);
    frame->setWidget(view);
    area->addSubWindow(frame);

    // A refusal comes before onInitialUpdate and show(). onCloseDocument deletes frame, view and
    // document, so doc is dangling afterwards.
    if (!doc->onNewDocument()) {
        doc->onCloseDocument();
        return nullptr;
    }
    view->onInitialUpdate();
    frame->show();
    area->setActiveSubWindow(frame);
    return doc;
}

QList<CDocument*> CDocTemplate::documents() const
{
    QList<CDocument*> out;
    for (const QPointer<CDocument>& doc : m_documents)
        if (doc)
            out.append(doc.data());
    return out;
}

CView* CDocTemplate::findView(const QMetaObject* viewClass) const
{
    for (CDocument* doc : documents())
        for (CView* view : doc->views())
            if (!viewClass || viewClass->cast(view))
                return view;
    return nullptr;
}

// Documents ahead of the cancelled one have already been asked, and whatever they saved stays
// saved.
bool CDocTemplate::saveAllModified()
{
    for (CDocument* doc : documents())
        if (!doc->saveModified())
            return false;
    return true;
}

void CDocTemplate::closeAllDocuments()
{
    // documents() returns a separate list, so removeDocument can shrink m_documents while this
    // loop runs.
    for (CDocument* doc : documents())
        doc->onCloseDocument();
}

// Also drops entries whose document is already gone.
void CDocTemplate::removeDocument(CDocument* doc)
{
    m_documents.removeAll(QPointer<CDocument>(doc));
    m_documents.removeAll(QPointer<CDocument>());
}

} // namespace dravik
