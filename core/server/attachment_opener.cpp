#include "core/server/attachment_opener.h"

#include "core/files/attachment_folder.h"
#include "core/files/desktop_actions.h"
#include "core/prompt.h"
#include "core/server/server_call.h"
#include "core/files/text_store.h"
#include "core/text/url_list_text.h"

#include <QFile>

namespace dravik {

namespace {

const QString kOpenWithCaption = QStringLiteral("Open with...");

// The desktop's program for the file, else (once the desktop has said it has none, however late)
// one the user picks.
void openOnDesktop(const QString& file)
{
    desktopActions().openFile(file, nullptr, [file](bool opened) {
        if (opened)
            return;
        DesktopActions& desktop = desktopActions();
        const auto program = desktop.chooseProgram(kOpenWithCaption);
        if (program)
            desktop.startProgram(*program, { file });
    });
}

} // namespace

bool OpenServerAttachment(const AttachmentRecord& entry, int reportNo, const QString& savePath, AttachmentMode mode)
{
    if (mode != AttachmentMode::Open && mode != AttachmentMode::SaveAs)
        return false;
    AttachmentFolder& folder = attachmentFolder();
    if (folder.path().isEmpty()) {
        showMessage(QStringLiteral("A Directory cannot be found to hold a temporary path"), PromptIcon::Information);
        return false;
    }
    // A name from the server that is not a plain file name never chooses a local path.
    const auto target = folder.localPathFor(entry.fileName);
    if (!target)
        return false;
    // A fresh file, created by this fetch, so nothing left from before (such as execute
    // permission) carries over.
    QFile::remove(*target);

    QString local = *target;
    int result = 0;
    CServerCall call;
    if (!call.ReadAttachment(reportNo, attachmentKeyArg(entry.type), attachmentKeyArg(entry.index), local, result))
        return false;
    if (!folder.contains(local))
        return false;

    if (mode == AttachmentMode::SaveAs) {
        QString error;
        const bool saved = folder.deliverTo(local, savePath, &error);
        folder.discard(local);
        if (!saved && !error.isEmpty())
            TextStore::tellWriteFailure(savePath, error);
        return saved;
    }
    openOnDesktop(local);
    return true;
}

void OpenWithAssociatedProgram(const QString& path)
{
    if (!path.contains(u'/')) {
        showMessage(QStringLiteral("Could not open the file."), PromptIcon::Information);
        return;
    }
    openOnDesktop(path);
}

bool openStoredLink(const QString& link, const QObject* context, DesktopActions::Opened answered)
{
    if (!UrlListText::isOpenableLink(link))
        return false;
    desktopActions().openUrl(QUrl(link.trimmed(), QUrl::StrictMode), context, std::move(answered));
    return true;
}

} // namespace dravik
