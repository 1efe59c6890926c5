/*
 * Keeps one process-wide pointer to the installed desktop and, while it is null, answers with an
 * inert object that refuses every request; the pointer is not owned, so an installed desktop must
 * be taken out before it is destroyed.
 */
#include "core/files/desktop_actions.h"

#include <QProcess>

namespace dravik {

namespace {

class InertDesktop final : public DesktopActions {
public:
    void openFile(const QString&, const QObject*, Opened answered) override { refuse(answered); }
    void openUrl(const QUrl&, const QObject*, Opened answered) override { refuse(answered); }
    std::optional<QString> chooseProgram(const QString&) override { return std::nullopt; }
    bool startProgram(const QString&, const QStringList&) override { return false; }

private:
    // Answers before openFile or openUrl returns, so a caller must be ready for its callback to
    // run inside the call.
    static void refuse(const Opened& answered)
    {
        if (answered)
            answered(false);
    }
};

InertDesktop& inert()
{
    static InertDesktop desktop;
    return desktop;
}

DesktopActions* current = nullptr;

} // namespace

bool DesktopActions::startProgram(const QString& program, const QStringList& arguments)
{
    return QProcess::startDetached(program, arguments);
}

DesktopActions& desktopActions()
{
    return current ? *current : inert();
}

DesktopActions* setDesktopActions(DesktopActions* actions)
{
    DesktopActions* previous = current;
    current = actions;
    return previous;
}

} // namespace dravik
