/*
 * Pairs each event kind with the text AppMetrica receives as its event name;
 * AppmetricaEventScript::SendEvent passes on what ToString returns, so editing a string here
 * renames the reported event.
 */
#pragma once
// The AppMetrica event names of the list-of-texts events.

#include <cstdint>

#include "platform/engine/EnumNames.h"

namespace BrivexMediation {

enum class AnalyticsType : int32_t { Extras = 0, GameData = 1, PluginConfigurations = 2 };

inline constexpr engine::EnumName<AnalyticsType> kAnalyticsTypeNames[] = {
    {AnalyticsType::Extras, "Extras"},
    {AnalyticsType::GameData, "GameData"},
    {AnalyticsType::PluginConfigurations, "PluginConfigurations"},
};
inline const char* ToString(AnalyticsType t) { return engine::NameOf(kAnalyticsTypeNames, t, "Extras"); }

}  // namespace BrivexMediation
