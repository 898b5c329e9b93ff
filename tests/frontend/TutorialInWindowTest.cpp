// The tutorial played to its win through a real window's events: the whole game on the virtual
// clock in the game's own window, wired by the game's own WindowParts (painter, input source),
// and each frame the game's loop: the SDL mouse (or touch) events of a player's hand are pushed,
// GameWindow::PumpEvents hands them through the parts to the touch rig, the frame runs. The hand is the bot's: it
// decides where to press, how far to drag the aim onto an enemy and when to let go, and the
// test turns each of its moves into the events a mouse or a touch screen would send.

#include <gtest/gtest.h>

#include "tests/frontend/NeedDisplay.h"

#include <cmath>
#include <filesystem>
#include <iostream>
#include <ostream>

#include "core/Enums.h"
#include "game/flow/GameManager.h"
#include "game/player/ControllerManager.h"
#include "platform/frontend/GameWindow.h"
#include "platform/frontend/SdlInput.h"
#include "platform/frontend/WindowParts.h"
#include "platform/input/InputSystem.h"
#include "scenes/GameContext.h"
#include "scenes/GameHost.h"
#include "tests/frontend/WindowFixture.h"
#include "tests/support/TempDir.h"
#include "tools/bot/Bot.h"
#include "ui/MainMenu.h"

namespace frontend_tests {
namespace {

enum class Hand { Mouse, Touch };
void PrintTo(Hand h, std::ostream* os) { *os << (h == Hand::Mouse ? "Mouse" : "Touch"); }

const content::Content& Content() {
  static const content::Content c = scenes::GameHost::LoadCheckedContent();
  return c;
}

class WindowLoop {
 public:
  WindowLoop(scenes::GameHost& host, frontend::GameWindow& game, SdlWindow& window, Hand hand)
      : e_(host.engine()), game_(game), window_(window), hand_(hand), bot_(e_, plan_),
        parts_(game, e_, scenes::ContentFolderOf(e_) + "/fonts/DejaVuSans.ttf", /*playerInput=*/true,
               /*realSound=*/false) {
    window_.Adopt(game.sdlWindow());
    game_.PumpEvents(e_);  // the engine's screen takes the window's size
  }
  frontend::SdlInput* sdl() const { return parts_.input(); }
  input::InputSystem& input() { return *e_.GetSystem<input::InputSystem>(); }
  bot::Bot& bot() { return bot_; }
  int pushedPresses() const { return pushedPresses_; }
  int rigPresses() const { return rigPresses_; }

  // One frame of the window's loop: the hand moves, its events are polled, the game runs.
  void Frame(bool play) {
    if (play) bot_.Tick();
    input::PointerSample want = plan_.Sample(e_.time());
    for (SDL_Event ev : EventsFor(want)) EXPECT_EQ(SDL_PushEvent(&ev), 1) << SDL_GetError();
    game_.PumpEvents(e_);
    e_.RunFrame();
    rigPresses_ += input().GetButtonDown("Fire1");
  }
  bool RunUntil(const std::function<bool()>& pred, double seconds, bool play) {
    const double end = e_.time().unscaledTime + seconds;
    while (!pred()) {
      if (e_.time().unscaledTime >= end) return false;
      Frame(play);
    }
    return true;
  }

 private:
  int WindowWidth() const {
    int w = 0, h = 0;
    SDL_GetWindowSize(window_.get(), &w, &h);
    return w;
  }
  int WindowHeight() const {
    int w = 0, h = 0;
    SDL_GetWindowSize(window_.get(), &w, &h);
    return h;
  }
  // Screen pixels (origin bottom left) to 0..1 of the window from its top left.
  engine::Vector2 Normalised(engine::Vector2 p) const {
    const engine::Screen& s = e_.screen();
    return {p.x / float(s.width), 1.0f - p.y / float(s.height)};
  }
  int WindowX(engine::Vector2 p) const { return int(std::lround(Normalised(p).x * float(WindowWidth()))); }
  int WindowY(engine::Vector2 p) const { return int(std::lround(Normalised(p).y * float(WindowHeight()))); }

  // The events a mouse, or a touch screen (its touch and the mouse events SDL makes from it),
  // sends when the finger goes from `sent_` to `want`.
  std::vector<SDL_Event> EventsFor(const input::PointerSample& want) {
    std::vector<SDL_Event> out;
    const bool moved = want.position.x != sent_.position.x || want.position.y != sent_.position.y;
    const engine::Vector2 n = Normalised(want.position);
    const int x = WindowX(want.position), y = WindowY(want.position);
    auto touch = [&](Uint32 type) {
      out.push_back(window_.Finger(type, 1, n.x, n.y));
      Uint32 mouse = type == SDL_FINGERDOWN ? SDL_MOUSEBUTTONDOWN : type == SDL_FINGERUP ? SDL_MOUSEBUTTONUP : SDL_MOUSEMOTION;
      out.push_back(mouse == SDL_MOUSEMOTION ? window_.MouseMotion(x, y, SDL_TOUCH_MOUSEID)
                                             : window_.MouseButton(mouse, x, y, SDL_TOUCH_MOUSEID));
    };
    if (want.down && !sent_.down) {
      ++pushedPresses_;
      if (hand_ == Hand::Mouse) {
        out.push_back(window_.MouseMotion(x, y));
        out.push_back(window_.MouseButton(SDL_MOUSEBUTTONDOWN, x, y));
      } else {
        touch(SDL_FINGERDOWN);
      }
    } else if (want.down && moved) {
      if (hand_ == Hand::Mouse) out.push_back(window_.MouseMotion(x, y));
      else touch(SDL_FINGERMOTION);
    } else if (!want.down && sent_.down) {
      if (hand_ == Hand::Mouse) out.push_back(window_.MouseButton(SDL_MOUSEBUTTONUP, x, y));
      else touch(SDL_FINGERUP);
    }
    sent_ = want;
    return out;
  }

  engine::Engine& e_;
  frontend::GameWindow& game_;
  SdlWindow& window_;
  Hand hand_;
  input::ScriptedInputSource plan_;  // the bot's hand; only the test reads it
  bot::Bot bot_;
  frontend::WindowParts parts_;
  input::PointerSample sent_;
  int pushedPresses_ = 0, rigPresses_ = 0;
};

class TutorialInWindow : public ::testing::TestWithParam<Hand> {};

TEST_P(TutorialInWindow, IsWonWithSdlEvents) {
  std::unique_ptr<frontend::GameWindow> game;
  try {
    frontend::WindowOptions options;
    options.width = 960;
    options.height = 540;
    options.hidden = true;  // nothing on the display moves the pointer
    options.vsync = false;
    game = std::make_unique<frontend::GameWindow>(options);
  } catch (const frontend::NoDisplay& e) {
    ARCHERY_NO_DISPLAY(e.what());
  }
  SdlWindow window;
  const std::filesystem::path dir = testing_support::FreshTestDir("archery-window-tutorial");
  {
    scenes::GameHost::Options o;
    o.dataDir = dir.string();
    scenes::GameHost host(o, Content());
    host.engine().log().enabled = false;
    engine::Engine& e = host.engine();
    WindowLoop loop(host, *game, window, GetParam());
    ASSERT_EQ(loop.input().scripted(), nullptr) << "the rig reads the window, not a scripted finger";
    ASSERT_NE(loop.sdl(), nullptr) << "the window's parts installed the player's input";
    ASSERT_EQ(e.screen().width, game->pixelWidth()) << "the game's screen follows the window";

    host.Boot();
    ASSERT_TRUE(loop.RunUntil([&] { return e.GetActiveScene().buildIndex == int(SceneNames::MainMenu); }, 60, false))
        << "the game never reached the menu";
    ASSERT_EQ(host.game().gameData.CurrentLevelNumber, 1);
    MainMenu* menu = e.FindObjectOfType<MainMenu>();
    ASSERT_NE(menu, nullptr);
    menu->StartGame(true);
    ASSERT_TRUE(loop.RunUntil(
        [] {
          ControllerManager* c = ControllerManager::instance.get();
          return GameManager::instance && c && c->CanShoot && !c->Moving;
        },
        30, false))
        << "the level never reached its first point";
    EXPECT_TRUE(GameManager::instance->IsInTutorial);
    const double start = e.time().unscaledTime;

    ASSERT_TRUE(loop.RunUntil(
        [] { return GameManager::instance && GameManager::instance->gameplayState != GameplayState::OnGoing; }, 180,
        true))
        << "the tutorial was still going on after three minutes";
    EXPECT_EQ(GameManager::instance->gameplayState, GameplayState::Won);
    EXPECT_EQ(host.game().gameData.CurrentLevelNumber, 2) << "the win is saved";
    EXPECT_GE(loop.bot().shotsReleased(), 2);
    std::cout << "the tutorial took " << e.time().unscaledTime - start << " s of game time and "
              << loop.bot().shotsReleased() << " shots\n";
    EXPECT_EQ(loop.rigPresses(), loop.pushedPresses()) << "every press of the hand, and nothing else, reached the rig";
  }
  std::filesystem::remove_all(dir);
}

INSTANTIATE_TEST_SUITE_P(Window, TutorialInWindow, ::testing::Values(Hand::Mouse, Hand::Touch),
                         [](const ::testing::TestParamInfo<Hand>& info) {
                           return std::string(info.param == Hand::Mouse ? "Mouse" : "Touch");
                         });

}  // namespace
}  // namespace frontend_tests
