// Templates, interface configuration, warnings and report-generator settings of Ombrix7: per-project
// settings blocks that the module reads and writes whole.
#include <cstddef>
#include <cstdint>
#include <limits>
#include <optional>
#include <span>
#include <string>

#include "ombrix7.h"
#include "serverapi/wire/int_order.h"
#include "serverapi/wire/member_steps.h"
#include "serverapi/wire/result_codes.h"
#include "serverapi/wire/rg_setting_record.h"
#include "serverapi/wire/text_lengths_header.h"
#include "serverapi/wire/transaction.h"
#include "serverapi/wire/ui_config_record.h"
#include "serverapi/wire/warning_settings_record.h"
#include "serverapi/wire/windows1252.h"
#include "wire/command_codes.h"

namespace ombrix {
namespace {

// The presence flag that announces a stored block.
constexpr std::int32_t kBlockFollows = 1;

// The first size bytes of the caller's array, whatever type the variant claims; nullopt when the
// array is missing or shorter, since a short block would go out padded with bytes nobody chose.
std::optional<Bytes> callerBlock(const com::Variant& array, std::size_t size)
{
    const com::ByteArray* bytes = array.bytes();
    if (bytes == nullptr || bytes->size() < size)
        return std::nullopt;
    return Bytes(bytes->begin(), bytes->begin() + static_cast<std::ptrdiff_t>(size));
}

// A writer's exchange: the request, the acknowledgement, the block and the final result.
com::HRESULT sendSettingsBlock(const std::string& host, std::int32_t port, const ReportRecord& request,
    std::span<const std::uint8_t> block, std::int32_t* Retval)
{
    Transaction t(host, port);
    if (t.open(request) && t.sendBlock(block))
        t.finish();
    return handBack(t, Retval);
}

// A reader's presence flag and, when it announces one, the stored block. Any other flag is the
// method's answer rather than a failure: the transaction then ends with it and S_OK, after reading
// the final result, which is not used (a negative flag has already ended the conversation).
std::optional<Bytes> receiveStoredBlock(Transaction& t, std::size_t size)
{
    const auto flag = t.readInt();
    if (!flag) {
        t.end(kReceiveFailed, com::S_OK);
        return std::nullopt;
    }
    if (*flag != kBlockFollows) {
        if (*flag >= 0)
            t.readInt();
        t.end(*flag, com::S_OK);
        return std::nullopt;
    }
    return t.receiveBlock(static_cast<std::int64_t>(size));
}

// After a delivered block the final result is the answer, yet the reader reports S_FALSE: callers
// go by the result alone and take kServerOk as a delivered block.
com::HRESULT finishDelivered(Transaction& t, std::int32_t* Retval)
{
    t.finish();
    *Retval = t.retval();
    return com::S_FALSE;
}

// Lengths without a NUL, as this command's texts travel; nullopt for a text no length can describe.
std::optional<Bytes> bareTextsHeader(const std::string& a, const std::string& b, const std::string& c)
{
    constexpr std::size_t kMax = std::numeric_limits<std::int32_t>::max();
    if (a.size() > kMax || b.size() > kMax || c.size() > kMax)
        return std::nullopt;
    TextLengthsHeader header;
    header.lengths = { static_cast<std::int32_t>(a.size()), static_cast<std::int32_t>(b.size()),
        static_cast<std::int32_t>(c.size()) };
    return wire::encode(header);
}

} // namespace

com::HRESULT Ombrix7::CheckUICfg(const com::BSTR& project, const com::BSTR& user_id, const com::BSTR& password,
    std::int32_t date_stamp, com::Variant* Menu, std::int32_t* Retval)
{
    ReportRecord request = reportRequest(command::kCheckUICfg, project, user_id, password);
    request.creationTime = date_stamp;

    Transaction t(host(), port());
    if (!t.open(request)) {
        return handBack(t, Retval);
    }
    auto menu = receiveStoredBlock(t, UIConfigRecord::kSize);
    if (!menu) {
        return handBack(t, Retval);
    }
    // The stored configuration goes on as the server sent it, its stamp turned to host order.
    wire::reorderRecord<UIConfigRecord>(menu->data(), wire::IntOrder::Host);
    Menu->setBytesKeepingType(std::move(*menu));
    return finishDelivered(t, Retval);
}

com::HRESULT Ombrix7::CustomizeInterface(const com::BSTR& project, const com::BSTR& user_id, const com::BSTR& password,
    com::Variant Menu, std::int32_t* Retval)
{
    const auto menu = callerBlock(Menu, UIConfigRecord::kSize);
    if (!menu) {
        *Retval = kLocalFailure;
        return com::S_FALSE;
    }
    // Rebuilt field by field: every text trimmed to its field, flags as they are, the stamp passed in
    // the caller's own byte order, and nothing else of the caller's bytes.
    const auto config = wire::decode<UIConfigRecord>(*menu, wire::IntOrder::Host);
    const Bytes rebuilt = wire::encode(config, wire::IntOrder::Host);
    return sendSettingsBlock(
        host(), port(), reportRequest(command::kCustomizeInterface, project, user_id, password), rebuilt, Retval);
}

com::HRESULT Ombrix7::GetWarningStruct(const com::BSTR& project, const com::BSTR& user_id, const com::BSTR& password,
    com::Variant* Warn, std::int32_t* Retval)
{
    // The caller gets an array in every case: zeros unless the server delivers its settings.
    Warn->setBytesKeepingType(com::ByteArray(WarningSettingsRecord::kSize, 0));

    Transaction t(host(), port());
    if (!t.open(reportRequest(command::kGetWarningStruct, project, user_id, password))) {
        return handBack(t, Retval);
    }
    auto warn = receiveStoredBlock(t, WarningSettingsRecord::kSize);
    if (!warn) {
        return handBack(t, Retval);
    }
    wire::reorderRecord<WarningSettingsRecord>(warn->data(), wire::IntOrder::Host);
    Warn->setBytesKeepingType(std::move(*warn));
    return finishDelivered(t, Retval);
}

com::HRESULT Ombrix7::ReadRGSetting(const com::BSTR& project, const com::BSTR& user_id, const com::BSTR& password,
    com::Variant* Rg, std::int32_t* Retval)
{
    Rg->setBytesKeepingType(com::ByteArray(RGSettingRecord::kSize, 0));

    Transaction t(host(), port());
    if (!t.open(reportRequest(command::kReadRGSetting, project, user_id, password))) {
        return handBack(t, Retval);
    }
    auto settings = receiveStoredBlock(t, RGSettingRecord::kSize);
    if (!settings) {
        return handBack(t, Retval);
    }
    Rg->setBytesKeepingType(std::move(*settings));
    return finishDelivered(t, Retval);
}

com::HRESULT Ombrix7::ReadTemplates(const com::BSTR& project, const com::BSTR& user_id, const com::BSTR& password,
    com::BSTR* rep_tpt, com::BSTR* res_tpt, com::BSTR* ver_tpt, std::int32_t* Retval)
{
    Transaction t(host(), port());
    if (t.open(reportRequest(command::kReadTemplates, project, user_id, password))) {
        if (const auto headerBytes = t.receiveBlock(TextLengthsHeader::kSize)) {
            // Each length counts the text's terminating byte.
            const auto header = wire::decode<TextLengthsHeader>(*headerBytes);
            const auto report = t.receiveText(header.lengths[0]);
            const auto response = t.receiveText(header.lengths[1]);
            const auto verification = t.receiveText(header.lengths[2]);
            if (report && response && verification) {
                *rep_tpt = ansiToUtf8(*report);
                *res_tpt = ansiToUtf8(*response);
                *ver_tpt = ansiToUtf8(*verification);
                t.finish();
            }
        }
    }
    return handBack(t, Retval);
}

com::HRESULT Ombrix7::SetRGSetting(const com::BSTR& project, const com::BSTR& user_id, const com::BSTR& password,
    com::Variant Rg, std::int32_t* Retval)
{
    const auto settings = callerBlock(Rg, RGSettingRecord::kSize);
    if (!settings) {
        *Retval = kLocalFailure;
        return com::S_FALSE;
    }
    return sendSettingsBlock(
        host(), port(), reportRequest(command::kSetRGSetting, project, user_id, password), *settings, Retval);
}

com::HRESULT Ombrix7::SetWarningStruct(const com::BSTR& project, const com::BSTR& user_id, const com::BSTR& password,
    com::Variant Warn, std::int32_t* Retval)
{
    auto warn = callerBlock(Warn, WarningSettingsRecord::kSize);
    if (!warn) {
        *Retval = kLocalFailure;
        return com::S_FALSE;
    }
    // Only the day counts change order; the padding goes as the caller left it.
    wire::reorderRecord<WarningSettingsRecord>(warn->data(), wire::IntOrder::Wire);
    return sendSettingsBlock(
        host(), port(), reportRequest(command::kSetWarningStruct, project, user_id, password), *warn, Retval);
}

com::HRESULT Ombrix7::WriteTemplate(const com::BSTR& project, const com::BSTR& user_id, const com::BSTR& password,
    const com::BSTR& rep_tpt, const com::BSTR& res_tpt, const com::BSTR& ver_tpt, std::int32_t* Retval)
{
    // Unlike the record texts, the templates go without their NULs and their lengths count none.
    const std::string report = utf8ToAnsi(rep_tpt);
    const std::string response = utf8ToAnsi(res_tpt);
    const std::string verification = utf8ToAnsi(ver_tpt);
    const auto header = bareTextsHeader(report, response, verification);
    if (!header) {
        *Retval = kLocalFailure;
        return com::S_FALSE;
    }
    const std::string texts = report + response + verification;

    Transaction t(host(), port());
    if (t.open(reportRequest(command::kWriteTemplate, project, user_id, password)) && t.sendBlock(*header)
        && t.sendBlock({ reinterpret_cast<const std::uint8_t*>(texts.data()), texts.size() }))
        t.finish();
    return handBack(t, Retval);
}

} // namespace ombrix
