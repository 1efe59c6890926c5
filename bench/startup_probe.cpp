// Preloaded into the real program by bench/run-startup-bench, so that the program's start-up is timed
// as a user meets it without any hook in the program itself: it reports when the program first
// painted a window of its own (the frame, a splash or a progress window: the first thing the user
// sees), when each later window of the start-up was first painted (the sign-in's, the plan load's
// progress), when the plan window's grid first shows tasks on screen and, with STARTUP_PROBE_GANTT=1, then chooses View
// > Gantt Chart as the menu does and reports when the chart's first screen is painted. It ends the process at once
// after its last report, so the whole command's time and peak memory are those of the start-up.
#include <QAbstractItemView>
#include <QAbstractScrollArea>
#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QEvent>
#include <QSet>
#include <QTimer>
#include <QWidget>

#include <sys/resource.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <string>

namespace {

double seconds(clockid_t clock)
{
    timespec t{};
    ::clock_gettime(clock, &t);
    return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
}

// How long ago the kernel started the process (to its clock tick).
double sinceProcessStart()
{
    std::ifstream stat("/proc/self/stat");
    std::string all((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
    // The fields after the command name (which may hold blanks) start past its closing bracket;
    // the start time is the 22nd field, the 20th after the bracket.
    std::size_t at = all.rfind(')');
    for (int field = 0; field < 20 && at != std::string::npos; ++field)
        at = all.find(' ', at + 1);
    const double ticks = at == std::string::npos ? 0.0 : std::strtod(all.c_str() + at + 1, nullptr);
    return seconds(CLOCK_BOOTTIME) - ticks / double(::sysconf(_SC_CLK_TCK));
}

bool within(const QObject* object, const char* className)
{
    for (; object; object = object->parent())
        if (object->inherits(className))
            return true;
    return false;
}

class Probe : public QObject {
public:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::Paint || m_reporting)
            return false;
        auto* widget = qobject_cast<QWidget*>(watched);
        if (!m_windowShown && widget && widget->window()->isVisible()) {
            m_windowShown = true;
            std::fprintf(stderr, "startup-probe: first window painted %.3f s after the process started (%s)\n",
                sinceProcessStart(), widget->window()->metaObject()->className());
        }
        // Every other window of the start-up (the sign-in's, the plan load's progress), the first time
        // it is painted: what the user sees while the plan is read.
        if (!m_gridShown && widget && widget->window()->isVisible() && !m_windowsSeen.contains(widget->window())) {
            m_windowsSeen.insert(widget->window());
            if (m_windowsSeen.size() > 1)
                std::fprintf(stderr, "startup-probe: window painted %.3f s after the process started (%s)\n",
                    sinceProcessStart(), widget->window()->metaObject()->className());
        }
        auto* owner = widget ? qobject_cast<QAbstractScrollArea*>(widget->parentWidget()) : nullptr;
        if (!owner || owner->viewport() != widget)
            return false;
        if (!m_gridShown) {
            auto* grid = qobject_cast<QAbstractItemView*>(owner);
            if (grid && grid->model() && grid->model()->rowCount() > 0 && within(grid, "dravik::CProjMgmtView"))
                afterThisPaint([this] { gridShown(); });
        } else if (m_ganttAsked >= 0.0 && owner->inherits("dravik::CGanttChartPane")) {
            afterThisPaint([this] { ganttShown(); });
        }
        return false;
    }

private:
    template <typename Then> void afterThisPaint(Then then)
    {
        m_reporting = true;
        QTimer::singleShot(0, this, [this, then] {
            m_reporting = false;
            then();
        });
    }

    void gridShown()
    {
        m_gridShown = true;
        std::fprintf(stderr, "startup-probe: grid painted %.3f s after the process started\n", sinceProcessStart());
        if (qgetenv("STARTUP_PROBE_GANTT") != "1")
            end();
        for (QWidget* window : QApplication::topLevelWidgets())
            for (QAction* action : window->findChildren<QAction*>())
                if (action->text() == QLatin1String("&Gantt Chart") && action->isEnabled()) {
                    m_ganttAsked = seconds(CLOCK_MONOTONIC);
                    action->trigger();
                    return;
                }
        std::fprintf(stderr, "startup-probe: no enabled Gantt Chart command\n");
        end();
    }

    void ganttShown()
    {
        std::fprintf(
            stderr, "startup-probe: gantt painted %.3f s after the command\n", seconds(CLOCK_MONOTONIC) - m_ganttAsked);
        end();
    }

    [[noreturn]] static void end()
    {
        rusage usage{};
        ::getrusage(RUSAGE_SELF, &usage);
        std::fprintf(stderr, "startup-probe: peak %.1f MB, cpu %.3f s\n", double(usage.ru_maxrss) / 1024.0,
            double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec)
                + double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6);
        std::fflush(stderr);
        ::_exit(0);
    }

    bool m_reporting = false;
    bool m_windowShown = false;
    QSet<const QWidget*> m_windowsSeen;
    bool m_gridShown = false;
    double m_ganttAsked = -1.0;
};

void install()
{
    // Only the program's application object: not a helper process that happens to be a Qt program.
    if (!qobject_cast<QApplication*>(QCoreApplication::instance()))
        return;
    auto* probe = new Probe;
    probe->moveToThread(qApp->thread());
    qApp->installEventFilter(probe);
}

} // namespace

Q_COREAPP_STARTUP_FUNCTION(install)
