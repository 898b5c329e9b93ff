/*
 * Builds a ServicesConfig from JSON text and refuses the text at its first problem. Load reads a
 * file, Default picks the content folder's file or an empty object, and both end in FromJson.
 * FromJson lays the caller's text over the shipped JSON, then hands the merged tree to
 * ReadSections, which fills the struct one section at a time. Problems found in the caller's file
 * or text leave as ServicesConfigError, and no partly filled config is returned.
 */
#include "platform/sdk/ServicesConfig.h"

#include <filesystem>
#include <nlohmann/json.hpp>

#include "platform/json/FieldReader.h"
#include "platform/json/JsonInput.h"

namespace sdk {

std::string_view ShippedServicesJson();  // built from content/services.json

namespace {
const std::vector<std::string> kDependencyStatuses = {
    "Available", "UnavailableDisabled", "UnavailableInvalid", "UnavailableMissing", "UnavailablePermission",
    "UnavailableUpdaterequired", "UnavailableUpdating", "UnavailableOther"};
// Shared by review.requestFlow and review.launchFlow, so a code added here becomes accepted for
// both steps.
const std::vector<std::string> kReviewCodes = {"NoError", "PlayStoreNotFound", "ErrorRequestingFlow",
                                               "ErrorLaunchingFlow"};

using jsonin::FieldReader;

// Apart from server values and consent answers, a field is read with its current value as the
// fallback. In a fresh config that is the initial value in the header, which matters only for a
// key that neither the caller's text nor the shipped JSON has.
void ReadSections(const FieldReader& r, ServicesConfig& c) {
  // The ad back-ends read their own sections; anything else is a mistake in the file.
  for (auto it = r.value().begin(); it != r.value().end(); ++it) {
    const std::string& k = it.key();
    // Kept as JSON text through dump(), so a string value keeps its quotes and the part that owns
    // a section has to parse it again.
    if (k == "admob" || k == "max" || k == "$comment") c.otherSections[k] = it.value().dump();
    else if (k != "settings" && k != "firebase" && k != "remoteConfig" && k != "gameAnalytics" && k != "consent" &&
             k != "review")
      r.Fail(k, "is not a known section");
  }
  {
    FieldReader s = r.At("settings");
    s.Object({"adjustAppToken", "appMetricaApiKey", "links", "reviewStoreAddress", "applicationId",
              "internetCheckAfterSeconds", "pingAddress", "newPlayerAdGrace"});
    c.adjustAppToken = s.String("adjustAppToken", c.adjustAppToken);
    c.appMetricaApiKey = s.String("appMetricaApiKey", c.appMetricaApiKey);
    // The game's links are the content's (game.json); a services file may still name them for
    // a services world that runs without content.
    if (s.Has("links")) {
      FieldReader links = s.At("links");
      links.Object({"rateUs", "moreGames", "privacyPolicy"});
      c.rateUsLink = links.String("rateUs", c.rateUsLink);
      c.moreGamesLink = links.String("moreGames", c.moreGamesLink);
      c.privacyPolicyLink = links.String("privacyPolicy", c.privacyPolicyLink);
    }
    c.reviewStoreAddress = s.String("reviewStoreAddress", c.reviewStoreAddress);
    c.applicationId = s.String("applicationId", c.applicationId);
    c.internetCheckAfterSeconds = s.Number("internetCheckAfterSeconds", c.internetCheckAfterSeconds, 0);
    c.pingAddress = s.String("pingAddress", c.pingAddress);
    c.newPlayerAdGrace = s.Bool("newPlayerAdGrace", c.newPlayerAdGrace);
  }
  {
    FieldReader f = r.At("firebase");
    f.Object({"dependencies"});
    FieldReader dep = f.At("dependencies");
    dep.Object({"latencySeconds", "status"});
    c.dependencyLatencySeconds = dep.Number("latencySeconds", c.dependencyLatencySeconds, 0);
    c.dependencyStatus = dep.OneOf("status", c.dependencyStatus, kDependencyStatuses);
  }
  {
    FieldReader rc = r.At("remoteConfig");
    rc.Object({"setDefaults", "fetch", "activate", "serverValues"});
    FieldReader sd = rc.At("setDefaults");
    sd.Object({"latencySeconds"});
    c.setDefaultsLatencySeconds = sd.Number("latencySeconds", c.setDefaultsLatencySeconds, 0);
    FieldReader fe = rc.At("fetch");
    fe.Object({"latencySeconds", "outcome", "failureReason", "throttledForSeconds"});
    c.fetchLatencySeconds = fe.Number("latencySeconds", c.fetchLatencySeconds, 0);
    c.fetchOutcome = fe.OneOf("outcome", c.fetchOutcome, {"success", "failure", "pending"});
    c.fetchFailureReason = fe.OneOf("failureReason", c.fetchFailureReason, {"Throttled", "Error", "Invalid"});
    c.throttledForSeconds = fe.Number("throttledForSeconds", c.throttledForSeconds, 0);
    FieldReader ac = rc.At("activate");
    ac.Object({"latencySeconds"});
    c.activateLatencySeconds = ac.Number("latencySeconds", c.activateLatencySeconds, 0);
    if (rc.Has("serverValues")) {
      FieldReader sv = rc.At("serverValues");
      // nlohmann iterators offer key() for objects only, so an array must be refused before the
      // loop asks for keys.
      if (!sv.value().is_object()) sv.Fail("must be an object from key to value");
      for (auto it = sv.value().begin(); it != sv.value().end(); ++it) {
        const nlohmann::json& v = it.value();
        std::string t;
        // The order of these tests matters. nlohmann counts an unsigned number as an integer too,
        // so testing is_number_integer first would turn 18446744073709551615 into -1. Fractions go
        // through dump(), which gives 0.5 as "0.5", while texts use get because dump() would add
        // quotes. Null, arrays and objects reach Fail.
        if (v.is_boolean()) t = v.get<bool>() ? "true" : "false";
        else if (v.is_number_unsigned()) t = std::to_string(v.get<unsigned long long>());
        else if (v.is_number_integer()) t = std::to_string(v.get<long long>());
        else if (v.is_number()) t = v.dump();
        else if (v.is_string()) t = v.get<std::string>();
        else sv.Fail(it.key(), "must be a boolean, a number or a text");
        // Objects of nlohmann's default json iterate in key order, which gives the sorting the
        // header promises. Entries are appended, so c must arrive with an empty list.
        c.serverValues.push_back({it.key(), t});
      }
    }
  }
  {
    FieldReader ga = r.At("gameAnalytics");
    ga.Object({"platform", "organization", "studio", "gameName", "build"});
    c.gaPlatform = ga.String("platform", c.gaPlatform);
    c.gaOrganization = ga.String("organization", c.gaOrganization);
    c.gaStudio = ga.String("studio", c.gaStudio);
    c.gaGameName = ga.String("gameName", c.gaGameName);
    c.gaBuild = ga.String("build", c.gaBuild);
  }
  {
    FieldReader cs = r.At("consent");
    cs.Object({"update", "formAvailable", "status", "load", "show", "answers"});
    FieldReader up = cs.At("update");
    up.Object({"latencySeconds", "error"});
    c.consentUpdateLatencySeconds = up.Number("latencySeconds", c.consentUpdateLatencySeconds, 0);
    c.consentUpdateError = up.String("error", c.consentUpdateError);
    c.consentFormAvailable = cs.Bool("formAvailable", c.consentFormAvailable);
    c.consentStatus = cs.OneOf("status", c.consentStatus, {"Unknown", "NotRequired", "Required", "Obtained"});
    FieldReader ld = cs.At("load");
    ld.Object({"latencySeconds", "error"});
    c.consentLoadLatencySeconds = ld.Number("latencySeconds", c.consentLoadLatencySeconds, 0);
    c.consentLoadError = ld.String("error", c.consentLoadError);
    FieldReader sh = cs.At("show");
    sh.Object({"latencySeconds", "error"});
    c.consentShowLatencySeconds = sh.Number("latencySeconds", c.consentShowLatencySeconds, 0);
    c.consentShowError = sh.String("error", c.consentShowError);
    if (cs.Has("answers")) {
      FieldReader an = cs.At("answers");
      an.Object({"IABTCF_PurposeConsents", "IABTCF_gdprApplies"});
      // The flags keep an absent key apart from an empty or zero answer. With answers holding only
      // IABTCF_gdprApplies 0, answerPurposeConsentsSet becomes false and its text empty, while
      // answerGdprAppliesSet is true with value 0. The fallbacks are literals, so the struct's
      // initial answers do not stay for a key left out.
      c.answerPurposeConsentsSet = an.Has("IABTCF_PurposeConsents");
      c.answerPurposeConsents = an.String("IABTCF_PurposeConsents", "");
      c.answerGdprAppliesSet = an.Has("IABTCF_gdprApplies");
      c.answerGdprApplies = an.Int("IABTCF_gdprApplies", 0, -1000000, 1000000);
    }
  }
  {
    FieldReader rv = r.At("review");
    rv.Object({"requestFlow", "launchFlow"});
    FieldReader rq = rv.At("requestFlow");
    rq.Object({"latencySeconds", "error"});
    c.reviewRequestLatencySeconds = rq.Number("latencySeconds", c.reviewRequestLatencySeconds, 0);
    c.reviewRequestError = rq.OneOf("error", c.reviewRequestError, kReviewCodes);
    FieldReader la = rv.At("launchFlow");
    la.Object({"latencySeconds", "error"});
    c.reviewLaunchLatencySeconds = la.Number("latencySeconds", c.reviewLaunchLatencySeconds, 0);
    c.reviewLaunchError = la.OneOf("error", c.reviewLaunchError, kReviewCodes);
  }
}
}  // namespace

ServicesConfig ServicesConfig::FromJson(const std::string& text, const std::string& source) {
  nlohmann::json root;
  jsonin::Problem problem;
  if (!jsonin::Parse(text, jsonin::kSettingsLimits, root, problem)) throw ServicesConfigError(problem.ToString(source));
  // Checked before the merge, because valid JSON such as [] or 5 has no sections to lay over the
  // shipped ones.
  if (!root.is_object()) throw ServicesConfigError(source + ": the services file must be a JSON object");
  {
    // What the file leaves out keeps the shipped value. Server values and consent answers are
    // maps whose missing keys mean something, so a file that names them gives them whole.
    nlohmann::json shipped = nlohmann::json::parse(ShippedServicesJson());
    // A file with only remoteConfig.fetch.outcome keeps the shipped fetch latency. A file whose
    // serverValues holds one key ends with that one key, since the listed paths are replaced
    // whole.
    MergeOverDefaults(shipped, root, {"remoteConfig.serverValues", "consent.answers"});
    root = std::move(shipped);
  }

  ServicesConfig c;
  c.source = source;
  // The first problem refuses the file: a half-read services file would run the game with
  // settings nobody wrote.
  jsonin::Problems problems(source, jsonin::Mode::StopAtFirst);
  try {
    ReadSections(jsonin::FieldReader(root, problems), c);
  } catch (const jsonin::Error& e) {
    // Translated so that callers catch one exception type for bad syntax and bad fields alike.
    throw ServicesConfigError(e.what());
  }
  return c;
}

ServicesConfig ServicesConfig::Load(const std::string& path) {
  // The bare file name becomes the config's source and the name in syntax and field errors; the
  // read errors below carry the full path.
  std::string name = std::filesystem::path(path).filename().string();
  std::string text, problem;
  jsonin::FileRead read = jsonin::ReadFile(path, jsonin::kSettingsLimits.maxBytes, text, problem);
  if (read == jsonin::FileRead::CannotOpen) throw ServicesConfigError(path + ": cannot open the services file");
  if (read != jsonin::FileRead::Ok) throw ServicesConfigError(path + ": " + problem);
  return FromJson(text, name);
}

// A content file that exists but is bad throws from Load instead of falling back to the built-in
// values. With no such file, or no ARCHERY_CONTENT_DIR in the build, the empty object overrides
// nothing.
ServicesConfig ServicesConfig::Default() {
#ifdef ARCHERY_CONTENT_DIR
  std::string path = std::string(ARCHERY_CONTENT_DIR) + "/services.json";
  if (std::filesystem::exists(path)) return Load(path);
#endif
  return FromJson("{}", "services.json");  // the shipped values built in
}

}  // namespace sdk
