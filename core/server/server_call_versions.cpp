// Versions, attachments, templates and the mail request.
#include "core/server/server_call.h"

#include <QFile>

#include "core/files/attachment_folder.h"
#include "core/files/gzip_file.h"
#include "core/server/ombrix7_client.h"
#include "core/prompt.h"
#include "core/server/server_call_internal.h"

namespace dravik {

using namespace server_call_detail;

// Reads the list itself instead of going through readList, so that a failure can be shown here
// with its text.
bool CServerCall::GetVersionList(QList<VersionRecord>& records, int& count)
{
    return withClient<IOmbrix7>([&](IOmbrix7& c) {
        com::Variant list = byteArrayOut();
        const int result = c.GetVersionList(sessionProject(), sessionUser(), sessionPassword(), &list);
        return takeList(list, result, records, count) || failShown(result);
    });
}

// A failure is shown even on a quiet object, whereas CreateVersion, DeleteVersion and
// RetrieveVersion hold back the text when the object is quiet.
bool CServerCall::SaveVersion(const QString& versionName, int& result)
{
    return withClient<IOmbrix7>([&](IOmbrix7& c) {
        result = c.SaveVersion(sessionProject(), sessionUser(), sessionPassword(), versionName);
        return result == kServerOk || failShown(result);
    });
}

bool CServerCall::CreateVersion(const QString& versionName, const QString& description, int& result)
{
    return withClient<IOmbrix7>([&](IOmbrix7& c) {
        result = c.CreateVersion(sessionProject(), sessionUser(), sessionPassword(), versionName, description);
        return result == kServerOk || failShownUnlessQuiet(result);
    });
}

bool CServerCall::DeleteVersion(const QString& versionName, int& result)
{
    return withClient<IOmbrix7>([&](IOmbrix7& c) {
        result = c.DeleteVersion(sessionProject(), sessionUser(), sessionPassword(), versionName);
        return result == kServerOk || failShownUnlessQuiet(result);
    });
}

bool CServerCall::RetrieveVersion(const QString& versionName, int& result)
{
    return withClient<IOmbrix7>([&](IOmbrix7& c) {
        result = c.RetriveVersion(sessionProject(), sessionUser(), sessionPassword(), versionName);
        return result == kServerOk || failShownUnlessQuiet(result);
    });
}

// Any answer of zero or more is a success, because result is passed on to takeList with the list.
// count is written only then; on a negative answer records and count stay as they were and result
// holds the code.
bool CServerCall::ReadAttachmentList(int reportNo, QList<AttachmentRecord>& records, int& count, int& result)
{
    return withClient<IOmbrix7>([&](IOmbrix7& c) {
        com::Variant list = byteArrayOut();
        result = c.ReadAttachmentList(sessionProject(), sessionUser(), sessionPassword(), reportNo, &list);
        checkLock(result);
        if (result < 0)
            return false;
        // What takeList returns is ignored on purpose of the rule above: once the server has
        // answered without an error the call succeeds, and count is what takeList stored here, or
        // 0 if it stored nothing.
        int received = 0;
        takeList(list, result, records, received);
        count = received;
        return true;
    });
}

// Downloads one attachment to localFileName and unpacks it when its name carries the packed
// suffix. The name can change on the way, so after success the caller must open the file under the
// name it gets back, not the one it passed in.
bool CServerCall::ReadAttachment(int reportNo, short type, short index, QString& localFileName, int& result)
{
    return withClient<IOmbrix7>([&](IOmbrix7& c) {
        result = c.ReadAttachment(
            sessionProject(), sessionUser(), sessionPassword(), reportNo, type, index, localFileName);
        if (result != kServerOk)
            return failShown(result);
        const QString& packedSuffix = AttachmentFolder::kPackedSuffix;
        // The name must be longer than the suffix, so that something is left after cutting it: a
        // 12-character name with a 3-character suffix becomes one of 9, while a name that is just
        // the suffix is left alone.
        if (localFileName.size() > packedSuffix.size() && localFileName.endsWith(packedSuffix, Qt::CaseSensitive)) {
            const QString unpacked = localFileName.chopped(packedSuffix.size());
            // The packed download goes only once its content is safely unpacked; otherwise the
            // caller keeps the packed file under its own name.
            if (DecompressGzFile(localFileName, unpacked, AttachmentFolder::kMaxDownloadBytes) == 1) {
                QFile::remove(localFileName);
                localFileName = unpacked;
            }
        }
        // Also reached when unpacking failed: the download itself worked, so the caller gets true
        // and the name of the packed file.
        return true;
    });
}

// Uploads a file, packed where the attachment folder chooses to. packForUpload has three outcomes:
// a reason in why, which ends the call before anything is sent; a path, which is sent; or no path
// and no reason, in which case the user's file is sent as it is.
bool CServerCall::AttachFile(int reportNo, short type, const QString& fileName, int& result)
{
    return withClient<IOmbrix7>([&](IOmbrix7& c) {
        // Packing happens in the program's private folder, never beside the user's own file.
        AttachmentFolder& folder = attachmentFolder();
        QString why;
        const std::optional<QString> toSend = folder.packForUpload(fileName, &why);
        if (!why.isEmpty()) {
            // Neither packed nor as it is: the module would read all of it into memory.
            result = ombrix::kLocalFailure;
            showMessage(QStringLiteral("The file '%1' was not attached: %2.").arg(fileName, why), PromptIcon::Warning);
            return false;
        }
        const QString sent = toSend.value_or(fileName);
        // A returned path equal to fileName means the original itself is sent. This flag must stay
        // false then, since it decides whether the sent file is discarded afterwards.
        const bool packed = toSend && *toSend != fileName;
        // The packed copy goes whatever happens to the call, a failing invocation included.
        struct DiscardCopy {
            AttachmentFolder& folder;
            const QString path;
            ~DiscardCopy()
            {
                // An empty path stands for the user's own file, which must never be discarded.
                if (!path.isEmpty())
                    folder.discard(path);
            }
        } discardCopy{ folder, packed ? sent : QString() };
        result = c.AttachFile(sessionProject(), sessionUser(), sessionPassword(), reportNo, type, sent);
        return result == kServerOk || failShown(result);
    });
}

bool CServerCall::DeleteAttachment(const AttachmentRecord& attachment, int reportNo, int& result)
{
    return withClient<IOmbrix7>([&](IOmbrix7& c) {
        // This module call delivers its code through an out parameter, so it is copied to result
        // before the lock check and the comparison.
        int status = 0;
        c.DeleteAttachment(sessionProject(), sessionUser(), sessionPassword(), reportNo,
            attachmentKeyArg(attachment.type), attachmentKeyArg(attachment.index), &status);
        result = status;
        checkLock(result);
        return result == kServerOk;
    });
}

bool CServerCall::ReadTemplates(QString& repTemplate, QString& resTemplate, QString& verTemplate, int& result)
{
    // The texts are read into locals, so the caller's three templates are replaced together or not
    // at all.
    return withClient<IOmbrix7>([&](IOmbrix7& c) {
        QString rep;
        QString res;
        QString ver;
        result = c.ReadTemplates(sessionProject(), sessionUser(), sessionPassword(), &rep, &res, &ver);
        if (result != kServerOk) {
            // Without a project there is nothing the user could act on.
            if (sessionProject().isEmpty())
                return false;
            return failShown(result);
        }
        repTemplate = rep;
        resTemplate = res;
        verTemplate = ver;
        return true;
    });
}

// Sends all three templates at once. To change one, pass the other two with their current texts,
// for instance from ReadTemplates.
bool CServerCall::WriteTemplate(
    const QString& repTemplate, const QString& resTemplate, const QString& verTemplate, int& result)
{
    return withClient<IOmbrix7>([&](IOmbrix7& c) {
        result = c.WriteTemplate(
            sessionProject(), sessionUser(), sessionPassword(), repTemplate, resTemplate, verTemplate);
        return result == kServerOk || failShown(result);
    });
}

bool CServerCall::SendMailRequest(const QString& mailText, int& result)
{
    return withClient<IOmbrix7>([&](IOmbrix7& c) {
        result = c.SendMailRequest(sessionProject(), sessionUser(), sessionPassword(), mailText);
        checkLock(result);
        return result == kServerOk;
    });
}

} // namespace dravik
