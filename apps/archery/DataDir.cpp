/*
 * Chooses the default data folder from the environment; an empty variable counts as unset, and the
 * last resort is a relative folder.
 */
#include "apps/archery/DataDir.h"

#include <cstdlib>

namespace app {
std::string DefaultDataDir() {
  if (const char* x = std::getenv("XDG_DATA_HOME"); x && *x) return std::string(x) + "/archery";
  if (const char* h = std::getenv("HOME"); h && *h) return std::string(h) + "/.local/share/archery";
  return "./archery-data";
}
}  // namespace app
