/*
 * Abstract interface for sending design, progression, ad and error events to the analytics kit,
 * with the enums those calls take. Each enum has a table pairing its enumerators with their names
 * and a ToString declared beside it; the wrapper in LoggedServices.cpp writes those strings into
 * the event log. Callers work through a GameAnalytics reference, so a wrapper and a real back-end
 * are interchangeable and a call can pass through one to reach the other.
 */
#pragma once
// GameAnalytics as the game uses it.

#include <string>

#include "platform/engine/EnumNames.h"

namespace sdk {

enum class GAProgressionStatus { Undefined, Start, Complete, Fail };
enum class GAErrorSeverity { Undefined, Debug, Info, Warning, Error, Critical };
enum class GAAdAction { Undefined, Clicked, Show, FailedShow, RewardReceived, Request, Loaded };
enum class GAAdType { Undefined, Video, RewardedVideo, Playable, Interstitial, OfferWall, Banner };
// One row per enumerator, spelled like the enumerator. The table is separate from the enum, so a
// new status needs a row here as well; the same goes for the three tables below.
inline constexpr engine::EnumName<GAProgressionStatus> kGAProgressionStatusNames[] = {
    {GAProgressionStatus::Undefined, "Undefined"},
    {GAProgressionStatus::Start, "Start"},
    {GAProgressionStatus::Complete, "Complete"},
    {GAProgressionStatus::Fail, "Fail"},
};
const char* ToString(GAProgressionStatus v);
inline constexpr engine::EnumName<GAErrorSeverity> kGAErrorSeverityNames[] = {
    {GAErrorSeverity::Undefined, "Undefined"},
    {GAErrorSeverity::Debug, "Debug"},
    {GAErrorSeverity::Info, "Info"},
    {GAErrorSeverity::Warning, "Warning"},
    {GAErrorSeverity::Error, "Error"},
    {GAErrorSeverity::Critical, "Critical"},
};
const char* ToString(GAErrorSeverity v);
inline constexpr engine::EnumName<GAAdAction> kGAAdActionNames[] = {
    {GAAdAction::Undefined, "Undefined"},
    {GAAdAction::Clicked, "Clicked"},
    {GAAdAction::Show, "Show"},
    {GAAdAction::FailedShow, "FailedShow"},
    {GAAdAction::RewardReceived, "RewardReceived"},
    {GAAdAction::Request, "Request"},
    {GAAdAction::Loaded, "Loaded"},
};
const char* ToString(GAAdAction v);
inline constexpr engine::EnumName<GAAdType> kGAAdTypeNames[] = {
    {GAAdType::Undefined, "Undefined"},
    {GAAdType::Video, "Video"},
    {GAAdType::RewardedVideo, "RewardedVideo"},
    {GAAdType::Playable, "Playable"},
    {GAAdType::Interstitial, "Interstitial"},
    {GAAdType::OfferWall, "OfferWall"},
    {GAAdType::Banner, "Banner"},
};
const char* ToString(GAAdType v);

// The game's settings as the kit reports them.
struct GASettings {
  std::string platform, organization, studio, gameName, build;
};

class GameAnalytics {
 public:
  // Virtual, so an implementation deleted through a GameAnalytics pointer runs its own destructor.
  virtual ~GameAnalytics() = default;
  virtual void Initialize() = 0;
  // Feeds the kit the mediation network's impression-level revenue.
  virtual void SubscribeMaxImpressions() = 0;
  virtual void NewDesignEvent(const std::string& eventId) = 0;
  virtual void NewProgressionEvent(GAProgressionStatus status, const std::string& progression01) = 0;
  virtual void NewAdEvent(GAAdAction action, GAAdType type, const std::string& sdkName, const std::string& placement) = 0;
  virtual void NewErrorEvent(GAErrorSeverity severity, const std::string& message) = 0;
  virtual void SetEnabledInfoLog(bool enabled) = 0;
  virtual void SetEnabledVerboseLog(bool enabled) = 0;
  // Returned by value: the caller gets its own copy of the strings.
  virtual GASettings Settings() const = 0;
};

}  // namespace sdk
