// Every enumeration's name table: each name parses back to its own value and is what the
// enumeration's ToString prints; names and values are each listed once; near-miss texts are
// refused and leave the target untouched.

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "core/Enums.h"
#include "game/player/ParkourTypes.h"
#include "platform/anim/AnimatorController.h"
#include "platform/device/Device.h"
#include "platform/device/Haptics.h"
#include "platform/engine/EnumNames.h"
#include "platform/sdk/AdMob.h"
#include "platform/sdk/Adjust.h"
#include "platform/sdk/AppMetrica.h"
#include "platform/sdk/Consent.h"
#include "platform/sdk/Firebase.h"
#include "platform/sdk/GameAnalytics.h"
#include "platform/sdk/MaxAds.h"
#include "platform/sdk/Review.h"
#include "platform/storage/SettingsStore.h"
#include "services/analytics/AnalyticsType.h"
#include "tools/bot/Bot.h"

namespace {

// Checks enumeration name tables in both directions, value to name and name to value, and that
// inexact text is refused. Case wraps a table and, where there is one, its ToString in a function
// that does the checking when the test runs and returns a text for each problem. The parameterized
// test turns those texts into failures, so one run shows all the problems found in a table and not
// just the first. The two tests at the end cover values outside a table and the parsers built for
// particular enumerations.
struct TableCase {
  std::string enumeration;
  std::function<std::vector<std::string>()> problems;  // empty when the table holds
};

// Makes a near miss by changing the case of the first character. A character without case, such as
// a digit, comes back unchanged; Case then finds the result in the table and skips it.
std::string Flipped(std::string s) {
  char& c = s[0];
  c = std::isupper(static_cast<unsigned char>(c)) ? char(std::tolower(c)) : char(std::toupper(c));
  return s;
}

// E and N come from the table argument, and E in turn picks the right function among the ToString
// overloads. A null toString leaves that one check out, for enumerations that have no such
// function.
template <class E, std::size_t N>
TableCase Case(std::string enumeration, const engine::EnumName<E> (&table)[N], const char* (*toString)(E) = nullptr) {
  // The table is captured by reference and read later, when the test runs, so it must outlive the
  // registration of the tests, as a namespace-scope array does.
  return {enumeration, [&table, toString] {
            std::vector<std::string> bad;
            std::set<std::string> names;
            std::set<long long> values;
            for (const auto& e : table) {
              std::string name = e.name;
              if (name.empty()) bad.push_back("an empty name");
              if (!names.insert(name).second) bad.push_back("name listed twice: " + name);
              if (!values.insert(static_cast<long long>(e.value)).second) bad.push_back("value listed twice: " + name);
              E parsed{};
              // The returned flag is tested as well as the value: parsed starts at zero, so for an
              // entry whose value is zero the comparison alone would pass even if nothing had been
              // parsed.
              if (!engine::ParseName(table, name, parsed) || parsed != e.value) bad.push_back("does not parse back: " + name);
              // The empty fallback makes a failed lookup visible, as it differs from any name that
              // is not itself empty.
              if (std::strcmp(engine::NameOf(table, e.value, ""), e.name) != 0) bad.push_back("NameOf differs: " + name);
              // The null test has to come first, because comparing a std::string with a null
              // pointer is undefined.
              if (toString && (!toString(e.value) || name != toString(e.value))) bad.push_back("ToString differs: " + name);
              // Near misses: the parse is exact, so none of these may be taken for a name.
              for (const std::string& miss : {Flipped(name), name + " ", " " + name, name.substr(0, name.size() - 1)}) {
                // A near miss may itself be a real name: if a table held both "Ad" and "Ads",
                // cutting the last letter of "Ads" would give a valid entry. The set holds just
                // the names met so far, so the whole table is searched too.
                if (names.count(miss) || std::find_if(std::begin(table), std::end(table), [&](const auto& o) {
                                           return miss == o.name;
                                         }) != std::end(table))
                  continue;
                // Starts from a known value of the table, so a refused parse that still writes a
                // different one is noticed.
                E untouched = table[0].value;
                if (engine::ParseName(table, miss, untouched)) bad.push_back("accepts '" + miss + "'");
                if (untouched != table[0].value) bad.push_back("a refused text changed the target: '" + miss + "'");
              }
            }
            // Starts from the last entry where the near misses start from the first, so with two
            // or more entries a refused parse that resets its target to the first value is noticed
            // as well.
            E untouched = table[N - 1].value;
            for (const char* unknown : {"", "?", "NotAName"})
              if (engine::ParseName(table, unknown, untouched) || untouched != table[N - 1].value)
                bad.push_back(std::string("accepts '") + unknown + "'");
            return bad;
          }};
}

class EnumNamesTable : public ::testing::TestWithParam<TableCase> {};

TEST_P(EnumNamesTable, NamesRoundTripAndUnknownTextIsRefused) {
  // ADD_FAILURE does not end the test, so the loop reports the whole list; an empty list passes.
  for (const auto& p : GetParam().problems()) ADD_FAILURE() << GetParam().enumeration << ": " << p;
}

// The enumeration's text is also the test's name, so it must be unique and hold no spaces or
// punctuation. The last three cases give no ToString and are checked through the table alone.
INSTANTIATE_TEST_SUITE_P(
    AllEnumerations, EnumNamesTable,
    ::testing::Values(
        Case("SceneNames", kSceneNamesNames, ToString), Case("GameplayState", kGameplayStateNames, ToString),
        Case("MissionLevelTypes", kMissionLevelTypesNames, ToString), Case("HitType", kHitTypeNames, ToString),
        Case("BonusItemType", kBonusItemTypeNames, ToString), Case("ShopItemTypes", kShopItemTypesNames, ToString),
        Case("ShopItemBuyCase", kShopItemBuyCaseNames, ToString),
        Case("WinScreenRewardsType", kWinScreenRewardsTypeNames, ToString),
        Case("ClickType", kClickTypeNames, ToString), Case("InterstitialType", kInterstitialTypeNames, ToString),
        Case("AdsType", kAdsTypeNames, ToString), Case("AdFormat", kAdFormatNames, ToString),
        Case("BannerType", kBannerTypeNames, ToString), Case("BannerPosition", kBannerPositionNames, ToString),
        Case("MissionOverValue", kMissionOverValueNames, ToString),
        Case("ParkourPointType", kParkourPointTypeNames, ToString),
        Case("DependencyStatus", sdk::kDependencyStatusNames, sdk::ToString),
        Case("FirebaseLogLevel", sdk::kFirebaseLogLevelNames, sdk::ToString),
        Case("ConsentType", sdk::kConsentTypeNames, sdk::ToString),
        Case("ConsentStatus", sdk::kConsentStatusNames, sdk::ToString),
        Case("LastFetchStatus", sdk::kLastFetchStatusNames, sdk::ToString),
        Case("FetchFailureReason", sdk::kFetchFailureReasonNames, sdk::ToString),
        Case("GAProgressionStatus", sdk::kGAProgressionStatusNames, sdk::ToString),
        Case("GAErrorSeverity", sdk::kGAErrorSeverityNames, sdk::ToString),
        Case("GAAdAction", sdk::kGAAdActionNames, sdk::ToString), Case("GAAdType", sdk::kGAAdTypeNames, sdk::ToString),
        Case("AdjustEnvironment", sdk::kAdjustEnvironmentNames, sdk::ToString),
        Case("AdjustLogLevel", sdk::kAdjustLogLevelNames, sdk::ToString),
        Case("AppMetricaAdType", sdk::kAppMetricaAdTypeNames, sdk::ToString),
        Case("UmpConsentStatus", sdk::kUmpConsentStatusNames, sdk::ToString),
        Case("ReviewErrorCode", sdk::kReviewErrorCodeNames, sdk::ToString),
        Case("AdPosition", sdk::kAdPositionNames, sdk::ToString), Case("AdMobFormat", sdk::kAdMobFormatNames, sdk::ToString),
        Case("AdSize", sdk::kAdSizeNames, sdk::ToString),
        Case("MaxAdViewPosition", sdk::kMaxAdViewPositionNames, sdk::ToString),
        Case("MaxErrorCode", sdk::kMaxErrorCodeNames, sdk::ToString), Case("MaxAdKind", sdk::kMaxAdKindNames, sdk::ToString),
        Case("NetworkReachability", device::kNetworkReachabilityNames, device::ToString),
        Case("HapticPattern", device::kHapticPatternNames, device::ToString),
        Case("ValueType", storage::kValueTypeNames, storage::ToString),
        Case("AnalyticsType", BrivexMediation::kAnalyticsTypeNames, BrivexMediation::ToString),
        Case("ParameterType", anim::kParameterTypeNames), Case("ConditionMode", anim::kConditionModeNames),
        Case("Revive", bot::kReviveNames)),
    [](const auto& info) { return info.param.enumeration; });

// A value outside the table prints what that enumeration always printed for it.
TEST(EnumNames, ValueOutsideTheTablePrintsTheEnumerationsOwnFallback) {
  EXPECT_STREQ(ToString(static_cast<SceneNames>(99)), "?");
  // The fallback here is a null pointer, so a caller has to test it before printing.
  EXPECT_EQ(ToString(static_cast<ParkourPointType>(99)), nullptr);
  // From here to TopCenter the fallback is an ordinary word and not a marker such as "?", so the
  // printed text does not show that the value was out of range.
  EXPECT_STREQ(sdk::ToString(static_cast<sdk::ConsentStatus>(7)), "Denied");
  EXPECT_STREQ(sdk::ToString(static_cast<sdk::AdjustEnvironment>(7)), "Production");
  EXPECT_STREQ(sdk::ToString(static_cast<sdk::DependencyStatus>(99)), "UnavailableOther");
  EXPECT_STREQ(sdk::ToString(static_cast<sdk::MaxAdViewPosition>(99)), "TopCenter");
  EXPECT_STREQ(device::ToString(static_cast<device::HapticPattern>(99)), "Unknown");
  EXPECT_STREQ(BrivexMediation::ToString(static_cast<BrivexMediation::AnalyticsType>(99)), "Extras");
}

// The parses that content and command lines go through keep their exact spellings.
TEST(EnumNames, ParsesTakeOnlyTheExactSpelling) {
  // Starts at a value other than the one expected, so the String found below proves that the parse
  // wrote it.
  storage::ValueType t = storage::ValueType::Int;
  EXPECT_TRUE(storage::ParseValueType("string", t));
  EXPECT_EQ(t, storage::ValueType::String);
  // Differs from the accepted text only in its capital letter. The target already holds String
  // from the parse above, so the returned false is what shows the refusal.
  EXPECT_FALSE(storage::ParseValueType("String", t));
  EXPECT_EQ(t, storage::ValueType::String);
  // Starts at Video for the same reason: Free can then only come from the parse.
  bot::Revive r = bot::Revive::Video;
  EXPECT_TRUE(bot::ParseRevive("free", r));
  EXPECT_EQ(r, bot::Revive::Free);
  EXPECT_FALSE(bot::ParseRevive("Free", r));
}

}  // namespace
