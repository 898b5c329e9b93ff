// The field reader: each field is read by name with its type and range checked, every problem
// names the file and the JSON path, and the caller picks between collecting every problem and
// stopping at the first.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "platform/json/FieldReader.h"

namespace {

using jsonin::FieldReader;
using jsonin::Mode;
using jsonin::Need;
using jsonin::Problems;
using nlohmann::json;

// A mission with four faults at different depths, and one sound field between them.
const char* kBroken = R"({
  "missions": [
    { "name": "A", "route": [ { "facing": 10 } ] },
    { "name": "B", "route": [ { "facing": 20 } ] },
    { "name": 7, "route": [ { "facing": "north", "spead": 1 }, { "facing": 1e30 } ] }
  ],
  "gold": 2.5
})";

// Reads kBroken as a content reader would; returns the facings it got.
std::vector<float> ReadAll(const FieldReader& root, int& gold) {
  std::vector<float> facings;
  // Names the fields this object may hold; another one is reported here, before the values are
  // read. That is why 'spead' comes ahead of 'facing' in the expected problems.
  root.Object({"missions", "gold"});
  root.Each("missions", [&](const FieldReader& m) {
    m.Object({"name", "route"});
    // The value is not kept: the call is made for its check alone.
    m.String("name", "", Need::Required);
    m.Each("route", [&](const FieldReader& p) {
      p.Object({"facing"});
      // A facing is pushed even when it is wrong, as the fallback -1, so the list keeps one entry
      // per route point.
      facings.push_back(p.Float("facing", -1, -3600, 3600));
    }, Need::Required);
  });
  // Assigned only after the missions are read, so an exception from them leaves the caller's value
  // alone.
  gold = root.Int("gold", 0, 0, 1000);
  root.Int("arrows", 0, 0, 100, Need::Required);
  return facings;
}

TEST(FieldReader, CollectAllReportsEveryProblemWithItsPathAndKeepsTheSoundValues) {
  json j = json::parse(kBroken);
  Problems problems("areas/snow.json", Mode::CollectAll);
  // -7 is neither the fallback nor inside 0 to 1000, so afterwards it shows whether ReadAll
  // assigned gold.
  int gold = -7;
  std::vector<float> facings = ReadAll(FieldReader(j, problems), gold);
  std::vector<std::string> got;
  for (const jsonin::Problem& p : problems.all()) got.push_back(p.ToString(problems.file()));
  // The order is the order of reading, and indices count from 0, so the third mission is
  // missions[2]. A number outside its range is quoted in the message, while a wrong type in these
  // fields is only named by what was expected.
  EXPECT_EQ(got, (std::vector<std::string>{
                     "areas/snow.json: field 'missions[2].name' must be a string",
                     "areas/snow.json: field 'missions[2].route[0].spead' is not a known field",
                     "areas/snow.json: field 'missions[2].route[0].facing' must be a number from -3600 to 3600",
                     "areas/snow.json: field 'missions[2].route[1].facing' must be a number from -3600 to 3600, not 1e+30",
                     "areas/snow.json: field 'gold' must be a whole number from 0 to 1000, not 2.5",
                     "areas/snow.json: field 'arrows' is required",
                 }));
  // Sound values are read; a wrong one gives the fallback and reading goes on.
  EXPECT_EQ(facings, (std::vector<float>{10, 20, -1, -1}));
  // 2.5 is refused rather than rounded, so gold gets its fallback 0.
  EXPECT_EQ(gold, 0);
}

// The same broken text and the same reading code as above, with only the mode changed: the first
// problem leaves ReadAll as an exception.
TEST(FieldReader, StopAtFirstThrowsTheFirstProblemNamingFileAndPath) {
  json j = json::parse(kBroken);
  Problems problems("phones/low-end.json", Mode::StopAtFirst);
  int gold = -7;
  try {
    ReadAll(FieldReader(j, problems), gold);
    // Reached only if nothing was thrown; without it a reader that ignored the mode would skip the
    // checks in the handler.
    FAIL() << "a broken file was read to the end";
  } catch (const jsonin::Error& e) {
    EXPECT_STREQ(e.what(), "phones/low-end.json: field 'missions[2].name' must be a string");
    EXPECT_EQ(e.problem().field, "missions[2].name");
  }
  EXPECT_EQ(gold, -7) << "nothing after the first problem is read";
  // The problem travels in the exception and is not added to the list as well.
  EXPECT_TRUE(problems.empty());
}

// One field of one type and its value: what the reader makes of it.
struct FieldCase {
  // The start of the name picks the reader call in the test below, and the whole name becomes the
  // test's suffix, so it must be unique and made of letters and digits.
  const char* name;
  const char* json;  // the object holding field "v"
  const char* message;  // "" when the value is sound
};

class FieldTypes : public ::testing::TestWithParam<FieldCase> {};

TEST_P(FieldTypes, AreCheckedWithTheFieldNamed) {
  json j = json::parse(GetParam().json);
  Problems problems("f.json", Mode::CollectAll);
  // The third argument is the path the reader starts from, so field "v" is reported as 'top.v'.
  FieldReader r(j, problems, "top");
  std::string kind = GetParam().name;
  // rfind with position 0 matches only at the start, so "IntAbsentIsTheFallback" is read as an
  // Int. A name with no matching start reads nothing, so a new kind of case needs its own branch
  // here.
  if (kind.rfind("Int", 0) == 0) r.Int("v", 0, -5, 5);
  else if (kind.rfind("Float", 0) == 0) r.Float("v", 0);
  else if (kind.rfind("Number", 0) == 0) r.Number("v", 0, 0);
  else if (kind.rfind("Bool", 0) == 0) r.Bool("v", false);
  else if (kind.rfind("OneOf", 0) == 0) r.OneOf("v", "a", {"a", "b"});
  else if (kind.rfind("Each", 0) == 0) r.Each("v", [](const FieldReader&) {});
  else if (kind.rfind("Object", 0) == 0) r.At("v").Object({"x"});
  std::string got = problems.empty() ? "" : problems.all()[0].ToString("f.json");
  EXPECT_EQ(got, GetParam().message);
  // One bad value gives one problem: a wrong type is not reported a second time as out of range.
  EXPECT_LE(problems.all().size(), 1u);
}

// The cases sit on the edges. -5 is the lowest value allowed and passes, while 6 is one too many.
// 18446744073709551615 is 2^64 - 1, which would turn into -1 if squeezed into a signed 64-bit
// number and so slip into the range -5 to 5. 1e300 fits a double but not a float, whose largest
// value is about 3.4e38. An empty key is shown as "" so that the path does not end in a bare dot.
INSTANTIATE_TEST_SUITE_P(
    Cases, FieldTypes,
    ::testing::Values(
        FieldCase{"IntSound", R"({"v": -5})", ""},
        FieldCase{"IntAbsentIsTheFallback", R"({})", ""},
        FieldCase{"IntAboveTheRange", R"({"v": 6})", "f.json: field 'top.v' must be a whole number from -5 to 5, not 6"},
        FieldCase{"IntFraction", R"({"v": 2.5})", "f.json: field 'top.v' must be a whole number from -5 to 5, not 2.5"},
        FieldCase{"IntBeyond2To63", R"({"v": 18446744073709551615})",
                  "f.json: field 'top.v' must be a whole number from -5 to 5, not 18446744073709551615"},
        FieldCase{"IntText", R"({"v": "3"})", "f.json: field 'top.v' must be a whole number from -5 to 5"},
        FieldCase{"FloatBeyondAFloat", R"({"v": 1e300})", "f.json: field 'top.v' is out of range: 1e+300"},
        FieldCase{"FloatNull", R"({"v": null})", "f.json: field 'top.v' must be a number"},
        FieldCase{"NumberBelowItsLeast", R"({"v": -1})", "f.json: field 'top.v' must be a number >= 0, not -1"},
        FieldCase{"BoolNumber", R"({"v": 1})", "f.json: field 'top.v' must be true or false"},
        FieldCase{"OneOfOther", R"({"v": "c"})", "f.json: field 'top.v' must be one of \"a\", \"b\", not \"c\""},
        FieldCase{"OneOfNumber", R"({"v": 1})", "f.json: field 'top.v' must be one of \"a\", \"b\", not 1"},
        FieldCase{"EachNotAList", R"({"v": {}})", "f.json: field 'top.v' must be an array"},
        FieldCase{"ObjectAList", R"({"v": []})", "f.json: field 'top.v' must be an object"},
        FieldCase{"ObjectKeyWithNoName", R"({"v": {"": 1}})", "f.json: field 'top.v.\"\"' is not a known field"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
