// Every reader of outside JSON given what a broken or hostile file holds: nesting far deeper
// than any real file (the depth that used to overflow the stack), a file over the size limit,
// and numbers that do not fit the field they are read into. Each must end in an error that
// names the file (and the field), never a crash or a silently wrapped value.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>

#include "platform/anim/AnimationLibrary.h"
#include "platform/device/Device.h"
#include "platform/json/JsonInput.h"
#include "platform/sdk/Firebase.h"
#include "platform/sdk/AdNetworks.h"
#include "platform/sdk/ServicesConfig.h"
#include "scenes/content/Content.h"

namespace fs = std::filesystem;

namespace {

// A value nested `depth` arrays deep.
std::string Deep(size_t depth) { return std::string(depth, '[') + std::string(depth, ']'); }

// One reader: given a text, the error it stops with ("" when it accepts the text).
struct JsonReader {
  // Shown in the test's name through the lambda of INSTANTIATE_TEST_SUITE_P, so it must be unique
  // in the table and hold nothing but letters, digits and underscores, as gtest requires.
  const char* name;
  const char* file;  // what the error must name
  // Takes the text alone: each row has already fixed the file name it passes on, and that name has
  // to match `file` above.
  std::function<std::string(const std::string&)> read;
};

// Runs both steps, the parse and the reading of the ad networks' settings, since either may throw
// ServicesConfigError. The resulting config is dropped; whether something was thrown is what
// counts. An exception of another type is not caught here and fails the test.
std::string ServicesError(const std::string& text) {
  try {
    sdk::AdNetworksConfig::FromServices(sdk::ServicesConfig::FromJson(text, "services.json"));
  } catch (const sdk::ServicesConfigError& e) {
    return e.what();
  }
  return "";
}
std::string DeviceError(const std::string& text) {
  try {
    device::DeviceProfile::FromJson(text, "phones/low-end.json");
  } catch (const device::DeviceProfileError& e) {
    return e.what();
  }
  return "";
}
// This reader returns its error instead of throwing it. A new library for each call keeps one
// text's clips and controllers from affecting the next.
std::string AnimatorError(const std::string& text) {
  anim::AnimationLibrary lib;
  return lib.LoadText(text, "animators/archer.json").error;
}
// The content loader collects errors in a list, and the first alone is returned. The tests
// therefore also ask that the fault they look for is reported ahead of any that follow from it.
// `rel` is both the path given to the loader and the name expected in the message.
std::string ContentError(const std::string& rel, const std::string& text) {
  content::Content c;
  std::vector<content::ContentError> errors;
  content::LoadText(rel, text, c, errors);
  return errors.empty() ? "" : errors.front().ToString();
}

// The table is built on the first call, so using it to instantiate the suite does not depend on
// the order in which globals are initialised.
const std::vector<JsonReader>& Readers() {
  static const std::vector<JsonReader> readers = {
      {"ServicesFile", "services.json", ServicesError},
      {"DeviceProfile", "phones/low-end.json", DeviceError},
      {"AnimatorLibrary", "animators/archer.json", AnimatorError},
      {"ContentGame", "game.json", [](const std::string& t) { return ContentError("game.json", t); }},
      {"ContentArea", "areas/factory.json", [](const std::string& t) { return ContentError("areas/factory.json", t); }},
      {"ContentResource", "resources/Levels/Level 3.json",
       [](const std::string& t) { return ContentError("resources/Levels/Level 3.json", t); }},
  };
  return readers;
}

// Each TEST_P on this fixture runs once per row of Readers(): six readers and three tests make 18
// runs.
class EveryReader : public ::testing::TestWithParam<JsonReader> {};

// 85,000 levels in a 200 KB file took the stack down; now the parse stops at the limit.
TEST_P(EveryReader, DeepNestingIsRefusedWithTheFileNamed) {
  // The first and last texts hide the depth under a key, the middle one is a bare array with no
  // outer object. The last is just past the limit: one object plus 65 arrays is 66 levels.
  for (const std::string& text : {"{\"a\": " + Deep(85000) + "}", Deep(85000), "{\"a\": " + Deep(65) + "}"}) {
    std::string error = GetParam().read(text);
    EXPECT_NE(error.find(GetParam().file), std::string::npos) << error;
    // The limit is spelled out in the expected text, so all the readers in the table have to share
    // it, and changing it means changing this line too.
    EXPECT_NE(error.find("nested deeper than 64 levels"), std::string::npos) << error;
  }
}

TEST_P(EveryReader, OneBeyondTheLimitIsRefusedButTheLimitItselfIsNot) {
  // 64 levels in all (the outer object is one): parsed, then refused for its content, not its depth.
  std::string error = GetParam().read("{\"a\": " + Deep(63) + "}");
  // Looks for the absence of the depth message and nothing else, so a reader may refuse the
  // unknown content or accept it.
  EXPECT_EQ(error.find("nested deeper"), std::string::npos) << error;
}

TEST_P(EveryReader, NumberBeyondADoubleNamesTheFileAndTheField) {
  // 1e999 is valid JSON grammar but far beyond the largest double, about 1.8e308. The sound values
  // before it make the path matter: the reader has to step past "first" and past the 0 at index 0
  // to arrive at second.list[1].
  std::string error = GetParam().read(R"({"first": 1, "second": {"list": [0, 1e999]}})");
  EXPECT_NE(error.find(GetParam().file), std::string::npos) << error;
  EXPECT_NE(error.find("second.list[1]"), std::string::npos) << error;
  // The number must appear as it was written; once converted it would be an infinity and tell the
  // reader of the message nothing.
  EXPECT_NE(error.find("1e999"), std::string::npos) << error;
}

INSTANTIATE_TEST_SUITE_P(JsonInput, EveryReader, ::testing::ValuesIn(Readers()),
                         [](const auto& info) { return std::string(info.param.name); });

// Files over the size limit are refused before they are read into memory.
struct FileLoader {
  const char* name;
  // In bytes; it sets how much the test writes and is also the number expected in the message.
  size_t limit;
  std::function<std::string(const std::string& path)> load;
};

class OversizeFile : public ::testing::TestWithParam<FileLoader> {};

// Writes a real file just over the loader's limit and expects a refusal that gives the file name
// and the limit.
TEST_P(OversizeFile, IsRefusedWithTheFileAndTheLimitNamed) {
  // The process id keeps test programs running at the same time from writing to each other's file.
  fs::path path = fs::temp_directory_path() / ("archery-oversize-" + std::to_string(getpid()) + ".json");
  {
    // The stream lives in its own block so that it is flushed and closed before the loader opens
    // the file.
    std::ofstream f(path, std::ios::binary);
    f << "{\"a\": \"";
    std::string chunk(1 << 16, 'x');
    // Because the condition is `<=`, the string alone is longer than the limit, by one chunk at
    // most. With a limit of 100,000 the loop writes at n = 0 and n = 65,536, which is 131,072
    // bytes, and then stops.
    for (size_t n = 0; n <= GetParam().limit; n += chunk.size()) f << chunk;
    // Closing the string and the object leaves well-formed JSON, so the size is the one thing
    // wrong with the file.
    f << "\"}";
  }
  std::string error = GetParam().load(path.string());
  // Removed ahead of the checks, so a failed expectation leaves no large file behind.
  fs::remove(path);
  EXPECT_NE(error.find(path.filename().string()), std::string::npos) << error;
  EXPECT_NE(error.find("more than the limit of " + std::to_string(GetParam().limit) + " bytes"), std::string::npos)
      << error;
}

INSTANTIATE_TEST_SUITE_P(
    JsonInput, OversizeFile,
    ::testing::Values(FileLoader{"ServicesFile", jsonin::kSettingsLimits.maxBytes,
                                 [](const std::string& p) {
                                   try {
                                     sdk::ServicesConfig::Load(p);
                                   } catch (const sdk::ServicesConfigError& e) {
                                     // The conversion is needed: the lambda names no return type,
                                     // so both of its returns must have the same one, and what()
                                     // gives a const char*.
                                     return std::string(e.what());
                                   }
                                   return std::string();
                                 }},
                      FileLoader{"DeviceProfile", jsonin::kSettingsLimits.maxBytes,
                                 [](const std::string& p) {
                                   try {
                                     device::DeviceProfile::Load(p);
                                   } catch (const device::DeviceProfileError& e) {
                                     return std::string(e.what());
                                   }
                                   return std::string();
                                 }},
                      FileLoader{"AnimatorFile", jsonin::kContentLimits.maxBytes,
                                 [](const std::string& p) {
                                   // The content limit applies here, not the settings limit of the
                                   // two rows above, and the error comes back in the result
                                   // instead of as an exception.
                                   anim::AnimationLibrary lib;
                                   return lib.LoadFile(p).error;
                                 }}),
    [](const auto& info) { return std::string(info.param.name); });

// Numbers that do not fit their field, in each reader's typed fields.
struct BadNumber {
  const char* name;
  std::function<std::string(const std::string&)> read;
  // A std::string, not a const char* like its neighbours, because Clip() and IntDefault() build
  // some of the texts.
  std::string text;
  const char* file;
  // The dotted path from the root, with list positions in brackets counted from 0. It is searched
  // for as a substring of the error.
  const char* field;
};

class NumberOutOfItsField : public ::testing::TestWithParam<BadNumber> {};

TEST_P(NumberOutOfItsField, NamesTheFileAndTheField) {
  std::string error = GetParam().read(GetParam().text);
  // Stops here when the text was accepted, as an empty error would make the two checks below fail
  // without saying why.
  ASSERT_FALSE(error.empty()) << "accepted " << GetParam().text;
  EXPECT_NE(error.find(GetParam().file), std::string::npos) << error;
  EXPECT_NE(error.find(GetParam().field), std::string::npos) << error;
}

// LENGTH stands unquoted, so whatever replaces it is read as a JSON number. Globals of one file
// are initialised from top to bottom, so this has to stay above the instantiation that uses it
// through Clip().
const std::string kClip = R"({"clips": [{"name": "C", "length": LENGTH}]})";
std::string Clip(const std::string& length) {
  std::string s = kClip;
  // 6 is the length of the placeholder. The search is case-sensitive and so passes over the
  // "length" key: Clip("1e39") ends in "length": 1e39}]}.
  return s.replace(s.find("LENGTH"), 6, length);
}
// The smallest controller around one int parameter, with a single layer and state. `v` goes in as
// raw text, which allows numbers that no C++ integer could carry.
std::string IntDefault(const std::string& v) {
  return R"({"controllers": [{"name": "E", "parameters": [{"name": "P", "type": "int", "default": )" + v +
         R"(}], "layers": [{"states": [{"name": "S"}]}]}]})";
}

// The values fail at different stages. 1e999 does not fit a double. 1e39 does, but is above the
// largest float, about 3.4e38, so the clip's length has to be checked against its own type.
// 30000000000 fits 64 bits but not 32, where the top is 2147483647. 9223372036854775808 is 2^63,
// one more than a signed 64-bit integer holds. 2.5 is in range but is not whole.
INSTANTIATE_TEST_SUITE_P(
    JsonInput, NumberOutOfItsField,
    ::testing::Values(
        BadNumber{"ServicesLatency1e999", ServicesError, R"({"remoteConfig": {"fetch": {"latencySeconds": 1e999}}})",
                  "services.json", "remoteConfig.fetch.latencySeconds"},
        // 2^64-1 used to wrap to -1 and be taken as a consent answer.
        BadNumber{"GdprAppliesAbove2To63", ServicesError,
                  R"({"consent": {"answers": {"IABTCF_gdprApplies": 18446744073709551615}}})", "services.json",
                  "consent.answers.IABTCF_gdprApplies"},
        BadNumber{"AdSeed3e10", ServicesError, R"({"admob": {"seed": 30000000000}})", "services.json", "admob.seed"},
        BadNumber{"AdSeedFraction", ServicesError, R"({"admob": {"seed": 2.5}})", "services.json", "admob.seed"},
        BadNumber{"FillRateExponent", ServicesError, R"({"max": {"formats": {"banner": {"fillRate": 3e10}}}})",
                  "services.json", "max.formats.banner.fillRate"},
        BadNumber{"DeviceMemory3e10", DeviceError, R"({"systemMemoryMB": 30000000000})", "phones/low-end.json",
                  "systemMemoryMB"},
        BadNumber{"DeviceMemoryFraction", DeviceError, R"({"systemMemoryMB": 2.5})", "phones/low-end.json",
                  "systemMemoryMB"},
        BadNumber{"DeviceMemoryAbove2To63", DeviceError, R"({"systemMemoryMB": 9223372036854775808})",
                  "phones/low-end.json", "systemMemoryMB"},
        BadNumber{"DevicePing1e999", DeviceError, R"({"pingMs": 1e999})", "phones/low-end.json", "pingMs"},
        BadNumber{"ScheduleAt1e999", DeviceError,
                  R"({"reachabilitySchedule": [{"atSeconds": 1e999, "reachability": "NotReachable"}]})",
                  "phones/low-end.json", "reachabilitySchedule[0].atSeconds"},
        BadNumber{"ClipLength1e999", AnimatorError, Clip("1e999"), "animators/archer.json", "clips[0].length"},
        BadNumber{"ClipLengthBeyondAFloat", AnimatorError, Clip("1e39"), "animators/archer.json", "clips[0].length"},
        BadNumber{"IntDefault3e10", AnimatorError, IntDefault("30000000000"), "animators/archer.json",
                  "controllers[0].parameters[0].default"},
        BadNumber{"IntDefaultFraction", AnimatorError, IntDefault("2.5"), "animators/archer.json",
                  "controllers[0].parameters[0].default"}),
    [](const auto& info) { return std::string(info.param.name); });

// The first value is 2^64-1, which would turn into -1 as a signed integer and lose its last digits
// as a double. The second is -2^63, the lowest signed 64-bit value. "Big" comes before "Small" in
// the text and in the alphabet, so the indices hold for either order.
TEST(JsonInput, ServerValuesAbove2To63KeepTheirDigits) {
  sdk::ServicesConfig c = sdk::ServicesConfig::FromJson(
      R"({"remoteConfig": {"serverValues": {"Big": 18446744073709551615, "Small": -9223372036854775808}}})");
  ASSERT_EQ(c.serverValues.size(), 2u);
  EXPECT_EQ(c.serverValues[0].text, "18446744073709551615");
  EXPECT_EQ(c.serverValues[1].text, "-9223372036854775808");
}

// A fetched remote value arrives as text; one that does not fit the type asked for reads as
// that type's default instead of a wrapped, infinite or NaN value.
struct RemoteText {
  const char* text;
  int64_t asLong;
  double asDouble;
};

class RemoteValueText : public ::testing::TestWithParam<RemoteText> {};

// The two readings are judged separately, so a text may be a good double and still give the
// default 0 as a long.
TEST_P(RemoteValueText, ReadsAsTheValueOrTheDefault) {
  sdk::ConfigValue v{GetParam().text};
  EXPECT_EQ(v.LongValue(), GetParam().asLong);
  EXPECT_DOUBLE_EQ(v.DoubleValue(), GetParam().asDouble);
}

// "2.5" and "3e10" are doubles but not plain whole numbers, so the long is 0. 9223372036854775808
// is one above INT64_MAX: 0 as a long, exact as a double. Its negative is INT64_MIN and fits both.
// "12abc" gives 0 and not 12, since the whole text has to be a number.
INSTANTIATE_TEST_SUITE_P(JsonInput, RemoteValueText,
                         ::testing::Values(RemoteText{"30", 30, 30}, RemoteText{"+7", 7, 7}, RemoteText{"2.5", 0, 2.5},
                                           RemoteText{"3e10", 0, 3e10}, RemoteText{"1e999", 0, 0},
                                           RemoteText{"-1e999", 0, 0}, RemoteText{"nan", 0, 0},
                                           RemoteText{"inf", 0, 0}, RemoteText{"9223372036854775808", 0, 9223372036854775808.0},
                                           RemoteText{"-9223372036854775808", INT64_MIN, -9223372036854775808.0},
                                           RemoteText{"12abc", 0, 0}, RemoteText{"", 0, 0}));

TEST(JsonInput, ParsesWhatItIsGivenAndReportsTheFirstFault) {
  nlohmann::json j;
  jsonin::Problem p;
  // Must succeed before `j` is looked into. The text mixes nesting, an unsigned value above 2^63
  // and a negative fraction with an exponent, so each kind of number is seen to survive.
  ASSERT_TRUE(jsonin::Parse(R"({"a": [1, {"b": "c"}], "d": 18446744073709551615, "e": -2.5e-3})", jsonin::kSettingsLimits,
                            j, p));
  EXPECT_EQ(j["a"][1]["b"], "c");
  EXPECT_EQ(j["d"].get<uint64_t>(), 18446744073709551615ull);
  EXPECT_DOUBLE_EQ(j["e"].get<double>(), -2.5e-3);
  EXPECT_FALSE(jsonin::Parse(R"({"a": 1,})", jsonin::kSettingsLimits, j, p));
  // rfind with position 0 can match at the very start and nowhere else, which makes this a
  // starts-with test; the parser's own wording after the prefix is left open.
  EXPECT_EQ(p.ToString("x.json").rfind("x.json: not valid JSON", 0), 0u) << p.ToString("x.json");
  // "12345" is valid JSON, so its 5 bytes against a limit of 4 are the sole reason to refuse it.
  // `p` still holds the fault of the previous call, and the exact comparison below shows that it
  // was replaced.
  EXPECT_FALSE(jsonin::Parse("12345", jsonin::Limits{4, 64}, j, p));
  EXPECT_EQ(p.ToString("x.json"), "x.json: is 5 bytes, more than the limit of 4 bytes");
}

}  // namespace
