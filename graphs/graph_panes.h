#pragma once

#include "graphs/graph_shape.h"

#include <QAbstractScrollArea>
#include <QList>
#include <QWidget>

#include <functional>

namespace dravik::graphs {

// A graph pane that scrolls sideways over a graph of any width (a usage graph of a large plan is
// millions of pixels wide): it asks for the shapes of the exposed span only.
class CGraphScrollPane : public QAbstractScrollArea {
    Q_OBJECT
public:
    // The shapes that meet [left, right) of a pane of the given height.
    using Shapes = std::function<QList<GraphShape>(int height, int left, int right)>;

    explicit CGraphScrollPane(QWidget* parent = nullptr);

    void setShapes(Shapes shapes) { m_shapes = std::move(shapes); }
    // The graph's width; the pane repaints.
    void setGraphWidth(int width);
    int graphWidth() const { return m_width; }
    // Nothing is drawn while the graph is recomputed.
    void setBusy(bool busy) { m_busy = busy; }

signals:
    // The height the graph is drawn in; the axis and the legend take it, so their ticks meet the
    // level lines.
    void paneHeightChanged(int height);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;

private:
    void updateScrollBar();

    Shapes m_shapes;
    int m_width = 0;
    bool m_busy = true;
};

// The axis or the legend beside a graph pane: drawn in the graph pane's height, not scrolled.
class CGraphSidePane : public QWidget {
    Q_OBJECT
public:
    using Shapes = std::function<QList<GraphShape>(int width, int height)>;

    explicit CGraphSidePane(QWidget* parent = nullptr);
    void setShapes(Shapes shapes);
    void setPaneHeight(int height);
    int paneHeight() const { return m_height; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Shapes m_shapes;
    int m_height = 0;
};

} // namespace dravik::graphs
