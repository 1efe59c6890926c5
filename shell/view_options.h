#pragma once

#include <QString>

#include <array>

namespace dravik {

// The fourteen view options of the task list (which columns it shows) and their file: one per
// project, "<project>set.cfg" in the working folder's "Dvk" folder, fourteen 32-bit little-endian
// integers (1 shown, 0 hidden). The task id and name columns are always shown; the reviewer and
// review-status columns are stored but always start hidden.
class ViewOptions {
public:
    enum Column {
        TaskId,
        TaskName,
        PlanStart,
        PlanEnd,
        PlanDuration,
        ActualStart,
        ActualEnd,
        ActualDuration,
        Owner,
        Reviewer,
        Cost,
        Priority,
        ReportStatus,
        ReviewStatus,
        Count
    };
    static constexpr int kFileSize = Count * 4;
    static const QString kFileSuffix; // "set.cfg"

    std::array<bool, Count> shown{ true, true, true, true, true, false, false, false, true, false, true, false, true,
        false };

    bool operator[](int i) const { return shown[static_cast<std::size_t>(i)]; }
    bool& operator[](int i) { return shown[static_cast<std::size_t>(i)]; }

    // The file of a project in the "Dvk" folder; empty for no project or an id that would leave the folder.
    static QString filePath(const QString& dvkFolder, const QString& projectId);

    // Reads the file over the current values; false when there is none to read (a missing file, or
    // a pipe or a folder in its place), which leaves them as they are. A short file changes only the
    // options it covers. The forced values apply whenever the file is read.
    bool load(const QString& path);
    // Writes the file whole or not at all; false on failure, with the reason in error where there is
    // one (an empty path, for a project id that can't name a file, has none).
    bool save(const QString& path, QString* error = nullptr) const;

    QByteArray toBytes() const;
    // Applies the options that bytes cover, then the forced values.
    void applyBytes(const QByteArray& bytes);
};

} // namespace dravik
