// Text settings (signature, URL, map information, mail templates, last login) and security
// settings of Quorvex2.
#include <cstdint>
#include <string>

#include "quorvex2.h"
#include "quorvex2_exchange.h"
#include "wire/bytes.h"
#include "wire/command_codes.h"
#include "wire/member_steps.h"
#include "wire/result_codes.h"
#include "wire/security_info_record.h"
#include "wire/transaction.h"
#include "wire/windows1252.h"

namespace ombrix {
namespace {

// The type byte that tells the two settings the signature-or-URL commands carry apart.
constexpr char kUrl = '1';
constexpr char kSignature = '2';

// The description field holds the security text with its terminator.
constexpr std::size_t kSecurityTextMax = 89;
// The server keeps no more of the security text than this.
constexpr std::size_t kSecurityTextShown = 30;

// A text setting stored on the server: its length at 268, its bytes after the acknowledgement.
com::HRESULT storeText(const DispatchObject& object, ReportRecord request, const com::BSTR& text, std::int32_t* Retval)
{
    // The length announced to the server counts converted bytes, so the conversion has to come
    // before the measuring: "é" is two bytes in UTF-8 but one in Windows-1252.
    const std::string ansi = utf8ToAnsi(text);
    const auto length = quorvex2::uploadLength(ansi);
    // A text for which uploadLength gives no length is refused here, before a Transaction exists,
    // so nothing has gone to the server yet.
    if (!length)
        return quorvex2::refused(kLocalFailure, Retval);
    // The request is this function's own copy, so the caller's record is unchanged. The length
    // must be in place before the record goes to open.
    request.number = *length;
    Transaction t(object.host(), object.port());
    // The text's bytes follow only on an opened transaction. Whichever step fails, the outcome is
    // kept in the transaction and handBack reports it.
    if (t.open(request))
        quorvex2::uploadText(t, ansi);
    return handBack(t, Retval);
}

// The counterpart of storeText: the request carries no text, and the reply is read into the
// caller's string only after a successful open. When open fails, this function leaves that string
// as it was passed in.
com::HRESULT fetchText(const DispatchObject& object, const ReportRecord& request, com::BSTR* text, std::int32_t* Retval)
{
    Transaction t(object.host(), object.port());
    if (t.open(request))
        quorvex2::receiveTextReply(t, text);
    return handBack(t, Retval);
}

// Changes a copy and returns it, so a fresh reportRequest result can be completed inside the
// argument list of storeText or fetchText.
ReportRecord withType(ReportRecord request, char type)
{
    request.type = type;
    return request;
}

// The mail type is the first character of its name, 0 when there is none.
ReportRecord withMailType(ReportRecord request, const com::BSTR& mailType)
{
    // Converted first so that the first character is one whole byte; the front of a UTF-8 string
    // could be just part of a character. The letter's case is kept: "Mail" gives 'M', not 'm'.
    const std::string ansi = utf8ToAnsi(mailType);
    request.criticality = ansi.empty() ? '\0' : ansi.front();
    return request;
}

// Only the character 'y' turns a setting on.
char yesNo(std::int16_t value)
{
    // The caller passes a character code, not a truth value: 121 ('y') gives 'y', while 1, -1
    // (VARIANT_TRUE) and 'Y' all give 'n'.
    return value == 'y' ? 'y' : 'n';
}

} // namespace

// Sends the same command as SetURL, so the type byte alone tells the server which of the two
// settings the text belongs to.
com::HRESULT Quorvex2::SetSignature(const com::BSTR& project, const com::BSTR& user_id, const com::BSTR& password,
    const com::BSTR& description, std::int32_t* Retval)
{
    return storeText(*this,
        withType(reportRequest(command::kSetSignatureOrUrl, project, user_id, password), kSignature), description,
        Retval);
}

com::HRESULT Quorvex2::SetURL(const com::BSTR& project, const com::BSTR& user_id, const com::BSTR& password,
    const com::BSTR& description, std::int32_t* Retval)
{
    return storeText(*this, withType(reportRequest(command::kSetSignatureOrUrl, project, user_id, password), kUrl),
        description, Retval);
}

// The signature comes back through varURL, whatever the parameter's name suggests; kSignature in
// the request selects it.
com::HRESULT Quorvex2::GetSignature(const com::BSTR& project, const com::BSTR& user_id, const com::BSTR& password,
    com::BSTR* varURL, std::int32_t* Retval)
{
    return fetchText(*this,
        withType(reportRequest(command::kGetSignatureOrUrl, project, user_id, password), kSignature), varURL, Retval);
}

com::HRESULT Quorvex2::GetURL(const com::BSTR& project, const com::BSTR& user_id, const com::BSTR& password,
    com::BSTR* varURL, std::int32_t* Retval)
{
    return fetchText(
        *this, withType(reportRequest(command::kGetSignatureOrUrl, project, user_id, password), kUrl), varURL, Retval);
}

// The type byte '1' belongs to a different command here, so it doesn't mean kUrl although the
// character is the same.
com::HRESULT Quorvex2::LastLogged(const com::BSTR& project, const com::BSTR& user_id, const com::BSTR& password,
    com::BSTR* data, std::int32_t* Retval)
{
    return fetchText(
        *this, withType(reportRequest(command::kLastLogged, project, user_id, password), '1'), data, Retval);
}

com::HRESULT Quorvex2::SetMapInfo(const com::BSTR& project, const com::BSTR& user_id, const com::BSTR& password,
    const com::BSTR& text, std::int32_t* Retval)
{
    return storeText(*this, reportRequest(command::kSetMapInfo, project, user_id, password), text, Retval);
}

com::HRESULT Quorvex2::GetMapInfo(const com::BSTR& project, const com::BSTR& user_id, const com::BSTR& password,
    com::BSTR* text, std::int32_t* Retval)
{
    return fetchText(*this, reportRequest(command::kGetMapInfo, project, user_id, password), text, Retval);
}

// The mail type travels in the request's criticality byte and the template as the uploaded text,
// so templates are told apart by one character only.
com::HRESULT Quorvex2::SetMailTemplate(const com::BSTR& project, const com::BSTR& user_id, const com::BSTR& password,
    const com::BSTR& MailTpt, const com::BSTR& MailType, std::int32_t* Retval)
{
    return storeText(*this,
        withMailType(reportRequest(command::kSetMailTemplate, project, user_id, password), MailType), MailTpt, Retval);
}

com::HRESULT Quorvex2::GetMailTemplate(const com::BSTR& project, const com::BSTR& user_id, const com::BSTR& password,
    const com::BSTR& MailType, com::BSTR* MailTpt, std::int32_t* Retval)
{
    return fetchText(*this,
        withMailType(reportRequest(command::kGetMailTemplate, project, user_id, password), MailType), MailTpt, Retval);
}

// Sends in three steps whose order the server relies on: the request with the switches, the
// attempt count and misc, then the 4-byte length of ips, then the bytes of ips. The length of ips
// is checked before connecting, so a refused list changes nothing on the server.
com::HRESULT Quorvex2::SetSecurityInfo(const com::BSTR& project, const com::BSTR& user_id, const com::BSTR& password,
    std::int16_t intruder_alert, std::int32_t no_of_attempts, std::int16_t admin_access, std::int16_t cryptic,
    std::int16_t allow_ip, const com::BSTR& ips, const com::BSTR& misc, std::int32_t* Retval)
{
    const std::string ipsAnsi = utf8ToAnsi(ips);
    const auto ipsLength = quorvex2::uploadLength(ipsAnsi);
    if (!ipsLength)
        return quorvex2::refused(kLocalFailure, Retval);

    auto request = reportRequest(command::kSetSecurityInfo, project, user_id, password);
    // The report record's one-character codes are reused as switches here; their names say nothing
    // about the setting they carry.
    request.criticality = yesNo(intruder_alert);
    request.priority = yesNo(admin_access);
    request.status = yesNo(cryptic);
    request.type = yesNo(allow_ip);
    // This field holds the text length in storeText. Here the attempt count occupies it, which is
    // why the length of ips needs a block of its own.
    request.number = no_of_attempts;
    // The text goes terminated in the 90-byte description field; a longer one is cut to fit.
    request.description = utf8ToAnsi(misc).substr(0, kSecurityTextMax);

    Transaction t(host(), port());
    if (t.open(request)) {
        // The length of the address list travels in the client's (little-endian) order.
        Bytes length(4);
        storeLE32(length.data(), *ipsLength);
        if (t.sendBlock(length))
            quorvex2::uploadText(t, ipsAnsi);
    }
    return handBack(t, Retval);
}

// The outputs are filled in two stages: the switches, the attempt count and misc once the fixed
// record has arrived, ips only once the whole list has. A call that breaks off in between leaves
// the first group set and ips untouched. SetSecurityInfo sends up to 89 bytes of misc, but at most
// 30 come back here.
com::HRESULT Quorvex2::GetSecurityInfo(const com::BSTR& project, const com::BSTR& user_id, const com::BSTR& password,
    std::int16_t* intruder_alert, std::int32_t* no_of_attempts, std::int16_t* admin_access, std::int16_t* cryptic,
    std::int16_t* allow_ip, com::BSTR* ips, com::BSTR* misc, std::int32_t* Retval)
{
    Transaction t(host(), port());
    // The steps sit in a lambda so that an early return still reaches handBack, which has to
    // report every outcome.
    const auto exchange = [&] {
        if (!t.open(reportRequest(command::kGetSecurityInfo, project, user_id, password)))
            return;
        const auto block = t.receiveBlock(SecurityInfoRecord::kSize);
        if (!block)
            return;
        // The casts through uint8_t below keep a code above 127 from turning negative where char
        // is signed: byte 0xE9 gives 233, not -23. A 'y' gives 121, the value yesNo looks for.
        const auto settings = wire::decode<SecurityInfoRecord>(*block);
        *intruder_alert = static_cast<std::uint8_t>(settings.intruderAlert);
        *no_of_attempts = settings.attempts; // as the server stores it, little-endian
        *admin_access = static_cast<std::uint8_t>(settings.adminAccess);
        *cryptic = static_cast<std::uint8_t>(settings.cryptic);
        *allow_ip = static_cast<std::uint8_t>(settings.allowIp);
        *misc = ansiToUtf8(settings.misc.substr(0, kSecurityTextShown));

        // The address list's length comes little-endian; none (or the server's code) ends the call.
        const auto lengthBytes = t.receiveBlock(4);
        if (!lengthBytes)
            return;
        const std::int32_t length = loadLE32(lengthBytes->data());
        // Zero means an empty list and a negative value is the server's code; both become the
        // call's result, and ips isn't written.
        if (length <= 0)
            return t.end(length, com::S_OK);
        const auto text = t.receiveBlock(length);
        if (!text)
            return;
        *ips = quorvex2::textOf(*text);
        t.finish();
    };
    exchange();
    return handBack(t, Retval);
}

} // namespace ombrix
