/*
 * Decides whether diagnostics are wanted and writes joined lines to the current engine's log; with
 * no current engine a line is dropped.
 */
#include "services/startup/Print.h"

#include "core/StoredKeys.h"
#include "platform/engine/Engine.h"
#include "platform/storage/SettingsStore.h"
#include "services/analytics/MainThreadDispatcher.h"
#include "services/startup/SDKManager.h"

namespace BrivexMediation {

bool Print::IsEnabled() {
  if (SDKManager::SHOW_VERBOSE) return true;
  auto* prefs = MainThreadDispatcher::prefs();
  return prefs && prefs->GetInt(StoredKeys::InTestingMode, 0) != 0;
}

std::string Print::Join(const std::vector<std::string>& messages) {
  std::string out;
  for (auto& m : messages) {
    // The test looks at the text so far, so {"", "x"} gives "x" while {"x", ""} gives "x : ".
    if (!out.empty()) out += " : ";
    out += m;
  }
  return out;
}

void Print::Message(const std::vector<std::string>& messages) {
  if (engine::Engine* e = MainThreadDispatcher::Current()) e->log().Info(Join(messages));
}

}  // namespace BrivexMediation
