#pragma once
// The services file: how the simulated outside services behave (latencies, failures, the
// remote config server's values, the consent form's answers, the review outcome) and the
// game's service settings that are not code (attribution token, store address).
// README.md in this folder documents every field; content/services.json is the default.

#include <map>
#include <string>
#include <vector>

#include "platform/sdk/ConfigReader.h"

namespace sdk {

// A value the remote config server holds, as the text the service hands out.
struct ServerValue {
  std::string key;
  std::string text;
};

struct ServicesConfig {
  // --- settings of the game ---
  std::string adjustAppToken = "archery-adjust-token";
  std::string appMetricaApiKey = "archery-appmetrica-key";
  // The store and privacy links: the game host gives the content's (game.json `links`); empty
  // unless a services file names them for a world without content.
  std::string rateUsLink;
  std::string moreGamesLink;
  std::string privacyPolicyLink;
  std::string reviewStoreAddress = "market://details?id=";
  std::string applicationId = "com.brivex.archery";
  double internetCheckAfterSeconds = 5;  // least time between two no-connection dialogs
  std::string pingAddress = "8.8.8.8";
  // The first levels of a new player show no win-next or lose-retry interstitial (how many: the
  // remote value "AdShowAfterLvl").
  bool newPlayerAdGrace = true;

  // --- Firebase ---
  double dependencyLatencySeconds = 0.3;
  std::string dependencyStatus = "Available";  // a DependencyStatus name
  double setDefaultsLatencySeconds = 0.05;
  double fetchLatencySeconds = 0.8;
  std::string fetchOutcome = "success";       // success, failure, pending
  std::string fetchFailureReason = "Error";   // Throttled, Error, Invalid (for failure)
  double throttledForSeconds = 3600;
  double activateLatencySeconds = 0.05;
  std::vector<ServerValue> serverValues;      // sorted by key

  // --- GameAnalytics ---
  std::string gaPlatform = "Android";
  std::string gaOrganization = "Brivex";
  std::string gaStudio = "Brivex Games";
  std::string gaGameName = "Archery";
  std::string gaBuild = "1.0";

  // --- consent (User Messaging Platform) ---
  double consentUpdateLatencySeconds = 0.4;
  std::string consentUpdateError;  // non-empty: the update fails with this message
  bool consentFormAvailable = true;
  std::string consentStatus = "Required";  // status after the update: NotRequired, Required, Obtained, Unknown
  double consentLoadLatencySeconds = 0.3;
  std::string consentLoadError;
  double consentShowLatencySeconds = 2.0;  // the player answers the form after this long
  std::string consentShowError;
  // What the form leaves in the platform's default preferences (IAB TCF keys).
  bool answerPurposeConsentsSet = true;
  std::string answerPurposeConsents = "1111111111";
  bool answerGdprAppliesSet = true;
  int answerGdprApplies = 1;

  // --- in-app review ---
  double reviewRequestLatencySeconds = 0.5;
  std::string reviewRequestError = "NoError";  // a ReviewErrorCode name
  double reviewLaunchLatencySeconds = 1.0;
  std::string reviewLaunchError = "NoError";

  // Sections this file does not know yet (e.g. "admob", "max"), as raw JSON text, for the
  // parts that own them.
  std::map<std::string, std::string> otherSections;
  std::string source = "services.json";

  // Every field the text leaves out keeps the value of the shipped content/services.json (built
  // in). Throws ServicesConfigError naming `source` and the field.
  static ServicesConfig FromJson(const std::string& text, const std::string& source = "services.json");
  static ServicesConfig Load(const std::string& path);
  // The shipped content/services.json.
  static ServicesConfig Default();
};

}  // namespace sdk
