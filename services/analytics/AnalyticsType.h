#pragma once
// The AppMetrica event names of the list-of-texts events.

#include <cstdint>

namespace BrivexMediation {

enum class AnalyticsType : int32_t { Extras = 0, GameData = 1, PluginConfigurations = 2 };

inline const char* ToString(AnalyticsType t) {
  switch (t) {
    case AnalyticsType::Extras: return "Extras";
    case AnalyticsType::GameData: return "GameData";
    case AnalyticsType::PluginConfigurations: return "PluginConfigurations";
  }
  return "Extras";
}

}  // namespace BrivexMediation
