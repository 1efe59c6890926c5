/*
 * Swaps XDG_DATA_HOME for a temporary folder and later restores it.
 */
#include "tests/support/private_data_home.h"

#include <QtGlobal>

namespace testsupport {

PrivateDataHome::PrivateDataHome()
    : m_before(qgetenv("XDG_DATA_HOME"))
    , m_wasSet(qEnvironmentVariableIsSet("XDG_DATA_HOME"))
{
    qputenv("XDG_DATA_HOME", QByteArray(m_folder.path().c_str()));
}

PrivateDataHome::~PrivateDataHome()
{
    // qgetenv gives an empty array for unset and empty alike; the flag tells them apart.
    if (m_wasSet)
        qputenv("XDG_DATA_HOME", m_before);
    else
        qunsetenv("XDG_DATA_HOME");
}

} // namespace testsupport
