/*
 * Builds a game context on the base harness's engine, from a copy of content that is loaded and
 * validated once per process.
 */
#include "tests/support/GameHarness.h"

#include <stdexcept>

namespace testing_support {

const content::Content& GameHarness::ShippedContent() {
  // If loading throws, the static stays uninitialised, so the next call loads and validates again.
  static const content::Content shipped = [] {
    std::vector<content::ContentError> errors;
    content::Content c = content::Load(content::DefaultFolder(), errors);
    content::Validate(c, errors);
    if (!errors.empty()) throw std::runtime_error("shipped content is broken: " + errors[0].ToString());
    return c;
  }();
  return shipped;
}

GameHarness::GameHarness() : GameHarness(ShippedContent()) {}

GameHarness::GameHarness(content::Content content)
    : game_(std::make_unique<scenes::GameContext>(engine(), prefs(), std::move(content))) {
  game_->Install();
}

GameHarness::~GameHarness() { ShutdownEngine(); }

}  // namespace testing_support
