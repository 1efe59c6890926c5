#include "standin/store/database_pool.h"

namespace standin {

DatabasePool::DatabasePool(std::filesystem::path file, int busyTimeoutMs)
    : m_file(std::move(file))
    , m_busyTimeoutMs(busyTimeoutMs)
{
}

DatabasePool::Lease::Lease(DatabasePool& pool, std::unique_ptr<Database> db)
    : m_pool(&pool)
    , m_db(std::move(db))
{
}

DatabasePool::Lease::~Lease()
{
    if (m_db)
        m_pool->giveBack(std::move(m_db));
}

DatabasePool::Lease DatabasePool::acquire()
{
    {
        std::lock_guard lock(m_mutex);
        if (!m_idle.empty()) {
            auto db = std::move(m_idle.back());
            m_idle.pop_back();
            return Lease(*this, std::move(db));
        }
    }
    return Lease(*this, Database::open(m_file, m_busyTimeoutMs));
}

void DatabasePool::giveBack(std::unique_ptr<Database> db)
{
    // A connection left inside a transaction (it can't happen through Connection, but cheaply
    // checked) would hold its lock for the next borrower.
    db->rollback();
    constexpr std::size_t kKeep = 16;
    std::lock_guard lock(m_mutex);
    if (m_idle.size() < kKeep)
        m_idle.push_back(std::move(db));
}

} // namespace standin
