/*
 * Ties a dialog's help button to the installed help file; the path is worked out and checked once,
 * when the button is bound.
 */
#include "shell/help_topic.h"

#include <QAbstractButton>
#include <QFileInfo>

#include "core/files/desktop_actions.h"
#include "core/session.h"

namespace dravik {

QString HelpTopic::helpFile()
{
    return session().installDir + QStringLiteral("Project Management.chm");
}

void HelpTopic::bind(QAbstractButton* button, const QString& keyword)
{
    button->setToolTip(keyword);
    const QString file = helpFile();
    button->setEnabled(QFileInfo::exists(file));
    // Captured by value, because the click comes long after bind() has returned.
    QObject::connect(button, &QAbstractButton::clicked, button, [file] { desktopActions().openFile(file); });
}

} // namespace dravik
