#pragma once

#include <filesystem>
#include <memory>
#include <mutex>
#include <vector>

#include "standin/store/database.h"

namespace standin {

// Open database connections kept for the connection threads to borrow, so a request doesn't pay
// for opening the file and preparing its statements again.
class DatabasePool {
public:
    DatabasePool(std::filesystem::path file, int busyTimeoutMs);

    class Lease {
    public:
        Lease(DatabasePool& pool, std::unique_ptr<Database> db);
        ~Lease();
        Lease(Lease&&) = default;
        Lease(const Lease&) = delete;
        Lease& operator=(const Lease&) = delete;
        Lease& operator=(Lease&&) = delete;

        Database& operator*() { return *m_db; }
        Database* operator->() { return m_db.get(); }

    private:
        DatabasePool* m_pool;
        std::unique_ptr<Database> m_db;
    };

    Lease acquire();

private:
    void giveBack(std::unique_ptr<Database> db);

    std::filesystem::path m_file;
    int m_busyTimeoutMs;
    std::mutex m_mutex;
    std::vector<std::unique_ptr<Database>> m_idle;
};

} // namespace standin
