#pragma once

#include "widgets/link_label_static.h"

namespace dravik {

// A web link: a click opens its address with the desktop and, once opened, it shows as visited.
class CLinkLabel : public CLinkLabelStatic {
    Q_OBJECT
public:
    explicit CLinkLabel(const QString& text = QString(), QWidget* parent = nullptr);

    static const QString kCouldNotOpen;

    // Hands the address to the desktop and returns at once; once the desktop has answered, the label
    // shows as visited, or a beep and a message say it could not be opened.
    void open();
};

} // namespace dravik
