#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include <QString>

#include "tests/support/temp_admin_account.h"
#include "tests/support/temp_dir.h"

namespace benchhome {

// Settings, data, the registry (a copy of the build's) and a working folder in a folder of the
// benchmark's own, and a private administrator, for the whole run: a benchmark never reads or writes
// the user's own configuration.
class BenchHome {
public:
    static BenchHome& get();

    std::filesystem::path file(const std::string& name) const { return m_dir.file(name); }
    const testsupport::TempAdminAccount& admin() const { return *m_admin; }
    // The session points at a stand-in on this machine, as its administrator, in that project.
    void pointSessionAt(int port, const QString& project) const;

private:
    BenchHome();

    testsupport::TempDir m_dir;
    std::unique_ptr<testsupport::TempAdminAccount> m_admin;
};

} // namespace benchhome
