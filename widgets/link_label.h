#pragma once

#include "widgets/link_label_static.h"

namespace dravik {

// A web link: a click opens its address with the desktop and, once opened, it shows as visited.
class CLinkLabel : public CLinkLabelStatic {
    Q_OBJECT
public:
    explicit CLinkLabel(const QString& text = QString(), QWidget* parent = nullptr);

    static const QString kCouldNotOpen;

    // Opens the address; false (after a beep and a message) when the desktop can't.
    bool Open();
};

} // namespace dravik
