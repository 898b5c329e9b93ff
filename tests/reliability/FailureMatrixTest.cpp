// The game under everything that can fail around it: each simulated service failing in each
// of its ways, no network or a network that drops, a 1 GB phone, a phone whose toasts, dialogs
// and links fail, a full disk and a read-only save. In each the real archery binary must reach
// the menu and play a level, and the save must be intact afterwards (it opens where it was,
// nothing moved aside, the level never went back). Where the disk refuses writes the command
// must say so and exit non-zero instead of reporting success.

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include <nlohmann/json.hpp>

#include "core/StoredKeys.h"
#include "platform/storage/SqliteSettingsStore.h"
#include "tests/support/RunProcess.h"
#include "tests/support/TempDir.h"

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

testing_support::ProcessOutcome Archery(const std::string& args) {
  return testing_support::RunProcess(std::string(ARCHERY_BIN) + " " + args + " 2>&1");
}

std::string Quote(const fs::path& p) { return "'" + p.string() + "'"; }

void WriteJson(const fs::path& file, const json& j) {
  std::ofstream f(file);
  f << j.dump(2);
}

// The shipped services file with `patch` merged over it, so every case differs from what a
// player gets in one way only.
json ServicesWith(const char* patch) {
  std::ifstream f(std::string(ARCHERY_CONTENT_DIR) + "/services.json");
  json base = json::parse(f);
  if (patch && *patch) base.merge_patch(json::parse(patch));
  return base;
}

struct SaveState {
  std::string problem;
  std::map<std::string, int> ints;
  int Get(const char* key) const {
    auto it = ints.find(key);
    return it == ints.end() ? 0 : it->second;
  }
};

SaveState ReadSave(const fs::path& dir) {
  SaveState s;
  for (auto& f : fs::directory_iterator(dir))
    if (f.path().filename().string().find(".corrupt") != std::string::npos) s.problem = "moved aside: " + f.path().string();
  try {
    storage::SqliteDatabase db(storage::PrefsPath(dir.string()), [&](const std::string& m) { s.problem = m; },
                              storage::SqliteDatabase::kDefaultBusyWaitMs, storage::SqliteDatabase::Access::ReadOnly);
    for (const storage::Entry& e : db.List(storage::SqliteSettingsStore::kGame))
      if (e.type == storage::ValueType::Int) s.ints[e.key] = e.intValue;
  } catch (const std::exception& e) {
    s.problem = std::string("does not open: ") + e.what();
  }
  return s;
}

class FailureMatrixBase : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = testing_support::FreshTestDir("archery-matrix", testing_support::Make::NameOnly);
    fs::create_directories(dir / "save");
  }
  void TearDown() override { fs::remove_all(dir); }
  fs::path dir;
};

struct MatrixCase {
  const char* name;
  const char* services;  // merged over the shipped services file
  const char* device;    // device profile; empty: a sound handset online
};

void PrintTo(const MatrixCase& c, std::ostream* os) { *os << c.name; }

class FailureMatrix : public FailureMatrixBase, public ::testing::WithParamInterface<MatrixCase> {};

TEST_P(FailureMatrix, TheGameReachesTheMenuPlaysALevelAndKeepsTheSave) {
  const MatrixCase& c = GetParam();
  WriteJson(dir / "services.json", ServicesWith(c.services));
  json device = json::parse(*c.device ? c.device : "{}");
  if (!device.contains("systemMemoryMB")) device["systemMemoryMB"] = 4096;
  if (!device.contains("reachability")) device["reachability"] = "ReachableViaLocalAreaNetwork";
  WriteJson(dir / "device.json", device);
  auto r = Archery("--data-dir " + Quote(dir / "save") + " sim --levels 2 --services " + Quote(dir / "services.json") +
                   " --device " + Quote(dir / "device.json"));
  EXPECT_EQ(r.status, 0) << r.out;
  EXPECT_NE(r.out.find("played 2 of 2 levels"), std::string::npos) << r.out;
  SaveState s = ReadSave(dir / "save");
  EXPECT_EQ(s.problem, "");
  EXPECT_EQ(s.Get(StoredKeys::IniSystemsValues), 1);
  EXPECT_GE(s.Get(StoredKeys::Level), 2) << "the tutorial level is won in every case\n" << r.out;
  EXPECT_GT(s.Get(StoredKeys::Arrows), 0);
}

// Every ad format of a network at once, failing one way.
#define ADMOB_ALL(field)                                                                                              \
  "{\"admob\":{\"formats\":{\"appOpen\":" field ",\"banner\":" field ",\"squareBanner\":" field ",\"interstitial\":" \
  field ",\"splashInterstitial\":" field ",\"rewarded\":" field ",\"rewardedInterstitial\":" field "}}}"
#define MAX_ALL(field) \
  "{\"max\":{\"formats\":{\"banner\":" field ",\"squareBanner\":" field ",\"interstitial\":" field ",\"rewarded\":" field "}}}"
#define NO_FILL "{\"fillRate\":0}"
#define LOAD_ERRORS \
  "{\"fillRate\":0,\"loadOutcomes\":[\"error\",\"error\",\"error\",\"error\",\"error\",\"error\",\"error\",\"error\"]}"
#define SHOW_ERROR "{\"fillRate\":1,\"showError\":\"the ad could not be shown\"}"
#define CLOSED_EARLY "{\"fillRate\":1,\"reward\":\"closedEarly\"}"

INSTANTIATE_TEST_SUITE_P(
    Reliability, FailureMatrix,
    ::testing::Values(
        MatrixCase{"AsShipped", "", ""},
        MatrixCase{"FirebaseUnavailable", R"({"firebase":{"dependencies":{"status":"UnavailableMissing"}}})", ""},
        MatrixCase{"FirebaseNeedsUpdate", R"({"firebase":{"dependencies":{"status":"UnavailableUpdaterequired"}}})", ""},
        MatrixCase{"FetchFails", R"({"remoteConfig":{"fetch":{"outcome":"failure","failureReason":"Error"}}})", ""},
        MatrixCase{"FetchThrottled", R"({"remoteConfig":{"fetch":{"outcome":"failure","failureReason":"Throttled"}}})", ""},
        MatrixCase{"FetchInvalid", R"({"remoteConfig":{"fetch":{"outcome":"failure","failureReason":"Invalid"}}})", ""},
        MatrixCase{"FetchNeverAnswers", R"({"remoteConfig":{"fetch":{"outcome":"pending"}}})", ""},
        MatrixCase{"ConsentUpdateFails", R"({"consent":{"update":{"error":"consent server unreachable"}}})", ""},
        MatrixCase{"ConsentFormFailsToLoad", R"({"consent":{"load":{"error":"form failed to load"}}})", ""},
        MatrixCase{"ConsentFormFailsToShow", R"({"consent":{"show":{"error":"form failed to show"}}})", ""},
        MatrixCase{"ConsentNoForm", R"({"consent":{"formAvailable":false}})", ""},
        MatrixCase{"ConsentStatusUnknown", R"({"consent":{"status":"Unknown"}})", ""},
        MatrixCase{"ConsentRefused", R"({"consent":{"answers":{"IABTCF_PurposeConsents":"0000000000","IABTCF_gdprApplies":1}}})", ""},
        MatrixCase{"ReviewFails",
                   R"({"remoteConfig":{"serverValues":{"RateUsLevel":1}},"review":{"requestFlow":{"error":"ErrorRequestingFlow"}}})", ""},
        MatrixCase{"ReviewLaunchFails",
                   R"({"remoteConfig":{"serverValues":{"RateUsLevel":1}},"review":{"launchFlow":{"error":"ErrorLaunchingFlow"}}})", ""},
        MatrixCase{"NoPlayStore",
                   R"({"remoteConfig":{"serverValues":{"RateUsLevel":1}},"review":{"requestFlow":{"error":"PlayStoreNotFound"}}})", ""},
        MatrixCase{"AdMobFailsToStart", R"({"admob":{"initialize":{"error":"admob failed to start"}}})", ""},
        MatrixCase{"MaxFailsToStart", R"({"max":{"initialize":{"error":"max failed to start"}}})", ""},
        MatrixCase{"AdMobNoFill", ADMOB_ALL(NO_FILL), ""},
        MatrixCase{"MaxNoFill", MAX_ALL(NO_FILL), ""},
        MatrixCase{"AdMobLoadErrors", ADMOB_ALL(LOAD_ERRORS), ""},
        MatrixCase{"MaxLoadErrors", MAX_ALL(LOAD_ERRORS), ""},
        MatrixCase{"AdMobShowErrors", ADMOB_ALL(SHOW_ERROR), ""},
        MatrixCase{"MaxShowErrors", MAX_ALL(SHOW_ERROR), ""},
        MatrixCase{"AdMobRewardClosedEarly", ADMOB_ALL(CLOSED_EARLY), ""},
        MatrixCase{"MaxRewardClosedEarly", MAX_ALL(CLOSED_EARLY), ""},
        MatrixCase{"Offline", "", R"({"reachability":"NotReachable"})"},
        MatrixCase{"GoesOfflineDuringPlay", "",
                   R"({"reachabilitySchedule":[{"atSeconds":12,"reachability":"NotReachable"},{"atSeconds":40,"reachability":"ReachableViaCarrierDataNetwork"}]})"},
        MatrixCase{"OneGigabytePhone", "", R"({"systemMemoryMB":1024})"},
        MatrixCase{"PhoneFeaturesFail", "",
                   R"({"failToast":true,"failDialog":true,"failWifiSettings":true,"failAdvertisingId":true,"failOpenUrl":true})"},
        MatrixCase{"EverythingFailsOffline",
                   R"({"firebase":{"dependencies":{"status":"UnavailableOther"}},"consent":{"update":{"error":"down"}},"admob":{"initialize":{"error":"down"}},"max":{"initialize":{"error":"down"}}})",
                   R"({"reachability":"NotReachable","systemMemoryMB":1024})"}),
    [](const auto& info) { return std::string(info.param.name); });

// --- the disk ---------------------------------------------------------------------------------
// A full disk and a read-only save need a file system of their own: a small tmpfs or a
// read-only bind mount in a private mount namespace (root only; skipped elsewhere).

bool CanMount() {
  static int ok = -1;
  if (ok < 0) ok = std::system("unshare -m sh -c 'mount -t tmpfs -o size=64k tmpfs /mnt' >/dev/null 2>&1") == 0;
  return ok == 1;
}

// Plays the first level on an ordinary folder, so the disk cases start from a real save.
SaveState MakeSave(const fs::path& save) {
  auto r = Archery("--data-dir " + Quote(save) + " sim --levels 1");
  EXPECT_EQ(r.status, 0) << r.out;
  return ReadSave(save);
}

// Runs `archery ARGS` in a private mount namespace where `mountCommand` was applied first.
testing_support::ProcessOutcome ArcheryMounted(const std::string& mountCommand, const std::string& args) {
  std::string inner = mountCommand + " && " + std::string(ARCHERY_BIN) + " " + args;
  std::string quoted;
  for (char c : inner) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return testing_support::RunProcess("unshare -m sh -c '" + quoted + "' 2>&1");
}

TEST_F(FailureMatrixBase, AFullDiskIsReportedAndTheSaveIsIntactUntilSpaceComesBack) {
  if (!CanMount()) GTEST_SKIP() << "needs root to mount a small file system";
  fs::path save = dir / "save";
  SaveState before = MakeSave(save);
  ASSERT_EQ(before.problem, "");
  ASSERT_EQ(before.Get(StoredKeys::Level), 2);
  // A tmpfs holding a copy of the save and a filler that takes every free byte; what is left
  // on it after the run is copied out before the namespace (and the tmpfs) goes.
  fs::path full = dir / "full", after = dir / "after";
  fs::create_directories(full);
  fs::create_directories(after);
  std::string mount = "mount -t tmpfs -o size=2m tmpfs " + Quote(full) + " && cp -a " + Quote(save) + "/. " +
                      Quote(full) + " && (dd if=/dev/zero of=" + Quote(full / "filler") + " bs=4k 2>/dev/null; true)";
  auto r = ArcheryMounted(mount, "--data-dir " + Quote(full) + " sim --levels 1; echo exit=$?; cp -a " + Quote(full) +
                                     "/prefs.sqlite* " + Quote(after) + "/");
  EXPECT_NE(r.out.find("exit=1"), std::string::npos) << "a full disk must not be reported as success\n" << r.out;
  EXPECT_NE(r.out.find("prefs.sqlite"), std::string::npos) << "the message names the save\n" << r.out;
  SaveState left = ReadSave(after);
  EXPECT_EQ(left.problem, "");
  EXPECT_EQ(left.Get(StoredKeys::Level), 2) << "the save was kept as it was";
  // With space again, the same save plays on.
  auto again = Archery("--data-dir " + Quote(after) + " sim --levels 1");
  EXPECT_EQ(again.status, 0) << again.out;
  EXPECT_EQ(ReadSave(after).Get(StoredKeys::Level), 3);
}

TEST_F(FailureMatrixBase, AReadOnlySaveIsReportedAndLeftAsItWas) {
  if (!CanMount()) GTEST_SKIP() << "needs root to mount a read-only folder";
  fs::path save = dir / "save";
  SaveState before = MakeSave(save);
  ASSERT_EQ(before.problem, "");
  auto r = ArcheryMounted("mount --bind -o ro " + Quote(save) + " " + Quote(save),
                          "--data-dir " + Quote(save) + " sim --levels 1; echo exit=$?");
  EXPECT_NE(r.out.find("exit=1"), std::string::npos) << "a read-only save must not be reported as success\n" << r.out;
  EXPECT_NE(r.out.find(save.string()), std::string::npos) << "the message names the data folder\n" << r.out;
  EXPECT_NE(r.out.find("Read-only file system"), std::string::npos) << "and why it cannot be used\n" << r.out;
  SaveState after = ReadSave(save);
  EXPECT_EQ(after.problem, "");
  EXPECT_EQ(after.ints, before.ints) << "the save is left as it was";
}

}  // namespace
