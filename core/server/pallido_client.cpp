/*
 * Wraps the Qt arguments for COM and makes one property put or invoke per method.
 */
#include "core/server/pallido_client.h"

#include "core/server/client_args.h"

namespace dravik {

using namespace client_args;

void IPallido::SetHost(const QString& host)
{
    putProperty(kHost, local(host));
}

void IPallido::SetPort(int port)
{
    putProperty(kPort, i4(port));
}

int IPallido::ListDeletedRecords(
    const QString& project, const QString& userId, const QString& password, com::Variant* prjList)
{
    // Only the password goes through secret(); project and user id use text().
    return invokeLong(kListDeletedRecords, { text(project), text(userId), secret(password), ref(prjList) });
}

} // namespace dravik
