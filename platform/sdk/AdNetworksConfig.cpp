// The "admob" and "max" sections of the services file, and the names of the ad kits'
// enumerations.

#include <algorithm>
#include <nlohmann/json.hpp>

#include "platform/json/FieldReader.h"
#include "platform/json/JsonInput.h"
#include "platform/sdk/AdNetworks.h"
#include "platform/sdk/ConfigReader.h"

namespace sdk {

const char* ToString(AdPosition p) { return engine::NameOf(kAdPositionNames, p, "Top"); }

const char* ToString(AdMobFormat f) { return engine::NameOf(kAdMobFormatNames, f, "Interstitial"); }

const char* ToString(AdSize s) { return engine::NameOf(kAdSizeNames, s, "Banner"); }

const char* ToString(MaxAdViewPosition p) { return engine::NameOf(kMaxAdViewPositionNames, p, "TopCenter"); }

const char* ToString(MaxErrorCode c) { return engine::NameOf(kMaxErrorCodeNames, c, "Unspecified"); }

const char* ToString(MaxAdKind k) { return engine::NameOf(kMaxAdKindNames, k, "Banner"); }

// Returns a reference, not a copy: into `formats` when the entry exists, otherwise to one shared
// default object that lives as long as the program. A format left out thus gets the struct's
// initial values, such as a 1-second load and a fill rate of 1.
const AdFormatBehaviour& AdNetworkConfig::Behaviour(const std::string& format) const {
  static const AdFormatBehaviour defaults;
  auto it = formats.find(format);
  return it == formats.end() ? defaults : it->second;
}

// An empty result means that no unit is configured. ReadUnits refuses an empty id in the file, so
// the two cases cannot be confused.
std::string AdNetworkConfig::Unit(const std::string& format) const {
  auto it = units.find(format);
  return it == units.end() ? std::string() : it->second;
}

std::string AdNetworkConfig::TestUnit(const std::string& format) const {
  auto it = testUnits.find(format);
  return it == testUnits.end() ? std::string() : it->second;
}

namespace {

const std::vector<std::string> kAdMobFormats = {"appOpen",      "banner",   "squareBanner",        "interstitial",
                                                "splashInterstitial", "rewarded", "rewardedInterstitial"};
// Lacks squareBanner and splashInterstitial, so ReadUnits refuses both under testUnits and
// TestUnit gives an empty string for them after a file is read.
const std::vector<std::string> kAdMobTestFormats = {"appOpen", "banner", "interstitial", "rewarded",
                                                    "rewardedInterstitial"};
const std::vector<std::string> kMaxFormats = {"banner", "squareBanner", "interstitial", "rewarded"};
constexpr size_t kMaxSdkKeyLength = 86;

using jsonin::FieldReader;

// A missing section leaves `out` as it was, and a name the section lacks gets no entry.
void ReadUnits(const FieldReader& parent, const char* field, const std::vector<std::string>& names,
               std::map<std::string, std::string>& out) {
  if (!parent.Has(field)) return;
  FieldReader u = parent.At(field);
  if (!u.value().is_object()) u.Fail("must be an object");
  // Unknown names are looked for first, since the loop below asks only for known ones and would
  // pass over a misspelt key in silence.
  for (auto it = u.value().begin(); it != u.value().end(); ++it)
    if (std::find(names.begin(), names.end(), it.key()) == names.end()) u.Fail(it.key(), "is not a known field");
  for (auto& n : names) {
    std::string id = u.String(n, "");
    if (u.Has(n) && id.empty()) u.Fail(n, "must not be empty");
    if (!id.empty()) out[n] = id;
  }
}

// Starts from the struct's defaults and passes them as the fallbacks, so a file needs to state
// only what differs.
AdFormatBehaviour ReadFormat(const FieldReader& f) {
  AdFormatBehaviour b;
  f.Object({"loadLatencySeconds", "loadOutcomes", "fillRate", "showLatencySeconds", "showError", "durationSeconds",
            "reward", "rewardAfterSeconds", "revenue", "refreshSeconds"});
  b.loadLatencySeconds = f.Number("loadLatencySeconds", b.loadLatencySeconds, 0);
  f.Each("loadOutcomes", [&](const FieldReader& o) {
    const auto& v = o.value();
    if (!v.is_string() || (v != "loaded" && v != "noFill" && v != "error"))
      o.Fail("must be \"loaded\", \"noFill\" or \"error\"");
    b.loadOutcomes.push_back(v.get<std::string>());
  });
  b.fillRate = f.Number("fillRate", b.fillRate, 0, 1);
  b.showLatencySeconds = f.Number("showLatencySeconds", b.showLatencySeconds, 0);
  b.showError = f.String("showError", b.showError);
  b.durationSeconds = f.Number("durationSeconds", b.durationSeconds, 0);
  b.reward = f.OneOf("reward", b.reward, {"earned", "closedEarly"});
  b.rewardAfterSeconds = f.Number("rewardAfterSeconds", b.rewardAfterSeconds, 0);
  // Compared once both fields have their final values, defaults included. A file that sets only
  // durationSeconds to 3 is refused, because rewardAfterSeconds stays at 4; equal values pass. The
  // check covers formats without a reward too.
  if (b.rewardAfterSeconds > b.durationSeconds)
    f.Fail("rewardAfterSeconds", "must not be later than durationSeconds");
  b.closableAfterSeconds = f.Number("closableAfterSeconds", b.closableAfterSeconds, 0);
  b.revenue = f.Number("revenue", b.revenue, 0);
  b.refreshSeconds = f.Number("refreshSeconds", b.refreshSeconds, 0);
  return b;
}

// Fills `c` in place, so whatever the section lacks keeps its default. The unit names and the
// format names are held to the same list, which differs by network.
void ReadNetwork(const FieldReader& r, bool isMax, AdNetworkConfig& c) {
  if (isMax) r.Object({"units", "sdkKey", "initialize", "seed", "formats"});
  else r.Object({"units", "testUnits", "initialize", "seed", "formats"});
  const auto& names = isMax ? kMaxFormats : kAdMobFormats;
  ReadUnits(r, "units", names, c.units);
  if (!isMax) ReadUnits(r, "testUnits", kAdMobTestFormats, c.testUnits);
  if (isMax) {
    c.sdkKey = r.String("sdkKey", "");
    // A missing key is allowed and leaves sdkKey empty, but one that is present must have the full
    // length. The message gives only the length found, so the key itself stays out of the error
    // text.
    if (r.Has("sdkKey") && c.sdkKey.size() != kMaxSdkKeyLength)
      r.Fail("sdkKey", "must be the 86-character SDK key (it has " + std::to_string(c.sdkKey.size()) + ")");
  }
  if (r.Has("initialize")) {
    FieldReader init = r.At("initialize");
    init.Object({"latencySeconds", "error"});
    c.initializeLatencySeconds = init.Number("latencySeconds", c.initializeLatencySeconds, 0);
    c.initializeError = init.String("error", c.initializeError);
  }
  // The range starts at 0, so the cast to unsigned cannot wrap.
  c.seed = uint64_t(r.Int("seed", 1, 0, 2147483647));
  if (r.Has("formats")) {
    FieldReader formats = r.At("formats");
    if (!formats.value().is_object()) formats.Fail("must be an object");
    for (auto it = formats.value().begin(); it != formats.value().end(); ++it)
      if (std::find(names.begin(), names.end(), it.key()) == names.end()) formats.Fail(it.key(), "is not a known field");
    // Only formats named in the file get an entry; Behaviour serves the defaults for the others.
    for (auto& n : names)
      if (formats.Has(n)) c.formats[n] = ReadFormat(formats.At(n));
  }
}

// A services file without the section is valid and yields the defaults. The section is held as
// text and parsed here; syntax errors and field errors both leave as ServicesConfigError, so a
// caller has one type to catch.
AdNetworkConfig ReadNetwork(const ServicesConfig& services, const std::string& section, bool isMax) {
  AdNetworkConfig c;
  auto it = services.otherSections.find(section);
  if (it == services.otherSections.end()) return c;
  nlohmann::json root;
  jsonin::Problem problem;
  if (!jsonin::Parse(it->second, jsonin::kSettingsLimits, root, problem))
    throw ServicesConfigError(problem.ToString(services.source + " (section '" + section + "')"));
  jsonin::Problems problems(services.source, jsonin::Mode::StopAtFirst);
  try {
    ReadNetwork(FieldReader(root, problems, section), isMax, c);
  } catch (const jsonin::Error& e) {
    throw ServicesConfigError(e.what());
  }
  return c;
}

}  // namespace

// AdMob is read first, so when both sections are faulty the error names AdMob's.
AdNetworksConfig AdNetworksConfig::FromServices(const ServicesConfig& services) {
  AdNetworksConfig c;
  c.admob = ReadNetwork(services, "admob", false);
  c.max = ReadNetwork(services, "max", true);
  return c;
}

}  // namespace sdk
