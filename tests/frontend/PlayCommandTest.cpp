// `archery play` with a window, run as a person runs it: a screenshot of one level in each of the
// nine areas while the bot plays (a scene, the sky at the top, the ground below), the command
// line's mistakes, a clear refusal without a display, and headless runs that never start SDL's
// video (they pass with no display and a video driver that does not exist).

#include <gtest/gtest.h>

#include "tests/frontend/NeedDisplay.h"

#include <filesystem>
#include <utility>

#include "platform/frontend/GameWindow.h"
#include "platform/render/Environment.h"
#include "scenes/content/Content.h"
#include "tests/frontend/FrameImage.h"
#include "tests/support/RunProcess.h"
#include "tests/support/TempDir.h"

#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#include <stb/stb_image.h>

namespace frontend_tests {
namespace {

namespace fs = std::filesystem;
using testing_support::ProcessOutcome;
using testing_support::RunProcess;

ProcessOutcome Archery(const std::string& args, const std::string& env = "") {
  return RunProcess(env + " " + std::string(ARCHERY_BIN) + " " + args + " 2>&1");
}

bool Load(const fs::path& file, FrameImage& out) {
  int w = 0, h = 0, n = 0;
  unsigned char* data = stbi_load(file.c_str(), &w, &h, &n, 4);
  if (!data) return false;
  out.width = w;
  out.height = h;
  out.rgba.assign(data, data + size_t(w) * size_t(h) * 4);
  stbi_image_free(data);
  return true;
}

class PlayWindow : public ::testing::Test {
 protected:
  void SetUp() override { dir = testing_support::FreshTestDir("archery-window", testing_support::Make::NameOnly); }
  void TearDown() override { fs::remove_all(dir); }
  std::string D() const { return " --data-dir '" + dir.string() + "'"; }
  fs::path dir;
};

class AreaScreenshot : public PlayWindow, public ::testing::WithParamInterface<const char*> {};

TEST_P(AreaScreenshot, ALevelOfTheAreaIsDrawnWithSkyAboveAndGroundBelow) {
  if (!frontend::DisplayAvailable()) ARCHERY_NO_DISPLAY("no display");
  std::string area = GetParam();
  fs::path png = ArtifactDir() / ("area-" + area + ".png");
  fs::remove(png);
  // 20.8 s: the archer is on his way in the level, which the bot starts from the menu once its
  // map has come to rest.
  ProcessOutcome r =
      Archery("play --watch --mission " + area + ":1 --screenshot '" + png.string() + "' --at 20.8 --size 320x180" + D());
  ASSERT_EQ(r.status, 0) << r.out;
  EXPECT_NE(r.out.find("screenshot " + png.string() + " (320x180)"), std::string::npos) << r.out;
  FrameImage img;
  ASSERT_TRUE(Load(png, img)) << png;
  ASSERT_EQ(img.width, 320);
  ASSERT_EQ(img.height, 180);
  EXPECT_GT(img.DistinctColours(), 20) << "a scene, not a blank frame";
  // The area's own sky at the top: nearer its content's sky colour than any other area's.
  std::vector<content::ContentError> errors;
  static const content::Content shipped = content::Load(ARCHERY_CONTENT_DIR, errors);
  const content::AreaSpec* own = nullptr;
  for (const auto& a : shipped.areas)
    if (ToString(a.area) == area) own = &a;
  ASSERT_TRUE(own && own->look) << area;
  // The sky runs from its bottom colour at the horizon to its top colour overhead, so how much
  // of it the top row shows depends on how the camera is pitched at that moment of the route:
  // the top must lie on the area's own gradient, nearer it than any other area's.
  auto skyDistance = [](Rgb p, const content::AreaLook& look) {
    Rgb top = ToRgb(look.skyTop), bottom = ToRgb(look.skyBottom);
    int best = 1 << 30;
    for (int k = 0; k <= 20; ++k) {
      Rgb q{bottom.r + (top.r - bottom.r) * k / 20, bottom.g + (top.g - bottom.g) * k / 20,
            bottom.b + (top.b - bottom.b) * k / 20};
      best = std::min(best, Distance(p, q));
    }
    return best;
  };
  Rgb top = img.At(160, 0);
  EXPECT_LT(skyDistance(top, *own->look), 60) << "the area's sky at the top";
  for (const auto& a : shipped.areas)
    if (&a != own && a.look) {
      EXPECT_LT(skyDistance(top, *own->look), skyDistance(top, *a.look))
          << "the top looks like " << ToString(a.area) << "'s sky";
    }
  // The start-up and the menu draw no world: only the level's ground covers the sky's foot.
  render::Environment sky;
  sky.skyTop = own->look->skyTop;
  sky.skyBottom = own->look->skyBottom;
  sky.fogColor = own->look->fogColor;
  // Sampled on the bottom row beside the level's banner, which stands at the bottom centre
  // while playing: the pixel of its left quarter that stands out most from the fog.
  Rgb ground = img.At(0, 175);
  for (int x = 1; x < img.width / 4; ++x)
    if (Distance(img.At(x, 175), ToRgb(sky.fogColor)) > Distance(ground, ToRgb(sky.fogColor))) ground = img.At(x, 175);
  EXPECT_GT(Distance(ground, ToRgb(sky.skyTop)), 40) << "the ground, not sky, at the bottom";
  EXPECT_GT(Distance(ground, ToRgb(sky.skyBottom)), 40) << "the ground, not sky, at the bottom";
  EXPECT_GT(Distance(ground, ToRgb(sky.fogColor)), 40) << "the ground, not sky, at the bottom";
}

INSTANTIATE_TEST_SUITE_P(Window, AreaScreenshot,
                         ::testing::Values("Jungle", "Factory", "Prison", "Snow", "Castle", "Ancient", "Arab",
                                           "Industrial", "Christmas"),
                         [](const auto& i) { return std::string(i.param); });

struct BadLine {
  const char* name;
  const char* args;
  int status;
  const char* message;
};

class PlayWindowErrors : public PlayWindow, public ::testing::WithParamInterface<BadLine> {};

TEST_P(PlayWindowErrors, AMistakeIsNamedAndNothingIsWritten) {
  const BadLine& c = GetParam();
  std::string args = c.args;
  for (size_t at; (at = args.find("{dir}")) != std::string::npos;) args.replace(at, 5, dir.string());
  ProcessOutcome r = Archery(args + D());
  EXPECT_EQ(r.status, c.status) << r.out;
  EXPECT_NE(r.out.find(c.message), std::string::npos) << r.out;
  EXPECT_FALSE(fs::exists(dir / "shot.png"));
}

INSTANTIATE_TEST_SUITE_P(
    Window, PlayWindowErrors,
    ::testing::Values(
        BadLine{"AtWithoutScreenshot", "play --at 3", 2, "--screenshot FILE and --at S go together"},
        BadLine{"ScreenshotWithoutAt", "play --screenshot {dir}/shot.png", 2, "--screenshot FILE and --at S go together"},
        BadLine{"TinySize", "play --screenshot {dir}/shot.png --at 1 --size 8x8", 2, "--size must read WxH"},
        BadLine{"SizeNotWxH", "play --screenshot {dir}/shot.png --at 1 --size big", 2, "not 'big'"},
        BadLine{"AtNotANumber", "play --screenshot {dir}/shot.png --at soon", 2, "--at must be a number of seconds"},
        BadLine{"HeadlessWithAWindow", "play --headless --watch", 2, "--headless runs without a window"},
        BadLine{"MissionWithoutWatch", "play --mission Jungle:1", 2, "--mission is for --watch"},
        BadLine{"PressWithoutTime", "play --screenshot {dir}/shot.png --at 1 --press SettingsBtn", 2,
                "--press must read NAME@S"},
        BadLine{"PressHeadless", "play --headless --press SettingsBtn@1", 2, "--press is for the window"},
        BadLine{"PressNoSuchButton", "play --screenshot {dir}/shot.png --at 3 --press NoSuchBtn@1", 1,
                "no button 'NoSuchBtn'"}),
    [](const auto& i) { return std::string(i.param.name); });

TEST_F(PlayWindow, AScreenshotThatCannotBeWrittenFailsNamingTheFile) {
  if (!frontend::DisplayAvailable()) ARCHERY_NO_DISPLAY("no display");
  std::string file = (dir / "no-such-folder" / "shot.png").string();
  ProcessOutcome r = Archery("play --screenshot '" + file + "' --at 0.5 --size 64x36" + D());
  EXPECT_EQ(r.status, 1) << r.out;
  EXPECT_NE(r.out.find("cannot write the screenshot " + file), std::string::npos) << r.out;
}

// The same frame with and without --fps: what differs is the frame time's text, and it stays
// in the top-left corner where it covers nothing of the game's own.
TEST_F(PlayWindow, WithFpsTheFrameTimeIsWrittenInTheTopLeftCorner) {
  if (!frontend::DisplayAvailable()) ARCHERY_NO_DISPLAY("no display");
  const fs::path plain = ArtifactDir() / "fps-off.png", fps = ArtifactDir() / "fps-on.png";
  for (const auto& [file, flag] : {std::pair{plain, ""}, std::pair{fps, " --fps"}}) {
    ProcessOutcome r = Archery("play --screenshot '" + file.string() + "' --at 1.5 --size 640x360" + flag + D());
    ASSERT_EQ(r.status, 0) << r.out;
    fs::remove_all(dir);
    fs::create_directories(dir);
  }
  FrameImage a, b;
  ASSERT_TRUE(Load(plain, a));
  ASSERT_TRUE(Load(fps, b));
  const int corner = DifferingPixels(a, b, 0, 0, 200, 50);
  EXPECT_GT(corner, 150) << "no frame time in the corner";
  EXPECT_EQ(DifferingPixels(a, b, 0, 0, 640, 360), corner) << "--fps changed the picture outside the corner";
  // Text, not a bar: inside the dark backing, bright strokes cover some of it, far from all.
  const Rgb backing = b.At(10, 10);
  int strokes = 0, area = 0;
  for (int y = 10; y < 36; ++y)
    for (int x = 14; x < 70; ++x, ++area) strokes += Distance(b.At(x, y), backing) > 150;
  EXPECT_LT(backing.r + backing.g + backing.b, 300) << "no dark backing behind the text";
  EXPECT_GT(strokes, area / 20) << "the digits are not drawn";
  EXPECT_LT(strokes, area / 2) << "a filled block, not digits";
}

TEST_F(PlayWindow, WithoutADisplayPlaySaysSoAndNamesTheHeadlessWay) {
  ProcessOutcome r = Archery("play" + D(), "env -u DISPLAY -u WAYLAND_DISPLAY");
  EXPECT_EQ(r.status, 1) << r.out;
  EXPECT_NE(r.out.find("no display"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("archery play --headless"), std::string::npos) << r.out;
}

struct Headless {
  const char* name;
  const char* args;
  const char* shows;
};

class HeadlessRun : public PlayWindow, public ::testing::WithParamInterface<Headless> {};

// SDL would refuse to start its video with that driver: a run that passes never asked for it.
TEST_P(HeadlessRun, RunsWithoutTouchingTheVideo) {
  ProcessOutcome r = Archery(std::string(GetParam().args) + D(), "env -u DISPLAY -u WAYLAND_DISPLAY SDL_VIDEODRIVER=no-such-driver");
  EXPECT_EQ(r.status, 0) << r.out;
  EXPECT_NE(r.out.find(GetParam().shows), std::string::npos) << r.out;
}

INSTANTIATE_TEST_SUITE_P(Window, HeadlessRun,
                         ::testing::Values(Headless{"Play", "play --headless", "scene 1 MainMenu"},
                                           Headless{"Sim", "sim --levels 1", "played 1 of 1 levels"},
                                           Headless{"Demo", "play --demo-levels 1", "played 1 of 1 levels"}),
                         [](const auto& i) { return std::string(i.param.name); });

}  // namespace
}  // namespace frontend_tests
