/*
 * Gives the configured administrator an account and a project membership of the chosen type, both
 * written in one transaction or not at all.
 */
#include "standin/admin_as_member.h"

#include "standin/network/server_config.h"
#include "standin/store/account_store.h"
#include "standin/store/database.h"
#include "standin/store/member_store.h"
#include "standin/store/project_store.h"

namespace standin {

void enrolAdminAs(const ServerConfig& config)
{
    if (config.adminAsType == 0 || config.adminAsProject.empty())
        return;
    auto db = Database::open(config.databaseFile, config.busyTimeoutMs);
    db->beginWriting();
    try {
        if (const auto project = ProjectStore(*db).find(config.adminAsProject)) {
            AccountStore accounts(*db);
            const std::string& userId = config.admin.userId;
            // The password stays the setting's: the account gets no hash of its own.
            Account account = accounts.find(userId).value_or(
                Account{ userId, "Administrator", std::string(), 0, 0, std::string(), 0 });
            account.status = config.adminAsType;
            // The fallback of the first lookup hides whether the account was already stored, so a
            // second lookup picks between update and add.
            if (accounts.find(userId))
                accounts.update(account);
            else
                accounts.add(account);
            MemberStore(*db).set(project->id, userId, config.adminAsType);
        }
        // Reached for a missing project too, which ends the transaction with nothing written.
        db->commit();
    } catch (...) {
        db->rollback();
        throw;
    }
}

} // namespace standin
