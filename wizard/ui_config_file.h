#pragma once

#include <QString>

#include <optional>

#include "core/server/server_records.h"

namespace dravik::wizard {

// The interface configuration file every new project is created from, in the program's data folder.
QString uiConfigFileName();

// The record in the file's first bytes; a shorter file is filled up with zero bytes so the server
// never gets whatever memory held. nullopt when the file can't be read.
std::optional<UIConfigRecord> readUiConfigFile(const QString& path);

} // namespace dravik::wizard
