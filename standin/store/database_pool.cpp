#include "standin/store/database_pool.h"

namespace standin {

DatabasePool::DatabasePool(std::filesystem::path file, int busyTimeoutMs)
    : file_(std::move(file))
    , busyTimeoutMs_(busyTimeoutMs)
{
}

DatabasePool::Lease::Lease(DatabasePool& pool, std::unique_ptr<Database> db)
    : pool_(&pool)
    , db_(std::move(db))
{
}

DatabasePool::Lease::~Lease()
{
    if (db_)
        pool_->giveBack(std::move(db_));
}

DatabasePool::Lease DatabasePool::acquire()
{
    {
        std::lock_guard lock(mutex_);
        if (!idle_.empty()) {
            auto db = std::move(idle_.back());
            idle_.pop_back();
            return Lease(*this, std::move(db));
        }
    }
    return Lease(*this, Database::open(file_, busyTimeoutMs_));
}

void DatabasePool::giveBack(std::unique_ptr<Database> db)
{
    // A connection left inside a transaction (it can't happen through Connection, but cheaply
    // checked) would hold its lock for the next borrower.
    db->rollback();
    constexpr std::size_t kKeep = 16;
    std::lock_guard lock(mutex_);
    if (idle_.size() < kKeep)
        idle_.push_back(std::move(db));
}

} // namespace standin
