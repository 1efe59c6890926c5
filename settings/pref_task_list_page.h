#pragma once

#include <QFont>
#include <QHash>
#include <QWidget>

#include "shell/view_options.h"

class QCheckBox;

namespace dravik {

// Preferences page "Task List": which columns the task list shows, and its font.
class CPropPreftlist : public QWidget {
    Q_OBJECT
public:
    static constexpr int kDialogId = 107;

    CPropPreftlist(const ViewOptions& options, const QFont& font, QWidget* parent = nullptr);

    // The options with the page's ten boxes put in; the columns the page doesn't show stay as given.
    ViewOptions options() const;
    QFont font() const { return m_font; }
    QCheckBox* box(int id) const { return m_boxes.value(id); }

    void OnSelectAll();
    void onClearAll();
    void onDefault();
    void onFont();

private:
    ViewOptions m_options;
    QFont m_font;
    QHash<int, QCheckBox*> m_boxes;
};

} // namespace dravik
