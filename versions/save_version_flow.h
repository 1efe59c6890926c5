#pragma once

#include "versions/version_list.h"

#include <QString>

namespace dravik {

class COpenProject;

class WaitIndicator;

// Saving the plan held on the server as a version: the baseline, a new named version, or over an
// existing version. Messages go through the prompt; the server calls show their own failures first.
class SaveVersionFlow {
public:
    enum Kind {
        kBaseline = 0,
        kNewVersion = 1,
        kUpdate = 2
    };

    static const QString kBaselineName;
    static const QString kBaselineDescription;
    static const QString kReplaceBaseline;
    static const QString kBaselineSaved;
    static const QString kVersionSaved; // %1: the name
    static const QString kBaselineFailed;
    static const QString kVersionFailed;
    static const QString kChooseVersion;

    // Saves versions of that project's plan; a new baseline is noted in it.
    explicit SaveVersionFlow(COpenProject& project, WaitIndicator* wait = nullptr);

    // Reads the versions; false when they can't be read (the dialog then ends at once).
    bool load();
    // Uses the given versions instead of reading them.
    void setVersions(VersionList versions) { m_versions = std::move(versions); }

    const VersionList& versions() const { return m_versions; }
    bool baselineExists() const { return m_versions.hasBaseline(); }
    // With a baseline on the server, a new version; else the baseline.
    Kind initialKind() const { return baselineExists() ? kNewVersion : kBaseline; }
    // Only a listed version, hidden ones included, can be updated.
    bool mayUpdate() const { return !m_versions.isEmpty(); }

    // True once the version is saved (the dialog then ends with OK); false keeps the dialog open.
    // chosen is the version picked for an update.
    bool save(Kind kind, const QString& name, const QString& description, const QString& chosen);

private:
    bool saveBaseline();
    bool saveNamed(const QString& name, const QString& description, bool create);

    COpenProject& m_project;
    WaitIndicator* m_wait;
    VersionList m_versions;
};

} // namespace dravik
