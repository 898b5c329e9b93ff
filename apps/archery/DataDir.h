#pragma once
// Where the save and the event log live: --data-dir, else $XDG_DATA_HOME/archery, else
// ~/.local/share/archery.

#include <string>

namespace app {
std::string DefaultDataDir();
inline std::string PrefsFile(const std::string& dataDir) { return dataDir + "/prefs.sqlite"; }
}  // namespace app
