#pragma once

#include "versions/version_list.h"

#include <QString>
#include <QStringList>

#include <functional>

namespace dravik {

class WaitIndicator;

// Opening a stored version, which makes the server replace the project's tasks with the version's,
// and deleting versions. The current tasks are offered a version of their own first.
class OpenVersionFlow {
public:
    static const QString kNoVersions;
    static const QString kChooseToOpen;
    static const QString kChooseToDelete;
    static const QString kSaveCurrentTasks;
    static const QString kContinueOpening; // %1: the name
    static const QString kRetrieved; // %1: the name
    static const QString kConfirmDelete; // %1: the name
    static const QString kNoMoreVersions;

    // runSaveDialog runs the Save Project Plan dialog and says whether it saved a version.
    explicit OpenVersionFlow(std::function<bool()> runSaveDialog, WaitIndicator* wait = nullptr);

    enum class Start {
        Listed, // also after a failed read, with nothing listed
        NoVersions, // the user has been told; the dialog ends
    };
    Start load();

    const VersionList& versions() const { return m_versions; }
    QStringList names() const { return m_versions.visibleNames(); }
    // Once the current tasks were saved in a version, or the user declined to, during this dialog.
    bool savedFlag() const { return m_saved; }

    // True once the version has replaced the project's tasks (the dialog then ends with OK).
    bool open(const QString& chosen);

    enum class Deleted {
        Kept, // nothing chosen, declined or refused
        Listed, // deleted; names() holds what is left
        NoneLeft, // deleted the last version; the user has been told and the dialog ends
    };
    Deleted deleteVersion(const QString& chosen);

private:
    bool read(VersionList& into);

    std::function<bool()> m_runSaveDialog;
    WaitIndicator* m_wait;
    VersionList m_versions;
    bool m_saved = false;
};

} // namespace dravik
