#pragma once
// Where the save and the event log live: --data-dir, else $XDG_DATA_HOME/archery, else
// ~/.local/share/archery.

#include <string>

#include "platform/storage/SqliteSettingsStore.h"

namespace app {
std::string DefaultDataDir();
inline std::string PrefsFile(const std::string& dataDir) { return storage::PrefsPath(dataDir); }
}  // namespace app
