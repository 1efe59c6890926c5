#pragma once

#include <QList>
#include <QString>

namespace dravik {

// "listwdth.dat" in the working folder's "Dvk" folder: the task list's column widths, fifteen
// integers each followed by a blank, slot k for the column of kind k (a hidden column keeps a
// fixed width). The list reads it at every fill and writes it when the window closes. One value out
// of bounds discards the whole file; nothing about the file is ever reported.
class ColumnWidthsFile {
public:
    static const QString kFileName; // "listwdth.dat"

    // The initial widths of the shown kinds, in their order.
    static QList<int> defaultWidths(const QList<int>& shownKinds);
    // The widths of the shown kinds: the file's when it is valid, else the initial ones.
    static QList<int> load(const QString& path, const QList<int>& shownKinds);
    // Whether the file exists, holds at least one integer, and every integer it holds is in bounds.
    static bool isValid(const QString& path);
    // Writes the widths of the shown columns (hidden ones get their fixed width); false with the
    // reason in error when the file can't be written whole (the old one stays as it was).
    static bool save(
        const QString& path, const QList<int>& shownKinds, const QList<int>& widths, QString* error = nullptr);

    // The integers of the file, up to fifteen, to the first text that is not one; empty when it
    // can't be read.
    static QList<int> readValues(const QString& path);
};

} // namespace dravik
