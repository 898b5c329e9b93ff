#include "platform/sdk/ServicesConfig.h"

#include <filesystem>
#include <nlohmann/json.hpp>

#include "platform/json/JsonInput.h"

namespace sdk {

std::string_view ShippedServicesJson();  // built from content/services.json

namespace {
const std::vector<std::string> kDependencyStatuses = {
    "Available", "UnavailableDisabled", "UnavailableInvalid", "UnavailableMissing", "UnavailablePermission",
    "UnavailableUpdaterequired", "UnavailableUpdating", "UnavailableOther"};
const std::vector<std::string> kReviewCodes = {"NoError", "PlayStoreNotFound", "ErrorRequestingFlow",
                                               "ErrorLaunchingFlow"};
}  // namespace

ServicesConfig ServicesConfig::FromJson(const std::string& text, const std::string& source) {
  nlohmann::json root;
  jsonin::Problem problem;
  if (!jsonin::Parse(text, jsonin::kSettingsLimits, root, problem)) throw ServicesConfigError(problem.ToString(source));
  if (!root.is_object()) throw ServicesConfigError(source + ": the services file must be a JSON object");
  {
    // What the file leaves out keeps the shipped value. Server values and consent answers are
    // maps whose missing keys mean something, so a file that names them gives them whole.
    nlohmann::json shipped = nlohmann::json::parse(ShippedServicesJson());
    MergeOverDefaults(shipped, root, {"remoteConfig.serverValues", "consent.answers"});
    root = std::move(shipped);
  }

  ServicesConfig c;
  c.source = source;
  ConfigReader r(root, source, "");

  {
    ConfigReader s = r.Object("settings");
    c.adjustAppToken = s.String("adjustAppToken", c.adjustAppToken);
    c.appMetricaApiKey = s.String("appMetricaApiKey", c.appMetricaApiKey);
    ConfigReader links = s.Object("links");
    c.rateUsLink = links.String("rateUs", c.rateUsLink);
    c.moreGamesLink = links.String("moreGames", c.moreGamesLink);
    c.privacyPolicyLink = links.String("privacyPolicy", c.privacyPolicyLink);
    links.RejectUnknown();
    c.reviewStoreAddress = s.String("reviewStoreAddress", c.reviewStoreAddress);
    c.applicationId = s.String("applicationId", c.applicationId);
    c.internetCheckAfterSeconds = s.Number("internetCheckAfterSeconds", c.internetCheckAfterSeconds, 0);
    c.pingAddress = s.String("pingAddress", c.pingAddress);
    c.newPlayerAdGrace = s.Bool("newPlayerAdGrace", c.newPlayerAdGrace);
    s.RejectUnknown();
  }
  {
    ConfigReader f = r.Object("firebase");
    ConfigReader dep = f.Object("dependencies");
    c.dependencyLatencySeconds = dep.Number("latencySeconds", c.dependencyLatencySeconds, 0);
    c.dependencyStatus = dep.Choice("status", c.dependencyStatus, kDependencyStatuses);
    dep.RejectUnknown();
    f.RejectUnknown();
  }
  {
    ConfigReader rc = r.Object("remoteConfig");
    ConfigReader sd = rc.Object("setDefaults");
    c.setDefaultsLatencySeconds = sd.Number("latencySeconds", c.setDefaultsLatencySeconds, 0);
    sd.RejectUnknown();
    ConfigReader fe = rc.Object("fetch");
    c.fetchLatencySeconds = fe.Number("latencySeconds", c.fetchLatencySeconds, 0);
    c.fetchOutcome = fe.Choice("outcome", c.fetchOutcome, {"success", "failure", "pending"});
    c.fetchFailureReason = fe.Choice("failureReason", c.fetchFailureReason, {"Throttled", "Error", "Invalid"});
    c.throttledForSeconds = fe.Number("throttledForSeconds", c.throttledForSeconds, 0);
    fe.RejectUnknown();
    ConfigReader ac = rc.Object("activate");
    c.activateLatencySeconds = ac.Number("latencySeconds", c.activateLatencySeconds, 0);
    ac.RejectUnknown();
    if (const nlohmann::json* sv = rc.Raw("serverValues")) {
      if (!sv->is_object()) rc.Fail("serverValues", "must be an object from key to value");
      for (auto it = sv->begin(); it != sv->end(); ++it) {
        const nlohmann::json& v = it.value();
        std::string t;
        if (v.is_boolean()) t = v.get<bool>() ? "true" : "false";
        else if (v.is_number_unsigned()) t = std::to_string(v.get<unsigned long long>());
        else if (v.is_number_integer()) t = std::to_string(v.get<long long>());
        else if (v.is_number()) t = v.dump();
        else if (v.is_string()) t = v.get<std::string>();
        else rc.Fail("serverValues." + it.key(), "must be a boolean, a number or a text");
        c.serverValues.push_back({it.key(), t});
      }
    }
    rc.RejectUnknown();
  }
  {
    ConfigReader ga = r.Object("gameAnalytics");
    c.gaPlatform = ga.String("platform", c.gaPlatform);
    c.gaOrganization = ga.String("organization", c.gaOrganization);
    c.gaStudio = ga.String("studio", c.gaStudio);
    c.gaGameName = ga.String("gameName", c.gaGameName);
    c.gaBuild = ga.String("build", c.gaBuild);
    ga.RejectUnknown();
  }
  {
    ConfigReader cs = r.Object("consent");
    ConfigReader up = cs.Object("update");
    c.consentUpdateLatencySeconds = up.Number("latencySeconds", c.consentUpdateLatencySeconds, 0);
    c.consentUpdateError = up.String("error", c.consentUpdateError);
    up.RejectUnknown();
    c.consentFormAvailable = cs.Bool("formAvailable", c.consentFormAvailable);
    c.consentStatus = cs.Choice("status", c.consentStatus, {"Unknown", "NotRequired", "Required", "Obtained"});
    ConfigReader ld = cs.Object("load");
    c.consentLoadLatencySeconds = ld.Number("latencySeconds", c.consentLoadLatencySeconds, 0);
    c.consentLoadError = ld.String("error", c.consentLoadError);
    ld.RejectUnknown();
    ConfigReader sh = cs.Object("show");
    c.consentShowLatencySeconds = sh.Number("latencySeconds", c.consentShowLatencySeconds, 0);
    c.consentShowError = sh.String("error", c.consentShowError);
    sh.RejectUnknown();
    if (cs.Has("answers")) {
      ConfigReader an = cs.Object("answers");
      c.answerPurposeConsentsSet = an.Has("IABTCF_PurposeConsents");
      c.answerPurposeConsents = an.String("IABTCF_PurposeConsents", "");
      c.answerGdprAppliesSet = an.Has("IABTCF_gdprApplies");
      c.answerGdprApplies = an.Int("IABTCF_gdprApplies", 0, -1000000, 1000000);
      an.RejectUnknown();
    }
    cs.RejectUnknown();
  }
  {
    ConfigReader rv = r.Object("review");
    ConfigReader rq = rv.Object("requestFlow");
    c.reviewRequestLatencySeconds = rq.Number("latencySeconds", c.reviewRequestLatencySeconds, 0);
    c.reviewRequestError = rq.Choice("error", c.reviewRequestError, kReviewCodes);
    rq.RejectUnknown();
    ConfigReader la = rv.Object("launchFlow");
    c.reviewLaunchLatencySeconds = la.Number("latencySeconds", c.reviewLaunchLatencySeconds, 0);
    c.reviewLaunchError = la.Choice("error", c.reviewLaunchError, kReviewCodes);
    la.RejectUnknown();
    rv.RejectUnknown();
  }
  // The ad back-ends read their own sections; anything else is a mistake in the file.
  for (auto it = root.begin(); it != root.end(); ++it) {
    const std::string& k = it.key();
    if (k == "settings" || k == "firebase" || k == "remoteConfig" || k == "gameAnalytics" || k == "consent" ||
        k == "review")
      continue;
    if (k == "admob" || k == "max" || k == "$comment") {
      c.otherSections[k] = it.value().dump();
      continue;
    }
    r.Fail(k, "is not a known section");
  }
  return c;
}

ServicesConfig ServicesConfig::Load(const std::string& path) {
  std::string name = std::filesystem::path(path).filename().string();
  std::string text, problem;
  jsonin::FileRead read = jsonin::ReadFile(path, jsonin::kSettingsLimits.maxBytes, text, problem);
  if (read == jsonin::FileRead::CannotOpen) throw ServicesConfigError(path + ": cannot open the services file");
  if (read != jsonin::FileRead::Ok) throw ServicesConfigError(path + ": " + problem);
  return FromJson(text, name);
}

ServicesConfig ServicesConfig::Default() {
#ifdef ARCHERY_CONTENT_DIR
  std::string path = std::string(ARCHERY_CONTENT_DIR) + "/services.json";
  if (std::filesystem::exists(path)) return Load(path);
#endif
  return FromJson("{}", "services.json");  // the shipped values built in
}

}  // namespace sdk
