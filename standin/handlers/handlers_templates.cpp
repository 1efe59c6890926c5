// A project's settings blocks: the three template texts, the interface configuration with its
// stamp, the warning settings and the report generator's settings.

#include <cstdint>
#include <optional>
#include <string>

#include "serverapi/wire/bytes.h"
#include "serverapi/wire/command_codes.h"
#include "serverapi/wire/result_codes.h"
#include "serverapi/wire/rg_setting_record.h"
#include "serverapi/wire/text_lengths_header.h"
#include "serverapi/wire/ui_config_record.h"
#include "serverapi/wire/warning_settings_record.h"
#include "standin/handlers/handler_support.h"
#include "standin/network/exchange.h"
#include "standin/store/database.h"
#include "standin/store/keyed_store.h"

namespace standin {
namespace {

constexpr const char* kTemplateKeys[] = { "template/rep", "template/res", "template/ver" };
constexpr const char* kUIConfigKey = "ui-config";
constexpr const char* kWarningsKey = "warning-settings";
constexpr const char* kRGSettingsKey = "rg-settings";

// The presence flag of a reader: a stored block follows, or none does.
constexpr std::int32_t kBlockFollows = 1;
constexpr std::int32_t kNoBlock = 0;

std::string textOf(const std::optional<ombrix::Bytes>& bytes)
{
    return bytes ? std::string(bytes->begin(), bytes->end()) : std::string();
}

// A reader of a block kept whole: the presence flag, and the block when one was ever stored.
Reply sendStoredBlock(Exchange& ex, const char* key, std::size_t size)
{
    const ProjectAccess access = ex.openProject(Need::Read);
    const auto stored = KeyedStore(ex.db()).get(access.project.id, key);
    ex.accept();
    if (stored && stored->size() == size) {
        ex.peer().sendInt(kBlockFollows);
        ex.peer().sendBlock(*stored);
    } else {
        ex.peer().sendInt(kNoBlock);
    }
    return Reply::result(ombrix::kServerOk);
}

// A writer of a block kept whole: the block follows the acknowledgement.
Reply storeBlock(Exchange& ex, const char* key, std::size_t size)
{
    const ProjectAccess access = ex.openProject(Need::Write);
    ex.accept();
    const ombrix::Bytes block = ex.peer().receiveBlock(static_cast<std::int64_t>(size));
    KeyedStore(ex.db()).put(access.project.id, key, block);
    return Reply::result(ombrix::kServerOk);
}

// The three texts with their NULs, their lengths counting them; a template never written is empty.
Reply readTemplates(Exchange& ex)
{
    const ProjectAccess access = ex.openProject(Need::Read);
    KeyedStore store(ex.db());
    std::string texts[3];
    for (std::size_t i = 0; i < 3; ++i)
        texts[i] = textOf(store.get(access.project.id, kTemplateKeys[i]));
    ex.accept();
    ombrix::TextLengthsHeader header;
    for (std::size_t i = 0; i < 3; ++i)
        header.lengths[i] = static_cast<std::int32_t>(texts[i].size() + 1);
    ex.peer().sendBlock(ombrix::wire::encode(header));
    for (const std::string& text : texts)
        ex.peer().sendTextWithNul(text);
    return Reply::result(ombrix::kServerOk);
}

// Here the lengths count no NUL and the texts come without them, one after the other.
Reply writeTemplate(Exchange& ex)
{
    const ProjectAccess access = ex.openProject(Need::Write);
    ex.accept();
    const auto header = receiveTextLengths(ex.peer());
    std::string texts[3];
    for (std::size_t i = 0; i < 3; ++i)
        texts[i] = ex.peer().receiveText(header.lengths[i]);
    KeyedStore store(ex.db());
    for (std::size_t i = 0; i < 3; ++i)
        store.put(access.project.id, kTemplateKeys[i], texts[i]);
    return Reply::result(ombrix::kServerOk);
}

// The configuration is kept with the server's own stamp, the time it was stored, in network order:
// the stamp the client sends is in its machine's order, and the stamp is what tells a client that
// its copy is older. Stamps only grow, so two changes in one second still differ.
Reply customizeInterface(Exchange& ex)
{
    const ProjectAccess access = ex.openProject(Need::Write);
    ex.accept();
    ombrix::Bytes block = ex.peer().receiveBlock(ombrix::UIConfigRecord::kSize);
    KeyedStore store(ex.db());
    std::int32_t stamp = ex.now();
    if (const auto previous = store.get(access.project.id, kUIConfigKey);
        previous && previous->size() == ombrix::UIConfigRecord::kSize) {
        const std::int32_t last = ombrix::loadBE32(previous->data());
        if (last >= stamp && last < INT32_MAX)
            stamp = last + 1;
    }
    ombrix::storeBE32(block.data(), stamp);
    store.put(access.project.id, kUIConfigKey, block);
    return Reply::result(ombrix::kServerOk);
}

// The client's stamp at 56: the stored configuration follows when it is newer than the client's.
Reply checkUICfg(Exchange& ex)
{
    const ProjectAccess access = ex.openProject(Need::Read);
    const auto stored = KeyedStore(ex.db()).get(access.project.id, kUIConfigKey);
    ex.accept();
    if (stored && stored->size() == ombrix::UIConfigRecord::kSize
        && ombrix::loadBE32(stored->data()) > ex.report().creationTime) {
        ex.peer().sendInt(kBlockFollows);
        ex.peer().sendBlock(*stored);
    } else {
        ex.peer().sendInt(kNoBlock);
    }
    return Reply::result(ombrix::kServerOk);
}

Reply setWarningStruct(Exchange& ex)
{
    return storeBlock(ex, kWarningsKey, ombrix::WarningSettingsRecord::kSize);
}

Reply getWarningStruct(Exchange& ex)
{
    return sendStoredBlock(ex, kWarningsKey, ombrix::WarningSettingsRecord::kSize);
}

Reply setRGSetting(Exchange& ex)
{
    return storeBlock(ex, kRGSettingsKey, ombrix::RGSettingRecord::kSize);
}

Reply readRGSetting(Exchange& ex)
{
    return sendStoredBlock(ex, kRGSettingsKey, ombrix::RGSettingRecord::kSize);
}

const Handlers registered{
    { ombrix::command::kReadTemplates, readTemplates, Access::Read },
    { ombrix::command::kWriteTemplate, writeTemplate, Access::Write },
    { ombrix::command::kCustomizeInterface, customizeInterface, Access::Write },
    { ombrix::command::kCheckUICfg, checkUICfg, Access::Read },
    { ombrix::command::kSetRGSetting, setRGSetting, Access::Write },
    { ombrix::command::kReadRGSetting, readRGSetting, Access::Read },
    { ombrix::command::kSetWarningStruct, setWarningStruct, Access::Write },
    { ombrix::command::kGetWarningStruct, getWarningStruct, Access::Read },
};

} // namespace
} // namespace standin
