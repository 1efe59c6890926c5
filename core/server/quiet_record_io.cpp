/*
 * Runs a record call on a client object built for that call alone, and turns the two exceptions it
 * expects into a stored failure and a result of 0. Both read() and write() go through call(), so
 * neither shows a box; tellKept() reads the stored failures afterwards.
 */
#include "core/server/quiet_record_io.h"

#include "core/server/ombrix7_client.h"
#include "core/session.h"
#include "serverapi/wire/result_codes.h"

namespace dravik {

template <class Fn> int QuietRecordIo::call(Fn&& fn)
{
    try {
        IOmbrix7 client;
        client.CreateDispatch();
        client.SetPort(session().serverPort);
        client.SetHost(session().serverHost);
        return fn(client);
    } catch (const ComError& error) {
        // A later failure of the same kind replaces this one, and a later call that succeeds does
        // not clear it.
        m_comError = error;
    } catch (const CodePageRefusal& refusal) {
        m_refusal = refusal;
    }
    return 0;
}

int QuietRecordIo::read(int recordNo, ReservedTexts& texts)
{
    return call([&](IOmbrix7& client) {
        const Session& s = session();
        ReservedTexts read;
        // The answer goes into a local first, so texts keeps what it held unless the result is
        // kServerOk.
        const int result
            = client.ReadReportDetails(s.project, s.userId, s.password, recordNo, &read.rep, &read.res, &read.ver);
        if (result == ombrix::kServerOk)
            texts = read;
        return result;
    });
}

int QuietRecordIo::write(int recordNo, const ReservedTexts& texts, int writeIn)
{
    return call([&](IOmbrix7& client) {
        const Session& s = session();
        return client.WriteReportInfo(
            s.project, s.userId, s.password, recordNo, texts.rep, texts.res, texts.ver, writeIn);
    });
}

void QuietRecordIo::tellKept() const
{
    if (m_comError)
        reportComError(*m_comError);
    if (m_refusal)
        reportCodePageRefusal(*m_refusal);
}

} // namespace dravik
