// Settings a project keeps as texts (a user's mail signature, the URL, the map information, the
// mail template of each kind of mail), the caller's last login, and the project's security
// settings.

#include <cstdint>
#include <ctime>
#include <string>

#include "serverapi/wire/bytes.h"
#include "serverapi/wire/command_codes.h"
#include "serverapi/wire/result_codes.h"
#include "serverapi/wire/security_info_record.h"
#include "standin/handlers/quorvex2_support.h"
#include "standin/network/exchange.h"
#include "standin/store/account_store.h"
#include "standin/store/database.h"
#include "standin/store/keyed_store.h"

namespace standin {
namespace {

// The type byte (127) of the signature and URL commands.
constexpr char kUrl = '1';
constexpr char kSignature = '2';

constexpr const char* kMapInfoKey = "map-info";
constexpr const char* kUrlKey = "url";
constexpr const char* kSecurityKey = "security";
constexpr const char* kSecurityAddressesKey = "security-ips";

// The security block holds the text terminated in 33 bytes.
constexpr std::size_t kSecurityTextKept = 32;

// Where a text setting lives: the signature is the caller's own, the others the project's.
std::string signatureOrUrlKey(Exchange& ex, const ProjectAccess& access)
{
    switch (ex.report().type) {
    case kUrl:
        return kUrlKey;
    case kSignature:
        return quorvex2::compoundKey("signature", { access.caller.userId });
    default:
        ex.fail(ombrix::kNotAllowed);
    }
}

// The mail type is one character (its byte at 124); 0 when the client named none.
std::string mailTemplateKey(Exchange& ex)
{
    const auto type = static_cast<unsigned char>(ex.report().criticality);
    return "mail-template/" + std::to_string(type);
}

// A text setting's length (at 268) is checked before the acknowledgement; the text follows it
// without a terminator.
Reply storeText(Exchange& ex, const ProjectAccess& access, const std::string& key)
{
    const std::int64_t length = ex.report().number;
    ex.peer().checkSize(length, quorvex2::kMaxTextBytes);
    ex.accept();
    const ombrix::Bytes text = ex.peer().receiveBlock(length);
    KeyedStore(ex.db()).put(access.project.id, key, text);
    return Reply::result(ombrix::kServerOk);
}

Reply fetchText(Exchange& ex, const ProjectAccess& access, const std::string& key)
{
    const ombrix::Bytes text = KeyedStore(ex.db()).get(access.project.id, key).value_or(ombrix::Bytes{});
    ex.accept();
    return quorvex2::sendTextReply(ex, text);
}

// A member sets their own signature; the URL is the project's, set by those who may change it.
Reply setSignatureOrUrl(Exchange& ex)
{
    const ProjectAccess access = ex.openProject(ex.report().type == kSignature ? Need::Read : Need::Write);
    return storeText(ex, access, signatureOrUrlKey(ex, access));
}

Reply getSignatureOrUrl(Exchange& ex)
{
    const ProjectAccess access = ex.openProject(Need::Read);
    return fetchText(ex, access, signatureOrUrlKey(ex, access));
}

Reply setMapInfo(Exchange& ex)
{
    const ProjectAccess access = ex.openProject(Need::Write);
    return storeText(ex, access, kMapInfoKey);
}

Reply getMapInfo(Exchange& ex)
{
    const ProjectAccess access = ex.openProject(Need::Read);
    return fetchText(ex, access, kMapInfoKey);
}

Reply setMailTemplate(Exchange& ex)
{
    const ProjectAccess access = ex.openProject(Need::Write);
    return storeText(ex, access, mailTemplateKey(ex));
}

Reply getMailTemplate(Exchange& ex)
{
    const ProjectAccess access = ex.openProject(Need::Read);
    return fetchText(ex, access, mailTemplateKey(ex));
}

// When the caller last logged in, as local time; no text for the administrator, who has no account
// here, or for a user who never logged in.
Reply lastLogged(Exchange& ex)
{
    const ProjectAccess access = ex.openProject(Need::Read);
    std::string text;
    if (const auto account = AccountStore(ex.db()).find(access.caller.userId); account && account->lastLogin > 0) {
        const std::time_t when = static_cast<std::time_t>(account->lastLogin);
        std::tm local{};
        char formatted[32];
        if (::localtime_r(&when, &local) && std::strftime(formatted, sizeof formatted, "%d %b %Y %H:%M:%S", &local))
            text = formatted;
    }
    ex.accept();
    return quorvex2::sendTextReply(ex, std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
}

// The four flags at 124 to 127 ('y' or 'n'), the attempt count at 268 and the text in the
// description field; the address list follows the acknowledgement, its length in the client's
// (little-endian) order.
Reply setSecurityInfo(Exchange& ex)
{
    const auto& r = ex.report();
    const ProjectAccess access = ex.openProject(Need::Manage);
    ex.accept();
    std::uint8_t lengthBytes[4];
    ex.peer().receiveExact(lengthBytes);
    const std::int32_t length = ombrix::loadLE32(lengthBytes);
    const ombrix::Bytes addresses = ex.peer().receiveBlock(length, quorvex2::kMaxTextBytes);

    ombrix::SecurityInfoRecord settings;
    settings.intruderAlert = r.criticality;
    settings.adminAccess = r.priority;
    settings.cryptic = r.status;
    settings.allowIp = r.type;
    settings.attempts = r.number;
    settings.misc = r.description.substr(0, kSecurityTextKept);
    KeyedStore store(ex.db());
    store.put(access.project.id, kSecurityKey, ombrix::wire::encode(settings));
    store.put(access.project.id, kSecurityAddressesKey, addresses);
    return Reply::result(ombrix::kServerOk);
}

// The block (the attempt count little-endian, as the client reads it), then the address list's
// length, little-endian, and its bytes. A project that never had settings answers with every flag
// off. With no address list the client stops at the length, so no final result follows it.
Reply getSecurityInfo(Exchange& ex)
{
    const ProjectAccess access = ex.openProject(Need::Read);
    KeyedStore store(ex.db());
    const auto stored = store.get(access.project.id, kSecurityKey);
    const ombrix::Bytes addresses = store.get(access.project.id, kSecurityAddressesKey).value_or(ombrix::Bytes{});
    ombrix::SecurityInfoRecord settings{ 'n', 0, 'n', 'n', 'n', {} };
    if (stored && stored->size() == ombrix::SecurityInfoRecord::kSize)
        settings = ombrix::wire::decode<ombrix::SecurityInfoRecord>(*stored);
    ex.accept();
    ex.peer().sendBlock(ombrix::wire::encode(settings));
    ex.peer().sendIntLE(static_cast<std::int32_t>(addresses.size()));
    if (addresses.empty())
        return Reply::none();
    ex.peer().sendBlock(addresses);
    return Reply::result(ombrix::kServerOk);
}

const Handlers registered{
    { ombrix::command::kSetSignatureOrUrl, setSignatureOrUrl, Access::Write },
    { ombrix::command::kGetSignatureOrUrl, getSignatureOrUrl, Access::Read },
    { ombrix::command::kLastLogged, lastLogged, Access::Read },
    { ombrix::command::kGetMapInfo, getMapInfo, Access::Read },
    { ombrix::command::kSetMapInfo, setMapInfo, Access::Write },
    { ombrix::command::kGetMailTemplate, getMailTemplate, Access::Read },
    { ombrix::command::kSetMailTemplate, setMailTemplate, Access::Write },
    { ombrix::command::kSetSecurityInfo, setSecurityInfo, Access::Write },
    { ombrix::command::kGetSecurityInfo, getSecurityInfo, Access::Read },
};

} // namespace
} // namespace standin
