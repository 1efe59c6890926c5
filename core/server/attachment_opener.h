#pragma once

#include "core/files/desktop_actions.h"
#include "core/server/server_records.h"

#include <QString>

namespace dravik {

// Opening attachments, written reports and stored links on the desktop.

// What OpenServerAttachment does with the fetched file.
enum class AttachmentMode : int {
    Open = 0,
    SaveAs = 1
};

// Fetches a task's attachment into the program's private attachment folder (under its stored
// name, which must be a plain file name) and unpacks it there. Open: hands it to the program the
// desktop associates with it, else to a program the user picks ("Open with..."), started with
// the file as its one argument once the desktop has said it has none; true when the file was fetched
// and handed to the desktop. SaveAs: copies it to
// savePath, the one place outside the folder that is written; true when the copy is complete.
bool OpenServerAttachment(const AttachmentRecord& entry, int reportNo, const QString& savePath, AttachmentMode mode);

// Opens a local file (a report just written) with its associated program, else with a program the
// user picks; "Could not open the file." for a path without a folder.
void OpenWithAssociatedProgram(const QString& path);

// Hands a link of a task's link list to the browser, only when it is an http, https or ftp URL;
// false for any other link, which is never handed to the desktop. answered hears whether the browser
// opened it, as DesktopActions::openUrl says.
bool openStoredLink(const QString& link, const QObject* context = nullptr, DesktopActions::Opened answered = {});

} // namespace dravik
