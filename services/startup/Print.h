#pragma once
// The diagnostic log of the services layer. A line is a tag and message parts joined with
// " : ", written to the engine log, and only while testing mode is stored or the remote
// "ShowVerbose" switch is on.

#include <string>
#include <vector>

namespace BrivexMediation {

class Print {
 public:
  static constexpr const char* sdk = "SDK Initialization";
  static constexpr const char* adstatus = "Ads Status";
  static constexpr const char* adcall = "Ads Call";
  static constexpr const char* servercallback = "Ads Server CallBack";
  static constexpr const char* firebase = "FirebaseTag";
  static constexpr const char* error = "Error In";
  static constexpr const char* analytics = "Analytics Call";
  static constexpr const char* gdpr = "GDPRTAG";
  static constexpr const char* memory = "MemoryTAG";
  static constexpr const char* onpaid = "OnPaidCallbacks";

  static bool IsEnabled();
  // Joins and writes, whether or not IsEnabled holds; callers test it first.
  static void Message(const std::vector<std::string>& messages);
  static void DisplayMessage(const std::vector<std::string>& messages) { Message(messages); }
  // Message, only when IsEnabled holds.
  static void Log(const std::vector<std::string>& messages) {
    if (IsEnabled()) Message(messages);
  }
  static std::string Join(const std::vector<std::string>& messages);
};

}  // namespace BrivexMediation
