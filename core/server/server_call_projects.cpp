// Projects, accounts, server discovery and the project-wide settings records. None of these shows
// a result text; their callers word the failures they care about.
#include "core/server/server_call.h"

#include <QDate>

#include <algorithm>
#include <optional>

#include "core/server/ombrix7_client.h"
#include "core/server/quorvex2_client.h"
#include "core/server/server_call_internal.h"

namespace dravik {

using namespace server_call_detail;

// Registers a new plan under newProjectId, signed with the session's user and password. result is
// written only inside the callback, so if no client can be set up it keeps whatever the caller put
// there; preset it before relying on it after a false return.
bool CServerCall::CreateProject(const QString& newProjectId, int& result)
{
    return withClient<IOmbrix7>([&](IOmbrix7& c) {
        // 198 blanks and the client-type letter: the letter lands at the comment's position 198,
        // where project lists tell this program's plans apart.
        const QString comments = QString(198, QLatin1Char(' ')) + QLatin1Char('a');
        // The start date travels as text in day, month, year order with leading zeros, so 5 March
        // 2024 is sent as 05/03/2024 whatever the machine's locale.
        result = c.CreateProject(sessionUser(), sessionPassword(), QStringLiteral("Tembrel Project"), newProjectId,
            QStringLiteral("-"), QStringLiteral("3.0"), QStringLiteral("-"), QStringLiteral("Ongoing"),
            QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy")), comments);
        checkLock(result);
        return result == kServerOk;
    });
}

// Files a fixed report in the given project, which need not be the session's own. newReportNo is
// handed to the module directly, so it only means something when this returns true.
bool CServerCall::SubmitPlaceholderReport(const QString& project, int& newReportNo, int& result)
{
    return withClient<IOmbrix7>([&](IOmbrix7& c) {
        result = c.SubmitReport(project, sessionUser(), sessionPassword(), QStringLiteral("Tembrel"), 1, 1,
            QStringLiteral("0"), 19, QStringLiteral("Tembrel"), &newReportNo);
        checkLock(result);
        return result == kServerOk;
    });
}

bool CServerCall::ListProjects(QList<ProjectDetailsRecord>& records, int& count)
{
    return readList(&IOmbrix7::ListProjects, records, count);
}

// Sends every option of the project in one go, so the record must be fully filled, for instance
// from ListProjects: a field left empty would be sent as empty. record.name says which project is
// changed, while the session's project only accompanies the credentials. The status comes from the
// argument and not from the record.
bool CServerCall::SetProjectOption(const ProjectDetailsRecord& record, const QString& status, int& result)
{
    return withClient<IOmbrix7>([&](IOmbrix7& c) {
        result = c.SetProjectOption(sessionProject(), sessionUser(), sessionPassword(), record.name, record.description,
            record.startDate, record.software, record.hardware, status, record.comments, byteAsShort(record.hidden),
            byteAsShort(record.security), byteAsShort(record.activity), byteAsShort(record.locked));
        return result == kServerOk;
    });
}

bool CServerCall::DeleteProject(const QString& project, int& result)
{
    return withClient<IOmbrix7>([&](IOmbrix7& c) {
        result = c.DeleteProject(project, sessionUser(), sessionPassword(), 1);
        return result == kServerOk;
    });
}

// Checks the credentials passed in, not those of the session, which it leaves unchanged. Any
// answer of zero or more counts as success here, unlike the calls that insist on kServerOk, so
// result can carry a further meaning for the caller even when this returns true.
bool CServerCall::Login(const QString& project, const QString& userId, const QString& password, int& result)
{
    return withClient<IOmbrix7>([&](IOmbrix7& c) {
        result = c.Login(project, userId, password, QStringLiteral("a"));
        return result >= 0;
    });
}

bool CServerCall::ListUsers(QList<UserRecord>& records, int& count)
{
    return readList(&IOmbrix7::ListUsers, records, count);
}

// Creates the account in the session's project. The password is sent in lower case, so a caller
// that passes AbC1 registers abc1 and should tell the user that form.
bool CServerCall::AddUser(const QString& newUserId, const QString& realName, int status, const QString& eMail,
    const QString& newPassword, int& result)
{
    return withClient<IOmbrix7>([&](IOmbrix7& c) {
        result = c.AddUser(sessionProject(), sessionUser(), sessionPassword(), realName, newUserId, status, eMail,
            newPassword.toLower());
        checkLock(result);
        return result == kServerOk;
    });
}

bool CServerCall::ModifyUserInfo(
    const QString& userId, const QString& realName, int status, const QString& eMail, int& result)
{
    return withClient<IOmbrix7>([&](IOmbrix7& c) {
        result = c.ModifyUserInfo(sessionProject(), sessionUser(), sessionPassword(), userId, realName, status, eMail);
        checkLock(result);
        return result == kServerOk;
    });
}

bool CServerCall::DeleteUser(const QString& userId, int& result)
{
    return withClient<IOmbrix7>([&](IOmbrix7& c) {
        result = c.DeleteUser(sessionProject(), sessionUser(), sessionPassword(), userId);
        return result == kServerOk;
    });
}

// Sets another account's password under the session user's authority. The text is passed on
// exactly as given, without the lower-casing that AddUser does.
bool CServerCall::ChangeUserPassword(const QString& userId, const QString& newPassword, int& result)
{
    return withClient<IOmbrix7>([&](IOmbrix7& c) {
        result = c.ChangePassword(sessionProject(), sessionUser(), sessionPassword(), userId, newPassword);
        checkLock(result);
        return result == kServerOk;
    });
}

// Names the session user twice, once as the one asking and once as the account to change. The
// session itself is not updated here, although the other calls keep sending its password.
bool CServerCall::ChangeOwnPassword(const QString& newPassword, int& result)
{
    return withClient<IOmbrix7>([&](IOmbrix7& c) {
        result = c.ChangePassword(sessionProject(), sessionUser(), sessionPassword(), sessionUser(), newPassword);
        return result == kServerOk;
    });
}

// Goes through IQuorvex2 and passes just the project and user id given, with no session user or
// password, so it does not depend on a completed login.
bool CServerCall::GenerateNewPassword(const QString& project, const QString& userId, int& result)
{
    return withClient<IQuorvex2>([&](IQuorvex2& c) {
        result = c.GenerateNewPassword(project, userId);
        return result == kServerOk;
    });
}

bool CServerCall::GetOptMail(int& mailOption, int& result)
{
    return withClient<IOmbrix7>([&](IOmbrix7& c) {
        int option = 0;
        result = c.GetOptMail(sessionProject(), sessionUser(), sessionPassword(), sessionUser(), &option);
        // Copied before the result is tested, so the caller's value is overwritten on failure too:
        // it is then 0 unless the module wrote something. Callers must look at the return value
        // first.
        mailOption = option;
        checkLock(result);
        return result == kServerOk;
    });
}

bool CServerCall::SetOptMail(int mailOption, int& result)
{
    return withClient<IOmbrix7>([&](IOmbrix7& c) {
        result = c.SetOptMail(sessionProject(), sessionUser(), sessionPassword(), sessionUser(), mailOption);
        checkLock(result);
        return result == kServerOk;
    });
}

// Asks the module for servers and returns their names, with the search itself optionally run by
// runSearch, for example on another thread. The runner must not return before the search has
// ended, because the search writes to local variables of this function by reference. On failure
// names is left alone.
bool CServerCall::DetectServer(QStringList& names, int& count, const SearchRunner& runSearch)
{
    // Port and host are copied out first, so the search does not read the session while it may be
    // running on a different thread.
    const int port = session().serverPort;
    const QString host = session().serverHost;
    int result = 0;
    QStringList found;
    std::optional<ComError> failure;
    auto search = [&] {
        try {
            IOmbrix7 client;
            client.CreateDispatch();
            client.SetPort(port);
            client.SetHost(host);
            com::Variant servers;
            result = client.DetectServer(&servers);
            // Never more names than the module said it found, nor than the array it delivered holds.
            if (const com::BstrArray* received = servers.bstrs(); received && result > 0) {
                const auto n = std::min<std::size_t>(static_cast<std::size_t>(result), received->size());
                for (std::size_t i = 0; i < n; ++i)
                    found << DispatchClient::fromBstr((*received)[i]);
            }
        } catch (const ComError& error) {
            // The error is kept and reported after the runner has returned, so this exception does
            // not have to cross the runner and the report is made on the calling thread.
            failure = error;
        }
    };
    if (runSearch)
        runSearch(search);
    else
        search();
    if (failure) {
        reportComError(*failure);
        return false;
    }
    // A negative answer thus reaches the caller as an error code in count. On success count is
    // replaced below by the number of names really received: an answer of 5 with an array of 3
    // gives 3, and an answer of 0 is a success with an empty list.
    count = result;
    checkLock(result);
    if (result < 0)
        return false;
    names = found;
    count = static_cast<int>(names.size());
    return true;
}

// Stores the interface settings. result is set only on success; a refused call returns false and
// leaves the caller's old value, so the refusal code can't be read from it.
bool CServerCall::CustomizeInterface(const UIConfigRecord& record, int& result)
{
    return withClient<IOmbrix7>([&](IOmbrix7& c) {
        const int answer = c.CustomizeInterface(
            sessionProject(), sessionUser(), sessionPassword(), com::Variant(encodeRecord(record)));
        checkLock(answer);
        if (answer != kServerOk)
            return false;
        result = answer;
        return true;
    });
}

// Passes dateStamp to the server and fills record and result only when the answer is kServerOk. On
// any other answer both keep their previous contents, so a caller can go on using the settings it
// already has.
bool CServerCall::CheckUICfg(int dateStamp, UIConfigRecord& record, int& result)
{
    return withClient<IOmbrix7>([&](IOmbrix7& c) {
        com::Variant menu = byteArrayOut();
        const int answer = c.CheckUICfg(sessionProject(), sessionUser(), sessionPassword(), dateStamp, &menu);
        checkLock(answer);
        if (answer != kServerOk)
            return false;
        result = answer;
        record = decodeRecord<UIConfigRecord>(receivedBytes(menu));
        return true;
    });
}

// Unlike CheckUICfg, this hands every server answer to the caller through result; only record is
// protected and stays as it was unless the call succeeded.
bool CServerCall::GetWarningStruct(WarningSettingsRecord& record, int& result)
{
    return withClient<IOmbrix7>([&](IOmbrix7& c) {
        com::Variant warn = byteArrayOut();
        result = c.GetWarningStruct(sessionProject(), sessionUser(), sessionPassword(), &warn);
        checkLock(result);
        if (result != kServerOk)
            return false;
        record = decodeRecord<WarningSettingsRecord>(receivedBytes(warn));
        return true;
    });
}

bool CServerCall::SetWarningStruct(
    int warnBeforeEnd, int daysBeforeEnd, int warnInactive, int inactiveDays, int warnNotComplete, int& result)
{
    return withClient<IOmbrix7>([&](IOmbrix7& c) {
        // Five 4-byte integers in the order given: each switch's letter lands in the first byte of
        // its slot, followed by its padding.
        com::ByteArray bytes(WarningSettingsRecord::kSize);
        // The order here is the record's layout and must not change: value i starts at byte 4 * i,
        // so daysBeforeEnd takes bytes 4 to 7 and warnNotComplete bytes 16 to 19. kSize therefore
        // has to be at least 20.
        const int values[] = { warnBeforeEnd, daysBeforeEnd, warnInactive, inactiveDays, warnNotComplete };
        for (std::size_t i = 0; i < std::size(values); ++i)
            ombrix::storeHost32(bytes.data() + 4 * i, values[i]);
        result = c.SetWarningStruct(sessionProject(), sessionUser(), sessionPassword(), com::Variant(std::move(bytes)));
        checkLock(result);
        return result == kServerOk;
    });
}

bool CServerCall::SetWarningStruct(const WarningSettingsRecord& record, int& result)
{
    // The casts keep a switch's byte from being sign-extended where plain char is signed. A byte
    // of 0xE9 would otherwise become -23 and fill the three padding bytes with 0xFF; through
    // unsigned char it becomes 233 and the padding stays zero.
    return SetWarningStruct(static_cast<unsigned char>(record.warnBeforeEnd), record.daysBeforeEnd,
        static_cast<unsigned char>(record.warnInactive), record.inactiveDays,
        static_cast<unsigned char>(record.warnNotComplete), result);
}

} // namespace dravik
