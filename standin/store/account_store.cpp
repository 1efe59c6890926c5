/*
 * Keeps user accounts as rows keyed by user id, with one SQL statement per method, run through the
 * Database that the store only refers to. No method opens a transaction, so several calls take
 * effect together only when the caller has opened one. Inside a reading transaction the changing
 * methods throw WriteNeeded.
 */
#include "standin/store/account_store.h"

#include "standin/store/database.h"

namespace standin {

std::optional<Account> AccountStore::find(std::string_view userId)
{
    // The numbers passed to the column readers below follow this SELECT list, so both must change
    // together.
    auto q = m_db.prepare("SELECT user_id, real_name, email, status, mail_option, password_hash, last_login "
                          "FROM accounts WHERE user_id = ?");
    q.bind(0, userId);
    if (!q.step())
        return std::nullopt;
    Account a;
    a.userId = q.text(0);
    a.realName = q.text(1);
    a.email = q.text(2);
    a.status = static_cast<std::int32_t>(q.integer(3));
    a.mailOption = static_cast<std::int32_t>(q.integer(4));
    a.passwordHash = q.text(5);
    a.lastLogin = q.integer(6);
    return a;
}

void AccountStore::add(const Account& a)
{
    m_db.prepare("INSERT INTO accounts (user_id, real_name, email, status, mail_option, password_hash, last_login) "
                 "VALUES (?, ?, ?, ?, ?, ?, ?)")
        .bind(0, a.userId)
        .bind(1, a.realName)
        .bind(2, a.email)
        .bind(3, a.status)
        .bind(4, a.mailOption)
        .bind(5, a.passwordHash)
        .bind(6, a.lastLogin)
        .run();
}

void AccountStore::update(const Account& a)
{
    // The password hash and last login are left alone, since each has its own setter. An unknown
    // id matches no row and raises no error.
    m_db.prepare("UPDATE accounts SET real_name = ?, email = ?, status = ?, mail_option = ? WHERE user_id = ?")
        .bind(0, a.realName)
        .bind(1, a.email)
        .bind(2, a.status)
        .bind(3, a.mailOption)
        .bind(4, a.userId)
        .run();
}

void AccountStore::setPasswordHash(std::string_view userId, std::string_view hash)
{
    m_db.prepare("UPDATE accounts SET password_hash = ? WHERE user_id = ?").bind(0, hash).bind(1, userId).run();
}

void AccountStore::setLastLogin(std::string_view userId, std::int64_t time)
{
    m_db.prepare("UPDATE accounts SET last_login = ? WHERE user_id = ?").bind(0, time).bind(1, userId).run();
}

bool AccountStore::remove(std::string_view userId)
{
    m_db.prepare("DELETE FROM accounts WHERE user_id = ?").bind(0, userId).run();
    // Must directly follow the DELETE, because SQLite counts only the latest completed change.
    return m_db.changes() > 0;
}

} // namespace standin
