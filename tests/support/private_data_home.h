#pragma once

#include <QByteArray>

#include "tests/support/temp_dir.h"

namespace testsupport {

// A data folder of the user's own for one test (XDG_DATA_HOME, which the programs it starts inherit),
// so that what the program keeps there for a later run (the risk-log events waiting for the log, the
// update lock's notes) neither reaches another test nor comes from one.
class PrivateDataHome {
public:
    PrivateDataHome();
    ~PrivateDataHome();
    PrivateDataHome(const PrivateDataHome&) = delete;
    PrivateDataHome& operator=(const PrivateDataHome&) = delete;

    const TempDir& folder() const { return m_folder; }

private:
    TempDir m_folder;
    QByteArray m_before;
    bool m_wasSet = false;
};

} // namespace testsupport
